/*
 * Tests chord numbering. It covers the basic quality read from a chord-type text, Roman and
 * Nashville numbers for a chord in a key, and the 24 key root lists that spell each degree on its
 * own letter. It also covers the three rings of the radial menu and turning Roman numerals back
 * into chords.
 */
#include "core/theory/numbering.h"

#include "core/theory/notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendel {
namespace {

TEST(Numbering, BasicQualityOfChordTypes) {
    struct Case {
        const char* type;
        BasicQuality quality;
    };
    // Empty text counts as Major. Spelled-out "Minor 7b5" is Minor, while "m7b5" and "half
    // diminished" are HalfDim. "m" counts only at the start of a word, so "add m9" is Minor but
    // "sum9" is not.
    const Case cases[] = {
        {"", BasicQuality::Major},
        {"Major Triad", BasicQuality::Major},
        {"Minor 7", BasicQuality::Minor},
        {"Minor 7b5", BasicQuality::Minor},
        {"m7b5", BasicQuality::HalfDim},
        {"half diminished", BasicQuality::HalfDim},
        {"Minor Major 7", BasicQuality::Major},
        {"Diminished 7", BasicQuality::Dim},
        {"Augmented Triad", BasicQuality::Aug},
        {"7#5+", BasicQuality::Aug},
        {"7 sus4", BasicQuality::Major},
        {"m", BasicQuality::Minor},
        {"m9", BasicQuality::Minor},
        {"add m9", BasicQuality::Minor},
        {"sum9", BasicQuality::Major}, // 'm' inside a word is no minor sign
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectBasicQuality(c.type), c.quality) << c.type;
}

TEST(Numbering, RomanAndNashvilleNumbers) {
    struct Case {
        const char* key;
        ChordInSlot chord;
        const char* roman;
        const char* nashville;
    };
    // Minor, diminished and half-diminished chords take lower-case numerals, and Nashville numbers
    // add "m". Spelled-out "Minor 7b5" is plain minor and gets no half-diminished sign, unlike
    // "m7b5". Am numbers from C, so an A minor chord is vi there.
    const Case cases[] = {
        {"C", {"F", "Major Triad"}, "IV", "4"},
        {"C", {"D", "Minor 7"}, "ii", "2m"},
        {"C", {"Bb", "Major Triad"}, "bVII", "b7"},
        {"C", {"F#", "Diminished Triad"}, "#iv\u00B0", "#4\u00B0"},
        {"C", {"Gb", "Diminished Triad"}, "bv\u00B0", "b5\u00B0"},
        {"C", {"Db", "Major Triad"}, "bII", "b2"},
        {"C", {"C#", "Major Triad"}, "#I", "#1"},
        {"C", {"B", "Minor 7b5"}, "vii", "7m"},
        {"C", {"B", "m7b5"}, "vii\u00F8", "7\u00F8"},
        {"Am", {"C", "Major Triad"}, "I", "1"},
        {"Am", {"A", "Minor Triad"}, "vi", "6m"},
        {"Eb", {"Ab", "7"}, "IV", "4"},
        {"Eb", {"G", "Augmented Triad"}, "III+", "3+"},
        {"A#m",
         {"A#", "Minor Triad"},
         "i",
         "1m"}, // a minor key without a twin numbers from its note
        // Roots that the key lists spell with Cb, E# or double flats are numbered too.
        {"Gb", {"Cb", "Major Triad"}, "IV", "4"},
        {"B", {"E#", "Diminished Triad"}, "#iv\u00B0", "#4\u00B0"},
        {"Gb", {"Abb", "Major Triad"}, "bII", "b2"},
        // Unreadable roots or keys give no number.
        {"C", {"", "Major Triad"}, "", ""},
        {"C", {"H", "Major Triad"}, "", ""},
        {"X", {"C", "Major Triad"}, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getRomanNumeral(c.chord, c.key), c.roman) << c.chord.root << " in " << c.key;
        EXPECT_EQ(getNashvilleNumber(c.chord, c.key), c.nashville)
            << c.chord.root << " in " << c.key;
    }
}

TEST(Numbering, KeyRootListsSpellEveryDegreeOnItsOwnLetter) {
    // 24 root lists, checked below against each key's relative major.
    const auto tables = RADIAL_WHEEL_CHORD_ROOTS();
    ASSERT_EQ(tables.size(), 24u);
    // Degrees 1, 5, 2, 6, 3, 7, #4, b2, b6, b3, b7, 4: semitones and letter steps above the key.
    const int semitones[12] = {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};
    const int letterSteps[12] = {0, 4, 1, 5, 2, 6, 3, 1, 5, 2, 6, 3};
    const std::string letters = "CDEFGAB";
    for (const auto& table : tables) {
        const std::string major = getRelativeMajor(table.key);
        const int keyPc = pitchClassOf(major);
        const auto keyLetter = letters.find(major[0]);
        // For key Gb (pitch class 6, letter G), index 8 (b6) needs pitch class (6 + 8) % 12 = 2 on
        // letter (4 + 5) % 7 = 2, which is E. That gives Ebb, matching the list below.
        for (int i = 0; i < 12; ++i) {
            const std::string root(table.roots[static_cast<std::size_t>(i)]);
            EXPECT_EQ(pitchClassOf(root), (keyPc + semitones[i]) % 12) << table.key << " " << i;
            EXPECT_EQ(root[0], letters[(keyLetter + static_cast<std::size_t>(letterSteps[i])) % 7])
                << table.key << " " << i;
        }
    }
    const auto gb = getChordRootsForKey("Gb");
    EXPECT_EQ(std::vector<std::string_view>(gb.begin(), gb.end()),
              (std::vector<std::string_view>{"Gb", "Db", "Ab", "Eb", "Bb", "F", "C", "Abb", "Ebb",
                                             "Bbb", "Fb", "Cb"}));
    EXPECT_EQ(getChordRootsForKey("Em")[0], "G");
    EXPECT_EQ(getChordRootsForKey("Ebm")[0], "Gb");
    EXPECT_EQ(getChordRootsForKey("F#")[0], "C");
    EXPECT_EQ(getChordRootsForKey("D#m")[0], "C");
    EXPECT_EQ(getRelativeMajor("Bbm"), "Db");
    // A#m has no twin and comes back as given, as in the keys tests.
    EXPECT_EQ(getRelativeMajor("A#m"), "A#m");
    EXPECT_EQ(getRelativeMajor("E"), "E");
}

TEST(Numbering, ChordCirclesOfTheRadialMenu) {
    const ChordCircles c = generateChordCircles("C");
    using Ring = std::array<std::string, 12>;
    // The outer ring holds majors around the circle of fifths from C. The middle ring holds the
    // matching relative minors, and the inner ring the diminished chords a semitone below each
    // major.
    EXPECT_EQ(c.outer, (Ring{"C", "G", "D", "A", "E", "B", "F#", "Db", "Ab", "Eb", "Bb", "F"}));
    EXPECT_EQ(c.middle,
              (Ring{"Am", "Em", "Bm", "F#m", "Dbm", "Abm", "Ebm", "Bbm", "Fm", "Cm", "Gm", "Dm"}));
    EXPECT_EQ(c.inner, (Ring{"Bdim", "F#dim", "Dbdim", "Abdim", "Ebdim", "Bbdim", "Fdim", "Cdim",
                             "Gdim", "Ddim", "Adim", "Edim"}));
    // A minor key builds the same rings as its relative major.
    EXPECT_EQ(generateChordCircles("Am").outer, c.outer);
}

TEST(Numbering, RomanNumeralsBackToChords) {
    struct Case {
        const char* numeral;
        const char* key;
        const char* root;
    };
    // Flat numerals give flat roots except bV, which gives F#. In Gb, IV and bII give Cb and Abb.
    // Numerals outside the table give the key's tonic, and in a minor key that is the root note,
    // not the key text.
    const Case cases[] = {
        {"I", "C", "C"},     {"IV", "C", "F"},    {"V", "C", "G"},      {"vi", "C", "A"},
        {"iim", "C", "D"},   {"bVII", "C", "Bb"}, {"bvii", "C", "Bb"},  {"bII", "C", "Db"},
        {"bIII", "C", "Eb"}, {"bV", "C", "F#"},   {"bVI", "C", "Ab"},   {"VII", "C", "B"},
        {"III", "C", "E"},   {"IV", "Gb", "Cb"},  {"bII", "Gb", "Abb"}, {"i", "Am", "C"},
        {"V", "Em", "D"},    {"#IV", "C", "C"},   {"IX", "G", "G"},
        // A numeral outside the table names the key's tonic, never the key text "Am".
        {"#IV", "Am", "A"},  {"IX", "C#m", "C#"},
    };
    for (const auto& c : cases) {
        const ChordInSlot chord = convertRomanToChord(c.numeral, "Minor 7", c.key);
        EXPECT_EQ(chord.root, c.root) << c.numeral << " in " << c.key;
        EXPECT_EQ(chord.type, "Minor 7");
    }
    // With no key given, V gives G, the same result as in C.
    EXPECT_EQ(convertRomanToChord("V", "7").root, "G");
}

} // namespace
} // namespace quendel
