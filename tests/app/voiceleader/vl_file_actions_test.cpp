/*
 * Runs the voice leader's file actions end to end inside a full MainWindow: exporting and
 * importing .vlead arrangements, importing .cprog progressions, refusing damaged files, and
 * reading file paths from the command line. The fixture installs a ScriptedPlatform, whose
 * openAnswer and saveAnswer give the paths the file choosers return, silences logging, records
 * every toast and switches the frame to voice leader mode; TearDown puts the platform and log sink
 * back. Modal questions are answered by DialogScript objects made before the action that opens
 * them, and their texts let tests check what was shown.
 */
#include "app/voiceleader/vl_file_actions.h"

#include "app/dialogs/export_metadata_dialog.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/host/app_paths.h"
#include "app/host/main_window.h"
#include "app/host/platform.h"
#include "app/support/scripted_platform.h"
#include "app/voiceleader/unsaved_changes_dialog.h"
#include "app/voiceleader/vl_controls_panel.h"
#include "app/voiceleader/voice_leader_view.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/chord_cache.h"
#include "core/util/log.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/vl_file.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quendel::app {
namespace {

// Short names for the dialog answers handed to DialogScript.
constexpr auto accept = acceptDialog;
constexpr auto reject = rejectDialog;

struct VLFileActionsTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    ScriptedPlatform platform;
    Platform* previousPlatform = nullptr;
    LogSink previousLog;
    QStringList toasts;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;

    void SetUp() override {
        // setInstance and setLogSink return what was installed before, kept so TearDown can
        // restore both.
        previousPlatform = Platform::setInstance(&platform);
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
        // Clears the chord cache so a test cannot reuse results from an earlier one.
        clearEntireChordCache();
        // Only the message is kept; the second argument is ignored.
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
        window = std::make_unique<MainWindow>(model);
        window->resize(1400, 1000);
        window->show();
        // view() depends on this: it casts the current mode view to VoiceLeaderView, and
        // qobject_cast would give nullptr in any other mode.
        model.frame().switchMode(kModeVoiceLeader);
    }
    void TearDown() override {
        // The window is destroyed first, while the scripted platform and silent log sink are still
        // installed.
        window.reset();
        Platform::setInstance(previousPlatform);
        setLogSink(previousLog);
    }

    VoiceLeaderView* view() {
        return qobject_cast<VoiceLeaderView*>(window->frameView()->currentModeView());
    }
    VoiceLeaderState& state() { return model.frame().voiceLeaderState; }

    // A small arranged piece with a lock, a filter and a muted string.
    void arrange() {
        AppFrame& frame = model.frame();
        // Four four-slot measures with chords at measure/slot 0/0, 1/0, 2/2 and 3/0; the filter at
        // {2, 2} sits on the D minor 7 and the lock at {1, 0} on the A minor 7.
        frame.updateVoiceLeader([&](VoiceLeaderState& s) {
            s.measures = emptyMeasures(4, 4);
            s.measures[0].slots[0].chord = ChordInSlot{"C", "Major Triad"};
            s.measures[1].slots[0].chord = ChordInSlot{"A", "Minor 7"};
            s.measures[2].slots[2].chord = ChordInSlot{"D", "Minor 7"};
            s.measures[3].slots[0].chord = ChordInSlot{"G", "7"};
            s.chordIntervalFilters[{2, 2}] = {0, 3, 10};
            s.tempo = 88;
            // The arrangement is calculated before the lock and mask are set, so they are added to
            // an already calculated arrangement.
            handleCalculate(s, frame.voiceLeader, frame.selectedCopedent);
            s.lockedVoicings = {{1, 0}};
            s.maskedStrings = {3};
        });
    }

    // The QFile closes when it goes out of scope, so the bytes are written before the returned
    // path is used.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

TEST_F(VLFileActionsTest, AnExportedFileImportsBackToTheSameWork) {
    arrange();
    const VoiceLeaderState before = state();
    // The export writes to this path; savedDefaultName records the file name the export suggested.
    platform.saveAnswer = dir.filePath("song.vlead");
    DialogScript exportDialogs({[](QDialog* d) {
        auto* dialog = qobject_cast<ExportMetadataDialog*>(d);
        if (!dialog) {
            ADD_FAILURE() << "not the metadata dialog: " << d->metaObject()->className();
            d->reject();
            return;
        }
        // A name with punctuation and markup: the suggested file name drops those characters
        // ("Song_boneb.vlead") while the imported name keeps them verbatim.
        dialog->nameField()->setText("Song: <b>one</b>");
        dialog->exportButton()->click();
    }});
    view()->controls()->fileButtons()[6]->click(); // "Export VL"
    EXPECT_EQ(toasts.last(), "VL file exported successfully");
    EXPECT_EQ(platform.savedDefaultName, "Song_boneb.vlead");
    QFile written(*platform.saveAnswer);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.startsWith("{\n  \"fileType\": \"voice-leader-arrangement\""));
    // An export is filed under the Exports category.
    EXPECT_EQ(Json::parse(text.toStdString())["category"], "Exports");

    // A fresh session imports it.
    view()->runOperation([](VoiceLeaderState& s, VoiceLeader& vl, const Copedent&) {
        // Resets the grid through the view so the import below starts from a cleared session.
        return resetMeasureGrid(s, vl);
    });
    platform.openAnswer = *platform.saveAnswer;
    // Accepts the Replace Session question the import asks before overwriting the session.
    DialogScript importDialogs({accept});
    view()->controls()->fileButtons()[7]->click(); // "Import VL"
    EXPECT_TRUE(importDialogs.texts->contains("[Replace Session]"));
    // Each part the file must carry is compared with the snapshot taken before the export.
    EXPECT_EQ(state().measures, before.measures);
    EXPECT_EQ(state().voiceLeadingArrangement, before.voiceLeadingArrangement);
    EXPECT_EQ(state().chordIntervalFilters, before.chordIntervalFilters);
    EXPECT_EQ(state().lockedVoicings, before.lockedVoicings);
    EXPECT_EQ(state().maskedStrings, before.maskedStrings);
    EXPECT_EQ(state().tempo, 88);
    EXPECT_EQ(state().loadedFileName, "Song: <b>one</b>");
    EXPECT_EQ(toasts.last(), "Loaded VL arrangement: Song: <b>one</b>");
}

TEST_F(VLFileActionsTest, AFileForAnotherCopedentSwitchesOrIsBlocked) {
    arrange();
    const Copedent& other = DEFAULT_COPEDENTS()[1];
    // A record made for DEFAULT_COPEDENTS()[1]; the accepted import switches the selected copedent
    // to that one.
    Json record = createVLFileData(state(), other, {"Other", "", "", {}, ""}, 1000);
    // Indented here and compact below, so both layouts are read.
    platform.openAnswer = writeFile("other.vlead", QByteArray::fromStdString(record.dump(2)));
    DialogScript switching({accept});
    view()->fileActions()->importVoiceLeaderFile();
    EXPECT_TRUE(switching.texts->join('\n').contains(
        QString::fromStdString("✓ Auto-switching to copedent \"" + other.name + "\"")));
    EXPECT_EQ(model.frame().selectedCopedent.id, other.id);
    EXPECT_EQ(state().loadedFileName, "Other");

    // An id among no known copedents blocks the import: the dialog offers Close but no Cancel,
    // lists the work that would be lost, and loadedFileName stays "Other".
    record["arrangement"]["copedentId"] = "custom-1-unknown";
    record["name"] = "Blocked";
    platform.openAnswer = writeFile("blocked.vlead", QByteArray::fromStdString(record.dump()));
    DialogScript blocked({reject});
    view()->fileActions()->importVoiceLeaderFile();
    const QString shown = blocked.texts->join('\n');
    EXPECT_TRUE(shown.contains("❌ IMPORT BLOCKED"));
    EXPECT_TRUE(shown.contains("[Close]"));
    EXPECT_FALSE(shown.contains("[Cancel]"));
    EXPECT_TRUE(shown.contains("Current work that will be lost:"));
    EXPECT_EQ(state().loadedFileName, "Other");
}

TEST_F(VLFileActionsTest, DamagedFilesAreRefusedAndNothingChanges) {
    arrange();
    const VoiceLeaderState before = state();
    // Snapshot of the store keys, to show at the end that no refused file wrote anything.
    const auto storeKeys = store.keys();
    struct Case {
        const char* file;
        QByteArray bytes;
        QString toast;
    };
    // Each case pairs bad content with the toast it must raise; the two 5'000'001-byte cases hold
    // only spaces and get the same messages as malformed content.
    const std::vector<Case> cases = {
        {"a.vlead", "{not json",
         "Error importing VL file: Invalid file format - not a valid VL file"},
        {"b.vlead", R"({"fileType":"copedent"})",
         "Error importing VL file: Invalid VL file: Invalid file type - not a Voice Leader "
         "arrangement"},
        {"c.vlead", QByteArray(5'000'001, ' '),
         "Error importing VL file: Invalid file format - not a valid VL file"},
        {"d.cprog", R"({"name":"x"})", "Error importing progression - invalid file format"},
        {"e.cprog", QByteArray(5'000'001, ' '),
         "Error importing progression - invalid file format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // openFile returns true for the .vlead and .cprog extensions even when the content is
        // refused, and false for the .txt file at the end.
        EXPECT_TRUE(window->openFile(writeFile(c.file, c.bytes)));
        EXPECT_EQ(toasts.last(), c.toast);
        EXPECT_EQ(state().measures, before.measures);
        EXPECT_EQ(state().voiceLeadingArrangement, before.voiceLeadingArrangement);
    }
    EXPECT_EQ(store.keys(), storeKeys);
    EXPECT_FALSE(window->openFile(writeFile("f.txt", "{}")));
}

TEST_F(VLFileActionsTest, AnImportedProgressionReplacesTheGridAndDropsTheArrangementAtOnce) {
    arrange();
    // One measure: F 7 is valid, root X and type Nope are unrecognised and beat 4 is empty, so one
    // chord is kept and the toast counts two left empty.
    const QByteArray cprog = R"({"name": "Two", "measures": [{"id": 0, "slots": [
        {"beat": 1, "chord": {"root": "F", "type": "7"}},
        {"beat": 2, "chord": {"root": "X", "type": "7"}},
        {"beat": 3, "chord": {"root": "Bb", "type": "Nope"}}, {"beat": 4, "chord": null}]}],
        "tonalCenter": "F", "tempo": 100})";
    DialogScript confirm({accept});
    EXPECT_TRUE(window->openFile(writeFile("two.cprog", cprog)));
    EXPECT_TRUE(confirm.texts->contains(
        "This will replace your current Voice Leader session with \"Two\"."));
    EXPECT_TRUE(confirm.texts->contains("[Import Anyway]"));
    EXPECT_EQ(toasts.last(), "Imported progression: Two (2 unrecognised chords left empty)");
    EXPECT_EQ(getChordCount(state().measures), 1);
    EXPECT_EQ(state().tonalCenter, "F");
    EXPECT_EQ(state().tempo, 100);
    EXPECT_EQ(state().timeSignature, "4/4");
    // The old arrangement and its locks are dropped, and no calculation is left pending for the
    // new grid.
    EXPECT_TRUE(state().voiceLeadingArrangement.empty());
    EXPECT_TRUE(state().lockedVoicings.empty());
    EXPECT_FALSE(view()->hasPendingCalculation());
    EXPECT_EQ(state().loadedFileName, "Two");
}

TEST_F(VLFileActionsTest, SavingNeedsWorkToSave) {
    // The fixture starts with an empty session, so each save and export is refused with a toast
    // naming what it lacks: tablature for VL, chords for CP.
    view()->controls()->fileButtons()[5]->click(); // "Save VL"
    EXPECT_EQ(toasts.last(), "Voice Leader file must contain tablature. Please generate "
                             "tablature before saving.");
    view()->controls()->fileButtons()[1]->click(); // "Save CP"
    EXPECT_EQ(toasts.last(), "Chord Progression file must contain chords. Please add chords to "
                             "measures before saving.");
    view()->controls()->fileButtons()[2]->click(); // "Export CP"
    EXPECT_EQ(toasts.last(), "Chord Progression file must contain chords. Please add chords to "
                             "measures before exporting.");
    view()->controls()->fileButtons()[6]->click(); // "Export VL"
    EXPECT_EQ(toasts.last(), "Voice Leader file must contain tablature. Please generate "
                             "tablature before exporting.");
}

TEST(FileArguments, AreThePathsThatAreNoOptions) {
    // The program name is skipped, as is every option and the value after a bare "--data-dir", so
    // /data is dropped while song.vlead is kept; the joined "--data-dir=/x" form takes no next
    // argument.
    EXPECT_EQ(fileArguments({"quendel", "--data-dir", "/data", "song.vlead", "--data-dir=/x",
                             "-reverse", "b.cprog"}),
              (QStringList{"song.vlead", "b.cprog"}));
    // Only the program name yields an empty list.
    EXPECT_TRUE(fileArguments({"quendel"}).isEmpty());
}

} // namespace
} // namespace quendel::app
