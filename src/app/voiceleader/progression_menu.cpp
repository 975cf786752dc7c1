/*
 * A modal dialog for choosing a chord progression, from either the built-in catalogue or the saved
 * library in `CPFileStorage`, grouped by category and shown as cards. The built-in categories are
 * turned into JSON records once, in the constructor. `reload` regroups the saved records under the
 * categories storage lists. `source_` picks which list is current and `selected_` indexes into it.
 * `rebuildSide` redraws the category list from that choice and `rebuildCards` redraws the cards.
 * Each card action finds its record by name in the selected category. Loading emits
 * `progressionSelected` with a copy of the record and closes the dialog, while edits, duplicates,
 * deletes and category changes go to storage and then call `reload`.
 */
#include "app/voiceleader/progression_menu.h"

#include "app/dialogs/confirmation_modal.h"
#include "app/style/music_font.h"
#include "app/style/voice_leader_theme.h"
#include "app/voiceleader/edit_cp_dialog.h"
#include "app/widgets/backdrop.h"
#include "app/widgets/view_parts.h"

#include "core/progression/default_progressions.h"
#include "core/progression/measure_json.h"
#include "core/theory/numbering.h"
#include "core/theory/symbols.h"
#include "core/util/clock.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/file_library_result.h"
#include "core/voiceleader/vl_file.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace quendel::app {
namespace {

// Fixed width of the sources and categories column, which `columnCount` also subtracts from the
// dialog width.
constexpr int kSidePanelWidth = 270;
constexpr int kCardWidth = 300; // the least width a card column is given
// Upper bound on card columns, and also how many grid columns `resetGrid` resets the stretch of.
constexpr int kMaxColumns = 3;
// A chip whose index is a multiple of this starts a new row, so indices 0, 4 and 8 each open a
// row.
constexpr int kChipsPerRow = 4;

// Returns a shared static null value when the record is not an object or lacks the key, so callers
// can test the type straight away without any null checks.
const Json& member(const Json& record, const char* key) {
    static const Json none;
    if (!record.is_object()) return none;
    const auto it = record.find(key);
    return it != record.end() ? *it : none;
}

// Gives an empty string both for a missing key and for a value of another type, such as a number
// stored under "name".
QString text(const Json& record, const char* key) {
    const Json& value = member(record, key);
    return value.is_string() ? fromStd(value.get<std::string>()) : QString();
}

// Only a real JSON boolean true counts; a string "true" or the number 1 does not.
bool isPlaceholder(const Json& record) {
    const Json& value = member(record, "isPlaceholder");
    return value.is_boolean() && value.get<bool>();
}

// The local date of the record's timestamp; empty when it has none that reads.
QString localDate(const Json& record) {
    // A missing timestamp gives an empty string here, which fails to parse, so it ends in the same
    // empty result as a malformed one.
    const QDateTime time = QDateTime::fromString(text(record, "timestamp"), Qt::ISODateWithMs);
    if (!time.isValid()) return {};
    // Converted to local time before the date is taken, so a UTC timestamp near midnight can show
    // the neighbouring day.
    return QLocale().toString(time.toLocalTime().date(), QLocale::ShortFormat);
}

// Appends an "s" for any count but one: counted(1, "chord") gives "1 chord", counted(0, "chord")
// gives "0 chords" and counted(3, "chord") gives "3 chords".
QString counted(qsizetype count, const char* one) {
    return QStringLiteral("%1 %2%3")
        .arg(count)
        .arg(QLatin1String(one))
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

// What a built-in progression is handed over as.
Json catalogueRecord(const DefaultProgression& progression) {
    // The keys match the ones `makeCard` reads from saved records, so built-in and saved
    // progressions share one card builder; "year" is present only when the progression has one.
    Json record = Json::object();
    record["name"] = progression.name;
    record["author"] = progression.author;
    record["description"] = progression.description;
    record["measures"] = toJson(progression.measures);
    record["timeSignature"] = progression.timeSignature;
    record["tonalCenter"] = progression.tonalCenter;
    record["tempo"] = progression.tempo;
    if (progression.year) record["year"] = *progression.year;
    return record;
}

// The style helpers read the theme on every call, so widgets built after a theme change pick up
// the new colours.
QString mutedStyle() {
    return QStringLiteral("color: %1;").arg(voiceLeaderTheme().mutedText.name());
}

QString strongStyle() {
    return QStringLiteral("font-weight: 700; color: %1;").arg(voiceLeaderTheme().text.name());
}

QString captionStyle() {
    return QStringLiteral("font-size: 11px; font-weight: 600; color: %1;")
        .arg(voiceLeaderTheme().mutedText.name());
}

QString chipStyle(const QColor& fill, const QColor& border, const QColor& textColour) {
    return QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 8px; "
                          "padding: 1px 7px; color: %3; }")
        .arg(fill.name(), border.name(), textColour.name());
}

// A checked source button takes the accent fill, and the exclusive button group keeps exactly one
// source looking checked.
QString sourceButtonStyle() {
    const auto& theme = voiceLeaderTheme();
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                          "border-radius: 6px; padding: 6px 10px; font-weight: 600; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:checked { background: %5; color: %6; border-color: %5; }")
        .arg(theme.neutralButton.name(), theme.text.name(), theme.border.name(),
             theme.selectedFill.name(), theme.accent.name(), theme.panelBackground.name());
}

// Labels inside item widgets are made transparent so the selected row's fill and accent left
// border show through the row widget.
QString categoryListStyle() {
    const auto& theme = voiceLeaderTheme();
    return QStringLiteral(
               "QListWidget { background: %1; border: 1px solid %2; border-radius: 6px; }"
               "QListWidget::item { border-left: 3px solid transparent; padding: 2px 0; }"
               "QListWidget::item:selected { background: %3; border-left: 3px solid %4; }"
               "QListWidget QLabel { background: transparent; }")
        .arg(theme.panelBackground.name(), theme.border.name(), theme.selectedFill.name(),
             theme.accent.name());
}

// A flat tool button that shows a text glyph as its icon, parented to `parent`, which then owns
// it.
QToolButton* iconButton(const QString& icon, const QString& tip, const QString& name,
                        QWidget* parent) {
    const auto& theme = voiceLeaderTheme();
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(icon);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: transparent; border: 1px solid transparent; "
                       "border-radius: 4px; padding: 2px 5px; color: %1; }"
                       "QToolButton:hover { background: %2; border-color: %3; }")
            .arg(theme.mutedText.name(), theme.neutralButton.name(), theme.border.name()));
    return button;
}

// A block of numeral chips, kChipsPerRow to a row: at most kMaxAnalysisChips, then how many
// more there are.
QWidget* analysisChips(const QStringList& numerals, const QString& name, const QColor& fill,
                       const QColor& border, const QColor& textColour, QWidget* parent) {
    auto* host = new QWidget(parent);
    host->setObjectName(name);
    auto* rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    // Starts as null so the first label always opens a row; a row that is closed gets a trailing
    // stretch, which keeps its chips packed to the left.
    QHBoxLayout* row = nullptr;
    const auto place = [&](QLabel* label, bool newRow) {
        if (!row || newRow) {
            if (row) row->addStretch(1);
            row = new QHBoxLayout;
            row->setSpacing(4);
            rows->addLayout(row);
        }
        row->addWidget(label);
    };
    // Numerals past this limit are not drawn; only their number appears in the "+N more" label.
    const auto limit = static_cast<qsizetype>(ProgressionSelectionMenu::kMaxAnalysisChips);
    const qsizetype shown = std::min(numerals.size(), limit);
    for (qsizetype i = 0; i < shown; ++i) {
        // A chord the key cannot number still takes its place.
        QLabel* chip = plainLabel(numerals[i].isEmpty() ? QStringLiteral("?") : numerals[i], host,
                                  chipStyle(fill, border, textColour));
        chip->setObjectName("analysisChip");
        chip->setFont(musicTextFont(chip->font()));
        // The modulo test opens a new row before chips 0, 4, 8 and so on.
        place(chip, i % kChipsPerRow == 0);
    }
    // The "+N more" label goes on a fresh row only when the shown chips fill their last row
    // exactly; otherwise it shares that row.
    if (numerals.size() > limit) {
        QLabel* more =
            plainLabel(QStringLiteral("+%1 more").arg(numerals.size() - limit), host, mutedStyle());
        more->setObjectName("analysisMore");
        place(more, shown % kChipsPerRow == 0);
    }
    // Closes the last row with a stretch; with no numerals the host is left with no rows at all.
    if (row) row->addStretch(1);
    return host;
}

// "Create New Category" and "Rename Category": one name field. `submit` gets the typed name
// and answers whether the dialog may close; the dialog stays open otherwise.
void askCategoryName(QWidget* parent, const QString& title, const QString& confirmText,
                     const QString& initial, const std::function<bool(const QString&)>& submit) {
    // The dialog lives on the stack and `exec` blocks, so the lambdas below, which capture it and
    // `submit` by reference, only run while both still exist.
    QDialog dialog(parent);
    dialog.setObjectName("cpCategoryDialog");
    dialog.setWindowTitle(title);
    dialog.setModal(true);
    dialog.setMinimumWidth(380);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(plainLabel(title, &dialog, sectionHeadingStyle()));
    auto* field = new QLineEdit(&dialog);
    field->setObjectName("cpCategoryNameField");
    field->setPlaceholderText(QStringLiteral("Category name (max 35 characters)"));
    // The field itself stops typing at the limit, so `submit` never receives a longer name from
    // this field.
    field->setMaxLength(static_cast<int>(kMaxCategoryNameLength));
    field->setText(initial);
    field->selectAll();
    layout->addWidget(field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName("cpCategoryCancel");
    cancel->setAutoDefault(false);
    cancel->setStyleSheet(outlinedButtonStyle());
    buttons->addWidget(cancel);
    QPushButton* confirm =
        filledButton(confirmText, "cpCategoryConfirm", voiceLeaderTheme().accent, &dialog);
    confirm->setAutoDefault(false); // Enter in the field confirms, through returnPressed only
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    // The dialog closes only when `submit` accepts the name; on a refusal it stays open with the
    // typed text, so the user can correct it.
    const auto attempt = [&dialog, field, &submit] {
        if (submit(field->text())) dialog.accept();
    };
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, attempt);
    QObject::connect(field, &QLineEdit::returnPressed, &dialog, attempt);
    field->setFocus(Qt::OtherFocusReason);
    // The backdrop dims the parent for as long as `exec` runs and is removed when this function
    // returns.
    DimmedBackdrop backdrop(parent);
    dialog.exec();
}

// Empties the card grid (the cards stay, unplaced) and shares its width among `columns`.
void resetGrid(QGridLayout* grid, int columns) {
    // Deleting a layout item frees only the item wrapper, not its widget, so the cards survive
    // until `rebuildCards` deletes them itself.
    while (QLayoutItem* item = grid->takeAt(0))
        delete item;
    // Columns past `columns` get zero stretch, so a grid that had three columns and now has one
    // leaves no empty columns taking space.
    for (int c = 0; c < kMaxColumns; ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
    // Clears the bottom-row stretch that the previous build set, which may sit on a row the new
    // layout does not reach.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowStretch(r, 0);
}

} // namespace

ProgressionSelectionMenu::ProgressionSelectionMenu(CPFileStorage& storage, QWidget* parent)
    : QDialog(parent), storage_(storage) {
    setObjectName("progressionMenu");
    setWindowTitle(QStringLiteral("Load Progression"));
    setModal(true);
    setMinimumSize(820, 520);
    // Nearly the whole window.
    if (parent)
        resize(parent->window()->size() - QSize(48, 48));
    else
        resize(1200, 800);

    // The built-in catalogue is read once here; `reload` rebuilds only the saved categories.
    for (const ProgressionCategory& category : PROGRESSION_CATEGORIES()) {
        Category shown{fromStd(category.name), {}};
        for (const DefaultProgression& progression : category.progressions)
            shown.records.push_back(catalogueRecord(progression));
        builtIn_.push_back(std::move(shown));
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(16);

    // The sources and their categories.
    auto* side = new QWidget(this);
    side->setFixedWidth(kSidePanelWidth);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->addWidget(plainLabel(QStringLiteral("Load Progression"), side, sectionHeadingStyle()));
    top->addStretch(1);
    close_ = iconButton(QStringLiteral("\u2715"), QStringLiteral("Close"), "cpMenuClose", side);
    top->addWidget(close_);
    sideLayout->addLayout(top);

    auto* sources = new QHBoxLayout;
    sources->setSpacing(4);
    // A button group is exclusive by default, so checking one source unchecks the other.
    sourceGroup_ = new QButtonGroup(this);
    defaultSource_ = new QPushButton(QStringLiteral("Default CP"), side);
    defaultSource_->setObjectName("cpSourceDefault");
    userSource_ = new QPushButton(QStringLiteral("User Custom CP"), side);
    userSource_->setObjectName("cpSourceUser");
    for (QPushButton* button : {defaultSource_, userSource_}) {
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(sourceButtonStyle());
        sourceGroup_->addButton(button);
        sources->addWidget(button, 1);
    }
    defaultSource_->setChecked(true);
    sideLayout->addLayout(sources);

    categoryButtons_ = new QWidget(side);
    auto* categoryButtons = new QHBoxLayout(categoryButtons_);
    categoryButtons->setContentsMargins(0, 0, 0, 0);
    addCategory_ = new QPushButton(QStringLiteral("Add Category"), categoryButtons_);
    addCategory_->setObjectName("cpAddCategory");
    eraseCategory_ = new QPushButton(QStringLiteral("Erase Category"), categoryButtons_);
    eraseCategory_->setObjectName("cpEraseCategory");
    for (QPushButton* button : {addCategory_, eraseCategory_}) {
        button->setAutoDefault(false);
        button->setStyleSheet(outlinedButtonStyle());
        categoryButtons->addWidget(button, 1);
    }
    sideLayout->addWidget(categoryButtons_);

    categoryList_ = new QListWidget(side);
    categoryList_->setObjectName("cpCategoryList");
    categoryList_->setStyleSheet(categoryListStyle());
    sideLayout->addWidget(categoryList_, 1);
    // Shown instead of the category list when the user source is chosen and storage has no saved
    // records at all (see `rebuildSide`).
    noSaved_ = new QWidget(side);
    noSaved_->setObjectName("cpNoSaved");
    auto* noSavedLayout = new QVBoxLayout(noSaved_);
    noSavedLayout->setContentsMargins(4, 4, 4, 4);
    noSavedLayout->addWidget(
        plainLabel(QStringLiteral("No custom progressions found"), noSaved_, strongStyle()));
    QLabel* noSavedHint = plainLabel(
        QStringLiteral("Create progressions in Voice Leader and save them to see them here."),
        noSaved_, mutedStyle());
    noSavedHint->setWordWrap(true);
    noSavedLayout->addWidget(noSavedHint);
    noSavedLayout->addStretch(1);
    sideLayout->addWidget(noSaved_, 1);
    layout->addWidget(side);

    // The cards of the selected category.
    auto* main = new QVBoxLayout;
    main->setSpacing(8);
    auto* header = new QHBoxLayout;
    heading_ = plainLabel(QString(), this, sectionHeadingStyle());
    heading_->setObjectName("cpCategoryHeading");
    header->addWidget(heading_);
    available_ = plainLabel(QString(), this, mutedStyle());
    available_->setObjectName("cpAvailableCount");
    header->addWidget(available_);
    header->addStretch(1);
    main->addLayout(header);

    scroll_ = new QScrollArea(this);
    // A resizable widget makes the card host follow the viewport width, so the grid's column
    // stretches share that width.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    cardHost_ = new QWidget(scroll_);
    cardGrid_ = cardGridLayout(cardHost_);
    scroll_->setWidget(cardHost_);
    main->addWidget(scroll_, 1);

    // Shown in place of the scroll area whenever the selected category has no cards.
    empty_ = new QWidget(this);
    empty_->setObjectName("cpCardsEmpty");
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->addStretch(1);
    emptyTitle_ = plainLabel(QStringLiteral("No progressions in this category"), empty_,
                             sectionHeadingStyle());
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle_);
    emptyHint_ = plainLabel(QString(), empty_, mutedStyle());
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setWordWrap(true);
    emptyLayout->addWidget(emptyHint_);
    emptyLayout->addStretch(2);
    main->addWidget(empty_, 1);
    layout->addLayout(main, 1);

    connect(close_, &QToolButton::clicked, this, &QDialog::reject);
    connect(defaultSource_, &QPushButton::clicked, this, [this] { setSource(Source::Default); });
    connect(userSource_, &QPushButton::clicked, this, [this] { setSource(Source::User); });
    connect(addCategory_, &QPushButton::clicked, this, &ProgressionSelectionMenu::addCategory);
    connect(eraseCategory_, &QPushButton::clicked, this, &ProgressionSelectionMenu::eraseCategory);
    // A row of -1 means the list has no current item, and is ignored. `rebuildSide` blocks these
    // signals, so only user clicks and `selectCategory` arrive here.
    connect(categoryList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        selected_ = row;
        rebuildCards();
    });
    // Fills the saved categories and builds the side panel and the first cards.
    reload();
}

void ProgressionSelectionMenu::reload() {
    // Each saved record joins the category whose name equals its "category" text exactly; a record
    // whose category storage does not list appears under no category here.
    storedCategories_.clear();
    for (const std::string& category : storage_.getCPCategories())
        storedCategories_ << fromStd(category);
    const std::vector<Json> records = storage_.getSavedCPFiles();
    // Counts every saved record, including ones that fit no listed category, so the list can stay
    // visible even while every category shows zero.
    hasSaved_ = !records.empty();
    saved_.clear();
    for (const QString& category : storedCategories_) {
        Category shown{category, {}};
        for (const Json& record : records)
            if (text(record, "category") == category) shown.records.push_back(record);
        saved_.push_back(std::move(shown));
    }
    // Falls back to the first category when the previous index no longer exists, for example after
    // the last category was erased.
    if (selected_ >= static_cast<int>(categories().size())) selected_ = 0;
    rebuildSide();
    rebuildCards();
}

const std::vector<ProgressionSelectionMenu::Category>&
ProgressionSelectionMenu::categories() const {
    return source_ == Source::User ? saved_ : builtIn_;
}

const ProgressionSelectionMenu::Category* ProgressionSelectionMenu::selectedCategory() const {
    const auto& all = categories();
    // Null when the index is out of range, for example when the user source has no categories;
    // callers then show an empty state or do nothing.
    return selected_ >= 0 && selected_ < static_cast<int>(all.size()) ? &all[selected_] : nullptr;
}

void ProgressionSelectionMenu::setSource(Source source) {
    source_ = source;
    // A source switch always returns to the first category. Checking the button here keeps the
    // buttons in step when the switch comes from code rather than a click.
    selected_ = 0;
    (source == Source::User ? userSource_ : defaultSource_)->setChecked(true);
    rebuildSide();
    rebuildCards();
}

// Out-of-range indices are ignored. Setting the row fires `currentRowChanged`, which updates
// `selected_` and the cards; if the row is already current, no signal fires and nothing is
// rebuilt.
void ProgressionSelectionMenu::selectCategory(int index) {
    if (index >= 0 && index < static_cast<int>(categories().size()))
        categoryList_->setCurrentRow(index);
}

void ProgressionSelectionMenu::rebuildSide() {
    const bool user = source_ == Source::User;
    categoryButtons_->setVisible(user);
    noSaved_->setVisible(user && !hasSaved_);
    categoryList_->setVisible(!user || hasSaved_);

    // Blocks `currentRowChanged` while the list is cleared and refilled, so the cards are not
    // rebuilt halfway through; callers run `rebuildCards` afterwards themselves.
    const QSignalBlocker block(categoryList_);
    categoryList_->clear();
    // The map holds pointers to count labels inside the rows being discarded, so it is emptied
    // together with the list.
    countLabels_.clear();
    for (const Category& category : categories()) {
        auto* item = new QListWidgetItem(categoryList_);
        item->setData(Qt::UserRole, category.name);
        auto* row = new QWidget(categoryList_);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 4, 6, 4);
        rowLayout->setSpacing(6);
        QLabel* name = plainLabel(category.name, row);
        name->setObjectName("categoryName");
        rowLayout->addWidget(name, 1);
        QLabel* count = plainLabel(QString::number(category.records.size()), row, mutedStyle());
        count->setObjectName("categoryCount");
        rowLayout->addWidget(count);
        // The default category gets no rename button, and built-in categories never do;
        // `renameCategory` checks the same rule again.
        if (user && category.name != QLatin1String(CP_DEFAULT_CATEGORY)) {
            QToolButton* rename =
                iconButton(QStringLiteral("\u270E"), QStringLiteral("Rename category"),
                           "cpRenameCategory", row);
            // The name is copied into the lambda so the button still renames the right category.
            const QString current = category.name;
            connect(rename, &QToolButton::clicked, this,
                    [this, current] { renameCategory(current); });
            rowLayout->addWidget(rename);
        }
        // Without the row's size hint, the item would take the list's default height and clip the
        // row widget.
        item->setSizeHint(row->sizeHint());
        categoryList_->setItemWidget(item, row);
        countLabels_.insert(category.name, count);
    }
    // Restores the highlight with signals still blocked; `selected_` is already valid here, since
    // `reload` and `setSource` keep it within range.
    categoryList_->setCurrentRow(selected_);
}

int ProgressionSelectionMenu::columnCount() const {
    // For example, a width of 1200 gives 1200 - 270 - 60 = 870 and 870 / 300 = 2 columns. The
    // minimum width of 820 gives 490 / 300 = 1, and 1230 or more gives 3.
    const int width = this->width() - kSidePanelWidth - 60; // the side panel, margins, spacing
    return std::clamp(width / kCardWidth, 1, kMaxColumns);
}

void ProgressionSelectionMenu::rebuildCards() {
    const Category* category = selectedCategory();
    const qsizetype count = category ? static_cast<qsizetype>(category->records.size()) : 0;
    heading_->setText(category ? category->name : QString());
    available_->setText(counted(count, "progression") + QStringLiteral(" available"));

    // The cards may be what a click is being handled for: they go once it has returned.
    for (QFrame* card : cards_) {
        // Hidden at once so the old cards disappear now, even though they are deleted later.
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    // Remembered so `resizeEvent` can tell when a new width calls for a different number of
    // columns.
    columns_ = columnCount();
    resetGrid(cardGrid_, columns_);
    if (category) {
        for (const Json& record : category->records) {
            QFrame* card = makeCard(record, source_ == Source::User);
            const auto index = static_cast<int>(cards_.size());
            // Cards fill the grid row by row: with 3 columns, card index 4 goes to row 1, column
            // 1.
            cardGrid_->addWidget(card, index / columns_, index % columns_);
            cards_ << card;
        }
        // The space below the last row stays empty rather than stretching the cards.
        cardGrid_->setRowStretch((static_cast<int>(cards_.size()) + columns_ - 1) / columns_, 1);
    }
    scroll_->setVisible(count > 0);
    empty_->setVisible(count == 0);
    emptyHint_->setText(source_ == Source::User
                            ? QStringLiteral("Save some progressions to see them here")
                            : QStringLiteral("This category is currently empty"));
}

QFrame* ProgressionSelectionMenu::makeCard(const Json& record, bool saved) {
    const auto& theme = voiceLeaderTheme();
    const QString name = text(record, "name");
    QString key = text(record, "tonalCenter");
    // A missing key falls back to C, both for numbering the chords and for the "Key:" fact shown
    // on the card.
    if (key.isEmpty()) key = QStringLiteral("C");

    QFrame* card = panel("cpCard", cardHost_, {"QLabel"});
    // The name stored here is how `eventFilter`, `shownCardNames` and `cardFor` identify a card.
    card->setProperty("progressionName", name);
    card->setCursor(Qt::PointingHandCursor);
    // Clicks on the card's own area reach `eventFilter`, which loads the progression.
    card->installEventFilter(this);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout;
    QLabel* title = plainLabel(name, card, strongStyle());
    title->setObjectName("cardName");
    title->setWordWrap(true);
    top->addWidget(title, 1, Qt::AlignTop);
    // Only saved cards get edit, duplicate and delete buttons. Each captures the name, and `find`
    // resolves it to the first record with that name in the selected category.
    if (saved) {
        QToolButton* edit = iconButton(QStringLiteral("\u270E"), QStringLiteral("Edit progression"),
                                       "cardEdit", card);
        QToolButton* duplicate =
            iconButton(QStringLiteral("\u2750"), QStringLiteral("Duplicate progression"),
                       "cardDuplicate", card);
        QToolButton* remove = iconButton(QStringLiteral("\U0001F5D1"),
                                         QStringLiteral("Delete progression"), "cardDelete", card);
        for (QToolButton* button : {edit, duplicate, remove})
            top->addWidget(button, 0, Qt::AlignTop);
        connect(edit, &QToolButton::clicked, this, [this, name] { editProgression(name); });
        connect(duplicate, &QToolButton::clicked, this,
                [this, name] { duplicateProgression(name); });
        connect(remove, &QToolButton::clicked, this, [this, name] { deleteProgression(name); });
    }
    layout->addLayout(top);

    // Only saved records show a date; the timestamp of a built-in record is ignored.
    const QString date = saved ? localDate(record) : QString();
    QString description = text(record, "description");
    // When there is no description, the save date stands in for it, for example "Saved " followed
    // by the short local date.
    if (description.isEmpty() && !date.isEmpty()) description = QStringLiteral("Saved ") + date;
    if (!description.isEmpty()) {
        QLabel* line = plainLabel(description, card, mutedStyle());
        line->setObjectName("cardDescription");
        line->setWordWrap(true);
        layout->addWidget(line);
    }

    // Converted even for placeholder records, because the chord count fact below uses the result
    // in both branches.
    const std::vector<ChordInSlot> chords = convertProgressionToChords(record, key.toStdString());
    // A placeholder record stands for an empty saved category, so it shows a note instead of the
    // numeral chips.
    if (isPlaceholder(record)) {
        QLabel* empty =
            plainLabel(QStringLiteral("Empty category - add progressions here"), card,
                       QStringLiteral("font-style: italic; color: %1;").arg(theme.text.name()));
        empty->setObjectName("cardPlaceholder");
        empty->setWordWrap(true);
        layout->addWidget(empty);
        QLabel* hint = plainLabel(QStringLiteral("Start saving progressions to this category"),
                                  card, mutedStyle());
        hint->setObjectName("cardPlaceholderHint");
        hint->setWordWrap(true);
        layout->addWidget(hint);
    } else {
        QStringList roman;
        QStringList nashville;
        const std::string keyText = key.toStdString();
        for (const ChordInSlot& chord : chords) {
            // Each chord gives one Roman and one Nashville entry, so both chip blocks have the
            // same number of chips.
            roman << fromStd(asciiToUnicode(getRomanNumeral(chord, keyText)));
            nashville << fromStd(asciiToUnicode(getNashvilleNumber(chord, keyText)));
        }
        layout->addWidget(plainLabel(QStringLiteral("Roman Analysis"), card, captionStyle()));
        layout->addWidget(analysisChips(roman, "cardRoman", theme.pillFill, theme.pillBorder,
                                        theme.pillText, card));
        layout->addWidget(plainLabel(QStringLiteral("Nashville Numbers"), card, captionStyle()));
        layout->addWidget(analysisChips(nashville, "cardNashville", theme.selectedFill,
                                        theme.accent, theme.analysisText, card));
    }

    auto* byline = new QHBoxLayout;
    byline->setSpacing(4);
    QString author = text(record, "author");
    // The year is appended only for built-in records and only when it is an integer, for example
    // "Author (1965)".
    if (!saved)
        if (const Json& year = member(record, "year"); year.is_number_integer())
            author += QStringLiteral(" (%1)").arg(year.get<long long>());
    if (!author.isEmpty()) {
        QLabel* line = plainLabel(author, card, mutedStyle());
        line->setObjectName("cardAuthor");
        byline->addWidget(line);
    }
    if (saved) {
        // Tags appear only on saved cards, and any tag that is not a string is skipped.
        if (const Json& tags = member(record, "tags"); tags.is_array()) {
            for (const Json& tag : tags) {
                if (!tag.is_string()) continue;
                QLabel* chip =
                    plainLabel(fromStd(tag.get<std::string>()), card,
                               chipStyle(theme.neutralButton, theme.border, theme.mutedText));
                chip->setObjectName("tagChip");
                byline->addWidget(chip);
            }
        }
    }
    byline->addStretch(1);
    layout->addLayout(byline);

    auto* facts = new QHBoxLayout;
    facts->setSpacing(10);
    const auto addFact = [&](const QString& value, const char* objectName) {
        QLabel* label = plainLabel(value, card, mutedStyle());
        label->setObjectName(objectName);
        facts->addWidget(label);
    };
    addFact(counted(static_cast<qsizetype>(chords.size()), "chord"), "cardChordCount");
    addFact(QStringLiteral("Key: ") + key, "cardKey");
    // Any JSON number is accepted and read as an int, so a tempo such as 120.5 shows as 120.
    if (const Json& tempo = member(record, "tempo"); tempo.is_number())
        addFact(QString::number(tempo.get<int>()) + QStringLiteral(" BPM"), "cardTempo");
    if (const QString meter = text(record, "timeSignature"); !meter.isEmpty())
        addFact(meter, "cardTimeSignature");
    if (!date.isEmpty()) addFact(date, "cardDate");
    facts->addStretch(1);
    layout->addLayout(facts);

    layout->addStretch(1);
    QPushButton* load = filledButton(QStringLiteral("Load"), "cardLoad", theme.accent, card);
    load->setAutoDefault(false);
    layout->addWidget(load);
    // The Load button and a click on the card both go through `chooseProgression` by name.
    connect(load, &QPushButton::clicked, this, [this, name] { chooseProgression(name); });
    return card;
}

bool ProgressionSelectionMenu::eventFilter(QObject* watched, QEvent* event) {
    auto* card = qobject_cast<QFrame*>(watched);
    // Only frames in the current card list are handled; cards waiting for deletion and all other
    // watched objects fall through to the base filter.
    if (card && cards_.contains(card)) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Taking the press makes the release come here too.
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The release loads the progression only if it lands inside the card, so pressing and
            // then dragging off the card loads nothing.
            if (mouse->button() == Qt::LeftButton &&
                card->rect().contains(mouse->position().toPoint())) {
                chooseProgression(card->property("progressionName").toString());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList ProgressionSelectionMenu::categoryNames() const {
    QStringList names;
    for (const Category& category : categories())
        names << category.name;
    return names;
}

// Reads the count back from the label shown in the list; it gives -1 for a name that is not
// listed.
int ProgressionSelectionMenu::categoryCount(const QString& category) const {
    const QLabel* label = countLabels_.value(category);
    return label ? label->text().toInt() : -1;
}

QStringList ProgressionSelectionMenu::shownCardNames() const {
    QStringList names;
    for (const QFrame* card : cards_)
        names << card->property("progressionName").toString();
    return names;
}

QFrame* ProgressionSelectionMenu::cardFor(const QString& name) const {
    for (QFrame* card : cards_)
        if (card->property("progressionName").toString() == name) return card;
    return nullptr;
}

// Searches only the selected category and returns the first record whose name matches; null when
// there is no selected category or no match.
const Json* ProgressionSelectionMenu::find(const QString& name) const {
    const Category* category = selectedCategory();
    if (!category) return nullptr;
    for (const Json& record : category->records)
        if (text(record, "name") == name) return &record;
    return nullptr;
}

void ProgressionSelectionMenu::chooseProgression(const QString& name) {
    const Json* found = find(name);
    if (!found) return;
    // Copied so the category can be changed below without touching the stored list.
    Json record = *found;
    // A category the library no longer lists is taken as the default one.
    if (source_ == Source::User && !storedCategories_.contains(text(record, "category")))
        record["category"] = CP_DEFAULT_CATEGORY;
    Q_EMIT progressionSelected(record);
    // The signal is emitted before the dialog closes, so receivers get the record while `exec` is
    // still running.
    accept();
}

void ProgressionSelectionMenu::editProgression(const QString& name) {
    const Json* record = find(name);
    // Editing applies only to saved records; built-in records are never edited.
    if (!record || source_ != Source::User) return;
    EditCPModal dialog(storage_, *record, this);
    connect(&dialog, &EditCPModal::toastRequested, this, &ProgressionSelectionMenu::toastRequested);
    // Each `updated` signal reloads the menu while the edit dialog is still open; the record
    // pointer is not used after the dialog is built.
    connect(&dialog, &EditCPModal::updated, this, &ProgressionSelectionMenu::reload);
    dialog.exec();
}

void ProgressionSelectionMenu::duplicateProgression(const QString& name) {
    const Json* record = find(name);
    if (!record || source_ != Source::User) return;
    // Reloads before reporting, so the list shows the library's current state whether or not the
    // duplicate succeeded.
    const FileLibraryResult result = storage_.duplicateCPFile(*record, nowMillis());
    reload();
    report(result);
}

void ProgressionSelectionMenu::deleteProgression(const QString& name) {
    // The delete goes to storage by name only; the lookup just checks that the name is shown in
    // the selected category.
    if (!find(name) || source_ != Source::User) return;
    if (!ConfirmationModal::ask(
            this, QStringLiteral("Delete Progression"),
            {{QStringLiteral(
                  "Are you sure you want to delete \"%1\"? This action cannot be undone.")
                  .arg(name)}},
            QStringLiteral("Delete"), QStringLiteral("Cancel"), ConfirmationModal::Variant::Danger))
        return;
    const FileLibraryResult result = storage_.deleteCPFile(name.toStdString());
    reload();
    report(result);
}

void ProgressionSelectionMenu::addCategory() {
    askCategoryName(this, QStringLiteral("Create New Category"), QStringLiteral("Create"), {},
                    [this](const QString& name) {
                        const FileLibraryResult result =
                            storage_.createCategory(name.toStdString(), nowMillis());
                        reportWarning(result);
                        if (!result.success) {
                            Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("error"));
                            return false;
                        }
                        Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
                        reload();
                        return true;
                    });
}

void ProgressionSelectionMenu::eraseCategory() {
    const Category* category = selectedCategory();
    if (!category || source_ != Source::User) return;
    const QString name = category->name;
    // The default category cannot be erased, because erasing moves its progressions into it.
    if (name == QLatin1String(CP_DEFAULT_CATEGORY)) {
        Q_EMIT toastRequested(QStringLiteral("Cannot delete the Custom category"),
                              QStringLiteral("error"));
        return;
    }
    if (!ConfirmationModal::ask(
            this, QStringLiteral("Delete Category"),
            {{QStringLiteral("Are you sure you want to delete the \"%1\" category? This action "
                             "cannot be undone and all progressions in this category will be "
                             "moved to the \"%2\" category.")
                  .arg(name, QString::fromUtf8(CP_DEFAULT_CATEGORY))}},
            QStringLiteral("Erase and Continue"), QStringLiteral("Cancel"),
            ConfirmationModal::Variant::Danger))
        return;
    const FileLibraryResult result = storage_.eraseCategory(name.toStdString(), nowMillis());
    // Resets the selection before `reload`, since the erased category's index no longer points at
    // it.
    selected_ = 0;
    reload();
    // Reloads and shows the result message whether the erase succeeded or not; only the toast kind
    // differs.
    reportWarning(result);
    Q_EMIT toastRequested(fromStd(result.message),
                          result.success ? QStringLiteral("success") : QStringLiteral("error"));
}

void ProgressionSelectionMenu::renameCategory(const QString& category) {
    // Ignored for built-in categories and for the default category, matching the missing rename
    // button on those rows.
    if (source_ != Source::User || category == QLatin1String(CP_DEFAULT_CATEGORY)) return;
    askCategoryName(this, QStringLiteral("Rename Category"), QStringLiteral("Rename"), category,
                    [this, category](const QString& name) {
                        // Renames by the old name captured when the row was built; a refusal keeps
                        // the dialog open, as in `addCategory`.
                        const FileLibraryResult result = storage_.renameCategory(
                            category.toStdString(), name.toStdString(), nowMillis());
                        reportWarning(result);
                        if (!result.success) {
                            Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("error"));
                            return false;
                        }
                        Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
                        reload();
                        return true;
                    });
}

// Any warning is shown before the outcome; failures get an "Error: " prefix and an error toast.
void ProgressionSelectionMenu::report(const FileLibraryResult& result) {
    reportWarning(result);
    if (result.success)
        Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
    else
        Q_EMIT toastRequested(QStringLiteral("Error: ") + fromStd(result.message),
                              QStringLiteral("error"));
}

void ProgressionSelectionMenu::reportWarning(const FileLibraryResult& result) {
    // Emits nothing when the result carries no warning.
    if (result.warning) Q_EMIT toastRequested(fromStd(*result.warning), QStringLiteral("warning"));
}

void ProgressionSelectionMenu::showEvent(QShowEvent* event) {
    // Non-spontaneous shows come from `show` or `exec`, so each opening picks up library changes
    // made elsewhere; re-shows that come from the window system do not reload.
    if (!event->spontaneous()) reload();
    QDialog::showEvent(event);
}

void ProgressionSelectionMenu::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // `columns_` is zero only before the first `rebuildCards`; after that, cards are rebuilt only
    // when the width crosses a column boundary, not on every resize.
    if (columns_ != 0 && columnCount() != columns_) rebuildCards();
}

int ProgressionSelectionMenu::exec() {
    // Dims the parent window for as long as the menu runs modally.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

} // namespace quendel::app
