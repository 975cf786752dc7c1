/*
 * Checks the enharmonic spelling layer: the per-root tables that name each of the twelve semitone
 * offsets, the chord-context and scale-context choice between an entry's name and its alternative,
 * the chromatic fallback for roots that have no table, and the octave-keeping scale-note
 * respeller. Failures are observed through LogCapture, which swaps the global log sink for its own
 * lifetime. A test that expects a log line must therefore construct it before the call that logs.
 */
#include "core/theory/spelling.h"

#include "core/theory/notes.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quendel {
namespace {

// Collects log lines while it lives.
struct LogCapture {
    // Every line the sink receives, in arrival order.
    std::vector<std::string> lines;
    // The sink that was installed before this capture; the destructor puts it back so later tests
    // log as before.
    LogSink previous;
    LogCapture() {
        // setLogSink hands back the sink it replaces, which is kept for the destructor; the lambda
        // appends through this, so lines land in this object.
        previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(previous); }
};

// Counts every character after the first, so it fits only ASCII names without octave digits: 'Ebb'
// gives 2 and 'F' gives 0.
int accidentalCount(const std::string& name) {
    return static_cast<int>(name.size()) - 1;
}

// Walks all 34 tables. Every name and alternative must sound the root's pitch class plus the
// offset and carry at most four accidentals, and only offsets 0, 1 and 11 may lack an alternative.
TEST(Spelling, TablesSpellTheRightPitchOnTheRightLetter) {
    const auto tables = ENHARMONIC_TABLES();
    ASSERT_EQ(tables.size(), 34u);
    std::set<std::string_view> roots;
    int perPitchClass[12] = {};
    for (const auto& table : tables) {
        roots.insert(table.root);
        const int rootPc = pitchClassOf(table.root);
        // Counts how many root spellings share each pitch class, checked after the loop.
        ++perPitchClass[rootPc];
        for (int offset = 0; offset < 12; ++offset) {
            const auto& entry = table.entries[static_cast<std::size_t>(offset)];
            for (const std::string& name : {entry.name, entry.alternative}) {
                if (name.empty()) continue;
                // Example: root 'Db' is pitch class 1, so offset 11 must name pitch class 0, which
                // the table spells 'C'.
                EXPECT_EQ(pitchClassOf(name), (rootPc + offset) % 12)
                    << table.root << " +" << offset << " " << name;
                EXPECT_LE(accidentalCount(name), 4) << table.root << " +" << offset;
            }
            // The unison, minor second and major seventh have a single spelling, and every other
            // offset must offer an alternative; for example, C +3 is 'Eb' with 'D#'.
            EXPECT_EQ(entry.alternative.empty(), offset == 0 || offset == 1 || offset == 11)
                << table.root << " +" << offset;
        }
    }
    EXPECT_EQ(roots.size(), 34u);
    // Pitch classes 8 and 10 have two root spellings each and the other ten have three: 10 × 3 + 2
    // × 2 = 34, matching the table count.
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_EQ(perPitchClass[pc], pc == 8 || pc == 10 ? 2 : 3) << pc;
}

// Spot-checks entries, including roots with two or three accidentals. The name is the table's
// default and the alternative is the other spelling, empty where none is offered.
TEST(Spelling, TableEntriesForSingleAndDoubleAccidentalRoots) {
    struct Case {
        const char* root;
        int offset;
        const char* name;
        const char* alternative;
    };
    // For example, C## sounds D, and four semitones up is F#, which the default names E## to stay
    // on the third letter above C.
    const Case cases[] = {
        {"C", 1, "Db", ""},        {"C", 2, "D", "Ebb"},     {"C", 3, "Eb", "D#"},
        {"C", 6, "Gb", "F#"},      {"C", 8, "G#", "Ab"},     {"C", 9, "Bbb", "A"},
        {"C", 10, "Bb", "A#"},     {"Db", 1, "Ebb", ""},     {"Db", 4, "F", "Gbb"},
        {"Db", 11, "C", ""},       {"C##", 4, "E##", "F#"},  {"C##", 0, "C##", ""},
        {"Dbb", 9, "Cbbb", "Bbb"}, {"B#", 7, "F##", "G"},    {"Cb", 6, "Gbb", "F"},
        {"G##", 3, "B#", "A###"},  {"Fbb", 8, "Cb", "Dbbb"}, {"E##", 11, "D###", ""},
    };
    for (const auto& c : cases) {
        const EnharmonicTable* table = findEnharmonicTable(c.root);
        ASSERT_NE(table, nullptr) << c.root;
        const auto& entry = table->entries[static_cast<std::size_t>(c.offset)];
        EXPECT_EQ(entry.name, c.name) << c.root << " +" << c.offset;
        EXPECT_EQ(entry.alternative, c.alternative) << c.root << " +" << c.offset;
    }
    // F### and the malformed A##b have no table, so the lookup answers null rather than a nearby
    // table.
    EXPECT_EQ(findEnharmonicTable("F###"), nullptr);
    EXPECT_EQ(findEnharmonicTable("A##b"), nullptr);
}

// In chord context the chord name changes the choice only at offsets 6, 8 and 9; other offsets
// keep the default even when the name mentions a related alteration.
TEST(Spelling, ChordNameDecidesOnlyAtTheTritoneAndTheSixths) {
    struct Case {
        int offset;
        const char* chordName;
        const char* spelled;
    };
    // Offsets -3 and 21 reduce modulo 12 to 9 and spell like the sixth, while an empty chord name
    // takes the table default 'Bbb' at 9.
    const Case cases[] = {
        // The minor third keeps its default spelling even in a #9 chord.
        {3, "C 7#9", "Eb"},           {3, "C Minor Triad", "Eb"}, {6, "C Major 7 sus#4", "F#"},
        {6, "C Lydian", "F#"},        {6, "C 7 add #11", "F#"},   {6, "C Minor 7b5", "Gb"},
        {8, "C Major b13", "Ab"},     {8, "C Major b6", "Ab"},    {8, "C 7#5", "G#"},
        {9, "C Diminished 7", "Bbb"}, {9, "C°7", "Bbb"},          {9, "C Major 6", "A"},
        {9, "C Major 13", "A"},       {9, "C 13", "A"},           {9, "", "Bbb"},
        {-3, "C Major 6", "A"},       {21, "C Major 6", "A"},     {2, "C sus2 Triad", "D"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getEnharmonicSpelling("C", c.offset, "chord", c.chordName), c.spelled)
            << c.offset << " in '" << c.chordName << "'";
}

// In scale context the named scale's degrees decide: the raised second of 'Lydian #2' is 'D#',
// while Dorian's minor third is 'Eb'.
TEST(Spelling, ScaleContextUsesTheScalesDegreeNames) {
    EXPECT_EQ(getEnharmonicSpelling("C", 3, "scale", "", "Lydian #2"), "D#");
    EXPECT_EQ(getEnharmonicSpelling("C", 3, "scale", "", "Dorian"), "Eb");
    EXPECT_EQ(getEnharmonicSpelling("C", 6, "scale", "", "Lydian"), "F#");
    EXPECT_EQ(getEnharmonicSpelling("C", 6, "scale", "", "Locrian"), "Gb");
    EXPECT_EQ(getEnharmonicSpelling("C", 8, "scale", "", "Aeolian"), "Ab");
    // Offsets outside the scale, and unknown scales, take the default spelling.
    EXPECT_EQ(getEnharmonicSpelling("C", 8, "scale", "", "Ionian"), "G#");
    // An unknown scale gives the same result as having no scale.
    EXPECT_EQ(getEnharmonicSpelling("C", 9, "scale", "", "No Such Scale"), "Bbb");
    // A chord name is ignored in scale context and a scale name in chord context.
    EXPECT_EQ(getEnharmonicSpelling("C", 9, "scale", "C Major 6", ""), "Bbb");
    EXPECT_EQ(getEnharmonicSpelling("C", 9, "chord", "", "Ionian"), "Bbb");

    // Spelling Db Ionian degree by degree must use seven different letters, with the leading tone
    // coming out as 'C', the Db table's entry at offset 11.
    std::string dbIonian;
    for (int offset : {0, 2, 4, 5, 7, 9, 11})
        dbIonian += getEnharmonicSpelling("Db", offset, "scale", "", "Ionian") + " ";
    EXPECT_EQ(dbIonian, "Db Eb F Gb Ab Bb C ");
}

TEST(Spelling, RootsWithoutATableFallBackToChromaticNamesFromTheirOwnPitch) {
    LogCapture log;
    // F### sounds G#: the fallback counts from there, not from C.
    EXPECT_EQ(getEnharmonicSpelling("F###", 0), "G#");
    EXPECT_EQ(getEnharmonicSpelling("F###", 2), "A#");
    EXPECT_EQ(getEnharmonicSpelling("F###", 5), "C#");
    // Written with flats: flat names. Ebbb sounds C#/Db.
    EXPECT_EQ(getEnharmonicSpelling("Ebbb", 0), "Db");
    EXPECT_EQ(getEnharmonicSpelling("Ebbb", 2), "Eb");
    // The same root written with the Unicode flat sign also counts as flat-spelled: Ebbb +1 gives
    // D.
    EXPECT_EQ(getEnharmonicSpelling("E\u266D\u266D\u266D", 1), "D");
    // The fallback logs, and its first line names both the root and the pitch it resolved to.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.front().find("F###"), std::string::npos);
    EXPECT_NE(log.lines.front().find("G#"), std::string::npos);
}

// The sharp-spelled input is respelled for the scale, and its octave digits are copied unchanged.
TEST(Spelling, ScaleNotesKeepTheirOctaveDigits) {
    EXPECT_EQ(getScaleNoteEnharmonic("D#4", "C", "Dorian"), "Eb4");
    EXPECT_EQ(getScaleNoteEnharmonic("D#4", "C", "Lydian #2"), "D#4");
    EXPECT_EQ(getScaleNoteEnharmonic("A#2", "F", "Ionian"), "Bb2");
    // B3 is the fourth of Gb: spelled Cb with the digits of the sharp-spelled pitch.
    EXPECT_EQ(getScaleNoteEnharmonic("B3", "Gb", "Ionian"), "Cb3");
    // A note without digits comes back with octave 4.
    EXPECT_EQ(getScaleNoteEnharmonic("C#", "C", "Phrygian"), "Db4");
}

TEST(Spelling, ScaleNoteFailuresAnswerTheSharpNote) {
    LogCapture log;
    // With the unknown root 'X', the flat-spelled input comes back sharp-spelled with its octave
    // kept.
    EXPECT_EQ(getScaleNoteEnharmonic("Db4", "X", "Ionian"), "C#4");
    // 'H4' is not a readable note and is returned as given.
    EXPECT_EQ(getScaleNoteEnharmonic("H4", "C", "Ionian"), "H4");
    // Each of the two failures logs exactly one line.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.lines[0].starts_with("Error in getScaleNoteEnharmonic:")) << log.lines[0];
}

} // namespace
} // namespace quendel
