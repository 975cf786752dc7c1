/*
 * Checks the copedent helpers against the built-in copedents. It covers how engaged pedals, levers
 * and mechanisms are written as grouped text, which lever and full control combinations are
 * accepted and with which message, and which splits detection finds. Every expectation depends on
 * the order of DEFAULT_COPEDENTS: index 0 is used as the E9, index 1 as the C6 and index 3 as the
 * half-stop copedent with mechanisms M1 and M2.
 */
#include "core/copedent/copedent_utils.h"
#include "core/copedent/default_copedents.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

// Index 0 of the built-in list; the cases below pass its address as the copedent that maps ids to
// names.
const Copedent& e9() {
    return DEFAULT_COPEDENTS()[0];
}

// Given a copedent, ids become control names: pedals sort into one group and levers split into
// groups, such as LKL with VL and RKR alone. An id the copedent lacks, like P9, is printed as it
// stands. With no copedent every id lands in one sorted group, so P1 and LKR give "(LKR+P1)". An
// empty selection reads "Open" either way.
TEST(FormatControlCombination, GroupsAndOrdersControls) {
    struct Case {
        IdList pedals, levers, mecs;
        const Copedent* copedent;
        std::string expected;
    };
    // The half-stop copedent names mechanism M2 "P3HS", which the mechanism group shows.
    const Copedent& uni = DEFAULT_COPEDENTS()[3];
    const Case cases[] = {
        {{"P2", "P1"}, {"RKR", "LKL", "VL"}, {}, &e9(), "(P1+P2) + (LKL+VL) + (RKR)"},
        {{}, {}, {}, &e9(), "Open"},
        {{}, {}, {}, nullptr, "Open"},
        {{"P1"}, {"LKR"}, {}, nullptr, "(LKR+P1)"},
        // Names stand for ids: the C6 pedals are labelled P4..P8, RKR2 of the E9 is "RKRHS".
        {{"P1", "P2"}, {}, {}, &DEFAULT_COPEDENTS()[1], "(P4+P5)"},
        {{}, {"RKR2"}, {}, &e9(), "(RKRHS)"},
        {{"P3"}, {}, {"M2"}, &uni, "(P3) + (P3HS)"},
        {{"P9"}, {}, {}, &e9(), "(P9)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatControlCombination(c.pedals, c.levers, c.mecs, c.copedent), c.expected);
}

// LKL against LKR, and RKL2 against RKR, are refused as one knee pushed both ways. LKL2, VL and VR
// mix freely with LKL, and an empty list passes.
TEST(LeverCombination, OneKneeCannotBePushedBothWays) {
    EXPECT_FALSE(isLeverCombinationValid({"LKL", "LKR"}));
    EXPECT_TRUE(isLeverCombinationValid({"LKL", "RKR"}));
    EXPECT_TRUE(isLeverCombinationValid({"LKL", "LKL2", "VL", "VR"}));
    EXPECT_FALSE(isLeverCombinationValid({"RKL2", "RKR"}));
    EXPECT_TRUE(isLeverCombinationValid({}));
}

// The expected splits run in ascending string order. Where one string has several, they are listed
// in the order shown, for example P3 with LKL before P3 with LKR on string 4.
TEST(DetectSplits, FindsTheSevenE9SplitsInOrder) {
    const Copedent& c = e9();
    auto splits =
        detectSplits(c.strings, c.pedals, c.kneeLevers, c.mechanisms, c.mechanismCombinations);
    struct Expected {
        int stringId;
        const char* a;
        const char* b;
        int change;
    };
    const Expected expected[] = {{2, "RKR", "RKR2", -3}, {4, "P3", "LKL", 3}, {4, "P3", "LKR", 1},
                                 {5, "P1", "VL", 1},     {5, "P3", "VL", 1},  {6, "P2", "RKL", -1},
                                 {10, "P1", "VL", 1}};
    ASSERT_EQ(splits.size(), std::size(expected));
    for (std::size_t i = 0; i < splits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(splits[i].stringId, expected[i].stringId);
        EXPECT_EQ(splits[i].conflictingControls[0].id, expected[i].a);
        EXPECT_EQ(splits[i].conflictingControls[1].id, expected[i].b);
        EXPECT_EQ(splits[i].manualSemitoneChange, expected[i].change);
        // Every detected split carries "DEFINE" as its inclusion value, whatever the string or
        // controls.
        EXPECT_EQ(splits[i].isIncludedInCalculation, "DEFINE");
        // The open note is copied from the copedent string with the split's string id.
        EXPECT_EQ(splits[i].openNote, c.findString(expected[i].stringId)->openNote);
    }
    // Conflicting controls carry their display name and a type string as well as the id: RKR2
    // shows as "RKRHS" of type "lever", and P3 has type "pedal".
    EXPECT_EQ(splits[0].conflictingControls[1].name, "RKRHS");
    EXPECT_EQ(splits[0].conflictingControls[1].type, "lever");
    EXPECT_EQ(splits[1].conflictingControls[0].type, "pedal");
}

// The stored detectedSplits of the half-stop copedent serve as the expected list, so the two are
// compared pairwise by string and control ids.
TEST(DetectSplits, MechanismsPairOnlyThroughTheirCombinationList) {
    const Copedent& c = DEFAULT_COPEDENTS()[3];
    auto splits =
        detectSplits(c.strings, c.pedals, c.kneeLevers, c.mechanisms, c.mechanismCombinations);
    // The stored splits of the half-stop copedent are exactly what detection finds.
    ASSERT_EQ(splits.size(), c.detectedSplits.size());
    for (std::size_t i = 0; i < splits.size(); ++i) {
        EXPECT_EQ(splits[i].stringId, c.detectedSplits[i].stringId);
        EXPECT_EQ(splits[i].conflictingControls[0].id,
                  c.detectedSplits[i].conflictingControls[0].id);
        EXPECT_EQ(splits[i].conflictingControls[1].id,
                  c.detectedSplits[i].conflictingControls[1].id);
    }
    // Without the combination list no mechanism pairs with anything.
    auto none = detectSplits(c.strings, c.pedals, c.kneeLevers, c.mechanisms, {});
    // Every split found without the list is checked, so a mechanism in any control slot fails the
    // test.
    for (const auto& s : none)
        for (const auto& cc : s.conflictingControls)
            EXPECT_NE(cc.type, "mechanism");
}

// The rules are checked in a fixed order and only the first failure is reported: pedal count,
// pedal adjacency, knee levers, mechanism against pedal, then mechanism against mechanism. For
// instance, three pedals give the maximum message, not the adjacency one. A valid result carries
// an empty message.
TEST(FullCombination, RefusesWithTheFirstFailingRule) {
    const Copedent& uni = DEFAULT_COPEDENTS()[3];
    struct Case {
        IdList pedals, levers, mecs;
        bool valid;
        std::string message;
    };
    // On this copedent M1 (P1HS) is refused with P1 but allowed with P2 and LKL, and M1 with M2 is
    // refused.
    const Case cases[] = {
        {{"P1", "P2", "P3"}, {}, {}, false, "You can select a maximum of two adjacent pedals."},
        {{"P1", "P3"},
         {},
         {},
         false,
         "You can only select two pedals that are adjacent to each other."},
        {{"P1"},
         {"LKL", "LKR"},
         {},
         false,
         "This knee lever combination is physically impossible."},
        {{"P1"}, {}, {"M1"}, false, "Mechanism P1HS cannot be combined with P1."},
        {{"P2"}, {"LKL"}, {"M1"}, true, ""},
        {{}, {}, {"M1", "M2"}, false, "Mechanism P1HS cannot be combined with P3HS."},
        {{"P2", "P3"}, {"RKL"}, {}, true, ""},
    };
    for (const auto& c : cases) {
        auto r = isFullCombinationValid(c.pedals, c.levers, c.mecs, uni);
        EXPECT_EQ(r.valid, c.valid);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(FullCombination, MechanismWithoutCombinationListGoesWithNothing) {
    // A copy, so clearing its combination list leaves the built-in copedent unchanged for other
    // tests.
    Copedent c = DEFAULT_COPEDENTS()[3];
    c.mechanismCombinations.clear();
    EXPECT_FALSE(isFullCombinationValid({"P2"}, {}, {"M1"}, c).valid);
    EXPECT_FALSE(isFullCombinationValid({}, {"LKL"}, {"M1"}, c).valid);
    // A mechanism alone is still valid: only pairing it with a pedal or lever fails when the list
    // is empty.
    EXPECT_TRUE(isFullCombinationValid({}, {}, {"M1"}, c).valid);
}

} // namespace
} // namespace quendel
