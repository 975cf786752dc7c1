/*
 * Shows the chord finder page: the copedent panel, a search button that opens a selection dialog,
 * an interval filter panel, a results header with sort, display-mode and scale controls, and a
 * grid of fretboard cards. Searches and refreshes run through runDeferred, which counts pending
 * steps and shows a busy note until they finish. Results are read from the frame's finder state,
 * and onFrameChanged redraws from that record when it changes. showResults compares a signature of
 * the results with the one on screen to decide whether to recycle cards and re-sort. layoutCards
 * builds the first few cards at once, and buildPendingCards adds the rest in timed batches.
 */
#include "app/finder/chord_finder_view.h"

#include "app/copedent/copedent_manager_panel.h"
#include "app/dialogs/confirmation_modal.h"
#include "app/favorites/card_customization_buttons.h"
#include "app/finder/interval_filter_checkboxes.h"
#include "app/frame/frame_model.h"
#include "app/fretboard/fretboard_visualizer.h"
#include "app/selection/universal_selection_menu.h"
#include "app/style/music_font.h"
#include "app/style/theme.h"
#include "app/widgets/interval_display_toggle.h"
#include "app/widgets/view_parts.h"
#include "core/finder/interval_filters.h"
#include "core/finder/result_grid.h"
#include "core/finder/result_sorting.h"
#include "core/harmony/selection_menu_model.h"
#include "core/theory/symbols.h"
#include "core/util/log.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {

namespace {

// Cards built at once after a search; the rest follow a few at a time, so the first cards
// show at once and the window keeps answering.
constexpr std::size_t FIRST_CARDS = 4;
constexpr std::size_t CARDS_PER_BATCH = 2;
// The pause between batches: a real timer, so that the window paints in between (a zero delay
// would run every batch before the paint, which waits behind all other posted work).
constexpr int CARD_BATCH_DELAY_MS = 5;

} // namespace

// currentCopedent_ is one shared copy of the selected copedent, handed to every card. The sort
// option starts from the preference saved in the store.
ChordFinderView::ChordFinderView(FrameModel& model, QWidget* parent)
    : QWidget(parent), model_(model), frame_(model.frame()), watch_(model.frame()),
      sortOption_(loadSortPreference(model.frame().store())),
      currentCopedent_(std::make_shared<const Copedent>(model.frame().selectedCopedent)) {
    setObjectName("chordFinderView");
    QVBoxLayout* layout = modePageLayout(this);

    copedentPanel_ = new CopedentManagerPanel(model_, this);
    layout->addWidget(copedentPanel_);

    searchButton_ = actionButton(QStringLiteral("Search Chord"), "searchChordButton",
                                 modeColours("finder").strong, this);
    layout->addWidget(searchButton_, 0, Qt::AlignHCenter);
    connect(searchButton_, &QPushButton::clicked, this, &ChordFinderView::openSearchDialog);

    // Interval filters.
    filterPanel_ = panel("intervalFilterPanel", this, {"QLabel", "QCheckBox"});
    auto* filters = new QVBoxLayout(filterPanel_);
    filters->setContentsMargins(16, 12, 16, 14);
    filters->setSpacing(8);
    auto* filterHeading = plainLabel(QStringLiteral("Filter Chord Intervals"), filterPanel_,
                                     "font-size: 16px; font-weight: 700; color: #1f2937;");
    filterHeading->setAlignment(Qt::AlignHCenter);
    filters->addWidget(filterHeading);
    auto* filterText =
        plainLabel(QStringLiteral("Uncheck intervals you wish to omit from the search."),
                   filterPanel_, "font-size: 13px; color: #4b5563;");
    filterText->setAlignment(Qt::AlignHCenter);
    filters->addWidget(filterText);
    filterBoxes_ = new IntervalFilterCheckboxes(filterPanel_);
    filters->addWidget(filterBoxes_);
    refreshButton_ = filledButton(QStringLiteral("Refresh Results"), "refreshResultsButton",
                                  QColor("#16a34a"), filterPanel_);
    filters->addWidget(refreshButton_, 0, Qt::AlignHCenter);
    layout->addWidget(filterPanel_);
    connect(filterBoxes_, &IntervalFilterCheckboxes::intervalToggled, this,
            &ChordFinderView::toggleIntervalFilter);
    connect(refreshButton_, &QPushButton::clicked, this, &ChordFinderView::refreshResults);

    layout->addWidget(buildHeader());

    emptyHint_ =
        plainLabel(QStringLiteral("Once your Copedent is selected, Click the Search Chord button."),
                   this, "font-size: 15px; color: #6b7280; padding: 32px 0;");
    emptyHint_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(emptyHint_);
    busyNote_ = plainLabel(QStringLiteral("Searching for voicings\u2026"), this,
                           "font-size: 15px; color: #2563eb; font-weight: 600; padding: 32px 0;");
    busyNote_->setAlignment(Qt::AlignHCenter);
    busyNote_->hide();
    layout->addWidget(busyNote_);

    grid_ = new QWidget(this);
    grid_->setObjectName("chordResultsGrid");
    gridLayout_ = cardGridLayout(grid_);
    gridLayout_->setHorizontalSpacing(RESULT_CARD_GAP);
    // Lets eventFilter see the grid's paint events, which are used to time and announce newly
    // drawn results.
    grid_->installEventFilter(this);
    layout->addWidget(grid_);
    layout->addStretch(1);

    connect(&model_, &FrameModel::changed, this, &ChordFinderView::onFrameChanged);

    refreshFilterPanel();
    refreshHeader();
    // Forced, because with no results the signature would equal the default one already stored and
    // no layout would happen.
    showResults(true);
}

ChordFinderView::~ChordFinderView() {
    // The dialog lies over the whole window, so the window owns it; it goes with this view.
    delete menu_.data();
}

// Null until the first openSearchDialog call creates the menu.
UniversalSelectionMenu* ChordFinderView::selectionMenu() const {
    return menu_.data();
}

QWidget* ChordFinderView::buildHeader() {
    auto* header = new QWidget(this);
    resultsHeader_ = header;
    header->setObjectName("chordResultsHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    resultsTitle_ = new QLabel(header);
    resultsTitle_->setObjectName("chordResultsTitle");
    resultsTitle_->setTextFormat(Qt::PlainText);
    resultsTitle_->setWordWrap(true);
    resultsTitle_->setStyleSheet("font-size: 20px; font-weight: 700; color: #1f2937;");
    resultsTitle_->setFont(musicTextFont(resultsTitle_->font()));
    row->addWidget(resultsTitle_, 1);

    resultsControls_ = new QWidget(header);
    auto* controls = new QHBoxLayout(resultsControls_);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(10);
    controls->addWidget(plainLabel(QStringLiteral("Sort by:"), resultsControls_,
                                   "font-size: 13px; font-weight: 600; color: #374151;"));
    sortBox_ = new QComboBox(resultsControls_);
    sortBox_->setObjectName("sortBox");
    for (const SortOption& option : SORT_OPTIONS)
        sortBox_->addItem(fromStd(option.displayName), fromStd(option.value));
    // Selects the entry whose data matches the normalised saved option.
    sortBox_->setCurrentIndex(sortBox_->findData(fromStd(quendel::sortOption(sortOption_).value)));
    controls->addWidget(sortBox_);
    // activated fires only on a user choice, so setSortOption's own setCurrentIndex call does not
    // loop back here.
    connect(sortBox_, &QComboBox::activated, this, [this](int index) {
        setSortOption(sortBox_->itemData(index).toString().toStdString());
    });

    displayToggle_ = new IntervalDisplayToggleButton(resultsControls_);
    controls->addWidget(displayToggle_);
    connect(displayToggle_, &IntervalDisplayToggleButton::modeChangeRequested, this,
            [this](const QString& mode) { setIntervalDisplayMode(mode.toStdString()); });

    findScalesButton_ = filledButton(QStringLiteral("Find Scales"), "findChordScalesButton",
                                     QColor("#7c3aed"), resultsControls_);
    controls->addWidget(findScalesButton_);
    connect(findScalesButton_, &QPushButton::clicked, this, &ChordFinderView::findScales);

    row->addWidget(resultsControls_, 0, Qt::AlignVCenter);
    return header;
}

// --- actions ---

void ChordFinderView::openSearchDialog() {
    // Creates the dialog on first use and makes its connections once; later calls only reopen it
    // with a fresh request.
    if (!menu_) {
        menu_ = new UniversalSelectionMenu(this, SelectionMode::ChordFinder);
        connect(menu_, &UniversalSelectionMenu::selected, this,
                [this](const SelectionAnswer& answer) {
                    // Focus goes back to the button that opened the dialog rather than into
                    // the page, and the new results start at their header.
                    searchButton_->setFocus(Qt::OtherFocusReason);
                    showHeaderOfNewResults_ = true;
                    showPageFromTop(resultsHeader_);
                    searchChord(answer.root, answer.name,
                                answer.resultsPerFret.value_or(frame_.finderState.resultsPerFret));
                });
        connect(menu_, &UniversalSelectionMenu::useSharpsOverrideChanged, this,
                [this](bool useSharps) {
                    frame_.updateFinder(
                        [&](FinderState& state) { state.useSharpsOverride = useSharps; });
                });
    }
    const FinderState& state = frame_.finderState;
    SelectionRequest request;
    request.selectedRoot = state.selectedRootNote;
    request.selectedType = state.selectedChordType;
    request.categories = chordSelectionCategories();
    request.resultsPerFret = state.resultsPerFret;
    menu_->open(request);
}

// Counts a step before scheduling it, and the busy state ends only when the count returns to zero.
// Example: searchChord's outer step raises the count to 1, schedules the inner step (2), then
// finishes (1, still busy); the inner step ends at 0.
void ChordFinderView::runDeferred(int delayMs, std::function<void()> step) {
    ++pendingSearches_;
    setBusy(true);
    QTimer::singleShot(delayMs, this, [this, step = std::move(step)] {
        step();
        --pendingSearches_;
        setBusy(pendingSearches_ > 0);
    });
}

void ChordFinderView::searchChord(const std::string& root, const std::string& chordType,
                                  int resultsPerFret) {
    // Restarting the clock here replaces any timing left from an earlier search.
    searchClock_.emplace();
    searchClock_->start();
    // The selection is stored first, because the deferred preparation reads it back from the
    // frame. If preparation yields nothing, no search runs and the count simply drops.
    storeChordSelection(frame_, root, chordType, resultsPerFret);
    runDeferred(SELECTION_SEARCH_DELAY_MS, [this] {
        const auto request = prepareChordSearch(frame_);
        if (!request) return;
        runDeferred(SEARCH_REPAINT_DELAY_MS,
                    [this, request = *request] { runChordSearch(frame_, request); });
    });
}

void ChordFinderView::refreshResults() {
    // Returns before starting the clock when there is nothing to refresh.
    const auto request = prepareRefreshSearch(frame_);
    if (!request) return;
    searchClock_.emplace();
    searchClock_->start();
    runDeferred(SEARCH_REPAINT_DELAY_MS,
                [this, request = *request] { runChordSearch(frame_, request); });
}

void ChordFinderView::toggleIntervalFilter(int pitchClass) {
    // Only the finder state changes here. The filter panel, header and results redraw from the
    // FinderState change notice.
    frame_.updateFinder([&](FinderState& state) {
        state.activeIntervalFilters =
            toggleIntervalInFilters(std::move(state.activeIntervalFilters), pitchClass);
    });
}

void ChordFinderView::setSortOption(const std::string& option) {
    // Works with the value the lookup returns, not the raw text, for the comparison, the saved
    // preference and the combo box.
    const std::string value(quendel::sortOption(option).value);
    if (value == sortOption_) return;
    sortOption_ = value;
    saveSortPreference(frame_.store(), value);
    const int index = sortBox_->findData(QString::fromStdString(value));
    // Avoids resetting the combo when the user has just picked this entry there.
    if (index != sortBox_->currentIndex()) sortBox_->setCurrentIndex(index);
    // The results are the same, so this only re-sorts, because sortedBy_ now differs.
    showResults(false);
}

void ChordFinderView::setIntervalDisplayMode(const std::string& mode) {
    frame_.updateFinder([&](FinderState& state) { state.intervalDisplayMode = mode; });
}

void ChordFinderView::findScales() {
    findScalesForChordType(frame_);
}

void ChordFinderView::toggleFavorite(const Voicing& voicing) {
    // Whether the voicing is a favourite is checked against the store for the selected copedent.
    // Removing a favourite needs confirmation; adding one does not.
    const bool wasFavorite = isFinderFavorite(frame_.store(), frame_.selectedCopedent.id, voicing);
    if (wasFavorite) {
        const std::string chordName = voicing.chordName.value_or("");
        const bool confirmed = ConfirmationModal::ask(
            window(), fromStd(DELETE_FAVORITE_TITLE),
            {{fromStd(chordNameToUnicode(deleteFavoriteQuestion(chordName)))},
             {fromStd(DELETE_FAVORITE_WARNING)}},
            QStringLiteral("Delete"), QStringLiteral("Cancel"), ConfirmationModal::Variant::Danger);
        if (!confirmed) return;
    }
    // The marks follow the store's change notice, as they do for changes made elsewhere.
    toggleFinderFavorite(frame_, voicing, wasFavorite);
}

// --- drawing the record ---

void ChordFinderView::onFrameChanged(FrameChange change) {
    switch (change) {
    case FrameChange::SelectedCopedent:
        // The new copedent reaches existing cards before the reset check, so cards are current on
        // both paths.
        currentCopedent_ = std::make_shared<const Copedent>(frame_.selectedCopedent);
        for (FretboardVisualizer* card : cards_)
            if (card) card->setCurrentCopedent(currentCopedent_);
        // A reset redraws everything through the record's own change notice.
        if (watch_.check(frame_)) return;
        showResults(false);
        break;
    case FrameChange::FinderState:
        if (watch_.check(frame_)) return;
        refreshFilterPanel();
        refreshHeader();
        showResults(false);
        break;
    case FrameChange::PdfExportList:
        refreshCardMarks();
        break;
    case FrameChange::Favorites:
        refreshFavoriteMarks();
        break;
    default:
        break;
    }
}

void ChordFinderView::refreshFilterPanel() {
    const FinderState& state = frame_.finderState;
    // The panel is shown only for chord types that showsIntervalFilters accepts, and its
    // checkboxes are rebuilt only while it is shown.
    const bool shown = showsIntervalFilters(state.selectedChordType);
    filterPanel_->setVisible(shown);
    if (!shown) return;
    filterBoxes_->setIntervals(chordTypePitchClasses(state.selectedChordType),
                               state.activeIntervalFilters, state.selectedChordType,
                               state.intervalDisplayMode);
}

void ChordFinderView::refreshHeader() {
    const FinderState& state = frame_.finderState;
    const std::size_t count = state.chordResults.size();
    resultsTitle_->setText(
        fromStd(chordNameToUnicode(chordResultsTitle(state.searchQueryDisplay, count))));
    // Sort and display controls hide when there are no results. The empty hint shows only when
    // there are no results and no search is pending.
    resultsControls_->setVisible(count > 0);
    displayToggle_->setMode(QString::fromStdString(state.intervalDisplayMode));
    const bool busy = pendingSearches_ > 0;
    busyNote_->setVisible(busy);
    emptyHint_->setVisible(count == 0 && !busy);
}

void ChordFinderView::setBusy(bool busy) {
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
    // Refreshing the header is what shows or hides the busy note.
    refreshHeader();
}

void ChordFinderView::showResults(bool force) {
    const FinderState& state = frame_.finderState;
    const auto& results = state.chordResults;
    ResultsSignature signature;
    // The signature holds the count and the first result's copedent pointer, id and chord name. A
    // FinderState change that keeps these, such as a new interval display mode, reuses the cards
    // on screen.
    signature.count = results.size();
    if (!results.empty()) {
        signature.copedent = results.front().selectedCopedent.get();
        signature.firstId = results.front().id.value_or("");
        signature.chordName = results.front().chordName.value_or("");
    }
    // Pushes a new display mode to the cards that already exist. Cards built later take
    // displayMode_ in cardFor.
    if (displayMode_ != state.intervalDisplayMode) {
        displayMode_ = state.intervalDisplayMode;
        for (FretboardVisualizer* card : cards_)
            if (card) card->setIntervalDisplayMode(displayMode_);
    }
    const bool newResults = force || !(signature == shownSignature_);
    const bool copedentChanged = sortedForCopedent_ != frame_.selectedCopedent.id;
    if (newResults) {
        // Cards of the earlier results are kept for the new ones.
        for (auto& [id, card] : cardsById_) {
            card->hide();
            spareCards_.push_back(card);
        }
        cardsById_.clear();
        cards_.clear();
        shownSignature_ = signature;
    }

    // The order depends on the results, the selected copedent (passed to applySorting with the
    // store) and the sort option, so a change in any of them re-sorts.
    const bool reorder = newResults || copedentChanged || sortedBy_ != sortOption_;
    if (reorder) {
        sortedBy_ = sortOption_;
        sortedForCopedent_ = frame_.selectedCopedent.id;
        sorted_ = applySorting(results, sortOption_, frame_.store(), frame_.selectedCopedent.id);
        favorites_ = favoriteMarks(frame_.store(), frame_.selectedCopedent.id, sorted_);
        // Slots start empty in sorted order and are refilled from cardsById_ by id, so a re-sort
        // reuses built cards. After new results the map is empty, so every slot stays empty.
        cards_.assign(sorted_.size(), nullptr);
        for (std::size_t i = 0; i < sorted_.size(); ++i)
            if (auto it = cardsById_.find(sorted_[i].id.value_or("")); it != cardsById_.end())
                cards_[i] = it->second;
        // Arms eventFilter to report the grid's next paint.
        if (newResults && !sorted_.empty()) awaitingPaint_ = true;
        layoutCards();
    }
    if (newResults && showHeaderOfNewResults_ && !sorted_.empty()) {
        showHeaderOfNewResults_ = false;
        // Once the new cards are laid out.
        QTimer::singleShot(0, this, [this] { showPageFromTop(resultsHeader_); });
    }
}

void ChordFinderView::refreshCardMarks() {
    // cards_[i] always belongs to sorted_[i]. Empty slots are skipped; cardFor sets the mark when
    // it builds them.
    for (std::size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i]) cards_[i]->setSelectedForPdf(frame_.isInPdfList(sorted_[i]));
}

void ChordFinderView::refreshFavoriteMarks() {
    // Marks are recomputed for the whole sorted list, including cards not built yet.
    favorites_ = favoriteMarks(frame_.store(), frame_.selectedCopedent.id, sorted_);
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (!cards_[i]) continue;
        cards_[i]->setFavorite(favorites_[i]);
        if (auto* customizations =
                cards_[i]->customizationSlot()->findChild<CardCustomizationButtons*>())
            customizations->reload();
    }
}

int ChordFinderView::columnCount() const {
    // The grid spans the view inside its margins; its own width is stale while it is hidden.
    const QMargins margins = layout()->contentsMargins();
    // Example: the view width minus its left and right margins is what resultGridColumns turns
    // into a column count.
    return resultGridColumns(width() - margins.left() - margins.right());
}

FretboardVisualizer* ChordFinderView::cardFor(std::size_t index) {
    if (cards_[index]) return cards_[index];
    FretboardVisualizer* card = nullptr;
    // Only a newly created card gets its callbacks and customization buttons wired. A pooled card
    // keeps the ones it received when it was first made.
    if (!spareCards_.empty()) {
        card = spareCards_.back();
        spareCards_.pop_back();
    } else {
        card = new FretboardVisualizer(grid_);
        card->setExportToggle([this](const Voicing& form) { frame_.togglePdfSelect(form); });
        card->setScaleHandOff([this](const std::string& rootNote,
                                     const std::vector<std::string>& scales,
                                     const std::string& chordName) {
            frame_.handleFindScales(rootNote, scales, chordName);
        });
        card->setFavoriteToggle(
            [this](const Voicing& working, const std::string&) { toggleFavorite(working); });
        connect(card, &FretboardVisualizer::toastRequested, &model_, &FrameModel::showToast);
        auto* customizations = new CardCustomizationButtons(card, model_.store());
        card->customizationSlot()->layout()->addWidget(customizations);
        connect(customizations, &CardCustomizationButtons::toastRequested, &model_,
                &FrameModel::showToast);
    }
    // Every card, new or reused, receives its full state from this entry, so nothing from a
    // previous result carries over.
    const Voicing& entry = sorted_[index];
    card->setCurrentCopedent(currentCopedent_);
    card->setIntervalDisplayMode(displayMode_);
    card->setVoicing(entry, entry.chordName.value_or(""));
    card->setSelectedForPdf(frame_.isInPdfList(entry));
    card->setFavorite(favorites_[index]);
    if (auto* customizations = card->customizationSlot()->findChild<CardCustomizationButtons*>())
        customizations->reload();
    cards_[index] = card;
    // Registered by id so a later re-sort can find this card again.
    cardsById_[entry.id.value_or("")] = card;
    return card;
}

void ChordFinderView::layoutCards() {
    columns_ = columnCount();
    resetCardGrid(gridLayout_, columns_);
    // Cards already built keep their place in the order; the first few new ones are built now.
    std::size_t built = 0;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // Built cards are always placed; at most FIRST_CARDS empty slots are filled now. Example:
        // 10 fresh results build indices 0–3, and the rest wait for batches.
        if (!cards_[i] && built >= FIRST_CARDS) continue;
        if (!cards_[i]) ++built;
        FretboardVisualizer* card = cardFor(i);
        // Row is i / columns_ and column is i % columns_. With 3 columns, index 7 goes to row 2,
        // column 1.
        gridLayout_->addWidget(card, int(i) / columns_, int(i) % columns_);
        card->show();
    }
    grid_->setVisible(!cards_.empty());
    // cardBuildScheduled_ keeps a single batch chain running even when layoutCards is called
    // again.
    if (std::find(cards_.begin(), cards_.end(), nullptr) != cards_.end() && !cardBuildScheduled_) {
        cardBuildScheduled_ = true;
        QTimer::singleShot(CARD_BATCH_DELAY_MS, this, &ChordFinderView::buildPendingCards);
    }
}

void ChordFinderView::buildPendingCards() {
    // Clearing the flag first lets this pass, or a later layoutCards, schedule the next batch.
    cardBuildScheduled_ = false;
    std::size_t built = 0;
    // Fills the first empty slots in order, CARDS_PER_BATCH per pass. After the first four of 10
    // cards, three passes build 4–5, 6–7 and 8–9.
    for (std::size_t i = 0; i < cards_.size() && built < CARDS_PER_BATCH; ++i) {
        if (cards_[i]) continue;
        FretboardVisualizer* card = cardFor(i);
        gridLayout_->addWidget(card, int(i) / columns_, int(i) % columns_);
        card->show();
        ++built;
    }
    if (std::find(cards_.begin(), cards_.end(), nullptr) != cards_.end()) {
        cardBuildScheduled_ = true;
        QTimer::singleShot(CARD_BATCH_DELAY_MS, this, &ChordFinderView::buildPendingCards);
    } else if (searchClock_ && !awaitingPaint_) {
        logMessage("ChordFinder: all " + std::to_string(cards_.size()) + " cards built " +
                   std::to_string(searchClock_->elapsed()) + " ms after the search was asked for");
        searchClock_.reset();
    }
}

void ChordFinderView::buildAllCards() {
    // Builds every remaining card at once. A batch already scheduled will then find no empty slot
    // and only log.
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (cards_[i]) continue;
        FretboardVisualizer* card = cardFor(i);
        gridLayout_->addWidget(card, int(i) / columns_, int(i) % columns_);
        card->show();
    }
}

QList<FretboardVisualizer*> ChordFinderView::cards() const {
    QList<FretboardVisualizer*> out;
    for (FretboardVisualizer* card : cards_)
        out.push_back(card);
    return out;
}

void ChordFinderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Deferred until the resize has been applied. The grid is laid out again only when the column
    // count changes.
    QTimer::singleShot(0, this, [this] {
        if (columnCount() != columns_) layoutCards();
    });
}

bool ChordFinderView::eventFilter(QObject* watched, QEvent* event) {
    // Acts only on the grid's first paint after new results; awaitingPaint_ is cleared at once.
    if (watched == grid_ && event->type() == QEvent::Paint && awaitingPaint_) {
        awaitingPaint_ = false;
        // -1 stands for no running clock, and no timing is logged in that case.
        const int elapsed = searchClock_ ? int(searchClock_->elapsed()) : -1;
        if (elapsed >= 0)
            logMessage("ChordFinder: " + std::to_string(sorted_.size()) + " results drawn " +
                       std::to_string(elapsed) + " ms after the search was asked for");
        // The signal is sent after the paint event has finished rather than during it.
        QTimer::singleShot(0, this,
                           [this, elapsed] { Q_EMIT resultsShown(int(sorted_.size()), elapsed); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quendel::app
