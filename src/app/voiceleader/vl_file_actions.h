#pragma once

#include "app/voiceleader/save_cp_dialog.h"
#include "core/util/json.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace quendel::app {

class FrameModel;
class VoiceLeaderView;

// The eight buttons of the "Load and Save" box: the chord progression and Voice Leader files
// in the library (save, load), on disk (export, import) and given on the command line.
class VLFileActions : public QObject {
    Q_OBJECT
public:
    VLFileActions(FrameModel& model, VoiceLeaderView& view);

    void loadProgression(); // "Load CP": the progression menu
    void saveProgression(); // "Save CP"
    void exportProgression();
    // "Import CP"; asks for a file unless one is given.
    void importProgression(const std::optional<QString>& path = std::nullopt);
    void loadVoiceLeaderFile(); // "Load VL": the file manager
    void saveVoiceLeaderFile(); // "Save VL"
    void exportVoiceLeaderFile();
    void importVoiceLeaderFile(const std::optional<QString>& path = std::nullopt);

    // A '.vlead' or '.cprog' file opened from outside (the command line, the file manager):
    // imported like the import buttons do, with the same confirmation. Answers false for a file
    // of another kind.
    bool openFile(const QString& path);

    // Loads a progression record (catalogue or library) into the grid.
    void loadProgressionRecord(const Json& record);
    // Loads a Voice Leader record through the loading sequence.
    void loadVoiceLeaderRecord(const Json& record, const QString& droppedNote = {});

private:
    QWidget* parentWidget() const;
    void toast(const QString& message, const QString& type);

    FrameModel& model_;
    VoiceLeaderView& view_;
    // "Save CP" offers the last saved description, author, category and tags again.
    SaveCPModal::Form progressionForm_;
};

} // namespace quendel::app
