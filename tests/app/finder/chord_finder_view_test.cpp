/*
 * Tests ChordFinderView over a FrameModel on a MemoryStore: searching, the interval filter panel,
 * the grid of result cards, scrolling and focus after a new search, sort order and its stored
 * preference, favourites and card actions. Searches run asynchronously: isSearching() is true
 * right after one starts, and tests wait for it to clear with waitUntil before calling
 * buildAllCards. The fixture starts the frame, clears the chord cache, silences logs and collects
 * toasts. Confirmation dialogs are answered through answerNextDialog, whose handler finds the
 * buttons by object name.
 */
#include "app/finder/chord_finder_view.h"

#include "app/support/dialogs.h"
#include "app/support/wait.h"

#include "app/favorites/favorite_chords_manager.h"
#include "app/favorites/star_toggle_button.h"
#include "app/finder/interval_filter_checkboxes.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/fretboard/fretboard_visualizer.h"
#include "app/selection/universal_selection_menu.h"
#include "app/widgets/interval_display_toggle.h"
#include "core/engine/chord_cache.h"
#include "core/favorites/favorites_file.h"
#include "core/finder/result_grid.h"
#include "core/finder/result_sorting.h"
#include "core/util/log.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace quendel::app {
namespace {

// findChild returns null when no child button has that object name, which would make the click
// that follows crash the test.
QPushButton* dialogButton(QDialog* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(name);
}

struct FinderView : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    QStringList toasts;
    LogSink previousLog;

    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
        // Clears the cache so every test searches against an empty chord cache rather than results
        // left by an earlier test.
        clearEntireChordCache();
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
    }
    void TearDown() override { setLogSink(previousLog); }

    // Starts a search, checks that it is running, waits for it to finish, then builds every card
    // so the test can inspect them; perFret is passed through to searchChord unchanged.
    void search(ChordFinderView& view, const std::string& root, const std::string& type,
                int perFret = 1) {
        view.searchChord(root, type, perFret);
        EXPECT_TRUE(view.isSearching());
        waitUntil([&] { return !view.isSearching(); });
        view.buildAllCards();
    }
};

// A triad has three tones, so the panel stays hidden; Major 7 has four and gets one checkbox per
// interval, all ticked at first.
TEST_F(FinderView, TheFilterPanelShowsOnlyForFourOrMoreTones) {
    ChordFinderView view(model);
    EXPECT_TRUE(view.filterPanel()->isHidden()); // the initial Major Triad
    EXPECT_FALSE(view.emptyHint()->isHidden());
    EXPECT_TRUE(view.resultsControls()->isHidden());
    EXPECT_EQ(view.resultsTitle()->text(), "Chord Results");

    search(view, "C", "Major 7");
    EXPECT_FALSE(view.filterPanel()->isHidden());
    const auto& boxes = view.filterCheckboxes()->checkBoxes();
    ASSERT_EQ(boxes.size(), 4);
    QStringList labels;
    for (QCheckBox* box : boxes) {
        labels << box->text();
        EXPECT_TRUE(box->isChecked());
    }
    EXPECT_EQ(labels, (QStringList{"R", "M3", "P5", "M7"}));
    EXPECT_EQ(boxes[2]->toolTip(), "Include or exclude the P5 from the search");

    // Unticking the fifth and refreshing names the omission.
    boxes[2]->click();
    // Unticking P5 removes semitone 7 from the active filters, leaving 0, 4 and 11 (R, M3, M7);
    // the refresh then names the dropped interval in the query display.
    EXPECT_EQ(model.frame().finderState.activeIntervalFilters, (std::vector<int>{0, 4, 11}));
    EXPECT_FALSE(boxes[2]->isChecked());
    view.refreshButton()->click();
    waitUntil([&] { return !view.isSearching(); });
    EXPECT_EQ(model.frame().finderState.searchQueryDisplay, "C Major 7 (no P5)");

    search(view, "A", "Minor Triad");
    EXPECT_TRUE(view.filterPanel()->isHidden());
}

TEST_F(FinderView, ASearchFromTheDialogFillsTheGrid) {
    ChordFinderView view(model);
    view.resize(1200, 900);
    view.show();
    view.openSearchDialog();
    // openSearchDialog creates the selection menu and opens it; the view keeps that object
    // afterwards.
    ASSERT_TRUE(view.selectionMenu());
    ASSERT_TRUE(view.selectionMenu()->isOpen());
    int shown = -1;
    // shown stays -1 until resultsShown fires with the count as its first argument, so the wait
    // below needs both the search to end and the signal to arrive.
    QObject::connect(&view, &ChordFinderView::resultsShown, [&](int count, int) { shown = count; });
    view.show();

    view.selectionMenu()->acceptItem("Major Triad");
    EXPECT_TRUE(view.isSearching());
    EXPECT_FALSE(view.busyNote()->isHidden());
    waitUntil([&] { return !view.isSearching() && shown >= 0; });
    EXPECT_TRUE(view.busyNote()->isHidden());
    // Nine results must give nine cards, each matched to displayedResults below.
    EXPECT_EQ(shown, 9); // C major on E9: nothing at frets 0, 5 and 9

    view.buildAllCards();
    const auto cards = view.cards();
    ASSERT_EQ(cards.size(), 9);
    // Card i must hold the voicing at index i of displayedResults, so the grid follows the result
    // order.
    for (int i = 0; i < cards.size(); ++i) {
        ASSERT_NE(cards[i], nullptr);
        EXPECT_EQ(cards[i]->card().given().id, view.displayedResults()[std::size_t(i)].id);
    }
    EXPECT_EQ(view.resultsTitle()->text(), "Chord Results for C Major Triad - 9 found");
    EXPECT_FALSE(view.resultsControls()->isHidden());
    EXPECT_TRUE(view.emptyHint()->isHidden());

    // The dialog object stays with the view and keeps its state.
    EXPECT_FALSE(view.selectionMenu()->isOpen());
    // Reopening shows the root chosen before, C, so the menu keeps its state after closing.
    view.openSearchDialog();
    EXPECT_EQ(view.selectionMenu()->currentRoot(), "C");
    view.selectionMenu()->closeMenu();
}

TEST_F(FinderView, ResultsChosenInTheDialogStartAtTheirHeader) {
    FrameView window(model);
    window.resize(1024, 660);
    window.show();
    auto* view = qobject_cast<ChordFinderView*>(window.currentModeView());
    ASSERT_NE(view, nullptr);
    QScrollArea* page = nullptr;
    // Walks up the parents to the first QScrollArea, the page that scrolls the finder.
    for (QWidget* w = view->parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(page, nullptr);
    int shown = 0;
    QObject::connect(view, &ChordFinderView::resultsShown, [&](int, int) { ++shown; });
    const auto choose = [&](const std::string& type) {
        const int before = shown;
        view->openSearchDialog();
        view->selectionMenu()->acceptItem(type);
        waitUntil([&] { return !view->isSearching() && shown > before; });
        // The condition never holds, so this acts as a fixed 50 ms pause that lets layout and
        // scrolling settle.
        waitUntil([] { return false; }, 50);
    };

    choose("Major Triad");
    view->buildAllCards();
    // The player reads down the results, a card's button in hand.
    page->verticalScrollBar()->setValue(2000);
    // Confirms the page really scrolled far down, so the zero check after the next search proves a
    // reset.
    ASSERT_GT(page->verticalScrollBar()->value(), 1000);
    // Focus sits on a card deep in the old results; after the new search it must move to the
    // search button.
    view->cards().back()->exportButton()->setFocus();

    choose("Minor 7");
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
    // Maps the header's top left into viewport coordinates so its rectangle can be checked as
    // fully visible.
    const QRect header(view->resultsHeader()->mapTo(page->viewport(), QPoint(0, 0)),
                       view->resultsHeader()->size());
    EXPECT_TRUE(page->viewport()->rect().contains(header)) << header.y();
    EXPECT_EQ(window.focusWidget(), view->searchButton());
}

TEST_F(FinderView, WideWindowsLayTheCardsOutInThreeOrMoreColumns) {
    FrameView window(model);
    window.show();
    auto* view = qobject_cast<ChordFinderView*>(window.currentModeView());
    ASSERT_NE(view, nullptr);
    search(*view, "E", "Major Triad");
    struct Case {
        QSize window;
        int columns;
    };
    // Window sizes with the column counts expected for them: 1024 wide gives 1, 1400 gives 2, 1920
    // gives 3, 2560 gives 4.
    for (const Case& c : {Case{{1024, 700}, 1}, Case{{1400, 1000}, 2}, Case{{1920, 1040}, 3},
                          Case{{2560, 1440}, 4}}) {
        window.resize(c.window);
        const auto cards = view->cards();
        // Counts the cards sharing the first card's y, which is the number of columns in the first
        // row.
        const auto inFirstRow = [&] {
            return int(std::count_if(cards.begin(), cards.end(), [&](FretboardVisualizer* card) {
                return card->y() == cards.front()->y();
            }));
        };
        // Relayout after a resize may take several event-loop turns, so the test waits up to 1000
        // ms for the expected count before asserting.
        waitUntil([&] { return inFirstRow() == c.columns; }, 1000);
        EXPECT_EQ(inFirstRow(), c.columns) << c.window.width();
        for (FretboardVisualizer* card : cards) {
            // Nothing reaches past the page.
            EXPECT_LE(card->mapTo(&window, QPoint(card->width(), 0)).x(), window.width())
                << c.window.width();
            // No card may grow wider than RESULT_CARD_MAX_WIDTH, however wide the window.
            EXPECT_LE(card->width(), RESULT_CARD_MAX_WIDTH);
        }
    }
}

TEST_F(FinderView, SortingReordersTheSameCardsAndIsRemembered) {
    ChordFinderView view(model);
    search(view, "E", "Major Triad");
    ASSERT_EQ(view.cards().size(), 9);
    FretboardVisualizer* fretEleven = nullptr;
    for (auto* card : view.cards())
        if (card->card().given().fret == 11) fretEleven = card;
    ASSERT_NE(fretEleven, nullptr);
    // A string is muted on the fret-11 card so the test can check that sorting reuses the same
    // card widget and keeps the change.
    const int usedBefore = fretEleven->card().stringsUsed();
    for (const StringNote& note : fretEleven->card().given().notes)
        if (note.isPlayedInVoicing) {
            // Toggles only the first played string, lowering stringsUsed by one.
            ASSERT_TRUE(fretEleven->toggleString(note.stringId));
            break;
        }
    ASSERT_EQ(fretEleven->card().stringsUsed(), usedBefore - 1);

    view.sortBox()->setCurrentIndex(view.sortBox()->findData("frets"));
    // setCurrentIndex does not emit activated, so the test emits it as a user choice would; the
    // view then stores "frets" under SORT_PREFERENCE_KEY.
    Q_EMIT view.sortBox()->activated(view.sortBox()->currentIndex());
    EXPECT_EQ(store.get(SORT_PREFERENCE_KEY), "frets");
    std::vector<int> frets;
    for (const auto& v : view.displayedResults())
        frets.push_back(v.fret);
    // Sorted by fret in ascending order, 0 first and 11 last.
    EXPECT_EQ(frets, (std::vector<int>{0, 2, 3, 5, 6, 7, 8, 10, 11}));
    // The card of fret 11 moved to the end, with the player's mute still on it.
    EXPECT_EQ(view.cards().back(), fretEleven);
    EXPECT_EQ(fretEleven->card().stringsUsed(), usedBefore - 1);

    // A new view on the same model and store reads the saved option and shows its label, "Frets".
    ChordFinderView again(model);
    EXPECT_EQ(again.sortOption(), "frets");
    EXPECT_EQ(again.sortBox()->currentText(), "Frets");
}

TEST_F(FinderView, RemovingAFavouriteAsksFirst) {
    ChordFinderView view(model);
    search(view, "E", "Major Triad");
    FretboardVisualizer* card = view.cards().front();
    const Voicing voicing = view.displayedResults().front();

    view.toggleFavorite(voicing); // adding asks nothing
    EXPECT_EQ(toasts.back(), "Chord added to favorites");
    EXPECT_TRUE(card->isFavorite());

    // question captures the label that starts with "Are you sure"; the handler checks the confirm
    // label and then cancels.
    QString question;
    answerNextDialog([&](QDialog* dialog) {
        for (auto* label : dialog->findChildren<QLabel*>())
            if (label->text().startsWith("Are you sure")) question = label->text();
        EXPECT_EQ(dialogButton(dialog, "modalConfirm")->text(), "Delete");
        dialogButton(dialog, "modalCancel")->click();
    });
    view.toggleFavorite(voicing);
    EXPECT_EQ(question, "Are you sure you want to delete \"E Major Triad\" from favorites?");
    // Cancelling keeps the favourite and raises no toast, so the last toast is still the add
    // message.
    EXPECT_TRUE(card->isFavorite());
    EXPECT_EQ(toasts.back(), "Chord added to favorites");

    answerNextDialog([&](QDialog* dialog) { dialogButton(dialog, "modalConfirm")->click(); });
    view.toggleFavorite(voicing);
    EXPECT_EQ(toasts.back(), "Chord removed from favorites");
    EXPECT_FALSE(card->isFavorite());
}

TEST_F(FinderView, StarsFollowEveryChangeOfTheFavourites) {
    ChordFinderView view(model);
    search(view, "E", "Major Triad");
    FretboardVisualizer* card = view.cards().front();
    const Copedent& copedent = model.frame().selectedCopedent;
    // The customization slot shows only while the card is a favourite.
    card->starButton()->click();
    ASSERT_TRUE(card->isFavorite());
    ASSERT_TRUE(card->customizationSlot()->isVisibleTo(card));
    // The favourites are saved as file text now, so the chord can be imported back after it is
    // removed below.
    const std::string file = favoritesFileText(*loadFavoriteChordList(store, copedent.id),
                                               copedent.id, copedent.name, {});

    // Deleted in "Manage Favorites": the card loses its star and customization buttons.
    {
        // The manager exists only inside this block; its delete asks for confirmation, which the
        // handler answers with "modalConfirm".
        FavoriteChordsManager manager(model, copedent);
        answerNextDialog([](QDialog* dialog) { dialogButton(dialog, "modalConfirm")->click(); });
        manager.findChild<QPushButton*>("deleteFavorite")->click();
    }
    // The deletion went through the manager, yet the card's favourite state, star and slot follow
    // it.
    EXPECT_FALSE(card->isFavorite());
    EXPECT_FALSE(card->starButton()->isFavorite());
    EXPECT_FALSE(card->customizationSlot()->isVisibleTo(card));
    // So the star adds it again, as it says.
    card->starButton()->click();
    EXPECT_EQ(toasts.back(), "Chord added to favorites");
    EXPECT_TRUE(card->isFavorite());

    // Removed and imported back from a file.
    ASSERT_TRUE(removeFavoriteChord(store, copedent.id, card->card().favoriteId()));
    EXPECT_FALSE(card->isFavorite());
    ASSERT_TRUE(importFavoritesFile(store, copedent.id, copedent.name, file).success);
    EXPECT_TRUE(card->isFavorite());
    EXPECT_TRUE(card->starButton()->isFavorite());
}

TEST_F(FinderView, CardActionsReachTheFrame) {
    ChordFinderView view(model);
    search(view, "E", "Major Triad");
    FretboardVisualizer* card = view.cards().front();
    // Export adds the card's voicing to the frame's PDF list and the button then shows a check
    // mark.
    card->exportButton()->click();
    ASSERT_EQ(model.frame().pdfExportList.size(), 1u);
    EXPECT_EQ(model.frame().pdfExportList[0].id, view.displayedResults().front().id);
    EXPECT_EQ(card->exportButton()->text(), QString::fromUtf8("\u2713 Selected"));

    // The display toggle switches interval display to "symbols" in the frame state and in the
    // toggle itself.
    view.displayToggle()->button()->click();
    EXPECT_EQ(model.frame().finderState.intervalDisplayMode, "symbols");
    EXPECT_EQ(view.displayToggle()->mode(), "symbols");

    // Find Scales switches the app to the scale finder with the card's root, E, selected.
    card->findScalesButton()->click();
    EXPECT_EQ(model.frame().appMode, kModeScaleFinder);
    EXPECT_EQ(model.frame().scaleFinderState.selectedRoot, "E");
}

} // namespace
} // namespace quendel::app
