#pragma once

#include "core/progression/measure.h"

#include <map>
#include <string>
#include <string_view>

namespace quendel {

// Short chord names in two styles: conventional ('Cmaj7', 'Cm7b5') and symbols ('CΔ', 'Cø7').
// Both tables map a chord type of the catalogue to its suffix; the types left out of them (the
// "(no 5)" shapes, the b6 and b13 families) take the fallback rules below.
using ChordSuffixTable = std::map<std::string, std::string, std::less<>>;
const ChordSuffixTable& CONVENTIONAL_CHORD_NAMES();
const ChordSuffixTable& CHORD_SYMBOL_MAP();

// The suffix of a chord type in each style, from the table or the fallback (ASCII apart from the
// chord signs of the symbol style).
std::string conventionalSuffix(std::string_view chordType);
std::string symbolSuffix(std::string_view chordType);

// Root followed by the suffix; a suffix that starts with an accidental is set in parentheses so
// that it never reads as part of the root ('C(b5)', 'Db(b13)'). A text is read as a root (a
// letter A-G with at most one '#' or 'b') and the rest as the chord type; a text that does not
// start with A-G comes back unchanged.
std::string convertToConventionalName(const ChordInSlot& chord);
std::string convertToConventionalName(std::string_view chordName);
std::string convertChordToSymbol(const ChordInSlot& chord);
std::string convertChordToSymbol(std::string_view chordName);

// The short name for display, in music symbols. A long name ('F# Minor 7b5') is split at its
// first blank into root and type. Root and suffix are converted to symbols each on its own, and
// a suffix that starts with an accidental is set in parentheses ('C(♭5)', 'D♭(♭13)'), so it
// never merges with the root or its accidental. An empty chord logs and gives an empty text.
std::string formatChordName(std::string_view longName, bool useSymbols);
std::string formatChordName(const ChordInSlot& chord, bool useSymbols);

} // namespace quendel
