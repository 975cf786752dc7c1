/*
 * Implements the full-window chord or scale chooser. It is a dimmed backdrop over the top-level
 * window, holding a category list, a root selector, a grid of SelectionCard tiles, and a footer
 * with either chord previews or a HarmonyPanel. open() loads the categories and the opening root,
 * then rebuilds the category list, root controls, cards, header and footer. Later changes of root,
 * category or display re-run only the parts they affect. One click on a card stages it; the accept
 * button or a double click emits selected and closes the menu. An event filter keeps the menu at
 * its parent's size and re-lays the cards when the scroll viewport changes width.
 */
#include "app/selection/universal_selection_menu.h"

#include "app/selection/harmony_panel.h"
#include "app/selection/music_label_text.h"
#include "app/style/music_font.h"
#include "app/style/theme.h"
#include "core/audio/abstract_chord_audio.h"
#include "core/audio/sound_service.h"
#include "core/harmony/chord_info.h"
#include "core/harmony/scale_harmony.h"
#include "core/harmony/scale_playback.h"
#include "core/theory/notes.h"
#include "core/theory/symbols.h"

#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {
namespace {

// Used as the strum preview's wait before the audition buttons come back, because the block-chord
// call below yields no duration.
constexpr int STRUM_PREVIEW_MS = 1000;
// Column counts come from dividing the viewport width by these minimums. A 1000-pixel viewport
// gives 1000/230 = 4 chord columns, or 1000/330 = 3 scale columns.
constexpr int MIN_CHORD_CARD_WIDTH = 230;
constexpr int MIN_SCALE_CARD_WIDTH = 330;
// Below this size the help starts folded, so that the cards keep the room.
constexpr QSize HELP_OPEN_MIN_SIZE(1100, 760);
// Narrower than this, the dialog leaves less room around itself.
constexpr int ROOMY_WIDTH = 1100;
// OUTER_MARGIN always stays the top margin. Below ROOMY_WIDTH, fitToSize drops the sides and
// bottom to SMALL_OUTER_MARGIN.
constexpr int OUTER_MARGIN = 20;
constexpr int SMALL_OUTER_MARGIN = 8;

// Builds the QString from the view's pointer and length, so the view need not be null-terminated.
QString fromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Core names are ASCII; this gives their display form before they reach a label.
QString display(std::string_view ascii) {
    return fromStd(asciiToUnicode(ascii));
}

// Plain text format keeps item and category names from being read as HTML.
QLabel* plainLabel(const QString& text, QWidget* parent, const QString& style = {}) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

// Gives the key of the mode's colour set. ChordFinder breaks out to the shared "finder" return.
QString modeKey(SelectionMode mode) {
    switch (mode) {
    case SelectionMode::ScaleFinder:
        return "scaleFinder";
    case SelectionMode::VoiceLeader:
        return "voiceLeader";
    case SelectionMode::ChordFinder:
        break;
    }
    return "finder";
}

QString outlineButtonStyle() {
    return QStringLiteral("QPushButton { background: #ffffff; color: #1f2937; border: 1px solid "
                          "#d1d5db; border-radius: 6px; padding: 5px 12px; }"
                          "QPushButton:hover { background: #f3f4f6; }"
                          "QPushButton:disabled { color: #9ca3af; background: #f9fafb; }");
}

// One help point: a bold lead and its text; `code` spans are set in a fixed-width font.
struct HelpPoint {
    QString lead;
    QString text;
};

constexpr int HELP_PIXELS = 12;

// Splitting on backticks makes the even-numbered parts prose and the odd-numbered parts code. For
// example, "a `R 2` b" gives "a ", then code "R 2", then " b". An unmatched backtick leaves the
// rest of the text in one closed code element.
QString helpHtml(const QString& text) {
    // The help texts are the program's own; the only markup is `code`.
    QString html;
    bool code = false;
    for (const QString& part : text.split('`')) {
        const QString escaped = musicRichText(part, HELP_PIXELS);
        html += code ? "<code style=\"background:#e0e7ff;\">" + escaped + "</code>" : escaped;
        code = !code;
    }
    return html;
}

} // namespace

// ---------------------------------------------------------------------------------------------

SelectionCard::SelectionCard(const QString& name, QWidget* parent) : QFrame(parent), name_(name) {
    // The style sheets in setLook select by this object name, so they style the card frame and not
    // its labels.
    setObjectName("selectionCard");
    setCursor(Qt::PointingHandCursor);
    // No fixed minimum: the lines decide the height, so rows never squeeze a card.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(3);
    title_ = plainLabel({}, this, "font-size: 15px; font-weight: 700; color: #111827;");
    intervals_ = plainLabel({}, this, "font-size: 12px; color: #4b5563;");
    notes_ = plainLabel({}, this, "font-size: 12px; color: #111827;");
    description_ = plainLabel({}, this, "font-size: 12px; font-style: italic; color: #6b7280;");
    description_->setWordWrap(true);
    // The labels let mouse events through, so a press anywhere on the card reaches the card's own
    // handlers.
    for (QLabel* label : {title_, intervals_, notes_, description_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    // The three music lines get a fixed height before any text is set. The description wraps and
    // keeps a free height.
    for (QLabel* label : {title_, intervals_, notes_})
        setMusicLineHeight(label);
    setLook(Look::Plain);
}

void SelectionCard::setTexts(const QString& title, const QString& intervals, const QString& notes,
                             const QString& description) {
    // Every line ends on the same strut, so that the lines of all cards stand level whether or
    // not they hold accidentals.
    const std::pair<QLabel*, const QString*> lines[] = {
        {title_, &title}, {intervals_, &intervals}, {notes_, &notes}};
    // The strut is appended after setMusicLabelText has stored the plain text, so
    // musicLabelPlainText still returns the text without it.
    for (const auto& [label, text] : lines) {
        setMusicLabelText(label, *text);
        label->setText(label->text() + musicLineStrut(QFontInfo(label->font()).pixelSize()));
    }
    // The description stays in the label's plain format and is hidden when empty, so cards without
    // one lose that line.
    description_->setText(description);
    description_->setVisible(!description.isEmpty());
}

// refreshCardLooks decides the look, with Staged taking precedence over Current. Only Plain has a
// hover rule.
void SelectionCard::setLook(Look look) {
    look_ = look;
    switch (look) {
    case Look::Staged:
        setStyleSheet("#selectionCard { background: #f0fdf4; border: 3px solid #22c55e;"
                      " border-radius: 10px; }");
        break;
    case Look::Current:
        setStyleSheet("#selectionCard { background: #eff6ff; border: 2px solid #3b82f6;"
                      " border-radius: 10px; }");
        break;
    case Look::Plain:
        setStyleSheet("#selectionCard { background: #ffffff; border: 1px solid #e5e7eb;"
                      " border-radius: 10px; }"
                      "#selectionCard:hover { border-color: #9ca3af; }");
        break;
    }
}

void SelectionCard::mousePressEvent(QMouseEvent* event) {
    // A left press emits at once, so a single click stages the card. Other buttons go on to
    // QFrame.
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked(name_);
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void SelectionCard::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is preceded by its first press, so the card has already been staged when it
    // is accepted here.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        Q_EMIT doubleClicked(name_);
        return;
    }
    QFrame::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------------------------------------

UniversalSelectionMenu::UniversalSelectionMenu(QWidget* anyWidgetOfWindow, SelectionMode mode)
    : QWidget(anyWidgetOfWindow ? anyWidgetOfWindow->window() : nullptr), mode_(mode),
      scales_(isScaleSelection(mode)) {
    // Strong focus lets Escape reach keyPressEvent once open() has called setFocus.
    setObjectName("universalSelectionMenu");
    setFocusPolicy(Qt::StrongFocus);
    // Categories are filled from the mode's defaults so the menu has data before the first open(),
    // which replaces them with the request's own.
    categories_ = shownCategories(mode_, defaultSelectionCategories(mode_));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(OUTER_MARGIN, OUTER_MARGIN, OUTER_MARGIN, OUTER_MARGIN);
    panel_ = new QFrame(this);
    panel_->setObjectName("selectionPanel");
    panel_->setStyleSheet("#selectionPanel { background: #ffffff; border-radius: 12px; }");
    outer->addWidget(panel_);

    auto* columns = new QHBoxLayout(panel_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(buildLeftColumn());

    auto* right = new QVBoxLayout;
    right->setContentsMargins(20, 16, 20, 16);
    right->setSpacing(12);
    right->addWidget(buildHeader());

    // Horizontal scrolling is off; layoutCards fits the grid to the viewport width instead.
    cardScroll_ = new QScrollArea(panel_);
    cardScroll_->setWidgetResizable(true);
    cardScroll_->setFrameShape(QFrame::NoFrame);
    cardScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardHost_ = new QWidget(cardScroll_);
    cardHost_->setObjectName("cardHost");
    auto* hostLayout = new QVBoxLayout(cardHost_);
    hostLayout->setContentsMargins(2, 2, 2, 2);
    cardGrid_ = new QGridLayout;
    cardGrid_->setSpacing(10);
    hostLayout->addLayout(cardGrid_);
    // Shown by rebuildCards only when the current category yields no cards.
    emptyNote_ = new QWidget(cardHost_);
    auto* emptyLayout = new QVBoxLayout(emptyNote_);
    emptyLayout->setContentsMargins(0, 40, 0, 0);
    auto* emptyTitle = plainLabel("No items in this category", emptyNote_,
                                  "font-size: 15px; font-weight: 600; color: #4b5563;");
    auto* emptyText = plainLabel("This category is currently empty", emptyNote_, "color: #6b7280;");
    emptyTitle->setAlignment(Qt::AlignHCenter);
    emptyText->setAlignment(Qt::AlignHCenter);
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyText);
    hostLayout->addWidget(emptyNote_);
    // The stretch keeps a short grid and the empty note at the top of the host.
    hostLayout->addStretch(1);
    cardScroll_->setWidget(cardHost_);
    // The viewport's resize events reach eventFilter, which re-runs layoutCards.
    cardScroll_->viewport()->installEventFilter(this);
    right->addWidget(cardScroll_, 1);
    right->addWidget(buildFooter());
    columns->addLayout(right, 1);

    // Watching the parent keeps the backdrop covering the whole window. Without a parent, the menu
    // takes a fixed 1280 by 800.
    if (parentWidget()) {
        parentWidget()->installEventFilter(this);
        setGeometry(parentWidget()->rect());
    } else {
        resize(1280, 800);
    }
    // The menu stays hidden until open().
    hide();
}

QWidget* UniversalSelectionMenu::buildLeftColumn() {
    auto* column = new QFrame(panel_);
    column->setObjectName("selectionLeft");
    column->setStyleSheet("#selectionLeft { background: #f9fafb; border-right: 1px solid #e5e7eb;"
                          " border-top-left-radius: 12px; border-bottom-left-radius: 12px; }");
    column->setFixedWidth(290);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 12, 16);
    layout->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    title_ = plainLabel(scales_ ? "Choose a Scale" : "Choose a Chord", column,
                        "font-size: 20px; font-weight: 700; color: #111827;");
    titleRow->addWidget(title_);
    titleRow->addStretch();
    close_ = new QPushButton(QString(QChar(0x2715)), column);
    close_->setObjectName("selectionClose");
    close_->setFixedSize(30, 30);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setStyleSheet("QPushButton { background: transparent; border: none; font-size: 16px;"
                          " color: #6b7280; border-radius: 15px; }"
                          "QPushButton:hover { background: #e5e7eb; color: #111827; }");
    connect(close_, &QPushButton::clicked, this, &UniversalSelectionMenu::closeMenu);
    titleRow->addWidget(close_);
    layout->addLayout(titleRow);

    totalCount_ = plainLabel({}, column, "color: #6b7280; font-size: 12px;");
    layout->addWidget(totalCount_);
    layout->addSpacing(6);

    layout->addWidget(plainLabel("Root Note", column, "font-weight: 600; color: #374151;"));
    auto* rootRow = new QHBoxLayout;
    rootRow->setSpacing(6);
    sharpFlat_ = new QPushButton(column);
    sharpFlat_->setObjectName("sharpFlatToggle");
    QFont symbolFont = musicTextFont(sharpFlat_->font());
    symbolFont.setPixelSize(24);
    sharpFlat_->setFont(symbolFont);
    sharpFlat_->setFixedSize(40, 32);
    sharpFlat_->setCursor(Qt::PointingHandCursor);
    sharpFlat_->setStyleSheet(outlineButtonStyle());
    connect(sharpFlat_, &QPushButton::clicked, this, &UniversalSelectionMenu::toggleAccidentals);
    rootRow->addWidget(sharpFlat_);
    rootBox_ = new QComboBox(column);
    rootBox_->setObjectName("rootBox");
    QFont rootFont = musicTextFont(rootBox_->font());
    rootFont.setPixelSize(15);
    rootBox_->setFont(rootFont);
    rootBox_->setMinimumHeight(32);
    // activated fires only on the user's choice and not on setCurrentIndex, so refreshRootControls
    // refilling the box does not loop back into setRoot. Each item's data holds the ASCII root
    // name.
    connect(rootBox_, &QComboBox::activated, this,
            [this](int index) { setRoot(rootBox_->itemData(index).toString().toStdString()); });
    rootRow->addWidget(rootBox_, 1);
    layout->addLayout(rootRow);

    if (mode_ == SelectionMode::ChordFinder) {
        auto* perFret = new QHBoxLayout;
        perFret->addWidget(plainLabel("Results per Fret:", column, "color: #374151;"));
        resultsField_ = new QLineEdit(column);
        resultsField_->setObjectName("resultsPerFret");
        resultsField_->setFixedWidth(52);
        resultsField_->setAlignment(Qt::AlignCenter);
        // Each edit that parses is kept at once. If an edit does not parse, the last good value
        // stays, and finishing the edit writes that value back into the field.
        connect(resultsField_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (auto value = parseResultsPerFret(text.toStdString())) resultsPerFret_ = *value;
        });
        connect(resultsField_, &QLineEdit::editingFinished, this,
                [this] { resultsField_->setText(QString::number(resultsPerFret_)); });
        perFret->addWidget(resultsField_);
        perFret->addStretch();
        layout->addLayout(perFret);
    }
    layout->addSpacing(6);

    auto* scroll = new QScrollArea(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet("QScrollArea { background: transparent; }");
    auto* list = new QWidget(scroll);
    list->setObjectName("categoryList");
    list->setStyleSheet("#categoryList { background: transparent; }");
    categoryLayout_ = new QVBoxLayout(list);
    categoryLayout_->setContentsMargins(0, 0, 4, 0);
    categoryLayout_->setSpacing(3);
    // This stretch stays last; rebuildCategoryList inserts the category buttons in front of it.
    categoryLayout_->addStretch();
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    return column;
}

QWidget* UniversalSelectionMenu::buildHeader() {
    auto* header = new QWidget(panel_);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    categoryName_ = plainLabel({}, header, "font-size: 20px; font-weight: 700; color: #111827;");
    // A long category name takes a second line on narrow windows.
    categoryName_->setWordWrap(true);
    info->addWidget(categoryName_);
    categoryCount_ = plainLabel({}, header, "color: #6b7280; font-size: 12px;");
    info->addWidget(categoryCount_);
    auto* rootLine = new QHBoxLayout;
    rootLine->setSpacing(6);
    rootLine->addWidget(plainLabel("Selected Root:", header, "color: #374151;"));
    selectedRoot_ = plainLabel({}, header, "font-weight: 700; font-size: 15px; color: #111827;");
    rootLine->addWidget(selectedRoot_);
    rootLine->addStretch();
    info->addLayout(rootLine);
    auto* displayLine = new QHBoxLayout;
    displayLine->setSpacing(6);
    displayLine->addWidget(plainLabel("Display:", header, "color: #374151;"));
    symbols_ = new QPushButton(header);
    symbols_->setObjectName("symbolsToggle");
    symbols_->setCursor(Qt::PointingHandCursor);
    symbols_->setStyleSheet(outlineButtonStyle());
    symbols_->setToolTip("Toggle between interval names (R, M3, P5) and symbols (R, 3rd, 5th)");
    connect(symbols_, &QPushButton::clicked, this, [this] {
        useSymbols_ = !useSymbols_;
        rebuildCards();
        refreshHeader();
    });
    displayLine->addWidget(symbols_);
    displayLine->addStretch();
    info->addLayout(displayLine);
    info->addStretch();
    row->addLayout(info, 1);
    // Folded, the box keeps to its heading's size.
    helpBox_ = buildHelpBox();
    row->addWidget(helpBox_, 2, Qt::AlignTop);
    headerRow_ = row;
    return header;
}

QWidget* UniversalSelectionMenu::buildHelpBox() {
    auto* box = new QFrame(panel_);
    box->setObjectName("helpBox");
    box->setStyleSheet("#helpBox { background: #eff6ff; border: 1px solid #bfdbfe;"
                       " border-radius: 8px; }");
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(12, 8, 12, 8);
    outer->setSpacing(3);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(plainLabel(scales_ ? "How to Find a Scale:" : "How to Find a Chord:", box,
                               "font-weight: 700; color: #1e3a8a;"));
    head->addStretch(1);
    helpToggle_ = new QPushButton(box);
    helpToggle_->setObjectName("helpToggle");
    helpToggle_->setFlat(true);
    helpToggle_->setCursor(Qt::PointingHandCursor);
    helpToggle_->setStyleSheet("QPushButton { color: #2563eb; border: none; background:"
                               " transparent; padding: 0 2px; }");
    // A click stores an explicit choice, and from then on that choice overrides the size rule in
    // helpShown.
    connect(helpToggle_, &QPushButton::clicked, this, [this] {
        helpChoice_ = !helpShown();
        refreshHelp();
    });
    head->addWidget(helpToggle_);
    outer->addLayout(head);
    helpPoints_ = new QWidget(box);
    auto* layout = new QVBoxLayout(helpPoints_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    outer->addWidget(helpPoints_);

    // Each inner vector is one bullet line. Several points in a line follow a single bullet,
    // separated by spaces.
    std::vector<std::vector<HelpPoint>> points;
    if (scales_) {
        points = {
            {{"Browse Categories:", "Scales are organized by their modal family (e.g., Major, "
                                    "Melodic Minor), with all related modes grouped together."}},
            {{"Set the Root:", "Pick the scale's starting note."}},
            {{"Choose a Type:", "Select a scale from the list."},
             {"Pro-Tip:", "Double-click a scale to accept it immediately."}},
            {{"Change Display:", "Use the display toggle to switch between formal interval names "
                                 "(e.g., `R M2 M3`) and simplified symbols (e.g., `R 2 3`)."}},
            {{"Explore Harmony:",
              "Once a scale is selected, use the \"Harmonic Context\" player at the bottom to "
              "hear the scale played over its related chords. This is a powerful tool for ear "
              "training."}},
        };
    } else {
        points = {
            {{"Browse Categories:", "Chords are organized by interval structure and number of "
                                    "notes. Use the categories on the left to explore."}},
            {{"Set the Root:", QString::fromUtf8("Pick a root note and enharmonic (♯/♭).")}},
            {{"Choose a Type:", "Select a chord from the list."},
             {"Pro-Tip:", "Double-click a chord to accept it immediately."}},
            {{"Change Display:",
              QString::fromUtf8("Use the display toggle to switch between formal interval names "
                                "(e.g., `R m3 P5`) and simplified symbols (e.g., `R ♭3 5`).")}},
            {{"Preview Audio:",
              "Click a chord, then use the \"Arpeggio\" or \"Strum\" buttons to hear it."}},
        };
    }
    // Leads are escaped as plain text, while the texts go through helpHtml so their music symbols
    // use the music font.
    for (const auto& line : points) {
        QString html = QStringLiteral("&bull; ");
        for (const HelpPoint& point : line)
            html += "<b>" + point.lead.toHtmlEscaped() + "</b> " + helpHtml(point.text) + " ";
        auto* label = new QLabel(html.trimmed(), helpPoints_);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setStyleSheet(QString("color: #1e40af; font-size: %1px;").arg(HELP_PIXELS));
        layout->addWidget(label);
    }
    return box;
}

QWidget* UniversalSelectionMenu::buildFooter() {
    auto* footer = new QFrame(panel_);
    footer->setObjectName("selectionFooter");
    footer->setStyleSheet("#selectionFooter { border-top: 1px solid #e5e7eb; }");
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);

    // Scale modes get the harmony panel and chord modes the audition buttons. The other set of
    // members stays null, and refreshFooter tests for that.
    if (scales_) {
        // The chord rows of the harmonic context need the full width.
        harmonyBox_ = new QWidget(footer);
        auto* boxLayout = new QVBoxLayout(harmonyBox_);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        harmony_ = new HarmonyPanel(harmonyBox_, HarmonyPanel::Variant::SelectionMenu);
        boxLayout->addWidget(harmony_);
        // Chord clicks in the panel play the staged scale over that chord through playScaleOver.
        connect(harmony_, &HarmonyPanel::chordClicked, this,
                &UniversalSelectionMenu::playScaleOver);
        column->addWidget(harmonyBox_);
    } else {
        audition_ = new QWidget(footer);
        auto* buttons = new QHBoxLayout(audition_);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        arpeggio_ = new QPushButton("Arpeggio", audition_);
        arpeggio_->setObjectName("arpeggioButton");
        strum_ = new QPushButton("Strum", audition_);
        strum_->setObjectName("strumButton");
        for (QPushButton* button : {arpeggio_, strum_}) {
            button->setStyleSheet(outlineButtonStyle());
            button->setCursor(Qt::PointingHandCursor);
            buttons->addWidget(button);
        }
        connect(arpeggio_, &QPushButton::clicked, this, [this] { playPreview(true); });
        connect(strum_, &QPushButton::clicked, this, [this] { playPreview(false); });
        row->addWidget(audition_);
    }
    row->addStretch(1);

    accept_ = new QPushButton(footer);
    accept_->setObjectName("acceptButton");
    QFont acceptFont = musicTextFont(accept_->font());
    acceptFont.setPixelSize(15);
    acceptFont.setBold(true);
    accept_->setFont(acceptFont);
    accept_->setMinimumHeight(40);
    accept_->setMinimumWidth(220);
    accept_->setCursor(Qt::PointingHandCursor);
    // The accept button takes the strong colour of the mode's colour set.
    accept_->setStyleSheet(filledButtonStyle(modeColours(modeKey(mode_)).strong) +
                           "QPushButton { padding: 8px 22px; }");
    // With nothing staged, a click does nothing; refreshFooter also keeps the button disabled in
    // that case.
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (staged_) acceptItem(*staged_);
    });
    row->addWidget(accept_);
    column->addLayout(row);
    return footer;
}

// ---------------------------------------------------------------------------------------------

void UniversalSelectionMenu::open(const SelectionRequest& request) {
    // The request's categories are used when given, otherwise the mode's defaults. The previous
    // category index is clamped into the new list: index 7 with five categories becomes 4, and an
    // empty list gives 0.
    categories_ =
        shownCategories(mode_, request.categories.value_or(defaultSelectionCategories(mode_)));
    category_ = categories_.empty() ? 0 : std::clamp(category_, 0, int(categories_.size()) - 1);
    selectedType_ = request.selectedType;

    SelectionOpeningInput input;
    input.selectedRoot = request.selectedRoot;
    input.tonalCenter = request.tonalCenter;
    input.selectedSlot = request.selectedSlot;
    input.measures = request.measures;
    input.useSharpsOverride = request.useSharpsOverride;
    // The current useSharps_ is passed in as the fallback; the returned opening supplies both the
    // root and the accidental choice.
    const SelectionOpening opening = openSelection(mode_, input, useSharps_);
    root_ = opening.root;
    useSharps_ = opening.useSharps;
    if (mode_ == SelectionMode::ChordFinder) {
        // Results per fret are clamped to 1 to 5, so a request of 9 shows 5.
        resultsPerFret_ = std::clamp(request.resultsPerFret, 1, 5);
        resultsField_->setText(QString::number(resultsPerFret_));
    }

    // Everything is redrawn from the state just set. The root controls, card texts and accept
    // label all read root_ and useSharps_ as openSelection left them.
    rebuildCategoryList();
    refreshRootControls();
    rebuildCards();
    refreshHeader();
    refreshFooter();

    // The geometry is set before fitToSize because fitToSize and helpShown read the current width
    // and height.
    if (parentWidget()) setGeometry(parentWidget()->rect());
    fitToSize();
    show();
    raise();
    // Focus lets Escape close the menu without a click first.
    setFocus();
}

void UniversalSelectionMenu::closeMenu() {
    // Returns early when the menu is already hidden, so closed is emitted once per showing.
    if (!isVisible()) return;
    hide();
    Q_EMIT closed();
}

QWidget* UniversalSelectionMenu::cardArea() const {
    return cardScroll_->viewport();
}

SelectionCard* UniversalSelectionMenu::card(const QString& name) const {
    for (SelectionCard* c : cards_)
        if (c->name() == name) return c;
    return nullptr;
}

void UniversalSelectionMenu::stage(const std::string& name) {
    // Staging changes only the looks and the footer; selectedType_ keeps marking the item the menu
    // was opened with.
    staged_ = name;
    refreshCardLooks();
    refreshFooter();
}

void UniversalSelectionMenu::acceptItem(const std::string& name) {
    SelectionAnswer answer{root_, name, std::nullopt};
    if (mode_ == SelectionMode::ChordFinder) answer.resultsPerFret = resultsPerFret_;
    // A slot connected to selected may delete this menu. The QPointer then becomes null, and the
    // method stops before touching any member.
    QPointer<UniversalSelectionMenu> self(this);
    Q_EMIT selected(answer);
    if (!self) return;
    // Clearing the staged item means the next open() starts with nothing staged and the footer
    // parts hidden.
    staged_.reset();
    refreshCardLooks();
    refreshFooter();
    closeMenu();
}

void UniversalSelectionMenu::selectCategory(int index) {
    // An index outside the list is ignored and the current category stays.
    if (index < 0 || index >= int(categories_.size())) return;
    category_ = index;
    for (int i = 0; i < categoryButtons_.size(); ++i)
        categoryButtons_[i]->setChecked(i == category_);
    rebuildCards();
    refreshHeader();
}

// ---------------------------------------------------------------------------------------------

void UniversalSelectionMenu::rebuildCategoryList() {
    // Old buttons are dropped from the list and scheduled for deletion with deleteLater.
    for (QPushButton* button : categoryButtons_)
        button->deleteLater();
    categoryButtons_.clear();
    const QColor strong = modeColours(modeKey(mode_)).strong;
    const QColor tint = modeColours(modeKey(mode_)).tint;
    // Sums the items of every category for the total line, so an item listed in two categories
    // counts twice.
    std::size_t total = 0;
    for (int i = 0; i < int(categories_.size()); ++i) {
        const SelectionCategory& category = categories_[std::size_t(i)];
        total += category.items.size();
        auto* button = new QPushButton(categoryLayout_->parentWidget());
        button->setCheckable(true);
        button->setChecked(i == category_);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(34);
        button->setProperty("categoryName", fromStd(category.name));
        button->setStyleSheet(QString("QPushButton { background: transparent; border: 1px solid "
                                      "transparent; border-radius: 6px; text-align: left; }"
                                      "QPushButton:hover { background: #f3f4f6; }"
                                      "QPushButton:checked { background: %1; border-color: %2; }")
                                  .arg(tint.name(), strong.name()));
        auto* inner = new QHBoxLayout(button);
        inner->setContentsMargins(10, 4, 10, 4);
        QLabel* name = plainLabel({}, button, "color: #111827;");
        setMusicLabelText(name, display(category.name));
        // Names with and without accidentals stand on one baseline down the list.
        name->setText(name->text() + musicLineStrut(QFontInfo(name->font()).pixelSize()));
        QLabel* count = plainLabel(QString::number(category.items.size()), button,
                                   "color: #6b7280; font-size: 12px;");
        // The count ends on the name's strut, so both stand on the same baseline.
        count->setTextFormat(Qt::RichText);
        count->setText(QString::number(category.items.size()) +
                       musicLineStrut(QFontInfo(name->font()).pixelSize()));
        for (QLabel* label : {name, count})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(name, 1);
        inner->addWidget(count);
        // i is captured by value, so each button selects its own category.
        connect(button, &QPushButton::clicked, this, [this, i] { selectCategory(i); });
        // Inserting at count() - 1 puts each button in front of the trailing stretch, in category
        // order.
        categoryLayout_->insertWidget(categoryLayout_->count() - 1, button);
        categoryButtons_.append(button);
    }
    totalCount_->setText(fromStd(availableCountLine(total, scales_)));
}

void UniversalSelectionMenu::rebuildCards() {
    // Cards leave the grid and are hidden at once, because deleteLater removes them only later.
    for (SelectionCard* c : cards_) {
        cardGrid_->removeWidget(c);
        c->hide();
        c->deleteLater();
    }
    cards_.clear();
    // Zeroing columns_ makes layoutCards place the new cards even when the column count has not
    // changed.
    columns_ = 0;
    if (category_ >= 0 && category_ < int(categories_.size())) {
        // The root's display name is computed once and reused for every card title.
        const QString root = fromStd(noteNameToUnicode(root_));
        for (const std::string& item : categories_[std::size_t(category_)].items) {
            auto* c = new SelectionCard(fromStd(item), cardHost_);
            QString intervals, notes, description;
            if (scales_) {
                const ScaleDisplayInfo info = getScaleDisplayInfo(root_, item, useSymbols_);
                intervals = fromStd(info.intervals);
                notes = fromStd(info.notes);
                if (info.description) description = fromStd(*info.description);
            } else {
                const ChordDisplayInfo info = getChordDisplayInfo(root_, item, useSymbols_);
                intervals = fromStd(info.intervals);
                notes = fromStd(info.notes);
            }
            // The title reads as the root, a space and the item's display name.
            c->setTexts(root + ' ' + display(item), intervals, notes, description);
            // Both signals carry the item name exactly as it appears in the category list, which
            // is what staged_ and the answer hold.
            connect(c, &SelectionCard::clicked, this,
                    [this](const QString& name) { stage(name.toStdString()); });
            connect(c, &SelectionCard::doubleClicked, this,
                    [this](const QString& name) { acceptItem(name.toStdString()); });
            cards_.append(c);
        }
    }
    // The empty note is shown only when the category yields no cards.
    emptyNote_->setVisible(cards_.isEmpty());
    refreshCardLooks();
    layoutCards();
}

void UniversalSelectionMenu::layoutCards() {
    const int width = cardScroll_->viewport()->width();
    const int minimum = scales_ ? MIN_SCALE_CARD_WIDTH : MIN_CHORD_CARD_WIDTH;
    // Scales take 1 to 4 columns and chords 2 to 6. A 500-pixel viewport gives 500/330 = 1 scale
    // column and 500/230 = 2 chord columns. At 300 pixels the chords still get 2 columns, each
    // narrower than its minimum.
    const int columns =
        scales_ ? std::clamp(width / minimum, 1, 4) : std::clamp(width / minimum, 2, 6);
    // An unchanged column count leaves the grid as it is, so a resize within the same count does
    // no work.
    if (columns == columns_) return;
    for (SelectionCard* c : cards_)
        cardGrid_->removeWidget(c);
    // All six possible columns are reset, so going from 4 columns to 3 leaves no stretch on the
    // column that fell out of use.
    for (int i = 0; i < 6; ++i)
        cardGrid_->setColumnStretch(i, i < columns ? 1 : 0);
    for (int i = 0; i < cards_.size(); ++i) {
        // Cards are placed row by row; with 3 columns, card 5 goes to row 1, column 2.
        cardGrid_->addWidget(cards_[i], i / columns, i % columns);
        cards_[i]->show();
    }
    columns_ = columns;
}

void UniversalSelectionMenu::refreshCardLooks() {
    for (SelectionCard* c : cards_) {
        const std::string name = c->name().toStdString();
        // A card that is both staged and the opening selection shows as staged.
        if (staged_ && *staged_ == name)
            c->setLook(SelectionCard::Look::Staged);
        else if (selectedType_ && *selectedType_ == name)
            c->setLook(SelectionCard::Look::Current);
        else
            c->setLook(SelectionCard::Look::Plain);
    }
}

void UniversalSelectionMenu::refreshRootControls() {
    // The toggle shows the spelling currently in use.
    sharpFlat_->setText(useSharps_ ? QString::fromUtf8("♯") : QString::fromUtf8("♭"));
    rootBox_->clear();
    const auto& names = useSharps_ ? CHROMATIC_SCALE_SHARPS : CHROMATIC_SCALE_FLATS;
    // A root written outside the list (Cb, E#, Ebb ...) is shown as it is.
    if (std::find(names.begin(), names.end(), root_) == names.end())
        rootBox_->addItem(fromStd(noteNameToUnicode(root_)), fromStd(root_));
    for (std::string_view name : names)
        rootBox_->addItem(fromStd(noteNameToUnicode(name)), fromStd(name));
    rootBox_->setCurrentIndex(rootBox_->findData(fromStd(root_)));
}

void UniversalSelectionMenu::refreshHeader() {
    if (category_ >= 0 && category_ < int(categories_.size())) {
        const SelectionCategory& category = categories_[std::size_t(category_)];
        setMusicLabelText(categoryName_, display(category.name));
        categoryCount_->setText(fromStd(availableCountLine(category.items.size(), scales_)));
    } else {
        categoryName_->clear();
        categoryCount_->setText(fromStd(availableCountLine(0, scales_)));
    }
    setMusicLabelText(selectedRoot_, fromStd(noteNameToUnicode(root_)));
    symbols_->setText(useSymbols_ ? "Symbols" : "Intervals");
}

void UniversalSelectionMenu::refreshFooter() {
    // The accept button is enabled only with a staged item. The preview buttons are disabled while
    // a preview plays.
    accept_->setText(fromStd(acceptButtonText(root_, staged_, scales_)));
    accept_->setEnabled(staged_.has_value());
    if (audition_) {
        audition_->setVisible(staged_.has_value());
        arpeggio_->setEnabled(!previewPlaying_);
        strum_->setEnabled(!previewPlaying_);
    }
    if (harmonyBox_) {
        // The harmony panel is shown only with a staged item. It is given the staged scale on
        // every refresh, so a new root or a new stage redraws its chords.
        harmonyBox_->setVisible(staged_.has_value());
        if (staged_) harmony_->setScale(fromStd(root_), fromStd(*staged_));
    }
}

bool UniversalSelectionMenu::helpShown() const {
    // An explicit choice wins. Otherwise the help opens only when the width is at least 1100 and
    // the height at least 760, so a 1280 by 720 window starts with it folded.
    if (helpChoice_) return *helpChoice_;
    return width() >= HELP_OPEN_MIN_SIZE.width() && height() >= HELP_OPEN_MIN_SIZE.height();
}

void UniversalSelectionMenu::fitToSize() {
    // This runs on open() and on every parent resize, so the margins and the help state follow the
    // window's size.
    const bool roomy = width() >= ROOMY_WIDTH;
    // The top keeps its margin: the dialog lies over the window's menu bar too.
    const int margin = roomy ? OUTER_MARGIN : SMALL_OUTER_MARGIN;
    layout()->setContentsMargins(margin, OUTER_MARGIN, margin, margin);
    refreshHelp();
}

void UniversalSelectionMenu::refreshHelp() {
    const bool shown = helpShown();
    helpPoints_->setVisible(shown);
    // Stretch 0 lets the folded box shrink to its heading; stretch 2 gives the open box two thirds
    // of the row.
    headerRow_->setStretchFactor(helpBox_, shown ? 2 : 0);
    helpToggle_->setText(shown ? QString::fromUtf8("Hide ▲") : QString::fromUtf8("Show ▼"));
    helpToggle_->setToolTip(shown ? "Hide the help" : "Show the help");
}

void UniversalSelectionMenu::setRoot(const std::string& root) {
    root_ = root;
    refreshRootControls();
    rebuildCards();
    refreshHeader();
    refreshFooter();
}

void UniversalSelectionMenu::toggleAccidentals() {
    useSharps_ = !useSharps_;
    // The new choice is emitted first. The root is then respelt for it, and setRoot rebuilds
    // everything from that root.
    Q_EMIT useSharpsOverrideChanged(useSharps_);
    setRoot(convertRootForAccidentals(root_, useSharps_));
}

void UniversalSelectionMenu::playScaleOver(const QString& chordName) {
    // With nothing staged there is no scale to play, so the click is ignored.
    if (!staged_) return;
    const std::vector<std::string> notes = getScaleBaseNotes(root_, *staged_);
    const std::vector<std::string> chord = createSimpleChordVoicing(chordName.toStdString());
    // The chord buttons are disabled only while the playback is being scheduled and come back as
    // soon as the call returns, not when the sound ends.
    harmony_->setChordButtonsEnabled(false);
    // The chord ends by itself after its duration; nothing here stops it early.
    playScaleWithChordContext(notes, chord, {0.7, 0.6, 300, 0});
    harmony_->setChordButtonsEnabled(true);
}

void UniversalSelectionMenu::playPreview(bool arpeggio) {
    // Only one preview plays at a time; further clicks are ignored until the timer clears the
    // flag.
    if (!staged_ || previewPlaying_) return;
    soundService().resumeAudioContext();
    previewPlaying_ = true;
    refreshFooter();
    int duration = STRUM_PREVIEW_MS;
    // The arpeggio call returns its own length in milliseconds, which the timer then waits. The
    // strum uses STRUM_PREVIEW_MS.
    if (arpeggio)
        duration = playAbstractChordArpeggio(root_, *staged_);
    else
        playAbstractChordBlock(root_, *staged_);
    // Because this is the timer's context object, the callback is dropped if the menu is destroyed
    // first.
    QTimer::singleShot(duration, this, [this] {
        previewPlaying_ = false;
        refreshFooter();
    });
}

// ---------------------------------------------------------------------------------------------

void UniversalSelectionMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole window is covered with black at alpha 110 of 255 as the backdrop; the panel paints
    // over it.
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void UniversalSelectionMenu::mousePressEvent(QMouseEvent* event) {
    // Only presses outside the panel reach here unhandled: the backdrop closes the dialog.
    if (!panel_->geometry().contains(event->position().toPoint())) {
        event->accept();
        closeMenu();
        return;
    }
    QWidget::mousePressEvent(event);
}

void UniversalSelectionMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool UniversalSelectionMenu::eventFilter(QObject* watched, QEvent* event) {
    // A parent resize keeps the backdrop covering the window and re-runs the margin and help
    // choice. A viewport resize re-lays the cards. Either way, the event is passed on.
    if (event->type() == QEvent::Resize) {
        if (watched == parentWidget()) {
            setGeometry(parentWidget()->rect());
            fitToSize();
        } else if (watched == cardScroll_->viewport()) {
            layoutCards();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quendel::app
