/*
 * Checks the root and chord options that the engine commands share and turns them into values: a
 * bare note name, and semitone intervals taken from a catalogue chord type or from a comma list,
 * throwing UsageError for anything refused.
 */
#include "chord_argument.h"

#include "core/theory/catalogue.h"
#include "core/theory/notes.h"

namespace quendel::cli {

std::string checkRootName(const std::string& root) {
    // A note with an octave would gain a second one below ("C4" searched as "C44").
    const bool hasOctave = root.find_first_of("0123456789") != std::string::npos;
    if (root.empty() || hasOctave || !isValidNote(root + "4"))
        throw UsageError{"'" + root + "' is not a note name (a letter A-G with # or b, no octave)"};
    return root;
}

std::vector<int> parseIntervals(const std::string& text) {
    std::vector<int> out;
    // Each item must be a whole number from 0 to 127; order and repeats are kept, so "0, 4,4"
    // gives {0,4,4}.
    for (const auto& item : splitList(text))
        out.push_back(parseInt("intervals", item, 0, 127));
    if (out.empty()) throw UsageError{"--intervals needs at least one interval"};
    return out;
}

ChordArgument chordArgument(const Options& options) {
    const bool byType = options.has("type"), byIntervals = options.has("intervals");
    // Equal values mean both options or neither were given; either way the call is refused.
    if (byType == byIntervals) throw UsageError{"give either --type or --intervals"};
    if (byIntervals) return {parseIntervals(options.value("intervals")), ""};
    const std::string name = options.value("type");
    const ChordType* type = findChordType(name);
    if (!type) throw UsageError{"unknown chord type '" + name + "'"};
    return {{type->intervals.begin(), type->intervals.end()}, name};
}

} // namespace quendel::cli
