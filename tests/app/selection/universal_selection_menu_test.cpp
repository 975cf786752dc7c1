/*
 * Drives UniversalSelectionMenu in each SelectionMode through synthetic mouse and key events and
 * direct widget calls, checking what it answers and when it closes. Each Fixture shows a host
 * window, creates the menu as its child, and records every selected answer and closed signal. A
 * test opens the menu with a SelectionRequest and stages a card by clicking it or calling stage.
 * It then answers through the accept button, a double-click or acceptItem; staging alone gives no
 * answer in these tests. Some state survives closing and reopening the same menu: the category,
 * the staged item, symbols and the help fold.
 */
#include "app/selection/universal_selection_menu.h"

#include "app/selection/harmony_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace quendel::app {
namespace {

// Builds the event with both local and global positions and sends it synchronously, so the menu
// has reacted before the call returns.
void mouse(QWidget* target, QEvent::Type type, QPoint at = {10, 10}) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget* target) {
    mouse(target, QEvent::MouseButtonPress);
    mouse(target, QEvent::MouseButtonRelease);
}

// Follows the order Qt delivers for a real double-click: press, release, double-click, release.
void doubleClick(QWidget* target) {
    click(target);
    mouse(target, QEvent::MouseButtonDblClick);
    mouse(target, QEvent::MouseButtonRelease);
}

// The window owns the menu, so the raw pointer stays valid for as long as the fixture lives.
struct Fixture {
    explicit Fixture(SelectionMode mode) {
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->show();
        menu = new UniversalSelectionMenu(window.get(), mode);
        QObject::connect(menu, &UniversalSelectionMenu::selected,
                         [this](const SelectionAnswer& answer) { answers.push_back(answer); });
        QObject::connect(menu, &UniversalSelectionMenu::closed, [this] { ++closings; });
    }
    std::unique_ptr<QWidget> window;
    UniversalSelectionMenu* menu;
    std::vector<SelectionAnswer> answers;
    // Counts closed signals, whether they come from an answer, the backdrop or Escape.
    int closings = 0;
};

TEST(UniversalSelectionMenu, DoubleClickAnswersAtOnceEvenWithAnotherCardStaged) {
    Fixture f(SelectionMode::ChordFinder);
    SelectionRequest request;
    request.selectedRoot = "Eb";
    request.resultsPerFret = 2;
    f.menu->open(request);
    ASSERT_TRUE(f.menu->isOpen());

    // A single click only stages the card.
    click(f.menu->card("Minor Triad"));
    EXPECT_EQ(f.menu->stagedItem(), "Minor Triad");
    EXPECT_EQ(f.menu->card("Minor Triad")->look(), SelectionCard::Look::Staged);

    // Double-clicking another card answers with that card, not the staged one, and the answer
    // carries the request's root and resultsPerFret.
    doubleClick(f.menu->card("Augmented Triad"));
    ASSERT_EQ(f.answers.size(), 1u);
    EXPECT_EQ(f.answers[0], (SelectionAnswer{"Eb", "Augmented Triad", 2}));
    EXPECT_FALSE(f.menu->isOpen());
    EXPECT_EQ(f.closings, 1);
    // Closing after an answer clears the staged item.
    EXPECT_FALSE(f.menu->stagedItem().has_value());
}

TEST(UniversalSelectionMenu, ReopeningKeepsStagedItemCategoryAndSymbols) {
    Fixture f(SelectionMode::ChordFinder);
    f.menu->open({});
    f.menu->categoryButtons()[2]->click();
    const QString category = f.menu->categoryButtons()[2]->property("categoryName").toString();
    ASSERT_FALSE(f.menu->cards().isEmpty());
    const QString name = f.menu->cards().front()->name();
    // Stages the first card of the third category, switches to symbols and closes without
    // answering; all of this should be back on reopening.
    click(f.menu->cards().front());
    f.menu->symbolsButton()->click();
    EXPECT_EQ(f.menu->symbolsButton()->text(), "Symbols");
    f.menu->closeButton()->click();
    EXPECT_FALSE(f.menu->isOpen());
    EXPECT_TRUE(f.answers.empty());

    SelectionRequest request;
    request.selectedRoot = "G";
    // Only the root is taken from the new request; category, staged card and symbols come from the
    // previous opening.
    f.menu->open(request);
    EXPECT_EQ(f.menu->selectedCategory(), 2);
    EXPECT_EQ(f.menu->categoryButtons()[2]->property("categoryName").toString(), category);
    EXPECT_TRUE(f.menu->categoryButtons()[2]->isChecked());
    EXPECT_EQ(f.menu->stagedItem(), name.toStdString());
    EXPECT_TRUE(f.menu->useSymbols());
    EXPECT_EQ(f.menu->currentRoot(), "G");
    EXPECT_TRUE(f.menu->acceptButton()->isEnabled());
    EXPECT_EQ(f.menu->acceptButton()->text(), "Accept G " + name);
}

TEST(UniversalSelectionMenu, AcceptNeedsAStagedItem) {
    Fixture chords(SelectionMode::ChordFinder);
    chords.menu->open({});
    EXPECT_FALSE(chords.menu->acceptButton()->isEnabled());
    EXPECT_EQ(chords.menu->acceptButton()->text(), "Select a chord to continue");
    chords.menu->acceptButton()->click();
    EXPECT_TRUE(chords.answers.empty());

    Fixture scales(SelectionMode::ScaleFinder);
    SelectionRequest request;
    request.selectedRoot = "C";
    request.selectedType = "Ionian";
    scales.menu->open(request);
    EXPECT_EQ(scales.menu->acceptButton()->text(), "Select a scale to continue");
    EXPECT_FALSE(scales.menu->harmonicContext()->isVisibleTo(scales.menu));
    // The request's selectedType is marked Current but not staged, so the accept button stays
    // disabled and the harmonic context hidden until a card is clicked.
    EXPECT_EQ(scales.menu->card("Ionian")->look(), SelectionCard::Look::Current);

    click(scales.menu->card("Dorian"));
    EXPECT_TRUE(scales.menu->acceptButton()->isEnabled());
    EXPECT_EQ(scales.menu->acceptButton()->text(), "Accept C Dorian");
    // The harmonic context of the staged scale: C Dorian is the second mode of B♭ Ionian.
    HarmonyPanel* harmony = scales.menu->harmonicContext();
    EXPECT_TRUE(harmony->isVisibleTo(scales.menu));
    EXPECT_EQ(harmony->relationText(), QString::fromUtf8("Relative to: B♭ Ionian (2nd mode)"));
    ASSERT_EQ(harmony->chordButtons().size(), 7);
    harmony->chordButtons()[1]->click(); // plays on the silent output; must not answer
    EXPECT_TRUE(scales.answers.empty());

    scales.menu->acceptButton()->click();
    ASSERT_EQ(scales.answers.size(), 1u);
    // Scale answers carry no results-per-fret value.
    EXPECT_EQ(scales.answers[0], (SelectionAnswer{"C", "Dorian", std::nullopt}));
}

TEST(UniversalSelectionMenu, BackdropClickAndEscapeClose) {
    Fixture f(SelectionMode::ChordFinder);
    f.menu->open({});
    // A press sent to the menu itself at (5, 5) closes it as a backdrop click.
    mouse(f.menu, QEvent::MouseButtonPress, {5, 5});
    EXPECT_FALSE(f.menu->isOpen());
    EXPECT_EQ(f.closings, 1);
    f.menu->open({});
    // Escape closes too, and neither way of closing answers.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f.menu, &escape);
    EXPECT_FALSE(f.menu->isOpen());
    EXPECT_EQ(f.closings, 2);
    EXPECT_TRUE(f.answers.empty());
}

TEST(UniversalSelectionMenu, SharpFlatToggleConvertsTheRootAndReportsTheChoice) {
    Fixture f(SelectionMode::ChordFinder);
    std::vector<bool> overrides;
    QObject::connect(f.menu, &UniversalSelectionMenu::useSharpsOverrideChanged,
                     [&](bool sharps) { overrides.push_back(sharps); });
    SelectionRequest request;
    request.selectedRoot = "C#";
    f.menu->open(request);
    // The button shows the current spelling, so a C# root opens in sharps.
    EXPECT_EQ(f.menu->sharpFlatButton()->text(), QString::fromUtf8("♯"));
    f.menu->sharpFlatButton()->click();
    EXPECT_EQ(f.menu->currentRoot(), "Db");
    EXPECT_EQ(f.menu->sharpFlatButton()->text(), QString::fromUtf8("♭"));
    // The box shows the flat glyph while currentRoot keeps the plain spelling Db.
    EXPECT_EQ(f.menu->rootBox()->currentText(), QString::fromUtf8("D♭"));
    EXPECT_EQ(f.menu->rootBox()->count(), 12);
    f.menu->sharpFlatButton()->click();
    EXPECT_EQ(f.menu->currentRoot(), "C#");
    // Each toggle reports the new choice: false after switching to flats, true after switching
    // back.
    EXPECT_EQ(overrides, (std::vector<bool>{false, true}));
}

TEST(UniversalSelectionMenu, ResultsPerFretIgnoresEntriesOutsideOneToFive) {
    Fixture f(SelectionMode::ChordFinder);
    SelectionRequest request;
    request.resultsPerFret = 3;
    f.menu->open(request);
    QLineEdit* field = f.menu->resultsPerFretField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "3");
    // 0, 6 and a non-number all lie outside 1 to 5, so the value stays 3.
    for (const char* text : {"0", "6", "x"}) {
        field->setText(text);
        Q_EMIT field->textEdited(text);
        EXPECT_EQ(f.menu->resultsPerFret(), 3) << text;
    }
    // Finishing the edit puts the last valid value back in the field.
    Q_EMIT field->editingFinished();
    EXPECT_EQ(field->text(), "3");
    field->setText("5");
    Q_EMIT field->textEdited("5");
    // A valid edit is used even though editing was never finished.
    f.menu->acceptItem("Major Triad");
    ASSERT_EQ(f.answers.size(), 1u);
    EXPECT_EQ(f.answers[0].resultsPerFret, 5);

    // Only the Chord Finder has the field and answers with it.
    Fixture vl(SelectionMode::VoiceLeader);
    vl.menu->open({});
    EXPECT_EQ(vl.menu->resultsPerFretField(), nullptr);
    vl.menu->acceptItem("Major Triad");
    // at throws if no answer was recorded.
    EXPECT_EQ(vl.answers.at(0).resultsPerFret, std::nullopt);
}

TEST(UniversalSelectionMenu, VoiceLeaderOpensOnTheSlotsChord) {
    Fixture f(SelectionMode::VoiceLeader);
    SelectionRequest request;
    request.tonalCenter = "E";
    request.useSharpsOverride = true;
    request.selectedSlot = SlotPosition{0, 1};
    // The slot at measures[0], position 1 holds Eb 7; the menu opens on that root and takes its
    // flat spelling over the request's useSharpsOverride.
    request.measures = defaultMeasures();
    request.measures[0].slots[1].chord = ChordInSlot{"Eb", "7"};
    request.categories = std::vector<SelectionCategory>{{"Triads", {"Major Triad", "Minor Triad"}},
                                                        {"Slash Chords", {"Major Triad"}}};
    f.menu->open(request);
    EXPECT_EQ(f.menu->currentRoot(), "Eb");
    EXPECT_FALSE(f.menu->useSharps());
    // Of the two categories given, one category button is shown.
    EXPECT_EQ(f.menu->categoryButtons().size(), 1);
    EXPECT_EQ(f.menu->rootBox()->currentText(), QString::fromUtf8("E♭"));
}

// Five event-loop passes, enough here for chained resize and layout events.
void settle() {
    // Resizes and layout passes follow each other: let them all run.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST(UniversalSelectionMenu, SmallWindowsFoldTheHelpSoTheCardsKeepTheRoom) {
    for (SelectionMode mode :
         {SelectionMode::ChordFinder, SelectionMode::ScaleFinder, SelectionMode::VoiceLeader}) {
        SCOPED_TRACE(int(mode));
        Fixture f(mode);
        // Resized before opening, so the menu opens at 800×600.
        f.window->resize(800, 600);
        f.menu->open({});
        // A staged item gives the footer its audition buttons or harmonic context.
        f.menu->stage(mode == SelectionMode::ScaleFinder ? "Ionian" : "Major Triad");
        settle();
        auto pointsShown = [&] {
            const auto labels = f.menu->findChildren<QLabel*>();
            return std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
                return l->text().contains("Browse Categories:") && l->isVisibleTo(f.menu);
            });
        };
        EXPECT_FALSE(f.menu->helpShown());
        EXPECT_FALSE(pointsShown());
        EXPECT_EQ(f.menu->helpToggle()->text(), QString::fromUtf8("Show ▼"));
        // Two rows of chord cards stay in view; one of the taller scale cards, over the
        // harmonic context.
        ASSERT_FALSE(f.menu->cards().isEmpty());
        const int rows = mode == SelectionMode::ScaleFinder ? 1 : 2;
        // The card area must hold two rows of chord cards, or one row of the taller scale cards,
        // measured by the first card's height.
        EXPECT_GE(f.menu->cardArea()->height(), rows * f.menu->cards().front()->height());

        // The user's choice holds, also at the next opening and at another size.
        f.menu->helpToggle()->click();
        EXPECT_TRUE(f.menu->helpShown());
        EXPECT_TRUE(pointsShown());
        EXPECT_EQ(f.menu->helpToggle()->text(), QString::fromUtf8("Hide ▲"));
        f.menu->closeMenu();
        // A slightly different small size checks that the choice is not tied to one exact size.
        f.window->resize(820, 620);
        f.menu->open({});
        EXPECT_TRUE(f.menu->helpShown());
    }
    // A large window shows the help from the start.
    Fixture large(SelectionMode::ScaleFinder);
    // A fresh menu in a large window shows the help unfolded.
    large.window->resize(1400, 1000);
    large.menu->open({});
    EXPECT_TRUE(large.menu->helpShown());
    EXPECT_EQ(large.menu->helpToggle()->text(), QString::fromUtf8("Hide ▲"));
}

TEST(UniversalSelectionMenu, EmptyCategoryShowsItsNote) {
    Fixture f(SelectionMode::ChordFinder);
    SelectionRequest request;
    // A category with no items gives no cards; the menu shows its empty-category notes and a zero
    // count instead.
    request.categories = std::vector<SelectionCategory>{{"Nothing Yet", {}}};
    f.menu->open(request);
    EXPECT_TRUE(f.menu->cards().isEmpty());
    const auto labels = f.menu->findChildren<QLabel*>();
    auto shown = [&](const QString& text) {
        return std::any_of(labels.begin(), labels.end(),
                           [&](QLabel* l) { return l->text() == text && l->isVisibleTo(f.menu); });
    };
    EXPECT_TRUE(shown("No items in this category"));
    EXPECT_TRUE(shown("This category is currently empty"));
    EXPECT_TRUE(shown("0 chord types available"));
}

} // namespace
} // namespace quendel::app
