/*
 * Tests the Voice Leader's voicing pools. ChordPoolManager extends a base pool by an octave.
 * MultiPoolManager ranks an extended pool into pools A, B and C and builds the order that cycling
 * walks. The VoiceLeader's poolRegistryManager finds or builds and stores pools for a copedent,
 * chord and interval set, and answers fret lookups. Lookups fall back to pool A and hand out
 * copies that string states may change, and clearing the chord cache for a copedent drops its
 * stored pools.
 */
#include "core/voiceleader/chord_pools.h"

#include "core/engine/chord_cache.h"
#include "core/finder/interval_filters.h"
#include "core/voiceleader/voice_leader.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using testing::e9Copedent;
using testing::fretsOf;
using testing::voicingAt;

const ChordInSlot kBMinor{"B", "Minor Triad"};

TEST(ChordPools, TheExtendedPoolAddsTheOctaveAboveAndTheOpenShapeAtFret24) {
    // Frets 0, 3 and 7 reappear at 12, 15 and 19, and the open shape at fret 0 also reappears at
    // 24, making seven voicings. Each sounding note rises an octave at each step, so E4 becomes E5
    // and then E6.
    const std::vector<Voicing> base{voicingAt(0, "E4", {"P1"}), voicingAt(3), voicingAt(7)};
    const auto pool = ChordPoolManager::createExtendedVoicingPool(base, kBMinor);
    EXPECT_EQ(fretsOf(pool), (std::vector<int>{0, 3, 7, 12, 15, 19, 24}));
    EXPECT_EQ(pool[3].notes[0].finalNote, "E5");
    EXPECT_EQ(pool[6].notes[0].finalNote, "E6");
    EXPECT_FALSE(pool[6].notes[1].finalNote.has_value()) << "a muted string stays without a note";
    EXPECT_EQ(pool[3].pedalCombo, (std::vector<std::string>{"P1"}));
    EXPECT_EQ(pool[6].chordName, "B Minor Triad");
    EXPECT_EQ(pool[6].id, "24-P1---6");
    EXPECT_EQ(pool[1].id, "3----1");

    // Without an open shape there is nothing at fret 24; an empty base stays empty.
    const auto closed =
        ChordPoolManager::createExtendedVoicingPool({voicingAt(2), voicingAt(9)}, kBMinor);
    // Frets 2 and 9 give 14 and 21; with no fret 0 there is nothing at fret 24.
    EXPECT_EQ(fretsOf(closed), (std::vector<int>{2, 9, 14, 21}));
    EXPECT_TRUE(ChordPoolManager::createExtendedVoicingPool({}, kBMinor).empty());
}

TEST(ChordPools, RankingPutsTheBestOfEachFretInAAndCyclingWalksFretsThenPools) {
    // Fret 0 has three voicings, fret 5 two, fret 9 one.
    const std::vector<Voicing> extended{voicingAt(0, "E4", {"P1"}), voicingAt(0, "E4", {"P2"}),
                                        voicingAt(0, "E4", {"P3"}), voicingAt(5, "A4", {"P1"}),
                                        voicingAt(5, "A4", {"P2"}), voicingAt(9, "C#5")};
    // The count is how many voicings are kept per fret. A takes the first-ranked voicing of each
    // fret, B the second and C the third, so frets with fewer voicings drop out of the lower
    // pools.
    const RankedPools three = MultiPoolManager::splitPoolsByRanking(extended, 3);
    EXPECT_EQ(fretsOf(*three.A), (std::vector<int>{0, 5, 9}));
    EXPECT_EQ(fretsOf(*three.B), (std::vector<int>{0, 5}));
    EXPECT_EQ(fretsOf(*three.C), (std::vector<int>{0}));
    EXPECT_EQ(three.B->front().pedalCombo, (std::vector<std::string>{"P2"}));

    const auto map = MultiPoolManager::createCyclingMap(three);
    std::vector<std::string> order;
    for (const auto& item : map)
        order.push_back(item.pool + std::to_string(item.fret));
    // Cycling walks the frets upward and, within a fret, goes A before B before C.
    EXPECT_EQ(order, (std::vector<std::string>{"A0", "B0", "C0", "A5", "B5", "A9"}));

    const RankedPools two = MultiPoolManager::splitPoolsByRanking(extended, 2);
    EXPECT_TRUE(two.C->empty());
    const RankedPools one = MultiPoolManager::splitPoolsByRanking(extended, 1);
    // With a count of 1 no split is made, and A keeps all six voicings.
    EXPECT_EQ(one.A->size(), extended.size()) << "with one per fret, A is the whole pool";
    EXPECT_TRUE(one.B->empty());
    // An unknown pool name gives an empty pool.
    EXPECT_TRUE(three.pool("D").empty());
}

TEST(ChordPools, LookUpsFallBackToPoolAAndHandOutCopies) {
    VoiceLeader vl;
    const Copedent& e9 = e9Copedent();
    const ChordInSlot chord{"E", "Major Triad"};
    const auto intervals = chordTypeIntervals(chord.type);
    const RankedPools pools =
        vl.poolRegistryManager.getMultiPoolsByChordType(e9, chord, intervals, 3);
    ASSERT_FALSE(pools.A->empty());
    // The open E major shape returns at fret 24, the highest fret, so it is the last voicing in A.
    EXPECT_EQ(pools.A->back().fret, 24) << "E major is open on E9, so it returns at fret 24";

    // A fret where pool C has nothing answers pool A's voicing there.
    int onlyA = -1;
    // Keeps the highest fret in A's order that has no voicing in C.
    for (const auto& v : *pools.A)
        if (!MultiPoolManager::getVoicingByPoolAndFret(pools, "C", v.fret)) onlyA = v.fret;
    ASSERT_GE(onlyA, 0);
    const auto fromC = vl.poolRegistryManager.getVoicingByPoolAndFret(e9, chord, intervals, 3, "C",
                                                                      onlyA, nullptr);
    ASSERT_TRUE(fromC);
    EXPECT_EQ(fromC->fret, onlyA);
    // The matching id shows the registry answered the request for C with A's voicing at that fret.
    EXPECT_EQ(fromC->id, MultiPoolManager::getVoicingByPoolAndFret(pools, "A", onlyA)->id);

    // A fret pool A lacks answers pool A's lowest fret.
    const ChordInSlot g7{"G", "7"};
    const auto g7Intervals = chordTypeIntervals("7");
    const auto& g7A = vl.poolRegistryManager.getPoolByIdentifier(e9, g7, g7Intervals, 1);
    int missing = 0;
    // Finds the lowest fret, counting up from 0, where pool A has no G7 voicing.
    while (MultiPoolManager::getVoicingByPoolAndFret(
        vl.poolRegistryManager.getMultiPoolsByChordType(e9, g7, g7Intervals, 1), "A", missing))
        ++missing;
    const auto fallback = vl.poolRegistryManager.getVoicingByPoolAndFret(e9, g7, g7Intervals, 1,
                                                                         "A", missing, nullptr);
    ASSERT_TRUE(fallback);
    // A fret missing from A altogether falls back to the front of A, its lowest fret.
    EXPECT_EQ(fallback->fret, g7A.front().fret);

    // String states change the copy only.
    const int fret = pools.A->front().fret;
    // Takes the first played string of A's first voicing, or 0 if none is played.
    const int played = [&] {
        for (const auto& n : pools.A->front().notes)
            if (n.isPlayedInVoicing) return n.stringId;
        return 0;
    }();
    ColorButtonStates states;
    states.set(ColorButtonStates::keyFor(played), false);
    const auto muted =
        vl.poolRegistryManager.getVoicingByPoolAndFret(e9, chord, intervals, 3, "A", fret, &states);
    // Asked after the muted lookup, the plain lookup still plays the string, so the states changed
    // a copy and not the stored pool.
    const auto plain =
        vl.poolRegistryManager.getVoicingByPoolAndFret(e9, chord, intervals, 3, "A", fret, nullptr);
    const auto noteOn = [&](const Voicing& v) {
        for (const auto& n : v.notes)
            if (n.stringId == played) return n.isPlayedInVoicing;
        return false;
    };
    EXPECT_FALSE(noteOn(*muted));
    EXPECT_TRUE(noteOn(*plain));
}

TEST(ChordPools, FiltersShapeThePoolAndSortedListsShareTheirSearch) {
    VoiceLeader vl;
    const Copedent& e9 = e9Copedent();
    const ChordInSlot c{"C", "Major Triad"};
    // An empty filter is an empty pool, not the unfiltered chord.
    EXPECT_TRUE(vl.poolRegistryManager.getPoolByChordType(e9, c, {}, 1)->empty());
    EXPECT_FALSE(
        vl.poolRegistryManager.getVoicingByPoolAndFret(e9, c, {}, 1, "A", 0, nullptr).has_value());

    // Sizes are taken first, so the checks below measure only what the two calls add.
    const std::size_t base = vl.chordPoolManager.size();
    const std::size_t ranked = vl.multiPoolManager.size();
    const auto a = vl.poolRegistryManager.getPoolByChordType(e9, c, {0, 7, 4}, 2);
    const auto b = vl.poolRegistryManager.getPoolByChordType(e9, c, {0, 4, 7}, 2);
    // The two interval sets differ only in order and share one base pool, but the ranked registry
    // adds an entry for each call.
    EXPECT_EQ(vl.chordPoolManager.size(), base + 1) << "one base pool for both orders";
    EXPECT_EQ(vl.multiPoolManager.size(), ranked + 2) << "two ranked entries";
    EXPECT_EQ(fretsOf(*a), fretsOf(*b));

    // Clearing the search cache drops the stored pools with it.
    clearChordCacheForCopedent(e9.id);
    // Clearing the chord cache for E9 leaves no base pools stored.
    EXPECT_EQ(vl.chordPoolManager.size(), 0u);
    EXPECT_EQ(vl.poolRegistryManager.clearPoolsForCopedent(""), 0u);
}

TEST(ChordPools, AChordTheCopedentCannotPlayHasEmptyPools) {
    VoiceLeader vl;
    // Twelve distinct tones cannot sound at once on ten strings.
    const std::vector<int> tooMany{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const auto pools = vl.poolRegistryManager.getMultiPoolsByChordType(
        e9Copedent(), {"C", "Major Triad"}, tooMany, 1);
    // The search finds no voicing, so pool A is empty and the cycling map has nothing to walk.
    EXPECT_TRUE(pools.A->empty());
    EXPECT_TRUE(MultiPoolManager::createCyclingMap(pools).empty());
}

} // namespace
} // namespace quendel
