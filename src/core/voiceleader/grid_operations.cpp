/*
 * Edits the measure grid held in VoiceLeaderState and returns a VLUpdate that tells the caller
 * whether anything changed, whether to stop playback, what toast to show and after how many
 * milliseconds to recalculate. Add, remove and clear build a new list from a copy of
 * state.measures and pass it, with the old list, to handleMeasureChange, which compares the two
 * slot by slot. After each change, position-keyed records (interval filters, chosen
 * customizations, locked voicings) are pruned so they cover only slots that still hold a chord.
 * Arrangement entries live both in state.voiceLeadingArrangement and in the manager under a
 * copedent id, so erasing, clearing, deleting and trimming edit both. Copy and paste move measures
 * through a MeasureClipboard that the caller owns.
 */
#include "core/voiceleader/grid_operations.h"

#include "core/theory/symbols.h"
#include "core/util/clock.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quendel {

namespace {

// Any negative or out-of-range index gives null, so callers treat a bad position as a no-op; for
// example, slotIndex 3 in a measure of three slots gives null.
Slot* slotAt(std::vector<Measure>& measures, Position position) {
    if (position.measureIndex < 0 || position.slotIndex < 0) return nullptr;
    const auto m = static_cast<std::size_t>(position.measureIndex);
    const auto s = static_cast<std::size_t>(position.slotIndex);
    if (m >= measures.size() || s >= measures[m].slots.size()) return nullptr;
    return &measures[m].slots[s];
}

// Erases every entry whose key position holds no chord in `measures`; the key must be a position
// that chordAt accepts.
template <class Map> void dropEmpty(Map& map, const std::vector<Measure>& measures) {
    std::erase_if(map, [&](const auto& item) { return !chordAt(measures, item.first); });
}

// Removes the entries of every slot that held a chord in `before` and holds none in `after`.
bool dropEntriesOfEmptiedSlots(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                               const std::vector<Measure>& before,
                               const std::vector<Measure>& after, const std::string& copedentId) {
    // Without a copedent id there is no manager arrangement to edit, so nothing is removed and the
    // state's list is left as it is.
    if (copedentId.empty()) return false;
    auto& manager = voiceLeader.voiceLeadingArrangementManager;
    bool removed = false;
    // The call comes before `|| removed`, so short-circuiting never skips a removal once an
    // earlier one has succeeded.
    for (const auto& [position, chord] : getChordPositions(before))
        if (!chordAt(after, position))
            removed = manager.removeArrangementEntry(copedentId, position) || removed;
    // The state's copy is refreshed from the manager only when an entry actually went, which keeps
    // the two lists in step.
    if (removed) state.voiceLeadingArrangement = manager.getArrangement(copedentId);
    return removed;
}

// A filter and a chosen customization are made for one chord type: a slot that now holds a
// chord of another type drops them.
void dropRecordsOfRetypedSlots(VoiceLeaderState& state, const std::vector<Measure>& before) {
    // Matches only a slot that holds a chord both before and now, with different types. Emptied
    // slots are left to dropChordRecordsOfEmptySlots, and locks are not affected by a retype.
    const auto retyped = [&](const auto& item) {
        const ChordInSlot* old = chordAt(before, item.first);
        const ChordInSlot* now = chordAt(state.measures, item.first);
        return now && old && old->type != now->type;
    };
    std::erase_if(state.chordIntervalFilters, retyped);
    std::erase_if(state.selectedCustomizations, retyped);
}

// With a limit of 50, a grid of 50 chords gets the delay and one of 51 leaves recalculateAfterMs
// untouched by this function.
void recalculateWhenSmall(VLUpdate& update, const std::vector<Measure>& measures) {
    if (getChordCount(measures) <= kMaxAutoRecalculateChords)
        update.recalculateAfterMs = kChordRecalculateDelayMs;
}

} // namespace

// The first letter must be A–G, otherwise the result is C Major Triad. The accidentals are tried
// longest first, so "Bbb" takes "bb" and not just "b". The rest must match a suffix exactly.
// Example: "Bbdim" gives root "Bb", suffix "dim" and type Diminished Triad, while "Ebm7b5" gives
// "Eb" and Minor 7b5.
ChordInSlot parseChordName(std::string_view text) {
    const std::string ascii = unicodeToAscii(text);
    if (ascii.empty() || ascii[0] < 'A' || ascii[0] > 'G') return {"C", "Major Triad"};
    std::size_t rootLength = 1;
    for (const char* accidental : {"##", "bb", "#", "b"}) {
        const std::string_view a(accidental);
        // For a one-letter name, position 1 equals the size, so compare is valid; it compares an
        // empty string and never matches.
        if (ascii.compare(1, a.size(), a) == 0) {
            rootLength += a.size();
            break;
        }
    }
    const std::string suffix = ascii.substr(rootLength);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> SUFFIXES{{
        {"", "Major Triad"},
        {"m", "Minor Triad"},
        {"7", "7"},
        {"maj7", "Major 7"},
        {"m7", "Minor 7"},
        {"dim", "Diminished Triad"},
        {"aug", "Augmented Triad"},
        {"m7b5", "Minor 7b5"},
        {"dim7", "Diminished 7"},
    }};
    // An unknown suffix falls back to this type, so "Gsus4" is read as G Major Triad.
    std::string type = "Major Triad";
    for (const auto& [s, t] : SUFFIXES)
        if (s == suffix) type = std::string(t);
    return {ascii.substr(0, rootLength), type};
}

void dropChordRecordsOfEmptySlots(VoiceLeaderState& state) {
    dropEmpty(state.chordIntervalFilters, state.measures);
    dropEmpty(state.selectedCustomizations, state.measures);
    // Locks form a list of positions rather than a map, so they are filtered with their own
    // predicate.
    std::erase_if(state.lockedVoicings, [&](Position p) { return !chordAt(state.measures, p); });
}

// A bad position returns a default update with nothing changed. Unlike a measure change, a
// selection always schedules a recalculation, whatever the chord count.
VLUpdate handleChordSelect(VoiceLeaderState& state, Position slot, const ChordInSlot& chord) {
    VLUpdate update;
    Slot* target = slotAt(state.measures, slot);
    if (!target) return update;
    // The same type with another root (C Minor 7 to D Minor 7) keeps the records, and an empty
    // slot has none to drop.
    if (target->chord && target->chord->type != chord.type) {
        state.chordIntervalFilters.erase(slot);
        state.selectedCustomizations.erase(slot);
    }
    target->chord = chord;
    update.changed = true;
    update.stopPlayback = true;
    update.recalculateAfterMs = kChordRecalculateDelayMs;
    return update;
}

// An unreadable name falls back through parseChordName to C Major Triad instead of failing.
VLUpdate handleChordSelect(VoiceLeaderState& state, Position slot, std::string_view chordName) {
    return handleChordSelect(state, slot, parseChordName(chordName));
}

VLUpdate handleEraseChord(VoiceLeaderState& state, VoiceLeader& voiceLeader, Position slot) {
    VLUpdate update;
    Slot* target = slotAt(state.measures, slot);
    if (!target) return update;
    target->chord.reset();
    // The entry goes from the service as well, so a chord placed here later starts afresh.
    if (state.currentCopedentId)
        voiceLeader.voiceLeadingArrangementManager.removeArrangementEntry(*state.currentCopedentId,
                                                                          slot);
    // The state's list is filtered by position whether or not a copedent is current.
    std::erase_if(state.voiceLeadingArrangement,
                  [&](const ArrangementEntry& e) { return e.position() == slot; });
    // Runs after the chord is reset, so this slot's filter, customization and lock are among those
    // dropped.
    dropChordRecordsOfEmptySlots(state);
    update.changed = true;
    update.stopPlayback = true;
    update.recalculateAfterMs = kChordRecalculateDelayMs;
    return update;
}

// On failure, out.clipboard stays empty, so the caller can tell that nothing was copied.
CopyOutcome handleCopyMeasures(const std::vector<Measure>& measures, int numMeasures,
                               int startMeasureIndex) {
    CopyOutcome out;
    const int count = static_cast<int>(measures.size());
    // Example: with 8 measures, copying 4 from index 6 needs 10, more than 8, so the toast reads
    // "only 2 available". The available count is floored at 0.
    if (numMeasures <= 0 || startMeasureIndex < 0 || startMeasureIndex + numMeasures > count) {
        out.update.toast("Cannot copy " + std::to_string(numMeasures) + " measures: only " +
                             std::to_string(std::max(0, count - startMeasureIndex)) + " available",
                         "error");
        return out;
    }
    MeasureClipboard clipboard;
    clipboard.measures.assign(measures.begin() + startMeasureIndex,
                              measures.begin() + startMeasureIndex + numMeasures);
    clipboard.numMeasures = numMeasures;
    clipboard.timestamp = nowMillis();
    out.clipboard = std::move(clipboard);
    // The range in the message is 1-based, so copying 4 from index 0 reports "(1-4)".
    out.update.toast("Copied " + std::to_string(numMeasures) + " measures (" +
                         std::to_string(startMeasureIndex + 1) + "-" +
                         std::to_string(startMeasureIndex + numMeasures) + ") to clipboard",
                     "success");
    return out;
}

VLUpdate handlePasteMeasures(VoiceLeaderState& state,
                             const std::optional<MeasureClipboard>& clipboard, int numMeasures,
                             int startMeasureIndex) {
    VLUpdate update;
    if (!clipboard) {
        update.toast("No clipboard data. Copy some measures first.", "error");
        return update;
    }
    // The count must equal the copied count exactly; having copied 2 and pasting 4 asks the user
    // to copy 4 first.
    if (clipboard->numMeasures != numMeasures) {
        const std::string n = std::to_string(numMeasures);
        update.toast("Clipboard has " + std::to_string(clipboard->numMeasures) +
                         " measures, but trying to paste " + n + ". Copy " + n + " measures first.",
                     "error");
        return update;
    }
    const int count = static_cast<int>(state.measures.size());
    if (startMeasureIndex < 0 || startMeasureIndex + numMeasures > count) {
        update.toast("Cannot paste " + std::to_string(numMeasures) + " measures: only " +
                         std::to_string(std::max(0, count - startMeasureIndex)) +
                         " slots available forward",
                     "error");
        return update;
    }
    // Snapshot of the grid before the paste, used to detect slots whose chord type changes.
    const std::vector<Measure> before = state.measures;
    for (int i = 0; i < numMeasures; ++i) {
        // Each measure is copied out, so the const clipboard stays intact for repeated pastes.
        Measure measure = clipboard->measures[static_cast<std::size_t>(i)];
        // The id is renumbered to the grid index the measure lands on, instead of keeping the id
        // of the position it was copied from.
        measure.id = startMeasureIndex + i;
        state.measures[static_cast<std::size_t>(startMeasureIndex + i)] = std::move(measure);
    }
    // Retyped slots are pruned against the snapshot first; then records of slots the paste emptied
    // go.
    dropRecordsOfRetypedSlots(state, before);
    dropChordRecordsOfEmptySlots(state);
    update.changed = true;
    update.stopPlayback = true;
    // A grid holds at most 128 chords: every paste is recalculated.
    update.recalculateAfterMs = kPasteRecalculateDelayMs;
    update.toast("Pasted " + std::to_string(numMeasures) + " measures from clipboard to " +
                     std::to_string(startMeasureIndex + 1) + "-" +
                     std::to_string(startMeasureIndex + numMeasures),
                 "success");
    return update;
}

// Both limits are strict comparisons: a grid at exactly kMaxGridMeasures cannot grow, and one at
// kMinGridMeasures cannot shrink.
bool canAddMeasure(const VoiceLeaderState& state) {
    return static_cast<int>(state.measures.size()) < kMaxGridMeasures;
}

bool canRemoveMeasure(const VoiceLeaderState& state) {
    return static_cast<int>(state.measures.size()) > kMinGridMeasures;
}

VLUpdate addMeasure(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                    const std::string& copedentId) {
    if (!canAddMeasure(state)) return {};
    std::vector<Measure> measures = state.measures;
    // The new measure takes its beat count from the current time signature, and its id is its
    // index at the end of the list.
    Measure measure = emptyMeasures(1, beatsPerMeasure(state.timeSignature)).front();
    measure.id = static_cast<int>(measures.size());
    measures.push_back(std::move(measure));
    // A separate copy is needed because handleMeasureChange moves the new list into state.measures
    // before it reads oldMeasures; passing state.measures itself would make "old" alias the new
    // grid.
    const std::vector<Measure> old = state.measures;
    return handleMeasureChange(state, voiceLeader, std::move(measures), "", old, copedentId);
}

VLUpdate removeLastMeasure(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                           const std::string& copedentId) {
    // The "deletion" operation makes handleMeasureChange drop the entries of slots that lose their
    // chord and skip the automatic recalculation.
    if (!canRemoveMeasure(state)) return {};
    std::vector<Measure> measures = state.measures;
    measures.pop_back();
    const std::vector<Measure> old = state.measures;
    return handleMeasureChange(state, voiceLeader, std::move(measures), "deletion", old,
                               copedentId);
}

VLUpdate clearMeasure(VoiceLeaderState& state, VoiceLeader& voiceLeader, int measureIndex,
                      const std::string& copedentId) {
    // An index outside the grid is a no-op with a default update; otherwise every slot of that
    // measure loses its chord.
    if (measureIndex < 0 || measureIndex >= static_cast<int>(state.measures.size())) return {};
    std::vector<Measure> measures = state.measures;
    for (auto& slot : measures[static_cast<std::size_t>(measureIndex)].slots)
        slot.chord.reset();
    const std::vector<Measure> old = state.measures;
    return handleMeasureChange(state, voiceLeader, std::move(measures), "clear", old, copedentId);
}

VLUpdate handleMeasureChange(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                             std::vector<Measure> newMeasures, std::string_view operation,
                             const std::vector<Measure>& oldMeasures,
                             const std::string& copedentId) {
    VLUpdate update;
    update.changed = true;
    state.measures = std::move(newMeasures);
    // Only these two operation names take the entry-dropping branch; any other string, including
    // "", goes to the recalculation branch.
    if (operation == "deletion" || operation == "clear") {
        dropEntriesOfEmptiedSlots(state, voiceLeader, oldMeasures, state.measures, copedentId);
        // Once no entries remain, the copedent id is forgotten. This also happens if the list was
        // already empty, or if no id let dropEntriesOfEmptiedSlots remove anything.
        if (state.voiceLeadingArrangement.empty()) state.currentCopedentId.reset();
    } else {
        recalculateWhenSmall(update, state.measures);
    }
    // The retype check runs for every operation, against the list passed in as old.
    dropRecordsOfRetypedSlots(state, oldMeasures);
    dropChordRecordsOfEmptySlots(state);
    // After a shrink, the play-from measure is pulled back into the new grid.
    state.playFromMeasure = clampedPlayFromMeasure(state);
    return update;
}

std::string nextTimeSignature(std::string_view current) {
    // Every value other than "4/4" gives "4/4", so "3/4" toggles back and an unknown string resets
    // to 4/4.
    return current == "4/4" ? "3/4" : "4/4";
}

bool timeSignatureChangeNeedsConfirmation(const VoiceLeaderState& state) {
    return getChordCount(state.measures) > 0;
}

VLUpdate changeTimeSignature(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                             std::optional<MeasureClipboard>& clipboard) {
    VLUpdate update;
    update.changed = true;
    // Counted before the grid is replaced; afterwards the grid is always empty.
    const bool hadChords = getChordCount(state.measures) > 0;
    state.timeSignature = nextTimeSignature(state.timeSignature);
    // The grid is rebuilt as kMinGridMeasures empty measures with the new beat count, even when
    // there were no chords to lose.
    state.measures = emptyMeasures(kMinGridMeasures, beatsPerMeasure(state.timeSignature));
    // Copied measures have the old number of beats.
    clipboard.reset();
    dropChordRecordsOfEmptySlots(state);
    state.playFromMeasure = clampedPlayFromMeasure(state);
    // The arrangement is dropped, playback stopped and a toast shown only when chords were
    // actually lost.
    if (hadChords) {
        dropArrangement(state, voiceLeader);
        update.stopPlayback = true;
        update.toast("Time signature changed to " + state.timeSignature + ". Progression cleared.",
                     "info");
    }
    return update;
}

VLUpdate enforceMeasureLimit(VoiceLeaderState& state, VoiceLeader& voiceLeader) {
    VLUpdate update;
    const auto loaded = state.measures.size();
    // Within the limit this is a no-op, and changed stays false.
    if (loaded <= static_cast<std::size_t>(kMaxGridMeasures)) return update;
    state.measures.resize(static_cast<std::size_t>(kMaxGridMeasures));
    // Example with the header's limit of 32: a 40-measure grid keeps indices 0–31, and entries
    // with measureIndex 32 or more are removed.
    const auto beyond = [](const ArrangementEntry& e) {
        return e.measureIndex >= kMaxGridMeasures;
    };
    std::erase_if(state.voiceLeadingArrangement, beyond);
    state.playFromMeasure = clampedPlayFromMeasure(state);
    if (state.currentCopedentId) {
        auto& manager = voiceLeader.voiceLeadingArrangementManager;
        // The manager's list is copied, filtered with the same predicate and set back, so the
        // service and the state agree.
        Arrangement kept = manager.getArrangement(*state.currentCopedentId);
        std::erase_if(kept, beyond);
        manager.setArrangement(*state.currentCopedentId, std::move(kept));
    }
    dropChordRecordsOfEmptySlots(state);
    update.changed = true;
    update.toast("The grid holds at most " + std::to_string(kMaxGridMeasures) +
                     " measures: this progression has " + std::to_string(loaded) + ", the first " +
                     std::to_string(kMaxGridMeasures) + " were kept.",
                 "error");
    return update;
}

} // namespace quendel
