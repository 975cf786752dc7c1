#pragma once

#include "command_registry.h"

#include <string>
#include <vector>

namespace quendel::cli {

// A note name without octave: a letter A to G and any run of '#' and 'b'. Refuses anything else.
std::string checkRootName(const std::string& root);

// Semitones above the root, given as a comma list.
std::vector<int> parseIntervals(const std::string& text);

// The chord given by --type or --intervals, and the words that name it.
struct ChordArgument {
    std::vector<int> intervals;
    std::string typeName; // empty for --intervals
};

ChordArgument chordArgument(const Options& options);

} // namespace quendel::cli
