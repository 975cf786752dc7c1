/*
 * Builds a modal, four-step dialog that moves store data saved under changed copedent ids to their
 * new ids. The constructor lays out a scrolling page with a description, the list of id changes, a
 * manual backup button and four step panels, each holding an action button above its results
 * widget. Each scan stores a MigrationScan in scan_, and both preview and apply refuse to run
 * without one. Preview enables apply only when it has sections to show. A successful apply
 * disables itself, enables verify and reloads the model from the store, and verify simply reruns
 * the scan so Step 1 shows what is left.
 */
#include "app/backup/copedent_id_migration_dialog.h"
#include "app/widgets/view_parts.h"

#include "app/backup/store_cleanup_dialog.h"
#include "app/frame/frame_model.h"
#include "app/style/theme.h"
#include "app/widgets/backdrop.h"
#include "core/util/clock.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <string>

namespace quendel::app {

namespace {

// Store contents can be selected and copied.
QLabel* selectableLabel(const QString& text, QWidget* parent, const QString& style = {}) {
    // Mouse selection is added to the wrapped, styled label so users can copy ids and store text;
    // the text stays read-only.
    auto* label = wrappedLabel(text, parent, style);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Escapes <, > and & so store text placed in rich-text labels shows as written instead of being
// read as markup; a name such as "A<B" stays "A<B".
QString html(const std::string& storeText) {
    return QString::fromStdString(storeText).toHtmlEscaped();
}

const QColor kBlue("#2563eb");
const QColor kGreen("#16a34a");
const QColor kAmber("#d97706");
const QColor kGrey("#6b7280");

// preview and applyMigration are public and can be called before any scan, so both check scan_ and
// show this notice instead of acting.
constexpr const char* kNeedsScan = "Please run scan first!";

} // namespace

// The widgets nest as dialog, then scroll area, then page, so long scan and preview results scroll
// inside the dialog instead of growing it.
CopedentIdMigrationDialog::CopedentIdMigrationDialog(FrameModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName("copedentIdMigrationDialog");
    setWindowTitle("Copedent ID Migration");
    setModal(true);
    resize(720, 760);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // A resizable scroll widget stretches the page to the scroll area's width, which lets the
    // word-wrapped labels reflow when the dialog is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    layout->addWidget(selectableLabel("🔧 Quendel - Copedent ID Migration Tool", page,
                                      "font-size: 20px; font-weight: 700; color: #111827;"));
    layout->addWidget(
        selectableLabel("Some default copedents were given new ids. This tool fixes the "
                        "data you saved under the old ids, so your favorites, chord "
                        "progressions and Voice Leader files find their copedent again.",
                        page, "color: #374151;"));

    QFrame* info = tintedBox("migrationInfo", "#eff6ff", "#bfdbfe", page);
    info->layout()->addWidget(
        selectableLabel("What this tool does:", info, "font-weight: 700; color: #1e40af;"));
    // One bullet per entry of COPEDENT_ID_MIGRATIONS. Wrapping oldId in std::string makes the
    // comparison go by characters, and the entry whose old id matches kFormerCustomCopedentId gets
    // a note about custom copedents.
    for (const CopedentIdChange& change : COPEDENT_ID_MIGRATIONS) {
        QString line = QString("• %1 → %2").arg(change.oldId, change.newId);
        if (std::string(change.oldId) == kFormerCustomCopedentId)
            line += " (unless one of your custom copedents has this id)";
        info->layout()->addWidget(selectableLabel(line, info, "color: #1e3a8a;"));
    }
    layout->addWidget(info);

    auto* backupRow = new QHBoxLayout;
    auto* backupButton = filledButton("💾 Create Backup First", "createBackupButton", kGreen, page);
    backupRow->addWidget(backupButton);
    backupRow->addStretch();
    layout->addLayout(backupRow);
    // The manual backup does not depend on the scan state and can be made at any time.
    connect(backupButton, &QPushButton::clicked, this, &CopedentIdMigrationDialog::createBackup);

    scanButton_ = filledButton("🔍 Scan for Issues", "scanButton", kBlue, page);
    scanResults_ = new QWidget(page);
    scanResults_->setObjectName("scanResults");
    scanLayout_ = new QVBoxLayout(scanResults_);
    scanLayout_->setContentsMargins(0, 0, 0, 0);
    // step() creates its frame under the button's parent, so the button must already have a parent
    // before it is passed in.
    layout->addWidget(step("Step 1: Scan for Issues", scanButton_, scanResults_));

    previewButton_ = filledButton("👁️ Preview Changes", "previewButton", kBlue, page);
    previewResults_ = new QLabel(page);
    previewResults_->setObjectName("previewResults");
    // Rich text for the struck-through old ids; every store text in it is escaped.
    previewResults_->setTextFormat(Qt::RichText);
    previewResults_->setWordWrap(true);
    layout->addWidget(step("Step 2: Preview Changes", previewButton_, previewResults_));

    applyButton_ = filledButton("✅ Apply Migration", "applyButton", kAmber, page);
    applyResults_ = selectableLabel(QString(), page);
    applyResults_->setObjectName("applyResults");
    layout->addWidget(step("Step 3: Apply Migration", applyButton_, applyResults_));

    verifyButton_ = filledButton("🔍 Verify Migration", "verifyButton", kBlue, page);
    verifyResults_ = selectableLabel(QString(), page, "color: #374151;");
    verifyResults_->setObjectName("verifyResults");
    layout->addWidget(step("Step 4: Verify Migration", verifyButton_, verifyResults_));

    auto* returnRow = new QHBoxLayout;
    auto* returnButton = filledButton("← Return to Quendel", "returnButton", kGrey, page);
    returnRow->addStretch();
    returnRow->addWidget(returnButton);
    layout->addLayout(returnRow);
    layout->addStretch();

    // Only scan starts enabled. showScan enables preview when items are found, preview enables
    // apply, and a successful apply enables verify.
    previewButton_->setEnabled(false);
    applyButton_->setEnabled(false);
    verifyButton_->setEnabled(false);
    connect(scanButton_, &QPushButton::clicked, this, &CopedentIdMigrationDialog::scan);
    connect(previewButton_, &QPushButton::clicked, this, &CopedentIdMigrationDialog::preview);
    connect(applyButton_, &QPushButton::clicked, this, &CopedentIdMigrationDialog::applyMigration);
    connect(verifyButton_, &QPushButton::clicked, this, &CopedentIdMigrationDialog::verify);
    // Return only accepts the dialog; anything already applied stays applied.
    connect(returnButton, &QPushButton::clicked, this, &QDialog::accept);
}

int CopedentIdMigrationDialog::exec() {
    // The backdrop is a local, so it lasts exactly as long as the nested event loop of
    // QDialog::exec and goes away when that returns.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

QWidget* CopedentIdMigrationDialog::step(const QString& title, QPushButton* action,
                                         QWidget* results) {
    // Moving the button and the results widget into this frame's layout reparents them to the
    // frame.
    auto* frame = new QFrame(action->parentWidget());
    frame->setObjectName("panel");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(
        selectableLabel(title, frame, "font-size: 15px; font-weight: 700; color: #1f2937;"));
    auto* row = new QHBoxLayout;
    row->addWidget(action);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(results);
    return frame;
}

void CopedentIdMigrationDialog::scan() {
    // Each scan replaces the stored one. The old preview text is cleared and apply is disabled
    // because both were built from the previous scan; showScan sets the preview button itself.
    scan_ = scanCopedentIds(model_.store());
    showScan(*scan_);
    previewResults_->clear();
    applyButton_->setEnabled(false);
}

void CopedentIdMigrationDialog::showScan(const MigrationScan& scan) {
    // Empties the results area before rebuilding it. deleteLater waits until control returns to
    // the event loop, and deleting the layout item frees only the item, not its widget.
    while (QLayoutItem* item = scanLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }

    auto* toggle = new QPushButton("🔍 Debug Info (click to expand)", scanResults_);
    toggle->setObjectName("debugToggle");
    toggle->setCheckable(true);
    toggle->setFlat(true);
    toggle->setStyleSheet("QPushButton { text-align: left; color: #4b5563; border: none;"
                          " padding: 4px 0; }");
    QStringList lines;
    // The debug lines are joined with newlines into a read-only code view that stays hidden until
    // the toggle is checked.
    for (const std::string& line : scan.debug)
        lines << QString::fromStdString(line);
    QPlainTextEdit* debug = maintenance::codeView(lines.join('\n'), scanResults_);
    debug->setObjectName("debugInfo");
    debug->setMinimumHeight(180);
    debug->setVisible(false);
    // Using debug as the context object ends the connection when the next rescan deletes the view.
    connect(toggle, &QPushButton::toggled, debug, [toggle, debug](bool open) {
        debug->setVisible(open);
        toggle->setText(open ? "🔍 Debug Info (click to collapse)"
                             : "🔍 Debug Info (click to expand)");
    });
    scanLayout_->addWidget(toggle);
    scanLayout_->addWidget(debug);

    for (const MigrationKeyReport& key : scan.keys) {
        // Keys the scan did not find are left out. A found key is listed even when none of its
        // items need updating, for example "Found (0 need update)", while one with three shows
        // "Found (3 need update)".
        if (!key.found) continue;
        QString text = "<b>" + html(formatKey(key.key)) + "</b>: Found (" +
                       QString::number(key.items.size()) + " need update)";
        if (key.unreadable) text += " — could not be read, see the debug info";
        auto* label = new QLabel(text, scanResults_);
        label->setObjectName("scanKey");
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        scanLayout_->addWidget(label);
    }

    // The total decides both the message box and whether preview becomes available: with 0 the
    // preview button stays disabled.
    const int total = scan.totalItems();
    if (total == 0) {
        QFrame* done = tintedBox("scanNothing", "#f0fdf4", "#bbf7d0", scanResults_);
        done->layout()->addWidget(selectableLabel(
            "✅ No items need updating. Your data is already up to date, you have no saved files "
            "yet, or nothing refers to the old copedent ids.",
            done, "color: #166534;"));
        scanLayout_->addWidget(done);
    } else {
        auto* found =
            selectableLabel("⚠️ Found " + QString::number(total) + " items that need updating.",
                            scanResults_, "font-weight: 600; color: #b45309;");
        found->setObjectName("scanTotal");
        scanLayout_->addWidget(found);
    }
    previewButton_->setEnabled(total > 0);
}

void CopedentIdMigrationDialog::preview() {
    if (!scan_) {
        maintenance::showNotice(this, kNeedsScan);
        return;
    }
    // The preview is built only from the stored scan, so it shows what that scan found, even if
    // the store has changed since.
    const auto sections = previewCopedentIdMigration(*scan_);
    // With no sections, apply stays disabled, so the migration cannot run from an empty preview.
    if (sections.empty()) {
        previewResults_->setText("No changes to preview.");
        applyButton_->setEnabled(false);
        return;
    }
    QString text = "<p><b>Changes to be applied:</b></p>";
    for (const MigrationPreviewSection& section : sections) {
        text += "<p><b><u>" + html(section.title) + "</u></b><br>";
        for (const MigrationItem& item : section.items) {
            // Items without a name show only the struck-through old id and the new id. The
            // favorites count is appended only when the item carries one; a count of 4 adds " (4
            // favorites)".
            if (!item.name.empty()) text += "<b>" + html(item.name) + "</b>: ";
            text += "<span style=\"color: #dc2626; text-decoration: line-through;\">" +
                    html(item.oldId) + "</span> → <b style=\"color: #16a34a;\">" +
                    html(item.newId) + "</b>";
            if (item.favorites) text += " (" + QString::number(*item.favorites) + " favorites)";
            text += "<br>";
        }
        text += "</p>";
    }
    previewResults_->setText(text);
    applyButton_->setEnabled(true);
}

void CopedentIdMigrationDialog::applyMigration() {
    if (!scan_) {
        maintenance::showNotice(this, kNeedsScan);
        return;
    }
    // The question box defaults to No, so pressing Enter leaves the store untouched.
    if (!maintenance::askQuestion(
            this, "Are you sure you want to apply these changes? Make sure you have a backup!"))
        return;
    // The migration works on the live store; scan_ only gates this step. The backup folder is
    // nullopt when the model has no data directory, and automaticBackupLine then reports that no
    // automatic backup was made.
    const MigrationOutcome outcome = applyCopedentIdMigration(
        model_.store(), maintenance::automaticBackupFolder(model_), nowMillis());
    // On failure the buttons keep their state, so apply can be tried again.
    if (!outcome.success) {
        applyResults_->setStyleSheet("color: #b91c1c;");
        applyResults_->setText("❌ Migration Failed!\n\n" + QString::fromStdString(outcome.error));
        return;
    }
    applyResults_->setStyleSheet("color: #166534;");
    applyResults_->setText("✅ Migration Complete!\n\nUpdated " +
                           QString::number(outcome.updatedItems) + " items.\n" +
                           maintenance::automaticBackupLine(outcome.automaticBackup) +
                           "\n\nYou can now return to Quendel - your files should appear!");
    // Apply is disabled after success so the same migration is not run twice from the old scan;
    // verify rescans to check what remains.
    verifyButton_->setEnabled(true);
    applyButton_->setEnabled(false);
    // Other views read through the model, so the model reloads after the store changes and they
    // see the new ids.
    model_.reloadFromStore();
}

void CopedentIdMigrationDialog::verify() {
    // Verifying is a fresh scan; its results replace Step 1 and also clear the preview.
    scan();
    verifyResults_->setText("Verification scan completed. Check Step 1 results above.");
}

void CopedentIdMigrationDialog::createBackup() {
    // The file name carries the current time in milliseconds, so repeated backups get different
    // suggested names. Whether the user cancels or saves is ignored here.
    maintenance::saveBackupFile(this, copedentMigrationBackup(model_.store()),
                                "quendel-backup-" + QString::number(nowMillis()) + ".json",
                                "✅ Backup created and downloaded!");
}

} // namespace quendel::app
