/*
 * Checks the MIDI export of a Voice Leader arrangement. The fixture swaps in a ScriptedPlatform,
 * so the save dialog returns a prepared path, and it records every toast the model raises. The
 * tests cover four things: the file written must equal arrangementMidiFile for the same input and
 * options; a cancel writes nothing, and an unwritable path raises an error toast; an arrangement
 * with nothing playable never opens the dialog; and the tablature's MIDI button sits beside the
 * PDF export and only emits a request.
 */
#include "app/voiceleader/arrangement_midi_export.h"

#include "app/support/scripted_platform.h"

#include "app/frame/frame_model.h"
#include "app/voiceleader/progression_tablature.h"
#include "core/engine/chord_cache.h"
#include "core/util/log.h"
#include "core/voiceleader/arrangement_midi.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/tablature_model.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

struct ArrangementMidiExportTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    ScriptedPlatform platform;
    Platform* previousPlatform = nullptr;
    LogSink previousLog;
    QStringList toasts;
    QTemporaryDir folder;

    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        // setInstance returns the platform in use before, and TearDown puts it back.
        previousPlatform = Platform::setInstance(&platform);
        model.frame().start();
        clearEntireChordCache();
        // Each toast is recorded as "type: message", so a test can check the kind and the text
        // together.
        QObject::connect(
            &model, &FrameModel::toastRequested,
            [this](const QString& m, const QString& type) { toasts << type + ": " + m; });
    }
    void TearDown() override {
        Platform::setInstance(previousPlatform);
        setLogSink(previousLog);
    }

    VoiceLeaderState& state() { return model.frame().voiceLeaderState; }

    void arrange(std::vector<std::pair<Position, ChordInSlot>> chords) {
        // The measures are reset before the chords are placed. This gives each test its own
        // progression, which is then arranged at once.
        state().measures = emptyMeasures(4, 4);
        for (const auto& [p, chord] : chords)
            state().measures[std::size_t(p.measureIndex)].slots[std::size_t(p.slotIndex)].chord =
                chord;
        smartRecalculateProgression(state(), model.frame().voiceLeader,
                                    model.frame().selectedCopedent);
    }
};

TEST_F(ArrangementMidiExportTest, SavesTheFileUnderASafeNameWithAToast) {
    arrange({{{0, 0}, {"E", "7"}}, {{1, 0}, {"A", "7"}}});
    state().loadedFileName = "Blues in E / take 2?";
    const QString path = folder.filePath("blues.mid");
    platform.saveAnswer = path;
    EXPECT_TRUE(exportArrangementMidi(model, nullptr));
    // Spaces become underscores, "/" and "?" are dropped, and " / " collapses to one underscore.
    // So "Blues in E / take 2?" becomes "Blues_in_E_take_2.mid".
    EXPECT_EQ(platform.savedDefaultName, "Blues_in_E_take_2.mid");
    EXPECT_EQ(toasts, QStringList{"success: MIDI file saved successfully!"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const ArrangementMidiInput input =
        arrangementMidiInput(state(), model.frame().voiceLeader, model.frame().selectedCopedent);
    ArrangementMidiOptions options;
    options.click = state().metronomeEnabled;
    options.title = *state().loadedFileName;
    // The expected bytes are built from the same input, with click taken from the metronome
    // setting and the title from the loaded file name.
    const auto expected = arrangementMidiFile(input, options);
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                qsizetype(expected.size())));
    // MThd is the header chunk that every standard MIDI file starts with.
    EXPECT_TRUE(bytes.startsWith("MThd"));
}

TEST_F(ArrangementMidiExportTest, CancelWritesNothingAndAnUnwritableFileSaysSo) {
    arrange({{{0, 0}, {"E", "7"}}});
    // An empty answer is a cancelled dialog. The export then returns false, writes nothing and
    // raises no toast.
    platform.saveAnswer.reset();
    EXPECT_FALSE(exportArrangementMidi(model, nullptr));
    // Without a loaded file name, the suggested name is "Voice_Leading_Arrangement.mid".
    EXPECT_EQ(platform.savedDefaultName, "Voice_Leading_Arrangement.mid");
    EXPECT_TRUE(toasts.isEmpty());

    // A path inside a folder that does not exist cannot be written, so the export fails with an
    // error toast.
    platform.saveAnswer = folder.filePath("no-such-folder/blues.mid");
    EXPECT_FALSE(exportArrangementMidi(model, nullptr));
    EXPECT_EQ(toasts, QStringList{"error: Could not write the MIDI file."});
}

TEST_F(ArrangementMidiExportTest, NothingPlayableAsksForNoFile) {
    platform.saveAnswer = folder.filePath("empty.mid");
    // The fixture's frame has no chords, so the export stops before asking for a file.
    EXPECT_FALSE(exportArrangementMidi(model, nullptr));
    EXPECT_TRUE(platform.savedDefaultName.isEmpty()) << "no save dialog";
    EXPECT_EQ(toasts, QStringList{"error: There is no playable chord to export."});
    EXPECT_FALSE(QFile::exists(folder.filePath("empty.mid")));
}

TEST_F(ArrangementMidiExportTest, TheTablatureButtonSitsBesideThePdfExportAndAsksForTheFile) {
    ProgressionTablature tablature;
    const auto refresh = [&] {
        tablature.setModel(
            buildTablature(state(), model.frame().voiceLeader, model.frame().selectedCopedent),
            model.frame().selectedCopedent, state());
    };
    refresh();
    auto* midi = tablature.findChild<QPushButton*>("tablatureExportMidi");
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->text(), "Export MIDI");
    EXPECT_FALSE(midi->isEnabled()) << "nothing to export";
    auto* pdf = tablature.findChild<QPushButton*>("tablatureExport");
    ASSERT_NE(pdf, nullptr);
    // Having the same parent puts the MIDI button in the same row as the PDF export.
    EXPECT_EQ(midi->parentWidget(), pdf->parentWidget());

    arrange({{{0, 0}, {"E", "7"}}});
    refresh();
    EXPECT_TRUE(midi->isEnabled());
    int requests = 0;
    // The button only emits midiExportRequested, and the export itself is left to whoever is
    // connected.
    QObject::connect(&tablature, &ProgressionTablature::midiExportRequested,
                     [&requests] { ++requests; });
    midi->click();
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace quendel::app
