/*
 * Turns a chord type's interval list into the pitch classes the Chord Finder filters on, toggles
 * single classes in a filter list, and names a chord after the tones it leaves out. Interval lists
 * come from the theory catalogue. A class is an interval reduced mod 12, so intervals 14 and 2
 * share a class.
 */
#include "core/finder/interval_filters.h"

#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/theory/symbols.h"

#include <algorithm>

namespace quendel {

namespace {

int mod12(int value) {
    // Adding 12 before the second modulo keeps negative intervals within 0..11: -1 gives -1, then
    // 11, then 11.
    return ((value % 12) + 12) % 12;
}

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

std::vector<int> distinctPitchClassesInOrder(const std::vector<int>& intervals) {
    std::vector<int> classes;
    for (int interval : intervals) {
        const int pc = mod12(interval);
        // The first occurrence keeps its place, so the catalogue's order survives: intervals 0, 4,
        // 7, 14 give 0, 4, 7, 2.
        if (!contains(classes, pc)) classes.push_back(pc);
    }
    return classes;
}

std::vector<int> distinctPitchClasses(const std::vector<int>& intervals) {
    std::vector<int> classes = distinctPitchClassesInOrder(intervals);
    std::sort(classes.begin(), classes.end());
    return classes;
}

std::vector<int> chordTypeIntervals(std::string_view chordType) {
    const ChordType* type = findChordType(chordType);
    if (!type) return {};
    return std::vector<int>(type->intervals.begin(), type->intervals.end());
}

std::vector<int> chordTypePitchClasses(std::string_view chordType) {
    return distinctPitchClasses(chordTypeIntervals(chordType));
}

std::vector<int> toggleIntervalInFilters(std::vector<int> filters, int pitchClass) {
    // A class already present is removed; otherwise it is added and the list is re-sorted.
    // Toggling 4 in [0, 4, 7] gives [0, 7], and toggling it again gives [0, 4, 7].
    if (auto it = std::find(filters.begin(), filters.end(), pitchClass); it != filters.end()) {
        filters.erase(it);
        return filters;
    }
    filters.push_back(pitchClass);
    std::sort(filters.begin(), filters.end());
    return filters;
}

std::string generateFilteredChordName(std::string_view root, std::string_view chordType,
                                      const std::vector<int>& activeFilters,
                                      const std::vector<int>& fullIntervals) {
    std::string name = std::string(root) + " " + std::string(chordType);
    const std::vector<int> classes = distinctPitchClassesInOrder(fullIntervals);
    // Only the counts are compared. With as many active filters as the type has distinct classes,
    // the name lists no omissions.
    if (activeFilters.size() == classes.size()) return name;

    std::string omitted;
    for (int pc : classes) {
        if (contains(activeFilters, pc)) continue;
        const std::string interval = getChordIntervalName(pc, chordType);
        // Classes with no interval name for this type are left out of the list. When no named
        // omission remains, the bare name is used.
        if (interval.empty()) continue;
        omitted += (omitted.empty() ? "no " : ", no ") + interval;
    }
    if (omitted.empty()) return name;
    return name + " (" + omitted + ")";
}

bool showsIntervalFilters(std::string_view chordType) {
    return chordTypePitchClasses(chordType).size() >= MIN_FILTERABLE_PITCH_CLASSES;
}

std::string intervalFilterLabel(int pitchClass, std::string_view chordType,
                                std::string_view displayMode) {
    // Every mode other than 'symbols', 'none' included, labels the filter with the interval name
    // converted to Unicode.
    if (displayMode == "symbols") return getIntervalSymbol(pitchClass, chordType);
    return intervalToUnicode(getChordIntervalName(pitchClass, chordType));
}

std::string intervalFilterTooltip(std::string_view label) {
    return "Include or exclude the " + std::string(label) + " from the search";
}

} // namespace quendel
