#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/theory/catalogue.h"

#include <memory>
#include <string>
#include <vector>

namespace quendel {

// One way to name the notes played: a root, a chord type of the catalogue and how well the type
// fits what sounds.
struct ChordReading {
    std::string root;                 // note with octave, in the octave of the lowest note
    std::string chordName;            // the chord type's name
    IntervalList fullChordIntervals;  // the type's interval list
    std::vector<int> playedIntervals; // distinct pitch classes played, relative to the root
    double score = 0;
    std::vector<std::string> missing; // interval names of the type's tones not played
};

// The best reading per root for the strings selected at `fret` with the given controls, at most
// six, best first. Among equal scores, readings that play their root come first, the commoner
// chord type before the rarer (a Major Triad before a Minor #5 Triad on the same notes), and
// readings without their root follow in chromatic root order from C. Empty when fewer than three
// distinct notes sound. Types whose tones the notes leave are never read; a type holding both
// thirds is not read when only one of them sounds (a plain major or minor sound).
std::vector<ChordReading> rankChordReadings(const Copedent& copedent, int fret,
                                            const std::vector<int>& selectedStringIds,
                                            const std::vector<std::string>& pedals,
                                            const std::vector<std::string>& levers,
                                            const std::vector<std::string>& mecs = {});

// The readings as results drawn like voicings: every string of the copedent, the selected ones
// marked played (a selected string that a split mutes stays marked, without a note), distances
// measured from each reading's root, and `chordName` with the missing tones ("C Major 7 (no 5)
// (no R)"). `selectedCopedent` is shared by all results.
std::vector<Voicing> decipherChord(std::shared_ptr<const Copedent> copedent, int fret,
                                   const std::vector<int>& selectedStringIds,
                                   const std::vector<std::string>& pedals,
                                   const std::vector<std::string>& levers,
                                   const std::vector<std::string>& mecs = {});
// The same with a copy of `copedent` as `selectedCopedent`.
std::vector<Voicing> decipherChord(const Copedent& copedent, int fret,
                                   const std::vector<int>& selectedStringIds,
                                   const std::vector<std::string>& pedals,
                                   const std::vector<std::string>& levers,
                                   const std::vector<std::string>& mecs = {});

} // namespace quendel
