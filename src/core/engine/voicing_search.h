#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"

#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// Every place on the neck (frets 0 to 11, every playable control combination) where all the
// requested tones sound, ranked per fret by the longest block of adjacent strings, then the
// number of strings, then the fewest controls; positions that only add controls to a better one,
// or that repeat its notes, are dropped; the first `resultsPerFret` of each fret are returned,
// ascending by fret. `root` is a note with octave ('E4'); intervals are semitones above it.
// Never cached: see findChordVoicingsWithCache. Throws NoteError on a root or open note that is
// not a note.
std::vector<Voicing> findChordVoicings(const Copedent& copedent, std::string_view root,
                                       const std::vector<int>& intervals, int resultsPerFret);

// The controls a result card names: those that move a played, unmasked string.
struct DisplayedControls {
    std::vector<std::string> pedalCombo;
    std::vector<std::string> leverCombo;
    std::vector<std::string> mecCombo;

    bool operator==(const DisplayedControls&) const = default;
};

DisplayedControls getDisplayedControls(const Voicing& voicing,
                                       const std::vector<int>& maskedStringIds);

} // namespace quendel
