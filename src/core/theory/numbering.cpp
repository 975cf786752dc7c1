/*
 * Numbers chords against a key and builds the key-based chord lists of the radial menu. degreeOf
 * turns a tonal center into a major reference, reads both pitch classes through pitchClassOf and
 * indexes DEGREES by their semitone distance; getRomanNumeral and getNashvilleNumber then add case
 * and a quality mark from detectBasicQuality. MAJOR_KEY_ROOTS holds each major key's roots in
 * circle-of-fifths order, which getChordRootsForKey, generateChordCircles and convertRomanToChord
 * index by position.
 */
#include "core/theory/numbering.h"

#include "core/theory/keys.h"
#include "core/theory/notes.h"
#include "core/util/text.h"

#include <cctype>
#include <optional>
#include <utility>

namespace quendel {
namespace {

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// 'm' directly followed by a digit at the start of a word ('m7', 'add m9').
bool hasMinorShorthand(std::string_view text) {
    // 'm' counts only at a word start and before a digit: 'm7' and 'add m9' match, 'dim7' and
    // 'maj7' do not.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == 'm' && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
            (i == 0 || !isWordChar(text[i - 1])))
            return true;
    return false;
}

// The pitch class of a chord root or key note. Any spelling is read, so roots that the key lists
// spell with Cb, E# or double flats are numbered too.
std::optional<int> rootPitchClass(std::string_view name) {
    // Errors become nullopt, so an unreadable root or key makes the numbering functions return
    // empty text.
    if (name.empty()) return std::nullopt;
    try {
        return pitchClassOf(name);
    } catch (const NoteError&) {
        return std::nullopt;
    }
}

struct Degree {
    std::string_view numeral;
    std::string_view nashville;
    std::string_view accidental;
    std::string_view sharpNumeral; // when the root is spelled with '#'; empty if none
    std::string_view sharpNashville;
};

// Indexed by semitones above the key's tonic. Black-key degrees default to a flat, as 'bVII'; a
// root spelled with '#' uses the sharp form instead, so A# in C is '#VI'.
constexpr std::array<Degree, 12> DEGREES{{
    {"I", "1", "", "", ""},
    {"II", "2", "b", "#I", "#1"},
    {"II", "2", "", "", ""},
    {"III", "3", "b", "#II", "#2"},
    {"III", "3", "", "", ""},
    {"IV", "4", "", "", ""},
    {"V", "5", "b", "#IV", "#4"},
    {"V", "5", "", "", ""},
    {"VI", "6", "b", "#V", "#5"},
    {"VI", "6", "", "", ""},
    {"VII", "7", "b", "#VI", "#6"},
    {"VII", "7", "", "", ""},
}};

// The degree of the chord's root in the key, or null when either cannot be read.
const Degree* degreeOf(const ChordInSlot& chord, std::string_view tonalCenter) {
    std::string reference =
        isMinorKey(tonalCenter) ? getRelativeKey(tonalCenter) : std::string(tonalCenter);
    if (isMinorKey(reference)) reference = getBaseKey(reference); // a minor key without a twin
    const auto key = rootPitchClass(reference);
    const auto root = rootPitchClass(chord.root);
    if (!key || !root) return nullptr;
    // Adding 12 keeps the index non-negative: root C in key D is (0 - 2 + 12) % 12 = 10.
    return &DEGREES[static_cast<std::size_t>((*root - *key + 12) % 12)];
}

// Dim, Aug and HalfDim get a mark appended to the number; Major and Minor get none.
std::string_view qualitySign(BasicQuality quality) {
    switch (quality) {
    case BasicQuality::Dim:
        return "\u00B0";
    case BasicQuality::Aug:
        return "+";
    case BasicQuality::HalfDim:
        return "\u00F8";
    default:
        return "";
    }
}

using Roots = std::array<std::string_view, 12>;

// Rows are written letter by letter from the key's own letter, which is why flat keys contain
// names such as 'Ebb' and 'Cb'.
constexpr std::array<std::pair<std::string_view, Roots>, 12> MAJOR_KEY_ROOTS{{
    {"C", {"C", "G", "D", "A", "E", "B", "F#", "Db", "Ab", "Eb", "Bb", "F"}},
    {"D", {"D", "A", "E", "B", "F#", "C#", "G#", "Eb", "Bb", "F", "C", "G"}},
    {"E", {"E", "B", "F#", "C#", "G#", "D#", "A#", "F", "C", "G", "D", "A"}},
    {"G", {"G", "D", "A", "E", "B", "F#", "C#", "Ab", "Eb", "Bb", "F", "C"}},
    {"A", {"A", "E", "B", "F#", "C#", "G#", "D#", "Bb", "F", "C", "G", "D"}},
    {"B", {"B", "F#", "C#", "G#", "D#", "A#", "E#", "C", "G", "D", "A", "E"}},
    {"Db", {"Db", "Ab", "Eb", "Bb", "F", "C", "G", "Ebb", "Bbb", "Fb", "Cb", "Gb"}},
    {"Eb", {"Eb", "Bb", "F", "C", "G", "D", "A", "Fb", "Cb", "Gb", "Db", "Ab"}},
    {"F", {"F", "C", "G", "D", "A", "E", "B", "Gb", "Db", "Ab", "Eb", "Bb"}},
    {"Gb", {"Gb", "Db", "Ab", "Eb", "Bb", "F", "C", "Abb", "Ebb", "Bbb", "Fb", "Cb"}},
    {"Ab", {"Ab", "Eb", "Bb", "F", "C", "G", "D", "Bbb", "Fb", "Cb", "Gb", "Db"}},
    {"Bb", {"Bb", "F", "C", "G", "D", "A", "E", "Cb", "Gb", "Db", "Ab", "Eb"}},
}};

// Roman numerals (lower-cased) and their place in a key's root list.
constexpr std::array<std::pair<std::string_view, std::size_t>, 12> NUMERAL_SLOTS{{
    {"i", 0},
    {"bii", 7},
    {"ii", 2},
    {"biii", 9},
    {"iii", 4},
    {"iv", 11},
    {"bv", 6},
    {"v", 1},
    {"bvi", 8},
    {"vi", 3},
    {"bvii", 10},
    {"vii", 5},
}};

} // namespace

BasicQuality detectBasicQuality(std::string_view chordType) {
    if (chordType.empty()) return BasicQuality::Major;
    const std::string type = toLowerAscii(chordType);
    // Order matters: half-diminished is tested before 'dim', and 'm7b5' before the minor
    // shorthand, so 'm7b5' is HalfDim rather than Minor; a name containing 'major' is never Minor.
    if (contains(type, "half") || contains(type, "\u00F8") || contains(type, "m7b5"))
        return BasicQuality::HalfDim;
    if (contains(type, "dim") || contains(type, "\u00B0")) return BasicQuality::Dim;
    if (contains(type, "aug") || contains(type, "+")) return BasicQuality::Aug;
    if ((contains(type, "minor") || hasMinorShorthand(type) || type == "m") &&
        !contains(type, "major"))
        return BasicQuality::Minor;
    return BasicQuality::Major;
}

std::string getRomanNumeral(const ChordInSlot& chord, std::string_view tonalCenter) {
    const Degree* degree = degreeOf(chord, tonalCenter);
    if (!degree) return {};
    std::string text;
    if (!degree->sharpNumeral.empty() && contains(chord.root, "#"))
        text = degree->sharpNumeral;
    else
        text = std::string(degree->accidental) + std::string(degree->numeral);
    const BasicQuality quality = detectBasicQuality(chord.type);
    // Minor, diminished and half-diminished numerals are lower-cased, as 'ii'.
    if (quality == BasicQuality::Minor || quality == BasicQuality::Dim ||
        quality == BasicQuality::HalfDim)
        text = toLowerAscii(text);
    return text + std::string(qualitySign(quality));
}

std::string getNashvilleNumber(const ChordInSlot& chord, std::string_view tonalCenter) {
    const Degree* degree = degreeOf(chord, tonalCenter);
    if (!degree) return {};
    std::string text;
    if (!degree->sharpNashville.empty() && contains(chord.root, "#"))
        text = degree->sharpNashville;
    else
        text = std::string(degree->accidental) + std::string(degree->nashville);
    const BasicQuality quality = detectBasicQuality(chord.type);
    // Nashville marks minor with 'm' ('2m'); the other qualities use the same sign as the
    // numerals.
    return text + (quality == BasicQuality::Minor ? "m" : std::string(qualitySign(quality)));
}

std::string getRelativeMajor(std::string_view key) {
    return isMinorKey(key) ? getRelativeKey(key) : std::string(key);
}

std::span<const KeyChordRoots> RADIAL_WHEEL_CHORD_ROOTS() {
    // Built once on first use: each major key is followed by every minor that
    // MAJOR_MINOR_RELATIONSHIPS pairs with it, sharing the major's roots.
    static const auto table = [] {
        std::array<KeyChordRoots, 24> out{};
        std::size_t i = 0;
        for (const auto& [key, roots] : MAJOR_KEY_ROOTS) {
            out[i++] = {key, roots};
            for (const auto& [major, minor] : MAJOR_MINOR_RELATIONSHIPS)
                if (major == key) out[i++] = {minor, roots};
        }
        return out;
    }();
    return table;
}

std::span<const std::string_view, 12> getChordRootsForKey(std::string_view key) {
    const std::string major = getRelativeMajor(key);
    for (const auto& [name, roots] : MAJOR_KEY_ROOTS)
        if (name == major) return roots;
    // A key whose relative major has no list gets C's roots.
    return MAJOR_KEY_ROOTS[0].second;
}

ChordCircles generateChordCircles(std::string_view key) {
    const auto roots = getChordRootsForKey(key);
    ChordCircles circles;
    for (std::size_t i = 0; i < 12; ++i) {
        circles.outer[i] = std::string(roots[i]);
        // Three steps along the fifths order is the sixth degree and five steps the seventh: for
        // C, slot 0 holds 'C', 'Am' and 'Bdim'.
        circles.middle[i] = std::string(roots[(i + 3) % 12]) + "m";
        circles.inner[i] = std::string(roots[(i + 5) % 12]) + "dim";
    }
    return circles;
}

ChordInSlot convertRomanToChord(std::string_view numeral, std::string_view chordType,
                                std::string_view key) {
    // A trailing 'm' is dropped and case ignored, so 'IIm' and 'ii' both find slot 2, D in C;
    // 'bVII' finds slot 10, Bb.
    if (numeral.ends_with('m')) numeral.remove_suffix(1);
    const std::string wanted = toLowerAscii(numeral);
    for (const auto& [name, slot] : NUMERAL_SLOTS) {
        if (name == wanted)
            return {std::string(getChordRootsForKey(key)[slot]), std::string(chordType)};
    }
    // A numeral outside the table names the key's own tonic, never the key text ("Am").
    return {getBaseKey(key), std::string(chordType)};
}

} // namespace quendel
