/*
 * Builds the display strings for a chord type or scale: its interval names or symbols, and its
 * note names spelled from a root. Each list is joined with a spaced middle dot and converted to
 * display symbols. Unknown chord types and scales yield empty strings. Only the interval functions
 * log the miss, so a combined display-info lookup logs it once.
 */
#include "core/harmony/chord_info.h"

#include "core/harmony/scale_descriptions.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/theory/spelling.h"
#include "core/theory/symbols.h"
#include "core/util/log.h"

#include <vector>

namespace quendel {
namespace {

constexpr std::string_view SEPARATOR = " \u00B7 ";

std::string joinForDisplay(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The separator goes only between parts, so one part has no dot and no parts give an empty
        // string.
        if (i > 0) out += SEPARATOR;
        out += parts[i];
    }
    // Converted once over the joined text, separators included.
    return asciiToUnicode(out);
}

} // namespace

std::string getChordIntervalInfo(std::string_view chordType, bool useSymbols) {
    const ChordType* type = findChordType(chordType);
    if (!type) {
        logMessage("Chord type \"" + std::string(chordType) + "\" not found in CHORD_TYPES");
        return {};
    }
    std::vector<std::string> parts;
    for (int interval : type->intervals)
        parts.push_back(useSymbols ? getIntervalSymbol(interval, chordType)
                                   : getChordIntervalName(interval, chordType));
    return joinForDisplay(parts);
}

std::string getChordNoteNames(std::string_view root, std::string_view chordType) {
    const ChordType* type = findChordType(chordType);
    if (!type) return {};
    std::vector<std::string> parts;
    for (int interval : type->intervals)
        parts.push_back(getEnharmonicSpelling(root, interval, "chord", chordType));
    return joinForDisplay(parts);
}

ChordDisplayInfo getChordDisplayInfo(std::string_view root, std::string_view chordType,
                                     bool useSymbols) {
    return {getChordIntervalInfo(chordType, useSymbols), getChordNoteNames(root, chordType)};
}

std::string getScaleIntervalInfo(std::string_view scale, bool useSymbols) {
    const Scale* s = findScale(scale);
    if (!s) {
        logMessage("Scale \"" + std::string(scale) + "\" not found in SCALES");
        return {};
    }
    std::vector<std::string> parts;
    for (int interval : s->intervals) {
        // The scale symbol is derived from the interval name, not from the semitone count.
        const std::string name = getScaleIntervalName(interval, scale);
        parts.push_back(useSymbols ? getScaleDegreeSymbol(name) : name);
    }
    return joinForDisplay(parts);
}

std::string getScaleNoteNames(std::string_view root, std::string_view scale) {
    const Scale* s = findScale(scale);
    if (!s) return {};
    std::vector<std::string> parts;
    for (int interval : s->intervals)
        parts.push_back(getEnharmonicSpelling(root, interval, "scale", "", scale));
    return joinForDisplay(parts);
}

ScaleDisplayInfo getScaleDisplayInfo(std::string_view root, std::string_view scale,
                                     bool useSymbols) {
    ScaleDisplayInfo info{getScaleIntervalInfo(scale, useSymbols), getScaleNoteNames(root, scale),
                          std::nullopt};
    // The description is filled only when one exists; otherwise it stays nullopt.
    if (auto description = findScaleDescription(scale))
        info.description = std::string(*description);
    return info;
}

} // namespace quendel
