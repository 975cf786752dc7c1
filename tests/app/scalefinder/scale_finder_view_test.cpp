/*
 * Drives a ScaleFinderView built on a FrameModel over a MemoryStore. It checks that the view's
 * labels, neck diagram, player and panels follow the model's scaleFinderState, and that user
 * actions write back into it. The ScaleView fixture starts the frame in scale-finder mode, and
 * each test builds its view through makeView, which swaps the player's output for a SoundLog so
 * plays are recorded rather than heard. Timed playback is observed by spinning the Qt event loop:
 * waitUntil polls for a condition and waitFor idles for a fixed time. Some tests destroy the view,
 * change the model and build a new view, to check what the record carries across.
 */
#include "app/scalefinder/scale_finder_view.h"

#include "app/support/wait.h"

#include "app/decipher/engaged_controls_panel.h"
#include "app/frame/frame_model.h"
#include "app/fretboard/fretboard_diagram.h"
#include "app/scalefinder/scale_player.h"
#include "app/selection/harmony_panel.h"
#include "app/selection/universal_selection_menu.h"
#include "core/copedent/default_copedents.h"
#include "core/util/log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quendel::app {
namespace {

// Runs the event loop for the whole interval in slices of at most 5 ms, whatever happens; unlike
// waitUntil it proves that nothing more occurs in that time, such as a timer-driven note after
// playback was stopped.
void waitFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The note and interval lines hold HTML markup for highlighting, so the label text is parsed as a
// rich-text document and flattened, letting tests compare "C-D-E-..." without the tags.
QString plainText(const QLabel* label) {
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

// Records what a play would sound instead of sounding it.
struct SoundLog {
    // Names passed to playNote, in order; the two numeric arguments are dropped.
    std::vector<std::string> notes;
    // One entry per startChord call, holding the chord's note names.
    std::vector<std::vector<std::string>> chords;
    // Counts stop operations that actually ran, at most one per started chord.
    int chordsStopped = 0;

    // The callbacks capture this, so the SoundLog must outlive every player given it; as a fixture
    // member it outlives the views each test builds.
    ScalePlayer::Sound sound() {
        ScalePlayer::Sound s;
        s.resume = [] {};
        s.playNote = [this](const std::string& note, double, double) { notes.push_back(note); };
        s.startChord = [this](const std::vector<std::string>& chord, double, double) {
            chords.push_back(chord);
            // The flag is shared by every copy of the returned StopOperation, so stopping more
            // than once, or through several copies, still counts the chord once.
            auto stopped = std::make_shared<bool>(false);
            return StopOperation([this, stopped] {
                if (*stopped) return;
                *stopped = true;
                ++chordsStopped;
            });
        };
        return s;
    }
};

struct ScaleView : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    QStringList toasts;
    SoundLog sound;
    // Holds the sink in place before SetUp silenced logging, so TearDown can restore it.
    LogSink previousLog;

    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        // The frame is started and put in scale-finder mode before any view exists, so every view
        // built later opens on the scale finder.
        model.frame().start();
        model.frame().switchMode(kModeScaleFinder);
        // Only the message text is kept; the second argument is ignored.
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
    }
    void TearDown() override { setLogSink(previousLog); }

    // The sound is set right after construction, before any play can start, so no view in these
    // tests reaches a real audio output.
    std::unique_ptr<ScaleFinderView> makeView() {
        auto view = std::make_unique<ScaleFinderView>(model);
        view->player()->setSound(sound.sound());
        return view;
    }
};

// With no chord context the view opens on C Ionian, with the found-scales list and chord-context
// box hidden.
TEST_F(ScaleView, ShowsTheScaleItsLinesAndItsNeck) {
    auto view = makeView();
    EXPECT_EQ(view->titleLabel()->text(), "Selected Scale: C Ionian");
    EXPECT_FALSE(view->descriptionLabel()->isHidden());
    EXPECT_FALSE(view->descriptionLabel()->text().isEmpty());
    EXPECT_EQ(plainText(view->notesLine()), "C-D-E-F-G-A-B-C");
    EXPECT_EQ(plainText(view->intervalsLine()), "R-M2-M3-P4-P5-M6-M7-R");
    EXPECT_EQ(view->diagram()->notes().size(), 70u);
    EXPECT_TRUE(view->scaleList()->isHidden());
    EXPECT_TRUE(view->contextBox()->isHidden());

    // Settings: the speed slider runs backwards; the record keeps the speed.
    EXPECT_EQ(view->speedSlider()->value(), 500);
    // Slider and shown speed move in opposite directions: 500 shows 400ms and 800 shows 100ms,
    // each pair summing to 900, and the record stores the milliseconds, not the slider position.
    EXPECT_EQ(view->speedValue()->text(), "400ms");
    view->speedSlider()->setValue(800);
    EXPECT_EQ(model.frame().scaleFinderState.scaleSpeed, 100);
    EXPECT_EQ(view->speedValue()->text(), "100ms");
    QStringList directions;
    for (int i = 0; i < view->directionBox()->count(); ++i)
        directions << view->directionBox()->itemText(i);
    EXPECT_EQ(directions, (QStringList{"Up", "Down", "Up-Down", "Down-Up", "Random"}));

    // A pedal moves the neck; the display mode reaches lines and neck.
    view->controlsPanel()->checkBox("P1")->click();
    EXPECT_EQ(model.frame().scaleFinderState.activePedals, (std::vector<std::string>{"P1"}));
    // After a pedal click the diagram's notes equal the record's notesOnFretboard, and the check
    // below makes sure that list is not simply empty.
    EXPECT_EQ(view->diagram()->notes(), model.frame().scaleFinderState.notesOnFretboard);
    EXPECT_NE(view->diagram()->notes().size(), 0u);
    // The display mode is set on the frame directly, not through a view control, and both the
    // interval line and the diagram's paint options follow it.
    setScaleDisplayMode(model.frame(), "symbols");
    EXPECT_EQ(plainText(view->intervalsLine()), "R-2nd-3rd-4th-5th-6th-7th-R");
    EXPECT_EQ(view->diagram()->paintOptions().intervalDisplayMode, "symbols");
}

TEST_F(ScaleView, PlaysOneScaleAtATimeAndHighlightsIt) {
    auto view = makeView();
    setScaleSpeed(model.frame(), 100);
    view->playButton()->click();
    EXPECT_TRUE(view->player()->isPlaying());
    // The play button stays disabled while a play lasts and is enabled again when it ends.
    EXPECT_FALSE(view->playButton()->isEnabled());

    // A second play while the first lasts is ignored.
    view->handlePlayScale("Ionian");
    // highlightIndex is -1 until a note is highlighted, and returns to -1 after the play.
    waitUntil([&] { return view->player()->highlightIndex() >= 0; });
    EXPECT_TRUE(plainText(view->notesLine()).startsWith("C-D"));
    EXPECT_TRUE(view->notesLine()->text().contains("#16a34a")) << "the sounding note is green";
    EXPECT_TRUE(view->intervalsLine()->text().contains("#2563eb"));

    waitUntil([&] { return !view->player()->isPlaying(); });
    // Exactly one pass of C Ionian, C4 to C5, is recorded, which also shows the second
    // handlePlayScale added nothing.
    EXPECT_EQ(sound.notes,
              (std::vector<std::string>{"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"}));
    // No chord sounds because no chord context was found before this play.
    EXPECT_TRUE(sound.chords.empty());
    EXPECT_TRUE(view->playButton()->isEnabled());
    EXPECT_EQ(view->player()->highlightIndex(), -1);
    EXPECT_FALSE(view->notesLine()->text().contains("#16a34a"));

    // A neck note plays at once, but not while a scale plays.
    ScalePosition note;
    note.noteName = "G4";
    // Called after the play has ended, so the note is recorded at once.
    view->playNeckNote(note);
    EXPECT_EQ(sound.notes.back(), "G4");
}

TEST_F(ScaleView, SwitchingModeStopsThePlay) {
    auto view = makeView();
    // Finding scales for C Major 7 gives the view a chord context, so playing a scale also starts
    // that chord.
    model.frame().handleFindScales("C", {"Ionian", "Lydian"}, "C Major 7");
    setScaleSpeed(model.frame(), 200);
    view->handlePlayScale("Ionian");
    ASSERT_TRUE(view->player()->isPlaying());
    ASSERT_EQ(sound.chords.size(), 1u) << "the chord the scale came from sounds under it";
    // Waiting for two notes makes sure the mode switch lands in the middle of the play.
    waitUntil([&] { return sound.notes.size() >= 2; });

    // Leaving scale-finder mode must stop the player and its chord while the view still exists.
    model.frame().switchMode(kModeFinder);
    EXPECT_FALSE(view->player()->isPlaying());
    EXPECT_EQ(sound.chordsStopped, 1);
    const std::size_t sounded = sound.notes.size();
    // At 200 ms per note, 600 ms leaves room for about three more notes if a timer were still
    // running.
    waitFor(600);
    EXPECT_EQ(sound.notes.size(), sounded) << "no note sounds after the switch";
    // Fewer than the eight notes of a full pass shows the play was cut short rather than finished.
    EXPECT_LT(sounded, 8u);
}

TEST_F(ScaleView, HarmonyChordsPlayOverAnythingPlaying) {
    auto view = makeView();
    setScaleSpeed(model.frame(), 100);
    view->handlePlayScale("Ionian");
    ASSERT_TRUE(view->player()->isPlaying());
    // The chord starts while the scale keeps playing; with no chord context found, it is the only
    // chord started.
    view->playOverChord("D Minor Triad");
    ASSERT_EQ(sound.chords.size(), 1u);
    // Waits for both the end of the play and the chord's stop, since the chord is stopped only
    // when the scale ends.
    waitUntil([&] { return !view->player()->isPlaying() && sound.chordsStopped == 1; });
    EXPECT_EQ(sound.chordsStopped, 1) << "the clicked chord stops when its scale is over";
    EXPECT_EQ(sound.notes.size(), 16u);
}

TEST_F(ScaleView, ScalesFromAChordAndThePdfButton) {
    auto view = makeView();
    view->resize(1300, 900);
    model.frame().handleFindScales("C", {"Ionian", "Lydian", "Harmonic Major"}, "C Major 7");
    EXPECT_FALSE(view->scaleList()->isHidden());
    EXPECT_FALSE(view->contextBox()->isHidden());
    EXPECT_EQ(view->contextHeading()->text(), "Scale Options for C Major 7");
    EXPECT_EQ(view->scaleCount()->text(), "3 scales available");
    ASSERT_EQ(view->scaleRadios().size(), 3);
    // The first found scale starts checked.
    EXPECT_TRUE(view->scaleRadios()[0]->isChecked());
    EXPECT_EQ(view->scalePlayButtons()[1]->toolTip(), "Play the C Lydian scale");
    // A radio click writes selectedScale into the record, and the title follows.
    view->scaleRadios()[1]->click();
    EXPECT_EQ(model.frame().scaleFinderState.selectedScale, "Lydian");
    EXPECT_EQ(view->titleLabel()->text(), "Selected Scale: C Lydian");

    // The chord volume shows only with the chord option on.
    EXPECT_TRUE(view->contextCheck()->isChecked());
    // The view is never shown, so isVisibleTo is used to ask whether the slider would be visible
    // inside the view.
    EXPECT_TRUE(view->contextVolumeSlider()->isVisibleTo(view.get()));
    view->contextCheck()->click();
    EXPECT_FALSE(model.frame().scaleFinderState.chordContextEnabled);
    EXPECT_FALSE(view->contextVolumeSlider()->isVisibleTo(view.get()));

    // PDF button.
    EXPECT_EQ(view->pdfButton()->text(), "Add to PDF Export");
    // Adding stores one ScaleExportItem and flips the button to its remove text; a second click
    // takes it out again.
    view->pdfButton()->click();
    ASSERT_EQ(model.frame().scaleExportList.size(), 1u);
    EXPECT_EQ(view->pdfButton()->text(), "Remove from PDF");
    view->pdfButton()->click();
    EXPECT_TRUE(model.frame().scaleExportList.empty());
    EXPECT_EQ(view->pdfButton()->text(), "Add to PDF Export");
    // With twenty other entries in the list, none for the current scale, the button is disabled.
    std::vector<ScaleExportItem> full(20);
    for (std::size_t i = 0; i < full.size(); ++i) {
        full[i].id = "other-" + std::to_string(i);
        full[i].rootNote = "D";
        full[i].scaleName = "Dorian";
    }
    model.frame().setScaleExportList(full);
    EXPECT_FALSE(view->pdfButton()->isEnabled());

    // Showing only the selected scale hides the list and context box but keeps the selection.
    view->showOnlySelectedButton()->click();
    EXPECT_TRUE(view->scaleList()->isHidden());
    EXPECT_TRUE(view->contextBox()->isHidden());
    EXPECT_EQ(model.frame().scaleFinderState.selectedScale, "Lydian");
}

TEST_F(ScaleView, ACopedentChangeReleasesTheControlsItLacks) {
    const std::vector<Copedent>& defaults = DEFAULT_COPEDENTS();
    model.frame().selectCopedent(defaults[2]); // seven pedals
    auto view = makeView();
    view->controlsPanel()->checkBox("P6")->click();
    view->controlsPanel()->checkBox("P7")->click();
    ASSERT_EQ(model.frame().scaleFinderState.activePedals, (std::vector<std::string>{"P6", "P7"}));
    // Cleared so that only the toast from the copedent change is checked.
    toasts.clear();

    // Three pedals: P6 and P7 go, the neck is open again and the ticks belong to this copedent.
    model.frame().selectCopedent(defaults[0]);
    EXPECT_EQ(toasts,
              QStringList{"The pedals and levers not on Varo E9 3P-5KL-1HS were released."});
    EXPECT_TRUE(model.frame().scaleFinderState.activePedals.empty());
    EXPECT_EQ(view->diagram()->notes().size(), 70u) << "C Ionian on the open E9 neck";
    // None of the new copedent's pedal boxes carries over a tick from the old one.
    for (QCheckBox* box : view->controlsPanel()->checkBoxes(ControlKind::Pedal))
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    view->controlsPanel()->checkBox("P1")->click();
    EXPECT_EQ(model.frame().scaleFinderState.activePedals, (std::vector<std::string>{"P1"}));
    // The export item copies the pedals active at that moment, so P1 from the new copedent is
    // saved with it.
    view->pdfButton()->click();
    ASSERT_EQ(model.frame().scaleExportList.size(), 1u);
    EXPECT_EQ(model.frame().scaleExportList[0].activePedals, (std::vector<std::string>{"P1"}));

    // A change made while another mode is shown is found when the mode is shown again.
    view.reset();
    model.frame().switchMode(kModeFinder);
    Copedent noPedals = defaults[0];
    noPedals.id = "custom-no-pedals";
    noPedals.name = "No Pedals";
    noPedals.pedals.clear();
    model.frame().selectCopedent(noPedals);
    model.frame().switchMode(kModeScaleFinder);
    // Clearing after the switch back means the expected toast can only come from building the
    // view, so the release is made when the view is constructed.
    toasts.clear();
    view = makeView();
    EXPECT_TRUE(model.frame().scaleFinderState.activePedals.empty());
    EXPECT_EQ(toasts, QStringList{"The pedals and levers not on No Pedals were released."});
}

TEST_F(ScaleView, TheListMarksTheScaleChosenInTheDialog) {
    auto view = makeView();
    model.frame().handleFindScales("C", {"Ionian", "Lydian", "Harmonic Major"}, "C Major 7");
    ASSERT_EQ(view->scaleRadios().size(), 3);
    ASSERT_TRUE(view->scaleRadios()[0]->isChecked());
    // Collects the scaleName property of each checked radio, so the checked set can be compared,
    // including when it is empty.
    auto checked = [&] {
        QStringList names;
        for (QRadioButton* radio : view->scaleRadios())
            if (radio->isChecked()) names << radio->property("scaleName").toString();
        return names;
    };

    // Accepting an item in the search dialog selects that scale, and the matching radio follows.
    view->openSearchDialog();
    ASSERT_NE(view->selectionMenu(), nullptr);
    view->selectionMenu()->acceptItem("Lydian");
    EXPECT_EQ(checked(), QStringList{"Lydian"});

    // A scale outside the list leaves no radio on; the list stays.
    view->openSearchDialog();
    // Dorian is not among the found scales.
    view->selectionMenu()->acceptItem("Dorian");
    EXPECT_EQ(model.frame().scaleFinderState.selectedScale, "Dorian");
    EXPECT_FALSE(view->scaleList()->isHidden());
    EXPECT_EQ(checked(), QStringList{});

    // The radios still choose one at a time afterwards.
    view->scaleRadios()[2]->click();
    view->scaleRadios()[0]->click();
    EXPECT_EQ(checked(), QStringList{"Ionian"});
    EXPECT_EQ(model.frame().scaleFinderState.selectedScale, "Ionian");
}

TEST_F(ScaleView, TheHarmonyTogglesStayWithTheMode) {
    auto view = makeView();
    // Both toggles write into the record: sevenths on, Roman off.
    view->harmonyPanel()->seventhsButton()->click();
    view->harmonyPanel()->romanButton()->click();
    EXPECT_TRUE(model.frame().scaleFinderState.harmonyIncludeSevenths);
    EXPECT_FALSE(model.frame().scaleFinderState.harmonyShowRoman);

    // Another mode and back: the view is built anew on the record.
    view.reset();
    model.frame().switchMode(kModeDecipher);
    model.frame().switchMode(kModeScaleFinder);
    view = makeView();
    HarmonyPanel* harmony = view->harmonyPanel();
    EXPECT_EQ(harmony->seventhsButton()->text(), "7th Chords");
    EXPECT_EQ(harmony->romanButton()->text(), "Nashville");
    ASSERT_FALSE(harmony->chordButtons().isEmpty());
    // With sevenths and Nashville labels on, the first chord of C Ionian is C Major 7, labelled 1.
    EXPECT_EQ(harmony->chordButtons().front()->property("chordName").toString(), "C Major 7");
    EXPECT_EQ(harmony->chordButtons().front()->property("degreeLabel").toString(), "1");

    // Reset brings back triads and Roman numerals, and the open neck.
    model.frame().resetCurrentMode();
    EXPECT_EQ(view->diagram()->notes().size(), 70u);
    EXPECT_EQ(harmony->seventhsButton()->text(), "Triads");
    EXPECT_EQ(harmony->romanButton()->text(), "Roman");
    EXPECT_EQ(harmony->chordButtons().front()->property("chordName").toString(), "C Major Triad");
}

} // namespace
} // namespace quendel::app
