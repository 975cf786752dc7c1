/*
 * Works out what each string sounds for a set of engaged controls. resolveControls turns control
 * ids into Control pointers. stringEffect sums their changes on one string, or defers to a
 * detected split that names exactly those controls. calculateFrettedNotesWithEffects applies that
 * effect to each string's fretted note and measures the result from a root. build in
 * compiled_copedent uses the same two helpers, so its tables follow the same rules.
 */
#include "core/engine/fretted_notes.h"

#include "core/theory/notes.h"

#include <algorithm>
#include <optional>

namespace quendel {

// Ids the copedent does not know are skipped without error. The result holds pedals, then levers,
// then mechanisms, in the given order within each group.
std::vector<const Control*> resolveControls(const Copedent& copedent,
                                            const std::vector<std::string>& pedals,
                                            const std::vector<std::string>& levers,
                                            const std::vector<std::string>& mecs) {
    std::vector<const Control*> out;
    out.reserve(pedals.size() + levers.size() + mecs.size());
    for (const auto& id : pedals)
        if (const Control* c = copedent.findPedal(id)) out.push_back(c);
    for (const auto& id : levers)
        if (const Control* c = copedent.findLever(id)) out.push_back(c);
    for (const auto& id : mecs)
        if (const Control* c = copedent.findMechanism(id)) out.push_back(c);
    return out;
}

// Controls that leave the string unchanged do not count as active. With fewer than two active
// controls no split can apply, so the plain sum is returned.
StringEffect stringEffect(const Copedent& copedent, int stringId,
                          const std::vector<const Control*>& engaged) {
    StringEffect out;
    int sum = 0;
    for (const Control* c : engaged) {
        const int change = c->changeFor(stringId);
        if (change == 0) continue;
        out.activeControls.push_back(c->id);
        sum += change;
    }
    if (out.activeControls.size() < 2) {
        out.change = sum;
        return out;
    }
    auto affecting = out.activeControls;
    std::sort(affecting.begin(), affecting.end());
    // The split's ids and the active controls are compared as sorted lists of equal size, so their
    // order does not matter; the first matching split wins. Example: controls raising +2 and +1
    // give 3 without a split, but an "include" split on that pair with manual change 1 gives 1,
    // and any other split state mutes the string.
    for (const auto& split : copedent.detectedSplits) {
        if (split.stringId != stringId || split.conflictingControls.size() != affecting.size())
            continue;
        std::vector<std::string> ids;
        for (const auto& c : split.conflictingControls)
            ids.push_back(c.id);
        std::sort(ids.begin(), ids.end());
        if (ids != affecting) continue;
        out.split = &split;
        if (split.isIncludedInCalculation == "include")
            out.change = split.manualSemitoneChange;
        else
            out.isMuted = true;
        return out;
    }
    // Without a split naming exactly these controls, the changes add up.
    out.change = sum;
    return out;
}

std::vector<StringNote> calculateFrettedNotesWithEffects(const std::vector<StringRecord>& strings,
                                                         const Copedent& copedent,
                                                         const std::vector<std::string>& pedals,
                                                         const std::vector<std::string>& levers,
                                                         const std::vector<std::string>& mecs,
                                                         std::string_view rootNote, int fret) {
    const std::string root = normalizeNote(rootNote);
    // Stays empty when every string is muted or below octave 0, so the root is measured only if
    // some note needs it.
    std::optional<int> rootPitch; // measured on first use, as the note-by-note rule would
    const auto engaged = resolveControls(copedent, pedals, levers, mecs);
    std::vector<StringNote> out;
    out.reserve(strings.size());
    for (const auto& s : strings) {
        StringNote note;
        note.stringId = s.id;
        note.originalNote = s.openNote;
        note.fret = fret;
        const std::string fretted = getNoteAtOffset(s.openNote, fret);
        StringEffect effect = stringEffect(copedent, s.id, engaged);
        note.activeControls = std::move(effect.activeControls);
        if (effect.split) {
            note.isOverriddenBySplit = true;
            note.splitType = effect.isMuted ? "exclude" : "include";
        }
        if (effect.isMuted) {
            note.isMuted = true;
        } else {
            // `fretted` is a valid note in sharp spelling, so pitch arithmetic is exact from here.
            const int pitch = absolutePitch(fretted) + effect.change;
            // With no change the fretted spelling is kept as it is; otherwise the note is spelled
            // anew from its pitch.
            note.finalNote = effect.change == 0 ? fretted : noteFromPitch(pitch);
            if (pitch < 0) { // below octave 0: measured as text, which refuses such notes
                note.semitonesFromRoot = getSemitonesBetween(root, *note.finalNote);
            } else {
                // The root is measured once from C0, and each note's distance is its pitch minus
                // that: a root at 40 and a pitch of 47 give 7. Muted strings get no final note and
                // no distance.
                if (!rootPitch) rootPitch = getSemitonesBetween("C0", root);
                note.semitonesFromRoot = pitch - *rootPitch;
            }
        }
        out.push_back(std::move(note));
    }
    return out;
}

} // namespace quendel
