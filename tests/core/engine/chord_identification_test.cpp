#include "engine_fixtures.h"

#include "core/engine/chord_identification.h"
#include "core/engine/scale_search.h"
#include "core/theory/notes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quendel {
namespace {

using testing::e9;
using testing::makeCopedent;

struct Named {
    std::string name;
    double score;
};

std::vector<std::string> names(const std::vector<Voicing>& results) {
    std::vector<std::string> out;
    for (const auto& r : results)
        out.push_back(r.chordName.value_or("?"));
    return out;
}

TEST(DecipherChord, ReadingsOnTheOpenE9) {
    struct Case {
        std::vector<int> strings;
        std::vector<Named> expected; // the leading readings, in order
        std::size_t count;
    };
    const std::vector<Named> triad = {
        {"E Major Triad", 1085},     {"G# Minor #5 Triad", 1085},
        {"B 6 sus4 (no 5)", 1010},   {"C Major 7#5 (no R)", 1005},
        {"C# Minor 7 (no R)", 1005}, {"F Minor Major 7b5 (no R)", 1005}};
    const Case cases[] = {
        {{4, 5, 6}, triad, 6},
        // Two G# notes: distinct notes, one pitch class.
        {{3, 4, 5, 6}, triad, 6},
        {{4, 5, 6, 7}, {{"G# Minor 7#5", 1280}, {"E add 9", 1080}}, 6},
        // E4, B3, E3: three notes, two pitch classes; E and B read as third and seventh.
        {{4, 5, 8}, {{"C Major 7 (no 5) (no R)", 926.6667}}, 6},
        {{4, 5}, {}, 0},
        {{4, 8, 5}, {{"C Major 7 (no 5) (no R)", 926.6667}}, 6}, // selection order is no matter
    };
    for (const auto& c : cases) {
        const auto results = decipherChord(e9(), 0, c.strings, {}, {});
        const auto readings = rankChordReadings(e9(), 0, c.strings, {}, {});
        ASSERT_EQ(results.size(), c.count);
        ASSERT_EQ(readings.size(), c.count);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(results[i].chordName, c.expected[i].name);
            EXPECT_NEAR(readings[i].score, c.expected[i].score, 0.001) << c.expected[i].name;
        }
    }
}

TEST(DecipherChord, ResultsAreDrawnLikeVoicings) {
    const auto results = decipherChord(e9(), 0, {4, 5, 6}, {}, {});
    const Voicing& e = results[0];
    EXPECT_EQ(e.fret, 0);
    ASSERT_EQ(e.notes.size(), 10u);
    ASSERT_TRUE(e.selectedCopedent);
    EXPECT_EQ(e.selectedCopedent->id, e9().id);
    // Distances from the reading's root in the lowest note's octave: E3.
    EXPECT_EQ(e.notes[3].semitonesFromRoot, 12); // E4
    EXPECT_EQ(e.notes[4].semitonesFromRoot, 7);  // B3
    EXPECT_EQ(e.notes[5].semitonesFromRoot, 4);  // G#3
    EXPECT_TRUE(e.notes[3].isPlayedInVoicing && e.notes[3].isChordTone);
    EXPECT_FALSE(e.notes[0].isPlayedInVoicing);
    EXPECT_EQ(e.notes[0].semitonesFromRoot, std::nullopt);
    EXPECT_EQ(e.notes[0].finalNote, "F#4");
    // G#'s reading measures from G#3.
    EXPECT_EQ(results[1].notes[5].semitonesFromRoot, 0);
    EXPECT_EQ(results[1].notes[3].semitonesFromRoot, 8);
}

TEST(DecipherChord, AMutedSelectedStringStaysSelectedWithoutANote) {
    // P2 with RKL: the excluded split mutes string 6 (P2+RKL alone is never offered, but with
    // LKL it can be engaged).
    const std::vector<std::string> pedals{"P2"}, levers{"LKL", "RKL"};
    const auto withMuted = decipherChord(e9(), 3, {3, 4, 5, 6}, pedals, levers);
    const auto without = decipherChord(e9(), 3, {3, 4, 5}, pedals, levers);
    ASSERT_FALSE(withMuted.empty());
    EXPECT_EQ(names(withMuted), names(without));
    const StringNote& six = withMuted[0].notes[5];
    EXPECT_TRUE(six.isMuted);
    EXPECT_TRUE(six.isPlayedInVoicing);
    EXPECT_TRUE(six.isChordTone);
    EXPECT_EQ(six.finalNote, std::nullopt);
    EXPECT_EQ(six.semitonesFromRoot, std::nullopt);
    EXPECT_EQ(withMuted[0].pedalCombo, pedals);
    EXPECT_EQ(withMuted[0].leverCombo, levers);
    // Muted strings do not count towards the three notes.
    EXPECT_TRUE(decipherChord(e9(), 3, {4, 5, 6}, pedals, levers).empty());
}

TEST(DecipherChord, TypesWithBothThirdsAreReadWhenBothSound) {
    // C E G Bb D#: a seventh chord with a sharp ninth. Read only when both thirds sound; a plain
    // major or minor sound is never read as one.
    const Copedent c = makeCopedent({"C4", "E4", "G4", "A#4", "D#5", "D#4"}, {});
    const auto sharpNine = rankChordReadings(c, 0, {1, 2, 3, 4, 5}, {}, {});
    ASSERT_FALSE(sharpNine.empty());
    EXPECT_EQ(sharpNine[0].root, "C4");
    EXPECT_EQ(sharpNine[0].chordName, "7#9");
    EXPECT_DOUBLE_EQ(sharpNine[0].score, 1275);
    EXPECT_EQ(decipherChord(c, 0, {1, 2, 3, 4, 5}, {}, {})[0].chordName, "C 7#9");

    struct Case {
        std::vector<int> strings;
        std::string first;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, "C 7"},
        {{1, 3, 4, 6}, "C Minor 7"},
        {{1, 2, 4, 5}, "C 7 add #9 (no 5)"}, // both thirds sound: such types compete
    };
    for (const auto& k : cases) {
        const auto results = decipherChord(c, 0, k.strings, {}, {});
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results[0].chordName, k.first);
        for (const auto& r : rankChordReadings(c, 0, k.strings, {}, {})) {
            const auto& f = r.fullChordIntervals;
            const auto& p = r.playedIntervals;
            const bool three = std::count(p.begin(), p.end(), 3) > 0;
            const bool four = std::count(p.begin(), p.end(), 4) > 0;
            if (f.contains(3) && f.contains(4)) {
                EXPECT_EQ(three, four) << r.root << " " << r.chordName;
            }
        }
    }
}

TEST(DecipherChord, EqualScoresNameTheCommonerChordOnAPlayedRootFirst) {
    struct Case {
        const char* what;
        const Copedent& copedent;
        int fret;
        std::vector<int> strings;
        std::vector<std::string> pedals;
        std::vector<std::string> leading; // the first readings, in order
    };
    const Copedent& c6 = DEFAULT_COPEDENTS()[1];
    const Copedent diminished = makeCopedent({"B3", "D4", "F4"}, {});
    const Copedent lydian = makeCopedent({"A3", "C#4", "D#4", "E4"}, {});
    const Copedent sharpNine = makeCopedent({"A3", "C#4", "E4", "G4", "C5"}, {});
    const Copedent augmented = makeCopedent({"G#3", "C4", "E4"}, {});
    const Case cases[] = {
        {"B major at fret 7", e9(), 7, {3, 4, 5, 6}, {}, {"B Major Triad", "D# Minor #5 Triad"}},
        {"A major with the A and B pedals",
         e9(),
         0,
         {3, 4, 5, 6},
         {"P1", "P2"},
         {"A Major Triad", "C# Minor #5 Triad"}},
        {"C6's A minor triad", c6, 0, {2, 3, 4}, {}, {"A Minor Triad", "C Major 6 (no 5)"}},
        {"open E9, strings 4-5-6",
         e9(),
         0,
         {4, 5, 6},
         {},
         {"E Major Triad", "G# Minor #5 Triad", "B 6 sus4 (no 5)", "C Major 7#5 (no R)",
          "C# Minor 7 (no R)", "F Minor Major 7b5 (no R)"}},
        {"a diminished triad",
         diminished,
         0,
         {1, 2, 3},
         {},
         {"B Diminished Triad", "D Minor 6 (no 5)"}},
        {"a major triad with a sharp eleventh",
         lydian,
         0,
         {1, 2, 3, 4},
         {},
         {"A add #11", "C# Minor #5 add 9"}},
        {"a dominant seventh with a sharp ninth",
         sharpNine,
         0,
         {1, 2, 3, 4, 5},
         {},
         {"A 7#9", "C# Minor Major 7#5 add #11"}},
        // One chord type on every root: chromatic order from C.
        {"an augmented triad",
         augmented,
         0,
         {1, 2, 3},
         {},
         {"C Augmented Triad", "E Augmented Triad", "G# Augmented Triad"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto results = decipherChord(c.copedent, c.fret, c.strings, c.pedals, {});
        const auto readings = rankChordReadings(c.copedent, c.fret, c.strings, c.pedals, {});
        ASSERT_GE(results.size(), c.leading.size());
        for (std::size_t i = 0; i < c.leading.size(); ++i)
            EXPECT_EQ(results[i].chordName, c.leading[i]) << i;
        // The readings compared here tie on score: only the order decides.
        EXPECT_EQ(readings[0].score, readings[1].score);
        // Never a reading without its root before one with it at the same score.
        for (std::size_t i = 1; i < readings.size(); ++i) {
            const auto& p = readings[i - 1].playedIntervals;
            const auto& q = readings[i].playedIntervals;
            const bool before = std::count(p.begin(), p.end(), 0) > 0;
            const bool after = std::count(q.begin(), q.end(), 0) > 0;
            if (readings[i - 1].score == readings[i].score) {
                EXPECT_TRUE(before || !after) << readings[i].root << " " << readings[i].chordName;
            }
        }
    }
}

TEST(ScalesForChord, InCatalogueOrder) {
    const auto major = findScalesForChord({0, 4, 7});
    ASSERT_GE(major.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(major.begin(), major.begin() + 3),
              (std::vector<std::string>{"Ionian", "Lydian", "Mixolydian"}));
    EXPECT_NE(std::find(major.begin(), major.end(), "Major Pentatonic"), major.end());
    EXPECT_EQ(std::find(major.begin(), major.end(), "Dorian"), major.end());
    EXPECT_EQ(findScalesForChord({0, 4, 7}), findScalesForChord({7, 16, 12}));
    EXPECT_TRUE(findScalesForChord({0, 1, 2, 3, 4}).empty());
}

TEST(ScaleOnFretboard, NotesOfTheScaleSpelledForIt) {
    const auto positions = findScaleOnFretboard(e9(), "F", "Ionian", {}, {});
    ASSERT_FALSE(positions.empty());
    // By fret, then in string order; every note in F major.
    for (std::size_t i = 1; i < positions.size(); ++i)
        ASSERT_TRUE(std::pair(positions[i - 1].fret, positions[i - 1].stringId) <
                    std::pair(positions[i].fret, positions[i].stringId));
    const int fMajor[] = {0, 2, 4, 5, 7, 9, 11};
    for (const auto& p : positions)
        EXPECT_NE(std::find(std::begin(fMajor), std::end(fMajor), p.semitonesFromRoot),
                  std::end(fMajor));
    // Open E9: E4 (string 4) is the major seventh; G#4 at fret 2 is A#4, spelled Bb4, the fourth.
    auto at = [&](int fret, int stringId) {
        return std::find_if(positions.begin(), positions.end(), [&](const ScalePosition& p) {
            return p.fret == fret && p.stringId == stringId;
        });
    };
    ASSERT_NE(at(0, 4), positions.end());
    EXPECT_EQ(*at(0, 4), (ScalePosition{0, 4, "E4", "M7", 11}));
    ASSERT_NE(at(2, 3), positions.end());
    EXPECT_EQ(*at(2, 3), (ScalePosition{2, 3, "Bb4", "P4", 5}));
    EXPECT_EQ(at(0, 3), positions.end()); // G# is not in F major
    EXPECT_TRUE(findScaleOnFretboard(e9(), "F", "No Such Scale", {}, {}).empty());

    // Controls move the notes: P1 raises string 5 (B3) to C#4, the seventh of D major.
    const auto d = findScaleOnFretboard(e9(), "D", "Ionian", {"P1"}, {});
    const auto five = std::find_if(
        d.begin(), d.end(), [](const ScalePosition& p) { return p.fret == 0 && p.stringId == 5; });
    ASSERT_NE(five, d.end());
    EXPECT_EQ(five->noteName, "C#4");
    EXPECT_EQ(five->intervalName, "M7");
}

} // namespace
} // namespace quendel
