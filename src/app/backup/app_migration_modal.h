#pragma once

#include "core/backup/app_migration_system.h"
#include "core/util/json.h"

#include <QDialog>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace quendel::app {

class FrameModel;

// The whole-setup backup: exports every customization of the store into one '.quendelbackup'
// file, and merges such a file back after a preview of what it will do. While open it keeps its
// tab, the summary of the last export and the chosen file with its conflict report.
class AppMigrationModal : public QDialog {
    Q_OBJECT
public:
    enum class Tab { Export, Import };

    // A migration file read and checked against the store, waiting for "Import App Data".
    struct SelectedFile {
        QString name;    // the file's name without its folder
        qint64 size = 0; // bytes
        Json data;
        ConflictReport conflicts;
    };

    explicit AppMigrationModal(FrameModel& model, QWidget* parent = nullptr);

    void showTab(Tab tab);
    Tab currentTab() const { return tab_; }

    // Asks for the backup's name, gathers the store's data and writes the file the user chooses.
    void exportAppData();
    // Reads the file the user chooses (unless one is given) and checks it against the store.
    void chooseMigrationFile(const std::optional<QString>& path = std::nullopt);
    // Shows the preview of the chosen file and, when confirmed, imports it.
    void importSelectedFile();

    const std::optional<ExportSummary>& lastExportSummary() const { return lastExport_; }
    const std::optional<SelectedFile>& selectedFile() const { return selected_; }
    bool isExporting() const { return exporting_; }
    bool isImporting() const { return importing_; }

    QPushButton* exportTabButton() const { return exportTab_; }
    QPushButton* importTabButton() const { return importTab_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* chooseFileButton() const { return choose_; }
    QPushButton* importButton() const { return import_; }
    QFrame* exportSummaryBox() const { return summaryBox_; }
    QFrame* selectedFileBox() const { return fileBox_; }

    int exec() override;

private:
    QWidget* buildExportPage();
    QWidget* buildImportPage();
    void showExportState();
    void showImportState();
    void refuseFile(const std::string& reason);
    void importFile();

    FrameModel& model_;
    Tab tab_ = Tab::Export;
    std::optional<ExportSummary> lastExport_;
    std::optional<SelectedFile> selected_;
    bool exporting_ = false;
    bool importing_ = false;

    QPushButton* exportTab_ = nullptr;
    QPushButton* importTab_ = nullptr;
    QPushButton* close_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPushButton* export_ = nullptr;
    QFrame* summaryBox_ = nullptr;
    QPushButton* choose_ = nullptr;
    QFrame* fileBox_ = nullptr;
    QPushButton* import_ = nullptr;
};

} // namespace quendel::app
