/*
 * Drives the voice leader view inside a real, shown window backed by an in-memory store. Each test
 * either places chords through the radial wheel or writes measures straight into the frame's voice
 * leader state, then checks that state, the tablature's columns and the controls. The fixture
 * silences logging, starts the frame, clears the chord cache and collects toast messages. Dialogs
 * are answered in advance with answerNextDialog. Deferred arrangement work is either awaited with
 * waitUntil or forced at once with flushPendingCalculation.
 */
#include "app/voiceleader/voice_leader_view.h"

#include "app/support/dialogs.h"
#include "app/support/wait.h"

#include "app/frame/frame_model.h"
#include "app/voiceleader/direction_controls.h"
#include "app/voiceleader/measure_grid_panel.h"
#include "app/voiceleader/progression_tablature.h"
#include "app/voiceleader/radial_chord_menu.h"
#include "app/voiceleader/vl_controls_panel.h"
#include "core/engine/chord_cache.h"
#include "core/util/log.h"
#include "core/voiceleader/measure_chord_mapper.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quendel::app {
namespace {

// Queues an answer for the next dialog that opens: accept when yes, reject otherwise. It must be
// called before the action that opens the dialog, because otherwise a modal dialog would block the
// test.
void confirmNextDialog(bool yes) {
    answerNextDialog([yes](QDialog* d) { yes ? d->accept() : d->reject(); });
}

// Sends a left-button press and then a release at a widget-local point, both through sendEvent.
// This means the click handlers have already run when the function returns. The global position is
// mapped from the same point so both coordinates agree.
void click(QWidget* widget, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// How many pixels of an image differ from its first pixel: a painted widget is not blank.
int paintedPixels(const QImage& image) {
    // The top-left pixel is taken as the background, and every second pixel of every second row is
    // sampled. A 400x200 image therefore checks 200*100 = 20000 pixels, and the count covers only
    // those samples.
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != background) ++count;
    return count;
}

// The view is parented to window, so resetting window also deletes the view. The raw view pointer
// is valid only between SetUp and TearDown.
struct VoiceLeaderViewTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    QStringList toasts;
    // Holds the sink that SetUp replaces, so that TearDown can put it back.
    LogSink previousLog;
    std::unique_ptr<QWidget> window;
    VoiceLeaderView* view = nullptr;

    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
        // Cached chord results from an earlier test would otherwise carry into this one.
        clearEntireChordCache();
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
        window = std::make_unique<QWidget>();
        // Both the window and the view are sized generously so the panels and the tablature get
        // laid out at a usable size.
        window->resize(1400, 2400);
        view = new VoiceLeaderView(model, window.get());
        view->resize(1400, 2400);
        window->show();
    }
    void TearDown() override {
        // The window, and with it the view, is destroyed while the silent log sink is still
        // installed, so anything logged during destruction is dropped too.
        window.reset();
        setLogSink(previousLog);
    }

    VoiceLeaderState& state() { return model.frame().voiceLeaderState; }

    // A chord from the wheel: the slot, then the segment of the ring.
    void placeWithWheel(Position slot, int ring, int segment) {
        view->handleSlotClick(slot);
        // ASSERT inside a void helper only returns from the helper, so a closed menu skips the
        // click but the calling test carries on.
        ASSERT_TRUE(view->radialMenu()->isOpen());
        click(view->radialMenu(), view->radialMenu()->segmentCentre(ring, segment));
    }
};

// Placing a chord updates the measures at once, but arranging waits for a pause. Three chords at
// (0,0), (1,0) and (1,2) give three arrangement entries once the pending calculation ends,
// allowing up to 2000 ms.
TEST_F(VoiceLeaderViewTest, ChordsFromTheWheelAreArrangedAfterTheGridsPause) {
    placeWithWheel({0, 0}, 0, 0); // C, the tonic
    EXPECT_FALSE(view->radialMenu()->isOpen());
    EXPECT_EQ(state().measures[0].slots[0].chord, (ChordInSlot{"C", "Major Triad"}));
    placeWithWheel({1, 0}, 1, 0); // Am
    placeWithWheel({1, 2}, 0, 1); // G
    EXPECT_EQ(state().measures[1].slots[0].chord, (ChordInSlot{"A", "Minor Triad"}));
    EXPECT_TRUE(view->hasPendingCalculation());
    waitUntil([&] { return !view->hasPendingCalculation(); }, 2000);
    ASSERT_EQ(state().voiceLeadingArrangement.size(), 3u);
    EXPECT_TRUE(validateArrangementSync(state().measures, state().voiceLeadingArrangement).isValid);
    EXPECT_TRUE(view->tablature()->isVisible());
    EXPECT_EQ(view->tablature()->columns().size(), 3u);
    // More than 500 sampled pixels differing from the corner pixel shows that the tablature
    // actually painted its columns.
    EXPECT_GT(paintedPixels(view->tablature()->viewport()->grab().toImage()), 500);

    // Erasing from the wheel's centre removes the chord and its column.
    view->handleSlotClick({1, 2});
    // Flushing runs the deferred recalculation immediately instead of waiting, so the column count
    // drops from 3 to 2 right away.
    click(view->radialMenu(), view->radialMenu()->eraseCentre());
    view->flushPendingCalculation();
    EXPECT_EQ(view->tablature()->columns().size(), 2u);
}

TEST_F(VoiceLeaderViewTest, ARunOfMeasuresIsCopiedAndPastedFromTheWheel) {
    placeWithWheel({0, 0}, 0, 0);
    placeWithWheel({1, 0}, 0, 11); // F
    view->handleSlotClick({0, 1});
    // Copying a run of 2 from a slot in measure 0 takes measures 0 and 1. Pasting at measure 2
    // fills measures 2 and 3, so C, F, C, F yields four arrangement entries.
    view->radialMenu()->copyButton(2)->click();
    ASSERT_TRUE(view->clipboard());
    view->handleSlotClick({2, 3});
    ASSERT_TRUE(view->radialMenu()->pasteButton(2)->isEnabled());
    view->radialMenu()->pasteButton(2)->click();
    EXPECT_EQ(state().measures[2].slots, state().measures[0].slots);
    EXPECT_EQ(state().measures[3].slots, state().measures[1].slots);
    view->flushPendingCalculation();
    EXPECT_EQ(state().voiceLeadingArrangement.size(), 4u);
}

TEST_F(VoiceLeaderViewTest, KeyAndTimeSignatureChangesAskOnlyWhenSomethingIsLost) {
    placeWithWheel({0, 0}, 0, 1); // G
    // Changing from C to D moves the chord up the same step, so G becomes A.
    view->changeKey("D");         // no arrangement yet: no question
    EXPECT_EQ(state().tonalCenter, "D");
    EXPECT_EQ(state().measures[0].slots[0].chord->root, "A");
    view->flushPendingCalculation();
    ASSERT_FALSE(state().voiceLeadingArrangement.empty());

    // Now an arrangement exists, so the next key change asks first. Rejecting leaves the key at D,
    // while accepting switches to E and clears the arrangement, which hides the tablature.
    confirmNextDialog(false);
    view->changeKey("E");
    EXPECT_EQ(state().tonalCenter, "D") << "cancelled";
    confirmNextDialog(true);
    view->changeKey("E");
    EXPECT_EQ(state().tonalCenter, "E");
    EXPECT_TRUE(state().voiceLeadingArrangement.empty());
    EXPECT_FALSE(view->tablature()->isVisible());

    confirmNextDialog(true);
    // Confirming the time signature toggle sets 3/4 and replaces the measures with
    // emptyMeasures(4, 3).
    view->toggleTimeSignature();
    EXPECT_EQ(state().timeSignature, "3/4");
    EXPECT_EQ(state().measures, emptyMeasures(4, 3));
}

TEST_F(VoiceLeaderViewTest, CyclingLockingAndADirectionRun) {
    state().measures = emptyMeasures(4, 4);
    state().measures[0].slots[0].chord = ChordInSlot{"E", "Major Triad"};
    state().measures[1].slots[0].chord = ChordInSlot{"A", "7"};
    state().measures[2].slots[0].chord = ChordInSlot{"B", "7"};
    // generate-tab is asserted on right after the call with no wait, so it completes
    // synchronously. Its button is disabled afterwards.
    view->runDirection("generate-tab");
    ASSERT_EQ(state().voiceLeadingArrangement.size(), 3u);
    EXPECT_FALSE(view->directionControls()->directionButton("generate-tab")->isEnabled());

    // The header's ▶ moves the chord one step along its alternatives.
    const int before = entryAt(state(), {1, 0})->fret;
    // headerButtonRect gives an optional rect for column 1. Clicking its centre in viewport
    // coordinates cycles the chord, which must change the fret of the entry at (1, 0).
    const auto next = view->tablature()->headerButtonRect(1, TablatureAction::Next);
    ASSERT_TRUE(next);
    click(view->tablature()->viewport(), QRectF(*next).center());
    EXPECT_NE(entryAt(state(), {1, 0})->fret, before);

    const auto lock = view->tablature()->headerButtonRect(1, TablatureAction::Lock);
    ASSERT_TRUE(lock);
    click(view->tablature()->viewport(), QRectF(*lock).center());
    EXPECT_TRUE(isLocked(state(), {1, 0}));
    const ArrangementEntry locked = *entryAt(state(), {1, 0});
    // With (1, 0) locked, running "up" leaves that entry equal to its copy, while the unlocked
    // entry at (2, 0) records "up" as its last direction.
    view->runDirection("up");
    EXPECT_EQ(*entryAt(state(), {1, 0}), locked);
    EXPECT_EQ(entryAt(state(), {2, 0})->lastDirection, "up");
}

TEST_F(VoiceLeaderViewTest, AStringToggleShowsAndSoundsTheSameAndPlaybackRunsOnTheSpaceBar) {
    state().measures = emptyMeasures(4, 4);
    state().measures[0].slots[0].chord = ChordInSlot{"E", "Major Triad"};
    state().measures[1].slots[0].chord = ChordInSlot{"A", "Major Triad"};
    view->runDirection("generate-tab");
    // The chosen customization 2 for slot (0, 0) is expected to be dropped by the manual string
    // toggle below.
    state().selectedCustomizations[{0, 0}] = 2;
    const auto& column = view->tablature()->columns().front();
    int stringId = 0;
    // The loop keeps the last Played cell's string, so stringId is some string that currently
    // sounds. Zero means none was found.
    for (const auto& cell : column.cells)
        if (cell.state == StringButtonState::Played) stringId = cell.stringId;
    ASSERT_NE(stringId, 0);
    // The tablature has just appeared: let the layout give it its room.
    waitUntil([&] { return view->tablature()->stringButtonRect(0, stringId).has_value(); }, 2000);
    const auto button = view->tablature()->stringButtonRect(0, stringId);
    ASSERT_TRUE(button);
    // Toggling that string off must agree in three places: the entry's colour state, the tablature
    // cell becoming Available, and the playback voicing marking the note as not played.
    click(view->tablature()->viewport(), QRectF(*button).center());
    EXPECT_EQ(entryAt(state(), {0, 0})->colorStates()->get("string" + std::to_string(stringId)),
              false);
    EXPECT_FALSE(state().selectedCustomizations.count({0, 0}))
        << "a hand-made change leaves the chosen customization";
    EXPECT_EQ(view->tablature()->columns().front().cell(stringId)->state,
              StringButtonState::Available);
    const auto played =
        voicingsForPlayback(state(), model.frame().voiceLeader, model.frame().selectedCopedent);
    for (const auto& n : played.front()->notes)
        if (n.stringId == stringId) {
            EXPECT_FALSE(n.isPlayedInVoicing) << "what is shown is what sounds";
        }

    // The space bar starts and stops playback, but types in a text field.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // The space key sent to the play button starts playback, and a playing measure of 0 must
    // appear within 3000 ms. A second space stops it. With focus in the tempo field, space goes to
    // the field and playback stays stopped.
    QApplication::sendEvent(view->controls()->playButton(), &space);
    EXPECT_TRUE(view->isPlaying());
    waitUntil([&] { return view->playingMeasure().has_value(); }, 3000);
    EXPECT_EQ(view->playingMeasure(), 0);
    QApplication::sendEvent(view->controls()->playButton(), &space);
    EXPECT_FALSE(view->isPlaying());
    view->controls()->tempoField()->setFocus();
    QApplication::sendEvent(view->controls()->tempoField(), &space);
    EXPECT_FALSE(view->isPlaying());
}

TEST_F(VoiceLeaderViewTest, TheFullResetAsksThenRestoresEverything) {
    placeWithWheel({0, 0}, 0, 0);
    view->flushPendingCalculation();
    state().tempo = 90;
    // The reset asks first, and accepting restores the default measures, a tempo of 120, an empty
    // arrangement and the default grid title.
    confirmNextDialog(true);
    view->resetEverything();
    EXPECT_EQ(state().measures, defaultMeasures());
    EXPECT_EQ(state().tempo, 120);
    EXPECT_TRUE(state().voiceLeadingArrangement.empty());
    EXPECT_EQ(view->gridPanel()->title()->text(), "Chord Progression");
}

} // namespace
} // namespace quendel::app
