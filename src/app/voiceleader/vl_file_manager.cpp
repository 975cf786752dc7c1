/*
 * Shows a modal manager of the Voice Leader file library for one copedent. The side panel lists
 * the categories with per-category counts, and the main area shows cards for the files of the
 * chosen category, filtered by a search term and sorted. records_ holds storage's records for the
 * selected copedent. reload re-reads the records and categories and rebuilds both panes, while
 * rebuild only recounts and recreates the cards from records_. The card buttons act by file name:
 * Load checks the copedent, emits loadRequested and closes; edit, duplicate and delete go through
 * dialogs and storage, then reload. Storage messages leave through toastRequested.
 */
#include "app/voiceleader/vl_file_manager.h"

#include "app/style/voice_leader_theme.h"
#include "app/voiceleader/vl_category_dialogs.h"
#include "app/voiceleader/vl_confirm_dialog.h"
#include "app/voiceleader/vl_file_edit_dialog.h"
#include "app/widgets/backdrop.h"
#include "app/widgets/view_parts.h"

#include "core/util/clock.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <QCollator>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {
namespace {

// The side panel's fixed width, also subtracted in columnCount.
constexpr int kSidePanelWidth = 270;
constexpr int kCardWidth = 330; // the least width a card column is given

// Returns a shared static null Json when the record is not an object or lacks the key, so calls
// can be chained without checks. For example, member(member(r, "statistics"), "totalChords") gives
// null when "statistics" is missing.
const Json& member(const Json& record, const char* key) {
    static const Json none;
    if (!record.is_object()) return none;
    const auto it = record.find(key);
    return it != record.end() ? *it : none;
}

QString text(const Json& object, const char* key) {
    const Json& value = member(object, key);
    return value.is_string() ? fromStd(value.get<std::string>()) : QString();
}

// A number of the record as it is shown; '0' when there is none.
QString number(const Json& object, const char* key) {
    const Json& value = member(object, key);
    // Integers print without a decimal point, for example 120 becomes "120", while other numbers
    // keep their fraction, for example 92.5 becomes "92.5".
    if (value.is_number_integer()) return QString::number(value.get<long long>());
    if (value.is_number()) return QString::number(value.get<double>());
    return QStringLiteral("0");
}

long long totalChords(const Json& record) {
    const Json& value = member(member(record, "statistics"), "totalChords");
    // A missing or non-numeric count sorts as 0.
    return value.is_number() ? value.get<long long>() : 0;
}

// Records without a category belong to the default one.
QString categoryOf(const Json& record) {
    const QString category = text(record, "category");
    return category.isEmpty() ? QString::fromUtf8(kVLDefaultCategory) : category;
}

QDateTime timeOf(const Json& record) {
    // A missing or unparseable timestamp yields an invalid QDateTime, and the card then shows no
    // date.
    return QDateTime::fromString(text(record, "timestamp"), Qt::ISODateWithMs);
}

QString plural(qsizetype count, const QString& one, const QString& many) {
    // For example, plural(1, "file", "files") gives "1 file" and a count of 0 gives "0 files".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString strongTextStyle() {
    return QStringLiteral("font-weight: 700; color: %1;").arg(voiceLeaderTheme().text.name());
}

QString categoryListStyle() {
    const auto& theme = voiceLeaderTheme();
    // The transparent left border on every item keeps the text from shifting when the 3 px accent
    // border of the selected item appears.
    return QStringLiteral(
               "QListWidget { background: %1; border: 1px solid %2; border-radius: 6px; }"
               "QListWidget::item { border-left: 3px solid transparent; }"
               "QListWidget::item:selected { background: %3; border-left: 3px solid %4; }"
               "QListWidget QLabel { background: transparent; }")
        .arg(theme.panelBackground.name(), theme.border.name(), theme.selectedFill.name(),
             theme.accent.name());
}

QString iconButtonStyle() {
    const auto& theme = voiceLeaderTheme();
    return QStringLiteral("QToolButton { background: transparent; border: 1px solid transparent; "
                          "border-radius: 4px; padding: 2px 5px; color: %1; }"
                          "QToolButton:hover { background: %2; border-color: %3; }")
        .arg(theme.mutedText.name(), theme.neutralButton.name(), theme.border.name());
}

QToolButton* iconButton(const QString& icon, const QString& tip, const QString& name,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(icon);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(iconButtonStyle());
    return button;
}

} // namespace

VLFileModal::VLFileModal(VLFileStorage& storage, const Copedent& selected,
                         std::vector<Copedent> knownCopedents, QWidget* parent)
    : QDialog(parent), storage_(storage), selected_(selected), known_(std::move(knownCopedents)),
      category_(QString::fromUtf8(kVLDefaultCategory)) {
    setObjectName("vlFileManager");
    setWindowTitle(QStringLiteral("VL File Manager"));
    setModal(true);
    setMinimumSize(760, 500);
    // Nearly the whole window.
    if (parent)
        resize(parent->window()->size() - QSize(48, 48));
    else
        resize(1200, 800);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->addWidget(plainLabel(QStringLiteral("VL File Manager"), this, sectionHeadingStyle()));
    top->addStretch(1);
    closeCross_ =
        iconButton(QStringLiteral("\u2715"), QStringLiteral("Close"), "vlFileManagerCross", this);
    top->addWidget(closeCross_);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    layout->addLayout(body, 1);

    // The categories.
    auto* side = new QWidget(this);
    side->setFixedWidth(kSidePanelWidth);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(8);
    auto* categoryButtons = new QHBoxLayout;
    addCategory_ = new QPushButton(QStringLiteral("Add Category"), side);
    addCategory_->setObjectName("vlAddCategory");
    addCategory_->setStyleSheet(outlinedButtonStyle());
    addCategory_->setAutoDefault(false);
    categoryButtons->addWidget(addCategory_);
    deleteCategory_ = new QPushButton(QStringLiteral("Delete Category"), side);
    deleteCategory_->setObjectName("vlDeleteCategory");
    deleteCategory_->setStyleSheet(outlinedButtonStyle());
    deleteCategory_->setAutoDefault(false);
    categoryButtons->addWidget(deleteCategory_);
    sideLayout->addLayout(categoryButtons);
    categories_ = new QListWidget(side);
    categories_->setObjectName("vlCategoryList");
    categories_->setStyleSheet(categoryListStyle());
    sideLayout->addWidget(categories_, 1);
    // Shown by rebuild when the chosen category has no shown files, not only when the library is
    // empty.
    sideEmpty_ = new QWidget(side);
    sideEmpty_->setObjectName("vlSideEmpty");
    auto* sideEmptyLayout = new QVBoxLayout(sideEmpty_);
    sideEmptyLayout->setContentsMargins(4, 4, 4, 4);
    sideEmptyLayout->addWidget(
        plainLabel(QStringLiteral("No VL files found"), sideEmpty_, strongTextStyle()));
    QLabel* sideHint =
        plainLabel(QStringLiteral("Create and save some arrangements to see them here."),
                   sideEmpty_, vlMutedTextStyle());
    sideHint->setWordWrap(true);
    sideEmptyLayout->addWidget(sideHint);
    sideLayout->addWidget(sideEmpty_);
    body->addWidget(side);

    // The files of the chosen category.
    auto* main = new QVBoxLayout;
    main->setSpacing(8);
    auto* header = new QHBoxLayout;
    heading_ = plainLabel(QString(), this, sectionHeadingStyle());
    heading_->setObjectName("vlCategoryHeading");
    header->addWidget(heading_);
    available_ = plainLabel(QString(), this, vlMutedTextStyle());
    available_->setObjectName("vlAvailableCount");
    header->addWidget(available_);
    header->addStretch(1);
    main->addLayout(header);
    auto* tools = new QHBoxLayout;
    tools->addWidget(plainLabel(QStringLiteral("Search:"), this, fieldLabelStyle()));
    search_ = new QLineEdit(this);
    search_->setObjectName("vlFileSearch");
    search_->setPlaceholderText(QStringLiteral("Search files..."));
    search_->setClearButtonEnabled(true);
    tools->addWidget(search_, 1);
    tools->addSpacing(12);
    tools->addWidget(plainLabel(QStringLiteral("Sort by:"), this, fieldLabelStyle()));
    sort_ = new QComboBox(this);
    sort_->setObjectName("vlFileSort");
    // rebuild switches on the item data ("date", "name", "chords"), not on the shown text.
    sort_->addItem(QStringLiteral("Date Modified"), QStringLiteral("date"));
    sort_->addItem(QStringLiteral("Name"), QStringLiteral("name"));
    sort_->addItem(QStringLiteral("Chord Count"), QStringLiteral("chords"));
    tools->addWidget(sort_);
    main->addLayout(tools);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    cardHost_ = new QWidget(scroll_);
    cardGrid_ = cardGridLayout(cardHost_);
    scroll_->setWidget(cardHost_);
    main->addWidget(scroll_, 1);

    empty_ = new QWidget(this);
    empty_->setObjectName("vlFilesEmpty");
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->addStretch(1);
    emptyTitle_ = plainLabel(QString(), empty_, sectionHeadingStyle());
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle_);
    emptyHint_ = plainLabel(QString(), empty_, vlMutedTextStyle());
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setWordWrap(true);
    emptyLayout->addWidget(emptyHint_);
    emptyLayout->addStretch(2);
    main->addWidget(empty_, 1);
    body->addLayout(main, 1);

    auto* footerRow = new QHBoxLayout;
    footer_ = plainLabel(QString(), this, vlMutedTextStyle());
    footer_->setObjectName("vlFileFooter");
    footerRow->addWidget(footer_);
    footerRow->addStretch(1);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName("vlFileManagerClose");
    close_->setStyleSheet(outlinedButtonStyle());
    close_->setAutoDefault(false);
    footerRow->addWidget(close_);
    layout->addLayout(footerRow);

    connect(closeCross_, &QToolButton::clicked, this, &QDialog::reject);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(addCategory_, &QPushButton::clicked, this, &VLFileModal::addCategory);
    connect(deleteCategory_, &QPushButton::clicked, this, &VLFileModal::deleteCategory);
    // row is -1 when the list has no current row. Records are re-read from storage on each
    // category change before the cards are rebuilt.
    connect(categories_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        category_ = categories_->item(row)->data(Qt::UserRole).toString();
        records_ = storage_.getSavedVLFilesByCopedent(selected_.id);
        rebuild();
    });
    // Search and sort only rebuild from the records_ already held; they do not read storage.
    connect(search_, &QLineEdit::textChanged, this, &VLFileModal::rebuild);
    connect(sort_, &QComboBox::currentIndexChanged, this, &VLFileModal::rebuild);

    // Fills the categories, counts and cards before the dialog is first shown.
    reload();
}

void VLFileModal::reload() {
    records_ = storage_.getSavedVLFilesByCopedent(selected_.id);
    allCategories_.clear();
    for (const std::string& category : storage_.getAllCategories())
        allCategories_ << fromStd(category);
    // A current category that storage no longer lists falls back to the default.
    if (!allCategories_.contains(category_)) category_ = QString::fromUtf8(kVLDefaultCategory);
    rebuildCategories();
    rebuild();
}

void VLFileModal::selectCategory(const QString& category) {
    const int row = static_cast<int>(allCategories_.indexOf(category));
    if (row >= 0) categories_->setCurrentRow(row);
}

void VLFileModal::rebuildCategories() {
    // Blocking signals keeps clear and setCurrentRow from firing the row handler, which would
    // re-read storage. reload calls rebuild afterwards anyway.
    const QSignalBlocker block(categories_);
    categories_->clear();
    countLabels_.clear();
    for (const QString& category : allCategories_) {
        auto* item = new QListWidgetItem(categories_);
        // The category name stored under UserRole is what the row handler reads back.
        item->setData(Qt::UserRole, category);
        auto* row = new QWidget(categories_);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 4, 8, 4);
        QLabel* name = plainLabel(category, row);
        name->setObjectName("categoryName");
        rowLayout->addWidget(name, 1);
        // Starts at "0"; rebuild writes the real count.
        QLabel* count = plainLabel(QStringLiteral("0"), row, vlMutedTextStyle());
        count->setObjectName("categoryCount");
        rowLayout->addWidget(count);
        item->setSizeHint(row->sizeHint());
        categories_->setItemWidget(item, row);
        // Keyed by category name; rebuild fills these labels and categoryCount reads them.
        countLabels_.insert(category, count);
    }
    // If category_ is not in the list, indexOf gives -1 and no row is current.
    categories_->setCurrentRow(static_cast<int>(allCategories_.indexOf(category_)));
}

bool VLFileModal::matchesSearch(const Json& record) const {
    // The match is a case-insensitive substring search over name, description and author, so
    // "walk" matches "Walking Bass".
    const QString term = search_->text().trimmed();
    if (term.isEmpty()) return true;
    for (const char* key : {"name", "description", "author"})
        if (text(record, key).contains(term, Qt::CaseInsensitive)) return true;
    return false;
}

int VLFileModal::columnCount() const {
    // For example, a width of 1232 leaves 902 px, and 902 / 330 gives 2 columns; a width of 900
    // leaves 570 px, giving 1. The clamp keeps the count at 1 or 2, even for very wide or very
    // narrow windows.
    const int width = this->width() - kSidePanelWidth - 60; // the side panel, margins, spacing
    return std::clamp(width / kCardWidth, 1, 2);
}

void VLFileModal::rebuild() {
    // The counts of the side panel: the files that match the search, by category.
    QHash<QString, int> counts;
    std::vector<const Json*> shown;
    // Counts are made for every category seen in the records. A category with no label in the list
    // is counted but never shown.
    for (const Json& record : records_) {
        if (!matchesSearch(record)) continue;
        const QString category = categoryOf(record);
        ++counts[category];
        // shown points into records_, so it must not outlive this call; the cards copy what they
        // need.
        if (category == category_) shown.push_back(&record);
    }
    for (auto it = countLabels_.cbegin(); it != countLabels_.cend(); ++it)
        it.value()->setText(QString::number(counts.value(it.key())));

    const QString order = sort_->currentData().toString();
    if (order == QLatin1String("name")) {
        // The user's language order with letter case ignored (in the C locale, too).
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // stable_sort keeps storage order among equal names, equal chord counts or equal times.
        std::stable_sort(shown.begin(), shown.end(), [&](const Json* a, const Json* b) {
            return collator.compare(text(*a, "name"), text(*b, "name")) < 0;
        });
    } else if (order == QLatin1String("chords")) {
        std::stable_sort(shown.begin(), shown.end(), [](const Json* a, const Json* b) {
            // Most chords come first.
            return totalChords(*a) > totalChords(*b);
        });
    } else {
        std::stable_sort(shown.begin(), shown.end(), [](const Json* a, const Json* b) {
            // Newest comes first; records with equal times keep storage order.
            return timeOf(*a).toMSecsSinceEpoch() > timeOf(*b).toMSecsSinceEpoch();
        });
    }

    const auto count = static_cast<qsizetype>(shown.size());
    heading_->setText(category_);
    available_->setText(
        plural(count, QStringLiteral("arrangement"), QStringLiteral("arrangements")) +
        QStringLiteral(" available"));
    footer_->setText(plural(count, QStringLiteral("file"), QStringLiteral("files")) +
                     QStringLiteral(" in ") + category_);
    sideEmpty_->setVisible(count == 0);

    // The cards may be what a click is being handled for: they go once it has returned.
    for (QFrame* card : cards_) {
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    // columns_ is remembered so resizeEvent can tell when a width change crosses between one and
    // two columns.
    columns_ = columnCount();
    resetCardGrid(cardGrid_, columns_);
    for (const Json* record : shown) {
        QFrame* card = makeCard(*record);
        const auto index = static_cast<int>(cards_.size());
        // For example, with 2 columns, index 4 lands at row 2, column 0.
        cardGrid_->addWidget(card, index / columns_, index % columns_);
        cards_ << card;
    }
    // The cards keep their own height; the room left over stays below them.
    const int rows = (static_cast<int>(cards_.size()) + columns_ - 1) / columns_;
    for (int row = 0; row < cardGrid_->rowCount(); ++row)
        cardGrid_->setRowStretch(row, 0);
    cardGrid_->setRowStretch(rows, 1);
    scroll_->setVisible(count > 0);
    empty_->setVisible(count == 0);
    // The empty-state texts are set every time, but empty_ is visible only when no file is shown.
    if (!search_->text().trimmed().isEmpty()) {
        emptyTitle_->setText(QStringLiteral("No files match your search"));
        emptyHint_->setText(QStringLiteral("Try a different search term"));
    } else {
        emptyTitle_->setText(QStringLiteral("No files in ") + category_);
        emptyHint_->setText(QStringLiteral("Create and save some arrangements to see them here"));
    }
}

QFrame* VLFileModal::makeCard(const Json& record) {
    const auto& theme = voiceLeaderTheme();
    const QString name = text(record, "name");
    const Json& arrangement = member(record, "arrangement");
    const Json& statistics = member(record, "statistics");

    QFrame* card = panel("vlFileCard", cardHost_, {"QLabel"});
    // The "fileName" property is read back by shownFileNames and cardFor.
    card->setProperty("fileName", name);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout;
    QLabel* title = plainLabel(name, card, strongTextStyle());
    title->setObjectName("cardName");
    title->setWordWrap(true);
    top->addWidget(title, 1, Qt::AlignTop);
    QToolButton* edit = iconButton(QStringLiteral("\u270E"),
                                   QStringLiteral("Edit file information"), "cardEdit", card);
    QToolButton* duplicate = iconButton(QStringLiteral("\u2750"), QStringLiteral("Duplicate file"),
                                        "cardDuplicate", card);
    QToolButton* remove =
        iconButton(QStringLiteral("\U0001F5D1"), QStringLiteral("Delete file"), "cardDelete", card);
    for (QToolButton* button : {edit, duplicate, remove})
        top->addWidget(button, 0, Qt::AlignTop);
    layout->addLayout(top);

    if (const QString description = text(record, "description"); !description.isEmpty()) {
        QLabel* line = plainLabel(description, card, vlMutedTextStyle());
        line->setObjectName("cardDescription");
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    if (const QString author = text(record, "author"); !author.isEmpty()) {
        QLabel* line = plainLabel(QStringLiteral("by ") + author, card, vlMutedTextStyle());
        line->setObjectName("cardAuthor");
        layout->addWidget(line);
    }

    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(8);
    facts->setVerticalSpacing(2);
    QString copedent = text(arrangement, "copedentName");
    if (copedent.isEmpty()) copedent = QStringLiteral("Unknown");
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Key:"), text(arrangement, "tonalCenter")},
        {QStringLiteral("Time:"), text(arrangement, "timeSignature")},
        {QStringLiteral("Tempo:"), number(arrangement, "tempo") + QStringLiteral(" BPM")},
        {QStringLiteral("Measures:"), number(statistics, "totalMeasures")},
        {QStringLiteral("Chords:"), number(statistics, "totalChords")},
        {QStringLiteral("Copedent:"), copedent},
    };
    int row = 0;
    for (const auto& [label, value] : rows) {
        facts->addWidget(plainLabel(label, card, vlMutedTextStyle()), row, 0);
        QLabel* shown = plainLabel(value, card);
        // The label's trailing colon is dropped, so "Key:" gives "cardKey" and "Copedent:" gives
        // "cardCopedent".
        shown->setObjectName(QStringLiteral("card") + label.chopped(1));
        shown->setWordWrap(true);
        facts->addWidget(shown, row, 1);
        ++row;
    }
    facts->setColumnStretch(1, 1);
    layout->addLayout(facts);

    if (const Json& tags = member(record, "tags"); tags.is_array() && !tags.empty()) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(4);
        for (const Json& tag : tags)
            if (tag.is_string()) chips->addWidget(vlTagChip(fromStd(tag.get<std::string>()), card));
        chips->addStretch(1);
        layout->addLayout(chips);
    }

    if (const QDateTime time = timeOf(record); time.isValid()) {
        QLabel* date =
            plainLabel(QLocale().toString(time.toLocalTime().date(), QLocale::ShortFormat), card,
                       vlMutedTextStyle());
        date->setObjectName("cardDate");
        layout->addWidget(date);
    }
    layout->addStretch(1);
    QPushButton* load =
        filledButton(QStringLiteral("Load Arrangement"), "cardLoad", theme.accent, card);
    load->setAutoDefault(false);
    layout->addWidget(load);

    // The lambdas capture the name, not a record pointer, because reload replaces records_. Each
    // handler looks the record up again and does nothing if it has gone.
    connect(load, &QPushButton::clicked, this, [this, name] { loadFile(name); });
    connect(edit, &QToolButton::clicked, this, [this, name] { editFile(name); });
    connect(duplicate, &QToolButton::clicked, this, [this, name] { duplicateFile(name); });
    connect(remove, &QToolButton::clicked, this, [this, name] { deleteFile(name); });
    return card;
}

QStringList VLFileModal::shownFileNames() const {
    QStringList names;
    for (const QFrame* card : cards_)
        names << card->property("fileName").toString();
    return names;
}

QFrame* VLFileModal::cardFor(const QString& name) const {
    for (QFrame* card : cards_)
        if (card->property("fileName").toString() == name) return card;
    return nullptr;
}

int VLFileModal::categoryCount(const QString& category) const {
    const QLabel* label = countLabels_.value(category);
    // -1 means the category has no row, which sets it apart from a count of zero.
    return label ? label->text().toInt() : -1;
}

const Json* VLFileModal::find(const QString& name) const {
    // The lookup is an exact, case-sensitive match and returns the first record found.
    for (const Json& record : records_)
        if (text(record, "name") == name) return &record;
    return nullptr;
}

void VLFileModal::loadFile(const QString& name) {
    const Json* found = find(name);
    if (!found) return;
    // Copied, so the emitted record does not point into records_.
    const Json record = *found;
    const CopedentMatch match = validateCopedentMatch(record, selected_, known_);
    if (!match.matches) {
        const QString question =
            match.reason == "no_copedent_info"
                ? QStringLiteral("This file has no copedent information. Load anyway?")
                : QStringLiteral("This file was created for copedent \"%1\". Load anyway?")
                      .arg(fromStd(match.fileCopedentName));
        if (!ConfirmationModal::ask(this, QStringLiteral("Copedent Mismatch Warning"), {{question}},
                                    QStringLiteral("Load Anyway"), QStringLiteral("Cancel")))
            return;
    }
    // The record is emitted before accept, while the manager is still open.
    Q_EMIT loadRequested(record);
    accept();
}

void VLFileModal::editFile(const QString& name) {
    const Json* record = find(name);
    if (!record) return;
    // The edit dialog lives on the stack for its modal run, and its toasts are forwarded as this
    // dialog's own.
    VLFileEditDialog dialog(storage_, *record, this);
    connect(&dialog, &VLFileEditDialog::toastRequested, this, &VLFileModal::toastRequested);
    dialog.exec();
    // Reloads whether the edit was saved or cancelled, so a renamed or recategorised file shows
    // where it now belongs.
    reload();
}

void VLFileModal::duplicateFile(const QString& name) {
    // Storage names the copy. Only warnings and failures are reported here; a successful duplicate
    // simply appears after reload.
    const FileLibraryResult result = storage_.duplicateVLFile(name.toStdString(), nowMillis());
    reportWarning(result);
    if (!result.success) Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("error"));
    reload();
}

void VLFileModal::deleteFile(const QString& name) {
    const Json* record = find(name);
    if (!record) return;
    const Json& statistics = member(*record, "statistics");
    QVector<VLConfirmDialog::Detail> details = {
        {QStringLiteral("Name:"), name},
        {QStringLiteral("Category:"), categoryOf(*record)},
        {QStringLiteral("Measures:"), number(statistics, "totalMeasures")},
        {QStringLiteral("Chords:"), number(statistics, "totalChords")},
    };
    if (const QString description = text(*record, "description"); !description.isEmpty())
        details.push_back({QStringLiteral("Description:"), description});
    if (!VLConfirmDialog::ask(this, QStringLiteral("Delete VL File"),
                              QStringLiteral("Are you sure you want to delete this file? This "
                                             "action cannot be undone."),
                              details, QStringLiteral("Delete"),
                              ConfirmationModal::Variant::Danger))
        return;
    const FileLibraryResult result = storage_.deleteVLFileFromStorage(name.toStdString());
    reportWarning(result);
    if (!result.success) Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("error"));
    reload();
}

void VLFileModal::addCategory() {
    AddVLCategoryDialog dialog(storage_, this);
    connect(&dialog, &AddVLCategoryDialog::toastRequested, this, &VLFileModal::toastRequested);
    if (dialog.exec() == QDialog::Accepted) reload();
}

void VLFileModal::deleteCategory() {
    const QString name = category_;
    const auto& defaults = defaultVLCategories();
    // Only the category currently shown can be deleted. Its name is compared exactly against the
    // default categories' names.
    if (std::find(defaults.begin(), defaults.end(), name.toStdString()) != defaults.end()) {
        Q_EMIT toastRequested(QStringLiteral("Cannot delete the default category"),
                              QStringLiteral("error"));
        return;
    }
    const QString question =
        QStringLiteral("Delete \"%1\" category? Files will be moved to \"%2\".")
            .arg(name, QString::fromUtf8(kVLDefaultCategory));
    if (!ConfirmationModal::ask(this, QStringLiteral("Delete Category?"), {{question}},
                                QStringLiteral("Delete"), QStringLiteral("Cancel"),
                                ConfirmationModal::Variant::Danger))
        return;
    const FileLibraryResult result = storage_.deleteCustomCategory(name.toStdString());
    reportWarning(result);
    if (!result.success) {
        Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("error"));
        return;
    }
    Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
    // The view moves to the default category, which the confirmation text names as the new home of
    // the files.
    if (category_ == name) category_ = QString::fromUtf8(kVLDefaultCategory);
    reload();
}

void VLFileModal::reportWarning(const FileLibraryResult& result) {
    if (result.warning) Q_EMIT toastRequested(fromStd(*result.warning), QStringLiteral("warning"));
}

void VLFileModal::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // columns_ is 0 until the first rebuild. After that, a resize rebuilds only when the column
    // count changes, which happens when the width crosses 990 px (990 - 270 - 60 = 660 = 2 × 330).
    if (columns_ != 0 && columnCount() != columns_) rebuild();
}

int VLFileModal::exec() {
    // The backdrop object exists only for the duration of the modal loop.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

} // namespace quendel::app
