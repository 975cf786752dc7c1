/*
 * Checks the one-line summaries shown on chord and scale cards. Each card has an interval line and
 * a note line, joined by middle dots and built from a root plus a chord type or scale name. The
 * symbols flag switches intervals from abbreviations to ordinals, and scale info adds a
 * description. Unknown names give empty lines and write one log line each, which LogCapture reads.
 */
#include "core/harmony/chord_info.h"

#include "core/audio/audio_test_support.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using testing::LogCapture;

TEST(ChordInfo, CardLinesOfChords) {
    struct Case {
        const char* root;
        const char* type;
        // False gives quality abbreviations such as M3, m3 and P5; true gives ordinals such as 3rd
        // and 5th, with flats marked where the chord lowers a degree.
        bool symbols;
        const char* intervals;
        const char* notes;
    };
    // The rows test spelling too. Notes follow each interval's letter, so Db add 9 ends on E flat
    // after A flat instead of being sorted by pitch.
    const std::vector<Case> cases = {
        {"C", "Major 7", false, "R \u00B7 M3 \u00B7 P5 \u00B7 M7", "C \u00B7 E \u00B7 G \u00B7 B"},
        {"C", "Major 7", true, "R \u00B7 3rd \u00B7 5th \u00B7 7th",
         "C \u00B7 E \u00B7 G \u00B7 B"},
        {"C", "Minor 7b5", true, "R \u00B7 \u266D3rd \u00B7 \u266D5th \u00B7 \u266D7th",
         "C \u00B7 E\u266D \u00B7 G\u266D \u00B7 B\u266D"},
        // The chord's name decides the sixth: a double-flat seventh in a diminished seventh.
        {"C", "Diminished 7", false, "R \u00B7 m3 \u00B7 \u266D5 \u00B7 \u00F77",
         "C \u00B7 E\u266D \u00B7 G\u266D \u00B7 B\u00F7"},
        {"Db", "add 9", false, "R \u00B7 M3 \u00B7 P5 \u00B7 9",
         "D\u266D \u00B7 F \u00B7 A\u266D \u00B7 E\u266D"},
    };
    for (const Case& c : cases) {
        // The trace names the root and the type, so a failure points to its row even where several
        // rows share the root C.
        SCOPED_TRACE(std::string(c.root) + " " + c.type);
        const ChordDisplayInfo info = getChordDisplayInfo(c.root, c.type, c.symbols);
        EXPECT_EQ(info.intervals, c.intervals);
        EXPECT_EQ(info.notes, c.notes);
    }
}

TEST(ChordInfo, CardLinesOfScales) {
    const ScaleDisplayInfo lydian = getScaleDisplayInfo("C", "Lydian", false);
    EXPECT_EQ(lydian.intervals,
              "R \u00B7 M2 \u00B7 M3 \u00B7 \u266F4 \u00B7 P5 \u00B7 M6 \u00B7 M7");
    EXPECT_EQ(lydian.notes, "C \u00B7 D \u00B7 E \u00B7 F\u266F \u00B7 G \u00B7 A \u00B7 B");
    EXPECT_EQ(lydian.description, "Dreamy, floating major with a raised fourth.");

    // getScaleIntervalInfo takes no root, because the interval line is the same in every key.
    EXPECT_EQ(getScaleIntervalInfo("Lydian", true),
              "R \u00B7 2nd \u00B7 3rd \u00B7 \u266F4th \u00B7 5th \u00B7 6th \u00B7 7th");
    EXPECT_EQ(getScaleIntervalInfo("Locrian bb7", true),
              "R \u00B7 \u266D2nd \u00B7 \u266D3rd \u00B7 4th \u00B7 \u266D5th \u00B7 \u266D6th "
              "\u00B7 \u00F77th");
    EXPECT_EQ(getScaleNoteNames("F", "Dorian"),
              "F \u00B7 G \u00B7 A\u266D \u00B7 B\u266D \u00B7 C \u00B7 D \u00B7 E\u266D");
}

TEST(ChordInfo, UnknownNamesGiveEmptyLinesAndALogLine) {
    // LogCapture gathers log lines while it lives. The expected order is the chord message first,
    // then the scale one, matching the order of the calls.
    LogCapture log;
    EXPECT_EQ(getChordDisplayInfo("C", "Hyper 23", false), (ChordDisplayInfo{"", ""}));
    const ScaleDisplayInfo scale = getScaleDisplayInfo("C", "Klingon", true);
    // An unknown scale gets no description at all: it is nullopt, not an empty string.
    EXPECT_EQ(scale, (ScaleDisplayInfo{"", "", std::nullopt}));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Chord type \"Hyper 23\" not found in CHORD_TYPES",
                                        "Scale \"Klingon\" not found in SCALES"}));
}

} // namespace
} // namespace quendel
