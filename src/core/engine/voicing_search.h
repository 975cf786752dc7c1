#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

struct CompiledCopedent;

// A search's answer before it is written out as records: the fret, control combination and
// played strings of each result, with the compiled tables they refer to. Small to keep and cheap
// to copy; the chord cache stores answers this way and writes records only for its callers.
class ChordPositions {
public:
    // The records, ascending by fret and ranked within each fret; a new copy at every call.
    std::vector<Voicing> voicings() const;

    struct Position {
        int fret = 0;
        std::uint32_t combination = 0;
        std::uint64_t played = 0; // one bit per string
    };

private:
    friend ChordPositions findChordPositions(const Copedent&, std::string_view,
                                             const std::vector<int>&, int);

    std::shared_ptr<const CompiledCopedent> compiled_;
    int rootPitch_ = 0;
    std::optional<std::string> parentScale_;
    std::vector<Position> positions_;
    // The answer for copedents too wide for the compiled tables, written at once.
    std::shared_ptr<const std::vector<Voicing>> written_;
};

// Every place on the neck (frets 0 to 11, every playable control combination) where all the
// requested tones sound, ranked per fret by the longest block of adjacent strings, then the
// number of strings, then the fewest controls; positions that only add controls to a better one,
// or that repeat its notes, are dropped; the first `resultsPerFret` of each fret are returned,
// ascending by fret. `root` is a note with octave ('E4'); intervals are semitones above it.
// Never cached: see findChordVoicingsWithCache. Throws NoteError on a root or open note that is
// not a note.
std::vector<Voicing> findChordVoicings(const Copedent& copedent, std::string_view root,
                                       const std::vector<int>& intervals, int resultsPerFret);

// The same search, answered before the records are written.
ChordPositions findChordPositions(const Copedent& copedent, std::string_view root,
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
