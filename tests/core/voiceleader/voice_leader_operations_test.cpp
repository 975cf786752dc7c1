/*
 * Tests the operations that edit a VoiceLeaderState together with its VoiceLeader on the first
 * default copedent: key changes, tempo taps and input, resets, cycling through voicing pools,
 * results-per-fret changes, interval filters and placeholders, string muting and masking, locks,
 * playback voicings and customizations. Most tests build a grid with arrange, which recalculates
 * the progression. Several of them then check that state.voiceLeadingArrangement and the managers
 * held by the VoiceLeader agree.
 */
#include "core/voiceleader/voice_leader_operations.h"

#include "core/engine/chord_cache.h"
#include "core/finder/interval_filters.h"
#include "core/voiceleader/chord_customizations.h"
#include "core/voiceleader/grid_operations.h"
#include "core/voiceleader/progression_builder.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using testing::e9Copedent;
using testing::gridWith;

const ChordInSlot C{"C", "Major Triad"};
const ChordInSlot G{"G", "Major Triad"};
const ChordInSlot D7{"D", "7"};

class VoiceLeaderOperations : public ::testing::Test {
protected:
    // Builds the grid and lets smartRecalculateProgression fill state.voiceLeadingArrangement and
    // the VoiceLeader's managers.
    void arrange(std::vector<std::pair<Position, ChordInSlot>> chords) {
        state.measures = gridWith(chords);
        smartRecalculateProgression(state, vl, e9);
    }
    // Dereferences entryAt unchecked, so call it only for a position that holds an entry.
    const ArrangementEntry& entry(Position p) { return *entryAt(state, p); }

    VoiceLeader vl;
    VoiceLeaderState state;
    const Copedent& e9 = e9Copedent();
};

TEST_F(VoiceLeaderOperations, KeyChangesTransposeAndClearAnArrangement) {
    state.measures = gridWith({{{0, 0}, C}, {{0, 2}, G}});
    EXPECT_FALSE(changeKey(state, vl, "C").changed) << "the same key does nothing";
    // No arrangement exists yet, so a key change needs no confirmation and only transposes the
    // grid.
    EXPECT_FALSE(keyChangeNeedsConfirmation(state, "D"));
    VLUpdate quiet = changeKey(state, vl, "D");
    EXPECT_EQ(quiet.toasts[0], (VLToast{"Key changed to D", "info"}));
    // C to D is up two semitones, so the G in slot 2 becomes A.
    EXPECT_EQ(state.measures[0].slots[2].chord, (ChordInSlot{"A", "Major Triad"}));

    smartRecalculateProgression(state, vl, e9);
    // Once an arrangement is built, a key change discards it, so confirmation is asked for.
    EXPECT_TRUE(keyChangeNeedsConfirmation(state, "Eb"));
    const VLUpdate reset = changeKey(state, vl, "Eb");
    EXPECT_EQ(reset.toasts[0],
              (VLToast{"Key changed to Eb. Progression tablature reset.", "warning"}));
    EXPECT_TRUE(reset.stopPlayback);
    EXPECT_TRUE(state.voiceLeadingArrangement.empty());
    EXPECT_TRUE(vl.voiceLeadingArrangementManager.getArrangement(e9.id).empty());
    // Slot 0 went from C to D and then to Eb through the two changes.
    EXPECT_EQ(state.measures[0].slots[0].chord, (ChordInSlot{"Eb", "Major Triad"}));
}

TEST_F(VoiceLeaderOperations, TempoTapsAndThePlaybackStart) {
    TapTempo taps;
    EXPECT_FALSE(taps.tap(1000));
    taps.tap(1500);
    taps.tap(2000);
    // Four taps 500 ms apart give 60000 / 500 = 120 bpm.
    EXPECT_EQ(taps.tap(2500), 120);
    EXPECT_FALSE(taps.tap(6500)) << "a tap after 4 s starts over";
    // The 4000 ms gap after the tap at 2500 discards the earlier taps, leaving only the new one.
    EXPECT_EQ(taps.taps().size(), 1u);
    EXPECT_FALSE(taps.tap(6510)) << "1 ms taps would be 6000 bpm";

    EXPECT_EQ(tempoFromInput("90"), 90);
    // Typed tempos are clamped to 40..500, and unreadable text falls to the lower bound.
    EXPECT_EQ(tempoFromInput("9000"), 500);
    EXPECT_EQ(tempoFromInput("abc"), 40);
    // The start measure is held to 1..4 for a 4-measure grid, and unreadable text gives 1.
    EXPECT_EQ(playFromMeasureFromInput("5", 4), 4);
    EXPECT_EQ(playFromMeasureFromInput("x", 4), 1);

    // A start measure beyond the grid (a file, a shorter grid) is held inside it wherever read.
    state.playFromMeasure = 12;
    EXPECT_EQ(clampedPlayFromMeasure(state), 4);
    state.playFromMeasure = 0;
    EXPECT_EQ(clampedPlayFromMeasure(state), 1);

    state.playFromMeasure = 2;
    // Measure index 3 is the 1-based measure 4. The earlier start, 2, is remembered, and
    // finishPlayFromChord restores it.
    startPlayFromChord(state, {3, 1});
    EXPECT_EQ(state.playFromMeasure, 4);
    EXPECT_TRUE(state.shouldStartPlayback && state.playFromChordInitiated);
    finishPlayFromChord(state);
    EXPECT_EQ(state.playFromMeasure, 2);
    EXPECT_FALSE(state.playFromChordInitiated || state.originalPlayFromMeasure);
}

TEST_F(VoiceLeaderOperations, TheResetsClearWhatTheySay) {
    arrange({{{0, 0}, C}, {{1, 0}, D7}});
    state.chordIntervalFilters[{1, 0}] = {0, 4, 10};
    toggleLock(state, {0, 0});
    state.maskedStrings = {3};
    state.selectedCustomizations[{0, 0}] = 1;
    state.tempo = 90;
    state.loadedFileName = "Blues";

    // Clears the tablature, the filters, the chord cache and the chord pools, but leaves the
    // measures.
    const VLUpdate tab = resetTablatureOnly(state, vl);
    EXPECT_EQ(tab.toasts[0], (VLToast{"Voice Leading arrangement cleared", "info"}));
    EXPECT_TRUE(state.voiceLeadingArrangement.empty() && state.chordIntervalFilters.empty());
    EXPECT_EQ(getChordCount(state.measures), 2) << "the grid stays";
    EXPECT_EQ(chordCache().size(), 0u);
    EXPECT_EQ(vl.chordPoolManager.size(), 0u);

    // The full reset also returns the grid, locks, masks, customizations, tempo 120, click volume
    // 0.1 and the loaded name to their defaults.
    const VLUpdate all = resetMeasureGrid(state, vl);
    EXPECT_EQ(all.toasts[0].message,
              "Voice Leader reset: measures, arrangement, and tablature cleared");
    EXPECT_EQ(state.measures, defaultMeasures());
    EXPECT_TRUE(state.lockedVoicings.empty());
    EXPECT_TRUE(state.maskedStrings.empty());
    EXPECT_TRUE(state.selectedCustomizations.empty());
    EXPECT_EQ(state.tempo, 120);
    EXPECT_DOUBLE_EQ(state.clickVolume, 0.1);
    EXPECT_FALSE(state.loadedFileName);
}

TEST_F(VoiceLeaderOperations, CyclingStepsThroughTheMapAndStopsAtItsEnds) {
    state.resultsPerFret = 2;
    arrange({{{0, 0}, C}});
    const auto info = [&] {
        // Cycling info for the slot-0 C triad, with intervals 0, 4, 7 and 2 results per fret.
        return vl.vlCyclingManager.getCyclingInfo(entry({0, 0}), {0, 4, 7}, 2, e9);
    };
    EXPECT_EQ(info().currentIndex, 0);
    EXPECT_FALSE(info().canGoPrevious);
    // Stepping back from index 0 stays at 0.
    cycleChord(state, vl, e9, {0, 0}, -1);
    EXPECT_EQ(info().currentIndex, 0) << "no wrap-around";
    const int total = info().totalCount;
    // Stepping forward two more times than there are items still ends at the last index.
    for (int i = 0; i < total + 2; ++i)
        cycleChord(state, vl, e9, {0, 0}, +1);
    EXPECT_EQ(info().currentIndex, total - 1);
    EXPECT_FALSE(info().canGoNext);
    EXPECT_EQ(entry({0, 0}).lastOperation, "cycle");
    // The manager's stored entry follows the cycle, so the state and the VoiceLeader agree.
    EXPECT_EQ(vl.voiceLeadingArrangementManager.getArrangementEntryForSlot(e9.id, {0, 0})->fret,
              entry({0, 0}).fret);

    // An entry whose place is not in its map jumps to the first item.
    ArrangementEntry lost = entry({0, 0});
    // With 2 results per fret there is no pool C, so this entry's place is not in its map.
    lost.poolIdentifier = "C";
    const ArrangementEntry back = vl.vlCyclingManager.cycleEntryVoicing(lost, {0, 4, 7}, 2, e9, +1);
    EXPECT_EQ(back.lastOperation, "cycle-reset");
    EXPECT_EQ(back.pool(), "A");
    EXPECT_EQ(vl.vlCyclingManager.getCyclingInfo(lost, {0, 4, 7}, 2, e9).canGoNext, false);
}

TEST_F(VoiceLeaderOperations, LoweringResultsPerFretResetsOnlyTheChordsOnRemovedPools) {
    state.resultsPerFret = 3;
    arrange({{{0, 0}, C}, {{1, 0}, G}, {{2, 0}, D7}});
    const auto moveTo = [&](Position p, const char* pool) {
        // Looks in the fret listing for an alternative on the named pool and chooses it; returns
        // false if the listing offers none.
        for (const auto& row : alternativeRows(state, vl, e9, p, "fret", {}))
            if (row.pool == pool) {
                chooseAlternative(state, vl, p, row.pool, row.fret);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(moveTo({0, 0}, "C"));
    ASSERT_TRUE(moveTo({1, 0}, "B"));
    // The C-pool entry also gets string 4 muted, written to both the manager and the state.
    ArrangementEntry muted = entry({0, 0});
    muted.customizations.colorButtonStates = ColorButtonStates{};
    muted.customizations.colorButtonStates->set("string4", false);
    vl.voiceLeadingArrangementManager.replaceArrangementEntry(e9.id, muted);
    state.voiceLeadingArrangement[0] = muted;

    // Going down to 2 results per fret removes pool C, so only (0,0) is affected.
    const ResultsPerFretCheck check = checkResultsPerFretChange(state, 2);
    EXPECT_TRUE(check.needsWarning);
    EXPECT_EQ(check.affected, (std::vector<Position>{{0, 0}}));
    const int fret = entry({0, 0}).fret;
    const VLUpdate update = changeResultsPerFret(state, vl, 2);
    EXPECT_EQ(update.toasts[0].message, "Results per fret changed to 2. 1 chord(s) were reset to "
                                        "Pool A.");
    EXPECT_EQ(entry({0, 0}).pool(), "A");
    // The reset keeps the fret, moves the entry to pool A and drops its colour states; the chord
    // on pool B is untouched.
    EXPECT_EQ(entry({0, 0}).fret, fret);
    EXPECT_FALSE(entry({0, 0}).colorStates());
    EXPECT_EQ(entry({1, 0}).pool(), "B");
    EXPECT_FALSE(checkResultsPerFretChange(state, 3).needsWarning) << "raising never warns";
}

TEST_F(VoiceLeaderOperations, TheFilterDialogUsesTheChordsOwnType) {
    const ChordInSlot noFive{"C", "7 (no 5)"};
    // The type has known intervals, so the refusal below does not come from an unknown type.
    ASSERT_FALSE(chordTypeIntervals(noFive.type).empty());
    arrange({{{0, 0}, noFive}, {{1, 0}, {"C", "Major 7"}}});
    const FilterDialogModel small = openFilterDialog(state, {0, 0});
    EXPECT_EQ(small.chordType, "7 (no 5)") << "not the '7' its name would suggest";
    EXPECT_FALSE(small.filterable);
    EXPECT_FALSE(state.chordIntervalFilters.count({0, 0}));

    const FilterDialogModel maj7 = openFilterDialog(state, {1, 0});
    EXPECT_TRUE(maj7.filterable);
    // Opening the dialog for a filterable chord stores the type's full intervals as the starting
    // filter: 0, 4, 7, 11 for Major 7.
    EXPECT_EQ(state.chordIntervalFilters.at({1, 0}), (std::vector<int>{0, 4, 7, 11}));
    // Toggling 7 removes the fifth from the stored list.
    toggleChordFilterInterval(state, {1, 0}, 7);
    EXPECT_EQ(state.chordIntervalFilters.at({1, 0}), (std::vector<int>{0, 4, 11}));
    const VLUpdate refreshed = refreshFilterDialog(state, vl, e9, {1, 0});
    EXPECT_EQ(refreshed.toasts[0], (VLToast{"Chord refreshed with interval filters!", "success"}));
    EXPECT_EQ(entry({1, 0}).lastOperation, "refresh-filters");
}

TEST_F(VoiceLeaderOperations, AnImpossibleFilterMakesAPlaceholderAndRestoringItBringsTheChordBack) {
    arrange({{{0, 0}, D7}});
    // No voicing matches all twelve semitones at once, so the chord becomes a placeholder.
    const std::vector<int> impossible{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    changePlaceholderFilter(state, vl, e9, {0, 0}, impossible);
    EXPECT_EQ(entry({0, 0}).isPlaceholder, true);
    EXPECT_EQ(entry({0, 0}).lastOperation, "filter-reset-impossible");
    EXPECT_EQ(refreshPlaceholder(state, vl, e9, {0, 0}).toasts[0].message,
              "No voicings found with current interval filters.");

    // D7's own intervals bring the chord back, at the first voicing of the pool
    // getPoolByIdentifier returns for that filter.
    changePlaceholderFilter(state, vl, e9, {0, 0}, {0, 4, 7, 10});
    const auto& first = vl.poolRegistryManager.getPoolByIdentifier(e9, D7, {0, 4, 7, 10}, 1);
    EXPECT_EQ(entry({0, 0}).isPlaceholder, false);
    EXPECT_EQ(entry({0, 0}).fret, first.front().fret);

    // The automatic check: a filter that takes the chord's place away moves it to its first item.
    ArrangementEntry far = entry({0, 0});
    far.fret = 23;
    vl.voiceLeadingArrangementManager.replaceArrangementEntry(e9.id, far);
    state.voiceLeadingArrangement[0] = far;
    state.chordIntervalFilters[{0, 0}] = {0, 4, 10};
    automaticFilterCheck(state, vl, e9);
    const auto& filtered = vl.poolRegistryManager.getPoolByIdentifier(e9, D7, {0, 4, 10}, 1);
    const bool has23 = std::any_of(filtered.begin(), filtered.end(),
                                   [](const Voicing& v) { return v.fret == 23; });
    // The check keeps fret 23 only if the filtered pool still holds it; otherwise the entry moves
    // to the pool's first voicing.
    EXPECT_EQ(entry({0, 0}).fret, has23 ? 23 : filtered.front().fret);
}

TEST_F(VoiceLeaderOperations, StringTogglesMuteChordTonesOnlyAndLocksToggle) {
    arrange({{{0, 0}, C}, {{1, 0}, G}});
    const Voicing before = *currentVoicing(state, vl, e9, {0, 0});
    int played = 0, other = 0;
    // Finds the first played chord tone and the first string that is not a chord tone.
    for (const auto& n : before.notes) {
        if (n.isPlayedInVoicing && n.isChordTone && !played) played = n.stringId;
        if (!n.isChordTone && !other) other = n.stringId;
    }
    ASSERT_TRUE(played && other);
    // Toggling a non-chord-tone string changes nothing. Toggling a played chord tone mutes it
    // through the colour state "string<id>".
    EXPECT_FALSE(toggleString(state, vl, e9, {0, 0}, other).changed);
    EXPECT_TRUE(toggleString(state, vl, e9, {0, 0}, played).changed);
    EXPECT_EQ(entry({0, 0}).colorStates()->get("string" + std::to_string(played)), false);
    toggleString(state, vl, e9, {0, 0}, played);
    EXPECT_FALSE(entry({0, 0}).colorStates()->get("string" + std::to_string(played)));

    // While string 5 is masked, toggling it on all chords does nothing; the second mask toggle
    // unmasks it.
    toggleStringMask(state, 5);
    EXPECT_FALSE(toggleStringOnAllChords(state, vl, e9, 5).changed) << "a masked string";
    toggleStringMask(state, 5);
    EXPECT_TRUE(state.maskedStrings.empty());

    toggleLock(state, {1, 0});
    EXPECT_TRUE(isLocked(state, {1, 0}));
    toggleLock(state, {1, 0});
    EXPECT_FALSE(isLocked(state, {1, 0}));
    // Slot (3,3) holds no chord, so the lock is refused.
    toggleLock(state, {3, 3});
    EXPECT_TRUE(state.lockedVoicings.empty()) << "an empty slot cannot be locked";
}

TEST_F(VoiceLeaderOperations, PlaybackSoundsEveryChordToneButTheMutedOnes) {
    arrange({{{0, 0}, C}, {{1, 0}, G}});
    const Voicing pool = *currentVoicing(state, vl, e9, {1, 0});
    int muted = 0;
    // Takes the last played chord tone of the G voicing as the string to mute.
    for (const auto& n : pool.notes)
        if (n.isChordTone && n.isPlayedInVoicing) muted = n.stringId;
    toggleString(state, vl, e9, {1, 0}, muted);
    // One playback voicing per chord, in grid order, so index 1 is the G.
    const auto voicings = voicingsForPlayback(state, vl, e9);
    ASSERT_EQ(voicings.size(), 2u);
    ASSERT_TRUE(voicings[1]);
    EXPECT_EQ(voicings[1]->selectedChordType, "Major Triad");
    for (const auto& n : voicings[1]->notes)
        if (n.isChordTone) {
            EXPECT_EQ(n.isPlayedInVoicing, n.stringId != muted) << "string " << n.stringId;
        }

    // Removing measures keeps the playback start inside the grid.
    for (int i = 0; i < 4; ++i)
        addMeasure(state, vl, e9.id);
    state.playFromMeasure = 8;
    removeLastMeasure(state, vl, e9.id);
    EXPECT_EQ(state.playFromMeasure, 7);
}

TEST_F(VoiceLeaderOperations, CustomizationsCycleInTheirStoredOrder) {
    // Builds customizations with only their ids set.
    const auto saved = [](std::vector<int> ids) {
        std::vector<Customization> list;
        for (int id : ids) {
            Customization c;
            c.id = id;
            list.push_back(c);
        }
        return list;
    };
    // 0 stands for the default. The ids step in stored order and wrap back to 0 after the last
    // one.
    EXPECT_EQ(nextCustomizationId(saved({1, 2}), 0), 1);
    EXPECT_EQ(nextCustomizationId(saved({1, 2}), 1), 2);
    EXPECT_EQ(nextCustomizationId(saved({1, 2}), 2), 0);
    // After customization 1 was deleted: 2 and 3 remain, no step shows a missing one.
    EXPECT_EQ(nextCustomizationId(saved({2, 3}), 0), 2);
    EXPECT_EQ(nextCustomizationId(saved({2, 3}), 2), 3);
    EXPECT_EQ(nextCustomizationId(saved({2, 3}), 3), 0);
    // An id missing from the list, such as the deleted 1, returns to 0, and an empty list gives 0.
    EXPECT_EQ(nextCustomizationId(saved({2, 3}), 1), 0);
    EXPECT_EQ(nextCustomizationId({}, 0), 0);
}

TEST_F(VoiceLeaderOperations, SelectingACustomizationWritesItsStringStates) {
    arrange({{{0, 0}, C}});
    const Voicing voicing = *currentVoicing(state, vl, e9, {0, 0});
    int played = 0;
    for (const auto& n : voicing.notes)
        if (n.isPlayedInVoicing && n.isChordTone) played = n.stringId;
    Customization custom;
    custom.id = 4;
    // Colour state keyed by the bare string number: green at first and grey now, which selecting
    // turns into "string<id>" off.
    custom.colorStates[std::to_string(played)] = {{"originalState", "green"},
                                                  {"currentState", "grey"}};
    selectCustomization(state, vl, e9, {0, 0}, 4, {custom});
    EXPECT_EQ(state.selectedCustomizations.at({0, 0}), 4);
    EXPECT_EQ(entry({0, 0}).colorStates()->get("string" + std::to_string(played)), false);

    // Selecting id 0 goes back to the default: the string states are removed and every chord tone
    // is played again.
    selectCustomization(state, vl, e9, {0, 0}, 0, {custom});
    EXPECT_EQ(state.selectedCustomizations.at({0, 0}), 0);
    EXPECT_FALSE(entry({0, 0}).colorStates()) << "Default leaves no string states";
    const Voicing restored = *currentVoicing(state, vl, e9, {0, 0});
    for (const auto& n : restored.notes)
        if (n.isChordTone) {
            EXPECT_TRUE(n.isPlayedInVoicing) << "string " << n.stringId;
        }
}

} // namespace
} // namespace quendel
