/*
 * Checks the chord and scale catalogues: counts, unique names, interval shapes and order. Entries
 * reached through the category lists must be the same objects that findChordType and findScale
 * return, compared by address. Also checks which chord types share a pitch-class set, and the
 * fixed list of priority scales.
 */
#include "core/theory/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace quendel {
namespace {

TEST(Catalogue, ChordTypesAreCompleteAndConsistent) {
    // 356 chord types in 28 categories. The category walk below must reach all 356 with no copies.
    EXPECT_EQ(CHORD_TYPES().size(), 356u);
    EXPECT_EQ(CHORD_CATEGORIES().size(), 28u);
    std::set<std::string_view> names;
    std::size_t inCategories = 0;
    for (const auto& cat : CHORD_CATEGORIES()) {
        for (const auto& chord : cat.chords) {
            ++inCategories;
            const ChordType* flat = findChordType(chord.name);
            ASSERT_NE(flat, nullptr) << chord.name;
            EXPECT_EQ(flat, &chord); // the category entry is the catalogue entry
        }
    }
    EXPECT_EQ(inCategories, 356u);
    for (const auto& c : CHORD_TYPES()) {
        EXPECT_TRUE(names.insert(c.name).second) << "twice: " << c.name;
        // Each chord has at least three intervals, starts at 0, repeats none and stays within 0 to
        // 11. The intervals need not rise, as add 9's 0, 4, 7, 2 shows.
        ASSERT_GE(c.intervals.size(), 3u);
        EXPECT_EQ(c.intervals[0], 0) << c.name;
        std::set<int> distinct(c.intervals.begin(), c.intervals.end());
        EXPECT_EQ(distinct.size(), c.intervals.size()) << c.name;
        for (int v : c.intervals)
            EXPECT_TRUE(v >= 0 && v <= 11) << c.name;
    }
    EXPECT_EQ(CHORD_TYPES().front().name, "Major Triad");
    EXPECT_EQ(CHORD_TYPES().back().name, "b13#11#9");
    const ChordType* add9 = findChordType("add 9");
    ASSERT_NE(add9, nullptr);
    EXPECT_EQ(std::vector<int>(add9->intervals.begin(), add9->intervals.end()),
              (std::vector<int>{0, 4, 7, 2}));
    // mask sets bit n for each interval n, so order does not matter. For add 9 that is 1 + 4 + 16
    // + 128 = 149.
    EXPECT_EQ(add9->intervals.mask(), (1 << 0) | (1 << 2) | (1 << 4) | (1 << 7));
    // Name lookup is case-sensitive, so "Major triad" finds nothing.
    EXPECT_EQ(findChordType("Major triad"), nullptr);
}

TEST(Catalogue, ThirtyEightToneSetsHaveSeveralNames) {
    // Groups chord names by pitch-class mask. Exactly 38 masks carry more than one name, and none
    // carries more than three.
    std::map<std::uint16_t, std::vector<std::string_view>> byTones;
    for (const auto& c : CHORD_TYPES())
        byTones[c.intervals.mask()].push_back(c.name);
    int shared = 0;
    for (const auto& [mask, names] : byTones) {
        if (names.size() > 1) {
            ++shared;
            EXPECT_LE(names.size(), 3u);
        }
    }
    EXPECT_EQ(shared, 38);
    auto sameTones = [](std::string_view a, std::string_view b) {
        return findChordType(a)->intervals.mask() == findChordType(b)->intervals.mask();
    };
    EXPECT_TRUE(sameTones("7 sus 4 (no 5)", "Quartal Triad"));
    EXPECT_TRUE(sameTones("Minor 7 add 11", "7#9 sus4"));
    EXPECT_TRUE(sameTones("Diminished 9", "Minor 6/9 b5"));
    EXPECT_TRUE(sameTones("Diminished 7 sus2 add 11", "6/9 sus4 b5"));
}

TEST(Catalogue, ScalesInIterationOrderWithTheirDegreeNames) {
    EXPECT_EQ(SCALES().size(), 127u);
    EXPECT_EQ(SCALE_CATEGORIES().size(), 20u);
    std::set<std::string_view> names;
    for (const auto& s : SCALES()) {
        EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
        // Each scale has one degree name per interval, its root named "R", five to eight notes,
        // and strictly rising intervals.
        EXPECT_EQ(s.degreeNames.size(), s.intervals.size()) << s.name;
        EXPECT_EQ(s.intervals[0], 0);
        EXPECT_EQ(s.degreeNames[0], "R");
        EXPECT_GE(s.intervals.size(), 5u);
        EXPECT_LE(s.intervals.size(), 8u);
        for (std::size_t i = 1; i < s.intervals.size(); ++i)
            EXPECT_LT(s.intervals[i - 1], s.intervals[i]) << s.name;
    }
    std::size_t inCategories = 0;
    for (const auto& cat : SCALE_CATEGORIES())
        for (const auto& s : cat.scales) {
            ++inCategories;
            // Category entries are the same objects as the flat entries, found again by name.
            EXPECT_EQ(findScale(s.name), &s);
        }
    EXPECT_EQ(inCategories, 127u);
    EXPECT_EQ(SCALE_CATEGORIES()[4].name, "Orvane and Bebop Scales");
    EXPECT_EQ(SCALE_CATEGORIES()[13].name, "Symmetrical Scales");
    // Iteration order puts the symmetrical scales right after the bebop scales.
    for (std::size_t i = 0; i + 1 < SCALES().size(); ++i) {
        if (SCALES()[i].name == "Bebop Dominant") {
            EXPECT_EQ(SCALES()[i + 1].name, "Whole Tone");
        }
    }
    EXPECT_EQ(SCALES().back().name, "Enigmatic Scale");
}

TEST(Catalogue, DegreeNamesOfTheAugmentedFifth) {
    // Interval 8 of this scale is its raised fifth.
    const Scale* s = findScale("Lydian augmented #2 #6");
    ASSERT_NE(s, nullptr);
    for (std::size_t i = 0; i < s->intervals.size(); ++i) {
        if (s->intervals[i] == 8) {
            EXPECT_EQ(s->degreeNames[i], "#5");
        }
    }
}

TEST(Catalogue, PriorityScalesExistAndLocrianComesLast) {
    // 24 priority names, each present in the catalogue, running from Ionian to Locrian.
    ASSERT_EQ(SCALE_PRIORITY().size(), 24u);
    for (auto name : SCALE_PRIORITY())
        EXPECT_NE(findScale(name), nullptr) << name;
    EXPECT_EQ(SCALE_PRIORITY().front(), "Ionian");
    EXPECT_EQ(SCALE_PRIORITY().back(), "Locrian");
}

} // namespace
} // namespace quendel
