#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// Interval filters: the pitch classes (semitones above the root, 0..11) a chord search must find.
// Unchecking one omits that chord tone from the search and names it in the chord's name.

// The distinct pitch classes of an interval list (each taken modulo 12), ascending.
std::vector<int> distinctPitchClasses(const std::vector<int>& intervals);

// The same in the order the list first names them.
std::vector<int> distinctPitchClassesInOrder(const std::vector<int>& intervals);

// A chord type's intervals in catalogue order; empty for a type the catalogue does not hold.
std::vector<int> chordTypeIntervals(std::string_view chordType);

// The distinct pitch classes of a chord type, ascending; empty for an unknown type.
std::vector<int> chordTypePitchClasses(std::string_view chordType);

// Removes the pitch class when present (the others keep their order); otherwise adds it and
// sorts the list.
std::vector<int> toggleIntervalInFilters(std::vector<int> filters, int pitchClass);

// "{root} {type}", followed by " (no {name}, no {name}, ...)" for the tones of the type that the
// active filters leave out, in the order of the type's interval list. Tones are named by their
// chord interval name for the type. The text is ASCII ("C 7b9 (no b9)"); convert it with
// chordNameToUnicode for display. The whole name is used whenever as many filters are active as
// the type has distinct pitch classes.
std::string generateFilteredChordName(std::string_view root, std::string_view chordType,
                                      const std::vector<int>& activeFilters,
                                      const std::vector<int>& fullIntervals);

// Types with four or more distinct tones can omit some of them; triads never show the filters.
inline constexpr std::size_t MIN_FILTERABLE_PITCH_CLASSES = 4;
bool showsIntervalFilters(std::string_view chordType);

// The label of a filter check box, in display symbols: the ordinal label in "symbols" mode,
// the chord interval name in every other mode.
std::string intervalFilterLabel(int pitchClass, std::string_view chordType,
                                std::string_view displayMode);

// "Include or exclude the {label} from the search".
std::string intervalFilterTooltip(std::string_view label);

} // namespace quendel
