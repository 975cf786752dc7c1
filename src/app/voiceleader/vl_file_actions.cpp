/*
 * Carries out the Load, Save, Export and Import actions for chord progressions and Voice Leader
 * files. openFile sends a path to the matching import by its extension. Each action first checks
 * the current state through FrameModel. It then opens the matching dialog or the platform file
 * picker. Finally it either writes the record as indented JSON with writeFileAtomically, or stops
 * playback and replaces the session through view_.runOperation. Storage objects are created per
 * call over model_.store(). Toasts from dialogs are forwarded to model_.showToast.
 */
#include "app/voiceleader/vl_file_actions.h"

#include "app/dialogs/export_metadata_dialog.h"
#include "app/frame/frame_model.h"
#include "app/host/platform.h"
#include "app/voiceleader/progression_menu.h"
#include "app/voiceleader/save_cp_dialog.h"
#include "app/voiceleader/save_vl_dialog.h"
#include "app/voiceleader/unsaved_changes_dialog.h"
#include "app/voiceleader/vl_file_manager.h"
#include "app/voiceleader/voice_leader_view.h"
#include "core/files/file_kinds.h"
#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_loading.h"
#include "core/voiceleader/vl_file_storage.h"

#include <QDate>
#include <QFileInfo>

namespace quendel::app {

namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

FileFilter voiceLeaderFilter() {
    // Both file kinds also accept .json in the pickers.
    return {QStringLiteral("Voice Leader Files"),
            {QStringLiteral("vlead"), QStringLiteral("json")}};
}

FileFilter progressionFilter() {
    return {QStringLiteral("Chord Progression Files"),
            {QStringLiteral("cprog"), QStringLiteral("json")}};
}

// Missing tags become an empty list. The category comes from the caller: the CP default for
// progressions and kVLExportCategory for VL files.
FileMetadata metadataFrom(const ExportMetadata& m, const std::string& category) {
    return {m.name, m.description, m.author, m.tags.value_or(std::vector<std::string>{}), category};
}

// The note on chords of a file that were left empty because they were no chords.
QString droppedNoteFor(int dropped) {
    // Zero or fewer gives no note, leaving the message unchanged. A count of 1 gives " (1
    // unrecognised chord left empty)", and 3 gives "(3 unrecognised chords left empty)".
    if (dropped <= 0) return {};
    return QStringLiteral(" (%1 unrecognised chord%2 left empty)")
        .arg(dropped)
        .arg(dropped == 1 ? "" : "s");
}

QString today() {
    // The date is in ISO form (year-month-day), used in default export names.
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

VLFileActions::VLFileActions(FrameModel& model, VoiceLeaderView& view)
    : QObject(&view), model_(model), view_(view) {}

QWidget* VLFileActions::parentWidget() const {
    // Dialogs are parented to the view's top-level window.
    return view_.window();
}

void VLFileActions::toast(const QString& message, const QString& type) {
    model_.showToast(message, type);
}

// --- chord progressions ---

void VLFileActions::loadProgression() {
    CPFileStorage storage(model_.store());
    ProgressionSelectionMenu menu(storage, parentWidget());
    connect(&menu, &ProgressionSelectionMenu::toastRequested, this, &VLFileActions::toast);
    std::optional<Json> chosen;
    connect(&menu, &ProgressionSelectionMenu::progressionSelected, this,
            [&chosen](const Json& record) { chosen = record; });
    menu.exec();
    if (chosen) loadProgressionRecord(*chosen);
}

void VLFileActions::loadProgressionRecord(const Json& record) {
    const ProgressionToLoad progression = progressionFromRecord(record);
    // A record without a name loads with an empty name after "Loaded saved progression: ".
    const QString name = fromStd(progression.name.value_or(""));
    // Playback stops before runOperation replaces the progression.
    view_.stopPlayback();
    view_.runOperation([&](VoiceLeaderState& s, VoiceLeader& voiceLeader, const Copedent&) {
        return loadProgressionIntoState(s, voiceLeader, progression,
                                        "Loaded saved progression: " + name.toStdString());
    });
}

void VLFileActions::saveProgression() {
    const VoiceLeaderState& state = model_.frame().voiceLeaderState;
    // With no chords at all, the save is refused before any dialog opens.
    if (getChordCount(state.measures) == 0) {
        toast(QStringLiteral("Chord Progression file must contain chords. Please add chords to "
                             "measures before saving."),
              QStringLiteral("error"));
        return;
    }
    CPFileStorage storage(model_.store());
    const QString defaultName = state.loadedFileName
                                    ? fromStd(*state.loadedFileName)
                                    : QStringLiteral("Progression_%1").arg(nowMillis());
    SaveCPModal dialog(
        storage,
        [this](const FileMetadata& metadata) {
            // The record is built when the dialog asks for it, so it reflects the state at save
            // time.
            return createCPFileData(model_.frame().voiceLeaderState, metadata, nowMillis());
        },
        defaultName, parentWidget());
    connect(&dialog, &SaveCPModal::toastRequested, this, &VLFileActions::toast);
    // progressionForm_ carries the form between opens. It is restored before exec() and stored
    // afterwards, whether the user saved or cancelled.
    dialog.setForm(progressionForm_);
    dialog.exec();
    progressionForm_ = dialog.form();
}

void VLFileActions::exportProgression() {
    const VoiceLeaderState& state = model_.frame().voiceLeaderState;
    if (getChordCount(state.measures) == 0) {
        toast(QStringLiteral("Chord Progression file must contain chords. Please add chords to "
                             "measures before exporting."),
              QStringLiteral("error"));
        return;
    }
    ExportMetadataOptions options;
    options.title = QStringLiteral("Export Chord Progression");
    options.fileType = QStringLiteral("CP");
    options.showTags = true;
    options.defaultName = state.loadedFileName ? fromStd(*state.loadedFileName)
                                               : QStringLiteral("Progression_") + today();
    const auto metadata = ExportMetadataDialog::ask(parentWidget(), options);
    if (!metadata) return;
    const Json record = createCPFileData(model_.frame().voiceLeaderState,
                                         metadataFrom(*metadata, CP_DEFAULT_CATEGORY), nowMillis());
    const auto path = Platform::instance().saveFileName(
        parentWidget(), QStringLiteral("Export Chord Progression"),
        fromStd(generateFileName("chordProgression", metadata->name)), progressionFilter());
    // Cancelling the file picker ends the export with no toast.
    if (!path) return;
    QString error;
    // The error text goes only to the log; the user sees a generic failure toast.
    if (!writeFileAtomically(*path, QByteArray::fromStdString(record.dump(2)), &error)) {
        logMessage("Error exporting progression: " + error.toStdString());
        toast(QStringLiteral("Error exporting progression"), QStringLiteral("error"));
        return;
    }
    toast(QStringLiteral("Exported progression: ") + fromStd(metadata->name),
          QStringLiteral("success"));
}

void VLFileActions::importProgression(const std::optional<QString>& given) {
    // A given path, as from openFile, skips the picker.
    const auto path = given ? given
                            : Platform::instance().openFileName(
                                  parentWidget(), QStringLiteral("Import Chord Progression"),
                                  progressionFilter());
    if (!path) return;
    QString readError;
    const auto bytes = readUserFile(*path, &readError, kMaxExchangeFileBytes);
    // A read failure produces a check with no record, so it shows the same "invalid file format"
    // toast as a malformed file.
    const FileCheck check =
        bytes ? readCPFileText(std::string_view(bytes->constData(), std::size_t(bytes->size())))
              : FileCheck{std::nullopt, "", 0, {}};
    if (!check.record) {
        toast(QStringLiteral("Error importing progression - invalid file format"),
              QStringLiteral("error"));
        return;
    }
    ProgressionToLoad progression = progressionFromRecord(*check.record);
    // "Untitled" is used only for display. The stored name is filled from the file name further
    // down.
    const QString shownName = progression.name ? fromStd(*progression.name) : "Untitled";
    // The user sees a summary of the work about to be replaced. Declining leaves the session
    // untouched.
    if (!UnsavedChangesDialog::ask(
            parentWidget(), QStringLiteral("Import Chord Progression"),
            QStringLiteral("This will replace your current Voice Leader session with \"%1\".")
                .arg(shownName),
            getWorkSummary(model_.frame().voiceLeaderState), QStringLiteral("Import Anyway"),
            QStringLiteral("Cancel"), UnsavedChangesDialog::Style::Danger))
        return;
    // Runs only after confirmation. For example, "My Song.v2.cprog" gives the name "My Song.v2".
    if (!progression.name) progression.name = QFileInfo(*path).completeBaseName().toStdString();
    const std::string message = "Imported progression: " + shownName.toStdString() +
                                droppedNoteFor(check.droppedChords).toStdString();
    view_.stopPlayback();
    view_.runOperation([&](VoiceLeaderState& s, VoiceLeader& voiceLeader, const Copedent&) {
        return loadProgressionIntoState(s, voiceLeader, progression, message);
    });
}

// --- Voice Leader files ---

void VLFileActions::saveVoiceLeaderFile() {
    const VoiceLeaderState& state = model_.frame().voiceLeaderState;
    // A VL file needs a generated arrangement, not just chords.
    if (state.voiceLeadingArrangement.empty()) {
        toast(QStringLiteral("Voice Leader file must contain tablature. Please generate tablature "
                             "before saving."),
              QStringLiteral("error"));
        return;
    }
    VLFileStorage storage(model_.store());
    const QString defaultName =
        state.loadedFileName ? fromStd(*state.loadedFileName)
                             : QStringLiteral("VL Arrangement ") +
                                   QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    SaveVLModal dialog(
        storage,
        [this](const FileMetadata& metadata) {
            return createVLFileData(model_.frame().voiceLeaderState,
                                    model_.frame().selectedCopedent, metadata, nowMillis());
        },
        defaultName, parentWidget());
    connect(&dialog, &SaveVLModal::toastRequested, this, &VLFileActions::toast);
    // Only on a successful save does the saved name become loadedFileName, so later saves and
    // exports default to it.
    connect(&dialog, &SaveVLModal::saved, this, [this](const QString& name) {
        model_.frame().updateVoiceLeader(
            [&](VoiceLeaderState& s) { s.loadedFileName = name.toStdString(); });
    });
    dialog.exec();
}

void VLFileActions::loadVoiceLeaderFile() {
    VLFileStorage storage(model_.store());
    const AppFrame& frame = model_.frame();
    VLFileModal manager(storage, frame.selectedCopedent, frame.allCopedents(), parentWidget());
    connect(&manager, &VLFileModal::toastRequested, this, &VLFileActions::toast);
    std::optional<Json> chosen;
    connect(&manager, &VLFileModal::loadRequested, this,
            [&chosen](const Json& record) { chosen = record; });
    manager.exec();
    if (chosen) loadVoiceLeaderRecord(*chosen);
}

void VLFileActions::loadVoiceLeaderRecord(const Json& record, const QString& droppedNote) {
    // The start time is taken before playback stops and is handed to the load.
    const std::int64_t started = nowMillis();
    // Playback stops before anything of the current work is replaced.
    view_.stopPlayback();
    view_.runOperation(
        [&](VoiceLeaderState& s, VoiceLeader& voiceLeader, const Copedent& copedent) {
            VLUpdate update = executeProgressiveVLLoad(s, voiceLeader, copedent, record, started);
            // The dropped-chord note is appended only to the update's success toasts.
            if (!droppedNote.isEmpty())
                for (auto& t : update.toasts)
                    if (t.type == "success") t.message += droppedNote.toStdString();
            return update;
        });
}

void VLFileActions::exportVoiceLeaderFile() {
    const VoiceLeaderState& state = model_.frame().voiceLeaderState;
    if (state.voiceLeadingArrangement.empty()) {
        toast(QStringLiteral("Voice Leader file must contain tablature. Please generate tablature "
                             "before exporting."),
              QStringLiteral("error"));
        return;
    }
    ExportMetadataOptions options;
    options.title = QStringLiteral("Export Voice Leader File");
    options.fileType = QStringLiteral("VL");
    options.showTags = true;
    options.defaultName =
        state.loadedFileName ? fromStd(*state.loadedFileName) : QStringLiteral("VL_") + today();
    const auto metadata = ExportMetadataDialog::ask(parentWidget(), options);
    if (!metadata) return;
    const Json record =
        createVLFileData(model_.frame().voiceLeaderState, model_.frame().selectedCopedent,
                         metadataFrom(*metadata, kVLExportCategory), nowMillis());
    const auto path = Platform::instance().saveFileName(
        parentWidget(), QStringLiteral("Export Voice Leader File"),
        fromStd(generateFileName("voiceLeader", metadata->name)), voiceLeaderFilter());
    if (!path) return;
    QString error;
    if (!writeFileAtomically(*path, QByteArray::fromStdString(record.dump(2)), &error)) {
        logMessage("Failed to export VL file: " + error.toStdString());
        toast(QStringLiteral("Failed to export VL file"), QStringLiteral("error"));
        return;
    }
    toast(QStringLiteral("VL file exported successfully"), QStringLiteral("success"));
}

void VLFileActions::importVoiceLeaderFile(const std::optional<QString>& given) {
    const auto path = given ? given
                            : Platform::instance().openFileName(
                                  parentWidget(), QStringLiteral("Import Voice Leader File"),
                                  voiceLeaderFilter());
    if (!path) return;
    QString readError;
    const auto bytes = readUserFile(*path, &readError, kMaxExchangeFileBytes);
    FileCheck check;
    if (!bytes) {
        // A file over the size limit is refused as no VL file; one that cannot be read says so.
        check.error = QFileInfo(*path).size() > qint64(kMaxExchangeFileBytes)
                          ? "Invalid file format - not a valid VL file"
                          : "Error reading file";
    } else {
        check = readVLFileText(std::string_view(bytes->constData(), std::size_t(bytes->size())));
    }
    if (!check.record) {
        toast(QStringLiteral("Error importing VL file: ") + fromStd(check.error),
              QStringLiteral("error"));
        return;
    }
    const Json& record = *check.record;
    AppFrame& frame = model_.frame();
    const CopedentMatch match =
        validateCopedentMatch(record, frame.selectedCopedent, frame.allCopedents());
    const QString fileName = fromStd(record["name"].get<std::string>());
    const QString copedentName = fromStd(match.fileCopedentName);
    const WorkSummary summary = getWorkSummary(frame.voiceLeaderState);
    const QString title = QStringLiteral("Import Voice Leader File");
    const QString replace =
        QStringLiteral("This will replace your entire Voice Leader session with \"%1\".")
            .arg(fileName);
    // A missing copedent, or a file with no copedent information, stops the import. The dialog
    // offers only Close, and the function returns whatever the answer.
    if (match.reason == "copedent_not_found" || match.reason == "no_copedent_info") {
        UnsavedChangesDialog::ask(
            parentWidget(), title,
            QStringLiteral("❌ IMPORT BLOCKED\n\nThis file requires copedent \"%1\" which is not "
                           "in your system.\n\nYou MUST import this copedent before loading this "
                           "Voice Leader file. Loading with the wrong copedent will produce "
                           "incorrect chord voicings.")
                .arg(copedentName),
            summary, QStringLiteral("Close"), QString(), UnsavedChangesDialog::Style::Blocked);
        return;
    }
    // A mismatch means the file's copedent exists but is not selected. The message then adds the
    // auto-switch notice. Other reasons use the plain replace message.
    const bool mismatch = match.reason == "copedent_mismatch";
    const QString message =
        mismatch ? replace + QStringLiteral("\n\n✓ Auto-switching to copedent \"%1\"\nThe required "
                                            "copedent was found in your system and will be "
                                            "automatically selected.")
                                 .arg(copedentName)
                 : replace;
    if (!UnsavedChangesDialog::ask(parentWidget(), title, message, summary,
                                   QStringLiteral("Replace Session"), QStringLiteral("Cancel"),
                                   UnsavedChangesDialog::Style::Normal))
        return;
    // The switch happens only after confirmation and before loading, so the load runs against the
    // file's copedent. Playback stops first because the copedent changes underneath it.
    if (mismatch && match.fileCopedent) {
        view_.stopPlayback();
        frame.selectCopedent(*match.fileCopedent);
        toast(QStringLiteral("Switched to copedent \"%1\" for this file.").arg(copedentName),
              QStringLiteral("info"));
    }
    // loadVoiceLeaderRecord stops playback again, which covers the case where no switch was made.
    loadVoiceLeaderRecord(record, droppedNoteFor(check.droppedChords));
}

bool VLFileActions::openFile(const QString& path) {
    // The suffix check ignores case. Only .vlead and .cprog are accepted here, although the
    // pickers also allow .json; any other suffix returns false.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vlead")) {
        importVoiceLeaderFile(path);
        return true;
    }
    if (suffix == QLatin1String("cprog")) {
        importProgression(path);
        return true;
    }
    return false;
}

} // namespace quendel::app
