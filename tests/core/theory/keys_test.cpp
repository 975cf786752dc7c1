/*
 * Tests key helpers: relative keys, major/minor tests and base keys, and enharmonic normalisation
 * of key notes. Also covers the upward semitone distance between keys, counting a minor key as its
 * relative major. Transposed chord roots are respelled from the target key's root list, and whole
 * progressions keep their measure ids, beats and empty slots.
 */
#include "core/theory/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quendel {
namespace {

TEST(Keys, TwinKeysAndKeyNotes) {
    const std::pair<const char*, const char*> relatives[] = {
        {"C", "Am"},   {"Am", "C"},  {"Bbm", "Db"},  {"F#", "D#m"}, {"D#m", "F#"},
        {"Gb", "Ebm"}, {"B", "G#m"}, {"A#m", "A#m"}, {"X", "X"},    {"", ""}};
    for (const auto& [key, relative] : relatives)
        EXPECT_EQ(getRelativeKey(key), relative) << key;

    EXPECT_TRUE(isMinorKey("C#m"));
    EXPECT_FALSE(isMajorKey("C#m"));
    EXPECT_TRUE(isMajorKey("Eb"));
    EXPECT_EQ(getBaseKey("C#m"), "C#");
    EXPECT_EQ(getBaseKey("Bbm"), "Bb");
    EXPECT_EQ(getBaseKey("Eb"), "Eb");

    // Flats become sharps, and E#, B#, Fb and Cb become naturals. The double flat Ebb is left as
    // written.
    const std::pair<const char*, const char*> notes[] = {
        {"Db", "C#"}, {"Eb", "D#"}, {"Gb", "F#"}, {"Ab", "G#"}, {"Bb", "A#"}, {"E#", "F"},
        {"B#", "C"},  {"Fb", "E"},  {"Cb", "B"},  {"C", "C"},   {"F#", "F#"}, {"Ebb", "Ebb"}};
    for (const auto& [note, normalized] : notes)
        EXPECT_EQ(normalizeKeyNote(note), normalized) << note;
}

TEST(Keys, SemitoneDistanceCountsMinorKeysAsTheirRelativeMajor) {
    struct Case {
        const char* from;
        const char* to;
        int distance;
    };
    // Distance is measured upward, mod 12, between the relative majors. C to G is 7 while G to C
    // is 5. Db (1) to C#m, counted as E (4), gives 3. A#m, having no twin, counts from A# (10) up
    // to C (0): 2. Unknown or empty keys give 0.
    const Case cases[] = {
        {"C", "G", 7},    {"G", "C", 5},  {"C", "Em", 7}, {"Am", "G", 7},
        {"C", "Am", 0},   {"Am", "C", 0}, {"C", "Gb", 6}, {"Ebm", "C", 6},
        {"Db", "C#m", 3}, {"X", "C", 0},  {"C", "", 0},   {"A#m", "C", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getSemitoneDistance(c.from, c.to), c.distance) << c.from << " -> " << c.to;
}

TEST(Keys, TransposedRootsAreSpelledForTheTargetKey) {
    struct Case {
        ChordInSlot chord;
        const char* from;
        const char* to;
        const char* root;
    };
    const Case cases[] = {
        {{"D", "Minor 7"}, "C", "Gb", "Ab"}, // from the Gb key list, not G#
        {{"G", "7"}, "C", "Eb", "Bb"},
        {{"E", "Major Triad"}, "C", "Eb", "G"},
        {{"Eb", "Major Triad"}, "C", "D", "F"},
        {{"Cb", "Major Triad"}, "C", "D", "C#"},
        {{"A", "Minor 7"}, "Am", "Em", "E"}, // twins: C to G
        {{"Bb", "Major Triad"}, "Am", "Em", "F"},
        {{"A", "Major Triad"}, "C", "Db", "Bb"},
        // Pitch classes the Db list spells with double flats or Cb take the sharp name.
        {{"C#", "Major Triad"}, "C", "Db", "D"},
        {{"A#", "Major Triad"}, "C", "Db", "B"},
        // Unchanged: no distance, no root, an unreadable root.
        {{"D", "Minor 7"}, "C", "Am", "D"},
        {{"", "Minor 7"}, "C", "G", ""},
        {{"Ebb", "Major Triad"}, "C", "G", "Ebb"},
    };
    for (const auto& c : cases) {
        const ChordInSlot moved = transposeChord(c.chord, c.from, c.to);
        EXPECT_EQ(moved.root, c.root) << c.chord.root << " " << c.from << " -> " << c.to;
        EXPECT_EQ(moved.type, c.chord.type);
    }
}

TEST(Keys, TransposingAProgressionKeepsEmptySlots) {
    std::vector<Measure> measures{
        {1, {{1, ChordInSlot{"C", "Major 7"}}, {3, std::nullopt}}},
        {2, {{1, ChordInSlot{"D", "Minor 7"}}, {2, ChordInSlot{"G", "7"}}}},
    };
    // C to Gb is six semitones, so D becomes Ab and G becomes Db, using the Gb key's spellings.
    const auto moved = transposeProgression(measures, "C", "Gb");
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].id, MeasureId{1});
    EXPECT_EQ(moved[0].slots[0].chord, (ChordInSlot{"Gb", "Major 7"}));
    EXPECT_EQ(moved[0].slots[1].beat, 3);
    EXPECT_FALSE(moved[0].slots[1].chord.has_value());
    EXPECT_EQ(moved[1].slots[0].chord, (ChordInSlot{"Ab", "Minor 7"}));
    EXPECT_EQ(moved[1].slots[1].chord, (ChordInSlot{"Db", "7"}));

    // C to Am is distance 0, so the progression comes back equal to the input.
    EXPECT_EQ(transposeProgression(measures, "C", "Am"), measures);
    EXPECT_TRUE(transposeProgression({}, "C", "G").empty());
}

} // namespace
} // namespace quendel
