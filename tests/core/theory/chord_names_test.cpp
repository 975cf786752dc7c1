/*
 * Tests chord-name suffixes and formatting in a conventional text style and a symbol style.
 * conventionalSuffix and symbolSuffix look a type up in two tables of 314 entries and fall back to
 * rules for the other 42 catalogue types. convertToConventionalName and convertChordToSymbol join
 * a root and a suffix, from either a text or a ChordInSlot, and keep plain ASCII accidentals.
 * formatChordName converts the accidentals in the root and the suffix separately. Both paths set a
 * suffix that begins with an accidental in parentheses. Empty input is logged and gives "".
 */
#include "core/theory/chord_names.h"

#include "core/theory/catalogue.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendel {
namespace {

TEST(ChordNames, TablesCoverTheCatalogueExceptTheFallbackTypes) {
    const auto& conventional = CONVENTIONAL_CHORD_NAMES();
    const auto& symbols = CHORD_SYMBOL_MAP();
    // Both tables hold 314 entries, and every conventional key is in the symbol table. With equal
    // sizes, the two key sets are identical.
    EXPECT_EQ(conventional.size(), 314u);
    EXPECT_EQ(symbols.size(), 314u);
    for (const auto& [type, suffix] : conventional)
        EXPECT_TRUE(symbols.contains(type)) << type;
    for (const char* fallback : {"Minor Major 7 (no 5)", "Major b6", "7 add #9 (no 5)", "b13",
                                 "b13#11#9", "6 susb2 (no 5)"})
        EXPECT_FALSE(conventional.contains(fallback)) << fallback;
    // Every key is a catalogue type, and the 42 types left out make up the 356.
    for (const auto& [type, suffix] : conventional)
        EXPECT_NE(findChordType(type), nullptr) << type;
    // 314 named types plus 42 fallback types make the catalogue's 356.
    EXPECT_EQ(CHORD_TYPES().size(), conventional.size() + 42);
}

TEST(ChordNames, SuffixesOfBothStyles) {
    struct Case {
        const char* type;
        const char* conventional;
        const char* symbol;
    };
    // An empty suffix means the root alone names the chord, as with "Bb" for Major Triad below.
    const Case cases[] = {
        {"Major Triad", "", ""},
        {"Minor Triad", "m", "\u2212"},
        {"Major 7", "maj7", "\u0394"},
        {"Minor 7b5", "m7b5", "\u00F87"},
        {"Minor Major 7", "m(maj7)", "\u2212\u0394"},
        {"Major b9", "maj7b9", "\u0394b9"},
        {"Minor b9", "m7b9", "\u2212b9"},
        {"Major 6 b5", "6b5", "6b5"},
        {"Diminished 7 sus2", "dim7sus2", "\u00B07sus2"},
        {"7 sus4 b5", "7sus4b5", "7sus4b5"},
        {"6/9 sus#4", "6/9sus#4", "6/9sus#4"},
        {"Quartal Triad", "quartal", "quartal"},
        {"Augmented Triad", "aug", "+"},
        {"Major 7 sus4", "maj7sus4", "\u0394sus4"},
        {"7", "7", "7"},
        // Types outside the tables take the fallback rules (the symbol style keeps its blanks).
        {"Minor Major 7 (no 5)", "mmaj7(no5)", "\u2212 \u0394 7 (no 5)"},
        {"Major b13", "majb13", "\u0394 b13"},
        {"Minor 6 (no 5)", "m6(no5)", "\u2212 6 (no 5)"},
        {"b13#11", "b13#11", "b13#11"},
        {"Diminished b6", "dimb6", "\u00B0 b6"},
        {"Major Triad (no P5)", "maj(noP5)", "\u0394  (no P5)"},
        {"Major 7 (no 3)", "maj7(no3)", "\u0394 7 (no 3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(conventionalSuffix(c.type), c.conventional) << c.type;
        EXPECT_EQ(symbolSuffix(c.type), c.symbol) << c.type;
    }
}

TEST(ChordNames, ShortNamesFromTextsAndRecords) {
    // The text form reads the root up to the first blank and keeps ASCII 'b' and '#' in the
    // result.
    EXPECT_EQ(convertToConventionalName("F# Minor 7b5"), "F#m7b5");
    EXPECT_EQ(convertToConventionalName("Bb Major 7"), "Bbmaj7");
    EXPECT_EQ(convertChordToSymbol("C Major 7"), "C\u0394");
    EXPECT_EQ(convertChordToSymbol("Eb Minor 7b5"), "Eb\u00F87");
    // Texts that do not start with a note letter come back unchanged.
    EXPECT_EQ(convertToConventionalName("Hello"), "Hello");
    // A lower-case letter does not count as a note letter, so the text comes back unchanged.
    EXPECT_EQ(convertChordToSymbol("c Major"), "c Major");
    EXPECT_EQ(convertToConventionalName(""), "");
    // Major Triad's empty suffix leaves just the root.
    EXPECT_EQ(convertToConventionalName(ChordInSlot{"Bb", "Major Triad"}), "Bb");
    EXPECT_EQ(convertChordToSymbol(ChordInSlot{"G", "Minor 7"}), "G\u22127");
}

TEST(ChordNames, FormatConvertsRootAndSuffixEachOnItsOwn) {
    struct Case {
        ChordInSlot chord;
        const char* conventional;
        const char* symbol;
    };
    const Case cases[] = {
        {{"Bb", "Major Triad"}, "B\u266D", "B\u266D"},
        {{"F#", "Minor 7b5"}, "F\u266Fm7\u266D5", "F\u266F\u00F87"},
        // A suffix starting with 'b' never joins the root's flat into a double flat.
        {{"Db", "b13"}, "D\u266D(\u266D13)", "D\u266D(\u266D13)"},
        {{"Eb", "b6 sus4"}, "E\u266D(\u266D6sus4)", "E\u266D(\u266D6 sus4)"},
        {{"Bbb", "Major 7"}, "B\u00F7maj7", "B\u00F7\u0394"},
        {{"C", "Minor b13b9"}, "Cm\u266D13\u266D9", "C\u2212 \u266D13\u266D9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatChordName(c.chord, false), c.conventional) << c.chord.root << c.chord.type;
        EXPECT_EQ(formatChordName(c.chord, true), c.symbol) << c.chord.root << c.chord.type;
    }
    // A text input is split into root and type, so it formats the same as the ChordInSlot case
    // above.
    EXPECT_EQ(formatChordName("F# Minor 7b5", true), "F\u266F\u00F87");
    EXPECT_EQ(formatChordName("F# Minor 7b5", false), "F\u266Fm7\u266D5");
    // The two blanks between root and type are tolerated and give the same result as {"Db",
    // "b13"}.
    EXPECT_EQ(formatChordName("Db  b13", false), "D\u266D(\u266D13)");
    // The conventional style drops the blanks inside "(no 5)".
    EXPECT_EQ(formatChordName("C Major 7 (no 5)", false), "Cmaj7(no5)");
}

TEST(ChordNames, ASuffixStartingWithAnAccidentalIsSetInParentheses) {
    // Without them 'C Major b5 Triad' would read as C flat five, and 'B b13' as B flat 13.
    struct Case {
        ChordInSlot chord;
        const char* conventional; // formatChordName, conventional style
        const char* symbol;       // formatChordName, symbol style
        const char* ascii;        // convertToConventionalName
    };
    const Case cases[] = {
        {{"C", "Major b5 Triad"}, "C(\u266D5)", "C(\u266D5)", "C(b5)"},
        {{"B", "b13"}, "B(\u266D13)", "B(\u266D13)", "B(b13)"},
        {{"Db", "b13"}, "D\u266D(\u266D13)", "D\u266D(\u266D13)", "Db(b13)"},
        {{"F#", "b5 add 9"}, "F\u266F(\u266D5add9)", "F\u266F(\u266D5add9)", "F#(b5add9)"},
        {{"A", "b6 sus2"}, "A(\u266D6sus2)", "A(\u266D6 sus2)", "A(b6sus2)"},
        {{"G", "b13#9"}, "G(\u266D13\u266F9)", "G(\u266D13\u266F9)", "G(b13#9)"},
        // Suffixes that start otherwise stay as they are; 'Bb 13' stays apart from 'B b13'.
        {{"Bb", "13"}, "B\u266D13", "B\u266D13", "Bb13"},
        {{"G", "7b9"}, "G7\u266D9", "G7\u266D9", "G7b9"},
        {{"C", "Minor 7b5"}, "Cm7\u266D5", "C\u00F87", "Cm7b5"},
        {{"E", "Major Triad"}, "E", "E", "E"},
    };
    for (const auto& c : cases) {
        // The label joins root and type with one blank, so each case also checks that the text
        // path matches the structured path.
        const std::string label = c.chord.root + " " + c.chord.type;
        EXPECT_EQ(formatChordName(c.chord, false), c.conventional) << label;
        EXPECT_EQ(formatChordName(c.chord, true), c.symbol) << label;
        EXPECT_EQ(formatChordName(label, false), c.conventional) << label;
        EXPECT_EQ(convertToConventionalName(c.chord), c.ascii) << label;
        EXPECT_EQ(convertToConventionalName(label), c.ascii) << label;
    }
    // The symbol converter keeps ASCII accidentals and, in "b6 sus4", the blank, but still adds
    // the parentheses.
    EXPECT_EQ(convertChordToSymbol(ChordInSlot{"C", "Major b5 Triad"}), "C(b5)");
    EXPECT_EQ(convertChordToSymbol("Eb b6 sus4"), "Eb(b6 sus4)");
}

TEST(ChordNames, FormatRefusesAnEmptyChord) {
    std::vector<std::string> lines;
    // Captures log lines so the test can count exactly one refusal per bad input.
    const auto previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(formatChordName("", true), "");
    // Text of only blanks counts as empty.
    EXPECT_EQ(formatChordName("   ", false), "");
    // An empty root is refused even when the type is known.
    EXPECT_EQ(formatChordName(ChordInSlot{"", "Major 7"}, false), "");
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines)
        EXPECT_TRUE(line.starts_with("formatChordName: Invalid chord input:")) << line;
}

} // namespace
} // namespace quendel
