/*
 * Tests of the chord decipher view: its string chips, the pedal and lever boxes of its controls
 * panel, the fret field, the results cards and their PDF export buttons. Every input is expected
 * to show up in model.frame().decipherState, which the view reads and writes. Deciphering runs in
 * the background: isBusy stays true and the button stays disabled until results arrive, so tests
 * wait with waitUntil before reading cards. Choosing another copedent is expected to clear that
 * state and the view.
 */
#include "app/decipher/chord_decipher_view.h"

#include "app/support/wait.h"

#include "app/decipher/engaged_controls_panel.h"
#include "app/favorites/star_toggle_button.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/fretboard/fretboard_visualizer.h"
#include "core/copedent/default_copedents.h"
#include "core/util/log.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quendel::app {
namespace {

struct DecipherView : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    QStringList toasts;
    LogSink previousLog;

    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
    }
    void TearDown() override { setLogSink(previousLog); }

    // Finds the chip whose "stringId" property matches, or returns nullptr. The tests dereference
    // the result directly.
    static QPushButton* chip(ChordDecipherView& view, int stringId) {
        for (QPushButton* c : view.stringChips())
            if (c->property("stringId").toInt() == stringId) return c;
        return nullptr;
    }
    // Chip texts in the order they are shown.
    static QStringList chipTexts(ChordDecipherView& view) {
        QStringList texts;
        for (QPushButton* c : view.stringChips())
            texts << c->text();
        return texts;
    }
};

TEST_F(DecipherView, ChipsAndControlsShowTheRecord) {
    ChordDecipherView view(model);
    // The first default copedent has ten strings, shown from S10 down to S1.
    EXPECT_EQ(chipTexts(view),
              (QStringList{"S10", "S9", "S8", "S7", "S6", "S5", "S4", "S3", "S2", "S1"}));
    // After swapping, the chips run from S1, and the record's reversed flag reads false.
    view.swapButton()->click();
    EXPECT_EQ(chipTexts(view).front(), "S1");
    EXPECT_FALSE(model.frame().decipherState.stringOrderReversed);

    chip(view, 5)->click();
    // A picked chip is marked by its "picked" property. The record lists the picked string ids.
    EXPECT_TRUE(chip(view, 5)->property("picked").toBool());
    EXPECT_FALSE(chip(view, 4)->property("picked").toBool());
    EXPECT_EQ(model.frame().decipherState.selectedStrings, (std::vector<int>{5}));

    QCheckBox* p1 = view.controlsPanel()->checkBox("P1");
    QCheckBox* p3 = view.controlsPanel()->checkBox("P3");
    ASSERT_TRUE(p1 && p3);
    // The tooltip lists the strings P1 changes and by how many semitones.
    EXPECT_EQ(p1->toolTip(), "S5: +2st, S10: +2st");
    EXPECT_EQ(view.controlsPanel()->mechanismColumn(), nullptr) << "E9 has no mechanisms";
    p1->click();
    EXPECT_TRUE(p1->isChecked());
    // The refused pedal's box stays as it was, and the player is told why.
    p3->click();
    EXPECT_FALSE(p3->isChecked());
    EXPECT_EQ(toasts.back(), "You can only select two pedals that are adjacent to each other.");
    EXPECT_EQ(model.frame().decipherState.selectedPedals, (std::vector<std::string>{"P1"}));

    // Asked for 30, the record holds fret 24.
    view.fretField()->setValue(30);
    EXPECT_EQ(model.frame().decipherState.fret, 24);
}

TEST_F(DecipherView, DecipheringShowsOneCardPerReading) {
    ChordDecipherView view(model);
    view.resize(1200, 900);
    EXPECT_FALSE(view.emptyHint()->isHidden());
    EXPECT_EQ(view.resultsTitle()->text(), "Possible Chord Interpretations (0 found)");

    chip(view, 4)->click();
    chip(view, 5)->click();
    // Two strings are too few: a toast explains this and no work starts.
    view.decipherButton()->click();
    EXPECT_EQ(toasts.back(), "Please select at least three strings to decipher a chord.");
    EXPECT_FALSE(view.isBusy());

    chip(view, 6)->click();
    view.decipherButton()->click();
    // The button says what is happening until the readings are in.
    EXPECT_TRUE(view.isBusy());
    EXPECT_EQ(view.decipherButton()->text(), "Deciphering...");
    EXPECT_FALSE(view.decipherButton()->isEnabled());
    // Waits for the background work to finish before reading the results.
    waitUntil([&] { return !view.isBusy(); });
    EXPECT_EQ(view.decipherButton()->text(), "Decipher Chord");
    EXPECT_TRUE(view.decipherButton()->isEnabled());

    const auto& results = model.frame().decipherState.decipherResults;
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(view.resultsTitle()->text(),
              QStringLiteral("Possible Chord Interpretations (%1 found)").arg(results.size()));
    EXPECT_TRUE(view.emptyHint()->isHidden());
    const auto cards = view.cards();
    // One card per result, in the same order as the results.
    ASSERT_EQ(std::size_t(cards.size()), results.size());
    FretboardVisualizer* first = cards.front();
    EXPECT_EQ(first->card().chordName(), "E Major Triad");
    EXPECT_FALSE(first->starButton() && first->starButton()->isVisibleTo(first))
        << "readings carry no favourite star";

    // The card's export button puts this reading (and only it) in the chord PDF list.
    ASSERT_TRUE(first->exportButton());
    first->exportButton()->click();
    ASSERT_EQ(model.frame().pdfExportList.size(), 1u);
    EXPECT_EQ(model.frame().pdfExportList.front().chordName, results.front().chordName);
    if (cards.size() > 1) {
        cards[1]->exportButton()->click();
        EXPECT_EQ(model.frame().pdfExportList.size(), 2u);
        // Pressing a listed card's button again removes only that card's reading, leaving the
        // second one.
        first->exportButton()->click();
        ASSERT_EQ(model.frame().pdfExportList.size(), 1u);
        EXPECT_EQ(model.frame().pdfExportList.front().chordName, results[1].chordName);
    }
}

TEST_F(DecipherView, AListedCardKeepsItsMarkWhenTheLeverStringIsMuted) {
    ChordDecipherView view(model);
    view.fretField()->setValue(0);
    // Fret 0 with LKL engaged and strings 4 to 6 picked.
    view.controlsPanel()->checkBox("LKL")->click();
    for (int s : {4, 5, 6})
        chip(view, s)->click();
    view.decipher();
    waitUntil([&] { return !view.isBusy(); });
    ASSERT_FALSE(view.cards().isEmpty());
    FretboardVisualizer* card = view.cards().front();
    const QString selected = QString::fromUtf8("\u2713 Selected");

    // String 4 carries the lever: muted, the card's export form names no lever.
    ASSERT_TRUE(card->toggleString(4));
    card->exportButton()->click();
    ASSERT_EQ(model.frame().pdfExportList.size(), 1u);
    EXPECT_EQ(card->exportButton()->text(), selected);
    card->exportButton()->click();
    EXPECT_TRUE(model.frame().pdfExportList.empty());
    EXPECT_EQ(card->exportButton()->text(), "Export to PDF");

    // Listed with every string, then muted: still listed, and the press takes it out.
    ASSERT_TRUE(card->toggleString(4));
    card->exportButton()->click();
    // Listed with every string sounding, then muted: the card still shows it as selected, and one
    // press removes it.
    ASSERT_TRUE(card->toggleString(4));
    EXPECT_EQ(card->exportButton()->text(), selected);
    card->exportButton()->click();
    EXPECT_TRUE(model.frame().pdfExportList.empty());
}

TEST_F(DecipherView, WideWindowsLayTheReadingsOutInThreeOrMoreColumns) {
    model.frame().switchMode(kModeDecipher);
    FrameView window(model);
    window.show();
    auto* view = qobject_cast<ChordDecipherView*>(window.currentModeView());
    ASSERT_NE(view, nullptr);
    for (int s : {3, 4, 5, 6})
        chip(*view, s)->click();
    view->decipher();
    waitUntil([&] { return !view->isBusy(); });
    ASSERT_GE(view->cards().size(), 4);
    // Expected column counts for three window sizes: 1024 wide gives 1 column, 1920 gives 3 and
    // 2560 gives 4.
    for (const auto& [size, columns] :
         {std::pair{QSize(1024, 700), 1}, {QSize(1920, 1040), 3}, {QSize(2560, 1440), 4}}) {
        window.resize(size);
        const auto cards = view->cards();
        // The number of columns is taken as the number of cards on the same row as the first card.
        const auto inFirstRow = [&] {
            return int(std::count_if(cards.begin(), cards.end(), [&](FretboardVisualizer* card) {
                return card->y() == cards.front()->y();
            }));
        };
        // Relayout after a resize may lag, so the count is polled with a limit of 1000 passed to
        // waitUntil.
        waitUntil([&] { return inFirstRow() == columns; }, 1000);
        EXPECT_EQ(inFirstRow(), columns) << size.width();
        for (FretboardVisualizer* card : cards)
            EXPECT_LE(card->mapTo(&window, QPoint(card->width(), 0)).x(), window.width());
    }
}

TEST_F(DecipherView, AnotherCopedentStartsAfresh) {
    ChordDecipherView view(model);
    chip(view, 4)->click();
    chip(view, 5)->click();
    chip(view, 6)->click();
    view.controlsPanel()->checkBox("P1")->click();
    view.fretField()->setValue(3);
    view.decipher();
    waitUntil([&] { return !view.isBusy(); });
    ASSERT_FALSE(view.cards().isEmpty());

    // The third default copedent has twelve strings. Choosing it clears the picks, results and
    // fret, and rebuilds the chips.
    model.frame().selectCopedent(DEFAULT_COPEDENTS()[2]); // twelve strings
    const DecipherState& s = model.frame().decipherState;
    EXPECT_TRUE(s.selectedStrings.empty());
    EXPECT_TRUE(s.selectedPedals.empty());
    EXPECT_TRUE(s.decipherResults.empty());
    EXPECT_EQ(s.fret, 0);
    EXPECT_EQ(view.fretField()->value(), 0);
    EXPECT_EQ(view.stringChips().size(), 12);
    EXPECT_TRUE(view.cards().isEmpty());
    EXPECT_FALSE(view.emptyHint()->isHidden());
}

} // namespace
} // namespace quendel::app
