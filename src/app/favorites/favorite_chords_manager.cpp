/*
 * A modal manager for the favourite chords stored for one copedent. It lists each favourite with
 * its pedal and lever combination and its customizations, deletes favourites or customizations
 * after confirmation, exports the whole list and imports a favourites file. reload is the single
 * path from the store: it loads the list into list_ and calls showList, which rebuilds the
 * metadata box, the count and every card from scratch. Each change goes through the store and then
 * reload, so the view is never edited in place. Feedback goes through the model's toasts, and
 * exceptions from store or file code are logged and turned into error toasts.
 */
#include "app/favorites/favorite_chords_manager.h"

#include "app/dialogs/confirmation_modal.h"
#include "app/dialogs/export_metadata_dialog.h"
#include "app/frame/frame_model.h"
#include "app/host/platform.h"
#include "app/style/music_font.h"
#include "app/style/theme.h"
#include "app/widgets/backdrop.h"
#include "core/favorites/favorite_reference.h"
#include "core/favorites/favorites_file.h"
#include "core/files/file_kinds.h"
#include "core/theory/symbols.h"
#include "core/util/log.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// The chooser offers the favourites kind's extension ('.favs').
FileFilter favoritesFilter() {
    // mid(1) drops the first character of the accept string, so the filter receives the bare
    // extension.
    return {"Favorite Chords",
            {QString::fromStdString(getFileAcceptAttribute("favorites")).mid(1)}};
}

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& style = {}) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Parses an ISO timestamp with milliseconds and shows its local date in the short locale format;
// text that does not parse is shown as it came.
QString localDate(const std::string& iso) {
    const QDateTime time = QDateTime::fromString(q(iso), Qt::ISODateWithMs);
    if (!time.isValid()) return q(iso);
    return QLocale().toString(time.toLocalTime().date(), QLocale::ShortFormat);
}

// Joins the ids with '+', so {"A", "B"} becomes "A+B"; an empty list gives an empty string.
QString joined(const std::vector<std::string>& ids) {
    QStringList parts;
    for (const auto& id : ids)
        parts << q(id);
    return parts.join('+');
}

QPushButton* deleteButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet("QPushButton { background: #fee2e2; color: #b91c1c; border: none;"
                     " border-radius: 6px; padding: 4px 10px; }"
                     "QPushButton:hover { background: #fecaca; }");
    return b;
}

} // namespace

FavoriteChordsManager::FavoriteChordsManager(FrameModel& model, const Copedent& copedent,
                                             QWidget* parent)
    : QDialog(parent), model_(model), copedent_(copedent) {
    setObjectName("favoriteChordsManager");
    const QString title = "Manage Favorite Chords - " + q(copedent_.name);
    setWindowTitle(title);
    setModal(true);
    resize(640, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->addWidget(plainLabel(title, this, "font-size: 17px; font-weight: 700;"), 1);
    auto* close = new QPushButton(QString::fromUtf8("×"), this);
    close->setObjectName("favoritesClose");
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet("QPushButton { border: none; font-size: 20px; color: #6b7280; }");
    head->addWidget(close);
    layout->addLayout(head);

    metadataBox_ = new QWidget(this);
    metadataBox_->setObjectName("favoritesMetadata");
    metadataBox_->setAttribute(Qt::WA_StyledBackground, true);
    metadataBox_->setStyleSheet("#favoritesMetadata { background: #fefce8; border-radius: 8px; }");
    // The box gets an empty layout here; showList fills and clears it.
    new QVBoxLayout(metadataBox_);
    layout->addWidget(metadataBox_);

    auto* actions = new QHBoxLayout;
    export_ = new QPushButton(QString::fromUtf8("📤 Export All"), this);
    export_->setObjectName("favoritesExport");
    export_->setStyleSheet(filledButtonStyle(QColor("#16a34a")));
    import_ = new QPushButton(QString::fromUtf8("📥 Import"), this);
    import_->setObjectName("favoritesImport");
    import_->setStyleSheet(filledButtonStyle(QColor("#2563eb")));
    count_ = new QLabel(this);
    count_->setObjectName("favoritesCount");
    count_->setStyleSheet("color: #4b5563;");
    actions->addWidget(export_);
    actions->addWidget(import_);
    actions->addStretch();
    actions->addWidget(count_);
    layout->addLayout(actions);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* listHost = new QWidget(scroll);
    // The list host owns listLayout_; showList finds the host again through parentWidget to parent
    // new cards.
    listLayout_ = new QVBoxLayout(listHost);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(8);
    scroll->setWidget(listHost);
    layout->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    auto* done = new QPushButton("Close", this);
    done->setObjectName("favoritesDone");
    footer->addWidget(done);
    layout->addLayout(footer);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    connect(export_, &QPushButton::clicked, this, &FavoriteChordsManager::exportAll);
    connect(import_, &QPushButton::clicked, this, [this] { importFile(); });
    reload();
}

int FavoriteChordsManager::exec() {
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

void FavoriteChordsManager::reload() {
    const KeyValueStore& store = model_.store();
    list_ = loadFavoriteChordList(store, copedent_.id);
    const Json all = loadAllFavoriteChordCollections(store);
    // A missing list alone means no favourites. It counts as a load error only when the raw
    // collections still hold an entry for this copedent's id. The list is shown either way, empty
    // in that case.
    if (!list_ && all.contains(copedent_.id))
        model_.showToast("Error loading favorite chords", "error");
    showList();
}

void FavoriteChordsManager::showList() {
    // Metadata box: only the fields that say something.
    QLayout* meta = metadataBox_->layout();
    // The metadata labels are deleted at once. The cards below use deleteLater because reload can
    // be reached from a delete button inside a card whose click handler is still running.
    while (QLayoutItem* item = meta->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A collection name equal to "<copedent name> Favorites" is not shown, since it repeats the
    // title.
    const std::string defaultName = copedent_.name + " Favorites";
    if (list_) {
        const auto& m = list_->metadata;
        if (!m.name.empty() && m.name != defaultName)
            meta->addWidget(plainLabel("Collection Name: " + q(m.name), metadataBox_));
        if (!m.description.empty())
            meta->addWidget(plainLabel("Description: " + q(m.description), metadataBox_));
        if (!m.author.empty()) meta->addWidget(plainLabel("Author: " + q(m.author), metadataBox_));
    }
    // The box hides whenever no line was added, including when there is no list.
    metadataBox_->setVisible(meta->count() > 0);

    const std::size_t count = list_ ? list_->favorites.size() : 0;
    // Gives "1 favorite chord" but "0 favorite chords"; export is disabled at zero.
    count_->setText(QString::number(count) + " favorite chord" + (count == 1 ? "" : "s"));
    export_->setEnabled(count > 0);

    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    QWidget* host = listLayout_->parentWidget();
    if (count == 0) {
        auto* empty = new QWidget(host);
        empty->setObjectName("favoritesEmpty");
        auto* e = new QVBoxLayout(empty);
        e->addWidget(plainLabel("No favorite chords found for this copedent.", empty,
                                "font-weight: 600; color: #374151;"));
        e->addWidget(plainLabel("Add some favorite chords using the star button in the Chord "
                                "Finder mode!",
                                empty, "color: #6b7280;"));
        listLayout_->addWidget(empty);
    } else {
        for (const auto& f : list_->favorites)
            listLayout_->addWidget(favoriteCard(f, host));
    }
    // The trailing stretch keeps the cards at the top when they do not fill the scroll area.
    listLayout_->addStretch();
}

QWidget* FavoriteChordsManager::favoriteCard(const FavoriteChord& f, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName("favoriteCard");
    card->setStyleSheet("#favoriteCard { background: #ffffff; border: 1px solid #e5e7eb;"
                        " border-radius: 8px; }");
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);

    auto* head = new QHBoxLayout;
    // The chord type is turned from its ASCII spelling into Unicode symbols and shown in the music
    // font.
    auto* heading = plainLabel(q(asciiToUnicode(f.chordType)), card,
                               "font-size: 15px; font-weight: 700; color: #1f2937;");
    heading->setFont(musicTextFont(heading->font()));
    head->addWidget(heading, 1);
    auto* remove = deleteButton(QString::fromUtf8("🗑️ Delete Chord"), card);
    remove->setObjectName("deleteFavorite");
    // The id is copied by value because f belongs to list_, which the next reload replaces.
    const std::string id = f.id;
    connect(remove, &QPushButton::clicked, this, [this, id] { deleteFavorite(id); });
    head->addWidget(remove);
    layout->addLayout(head);

    // For example, pedals {"A", "B"}, lever {"LKL"} and no mecs give "A+B+LKL"; with no pedals the
    // text starts with "No pedals". A reference fret, when there is one, appends " • C at fret N".
    QString combo = f.pedalCombo.empty() ? "No pedals" : joined(f.pedalCombo);
    if (!f.leverCombo.empty()) combo += "+" + joined(f.leverCombo);
    if (!f.mecCombo.empty()) combo += "+" + joined(f.mecCombo);
    if (auto fret = favoriteReferenceFret(copedent_, f))
        combo += QString::fromUtf8(" • C at fret ") + QString::number(*fret);
    layout->addWidget(plainLabel(combo, card, "color: #2563eb;"));
    layout->addWidget(plainLabel("Added: " + localDate(f.dateAdded), card, "color: #6b7280;"));

    // Customizations are optional; when they are absent or empty, the section is left out.
    if (f.customizations && !f.customizations->empty()) {
        layout->addWidget(
            plainLabel("Customizations (" + QString::number(f.customizations->size()) + ")", card,
                       "font-weight: 600; margin-top: 4px;"));
        for (const auto& c : *f.customizations) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(12, 0, 0, 0);
            row->addWidget(plainLabel(q(c.name), card), 1);
            auto* created =
                plainLabel("Created: " + localDate(c.dateCreated), card, "color: #6b7280;");
            // Wrapping is off so that the creation date stays on one line beside the name.
            created->setWordWrap(false);
            row->addWidget(created);
            auto* del = deleteButton(QString::fromUtf8("🗑️ Delete"), card);
            del->setObjectName("deleteCustomization");
            const int cid = c.id;
            connect(del, &QPushButton::clicked, this,
                    [this, id, cid] { deleteCustomization(id, cid); });
            row->addWidget(del);
            layout->addLayout(row);
        }
    }
    return card;
}

void FavoriteChordsManager::deleteFavorite(const std::string& favoriteId) {
    if (!ConfirmationModal::ask(
            this, "Delete Favorite Chord",
            {{"Are you sure you want to delete this chord? This action cannot be undone."}},
            "Delete", "Cancel", ConfirmationModal::Variant::Danger))
        return;
    try {
        // A false result gives an error toast without reloading; an exception is logged and
        // reported separately.
        if (removeFavoriteChord(model_.store(), copedent_.id, favoriteId)) {
            model_.showToast("Favorite chord deleted successfully", "success");
            reload();
        } else {
            model_.showToast("Failed to delete favorite chord", "error");
        }
    } catch (const std::exception& e) {
        logMessage(std::string("FavoriteChordsManager: ") + e.what());
        model_.showToast("Error deleting favorite chord", "error");
    }
}

void FavoriteChordsManager::deleteCustomization(const std::string& favoriteId,
                                                int customizationId) {
    if (!ConfirmationModal::ask(
            this, "Delete Customization",
            {{"Are you sure you want to delete this customization? This action cannot be "
              "undone."}},
            "Delete", "Cancel", ConfirmationModal::Variant::Danger))
        return;
    try {
        // This follows the same pattern as deleteFavorite: reload only after a successful removal.
        if (removeCustomizationFromFavorite(model_.store(), copedent_.id, favoriteId,
                                            customizationId)) {
            model_.showToast("Customization deleted successfully", "success");
            reload();
        } else {
            model_.showToast("Failed to delete customization", "error");
        }
    } catch (const std::exception& e) {
        logMessage(std::string("FavoriteChordsManager: ") + e.what());
        model_.showToast("Error deleting customization", "error");
    }
}

void FavoriteChordsManager::exportAll() {
    // Reloading first makes the export follow what the store holds now, not what the list last
    // showed.
    reload();
    if (!list_ || list_->favorites.empty()) {
        model_.showToast("No favorite chords to export", "info");
        return;
    }
    ExportMetadataOptions options;
    options.title = "Export Favorite Chords";
    options.fileType = "Favorites";
    options.showTags = false;
    options.showExtendedFields = false;
    // The default name falls back to the same "<copedent name> Favorites" that showList hides.
    options.defaultName =
        list_->metadata.name.empty() ? q(copedent_.name + " Favorites") : q(list_->metadata.name);
    options.defaultDescription = q(list_->metadata.description);
    options.defaultAuthor = q(list_->metadata.author);
    const auto metadata = ExportMetadataDialog::ask(this, options);
    if (!metadata) return;
    try {
        // The file text is built before the save chooser opens, so a failure to build it reports
        // an error without asking for a path. Only the name, description and author reach the
        // file, matching the hidden tags and extended fields.
        const std::string text =
            favoritesFileText(*list_, copedent_.id, copedent_.name,
                              {metadata->name, metadata->description, metadata->author});
        const auto path = Platform::instance().saveFileName(
            this, "Save Favorite Chords As", q(generateFileName("favorites", metadata->name)),
            favoritesFilter());
        if (!path) {
            model_.showToast("Export was canceled.", "info");
            return;
        }
        QString error;
        // On a false result, the error text is logged and the user sees a generic error toast.
        if (!writeFileAtomically(*path, QByteArray::fromStdString(text), &error)) {
            logMessage("FavoriteChordsManager: Error exporting favorite chords: " +
                       error.toStdString());
            model_.showToast("Error exporting favorite chords", "error");
            return;
        }
        model_.showToast("Favorite chords exported successfully", "success");
    } catch (const std::exception& e) {
        logMessage(std::string("FavoriteChordsManager: Error exporting favorite chords: ") +
                   e.what());
        model_.showToast("Error exporting favorite chords", "error");
    }
}

void FavoriteChordsManager::importFile(const std::optional<QString>& given) {
    // A given path skips the file chooser; otherwise a cancelled chooser leaves the path empty and
    // nothing happens.
    const auto path = given ? given
                            : Platform::instance().openFileName(this, "Import Favorite Chords",
                                                                favoritesFilter());
    if (!path) return;
    // A file over 1 MB is no favourites file: it is refused before it is read.
    if (QFileInfo(*path).size() > static_cast<qint64>(kMaxFavoritesFileBytes)) {
        model_.showToast(kFavoritesFileTooLarge, "error");
        return;
    }
    QString error;
    // The read is also given the size limit; a failed read is logged and reported as an invalid
    // file.
    const auto bytes = readUserFile(*path, &error, static_cast<qint64>(kMaxFavoritesFileBytes));
    if (!bytes) {
        logMessage("FavoriteChordsManager: Import error: " + error.toStdString());
        model_.showToast(kFavoritesInvalidFile, "error");
        return;
    }
    // importFavoritesFile parses and stores the data. Its message is toasted on success or
    // failure, and the list reloads only on success.
    const FavoritesImportResult result =
        importFavoritesFile(model_.store(), copedent_.id, copedent_.name,
                            std::string_view(bytes->data(), bytes->size()));
    model_.showToast(q(result.message), result.success ? "success" : "error");
    if (result.success) reload();
}

} // namespace quendel::app
