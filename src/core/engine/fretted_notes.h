#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"

#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// What every given string sounds at `fret` with the given controls engaged, in the given order.
// One control moving a string moves it by its change; two or more add up unless a split names
// exactly those controls: an 'include' split sets the string to its own change, any other state
// mutes it. `semitonesFromRoot` is measured from `rootNote` (a note with octave). The chord-tone
// flags are left false. Throws NoteError when an open note or the root is not a note.
std::vector<StringNote> calculateFrettedNotesWithEffects(const std::vector<StringRecord>& strings,
                                                         const Copedent& copedent,
                                                         const std::vector<std::string>& pedals,
                                                         const std::vector<std::string>& levers,
                                                         const std::vector<std::string>& mecs,
                                                         std::string_view rootNote, int fret);

// How the engaged controls act on one string: shared by the sounding-note computation and the
// search's compiled tables, so that both always agree.
struct StringEffect {
    int change = 0;
    bool isMuted = false;
    const Split* split = nullptr; // the split that applies, if any
    std::vector<std::string> activeControls;
};

// The engaged controls, resolved by id (pedals among the pedals, levers among the knee levers,
// mechanisms among the mechanisms); unknown ids are skipped.
std::vector<const Control*> resolveControls(const Copedent& copedent,
                                            const std::vector<std::string>& pedals,
                                            const std::vector<std::string>& levers,
                                            const std::vector<std::string>& mecs);

StringEffect stringEffect(const Copedent& copedent, int stringId,
                          const std::vector<const Control*>& engaged);

} // namespace quendel
