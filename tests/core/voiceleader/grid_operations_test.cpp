/*
 * Exercises the grid edits that change measures and chords: parsing chord names from the wheel,
 * adding and removing measures between 4 and 32, clearing measures, copying and pasting ranges,
 * changing the time signature and trimming oversized grids. Each edit returns a VLUpdate whose
 * toasts, changed flag, stopPlayback and recalculateAfterMs tell the caller what to do next. Edits
 * that remove chords also keep state.voiceLeadingArrangement and the voice leader's stored
 * arrangement for the copedent in step.
 */
#include "core/voiceleader/grid_operations.h"

#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/voice_leader_operations.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using testing::e9Copedent;
using testing::gridWith;

const ChordInSlot C{"C", "Major Triad"};
const ChordInSlot G{"G", "Major Triad"};

// Unicode sharp and flat become # and b, and Δ and Ø map to Major 7 and Minor 7b5. A suffix it
// does not know, such as sus4, falls back to the triad, and unknown or empty text gives C Major
// Triad.
TEST(GridOperations, ChordNamesFromTheWheel) {
    const struct {
        const char* text;
        ChordInSlot chord;
    } cases[] = {
        {"F♯m", {"F#", "Minor Triad"}},       {"Bbdim", {"Bb", "Diminished Triad"}},
        {"Xyz", {"C", "Major Triad"}},        {"Gsus4", {"G", "Major Triad"}},
        {"E♭Δ", {"Eb", "Major 7"}},           {"AØ", {"A", "Minor 7b5"}},
        {"C##dim7", {"C##", "Diminished 7"}}, {"D7", {"D", "7"}},
        {"B+", {"B", "Augmented Triad"}},     {"", {"C", "Major Triad"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseChordName(c.text), c.chord) << c.text;
}

// A default state has 4 measures, the minimum, so 28 additions reach the 32 cap, with ids numbered
// 0 to 31.
TEST(GridOperations, MeasuresAreAddedUpTo32AndRemovedDownTo4) {
    VoiceLeader vl;
    VoiceLeaderState state;
    EXPECT_FALSE(canRemoveMeasure(state));
    EXPECT_FALSE(removeLastMeasure(state, vl, "x").changed);
    for (int i = 0; i < 28; ++i) {
        const VLUpdate update = addMeasure(state, vl, "x");
        EXPECT_EQ(update.recalculateAfterMs, kChordRecalculateDelayMs);
    }
    EXPECT_EQ(state.measures.size(), 32u);
    EXPECT_EQ(state.measures.back().id, MeasureId{31});
    EXPECT_FALSE(canAddMeasure(state));
    EXPECT_FALSE(addMeasure(state, vl, "x").changed);
}

TEST(GridOperations, RemovingAndClearingDropExactlyTheEntriesOfTheEmptiedSlots) {
    VoiceLeader vl;
    VoiceLeaderState state;
    const Copedent& e9 = e9Copedent();
    // Five measures with chords at 0:0, 0:1, 2:0 and 4:1. Removing measure 4 drops one entry, and
    // clearing measure 0 drops two more.
    state.measures = gridWith({{{0, 0}, C}, {{0, 1}, G}, {{2, 0}, G}, {{4, 1}, C}}, 5);
    smartRecalculateProgression(state, vl, e9);
    ASSERT_EQ(state.voiceLeadingArrangement.size(), 4u);

    VLUpdate removed = removeLastMeasure(state, vl, e9.id);
    EXPECT_FALSE(removed.recalculateAfterMs) << "no recalculation";
    EXPECT_EQ(state.voiceLeadingArrangement.size(), 3u);
    EXPECT_EQ(vl.voiceLeadingArrangementManager.getArrangement(e9.id).size(), 3u);

    clearMeasure(state, vl, 0, e9.id);
    ASSERT_EQ(state.voiceLeadingArrangement.size(), 1u);
    EXPECT_EQ(state.voiceLeadingArrangement[0].position(), (Position{2, 0}));
    // The copedent id is kept while any entry remains and reset once the last one goes.
    EXPECT_EQ(state.currentCopedentId, e9.id);
    clearMeasure(state, vl, 2, e9.id);
    EXPECT_TRUE(state.voiceLeadingArrangement.empty());
    EXPECT_FALSE(state.currentCopedentId);
}

TEST(GridOperations, CopyAndPasteCheckTheirRangesAndCounts) {
    VoiceLeaderState state;
    state.measures = gridWith({{{0, 0}, C}, {{1, 2}, G}}, 32);

    // From index 29 of 32 measures only 29, 30 and 31 remain, so a copy of 4 is refused with no
    // clipboard.
    CopyOutcome tooFar = handleCopyMeasures(state.measures, 4, 29);
    EXPECT_FALSE(tooFar.clipboard);
    EXPECT_EQ(tooFar.update.toasts[0].message, "Cannot copy 4 measures: only 3 available");

    CopyOutcome copy = handleCopyMeasures(state.measures, 2, 0);
    ASSERT_TRUE(copy.clipboard);
    // Ranges in toasts are 1-based: indexes 0-1 read as 1-2.
    EXPECT_EQ(copy.update.toasts[0].message, "Copied 2 measures (1-2) to clipboard");

    std::optional<MeasureClipboard> none;
    EXPECT_EQ(handlePasteMeasures(state, none, 2, 4).toasts[0].message,
              "No clipboard data. Copy some measures first.");
    EXPECT_EQ(handlePasteMeasures(state, copy.clipboard, 4, 4).toasts[0].message,
              "Clipboard has 2 measures, but trying to paste 4. Copy 4 measures first.");
    EXPECT_EQ(handlePasteMeasures(state, copy.clipboard, 2, 31).toasts[0].message,
              "Cannot paste 2 measures: only 1 slots available forward");

    // Pasting at index 4 fills measures 5-6. Pasted measures keep their destination's ids while
    // their slots come from the copy, so index 5 takes index 1's G at slot 2.
    const VLUpdate pasted = handlePasteMeasures(state, copy.clipboard, 2, 4);
    EXPECT_EQ(pasted.toasts.back().message, "Pasted 2 measures from clipboard to 5-6");
    EXPECT_EQ(state.measures[4].id, MeasureId{4});
    EXPECT_EQ(state.measures[5].slots[2].chord, G);
    EXPECT_TRUE(pasted.stopPlayback);
    EXPECT_EQ(pasted.recalculateAfterMs, kPasteRecalculateDelayMs);
}

TEST(GridOperations, ALargePasteIsRecalculatedLikeAnyOther) {
    VoiceLeaderState state;
    std::vector<std::pair<Position, ChordInSlot>> full;
    for (int m = 0; m < 16; ++m)
        for (int s = 0; s < 4; ++s)
            full.push_back({{m, s}, C});
    // Sixteen full measures of four C chords make 64 chords; copied onto measures 16-31 they make
    // 128.
    state.measures = gridWith(full, 32);
    const CopyOutcome copy = handleCopyMeasures(state.measures, 16, 0);
    const VLUpdate pasted = handlePasteMeasures(state, copy.clipboard, 16, 16);
    EXPECT_EQ(getChordCount(state.measures), 128);
    EXPECT_EQ(pasted.recalculateAfterMs, kPasteRecalculateDelayMs);
    ASSERT_EQ(pasted.toasts.size(), 1u) << "no request to press a button";
}

TEST(GridOperations, TimeSignatureChangesClearTheGridArrangementAndClipboard) {
    VoiceLeader vl;
    const Copedent& e9 = e9Copedent();
    // An empty 12-measure grid shrinks to 4 measures of 3 without asking.
    VoiceLeaderState empty;
    // From the default 4/4 the change goes to 3/4. An empty grid needs no confirmation and is
    // rebuilt as four empty measures of three beats.
    empty.measures = emptyMeasures(12, 4);
    std::optional<MeasureClipboard> clipboard = MeasureClipboard{};
    EXPECT_FALSE(timeSignatureChangeNeedsConfirmation(empty));
    const VLUpdate quiet = changeTimeSignature(empty, vl, clipboard);
    EXPECT_TRUE(quiet.toasts.empty());
    EXPECT_EQ(empty.timeSignature, "3/4");
    EXPECT_EQ(empty.measures, emptyMeasures(4, 3));
    EXPECT_FALSE(clipboard) << "copied 4/4 measures cannot be pasted into 3/4";

    VoiceLeaderState state;
    state.measures = gridWith({{{0, 0}, C}, {{1, 0}, G}});
    smartRecalculateProgression(state, vl, e9);
    toggleLock(state, {0, 0});
    state.chordIntervalFilters[{1, 0}] = {0, 4};
    // changeTimeSignature does not ask by itself; the confirmation check is separate. The change
    // then clears the arrangement, its stored copy, the copedent id, the locks and the interval
    // filters.
    EXPECT_TRUE(timeSignatureChangeNeedsConfirmation(state));
    const VLUpdate cleared = changeTimeSignature(state, vl, clipboard);
    EXPECT_EQ(cleared.toasts[0].message, "Time signature changed to 3/4. Progression cleared.");
    EXPECT_TRUE(state.voiceLeadingArrangement.empty());
    EXPECT_FALSE(state.currentCopedentId);
    EXPECT_TRUE(vl.voiceLeadingArrangementManager.getArrangement(e9.id).empty());
    EXPECT_TRUE(state.lockedVoicings.empty());
    EXPECT_TRUE(state.chordIntervalFilters.empty());
}

TEST(GridOperations, AGridOfMoreThan32MeasuresKeepsItsFirst32) {
    VoiceLeader vl;
    VoiceLeaderState state;
    // The entry and the lock at measure 35 lie past the cap and are dropped with those measures; a
    // second pass finds nothing to change.
    state.measures = gridWith({{{0, 0}, C}, {{35, 0}, G}}, 40);
    ArrangementEntry kept;
    kept.chord = C;
    ArrangementEntry cut;
    cut.measureIndex = 35;
    cut.chord = G;
    state.voiceLeadingArrangement = {kept, cut};
    state.lockedVoicings = {{35, 0}};
    const VLUpdate update = enforceMeasureLimit(state, vl);
    EXPECT_EQ(state.measures.size(), 32u);
    ASSERT_EQ(state.voiceLeadingArrangement.size(), 1u);
    EXPECT_TRUE(state.lockedVoicings.empty());
    ASSERT_EQ(update.toasts.size(), 1u);
    EXPECT_EQ(update.toasts[0].type, "error");
    EXPECT_NE(update.toasts[0].message.find("40"), std::string::npos);
    EXPECT_FALSE(enforceMeasureLimit(state, vl).changed);
}

} // namespace
} // namespace quendel
