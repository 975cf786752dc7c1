/*
 * Exports the Voice Leader arrangement as a MIDI file. It turns the current state, the Voice
 * Leader data and the selected copedent into MIDI bytes, then asks the platform for a save path.
 * It writes the bytes through the atomic writer and reports the outcome as a toast. It returns
 * false on empty output, on a cancelled dialog and on a failed write.
 */
#include "app/voiceleader/arrangement_midi_export.h"

#include "app/frame/frame_model.h"
#include "app/host/platform.h"
#include "app/widgets/view_parts.h"
#include "core/util/log.h"
#include "core/voiceleader/arrangement_midi.h"

#include <QByteArray>
#include <QString>

namespace quendel::app {

bool exportArrangementMidi(FrameModel& model, QWidget* parent) {
    AppFrame& frame = model.frame();
    const VoiceLeaderState& state = frame.voiceLeaderState;
    ArrangementMidiOptions options;
    options.click = state.metronomeEnabled;
    // The title is empty when no file name is loaded.
    options.title = state.loadedFileName.value_or("");
    const ArrangementMidiInput input =
        arrangementMidiInput(state, frame.voiceLeader, frame.selectedCopedent);
    const std::vector<std::uint8_t> bytes = arrangementMidiFile(input, options);
    // Empty output means there is no playable chord, so the save dialog is never opened.
    if (bytes.empty()) {
        model.showToast(QStringLiteral("There is no playable chord to export."),
                        QStringLiteral("error"));
        return false;
    }
    // If the loaded name is missing or empty, the fallback name is used. Either way the name goes
    // through midiFileName to form the suggested file name.
    const std::string name = state.loadedFileName && !state.loadedFileName->empty()
                                 ? *state.loadedFileName
                                 : std::string("Voice Leading Arrangement");
    const auto path = Platform::instance().saveFileName(
        parent, QStringLiteral("Export MIDI"), fromStd(midiFileName(name)),
        FileFilter{QStringLiteral("MIDI files"), {"mid"}});
    // A cancelled dialog returns false without a toast.
    if (!path) return false;
    QString error;
    // The size is passed explicitly, so QByteArray copies exactly that many bytes, including any
    // zero bytes in the MIDI data.
    if (!writeFileAtomically(
            *path, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
            &error)) {
        // The path and error text go only to the log; the toast stays short.
        logMessage("Could not write the MIDI file " + path->toStdString() + ": " +
                   error.toStdString());
        model.showToast(QStringLiteral("Could not write the MIDI file."), QStringLiteral("error"));
        return false;
    }
    model.showToast(QStringLiteral("MIDI file saved successfully!"), QStringLiteral("success"));
    return true;
}

} // namespace quendel::app
