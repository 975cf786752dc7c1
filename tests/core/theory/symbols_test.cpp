/*
 * Checks the conversions between ASCII chord and scale notation and the music-font code points
 * used for display, in both directions. It also covers the predicates and ensure-helpers built on
 * those conversions and the interval and scale-degree label tables. Most tests are tables of
 * input/output pairs looped through one function, with the input streamed into the failure
 * message.
 */
#include "core/theory/symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quendel {
namespace {

using Pair = std::pair<const char*, const char*>;

// One, two and three accidentals each map to their own code point, and four are written as two
// double-accidental code points. A 'b' or 'n' becomes a flat or natural only before a digit or
// after a note letter.
TEST(Symbols, AsciiToMusicFontCodePoints) {
    const Pair cases[] = {
        {"Bbb", "B\u00F7"},
        {"C###", "C\u2021"},
        {"Cbbb", "C\u2020"},
        {"Fbbbb", "F\u00F7\u00F7"},
        {"G####", "G\u00D7\u00D7"},
        {"F##", "F\u00D7"},
        {"F#", "F\u266F"},
        {"Eb", "E\u266D"},
        {"Dorian b2", "Dorian \u266D2"},
        {"Alt n2", "Alt \u266E2"},
        {"Locrian n2", "Locrian \u266E2"},
        {"Minor 7b5", "Minor 7\u266D5"},
        {"b13b9", "\u266D13\u266D9"},
        {"7 sus4 #5", "7 sus4 \u266F5"},
        {"susb2", "sus\u266D2"},
        // A 'b' inside a word and away from digits and note letters stays a letter.
        {"Bebop", "Bebop"},
        {"sus4", "sus4"},
        {"Bb Bebop", "B\u266D Bebop"},
        {"Alternate", "Alternate"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(asciiToUnicode(in), out) << in;
    // For these plain names, the chord-name and PDF variants produce the same flat and sharp code
    // points as asciiToUnicode.
    EXPECT_EQ(chordNameToUnicode("Db"), "D\u266D");
    EXPECT_EQ(asciiToUnicodeForPDF("C#"), "C\u266F");
}

TEST(Symbols, MusicFontCodePointsBackToAscii) {
    const Pair cases[] = {
        {"E\u266D", "Eb"},         {"C\u0394", "Cmaj7"},
        {"C\u22127", "Cm7"},       {"C\u00D8", "Cm7b5"},
        {"C\u00B07", "Cdim7"},     {"C+", "Caug"},
        {"B\u00F7", "Bbb"},        {"C\u2021", "C###"},
        {"C\u2020", "Cbbb"},       {"G\u00D7\u00D7", "G####"},
        {"Alt \u266E2", "Alt n2"}, {"\u266E", "\u266E"}, // a natural before no digit stays
        {"C\u00F87", "C\u00F87"}, // the small ø of the symbol style is not read back
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(unicodeToAscii(in), out) << in;
    // For these inputs, asciiToUnicode followed by unicodeToAscii returns the input unchanged,
    // including four sharps split into two code points.
    for (const char* ascii : {"F##", "Ebbb", "Locrian n2", "7b5", "C####", "Bb", "sus#4"})
        EXPECT_EQ(unicodeToAscii(asciiToUnicode(ascii)), ascii) << ascii;
}

// Only tokens that read as note names are converted. The degree labels in 'R-b2-b3' keep their
// 'b', and separators and octave digits pass through.
TEST(Symbols, ScaleNoteListsConvertOnlyTheNoteNames) {
    const Pair cases[] = {
        {"C-Db-Eb-F", "C-D\u266D-E\u266D-F"},
        {"C, Db/Eb  F#4", "C, D\u266D/E\u266D  F\u266F4"},
        {"R-b2-b3", "R-b2-b3"},
        {"Bebop-Bb", "Bebop-B\u266D"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(scaleNotesToUnicode(in), out) << in;
}

TEST(Symbols, SymbolTestsAndEnsure) {
    EXPECT_TRUE(hasUnicodeSymbols("E\u266D"));
    EXPECT_TRUE(hasUnicodeSymbols("A\u266E2"));
    EXPECT_TRUE(hasUnicodeSymbols("C\U0001D12A"));
    EXPECT_TRUE(hasUnicodeSymbols("C\U0001D12B"));
    EXPECT_FALSE(hasUnicodeSymbols("C\u0394"));
    EXPECT_FALSE(hasUnicodeSymbols("Eb"));
    // hasAsciiSymbols reports 'Bebop' although asciiToUnicode leaves it unchanged, so it is
    // coarser than the conversion; a trailing 'n' is not counted.
    EXPECT_TRUE(hasAsciiSymbols("Bebop"));
    EXPECT_TRUE(hasAsciiSymbols("Alt n2"));
    EXPECT_FALSE(hasAsciiSymbols("Cn"));
    EXPECT_FALSE(hasAsciiSymbols("Major 7"));
    // Each ensure-helper converts only when the other notation is present, and input already in
    // the target form comes back unchanged.
    EXPECT_EQ(ensureAscii("E\u266D Dorian"), "Eb Dorian");
    EXPECT_EQ(ensureAscii("Eb"), "Eb");
    EXPECT_EQ(ensureUnicode("Alt n2"), "Alt \u266E2");
    EXPECT_EQ(ensureUnicode("Major 7"), "Major 7");
    EXPECT_EQ(ensureUnicode("E\u266D"), "E\u266D");
}

// The label for a semitone count depends on the chord name. It chooses between simple and compound
// degrees (2 is '9th' by default but '2nd' in a sus2 chord) and between sharp and flat readings (3
// is '♯9th' in '7#9' but the flat third otherwise).
TEST(Symbols, OrdinalIntervalLabelsInChordContext) {
    struct Case {
        int semitones;
        const char* chordName;
        const char* label;
    };
    // Counts wrap modulo 12: 14 reads as 2 and -1 as 11.
    const Case cases[] = {
        {0, "", "R"},
        {1, "7b9", "\u266D9th"},
        {1, "", "\u266D2nd"},
        {2, "sus2 Triad", "2nd"},
        {2, "", "9th"},
        {3, "7#9", "\u266F9th"},
        {3, "", "\u266D3rd"},
        {4, "", "3rd"},
        {5, "7 sus4", "4th"},
        {5, "", "11th"},
        {6, "Major 7 sus#4", "\u266F4th"},
        {6, "7 add #11", "\u266F11th"},
        {6, "Minor 7b5", "\u266D5th"},
        {7, "", "5th"},
        {8, "Major b13", "\u266D13th"},
        {8, "Minor b6", "\u266D6th"},
        {8, "7#5", "\u266F5th"},
        {9, "Diminished 7", "\u00F77th"},
        {9, "13", "13th"},
        {9, "Major 6", "6th"},
        {10, "", "\u266D7th"},
        {11, "", "7th"},
        {14, "", "9th"},
        {-1, "", "7th"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getIntervalSymbol(c.semitones, c.chordName), c.label)
            << c.semitones << " in '" << c.chordName << "'";
}

// Degree names map to ordinal labels with ASCII accidentals kept. 'm' reads as a flat, 'M' and 'P'
// read as unaltered, and a name outside the table such as '9' passes through.
TEST(Symbols, ScaleDegreeLabels) {
    const Pair cases[] = {
        {"R", "R"},       {"b2", "b2nd"}, {"m2", "b2nd"}, {"bb3", "bb3rd"}, {"M2", "2nd"},
        {"#2", "#2nd"},   {"b3", "b3rd"}, {"m3", "b3rd"}, {"b4", "b4th"},   {"M3", "3rd"},
        {"#3", "#3rd"},   {"P4", "4th"},  {"#4", "#4th"}, {"b5", "b5th"},   {"bb6", "bb6th"},
        {"P5", "5th"},    {"b6", "b6th"}, {"m6", "b6th"}, {"#5", "#5th"},   {"M6", "6th"},
        {"bb7", "bb7th"}, {"#6", "#6th"}, {"b7", "b7th"}, {"m7", "b7th"},   {"M7", "7th"},
        {"9", "9"},       {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(getScaleDegreeSymbol(in), out) << in;

    // 'intervals' keeps the names but with flat code points, 'symbols' gives the
    // getScaleDegreeSymbol labels, and 'none' gives an empty list.
    const std::vector<std::string> names{"R", "m3", "b5", "bb7"};
    EXPECT_EQ(convertScaleIntervalsForDisplay(names, "intervals"),
              (std::vector<std::string>{"R", "m3", "\u266D5", "\u00F77"}));
    EXPECT_EQ(convertScaleIntervalsForDisplay(names, "symbols"),
              (std::vector<std::string>{"R", "b3rd", "b5th", "bb7th"}));
    EXPECT_TRUE(convertScaleIntervalsForDisplay(names, "none").empty());
}

// calculateNoteDisplay respells the sounding note for the root parsed from the chord name,
// dropping the octave, and the third field is the semitones from that root. The second field is
// empty for 'note', the interval name for 'note-interval' and the ordinal label for 'note-symbol'.
TEST(Symbols, TablatureNoteLabels) {
    struct Case {
        std::optional<std::string> note;
        const char* chordName;
        const char* mode;
        std::optional<NoteDisplay> display;
    };
    const Case cases[] = {
        {"D#4", "C Minor 7", "note", NoteDisplay{"Eb", "", 3}},
        {"D#4", "C 7#9", "note-interval", NoteDisplay{"Eb", "#9", 3}},
        {"A3", "C Major 6", "note-interval", NoteDisplay{"A", "6", 9}},
        {"A3", "C Diminished 7", "note-symbol", NoteDisplay{"Bbb", "\u00F77th", 9}},
        {"G#2", "C Major b13", "note-symbol", NoteDisplay{"Ab", "\u266D13th", 8}},
        {"F#5", "", "note-interval", NoteDisplay{"Gb", "b5", 6}}, // no chord: root C
        {"C#4", "Db Major 7", "note", NoteDisplay{"Db", "", 0}},
        {"D#4", "C Minor 7", "none", std::nullopt},
        {std::nullopt, "C Minor 7", "note", std::nullopt}, // muted string
        {"D#4", "X Minor 7", "note", std::nullopt},        // unreadable root
    };
    // A muted string, the mode 'none' and an unreadable root each give nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(calculateNoteDisplay(c.note, c.chordName, c.mode), c.display)
            << c.note.value_or("(muted)") << " in '" << c.chordName << "' " << c.mode;
}

} // namespace
} // namespace quendel
