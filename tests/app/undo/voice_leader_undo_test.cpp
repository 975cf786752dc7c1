/*
 * Checks the Voice Leader's undo history. A fixture places C, F and G and lets them be arranged,
 * then clears the history. The parameterised test runs one player action, expects exactly one
 * named step, and checks the record and everything derived from it after undo, redo and undo
 * again. Further tests cover four cases: a step taken while a calculation is still pending;
 * actions that change nothing; resets and loads that empty the history; and a history that
 * outlives its view.
 */
#include "app/frame/frame_model.h"
#include "app/support/dialogs.h"
#include "app/undo/undo_stacks.h"
#include "app/voiceleader/direction_controls.h"
#include "app/voiceleader/progression_tablature.h"
#include "app/voiceleader/voice_leader_view.h"
#include "core/engine/chord_cache.h"
#include "core/util/log.h"
#include "core/voiceleader/vl_file_loading.h"
#include "core/voiceleader/voice_leader_operations.h"
#include "core/voiceleader/voice_leader_snapshot.h"

#include <QDialog>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quendel::app {
namespace {

// A Voice Leader with C, F and G in the first three measures, arranged, and an empty history.
struct UndoFixture {
    MemoryStore store;
    FrameModel model{store};
    LogSink previousLog = setLogSink([](const std::string&) {});
    std::unique_ptr<QWidget> window;
    VoiceLeaderView* view = nullptr;

    UndoFixture() {
        model.frame().start();
        // Results cached by earlier tests are cleared, so each fixture calculates from scratch.
        clearEntireChordCache();
        window = std::make_unique<QWidget>();
        window->resize(1400, 2400);
        // The view is a child of window, which owns it. Resetting window destroys the view.
        view = new VoiceLeaderView(model, window.get());
        view->resize(1400, 2400);
        window->show();
        place({0, 0}, "C");
        place({1, 0}, "F");
        place({2, 0}, "G");
        // The calculation is run at once instead of after the grid's pause. The placements are
        // then done before the history is cleared, and they do not count as a step.
        view->flushPendingCalculation();
        stack()->clear();
    }
    ~UndoFixture() {
        // The view is destroyed while logging is still silenced, and only then is the previous
        // sink restored.
        window.reset();
        setLogSink(previousLog);
    }

    VoiceLeaderState& state() { return model.frame().voiceLeaderState; }
    QUndoStack* stack() { return view->undoStack(); }
    // A chord is placed the way a player does it: click the slot, then choose the name.
    void place(Position slot, const char* chord) {
        view->handleSlotClick(slot);
        view->chooseChordName(chord);
    }
    // A string on which the chord's voicing sounds a chord tone.
    int soundingChordTone(Position chord) {
        const auto voicing = currentVoicing(state(), model.frame().voiceLeader,
                                            model.frame().selectedCopedent, chord);
        if (voicing)
            for (const auto& note : voicing->notes)
                if (note.isChordTone && note.isPlayedInVoicing) return note.stringId;
        // Zero means no voicing was found or no string sounds a chord tone.
        return 0;
    }

    // The record in the frame is `expected`, and everything derived from it agrees with it: the
    // arrangement service, the tablature's lists and the columns on the screen.
    void expectRecord(const VoiceLeaderState& expected, const char* when) {
        SCOPED_TRACE(when);
        const VoiceLeaderState& s = state();
        EXPECT_TRUE(sameVoiceLeaderSnapshot(s, expected));
        EXPECT_EQ(s.measures, expected.measures);
        EXPECT_EQ(s.voiceLeadingArrangement, expected.voiceLeadingArrangement);
        EXPECT_FALSE(view->hasPendingCalculation());
        const auto& copedentId = model.frame().selectedCopedent.id;
        EXPECT_EQ(
            model.frame().voiceLeader.voiceLeadingArrangementManager.getArrangement(copedentId),
            s.voiceLeadingArrangement);
        // With no arrangement there are no lists to compare.
        if (s.voiceLeadingArrangement.empty()) return;
        // The lists are derived again from the restored arrangement.
        ASSERT_TRUE(s.results);
        EXPECT_EQ(s.results->size(), s.voiceLeadingArrangement.size());
        EXPECT_EQ(view->tablature()->columns().size(), s.voiceLeadingArrangement.size());
    }
};

void confirmNextDialog() {
    // The answer is armed before the action, because the dialog runs its own loop once it opens.
    answerNextDialog([](QDialog* d) { d->accept(); });
}

struct UndoCase {
    const char* name;
    // Does the action as the player would and answers the step's expected name.
    std::function<QString(UndoFixture&)> act;
};

class VoiceLeaderUndoTest : public ::testing::TestWithParam<UndoCase> {};

TEST_P(VoiceLeaderUndoTest, TheActionIsUndoneAndRedoneExactly) {
    UndoFixture f;
    const VoiceLeaderState before = f.state();
    const QString expectedName = GetParam().act(f);
    // A calculation the action started is run now, so the state after the action includes its
    // results.
    f.view->flushPendingCalculation();
    const VoiceLeaderState after = f.state();
    // This guards against a case that would pass only because the action changed nothing.
    ASSERT_FALSE(sameVoiceLeaderSnapshot(before, after)) << "the action changed nothing";

    // Exactly one step is allowed: one action, one step, with no extra steps.
    ASSERT_EQ(f.stack()->count(), 1);
    EXPECT_EQ(f.stack()->undoText(), expectedName);
    f.stack()->undo();
    f.expectRecord(before, "undone");
    EXPECT_EQ(f.stack()->redoText(), expectedName);
    f.stack()->redo();
    f.expectRecord(after, "redone");
    f.stack()->undo();
    // A second undo after the redo makes sure redoing did not spoil the step.
    f.expectRecord(before, "undone again");
}

const UndoCase kCases[] = {
    {"PlaceChord",
     [](UndoFixture& f) {
         f.place({3, 0}, "E7");
         return QStringLiteral("Place E7");
     }},
    {"EraseChord",
     [](UndoFixture& f) {
         f.view->handleSlotClick({1, 0});
         f.view->eraseChord();
         return QStringLiteral("Erase F");
     }},
    {"PasteMeasures",
     [](UndoFixture& f) {
         f.view->copyMeasures(2, 0);
         f.view->pasteMeasures(2, 2);
         return QStringLiteral("Paste 2 Measures");
     }},
    {"AddMeasure",
     [](UndoFixture& f) {
         f.view->addMeasure();
         return QStringLiteral("Add Measure");
     }},
    {"ClearMeasure",
     [](UndoFixture& f) {
         f.view->clearMeasure(1);
         // The index is 0-based and the name is 1-based, so index 1 gives "Measure 2".
         return QStringLiteral("Clear Measure 2");
     }},
    {"ChangeKey",
     [](UndoFixture& f) {
         // Changing the key asks for confirmation first.
         confirmNextDialog();
         f.view->changeKey("G");
         return QStringLiteral("Change Key to G");
     }},
    {"ChangeTimeSignature",
     [](UndoFixture& f) {
         confirmNextDialog();
         f.view->toggleTimeSignature();
         return QStringLiteral("Change Time Signature to 3/4");
     }},
    {"CycleVoicing",
     [](UndoFixture& f) {
         f.view->cycleChord({1, 0}, 1);
         return QStringLiteral("Cycle F");
     }},
    {"LockVoicing",
     [](UndoFixture& f) {
         f.view->toggleLock({2, 0});
         return QStringLiteral("Lock G");
     }},
    {"ToggleString",
     [](UndoFixture& f) {
         // A string that sounds a chord tone is chosen, so toggling it really changes the voicing.
         // Its number also appears in the step name.
         const int string = f.soundingChordTone({0, 0});
         f.view->toggleString({0, 0}, string);
         return QStringLiteral("Toggle String %1 of C").arg(string);
     }},
    {"ToggleStringOnAllChords",
     [](UndoFixture& f) {
         const int string = f.soundingChordTone({0, 0});
         Q_EMIT f.view->tablature()->allStringsToggled(string);
         return QStringLiteral("Toggle String %1 on All Chords").arg(string);
     }},
    {"MaskString",
     [](UndoFixture& f) {
         // The signal is emitted as the tablature emits it, which goes through the view's handler.
         Q_EMIT f.view->tablature()->maskToggled(3);
         return QStringLiteral("Mask String 3");
     }},
    {"RunDirection",
     [](UndoFixture& f) {
         f.view->runDirection("down");
         return QStringLiteral("Run Down");
     }},
    {"ChangeResultsPerFret",
     [](UndoFixture& f) {
         f.view->changeResultsPerFret(2);
         return QStringLiteral("Change Results per Fret to 2");
     }},
    {"UseFavorites",
     [](UndoFixture& f) {
         Q_EMIT f.view->directionControls()->favoritesToggled();
         return QStringLiteral("Prioritize Favorites");
     }},
};

// Each instance is named after its case, for example Actions/VoiceLeaderUndoTest.PlaceChord/….
INSTANTIATE_TEST_SUITE_P(Actions, VoiceLeaderUndoTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceLeaderUndo, AStepTakenBeforeTheCalculationRedoesTheCalculatedArrangement) {
    UndoFixture f;
    const VoiceLeaderState before = f.state();
    f.place({3, 0}, "Am");
    // No flush is done here, so the step is taken while the arrangement is still waiting for the
    // grid's pause.
    ASSERT_TRUE(f.view->hasPendingCalculation());
    f.stack()->undo(); // the grid's pause is not over yet
    f.expectRecord(before, "undone");
    f.stack()->redo();
    // The redo must carry the arrangement calculated for four chords, not the state from before
    // the calculation.
    EXPECT_EQ(f.state().voiceLeadingArrangement.size(), 4u);
    EXPECT_EQ(f.view->tablature()->columns().size(), 4u);
}

TEST(VoiceLeaderUndo, NothingChangedIsNoStepAndAResetOrLoadStartsAFreshHistory) {
    UndoFixture f;
    // With nothing copied the paste is refused, and changing to the current key changes nothing.
    // Neither adds a step.
    f.view->pasteMeasures(1, 0); // nothing copied: refused
    f.view->changeKey("C");      // the key it is in
    EXPECT_EQ(f.stack()->count(), 0);

    f.place({3, 0}, "D");
    f.view->toggleLock({0, 0});
    EXPECT_EQ(f.stack()->count(), 2);
    // A reset asks for confirmation, so the answer is armed first.
    confirmNextDialog();
    f.view->resetEverything();
    EXPECT_EQ(f.stack()->count(), 0);

    f.place({0, 0}, "D");
    EXPECT_EQ(f.stack()->count(), 1);
    // Loading a progression through runOperation must also start an empty history.
    f.view->runOperation([](VoiceLeaderState& s, VoiceLeader& voiceLeader, const Copedent&) {
        ProgressionToLoad loaded;
        loaded.name = "Loaded";
        loaded.measures = defaultMeasures();
        return loadProgressionIntoState(s, voiceLeader, loaded, "Loaded");
    });
    EXPECT_EQ(f.stack()->count(), 0);
}

TEST(VoiceLeaderUndo, TheHistoryOutlivesTheViewAndKeepsTheViewSettings) {
    UndoFixture f;
    f.place({3, 0}, "E7");
    f.view->flushPendingCalculation();
    // The tempo is changed after the step is taken, and undo must leave it as it is.
    f.state().tempo = 90; // a setting, not part of the work
    // Another mode was shown and the Voice Leader comes back with a new view.
    f.window.reset();
    f.window = std::make_unique<QWidget>();
    // The new view is owned by the new window. The stack it returns is the same history kept in
    // the model.
    f.view = new VoiceLeaderView(f.model, f.window.get());
    f.window->show();
    ASSERT_EQ(f.stack()->count(), 1);
    f.stack()->undo();
    EXPECT_FALSE(chordAt(f.state().measures, {3, 0}));
    EXPECT_EQ(f.state().voiceLeadingArrangement.size(), 3u);
    EXPECT_EQ(f.state().tempo, 90);
}

} // namespace
} // namespace quendel::app
