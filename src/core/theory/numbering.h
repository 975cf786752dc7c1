#pragma once

#include "core/progression/measure.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quendel {

// The quality that decides how a chord is numbered.
enum class BasicQuality { Major, Minor, Dim, Aug, HalfDim };

// Reads the quality from a chord type name ('Minor 7' minor, 'Minor Major 7' major, 'Minor 7b5'
// minor, 'Diminished 7' dim, 'Augmented Triad' aug, '7 sus4' major).
BasicQuality detectBasicQuality(std::string_view chordType);

// The chord's Roman numeral ('IV', 'ii', 'bVII', '#iv°', 'III+') and Nashville number ('4', '2m',
// 'b7', '#4°', '3+') in a key; a minor key numbers from its relative major. Empty when the root
// or the key cannot be read.
std::string getRomanNumeral(const ChordInSlot& chord, std::string_view tonalCenter);
std::string getNashvilleNumber(const ChordInSlot& chord, std::string_view tonalCenter);

// A minor key's relative major (the key itself when it has none); major keys unchanged.
std::string getRelativeMajor(std::string_view key);

// The twelve chord roots of a key in circle-of-fifths order: the degrees 1, 5, 2, 6, 3, 7, #4,
// b2, b6, b3, b7, 4, each spelled on its own letter counted from the key's letter.
struct KeyChordRoots {
    std::string_view key;
    std::array<std::string_view, 12> roots;
};

// The twelve major keys and their relative minors (same list); F# major and D# minor have none.
std::span<const KeyChordRoots> RADIAL_WHEEL_CHORD_ROOTS();

// The roots of the key's relative major; those of C for a key without a list.
std::span<const std::string_view, 12> getChordRootsForKey(std::string_view key);

// The three rings of the radial chord menu: the key's roots as major chords, the same rotated to
// the sixth degree as minor chords, and rotated to the seventh as diminished chords.
struct ChordCircles {
    std::array<std::string, 12> outer;
    std::array<std::string, 12> middle;
    std::array<std::string, 12> inner;
};
ChordCircles generateChordCircles(std::string_view key);

// The chord a Roman numeral ('IV', 'bvii', 'iim') names in a key; an unknown numeral gives the
// key's tonic ('A' in 'Am') as root. The chord type is passed through.
ChordInSlot convertRomanToChord(std::string_view numeral, std::string_view chordType,
                                std::string_view key = "C");

} // namespace quendel
