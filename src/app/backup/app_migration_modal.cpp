/*
 * A modal dialog with Export and Import tabs that moves all stored app data through one backup
 * file. Export asks for metadata, builds the record from the model's store, writes it to a chosen
 * path and shows a summary. Import reads and checks a chosen file, shows the counts it states
 * about itself, confirms through a preview that lists conflicts, imports, then reloads the model.
 * While either runs, the exporting_ and importing_ flags (set through BusyScope) disable the
 * buttons on both tabs. After every change, showExportState and showImportState rebuild the pages
 * from lastExport_ and selected_.
 */
#include "app/backup/app_migration_modal.h"
#include "app/widgets/view_parts.h"

#include "app/backup/import_preview_dialog.h"
#include "app/dialogs/export_metadata_dialog.h"
#include "app/frame/frame_model.h"
#include "app/host/platform.h"
#include "app/style/theme.h"
#include "app/widgets/backdrop.h"
#include "core/files/file_kinds.h"
#include "core/util/clock.h"
#include "core/util/log.h"

#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QSysInfo>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>
#include <string_view>

namespace quendel::app {
namespace {

// Fill colour of the checked tab and of the choose button.
const QColor kAccent("#2563eb");

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

void clearLayout(QLayout* layout) {
    // Each item's widget is deleted along with the item, so the labels from the previous state do
    // not pile up.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// '12.3 KB'
QString kilobytes(qint64 bytes) {
    // Example: 12620 bytes gives '12.3 KB'.
    return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1) + " KB";
}

// The chooser offers the backup kind's extension ('.quendelbackup').
FileFilter backupFilter() {
    // The accept attribute starts with a dot; mid(1) leaves the bare extension for the filter.
    return {"Quendel Backup", {QString::fromStdString(getFileAcceptAttribute("migration")).mid(1)}};
}

// The backup's name made safe for a file name. A kind without an extension of its own is
// written as '<safe name>.json', so the safe name is that without its '.json'; a name with
// nothing usable falls back to the dated backup name.
QString suggestedFileName(const std::string& name) {
    constexpr std::string_view kPlainSuffix = ".json";
    std::string safe = generateFileName("backupName", name);
    if (safe.size() >= kPlainSuffix.size() &&
        std::string_view(safe).substr(safe.size() - kPlainSuffix.size()) == kPlainSuffix)
        safe.resize(safe.size() - kPlainSuffix.size());
    // The name is empty only when the generated name was empty or exactly '.json'.
    if (safe.empty()) return q(generateFileName("migration", name));
    return q(safe + getFileAcceptAttribute("migration"));
}

// A count the file states about itself; nothing when it is missing or no whole number.
std::optional<long long> statedCount(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // 2^40 is the limit passed to wholeNumber; a negative result becomes nothing, which callers
    // show as 'Unknown' or 0.
    auto count = wholeNumber(*it, 1LL << 40);
    if (count && *count < 0) return std::nullopt;
    return count;
}

const Json& member(const Json& object, const char* key) {
    // A static null value is returned for a missing key or a non-object, so lookups such as
    // metadata then dataTypes can chain without checks.
    static const Json kNone;
    if (!object.is_object()) return kNone;
    const auto it = object.find(key);
    return it == object.end() ? kNone : static_cast<const Json&>(*it);
}

// Sets a flag for the length of a scope.
class BusyScope {
public:
    // changed runs on entry and on exit, so the buttons switch to the busy state and back. The
    // destructor also runs on early returns and exceptions, so the flag cannot stay set.
    BusyScope(bool& flag, std::function<void()> changed)
        : flag_(flag), changed_(std::move(changed)) {
        flag_ = true;
        changed_();
    }
    ~BusyScope() {
        flag_ = false;
        changed_();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
    std::function<void()> changed_;
};

} // namespace

// The signal connections come after both pages are built, because export_, choose_ and import_ are
// created there. The last three calls select Export and fill both pages from the empty state.
AppMigrationModal::AppMigrationModal(FrameModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName("appMigrationModal");
    const QString title = QString::fromUtf8("💾 App Migration System");
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->addWidget(wrappedLabel(title, this, "font-size: 18px; font-weight: 700;"), 1);
    close_ = new QPushButton(QString::fromUtf8("×"), this);
    close_->setObjectName("migrationClose");
    close_->setFlat(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setToolTip("Close");
    close_->setStyleSheet("QPushButton { border: none; font-size: 20px; color: #6b7280; }"
                          "QPushButton:hover { color: #111827; }");
    head->addWidget(close_);
    layout->addLayout(head);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(4);
    // A click toggles the check itself; showTab then sets both tabs again, so clicking the current
    // tab leaves it checked.
    auto tabButton = [this](const QString& text, const QString& name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(
            QString("QPushButton { background: #f3f4f6; color: #4b5563; border: none;"
                    " border-radius: 7px; padding: 8px 18px; font-weight: 600; }"
                    "QPushButton:hover { background: #e5e7eb; color: #1f2937; }"
                    "QPushButton:checked { background: %1; color: white; }")
                .arg(kAccent.name()));
        return button;
    };
    exportTab_ = tabButton(QString::fromUtf8("📤 Export"), "migrationExportTab");
    importTab_ = tabButton(QString::fromUtf8("📥 Import"), "migrationImportTab");
    tabs->addWidget(exportTab_, 1);
    tabs->addWidget(importTab_, 1);
    layout->addLayout(tabs);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildExportPage());
    pages_->addWidget(buildImportPage());
    layout->addWidget(pages_, 1);

    auto* footer = wrappedLabel(
        "Migration files contain ALL your app customizations. Keep them safe for backup purposes.",
        this, "color: #6b7280; font-size: 12px;");
    footer->setObjectName("migrationFooter");
    footer->setAlignment(Qt::AlignCenter);
    layout->addWidget(footer);

    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(exportTab_, &QPushButton::clicked, this, [this] { showTab(Tab::Export); });
    connect(importTab_, &QPushButton::clicked, this, [this] { showTab(Tab::Import); });
    connect(export_, &QPushButton::clicked, this, &AppMigrationModal::exportAppData);
    connect(choose_, &QPushButton::clicked, this, [this] { chooseMigrationFile(); });
    connect(import_, &QPushButton::clicked, this, &AppMigrationModal::importSelectedFile);

    showTab(Tab::Export);
    showExportState();
    showImportState();
}

QWidget* AppMigrationModal::buildExportPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(wrappedLabel("Export Complete App Data", page,
                                   "font-size: 15px; font-weight: 700; color: #1f2937;"));
    layout->addWidget(wrappedLabel(
        "Export ALL your customizations into a single file for backup, device migration, or "
        "sharing.",
        page, "color: #374151;"));
    layout->addWidget(wrappedLabel("This includes copedents, progressions, favorites, and "
                                   "preferences.",
                                   page, "color: #6b7280;"));
    export_ = new QPushButton(page);
    export_->setObjectName("migrationExport");
    export_->setCursor(Qt::PointingHandCursor);
    export_->setStyleSheet(filledButtonStyle(QColor("#16a34a")));
    layout->addWidget(export_);

    summaryBox_ = tintedBox("migrationExportSummary", "#f0fdf4", "#bbf7d0", page);
    layout->addWidget(summaryBox_);
    layout->addStretch();
    return page;
}

QWidget* AppMigrationModal::buildImportPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(wrappedLabel("Import App Data", page,
                                   "font-size: 15px; font-weight: 700; color: #1f2937;"));
    layout->addWidget(wrappedLabel("Import a migration file to restore or merge app data.", page,
                                   "color: #374151;"));
    layout->addWidget(wrappedLabel("Existing data will be preserved unless there are conflicts.",
                                   page, "color: #6b7280;"));
    choose_ = new QPushButton(QString::fromUtf8("📁 Choose Migration File"), page);
    choose_->setObjectName("migrationChooseFile");
    choose_->setCursor(Qt::PointingHandCursor);
    choose_->setStyleSheet(filledButtonStyle(kAccent));
    layout->addWidget(choose_);

    fileBox_ = tintedBox("migrationSelectedFile", "#eff6ff", "#bfdbfe", page);
    layout->addWidget(fileBox_);
    import_ = new QPushButton(page);
    import_->setObjectName("migrationImport");
    import_->setCursor(Qt::PointingHandCursor);
    import_->setStyleSheet(filledButtonStyle(QColor("#16a34a")));
    layout->addWidget(import_);
    layout->addStretch();
    return page;
}

// The parent stays dimmed while the dialog runs; the backdrop goes when exec returns.
int AppMigrationModal::exec() {
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

void AppMigrationModal::showTab(Tab tab) {
    tab_ = tab;
    exportTab_->setChecked(tab == Tab::Export);
    importTab_->setChecked(tab == Tab::Import);
    // Page 0 is export and page 1 is import, in the order they were added in the constructor.
    pages_->setCurrentIndex(tab == Tab::Export ? 0 : 1);
}

void AppMigrationModal::showExportState() {
    export_->setText(exporting_ ? QString("Exporting App Data...")
                                : QString::fromUtf8("📦 Export Complete App Data"));
    // Either operation in progress disables export.
    export_->setEnabled(!exporting_ && !importing_);

    // The summary is rebuilt from scratch on every call.
    clearLayout(summaryBox_->layout());
    summaryBox_->setVisible(lastExport_.has_value());
    if (!lastExport_) return;
    const ExportSummary& s = *lastExport_;
    auto* layout = summaryBox_->layout();
    layout->addWidget(
        wrappedLabel("Last Export Summary", summaryBox_, "font-weight: 700; color: #166534;"));
    const std::pair<QString, QString> lines[] = {
        {"Total Items: ", QString::number(s.totalItems)},
        {"File Size: ", kilobytes(static_cast<qint64>(s.size))},
        {"Copedents: ", QString::number(s.copedents)},
        {"Progressions: ", QString::number(s.progressions)},
        {"VL Files: ", QString::number(s.voiceLeaderFiles)},
        {"Favorites: ", QString::number(s.favoriteCollections)},
    };
    for (const auto& [name, value] : lines)
        layout->addWidget(wrappedLabel(name + value, summaryBox_, "color: #166534;"));
}

void AppMigrationModal::showImportState() {
    choose_->setEnabled(!importing_ && !exporting_);
    import_->setText(importing_ ? QString("Importing App Data...")
                                : QString::fromUtf8("📥 Import App Data"));
    // The import button is shown only once a file is selected, and enabled only when nothing is
    // running.
    import_->setEnabled(selected_.has_value() && !importing_ && !exporting_);
    import_->setVisible(selected_.has_value());

    clearLayout(fileBox_->layout());
    fileBox_->setVisible(selected_.has_value());
    if (!selected_) return;
    // The counts shown are what the file's metadata states, not counts of its contents. 'Valid' is
    // fixed because selected_ only ever holds files that were parsed and checked.
    const Json& metadata = member(selected_->data, "metadata");
    const Json& dataTypes = member(metadata, "dataTypes");
    const auto total = statedCount(metadata, "totalItems");
    auto* layout = fileBox_->layout();
    layout->addWidget(
        wrappedLabel("File Ready for Import", fileBox_, "font-weight: 700; color: #1e3a8a;"));
    const std::pair<QString, QString> lines[] = {
        {"File: ", selected_->name},
        {"Size: ", kilobytes(selected_->size)},
        {"Total Items: ", total ? QString::number(*total) : QString("Unknown")},
        {"Status: ", QString::fromUtf8("✅ Valid")},
        {"Copedents: ", QString::number(statedCount(dataTypes, "userCopedents").value_or(0))},
        {"Favorites: ", QString::number(statedCount(dataTypes, "favoriteChords").value_or(0))},
    };
    for (const auto& [name, value] : lines)
        layout->addWidget(wrappedLabel(name + value, fileBox_, "color: #1e3a8a;"));
}

void AppMigrationModal::exportAppData() {
    // Guards against re-entry while either operation runs.
    if (exporting_ || importing_) return;
    ExportMetadataOptions options;
    options.title = "Export App Backup";
    options.fileType = "AppMigration";
    // Slashes in the locale's short date are replaced with dashes, so the default name can serve
    // as a file name.
    options.defaultName =
        "Quendel_Backup_" +
        QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).replace('/', '-');
    options.defaultDescription = "Complete backup of all app data and customizations";
    options.showTags = false;
    options.showExtendedFields = false;
    const auto metadata = ExportMetadataDialog::ask(this, options);
    // Cancelling the metadata dialog returns before any busy state is shown.
    if (!metadata) return;

    // The busy state lasts until the function returns, including a cancelled save and any failure.
    BusyScope busy(exporting_, [this] {
        showExportState();
        showImportState();
    });
    model_.showToast("Gathering app data...", "info");
    try {
        AppExport data = generateAppExportData(
            model_.store(), {metadata->name, metadata->description, metadata->author},
            QSysInfo::prettyProductName().toStdString(), nowMillis());
        // The summary is taken before the record is moved into createMigrationFile; dump(2)
        // indents by two spaces.
        const ExportSummary summary = generateExportSummary(data.record);
        const std::string text = createMigrationFile(std::move(data.record)).dump(2);

        // The save dialog comes after gathering, so cancelling here discards the gathered data and
        // leaves lastExport_ unchanged.
        const auto path = Platform::instance().saveFileName(
            this, "Save App Backup As", suggestedFileName(metadata->name), backupFilter());
        if (!path) return;
        QString error;
        if (!writeFileAtomically(*path, QByteArray::fromStdString(text), &error)) {
            logMessage("AppMigrationModal: export failed: " + error.toStdString());
            model_.showToast("Export failed: " + error, "error");
            return;
        }
        // The summary is recorded only after the file has been written.
        lastExport_ = summary;
        const QString exported = QString::number(summary.totalItems) + " items exported";
        // Keys that could not be read turn the toast into a warning, but the export still counts
        // as done.
        if (data.unreadableKeys.empty()) {
            model_.showToast("Export successful: " + exported, "success");
        } else {
            QStringList keys;
            for (const auto& key : data.unreadableKeys)
                keys << q(key);
            model_.showToast("Export finished with problems: " + exported +
                                 "; could not read: " + keys.join(", "),
                             "warning");
        }
    } catch (const std::exception& e) {
        // Any std::exception from gathering, serialising or writing ends here, with the busy state
        // already cleared by the scope.
        logMessage(std::string("AppMigrationModal: export failed: ") + e.what());
        model_.showToast("Export failed: " + q(e.what()), "error");
    }
}

// A given path skips the chooser. Reading is capped at kMaxMigrationFileBytes. Read errors, parse
// errors and exceptions from conflict detection all go to refuseFile, which drops any earlier
// selection.
void AppMigrationModal::chooseMigrationFile(const std::optional<QString>& given) {
    if (exporting_ || importing_) return;
    const auto path =
        given ? given
              : Platform::instance().openFileName(this, "Choose Migration File", backupFilter());
    if (!path) return;
    QString readError;
    const auto bytes = readUserFile(*path, &readError, static_cast<qint64>(kMaxMigrationFileBytes));
    if (!bytes) {
        refuseFile(readError.toStdString());
        return;
    }
    std::string error;
    auto file = readMigrationFile(std::string_view(bytes->constData(), bytes->size()), &error);
    if (!file) {
        refuseFile(error);
        return;
    }
    try {
        // Conflicts with the current store are found now and kept with the selection, for the
        // preview to show.
        ConflictReport conflicts = detectAllConflicts(model_.store(), *file);
        selected_ =
            SelectedFile{QFileInfo(*path).fileName(), bytes->size(), std::move(*file), conflicts};
    } catch (const std::exception& e) {
        refuseFile(e.what());
        return;
    }
    showImportState();
}

void AppMigrationModal::refuseFile(const std::string& reason) {
    logMessage("AppMigrationModal: cannot read the migration file: " + reason);
    selected_.reset();
    showImportState();
    // Every refusal shows the same toast; the specific reason goes only to the log.
    model_.showToast("Invalid JSON file", "error");
}

void AppMigrationModal::importSelectedFile() {
    if (!selected_ || importing_ || exporting_) return;
    // Nothing is imported unless the preview is confirmed.
    if (!ImportPreviewDialog::ask(this, selected_->data, selected_->conflicts)) return;
    importFile();
}

void AppMigrationModal::importFile() {
    ImportResult result;
    {
        // The scope closes before the result is shown, so the busy state is cleared before
        // accept().
        BusyScope busy(importing_, [this] {
            showExportState();
            showImportState();
        });
        model_.showToast("Importing migration file...", "info");
        std::optional<std::filesystem::path> backupDirectory;
        // An automatic backup directory is passed only when the model has a data folder; otherwise
        // nullopt is passed.
        if (!model_.dataDirectory().isEmpty())
            backupDirectory = automaticBackupDirectory(
                std::filesystem::path(model_.dataDirectory().toStdU16String()));
        try {
            // Exceptions are turned into a failed result, so the single error path below handles
            // both.
            result = validateAndImportAppData(model_.store(), selected_->data, backupDirectory,
                                              nowMillis());
        } catch (const std::exception& e) {
            result.success = false;
            result.error = e.what();
        }
    }
    if (!result.success) {
        logMessage("AppMigrationModal: import failed: " + result.error);
        model_.showToast("Import failed: " + q(result.error), "error");
        return;
    }
    const QString message = q(result.message);
    // A message starting 'Import successful' gets a success toast; any other message gets a
    // warning.
    model_.showToast(message, message.startsWith("Import successful") ? "success" : "warning");
    // The model is reloaded so the window shows the imported data before the dialog closes.
    model_.reloadFromStore();
    accept();
}

} // namespace quendel::app
