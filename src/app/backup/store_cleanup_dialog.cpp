/*
 * Provides two things: maintenance helpers shared with the other maintenance dialogs (message
 * boxes, the automatic-backup folder and its report line, saving a JSON backup and a dark
 * read-only code view), and StoreCleanupDialog. The dialog lists every store key with statistics,
 * per-key cards and item rows, and lets the user view or delete them. buildPage reads the current
 * store each time, and refresh swaps in a freshly built page after a refresh click or a deletion,
 * so the cards follow the store. Deletions pass the automatic-backup folder to the core calls, and
 * the model reloads from the store only when they succeed.
 */
#include "app/backup/store_cleanup_dialog.h"
#include "app/widgets/view_parts.h"

#include "app/frame/frame_model.h"
#include "app/host/platform.h"
#include "app/style/theme.h"
#include "app/widgets/backdrop.h"
#include "core/backup/app_migration_system.h"
#include "core/favorites/favorites.h"
#include "core/util/clock.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

namespace quendel::app {

namespace maintenance {

void showNotice(QWidget* parent, const QString& text) {
    // Plain text format stops QMessageBox from treating store text containing tags as rich text.
    QMessageBox box(QMessageBox::Information, "Quendel", text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askQuestion(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, "Quendel", text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // The default is No, so pressing Enter never confirms a deletion or a migration.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::filesystem::path> automaticBackupFolder(const FrameModel& model) {
    // An empty data directory means the data lives only in memory, so there is no folder and
    // callers get nullopt to pass on.
    if (model.dataDirectory().isEmpty()) return std::nullopt;
    return automaticBackupDirectory(std::filesystem::path(model.dataDirectory().toStdString()));
}

QString automaticBackupLine(const std::optional<std::filesystem::path>& backup) {
    if (!backup) return "No automatic backup was made: the data is kept in memory only.";
    // Only the backup's file name is shown, not its full path.
    return "Automatic backup: " + QString::fromStdString(backup->filename().string());
}

bool saveBackupFile(QWidget* parent, const Json& backup, const QString& suggestedName,
                    const QString& doneNotice) {
    // A cancelled save dialog gives no path and returns false without any notice.
    const auto path = Platform::instance().saveFileName(parent, "Save Backup", suggestedName,
                                                        {"JSON File", {"json"}});
    if (!path) return false;
    QString error;
    // The JSON is written in pretty form through an atomic write. On failure the error text is
    // shown and false is returned, so the success notice appears only after a write that worked.
    if (!writeFileAtomically(*path, QByteArray::fromStdString(prettyJson(backup)), &error)) {
        showNotice(parent, "❌ The backup could not be saved: " + error);
        return false;
    }
    showNotice(parent, doneNotice);
    return true;
}

QPlainTextEdit* codeView(const QString& text, QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName("codeView");
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaking anywhere when needed makes long JSON strings without spaces wrap too, instead of
    // running past the view's width.
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The palette sets the dark colors as well as the style sheet below.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, QColor("#1f2937"));
    palette.setColor(QPalette::Text, QColor("#f9fafb"));
    view->setPalette(palette);
    // The application's style sheet paints text fields white: this one stays dark.
    view->setStyleSheet("QPlainTextEdit { background: #1f2937; color: #f9fafb;"
                        " border: 1px solid #374151; border-radius: 6px; padding: 8px; }");
    view->setPlainText(text);
    return view;
}

} // namespace maintenance

namespace {

// Store contents can be selected and copied.
QLabel* selectableLabel(const QString& text, QWidget* parent, const QString& style = {}) {
    auto* label = wrappedLabel(text, parent, style);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

const QColor kBlue("#2563eb");
const QColor kRed("#dc2626");
const QColor kGreen("#16a34a");
const QColor kGrey("#6b7280");

// fromStdString reads the bytes as UTF-8, which is what this helper's name refers to.
QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

StoreCleanupDialog::StoreCleanupDialog(FrameModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName("storeCleanupDialog");
    setWindowTitle("Storage Cleanup");
    setModal(true);
    resize(760, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The scroll area is kept as a member because refresh swaps the page inside it.
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll_);
    // The first refresh finds no widget to take and simply installs the first page.
    refresh();
}

int StoreCleanupDialog::exec() {
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

void StoreCleanupDialog::refresh() {
    // The page being replaced may hold the button whose click got here: it goes later.
    if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
    // The scroll area takes ownership of the new page.
    scroll_->setWidget(buildPage());
}

QWidget* StoreCleanupDialog::buildPage() {
    auto* page = new QWidget;
    page->setObjectName("cleanupPage");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    layout->addWidget(selectableLabel("🧹 Quendel - Storage Cleanup Tool", page,
                                      "font-size: 20px; font-weight: 700; color: #111827;"));
    layout->addWidget(selectableLabel("Review the data Quendel keeps on this computer and clean up "
                                      "what you no longer need.",
                                      page, "color: #374151;"));

    auto* warning = new QFrame(page);
    warning->setObjectName("cleanupWarning");
    warning->setStyleSheet("#cleanupWarning { background: #fef3c7; border: 1px solid #f59e0b;"
                           " border-radius: 8px; }");
    auto* warningLayout = new QVBoxLayout(warning);
    warningLayout->addWidget(
        selectableLabel("⚠️ Warning:", warning, "font-weight: 700; color: #92400e;"));
    warningLayout->addWidget(selectableLabel("Deleting here removes data permanently. Create a "
                                             "backup first!",
                                             warning, "color: #92400e;"));
    layout->addWidget(warning);

    auto* actions = new QHBoxLayout;
    auto* refreshButton = filledButton("🔄 Refresh Data", "refreshButton", kBlue, page);
    auto* backupButton = filledButton("💾 Create Full Backup", "fullBackupButton", kGreen, page);
    auto* returnButton = filledButton("← Return to Quendel", "returnButton", kGrey, page);
    actions->addWidget(refreshButton);
    actions->addWidget(backupButton);
    actions->addStretch();
    actions->addWidget(returnButton);
    layout->addLayout(actions);
    connect(refreshButton, &QPushButton::clicked, this, &StoreCleanupDialog::refresh);
    connect(backupButton, &QPushButton::clicked, this, &StoreCleanupDialog::createFullBackup);
    connect(returnButton, &QPushButton::clicked, this, &QDialog::accept);

    // The statistics are recomputed from the store on each build, so a refresh after a deletion
    // shows the new counts.
    const StoreStatistics stats = storeStatistics(model_.store());
    auto* statsRow = new QHBoxLayout;
    // Each tuple gives a caption, a value and the object name set on the number label.
    for (const auto& [label, value, name] :
         {std::tuple{"Total Keys", stats.totalKeys, "statTotal"},
          std::tuple{"Quendel Keys", stats.quendelKeys, "statQuendel"},
          std::tuple{"Unknown/Other Keys", stats.otherKeys, "statOther"}}) {
        auto* box = new QFrame(page);
        box->setObjectName("panel");
        auto* boxLayout = new QVBoxLayout(box);
        auto* number = selectableLabel(QString::number(value), box,
                                       "font-size: 22px; font-weight: 700; color: #2563eb;");
        number->setObjectName(name);
        number->setAlignment(Qt::AlignCenter);
        auto* caption = selectableLabel(label, box, "color: #6b7280;");
        caption->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(number);
        boxLayout->addWidget(caption);
        statsRow->addWidget(box);
    }
    layout->addLayout(statsRow);

    // One card per entry from storeKeyCards, in the order it returns them.
    for (const StoreKeyCard& card : storeKeyCards(model_.store()))
        layout->addWidget(keyCard(card, page));
    layout->addStretch();
    return page;
}

QWidget* StoreCleanupDialog::keyCard(const StoreKeyCard& card, QWidget* parent) {
    const QString key = fromUtf8(card.key);
    auto* frame = new QFrame(parent);
    frame->setObjectName("panel");
    // The card carries its key as a dynamic property, so it can be found by key.
    frame->setProperty("storeKey", key);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 12, 16, 12);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    // The display name is used as the title when the card has one, otherwise the raw key; the key
    // is shown again below in a fixed-width font.
    titles->addWidget(selectableLabel(card.displayName ? fromUtf8(*card.displayName) : key, frame,
                                      "font-size: 15px; font-weight: 700; color: #1f2937;"));
    auto* keyLabel = selectableLabel(key, frame, "color: #6b7280;");
    keyLabel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    titles->addWidget(keyLabel);
    QStringList facts;
    // The item count appears only when the card has one, while the size text is always shown; with
    // 5 items the line reads "• 5 items  • " followed by the size text.
    if (card.itemCount) facts << "• " + QString::number(*card.itemCount) + " items";
    facts << "• " + fromUtf8(card.sizeText);
    auto* info = selectableLabel(facts.join("  "), frame, "color: #374151;");
    info->setObjectName("keyFacts");
    titles->addWidget(info);
    header->addLayout(titles, 1);
    auto* view = filledButton("👁️ View JSON", "viewKeyButton", kBlue, frame);
    auto* remove = filledButton("🗑️ Delete Key", "deleteKeyButton", kRed, frame);
    header->addWidget(view, 0, Qt::AlignTop);
    header->addWidget(remove, 0, Qt::AlignTop);
    layout->addLayout(header);
    // The lambdas capture the key by value, so they keep working when the card data used here is
    // gone.
    connect(view, &QPushButton::clicked, this, [this, key] { viewKey(key); });
    connect(remove, &QPushButton::clicked, this, [this, key] { deleteKey(key); });

    // Keys without an item-level view get only the note and the key buttons, with no item rows.
    if (!card.itemLevel) {
        layout->addWidget(selectableLabel("No item-level view available. Use \"View JSON\" to see "
                                          "raw data.",
                                          frame, "color: #6b7280; font-style: italic;"));
        return frame;
    }
    for (const StoreItem& item : card.items)
        layout->addWidget(itemRow(item, frame));
    return frame;
}

QWidget* StoreCleanupDialog::itemRow(const StoreItem& item, QWidget* parent) {
    auto* row = new QFrame(parent);
    row->setObjectName("cleanupItem");
    row->setProperty("itemTitle", fromUtf8(item.title));
    row->setStyleSheet("#cleanupItem { background: #f9fafb; border: 1px solid #e5e7eb;"
                       " border-radius: 6px; }");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 10, 6);
    auto* texts = new QVBoxLayout;
    texts->addWidget(
        selectableLabel(fromUtf8(item.title), row, "font-weight: 600; color: #111827;"));
    texts->addWidget(selectableLabel(fromUtf8(item.details), row, "color: #6b7280;"));
    layout->addLayout(texts, 1);
    auto* view = filledButton("👁️ View", "viewItemButton", kBlue, row);
    auto* remove = filledButton("🗑️ Delete", "deleteItemButton", kRed, row);
    layout->addWidget(view);
    layout->addWidget(remove);
    // Copying the item into the lambdas means View shows the data as it was when the page was
    // built, not a fresh read.
    connect(view, &QPushButton::clicked, this, [this, item] { viewItem(item); });
    connect(remove, &QPushButton::clicked, this, [this, item] { deleteItem(item); });
    return row;
}

// The backup covers the whole store, unlike the copedent migration backup.
void StoreCleanupDialog::createFullBackup() {
    maintenance::saveBackupFile(this, fullStoreBackup(model_.store()),
                                "quendel-full-backup-" + QString::number(nowMillis()) + ".json",
                                "✅ Full backup created and downloaded!");
}

void StoreCleanupDialog::deleteKey(const QString& key) {
    if (!maintenance::askQuestion(this, "Are you sure you want to delete the entire \"" + key +
                                            "\" key and all its data?"))
        return;
    const CleanupOutcome outcome = deleteStoreKey(
        model_.store(), key.toStdString(), maintenance::automaticBackupFolder(model_), nowMillis());
    // The page is rebuilt before the outcome is checked, so it matches the store whether or not
    // the delete worked. The old page, which holds the clicked button, is only scheduled for
    // deletion.
    refresh();
    if (!outcome.success) {
        maintenance::showNotice(this, "❌ " + fromUtf8(outcome.error));
        return;
    }
    // The model reloads only after a successful delete.
    model_.reloadFromStore();
    maintenance::showNotice(this, "✅ Deleted key \"" + key + "\"\n\n" +
                                      maintenance::automaticBackupLine(outcome.automaticBackup));
}

void StoreCleanupDialog::deleteItem(const StoreItem& item) {
    const QString name = fromUtf8(item.displayName);
    // Entries under the favorites key are whole collections, so both the question and the notice
    // say "collection".
    const bool collection = item.ref.key == FAVORITE_CHORD_STORAGE_KEY;
    const QString question =
        collection ? "Are you sure you want to delete the favorite collection for \"" + name + "\"?"
                   : "Are you sure you want to delete \"" + name + "\"?";
    if (!maintenance::askQuestion(this, question)) return;
    const CleanupOutcome outcome = deleteStoreItem(
        model_.store(), item.ref, maintenance::automaticBackupFolder(model_), nowMillis());
    refresh();
    if (!outcome.success) {
        maintenance::showNotice(this, "❌ " + fromUtf8(outcome.error));
        return;
    }
    model_.reloadFromStore();
    const QString done =
        collection ? "✅ Deleted collection for \"" + name + "\"" : "✅ Deleted \"" + name + "\"";
    maintenance::showNotice(this, done + "\n\n" +
                                      maintenance::automaticBackupLine(outcome.automaticBackup));
}

void StoreCleanupDialog::viewKey(const QString& key) {
    // A key that was removed since the page was built gives no value; the page is rebuilt so its
    // stale card disappears.
    const auto stored = model_.store().get(key.toStdString());
    if (!stored) {
        refresh();
        maintenance::showNotice(this, "\"" + key + "\" is no longer stored.");
        return;
    }
    showTextWindow("View JSON - " + key, key, fromUtf8(formatStoredText(*stored)));
}

void StoreCleanupDialog::viewItem(const StoreItem& item) {
    // The item's data comes from the copy captured at build time, not from a new read of the
    // store.
    showTextWindow("View Item", fromUtf8(item.ref.key) + " - Item Data",
                   fromUtf8(prettyJson(item.data)));
}

void StoreCleanupDialog::showTextWindow(const QString& title, const QString& heading,
                                        const QString& text) {
    // The window is modeless and deletes itself on close, so several text windows can be open at
    // once and each one frees its own memory.
    auto* window = new QDialog(this);
    window->setObjectName("storeTextWindow");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->resize(640, 560);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(
        selectableLabel(heading, window, "font-size: 16px; font-weight: 700; color: #111827;"));
    // A stretch of 1 gives the code view all the extra height.
    layout->addWidget(maintenance::codeView(text, window), 1);
    auto* close = filledButton("Close", "closeTextWindow", kGrey, window);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, window, &QDialog::close);
    window->show();
}

} // namespace quendel::app
