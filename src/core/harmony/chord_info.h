#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quendel {

// The description lines of the cards in the chord and scale selection dialog: the intervals and
// the notes of a chord type or scale for a root, joined by " · " and in display symbols.

// The chord type's intervals, as interval names ('R · M3 · P5 · M7') or, with symbols, as ordinal
// labels ('R · 3rd · 5th · 7th'). A type outside the catalogue logs and gives empty text.
std::string getChordIntervalInfo(std::string_view chordType, bool useSymbols);

// The chord's notes spelled for the chord ('C · E · G · B'). Empty for an unknown type.
std::string getChordNoteNames(std::string_view root, std::string_view chordType);

struct ChordDisplayInfo {
    std::string intervals;
    std::string notes;
    bool operator==(const ChordDisplayInfo&) const = default;
};
ChordDisplayInfo getChordDisplayInfo(std::string_view root, std::string_view chordType,
                                     bool useSymbols);

// The scale's degree names ('R · M2 · m3 ...') or, with symbols, its degree labels ('R · 2nd ·
// ♭3rd ...'). A scale outside the catalogue logs and gives empty text.
std::string getScaleIntervalInfo(std::string_view scale, bool useSymbols);

// The scale's notes spelled for the scale. Empty for an unknown scale.
std::string getScaleNoteNames(std::string_view root, std::string_view scale);

struct ScaleDisplayInfo {
    std::string intervals;
    std::string notes;
    std::optional<std::string> description;
    bool operator==(const ScaleDisplayInfo&) const = default;
};
ScaleDisplayInfo getScaleDisplayInfo(std::string_view root, std::string_view scale,
                                     bool useSymbols);

} // namespace quendel
