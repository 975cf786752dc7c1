#pragma once

#include "core/progression/measure.h"
#include "core/util/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// A built-in progression: a grid of one slot per beat with its key, tempo and meter.
struct DefaultProgression {
    std::string name;
    std::string author;      // the composer of a song; 'Traditional' or 'Quendel' otherwise
    std::optional<int> year; // songs only
    std::vector<Measure> measures;
    std::string description;
    int tempo = 120;
    std::string tonalCenter;   // 'C', 'Eb', 'Cm'
    std::string timeSignature; // '4/4' or '3/4'
};

struct ProgressionCategory {
    std::string name;
    std::vector<DefaultProgression> progressions;
};

// The catalogue of built-in progressions in menu order, built on first use.
const std::vector<ProgressionCategory>& PROGRESSION_CATEGORIES();

// The chords of a stored progression record, in order. A record with readable `measures` gives
// the chords of its filled slots, measure by measure; else its `chords` list ({root, type}
// entries, others skipped); else its `romanNumerals` paired with `chordTypes` (up to the shorter
// list), each numeral read in the relative major of `key`; else nothing.
std::vector<ChordInSlot> convertProgressionToChords(const Json& progression,
                                                    std::string_view key = "C");

} // namespace quendel
