#include "engine_fixtures.h"

#include "core/engine/compiled_copedent.h"
#include "core/engine/control_combinations.h"
#include "core/engine/fretted_notes.h"
#include "core/engine/octave_shift.h"
#include "core/engine/voicing_search.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace quendel {
namespace {

using testing::e9;
using testing::makeCopedent;
using Ids = std::vector<std::string>;

std::vector<int> intervalsOf(std::string_view type) {
    const ChordType* t = findChordType(type);
    return {t->intervals.begin(), t->intervals.end()};
}

std::vector<int> playedStrings(const Voicing& v) {
    std::vector<int> out;
    for (const auto& n : v.notes)
        if (n.isPlayedInVoicing) out.push_back(n.stringId);
    return out;
}

bool sounds(const std::vector<StringNote>& notes, std::uint16_t tones) {
    std::uint16_t heard = 0;
    for (const auto& n : notes)
        if (n.semitonesFromRoot)
            heard |= std::uint16_t(1u << ((*n.semitonesFromRoot % 12 + 12) % 12));
    return (heard & tones) == tones;
}

TEST(ControlCombinations, CountsOfTheBuiltInCopedents) {
    // E9: 6 pedal sets x 30 lever sets, less RKR+RKR2 and P2+RKL (excluded splits).
    // C6: 10 x 9, less six excluded pairs. Universal: 14 x 18; with half stops 3 alone and 123
    // merged with the pedal and lever sets they allow.
    const std::pair<std::string, std::size_t> cases[] = {
        {"default-varo_e9_3p_5kl_1hs", 178},
        {"default-varo_c6_5p_4kl", 84},
        {"default-gfi_12u_7p_5kl", 252},
        {"default-gfi_12u_7p_5kl_3hs", 378},
    };
    for (const auto& [id, count] : cases)
        EXPECT_EQ(generateAllCombinations(*findDefaultCopedent(id)).size(), count) << id;
}

// Combinations grow as 2^n with mechanisms and levers: a copedent that would give more than the
// limit is refused before memory runs out, however it got its controls.
TEST(ControlCombinations, TooManyAreRefusedInsteadOfBuilt) {
    Copedent c = *findDefaultCopedent("default-gfi_12u_7p_5kl_3hs");
    for (int i = 4; i <= 24; ++i) {
        Control m;
        m.id = "M" + std::to_string(i);
        m.name = m.id;
        c.mechanisms.push_back(m);
    }
    EXPECT_THROW(generateAllCombinations(c), TooManyCombinationsError);
    // Ten mechanisms that may all be combined with everything: still too many.
    c.mechanisms.resize(10);
    std::vector<std::string> everything;
    for (const auto* list : {&c.pedals, &c.kneeLevers, &c.mechanisms})
        for (const auto& control : *list)
            everything.push_back(control.id);
    c.mechanismCombinations.clear();
    for (const auto& m : c.mechanisms)
        c.mechanismCombinations.emplace_back(m.id, everything);
    EXPECT_THROW(generateAllCombinations(c), TooManyCombinationsError);
}

TEST(ControlCombinations, PedalsCombineOnlyWithNumericNeighbours) {
    // Listed out of order and with a gap: sorted by number, P3 and P5 are neighbours in the list
    // but not in number.
    const Copedent c = makeCopedent(
        {"E4"}, {{"P3", {{1, 1}}}, {"P1", {{1, 1}}}, {"P5", {{1, 1}}}, {"P2", {{1, 1}}}});
    std::vector<Ids> pedals;
    for (const auto& combination : generateAllCombinations(c))
        pedals.push_back(combination.pedals);
    EXPECT_EQ(pedals,
              (std::vector<Ids>{{}, {"P1"}, {"P2"}, {"P3"}, {"P5"}, {"P1", "P2"}, {"P2", "P3"}}));

    for (const auto& copedent : DEFAULT_COPEDENTS()) {
        for (const auto& combination : generateAllCombinations(copedent)) {
            ASSERT_LE(combination.pedals.size(), 2u);
            if (combination.pedals.size() == 2) {
                EXPECT_EQ(
                    controlNumber(combination.pedals[1]) - controlNumber(combination.pedals[0]), 1);
            }
        }
    }
}

TEST(ControlCombinations, OrderLeverRulesMechanismRulesAndExcludedPairs) {
    const Copedent c = makeCopedent({"E4", "B3"}, {{"P1", {{1, 2}}}},
                                    {{"LKL", {{1, 1}}}, {"VL", {{2, -1}}}, {"LKR", {{1, -1}}}},
                                    {{"M1", {{2, 1}}}, {"M2", {{2, 2}}}, {"M3", {{1, 1}}}},
                                    {{"M1", {"M2", "P1", "LKL"}}, {"M2", {"M3", "P1"}}, {"M3", {}}},
                                    {{1, "P1", "LKL", 3, "exclude"},
                                     {1, "P1", "LKR", 1, "DEFINE"},
                                     {2, "VL", "M2", 0, "include"}});
    std::vector<ControlCombination> expected;
    // Base: pedal sets outside, lever subsets inside (LKL with LKR pushes one knee both ways).
    for (const Ids& pedals : {Ids{}, Ids{"P1"}})
        for (const Ids& levers :
             {Ids{}, Ids{"LKL"}, Ids{"VL"}, Ids{"LKL", "VL"}, Ids{"LKR"}, Ids{"VL", "LKR"}})
            expected.push_back({pedals, levers, {}});
    // Mechanisms alone: M1+M3 and M1+M2+M3 fail because M1 does not list M3.
    for (const Ids& mecs : {Ids{"M1"}, Ids{"M2"}, Ids{"M1", "M2"}, Ids{"M3"}, Ids{"M2", "M3"}})
        expected.push_back({{}, {}, mecs});
    // Merged: only where every mechanism lists every pedal and lever.
    expected.push_back({{}, {"LKL"}, {"M1"}});
    expected.push_back({{"P1"}, {}, {"M1"}});
    expected.push_back({{"P1"}, {}, {"M2"}});
    expected.push_back({{"P1"}, {}, {"M1", "M2"}});
    expected.push_back({{"P1"}, {"LKL"}, {"M1"}});
    // Excluded and undecided splits remove exactly their pair; the included one stays.
    std::erase(expected, ControlCombination{{"P1"}, {"LKL"}, {}});
    std::erase(expected, ControlCombination{{"P1"}, {"LKR"}, {}});
    EXPECT_EQ(generateAllCombinations(c), expected);
}

TEST(SoundingNotes, SplitsDecideOnlyForExactlyTheirTwoControls) {
    // On the E9, P3+LKL is an included split of string 4 (+2, not the sum +3); P2+RKL mutes
    // string 6 and is never offered alone, but stays inside larger sets; RKR+RKR2 is never tried.
    const auto notes =
        calculateFrettedNotesWithEffects(e9().strings, e9(), {"P3"}, {"LKL"}, {}, "E4", 0);
    EXPECT_EQ(notes[3].finalNote, "F#4");
    EXPECT_EQ(notes[3].activeControls, (Ids{"P3", "LKL"}));
    EXPECT_TRUE(notes[3].isOverriddenBySplit);
    EXPECT_EQ(notes[3].splitType, "include");
    EXPECT_FALSE(notes[3].isMuted);
    EXPECT_EQ(notes[7].finalNote, "F3"); // LKL alone on string 8
    EXPECT_FALSE(notes[7].isOverriddenBySplit);

    const auto muted =
        calculateFrettedNotesWithEffects(e9().strings, e9(), {"P2"}, {"LKL", "RKL"}, {}, "E4", 3);
    EXPECT_TRUE(muted[5].isMuted);
    EXPECT_EQ(muted[5].finalNote, std::nullopt);
    EXPECT_EQ(muted[5].semitonesFromRoot, std::nullopt);
    EXPECT_EQ(muted[5].splitType, "exclude");
    EXPECT_EQ(muted[2].finalNote, "C5"); // G#4 + 3 frets + P2

    const auto combinations = generateAllCombinations(e9());
    auto offered = [&](const ControlCombination& c) {
        return std::find(combinations.begin(), combinations.end(), c) != combinations.end();
    };
    EXPECT_FALSE(offered({{}, {"RKR", "RKR2"}, {}}));
    EXPECT_FALSE(offered({{"P2"}, {"RKL"}, {}}));
    EXPECT_TRUE(offered({{"P2"}, {"LKL", "RKL"}, {}}));
    EXPECT_TRUE(offered({{"P3"}, {"LKL"}, {}}));
}

TEST(SoundingNotes, ThreeControlsOnOneStringAddUp) {
    const Copedent c =
        makeCopedent({"C4", "G3"}, {{"P1", {{1, 1}}}}, {{"LKL", {{1, 2}}}, {"RKR", {{1, 4}}}}, {},
                     {}, {{1, "P1", "LKL", 0, "include"}});
    struct Case {
        Ids pedals, levers;
        std::optional<std::string> note;
        bool overridden;
    };
    const Case cases[] = {
        {{"P1"}, {}, "C#4", false},
        {{"P1"}, {"LKL"}, "C4", true},         // the split's own change
        {{"P1"}, {"LKL", "RKR"}, "G4", false}, // 1 + 2 + 4, the split does not apply
        {{}, {"LKL", "RKR"}, "F#4", false},    // no split names these two: the sum
    };
    for (const auto& k : cases) {
        const auto notes =
            calculateFrettedNotesWithEffects(c.strings, c, k.pedals, k.levers, {}, "C4", 0);
        EXPECT_EQ(notes[0].finalNote, k.note);
        EXPECT_EQ(notes[0].isOverriddenBySplit, k.overridden);
        EXPECT_EQ(notes[1].finalNote, "G3");
        EXPECT_EQ(notes[1].semitonesFromRoot, -5);
    }
}

TEST(VoicingSearch, EMajorOnTheE9) {
    const auto results = findChordVoicings(e9(), "E4", {0, 4, 7}, 1);
    std::vector<int> frets;
    for (const auto& v : results)
        frets.push_back(v.fret);
    EXPECT_EQ(frets, (std::vector<int>{0, 2, 3, 5, 6, 7, 8, 10, 11}));

    const Voicing& open = results[0];
    EXPECT_TRUE(open.controlSet().empty());
    EXPECT_EQ(playedStrings(open), (std::vector<int>{3, 4, 5, 6, 8, 10}));
    EXPECT_EQ(open.score, (VoicingScore{4, 6, 0}));
    EXPECT_EQ(open.parentScale, "E Ionian");
    ASSERT_EQ(open.notes.size(), 10u);
    EXPECT_EQ(open.notes[9].finalNote, "B2");
    EXPECT_EQ(open.notes[9].semitonesFromRoot, -17);
    EXPECT_FALSE(open.notes[0].isChordTone); // F#4 is no chord tone

    // Thirteen positions sound the chord at fret 0; the open one ranks first and every other
    // engages controls, so the superset filter leaves it alone however many are asked for.
    int qualifying = 0;
    for (const auto& c : generateAllCombinations(e9()))
        qualifying += sounds(calculateFrettedNotesWithEffects(e9().strings, e9(), c.pedals,
                                                              c.levers, c.mecs, "E4", 0),
                             0b10010001);
    EXPECT_EQ(qualifying, 13);
    const auto five = findChordVoicings(e9(), "E4", {0, 4, 7}, 5);
    EXPECT_EQ(std::count_if(five.begin(), five.end(), [](const Voicing& v) { return v.fret == 0; }),
              1);
    // Results ascend by fret, each fret ranked.
    for (std::size_t i = 1; i < five.size(); ++i) {
        ASSERT_LE(five[i - 1].fret, five[i].fret);
        if (five[i - 1].fret != five[i].fret) continue;
        const auto& a = five[i - 1].score;
        const auto& b = five[i].score;
        EXPECT_TRUE(std::tuple(-a.largestBlockSize, -a.usableStrings, a.easeOfPlay) <=
                    std::tuple(-b.largestBlockSize, -b.usableStrings, b.easeOfPlay));
    }
}

TEST(VoicingSearch, FewerThanAskedWhereFewerDistinctPositionsSurvive) {
    // E Major 7 sus#4 at fret 6 of the E9: three positions qualify, two survive the filters.
    const auto three = findChordVoicings(e9(), "E4", intervalsOf("Major 7 sus#4"), 3);
    EXPECT_EQ(
        std::count_if(three.begin(), three.end(), [](const Voicing& v) { return v.fret == 6; }), 2);
    const auto five = findChordVoicings(e9(), "E4", intervalsOf("Major 7 sus#4"), 5);
    EXPECT_EQ(three.size(), five.size());
}

TEST(VoicingSearch, TheSameNotesThroughOtherControlsAreReturnedOnce) {
    // P1 and LKL both raise the F to G: two equal positions, neither a subset of the other.
    const Copedent c = makeCopedent({"C4", "E4", "F4"}, {{"P1", {{3, 2}}}}, {{"LKL", {{3, 2}}}});
    const auto results = findChordVoicings(c, "C4", {0, 4, 7}, 5);
    const auto atZero =
        std::count_if(results.begin(), results.end(), [](const Voicing& v) { return v.fret == 0; });
    ASSERT_EQ(atZero, 1);
    EXPECT_EQ(results[0].leverCombo, (Ids{"LKL"})); // equal rank: combination order decides
    EXPECT_TRUE(results[0].pedalCombo.empty());
    EXPECT_EQ(results[0].parentScale, "C Ionian");
}

TEST(VoicingSearch, EmptyAndUnnamedCases) {
    EXPECT_TRUE(findChordVoicings(e9(), "E4", {}, 3).empty());
    EXPECT_TRUE(findChordVoicings(e9(), "E4", {0, 4, 7}, 0).empty());
    // Flat roots keep their spelling in the parent scale; the root's octave is dropped.
    const auto bb = findChordVoicings(e9(), "Bb4", {0, 4, 7}, 1);
    ASSERT_FALSE(bb.empty());
    EXPECT_EQ(bb[0].parentScale, "Bb Ionian");
    // A chromatic cluster lies in no priority scale.
    const auto cluster = findChordVoicings(e9(), "C4", {0, 1, 2}, 1);
    for (const auto& v : cluster)
        EXPECT_EQ(v.parentScale, std::nullopt);
    EXPECT_THROW(findChordVoicings(e9(), "H4", {0, 4, 7}, 1), NoteError);
    Copedent broken = e9();
    broken.strings[2].openNote = "G#";
    EXPECT_THROW(findChordVoicings(broken, "E4", {0, 4, 7}, 1), NoteError);
}

TEST(VoicingSearch, AnEditedCopedentUnderTheSameIdIsSearchedAfresh) {
    const auto before = findChordVoicings(e9(), "E4", {0, 4, 7}, 1);
    Copedent edited = e9();
    edited.strings[3].openNote = "F4"; // string 4 no longer an E
    const auto after = findChordVoicings(edited, "E4", {0, 4, 7}, 1);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].notes[3].originalNote, "F4");
    EXPECT_NE(toJson(before[0]), toJson(after[0]));
    // And back: the original content answers as before.
    EXPECT_EQ(toJson(findChordVoicings(e9(), "E4", {0, 4, 7}, 1)[0]), toJson(before[0]));
}

TEST(CompiledCopedents, AreReusedOnlyForTheSameSearchContent) {
    using Edit = std::function<void(Copedent&)>;
    const std::pair<const char*, Edit> changes[] = {
        {"open note", [](Copedent& c) { c.strings[0].openNote = "G4"; }},
        {"string id", [](Copedent& c) { c.strings[9].id = 11; }},
        {"pedal change", [](Copedent& c) { c.pedals[0].changes[0].second = 1; }},
        {"lever off", [](Copedent& c) { c.kneeLevers[0].active = false; }},
        {"split state",
         [](Copedent& c) { c.detectedSplits[0].isIncludedInCalculation = "include"; }},
        {"split change", [](Copedent& c) { c.detectedSplits[1].manualSemitoneChange = 3; }},
        {"mechanism rule",
         [](Copedent& c) {
             c.mechanismCombinations.push_back({"M1", {"P1"}});
         }},
    };
    for (const auto& [what, edit] : changes) {
        Copedent edited = e9();
        edit(edited);
        EXPECT_FALSE(sameSearchContent(e9(), edited)) << what;
    }
    Copedent renamed = e9();
    renamed.id = "custom-1";
    renamed.name = "Other";
    renamed.pedals[0].name = "A";
    renamed.metadata.author = "Someone";
    EXPECT_TRUE(sameSearchContent(e9(), renamed));
}

TEST(DisplayedControls, OnlyControlsMovingPlayedUnmaskedStrings) {
    Voicing v;
    auto note = [](int id, bool played, Ids active) {
        StringNote n;
        n.stringId = id;
        n.isPlayedInVoicing = n.isChordTone = played;
        n.activeControls = std::move(active);
        return n;
    };
    v.notes = {note(1, true, {"P2", "P1"}), note(2, true, {"RKR"}), note(3, false, {"LKL"}),
               note(4, true, {"VL", "M1", "LKR"}), note(5, true, {})};
    EXPECT_EQ(getDisplayedControls(v, {2}),
              (DisplayedControls{{"P1", "P2"}, {"LKR", "VL"}, {"M1"}}));
    EXPECT_EQ(getDisplayedControls(v, {}),
              (DisplayedControls{{"P1", "P2"}, {"LKR", "RKR", "VL"}, {"M1"}}));
    EXPECT_EQ(getDisplayedControls(v, {1, 2, 4}), DisplayedControls{});
}

TEST(ShiftNoteUpOctave, RaisesOnlyWellFormedNotes) {
    const std::pair<std::string, std::string> cases[] = {
        {"F#3", "F#4"},   {"Bbb2", "Bbb3"}, {"Cx4", "Cx5"},     {"E9", "E10"},
        {"G##0", "G##1"}, {"C", "C"},       {"Bbbb2", "Bbbb2"}, {"", ""},
        {"H4", "H4"},     {"c4", "c4"},     {"Bb#2", "Bb#2"},   {"A-1", "A-1"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(shiftNoteUpOctave(in), out) << in;
}

} // namespace
} // namespace quendel
