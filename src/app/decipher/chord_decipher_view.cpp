/*
 * Draws the chord-decipher mode from the frame's decipher state and sends each user action back to
 * the frame through the decipher functions. Every action ends in a FrameModel change notice, and
 * onFrameChanged redraws only the parts that notice concerns: inputs, string chips, result cards
 * or PDF marks. Result cards are rebuilt only when the results or their copedent differ from what
 * is shown. They are laid out in a grid whose column count follows the view's width. decipher()
 * defers its work by a timer so that the busy state shows first.
 */
#include "app/decipher/chord_decipher_view.h"

#include "app/copedent/copedent_manager_panel.h"
#include "app/decipher/engaged_controls_panel.h"
#include "app/frame/frame_model.h"
#include "app/fretboard/fretboard_visualizer.h"
#include "app/style/theme.h"
#include "app/widgets/interval_display_toggle.h"
#include "app/widgets/view_parts.h"
#include "core/finder/result_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {

namespace {

const QColor CHIP_BLUE("#2563eb");

// Picked chips are filled blue; the others are grey with a blue hover. Both share the pill shape.
QString chipStyle(bool picked) {
    if (picked)
        return QStringLiteral("QPushButton { background: #2563eb; color: white; border: 1px solid"
                              " #1d4ed8; border-radius: 14px; padding: 4px 12px; font-weight: 600;"
                              " }");
    return QStringLiteral("QPushButton { background: #f3f4f6; color: #374151; border: 1px solid"
                          " #d1d5db; border-radius: 14px; padding: 4px 12px; font-weight: 600; }"
                          "QPushButton:hover { background: #dbeafe; }");
}

// One JSON line per voicing. refreshResults compares this text with the last one shown to decide
// whether the cards must be built again.
std::string resultsSignature(const std::vector<Voicing>& results) {
    std::string signature;
    for (const Voicing& v : results)
        signature += toJson(v, false).dump() + "\n";
    return signature;
}

} // namespace

// currentCopedent_ holds a shared copy of the selected copedent that is handed to each result
// card. It is replaced, not changed, when another copedent is chosen.
ChordDecipherView::ChordDecipherView(FrameModel& model, QWidget* parent)
    : QWidget(parent), model_(model), frame_(model.frame()), watch_(model.frame()),
      currentCopedent_(std::make_shared<const Copedent>(model.frame().selectedCopedent)) {
    setObjectName("chordDecipherView");
    QVBoxLayout* layout = modePageLayout(this);

    copedentPanel_ = new CopedentManagerPanel(model_, this);
    layout->addWidget(copedentPanel_);

    // Fret and controls.
    QFrame* setup = panel("decipherSetupPanel", this, {"QLabel"});
    auto* setupLayout = new QVBoxLayout(setup);
    setupLayout->setContentsMargins(16, 12, 16, 14);
    setupLayout->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addStretch(1);
    heading->addWidget(plainLabel(QStringLiteral("Set Fret Position & Pedal/Lever Combination"),
                                  setup, "font-size: 16px; font-weight: 700; color: #1f2937;"));
    heading->addSpacing(16);
    heading->addWidget(
        plainLabel(QStringLiteral("Fret Number:"), setup, "font-weight: 600; color: #374151;"));
    fretField_ = new QSpinBox(setup);
    fretField_->setObjectName("decipherFretField");
    fretField_->setRange(0, DECIPHER_MAX_FRET);
    fretField_->setMinimumWidth(64);
    heading->addWidget(fretField_);
    heading->addStretch(1);
    setupLayout->addLayout(heading);
    // Each spin change goes to the frame; the field itself is set back from the frame in
    // refreshInputs.
    connect(fretField_, &QSpinBox::valueChanged, this, [this](int fret) { setFret(fret); });

    controls_ = new EngagedControlsPanel(setup, {true});
    setupLayout->addWidget(controls_);
    connect(controls_, &EngagedControlsPanel::toggleRequested, this,
            [this](ControlKind kind, const QString& id) { toggleControl(kind, id.toStdString()); });
    layout->addWidget(setup);

    // Strings.
    QFrame* strings = panel("decipherStringsPanel", this, {"QLabel"});
    auto* stringsLayout = new QVBoxLayout(strings);
    stringsLayout->setContentsMargins(16, 12, 16, 14);
    stringsLayout->setSpacing(10);
    auto* stringsHeading = new QHBoxLayout;
    stringsHeading->addWidget(plainLabel(QStringLiteral("Strings Played"), strings,
                                         "font-size: 16px; font-weight: 700; color: #1f2937;"));
    swapButton_ = new QToolButton(strings);
    swapButton_->setObjectName("stringOrderSwapButton");
    swapButton_->setText(QStringLiteral("\u21C5"));
    swapButton_->setToolTip(QStringLiteral("Reverse the string order"));
    swapButton_->setCursor(Qt::PointingHandCursor);
    stringsHeading->addWidget(swapButton_);
    stringsHeading->addStretch(1);
    stringsLayout->addLayout(stringsHeading);
    connect(swapButton_, &QToolButton::clicked, this, &ChordDecipherView::flipStringOrder);
    chipHost_ = new QWidget(strings);
    auto* chipRow = new QHBoxLayout(chipHost_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    stringsLayout->addWidget(chipHost_);
    layout->addWidget(strings);

    // The button and the note display.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(16);
    actions->addStretch(1);
    decipherButton_ = actionButton(QStringLiteral("Decipher Chord"), "decipherChordButton",
                                   modeColours("decipher").strong, this);
    actions->addWidget(decipherButton_);
    connect(decipherButton_, &QPushButton::clicked, this, &ChordDecipherView::decipher);
    displayToggle_ = new IntervalDisplayToggleButton(this);
    actions->addWidget(displayToggle_);
    connect(displayToggle_, &IntervalDisplayToggleButton::modeChangeRequested, this,
            [this](const QString& mode) { setIntervalDisplayMode(mode.toStdString()); });
    actions->addStretch(1);
    layout->addLayout(actions);

    // Results.
    resultsTitle_ =
        plainLabel(QString(), this, "font-size: 20px; font-weight: 700; color: #1f2937;");
    resultsTitle_->setObjectName("decipherResultsTitle");
    layout->addWidget(resultsTitle_);
    emptyHint_ = plainLabel(
        QStringLiteral("Enter your parameters above and click \"Decipher Chord\" to see results."),
        this, "font-size: 15px; color: #6b7280; padding: 32px 0;");
    emptyHint_->setAlignment(Qt::AlignHCenter);
    emptyHint_->setWordWrap(true);
    layout->addWidget(emptyHint_);
    grid_ = new QWidget(this);
    grid_->setObjectName("decipherResultsGrid");
    gridLayout_ = cardGridLayout(grid_);
    gridLayout_->setHorizontalSpacing(RESULT_CARD_GAP);
    layout->addWidget(grid_);
    layout->addStretch(1);

    connect(&model_, &FrameModel::changed, this, &ChordDecipherView::onFrameChanged);

    // The constructor draws the current state once; later drawing follows change notices.
    rebuildForCopedent();
    refreshResults();
}

// --- actions ---

void ChordDecipherView::toggleControl(ControlKind kind, const std::string& id) {
    // Each action only changes the frame; the view redraws when the resulting notice reaches
    // onFrameChanged.
    toggleDecipherControl(frame_, kind, id);
}

void ChordDecipherView::toggleString(int stringId) {
    toggleDecipherString(frame_, stringId);
}

void ChordDecipherView::setFret(int fret) {
    setDecipherFret(frame_, fret);
}

void ChordDecipherView::flipStringOrder() {
    flipDecipherStringOrder(frame_);
}

void ChordDecipherView::setIntervalDisplayMode(const std::string& mode) {
    setDecipherDisplayMode(frame_, mode);
}

void ChordDecipherView::decipher() {
    // busy_ stops a second start while one is waiting on the timer. beginDecipher can refuse, and
    // then nothing changes.
    if (busy_ || !beginDecipher(frame_)) return;
    busy_ = true;
    refreshInputs();
    // The work waits DECIPHER_REPAINT_DELAY_MS so the event loop can paint the "Deciphering..."
    // button before runDecipher runs in this slot. Afterwards busy_ is cleared and the button
    // restored.
    QTimer::singleShot(DECIPHER_REPAINT_DELAY_MS, this, [this] {
        runDecipher(frame_);
        busy_ = false;
        refreshInputs();
    });
}

// --- drawing the record ---

void ChordDecipherView::onFrameChanged(FrameChange change) {
    switch (change) {
    case FrameChange::SelectedCopedent:
        // A new shared copy, so cards already built keep the copedent they were drawn with.
        currentCopedent_ = std::make_shared<const Copedent>(frame_.selectedCopedent);
        // Another copedent starts the mode afresh; the reset redraws through its own notice.
        watch_.check(frame_);
        rebuildForCopedent();
        refreshResults();
        break;
    case FrameChange::DecipherState:
        refreshInputs();
        refreshChips();
        refreshResults();
        break;
    case FrameChange::PdfExportList:
        // Only the PDF marks change; the cards are kept.
        refreshCardMarks();
        break;
    default:
        break;
    }
}

// The controls panel and the chips depend on the copedent. refreshInputs then shows the engaged
// controls from the state.
void ChordDecipherView::rebuildForCopedent() {
    controls_->setCopedent(frame_.selectedCopedent);
    rebuildChips();
    refreshInputs();
}

// Empties the row, including the old stretch, and makes one chip per string in the current order.
// It ends with a stretch that keeps the chips on the left. Each chip carries its string id in the
// stringId property, which refreshChips reads back.
void ChordDecipherView::rebuildChips() {
    auto* row = static_cast<QHBoxLayout*>(chipHost_->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    chips_.clear();
    for (int id :
         decipherStringOrder(frame_.selectedCopedent, frame_.decipherState.stringOrderReversed)) {
        auto* chip = new QPushButton(QStringLiteral("S%1").arg(id), chipHost_);
        chip->setProperty("stringId", id);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, id] { toggleString(id); });
        row->addWidget(chip);
        chips_.push_back(chip);
    }
    row->addStretch(1);
    refreshChips();
}

void ChordDecipherView::refreshChips() {
    const DecipherState& state = frame_.decipherState;
    const std::vector<int> order =
        decipherStringOrder(frame_.selectedCopedent, state.stringOrderReversed);
    // Compares the chip ids with the current order; a reversed order or a different string count
    // rebuilds the chips. Example: with strings 1 to 10 reversed, the first chip holds 1 but the
    // order starts with 10. The chips are built again, and rebuildChips calls back here, where the
    // orders now match.
    bool sameOrder = std::size_t(chips_.size()) == order.size();
    for (std::size_t i = 0; sameOrder && i < order.size(); ++i)
        sameOrder = chips_[qsizetype(i)]->property("stringId").toInt() == order[i];
    if (!sameOrder) {
        rebuildChips();
        return;
    }
    for (QPushButton* chip : chips_) {
        const int id = chip->property("stringId").toInt();
        const bool picked = std::find(state.selectedStrings.begin(), state.selectedStrings.end(),
                                      id) != state.selectedStrings.end();
        // picked is also stored as a property, alongside the style.
        chip->setProperty("picked", picked);
        chip->setStyleSheet(chipStyle(picked));
    }
}

void ChordDecipherView::refreshInputs() {
    const DecipherState& state = frame_.decipherState;
    // Set only when it differs, with signals blocked, so that showing the frame's fret does not
    // send valueChanged back as a new setFret.
    if (fretField_->value() != state.fret) {
        const QSignalBlocker block(fretField_);
        fretField_->setValue(state.fret);
    }
    controls_->setEngaged(decipherControls(state));
    displayToggle_->setMode(QString::fromStdString(state.intervalDisplayMode));
    decipherButton_->setText(busy_ ? QStringLiteral("Deciphering...")
                                   : QStringLiteral("Decipher Chord"));
    decipherButton_->setEnabled(!busy_);
}

void ChordDecipherView::refreshResults() {
    const DecipherState& state = frame_.decipherState;
    const auto& results = state.decipherResults;
    // The heading comes from the result count, and the empty hint shows only when there are no
    // results.
    resultsTitle_->setText(QString::fromStdString(decipherResultsHeading(results.size())));
    emptyHint_->setVisible(results.empty());

    const std::string signature = resultsSignature(results);
    // The first result's copedent pointer is compared as well, so the same results under another
    // copedent still rebuild the cards. With no results it is null.
    const Copedent* copedent = results.empty() ? nullptr : results.front().selectedCopedent.get();
    // Unchanged results only get the display mode, so switching the interval display never
    // rebuilds the cards.
    if (signature != shownResults_ || copedent != shownCopedent_) {
        shownResults_ = signature;
        shownCopedent_ = copedent;
        // Old cards go with deleteLater. Each new card gets PDF-toggle and scale hand-off
        // callbacks into the frame, has its toasts routed to the model, and gets the shared
        // copedent and the display mode.
        for (FretboardVisualizer* card : cards_)
            card->deleteLater();
        cards_.clear();
        for (const Voicing& result : results) {
            auto* card = new FretboardVisualizer(grid_);
            // Readings carry no favourite star: they are not shapes the player searched for.
            card->setExportToggle([this](const Voicing& form) { frame_.togglePdfSelect(form); });
            card->setScaleHandOff([this](const std::string& rootNote,
                                         const std::vector<std::string>& scales,
                                         const std::string& chordName) {
                frame_.handleFindScales(rootNote, scales, chordName);
            });
            connect(card, &FretboardVisualizer::toastRequested, &model_, &FrameModel::showToast);
            card->setCurrentCopedent(currentCopedent_);
            card->setIntervalDisplayMode(state.intervalDisplayMode);
            card->setVoicing(result, result.chordName.value_or(""));
            cards_.push_back(card);
        }
        refreshCardMarks();
        layoutCards();
    } else {
        for (FretboardVisualizer* card : cards_)
            card->setIntervalDisplayMode(state.intervalDisplayMode);
    }
}

void ChordDecipherView::refreshCardMarks() {
    const auto& results = frame_.decipherState.decipherResults;
    // Runs up to the shorter of the card list and the result list.
    for (qsizetype i = 0; i < cards_.size() && std::size_t(i) < results.size(); ++i)
        cards_[i]->setSelectedForPdf(isDecipherResultSelected(frame_, results[std::size_t(i)]));
}

int ChordDecipherView::columnCount() const {
    // The grid spans the view inside its margins.
    const QMargins margins = layout()->contentsMargins();
    // The width minus the left and right margins decides the column count.
    return resultGridColumns(width() - margins.left() - margins.right());
}

// Cards fill rows from left to right: with 3 columns, the fifth card (index 4) lands in row 1,
// column 1. The grid is hidden when there are no cards.
void ChordDecipherView::layoutCards() {
    columns_ = columnCount();
    resetCardGrid(gridLayout_, columns_);
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        gridLayout_->addWidget(cards_[i], int(i) / columns_, int(i) % columns_);
        cards_[i]->show();
    }
    grid_->setVisible(!cards_.empty());
}

void ChordDecipherView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a change in column count lays the cards out again; other resizes leave them in place.
    if (columnCount() != columns_) layoutCards();
}

} // namespace quendel::app
