/*
 * Keeps a chord's played strings in step between its voicing and its arrangement entry.
 * applyEntryStringStates reads an entry's stored string states onto a voicing, and
 * colorButtonStatesFromVoicing turns a voicing back into the smallest set of states that
 * reproduces it. applyVoicingToEntry writes that set into the entry held by the arrangement
 * manager and into the state's own copy. selectCustomization builds the voicing for a saved
 * customization and stores it through applyVoicingToEntry.
 */
#include "core/voiceleader/chord_customizations.h"

#include "core/util/clock.h"
#include "core/visualizer/fretboard_card.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <algorithm>

namespace quendel {

Voicing applyEntryStringStates(const Voicing& voicing, const ArrangementEntry& entry) {
    Voicing shown = voicing;
    const ColorButtonStates* states = entry.colorStates();
    // An entry without stored states shows the voicing exactly as given.
    if (!states) return shown;
    for (auto& note : shown.notes) {
        const auto stored = states->get(ColorButtonStates::keyFor(note.stringId));
        if (stored) {
            note.isPlayedInVoicing = *stored;
        } else if (note.isChordTone) {
            note.isPlayedInVoicing = true;
        }
    }
    return shown;
}

std::optional<ColorButtonStates> colorButtonStatesFromVoicing(const Voicing& voicing) {
    ColorButtonStates states;
    for (const auto& note : voicing.notes) {
        if (note.isChordTone && !note.isPlayedInVoicing)
            states.set(ColorButtonStates::keyFor(note.stringId), false);
        else if (!note.isChordTone && note.isPlayedInVoicing)
            states.set(ColorButtonStates::keyFor(note.stringId), true);
    }
    // Returning nothing rather than an empty set lets applyVoicingToEntry clear the entry's states
    // when the voicing matches the pool.
    if (states.empty()) return std::nullopt;
    return states;
}

VLUpdate applyVoicingToEntry(VoiceLeaderState& state, VoiceLeader& voiceLeader, Position position,
                             const Voicing& voicing) {
    VLUpdate update;
    std::optional<ArrangementEntry> entry;
    // The manager's entry for the current copedent is preferred; the state's entry is only a
    // fallback.
    if (state.currentCopedentId)
        if (const auto* e = voiceLeader.voiceLeadingArrangementManager.getArrangementEntryForSlot(
                *state.currentCopedentId, position))
            entry = *e;
    if (!entry)
        if (const auto* e = entryAt(state, position)) entry = *e;
    if (!entry) return update;
    entry->customizations.colorButtonStates = colorButtonStatesFromVoicing(voicing);
    entry->updatedAt = nowMillis();
    if (state.currentCopedentId)
        voiceLeader.voiceLeadingArrangementManager.replaceArrangementEntry(*state.currentCopedentId,
                                                                           *entry);
    // Every state entry at this position is overwritten, so the state and the manager hold the
    // same entry.
    for (auto& e : state.voiceLeadingArrangement)
        if (e.position() == position) e = *entry;
    update.changed = true;
    return update;
}

VLUpdate selectCustomization(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                             const Copedent& copedent, Position position, int id,
                             const std::vector<Customization>& saved) {
    const auto voicing = currentVoicing(state, voiceLeader, copedent, position);
    if (!voicing) return {};
    const auto chosen = std::find_if(saved.begin(), saved.end(),
                                     [&](const Customization& c) { return c.id == id; });
    Voicing applied = *voicing;
    // An unknown id acts as id 0. For example, with saved ids {3, 5} and id 7, each note plays
    // exactly when it is a chord tone, 0 is recorded, and the entry's states are cleared.
    if (id == 0 || chosen == saved.end()) {
        for (auto& note : applied.notes)
            note.isPlayedInVoicing = note.isChordTone;
    } else {
        applied = applyCustomizationStates(*voicing, chosen->colorStates);
    }
    state.selectedCustomizations[position] = chosen == saved.end() ? 0 : id;
    return applyVoicingToEntry(state, voiceLeader, position, applied);
}

} // namespace quendel
