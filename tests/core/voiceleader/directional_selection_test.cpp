/*
 * Checks how directional runs choose a voicing for each chord of an arrangement. The up, down and
 * zig-zag target rules are tested on their own with worked frets, then the nearest-voicing picker
 * with and without favourites. Whole runs then go over a five-chord grid that
 * smartRecalculateProgression builds first, and each chord's result is compared with what the
 * picker returns for the target its rule gives. The last test drives the same logic through
 * handleDirectionalSelection, which calculates an arrangement itself when none exists.
 */
#include "core/voiceleader/directional_selection.h"

#include "core/finder/interval_filters.h"
#include "core/voiceleader/progression_builder.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using testing::e9Copedent;
using testing::gridWith;
using testing::voicingAt;

// Up and down targets wrap by the window's width, hi - lo + 1. For example, 10 + 3 = 13 in 0-11
// becomes 13 - 12 = 1, 20 + 5 = 25 in 12-24 becomes 25 - 13 = 12, and 4 - 5 = -1 in 3-12 becomes
// -1 + 10 = 9. A jump of 0 returns the fret unchanged.
TEST(DirectionalSelection, TargetsWrapAndBounceInsideTheWindow) {
    const struct {
        int (*rule)(int, int, std::pair<int, int>);
        int fret, jump, lo, hi, target;
    } cases[] = {
        {calculateUpTarget, 10, 3, 0, 11, 1},   {calculateUpTarget, 4, 3, 0, 11, 7},
        {calculateUpTarget, 11, 1, 0, 11, 0},   {calculateUpTarget, 5, 0, 0, 11, 5},
        {calculateUpTarget, 20, 5, 12, 24, 12}, {calculateDownTarget, 4, 5, 3, 12, 9},
        {calculateDownTarget, 6, 2, 3, 12, 4},  {calculateDownTarget, 0, 1, 0, 11, 11},
        {calculateDownTarget, 7, 0, 3, 12, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule(c.fret, c.jump, {c.lo, c.hi}), c.target)
            << c.fret << " jump " << c.jump << " in " << c.lo << "-" << c.hi;

    // Zig-zag reflects off the edge it crosses and flips the returned flag. Here 9 + 4 = 13 passes
    // 11, so it lands on 2 × 11 - 13 = 9 heading down; 2 - 4 = -2 lands on 2 and turns up. Inside
    // the window the flag is kept.
    EXPECT_EQ(calculateZigZagTarget(9, 4, {0, 11}, true), (ZigZagTarget{9, false}));
    EXPECT_EQ(calculateZigZagTarget(5, 4, {0, 11}, true), (ZigZagTarget{9, true}));
    EXPECT_EQ(calculateZigZagTarget(2, 4, {0, 11}, false), (ZigZagTarget{2, true}));
    EXPECT_EQ(calculateZigZagTarget(8, 4, {0, 11}, false), (ZigZagTarget{4, false}));
    // A bounce larger than the window is held inside it.
    EXPECT_EQ(calculateZigZagTarget(3, 11, {2, 4}, true), (ZigZagTarget{2, false}));
    // 3 - 11 = -8 reflects off 2 to 4 + 8 = 12, which is beyond the 2-4 window, so the result is
    // held at 4.
    EXPECT_EQ(calculateZigZagTarget(3, 11, {2, 4}, false), (ZigZagTarget{4, true}));
}

// Pool frets are 4, 6, 8 and 10; only 6 and 10 carry a pedal combo, and only 10's matches the
// favourite built below.
TEST(DirectionalSelection, TheNearestVoicingPrefersFavouritesWithinThreeFrets) {
    const std::vector<Voicing> pool{voicingAt(4), voicingAt(6, "E4", {"P1"}), voicingAt(8),
                                    voicingAt(10, "E4", {"P2"})};
    const std::vector<Voicing> two{voicingAt(4), voicingAt(8)};
    EXPECT_EQ(findNearestVoicingWithFavorites(two, 6, {}, "7", false)->fret, 4)
        << "a tie goes to the earlier";
    // Target 9 ties 8 and 10 at one fret each, and the earlier entry, 8, wins.
    EXPECT_EQ(findNearestVoicingWithFavorites(pool, 9, {}, "7", false)->fret, 8);

    FavoriteChord fav;
    fav.chordType = "7";
    fav.pedalCombo = {"P2"};
    // With favourites on, the matching voicing at 10 is three frets from 7 and beats 6 and 8,
    // which are both one fret away.
    EXPECT_EQ(findNearestVoicingWithFavorites(pool, 7, {fav}, "7", true)->fret, 10)
        << "3 frets away wins over a plain voicing at the target";
    EXPECT_EQ(findNearestVoicingWithFavorites(pool, 6, {fav}, "7", true)->fret, 6)
        << "4 frets away does not";
    EXPECT_EQ(findNearestVoicingWithFavorites(pool, 7, {fav}, "Minor 7", true)->fret, 6)
        << "favourites of another type do not count";
    // With favourites off, 6 and 8 tie at one fret from 7, and the earlier one wins.
    EXPECT_EQ(findNearestVoicingWithFavorites(pool, 7, {fav}, "7", false)->fret, 6);
    EXPECT_EQ(findNearestVoicingWithFavorites({}, 7, {fav}, "7", true), nullptr);
}

// Builds C, F, G7, Am, C over four measures and calculates it once, so each test starts from a
// full arrangement and its interval filters.
class DirectionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.measures = gridWith({{{0, 0}, {"C", "Major Triad"}},
                                   {{0, 2}, {"F", "Major Triad"}},
                                   {{1, 0}, {"G", "7"}},
                                   {{2, 0}, {"A", "Minor Triad"}},
                                   {{3, 0}, {"C", "Major Triad"}}});
        smartRecalculateProgression(state, vl, e9);
    }
    Arrangement run(DirectionRun r) {
        return applyDirectionToArrangement(state.voiceLeadingArrangement,
                                           state.chordIntervalFilters, e9, r, vl);
    }
    // Pool A of the entry's chord with its type's full interval set, looked up independently so
    // the expected voicing does not depend on the run.
    const std::vector<Voicing>& poolA(const ArrangementEntry& e) {
        return vl.poolRegistryManager.getPoolByIdentifier(e9, e.chord,
                                                          chordTypeIntervals(e.chord.type), 1);
    }

    VoiceLeader vl;
    VoiceLeaderState state;
    const Copedent& e9 = e9Copedent();
};

TEST_F(DirectionRunTest, EveryChordTakesPoolAsVoicingNearestItsTarget) {
    DirectionRun up;
    up.direction = "up";
    up.settings.fretStart = 3;
    up.settings.jumpSize = 2;
    const Arrangement moved = run(up);
    ASSERT_EQ(moved.size(), 5u);
    int running = 3;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        // The first chord aims at fretStart itself. Each later one steps 2 up from the fret the
        // previous chord actually took, not from the previous target, wrapping in the default 0-11
        // window.
        const int target = i == 0 ? 3 : calculateUpTarget(running, 2, {0, 11});
        const Voicing* nearest =
            findNearestVoicingWithFavorites(poolA(moved[i]), target, {}, "", false);
        EXPECT_EQ(moved[i].fret, nearest->fret) << "chord " << i;
        EXPECT_EQ(moved[i].pool(), "A");
        EXPECT_EQ(moved[i].lastDirection, "up");
        running = moved[i].fret;
    }
}

TEST_F(DirectionRunTest, LockedAndUnfilterableChordsStayAndLeadTheNext) {
    // Lock the second chord at fret 15; the third steps on from there.
    ArrangementEntry& f = state.voiceLeadingArrangement[1];
    ASSERT_EQ(f.position(), (Position{0, 2}));
    // The fret is written straight into the state's arrangement, and the lock reaches the run
    // through down.locked rather than state.lockedVoicings.
    f.fret = 15;
    state.chordIntervalFilters[{1, 0}] = {}; // G7 with every tone unchecked keeps its voicing
    const ArrangementEntry g7 = state.voiceLeadingArrangement[2];
    DirectionRun down;
    down.direction = "down";
    down.settings.jumpSize = 3;
    down.settings.fretRange = {0, 24};
    down.locked = {{0, 2}};
    const Arrangement moved = run(down);
    EXPECT_EQ(moved[1], state.voiceLeadingArrangement[1]);
    EXPECT_EQ(moved[2], g7);
    // The unfilterable chord is passed over: the locked chord's fret 15 leads the next one.
    const int target = calculateDownTarget(15, 3, {0, 24});
    // Am, at index 3, is expected at the voicing nearest 15 - 3 = 12.
    EXPECT_EQ(moved[3].fret,
              findNearestVoicingWithFavorites(poolA(moved[3]), target, {}, "", false)->fret);
}

TEST_F(DirectionRunTest, FavouritesKeepToTheFirstOctaveAndRandomIgnoresTheWindow) {
    DirectionRun favs;
    favs.direction = "up";
    favs.useFavorites = true;
    // Start 11 and jump 11 would put targets in the 12-24 window, yet with favourites on every
    // chosen fret stays at 11 or below.
    favs.settings.fretStart = 11;
    favs.settings.jumpSize = 11;
    favs.settings.fretRange = {12, 24};
    for (const auto& e : run(favs))
        EXPECT_LE(e.fret, 11);

    DirectionRun random;
    random.direction = "random";
    random.settings.fretRange = {0, 2};
    random.random = [] { return 0.999; }; // always the last voicing of the pool
    const Arrangement moved = run(random);
    // From the second chord on, each chord is expected at its pool's last voicing, whatever the
    // 0-2 window says.
    for (std::size_t i = 1; i < moved.size(); ++i)
        EXPECT_EQ(moved[i].fret, poolA(moved[i]).back().fret);
}

} // namespace
} // namespace quendel

namespace quendel {
namespace {

// With no arrangement, a button press builds one. generate-tab leaves lastDirection unset, while a
// direction both calculates and moves every chord. The result is stored in state and in the
// arrangement manager under the copedent id.
TEST(DirectionButtons, AButtonPressCalculatesFirstWhenThereIsNoArrangement) {
    VoiceLeader vl;
    VoiceLeaderState state;
    const Copedent& e9 = testing::e9Copedent();
    EXPECT_FALSE(handleDirectionalSelection(state, vl, e9, "up", {}).changed)
        << "an empty grid has nothing to move";

    state.measures = testing::gridWith({{{0, 0}, {"C", "Major Triad"}}, {{1, 0}, {"G", "7"}}});
    handleDirectionalSelection(state, vl, e9, "generate-tab", {});
    ASSERT_EQ(state.voiceLeadingArrangement.size(), 2u);
    EXPECT_FALSE(state.voiceLeadingArrangement[0].lastDirection);

    state = VoiceLeaderState{};
    state.measures = testing::gridWith({{{0, 0}, {"C", "Major Triad"}}, {{1, 0}, {"G", "7"}}});
    state.fretStart = 7;
    handleDirectionalSelection(state, vl, e9, "down", {});
    ASSERT_EQ(state.voiceLeadingArrangement.size(), 2u);
    EXPECT_EQ(state.voiceLeadingArrangement[0].lastDirection, "down");
    EXPECT_EQ(vl.voiceLeadingArrangementManager.getArrangement(e9.id),
              state.voiceLeadingArrangement);
    EXPECT_EQ(state.results->size(), 2u);

    // Favourite priority starts off in a fresh state, so the first toggle enables it and the
    // second disables it.
    EXPECT_EQ(toggleUseFavorites(state).toasts[0].message, "Favorite chord priority enabled");
    EXPECT_EQ(toggleUseFavorites(state).toasts[0].message, "Favorite chord priority disabled");
}

} // namespace
} // namespace quendel
