/*
 * Builds the copedent panel that sits above the mode views and carries out its actions on the
 * frame held by FrameModel. rebuild() redraws the selector, the delete button and the information
 * card. It runs at construction and whenever the model reports a change of the selected or custom
 * copedents. A choice in the selector goes through chooseCopedent, where an optional guard may
 * refuse it. Import, export, delete and the favourites manager each run modal dialogs and pass the
 * work to library functions on the frame. The rebuilding_ flag keeps activations during a refill
 * of the list from counting as choices.
 */
#include "app/copedent/copedent_manager_panel.h"

#include "app/copedent/social_links_label.h"
#include "app/dialogs/confirmation_modal.h"
#include "app/dialogs/conflict_resolution_dialog.h"
#include "app/dialogs/export_metadata_dialog.h"
#include "app/dialogs/import_summary_dialog.h"
#include "app/favorites/favorite_chords_manager.h"
#include "app/frame/frame_model.h"
#include "app/host/platform.h"
#include "core/copedent/cop_file.h"
#include "core/copedent/copedent_library.h"
#include "core/copedent/copedent_rules.h"
#include "core/files/file_kinds.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

namespace quendel::app {
namespace {

// Item data of the selector's last entry. The selector class and the activated handler compare
// against it to tell that entry apart from a copedent id.
const QString kCreateNew = QStringLiteral("__create_new__");
// The chooser offers the copedent kind's extension ('.cop').
FileFilter copedentFilter() {
    // mid(1) drops the first character of the accept attribute, the dot, so the filter holds the
    // bare extension.
    return {"PSG Copedent", {QString::fromStdString(getFileAcceptAttribute("copedent")).mid(1)}};
}

// The copedent choice. Arrow keys, Home, End and the wheel move through the closed list and
// choose as they go; on "Create New..." they only stop there, since opening the editor is left
// to an explicit choice: a click in the list, or Enter.
class CopedentSelector : public QComboBox {
public:
    using QComboBox::QComboBox;

    // True while a key or the wheel moves the closed list.
    bool browsing() const { return browsing_; }
    // Shows the selected copedent again when the user leaves "Create New..." unchosen.
    std::function<void()> onLeftUnchosen;

protected:
    // Enter on "Create New..." is handled here and emitted as activated while browsing_ is still
    // false, so the panel takes it as a choice and opens the editor. Any other key goes to
    // QComboBox with browsing_ set, so every activation it emits while moving the closed list
    // counts as browsing.
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && currentData().toString() == kCreateNew) {
            event->accept();
            Q_EMIT activated(currentIndex());
            return;
        }
        browsing_ = true;
        QComboBox::keyPressEvent(event);
        browsing_ = false;
    }
    // The wheel moves the closed list with browsing_ set too, so landing on "Create New..." by
    // wheel opens nothing.
    void wheelEvent(QWheelEvent* event) override {
        browsing_ = true;
        QComboBox::wheelEvent(event);
        browsing_ = false;
    }
    // Opening the popup takes focus with PopupFocusReason, and that is not a leave. Any other loss
    // of focus while "Create New..." is current calls onLeftUnchosen.
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason && currentData().toString() == kCreateNew &&
            onLeftUnchosen)
            onLeftUnchosen();
    }

private:
    bool browsing_ = false;
};

// Filled button for the library actions. The hover background is the given colour darkened by a
// factor of 115, which divides its brightness value by 1.15; disabled buttons turn grey.
QPushButton* actionButton(const QString& text, const QString& colour, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QString("QPushButton { background: %1; color: white; border: none;"
                             " border-radius: 6px; padding: 6px 14px; font-weight: 600; }"
                             "QPushButton:hover { background: %2; }"
                             "QPushButton:disabled { background: #d1d5db; color: #f9fafb; }")
                         .arg(colour, QColor(colour).darker(115).name()));
    return b;
}

// The text is taken as HTML, so callers pass stored user text through escaped() first.
QLabel* richLabel(const QString& html, QWidget* parent) {
    auto* label = new QLabel(html, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

// HTML-escapes stored text so that markup characters in it show as typed inside a rich-text label.
QString escaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

// Lays out the favourites button, the centred selector, the four action buttons and a host for the
// information card, then wires them. It ends with rebuild() so that the selector and the card show
// the frame's current state.
CopedentManagerPanel::CopedentManagerPanel(FrameModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName("copedentManager");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    favorites_ = new QPushButton(QString::fromUtf8("⭐ Manage Favorites"), this);
    favorites_->setObjectName("manageFavorites");
    favorites_->setToolTip("Manage all favorite chords and customizations for this copedent");
    favorites_->setCursor(Qt::PointingHandCursor);
    favorites_->setStyleSheet("QPushButton { background: #fef3c7; color: #92400e; border: 1px"
                              " solid #fcd34d; border-radius: 6px; padding: 5px 12px;"
                              " font-weight: 600; } QPushButton:hover { background: #fde68a; }");
    top->addWidget(favorites_);
    top->addStretch();
    auto* label = new QLabel("Current Copedent:", this);
    label->setStyleSheet("font-weight: 600;");
    auto* selector = new CopedentSelector(this);
    // Refilling the selector puts its current item back on the selected copedent.
    selector->onLeftUnchosen = [this] { rebuild(); };
    selector_ = selector;
    selector_->setObjectName("copedentSelector");
    selector_->setMinimumWidth(280);
    top->addWidget(label);
    top->addWidget(selector_);
    top->addStretch();
    // Balances the favourites button so that the choice stays centred.
    auto* spacer = new QWidget(this);
    spacer->setFixedWidth(favorites_->sizeHint().width());
    top->addWidget(spacer);
    layout->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    import_ = actionButton("Import Copedent", "#0891b2", this);
    import_->setObjectName("importCopedent");
    export_ = actionButton("Export Copedent", "#16a34a", this);
    export_->setObjectName("exportCopedent");
    edit_ = actionButton("Edit Copedent", "#2563eb", this);
    edit_->setObjectName("editCopedent");
    delete_ = actionButton("Delete Copedent", "#dc2626", this);
    delete_->setObjectName("deleteCopedent");
    for (auto* b : {import_, export_, edit_, delete_})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    infoHost_ = new QWidget(this);
    auto* infoLayout = new QVBoxLayout(infoHost_);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(infoHost_);

    // Activations while rebuild() refills the list are ignored.
    connect(selector_, &QComboBox::activated, this, [this](int index) {
        if (rebuilding_) return;
        const QString id = selector_->itemData(index).toString();
        if (id == kCreateNew) {
            // Passing over it with the keys or the wheel is no choice.
            if (static_cast<CopedentSelector*>(selector_)->browsing()) return;
            rebuild(); // the choice shows the selected copedent again
            handleCreateNewCopedent(model_.frame(), std::nullopt);
            return;
        }
        // Looks the chosen id up among all copedents. An id that matches none is dropped, and
        // nothing changes.
        for (const auto& c : model_.frame().allCopedents()) {
            if (QString::fromStdString(c.id) == id) {
                chooseCopedent(c);
                return;
            }
        }
    });
    connect(favorites_, &QPushButton::clicked, this, [this] { openFavoritesManager(); });
    connect(import_, &QPushButton::clicked, this, [this] { importCopedent(); });
    connect(export_, &QPushButton::clicked, this, &CopedentManagerPanel::exportCopedent);
    connect(edit_, &QPushButton::clicked, this,
            [this] { handleEditCurrentCopedent(model_.frame()); });
    connect(delete_, &QPushButton::clicked, this, &CopedentManagerPanel::deleteSelectedCopedent);
    // Only a change of the selected copedent or of the custom list redraws the panel; other frame
    // changes leave it as it is.
    connect(&model_, &FrameModel::changed, this, [this](FrameChange change) {
        if (change == FrameChange::SelectedCopedent || change == FrameChange::CustomCopedents)
            rebuild();
    });
    rebuild();
}

void CopedentManagerPanel::chooseCopedent(const Copedent& copedent) {
    // By this point the selector already shows the refused copedent, so it is refilled to show the
    // one that stays. Without a guard every choice goes through.
    if (selectionGuard_ && !selectionGuard_(copedent)) {
        rebuild(); // the selector shows the copedent that stays
        return;
    }
    model_.frame().selectCopedent(copedent);
}

// Refills the selector from allCopedents, appends "Create New...", points it at the selected
// copedent, sets the delete button and redraws the card. rebuilding_ spans only the refill.
void CopedentManagerPanel::rebuild() {
    rebuilding_ = true;
    selector_->clear();
    const auto& frame = model_.frame();
    for (const auto& c : frame.allCopedents()) {
        // Names are held to 50 characters; one stored by an older version is shown cut.
        const QString name =
            QString::fromStdString(onOneLine(elideText(c.name, kMaxCopedentNameLength)));
        // Custom copedents show their name alone, and the others get the "Def - " prefix. Each
        // item carries its copedent id as data.
        selector_->addItem(c.isCustom() ? name : "Def - " + name, QString::fromStdString(c.id));
    }
    selector_->addItem("Create New...", kCreateNew);
    // findData gives -1 when the selected id is not in the list, which leaves the selector with no
    // current item.
    selector_->setCurrentIndex(
        selector_->findData(QString::fromStdString(frame.selectedCopedent.id)));
    rebuilding_ = false;

    // Delete is enabled only for custom copedents, and the tooltip says why when it is not.
    const bool custom = isCustomCopedent(frame.selectedCopedent);
    delete_->setEnabled(custom);
    delete_->setToolTip(custom ? "Delete the current custom copedent"
                               : "Only custom copedents can be deleted");
    rebuildInfoCard();
}

void CopedentManagerPanel::rebuildInfoCard() {
    // The old card is removed with deleteLater because this method also runs from the clicked
    // handler of the card's own toggle, and that toggle is still inside its handler.
    if (infoCard_) {
        infoHost_->layout()->removeWidget(infoCard_);
        infoCard_->deleteLater();
        infoCard_ = nullptr;
        infoToggle_ = nullptr;
    }
    const Copedent& c = model_.frame().selectedCopedent;
    // Texts are laid out at most at the editor's limits: a huge stored text cannot stall a start.
    CopedentMetadata held = c.metadata;
    held.description = elideText(held.description, kMaxCopedentDescriptionLength);
    held.author = elideText(held.author, kMaxCopedentAuthorLength);
    held.authorBio = elideText(held.authorBio, kMaxCopedentAuthorBioLength);
    held.socialMedia = elideText(held.socialMedia, kMaxCopedentSocialMediaLength);
    const CopedentMetadata& m = held;
    // When all four texts are empty no card is built, and infoCard_ and infoToggle_ stay null.
    if (m.description.empty() && m.author.empty() && m.authorBio.empty() && m.socialMedia.empty())
        return;

    infoCard_ = new QFrame(infoHost_);
    infoCard_->setObjectName("copedentInfoCard");
    infoCard_->setStyleSheet("#copedentInfoCard { background: #eff6ff; border: 1px solid #bfdbfe;"
                             " border-radius: 8px; }");
    auto* layout = new QVBoxLayout(infoCard_);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(4);

    auto* head = new QHBoxLayout;
    auto* title =
        new QLabel("Copedent Information: " +
                       QString::fromStdString(onOneLine(elideText(c.name, kMaxCopedentNameLength))),
                   infoCard_);
    // Plain text, so any markup in a copedent name shows literally.
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet("font-weight: 700; color: #1e3a8a;");
    head->addWidget(title, 1);
    // The toggle appears only when there is a bio or social text, the parts that differ between
    // the two states. isMetadataExpanded_ lives on the panel, so the chosen state carries over to
    // the next copedent's card.
    if (!m.authorBio.empty() || !m.socialMedia.empty()) {
        infoToggle_ = new QPushButton(isMetadataExpanded_ ? QString::fromUtf8("Less ▲")
                                                          : QString::fromUtf8("More ▼"),
                                      infoCard_);
        infoToggle_->setObjectName("infoToggle");
        infoToggle_->setFlat(true);
        infoToggle_->setCursor(Qt::PointingHandCursor);
        infoToggle_->setStyleSheet("QPushButton { color: #2563eb; border: none; }");
        // Flips the state and builds the whole card again instead of showing or hiding parts of
        // it.
        connect(infoToggle_, &QPushButton::clicked, this, [this] {
            isMetadataExpanded_ = !isMetadataExpanded_;
            rebuildInfoCard();
        });
        head->addWidget(infoToggle_);
    }
    layout->addLayout(head);

    // Description and author show in both states.
    if (!m.description.empty())
        layout->addWidget(richLabel("<b>Description:</b> " + escaped(m.description), infoCard_));
    if (!m.author.empty())
        layout->addWidget(
            richLabel(QString::fromUtf8("👤 <b>Author:</b> ") + escaped(m.author), infoCard_));
    // Collapsed, the card shows only the social text, as one row after a link icon, and no bio.
    // Expanded, it shows the bio as plain text under a heading, then the social text under its own
    // heading.
    if (!isMetadataExpanded_) {
        if (!m.socialMedia.empty()) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QString::fromUtf8("🔗"), infoCard_));
            row->addWidget(new SocialLinksLabel(m.socialMedia, infoCard_), 1);
            layout->addLayout(row);
        }
    } else {
        if (!m.authorBio.empty()) {
            layout->addWidget(richLabel(QString::fromUtf8("📖 <b>Bio & Credits:</b>"), infoCard_));
            auto* bio = new QLabel(QString::fromStdString(m.authorBio), infoCard_);
            bio->setTextFormat(Qt::PlainText);
            bio->setWordWrap(true);
            layout->addWidget(bio);
        }
        if (!m.socialMedia.empty()) {
            layout->addWidget(richLabel(QString::fromUtf8("🌐 <b>Social & Links:</b>"), infoCard_));
            layout->addWidget(new SocialLinksLabel(m.socialMedia, infoCard_));
        }
    }
    infoHost_->layout()->addWidget(infoCard_);
}

// Asks for a file unless one is given and refuses a file over kMaxCopFileBytes. It then reads the
// file, parses the JSON within size and depth limits and hands the result to handleImportCopedent.
void CopedentManagerPanel::importCopedent(const std::optional<QString>& given) {
    AppFrame& frame = model_.frame();
    const auto path =
        given ? given
              : Platform::instance().openFileName(this, "Import Copedent", copedentFilter());
    if (!path) return;
    // A file over 1 MB is no copedent: it is refused before it is read.
    if (QFileInfo(*path).size() > static_cast<qint64>(kMaxCopFileBytes)) {
        model_.showToast(kCopTooLargeMessage, "error");
        return;
    }
    QString error;
    const auto bytes = readUserFile(*path, &error, static_cast<qint64>(kMaxCopFileBytes));
    // A failed read logs the error and shows it in a toast.
    if (!bytes) {
        logMessage("CopedentManager: Import error: " + error.toStdString());
        model_.showToast("Import failed: " + error, "error");
        return;
    }
    const std::string_view text(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    // Too deep or not JSON gives the usual refusal; the checks of the import follow.
    const auto object = parseBoundedJson(text, kMaxCopFileBytes, kMaxCopJsonDepth, nullptr);
    // When parsing failed, value_or passes on an empty Json, so the refusal comes from
    // handleImportCopedent itself.
    const ImportOutcome outcome = handleImportCopedent(frame, object.value_or(Json()),
                                                       QFileInfo(*path).fileName().toStdString());
    std::optional<Copedent> stored = outcome.imported;
    // Cancelling the conflict dialog stores nothing and shows no summary. Otherwise the choice
    // decides what resolveImportConflict stores.
    if (outcome.conflict) {
        const auto choice = ConflictResolutionDialog::ask(
            this, "copedent", outcome.conflict->existing, outcome.conflict->importing);
        if (!choice) return;
        stored = resolveImportConflict(frame, *outcome.conflict, *choice);
    }
    // The summary shows only when a copedent was stored.
    if (stored) ImportSummaryDialog::present(this, *stored);
}

// Exports the selected copedent. copedentExportDefaults fills the metadata dialog,
// prepareCopedentExport builds the file name and text, and the file is written atomically to the
// chosen path.
void CopedentManagerPanel::exportCopedent() {
    AppFrame& frame = model_.frame();
    // A copy taken when the export starts, so every pass of the loop exports the same copedent.
    const Copedent copedent = frame.selectedCopedent;
    // With both id and name empty there is nothing to export.
    if (copedent.id.empty() && copedent.name.empty()) {
        model_.showToast(kNoCopedentToExport, "error");
        return;
    }
    const ExportMetadata defaults = copedentExportDefaults(copedent);
    ExportMetadataOptions options;
    options.title = "Export Copedent";
    options.fileType = "Copedent";
    options.showExtendedFields = true;
    options.showTags = false;
    options.defaultName = QString::fromStdString(defaults.name);
    options.defaultDescription = QString::fromStdString(defaults.description);
    options.defaultAuthor = QString::fromStdString(defaults.author);
    options.defaultAuthorBio = QString::fromStdString(defaults.authorBio.value_or(""));
    options.defaultSocialMedia = QString::fromStdString(defaults.socialMedia.value_or(""));
    // A failed write shows the dialog again with what the user had entered.
    while (auto metadata = ExportMetadataDialog::ask(this, options)) {
        const CopedentExport file = prepareCopedentExport(copedent, *metadata);
        const auto path = Platform::instance().saveFileName(
            this, "Save Copedent As", QString::fromStdString(file.fileName), copedentFilter());
        if (!path) {
            model_.showToast(kExportCanceled, "info");
            return;
        }
        QString error;
        if (writeFileAtomically(*path, QByteArray::fromStdString(file.text), &error)) {
            model_.showToast(QString::fromStdString(copedentExportedMessage(metadata->name)),
                             "success");
            return;
        }
        logMessage("Error exporting copedent: " + error.toStdString());
        model_.showToast(kExportFailed, "error");
        // The entered values become the defaults, so the reopened dialog keeps them.
        options.defaultName = QString::fromStdString(metadata->name);
        options.defaultDescription = QString::fromStdString(metadata->description);
        options.defaultAuthor = QString::fromStdString(metadata->author);
        options.defaultAuthorBio = QString::fromStdString(metadata->authorBio.value_or(""));
        options.defaultSocialMedia = QString::fromStdString(metadata->socialMedia.value_or(""));
    }
}

// handleDeleteCopedent decides first whether the deletion may go on, and false stops here. Only
// then is the danger-styled confirmation shown, and confirmDeleteCopedent runs only on Delete. The
// copy keeps the name for the message.
void CopedentManagerPanel::deleteSelectedCopedent() {
    AppFrame& frame = model_.frame();
    const Copedent copedent = frame.selectedCopedent;
    if (!handleDeleteCopedent(frame, copedent)) return;
    if (ConfirmationModal::ask(this, "Delete Copedent",
                               {{"Are you sure you want to delete the copedent \"" +
                                 QString::fromStdString(copedent.name) + "\"?"},
                                {"This action cannot be undone.", true}},
                               "Delete", "Cancel", ConfirmationModal::Variant::Danger))
        confirmDeleteCopedent(frame, copedent);
}

void CopedentManagerPanel::openFavoritesManager(const std::optional<QString>& importPath) {
    // The manager runs as a modal dialog on the stack for the selected copedent.
    FavoriteChordsManager manager(model_, model_.frame().selectedCopedent, this);
    // A file to import goes in once the manager shows, so that its list shows the result.
    if (importPath)
        QTimer::singleShot(0, &manager, [&manager, importPath] { manager.importFile(importPath); });
    manager.exec();
}

} // namespace quendel::app
