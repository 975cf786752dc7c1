/*
 * Tests building a progression slot by slot. handleChordSelect and handleEraseChord edit the grid
 * and the per-position records, and smartRecalculateProgression then brings the arrangement,
 * results and alternatives up to date while keeping what the player already chose.
 * handleCalculate, the full build, is checked for its two-chord minimum and for taking a stored
 * arrangement as given. The mapper between grid positions and progression indexes is checked
 * together with its sync report.
 */
#include "core/voiceleader/progression_builder.h"

#include "core/finder/interval_filters.h"
#include "core/util/clock.h"
#include "core/voiceleader/grid_operations.h"
#include "core/voiceleader/measure_chord_mapper.h"
#include "core/voiceleader/voice_leader_operations.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using testing::e9Copedent;
using testing::gridWith;

const ChordInSlot C{"C", "Major Triad"};
const ChordInSlot G{"G", "Major Triad"};
const ChordInSlot Am{"A", "Minor Triad"};
const ChordInSlot G7{"G", "7"};

class ProgressionBuilder : public ::testing::Test {
protected:
    // Clears any clock override so that a fixed time cannot leak into later tests.
    void TearDown() override { setClockForTesting({}); }

    // Selects a chord and recalculates straight away, returning the selection's own update.
    VLUpdate place(Position p, const ChordInSlot& chord) {
        VLUpdate update = handleChordSelect(state, p, chord);
        smartRecalculateProgression(state, vl, e9);
        return update;
    }

    // Finds the entry at a position and reports a failure with its position key when there is
    // none.
    const ArrangementEntry& entry(Position p) const {
        const auto* e = entryAt(state, p);
        EXPECT_NE(e, nullptr) << positionKey(p);
        return *e;
    }

    VoiceLeader vl;
    VoiceLeaderState state;
    const Copedent& e9 = e9Copedent();
};

TEST_F(ProgressionBuilder, ANewChordStartsOnItsPoolsFirstVoicingAndKeepsItsChoiceAfterward) {
    state.measures = gridWith({{{0, 0}, C}, {{1, 0}, G}});
    smartRecalculateProgression(state, vl, e9);
    ASSERT_EQ(state.voiceLeadingArrangement.size(), 2u);
    const auto& cPool = vl.poolRegistryManager.getPoolByIdentifier(e9, C, {0, 4, 7}, 1);
    // A chord new to the arrangement takes the first voicing of its pool for intervals 0, 4, 7.
    EXPECT_EQ(entry({0, 0}).fret, cPool.front().fret);
    EXPECT_EQ(state.currentCopedentId, e9.id);
    ASSERT_TRUE(state.results && state.alternativesByStep);
    EXPECT_EQ(state.results->size(), 2u);
    EXPECT_EQ(state.alternativesByStep->size(), 2u);
    // Alternatives are listed per step; step 1 is G, named as root then type.
    EXPECT_EQ((*state.alternativesByStep)[1]->front().chordName, "G Major Triad");
    EXPECT_TRUE(validateArrangementSync(state.measures, state.voiceLeadingArrangement).isValid);

    // The player moves C; adding a chord elsewhere keeps C where the player put it.
    cycleChord(state, vl, e9, {0, 0}, +1);
    const ArrangementEntry movedC = entry({0, 0});
    place({2, 0}, Am);
    // The incremental rebuild keeps an existing entry whole, including the fret cycleChord moved
    // it to.
    EXPECT_EQ(entry({0, 0}), movedC);
    EXPECT_EQ(state.voiceLeadingArrangement.size(), 3u);
}

TEST_F(ProgressionBuilder, AReplacedChordKeepsItsSlotsPoolFretAndStringStates) {
    // With two results per fret, the alternative rows include pool B.
    state.resultsPerFret = 2;
    place({0, 0}, C);
    // Put C on an alternative with a muted string.
    const auto rows = alternativeRows(state, vl, e9, {0, 0}, "fret", {});
    const auto alt = std::find_if(rows.begin(), rows.end(),
                                  [](const AlternativeRow& r) { return r.pool == "B"; });
    ASSERT_NE(alt, rows.end());
    chooseAlternative(state, vl, {0, 0}, alt->pool, alt->fret);
    ArrangementEntry withMute = entry({0, 0});
    withMute.customizations.colorButtonStates = ColorButtonStates{};
    withMute.customizations.colorButtonStates->set("string5", false);
    // The mute is written only to the manager's copy, so the carried-over customizations checked
    // below show that the rebuild reads the stored entry.
    vl.voiceLeadingArrangementManager.replaceArrangementEntry(e9.id, withMute);

    place({0, 0}, G);
    const ArrangementEntry& g = entry({0, 0});
    EXPECT_EQ(g.chord, G);
    EXPECT_EQ(g.poolReference, "Major Triad");
    EXPECT_EQ(g.pool(), "B");
    EXPECT_EQ(g.customizations, withMute.customizations);
    const auto& gB = vl.poolRegistryManager.getPoolByIdentifier(e9, G, {0, 4, 7}, 2, "B");
    const bool hasFret =
        std::any_of(gB.begin(), gB.end(), [&](const Voicing& v) { return v.fret == alt->fret; });
    // G keeps the old fret only if G's pool B has a voicing there; otherwise it takes that pool's
    // first voicing.
    EXPECT_EQ(g.fret, hasFret ? alt->fret : gB.front().fret);

    // The same chord again leaves the entry untouched.
    const ArrangementEntry before = entry({0, 0});
    place({0, 0}, G);
    EXPECT_EQ(entry({0, 0}), before);
}

TEST_F(ProgressionBuilder, ErasingTheLastChordLeavesNothingBehindForTheNextChordThere) {
    place({0, 0}, C);
    cycleChord(state, vl, e9, {0, 0}, +1);
    cycleChord(state, vl, e9, {0, 0}, +1);
    // Two steps forward leave C off its pool's first voicing, so a later start at the first
    // voicing cannot be mistaken for inheritance.
    ASSERT_NE(entry({0, 0}).fret,
              vl.poolRegistryManager.getPoolByIdentifier(e9, C, {0, 4, 7}, 1).front().fret);

    handleEraseChord(state, vl, {0, 0});
    smartRecalculateProgression(state, vl, e9);
    EXPECT_TRUE(state.voiceLeadingArrangement.empty());
    // With no chords left, the copedent id is reset and the stored arrangement is emptied too.
    EXPECT_FALSE(state.currentCopedentId.has_value());
    EXPECT_TRUE(vl.voiceLeadingArrangementManager.getArrangement(e9.id).empty());

    // A new chord in that slot starts afresh instead of inheriting the erased one's place.
    place({0, 0}, Am);
    const auto& amPool = vl.poolRegistryManager.getPoolByIdentifier(e9, Am, {0, 3, 7}, 1);
    EXPECT_EQ(entry({0, 0}).fret, amPool.front().fret);
    EXPECT_FALSE(entry({0, 0}).updatedAt.has_value());
}

TEST_F(ProgressionBuilder, AReplacedChordsPoolIsFreedWithTheFilterItWasBuiltWith) {
    place({0, 0}, G7);
    state.chordIntervalFilters[{0, 0}] = {0, 4, 10}; // G7 without its fifth
    smartRecalculateProgression(state, vl, e9);
    ASSERT_EQ(vl.chordPoolManager.size(), 2u) << "G7 whole, then G7 without its fifth";
    place({0, 0}, C);
    // Replacing G7 frees both of its pools, including the filtered one, so deleting that pool
    // again returns false.
    EXPECT_EQ(vl.chordPoolManager.size(), 1u) << "only C's pool is left";
    EXPECT_FALSE(vl.chordPoolManager.deletePoolForChord(e9.id, G7, {0, 4, 10}, 1));
    EXPECT_EQ(chordIntervalsAt(state, {0, 0}, C.type), (std::vector<int>{0, 4, 7}))
        << "G7's filter does not carry over to a C triad";
}

TEST_F(ProgressionBuilder, FiltersLocksAndCustomizationsStayWithTheirChord) {
    // G7 at 0:2 without its fifth, locked, with a customization chosen.
    place({0, 2}, G7);
    state.chordIntervalFilters[{0, 2}] = {0, 4, 10};
    toggleLock(state, {0, 2});
    state.selectedCustomizations[{0, 2}] = 2;
    // A C triad placed before it takes progression index 0 but none of G7's records.
    place({0, 0}, C);
    EXPECT_EQ(chordIntervalsAt(state, {0, 0}, "Major Triad"), (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(chordIntervalsAt(state, {0, 2}, "7"), (std::vector<int>{0, 4, 10}));
    EXPECT_TRUE(isLocked(state, {0, 2}));
    EXPECT_FALSE(isLocked(state, {0, 0}));
    // C at 0:0 shifts G7 from progression index 0 to 1, yet its records stayed at 0:2 because they
    // are keyed by position.
    const auto* g7Entry =
        getArrangementEntryByProgressionIndex(state.voiceLeadingArrangement, state.measures, 1);
    ASSERT_NE(g7Entry, nullptr);
    EXPECT_EQ(g7Entry->chord, G7);

    // Erasing G7 drops its records: a chord placed there later starts clean.
    handleEraseChord(state, vl, {0, 2});
    EXPECT_TRUE(state.chordIntervalFilters.empty());
    EXPECT_TRUE(state.lockedVoicings.empty());
    EXPECT_TRUE(state.selectedCustomizations.empty());
}

TEST_F(ProgressionBuilder, TheFullBuildNeedsTwoChordsAndKeepsAGivenArrangement) {
    state.measures = gridWith({{{0, 0}, C}});
    VLUpdate refused = handleCalculate(state, vl, e9);
    ASSERT_EQ(refused.toasts.size(), 1u);
    EXPECT_EQ(refused.toasts[0].message, "Please add at least two chords to your progression.");
    EXPECT_TRUE(state.voiceLeadingArrangement.empty());
    // The incremental calculation builds the one-chord arrangement.
    smartRecalculateProgression(state, vl, e9);
    EXPECT_EQ(state.voiceLeadingArrangement.size(), 1u);

    state = VoiceLeaderState{};
    state.measures = gridWith({{{0, 0}, C}, {{0, 2}, G}});
    ArrangementEntry c;
    c.measureIndex = 0;
    c.slotIndex = 0;
    c.chord = C;
    c.poolReference = C.type;
    c.fret = 19; // no C voicing there: a stored entry is registered as saved, not snapped
    c.createdAt = 5;
    ArrangementEntry g = c;
    g.slotIndex = 2;
    g.chord = G;
    // The stored entries are out of grid order, G before C. The arrangement keeps that order,
    // while the results follow the grid.
    const Arrangement stored{g, c};
    const VLUpdate built = handleCalculate(state, vl, e9, stored);
    EXPECT_TRUE(built.toasts.empty());
    EXPECT_EQ(state.voiceLeadingArrangement, stored);
    EXPECT_EQ(vl.voiceLeadingArrangementManager.getArrangement(e9.id), stored);
    ASSERT_TRUE(state.results);
    EXPECT_EQ(state.results->front().chordName, "C Major Triad") << "results in grid order";

    // Without one, every chord starts afresh.
    handleCalculate(state, vl, e9);
    // createdAt is renewed, so the stored 5 is replaced by a later time.
    EXPECT_EQ(state.voiceLeadingArrangement.front().createdAt > 5, true);
}

TEST_F(ProgressionBuilder, ImpossibleChordsAreKeptAndReported) {
    state.measures = gridWith({{{0, 0}, C}, {{1, 0}, G}});
    // No voicing can hold all twelve intervals, so G gets no voicing; its entry stays and a single
    // toast reports it.
    state.chordIntervalFilters[{1, 0}] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const VLUpdate update = smartRecalculateProgression(state, vl, e9);
    ASSERT_EQ(update.toasts.size(), 1u);
    EXPECT_EQ(update.toasts[0].message,
              "Some chords are impossible in this copedent. Find it in Tablature to see Options");
    EXPECT_EQ(state.voiceLeadingArrangement.size(), 2u);
    EXPECT_EQ(state.results->size(), 1u) << "the impossible chord has no voicing";
}

// Progression indexes count filled slots in grid order: 0:0 is 0, 0:2 is 1, 0:3 is 2 and 2:1 is 3.
// Empty, absent and negative positions give -1.
TEST(MeasureChordMapper, PositionsIndexesAndTheSyncCheck) {
    // Chords at beats 1, 3 and 4 of one measure, then one in the third measure.
    const auto grid = gridWith({{{0, 0}, C}, {{0, 2}, G}, {{0, 3}, Am}, {{2, 1}, G7}});
    EXPECT_EQ(getProgressionIndexForSlot(grid, 0, 2), 1);
    EXPECT_EQ(getProgressionIndexForSlot(grid, 2, 1), 3);
    EXPECT_EQ(getProgressionIndexForSlot(grid, 0, 1), -1) << "empty";
    EXPECT_EQ(getProgressionIndexForSlot(grid, 9, 0), -1) << "absent";
    EXPECT_EQ(getProgressionIndexForSlot(grid, -1, 0), -1);
    EXPECT_EQ(positionForProgressionIndex(grid, 3), (Position{2, 1}));
    EXPECT_FALSE(positionForProgressionIndex(grid, 4).has_value());
    EXPECT_EQ(buildProgressionFromMeasures(grid).size(), 4u);

    ArrangementEntry onEmpty;
    onEmpty.measureIndex = 1;
    onEmpty.slotIndex = 1;
    onEmpty.chord = C;
    ArrangementEntry wrong;
    wrong.chord = G;
    ArrangementEntry outside;
    outside.measureIndex = 7;
    outside.chord = C;
    // There are three orphans: one on an empty slot, one whose chord differs at 0:0, and one past
    // the last measure index, 3. All four chords count as missing, 0:0 too, since the entry there
    // has the wrong chord. Entry issues are listed before missing ones.
    const auto report = validateArrangementSync(grid, {onEmpty, wrong, outside});
    EXPECT_FALSE(report.isValid);
    EXPECT_EQ(report.orphanEntries, 3);
    EXPECT_EQ(report.missingEntries, 4);
    EXPECT_EQ(report.issues[0], "Entry 0: Arrangement entry exists but slot 1:1 has no chord");
    EXPECT_EQ(report.issues[1], "Entry 1: Chord mismatch at 0:0 - slot: C Major Triad, entry: G "
                                "Major Triad");
    EXPECT_EQ(report.issues[2], "Entry 2: Invalid measureIndex 7 (max: 3)");
    EXPECT_EQ(report.issues[3], "Missing arrangement entry for chord C Major Triad at 0:0");
}

} // namespace
} // namespace quendel
