/*
 * Tests how ProgressionTablature hit-tests clicks, paints and escapes its tooltips. The fixture
 * fills chosen slots of an empty grid, runs smartRecalculateProgression, and hands the result of
 * buildTablature to the widget through setModel. Each test asks the widget for the rectangle of a
 * header button, string button, cell, interval box or toggle-all control, and clicks its centre on
 * the viewport. Recorder then turns the signal that came out into one line of text for comparison.
 * Painting is checked by counting non-white pixels in a grab of the viewport.
 */
#include "app/voiceleader/progression_tablature.h"

#include "core/copedent/default_copedents.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quendel::app {
namespace {

// Sends the press and release straight to the given widget, which is the viewport in every call
// here, so no real pointer or event loop is needed.
void clickAt(QWidget* widget, const QPoint& at) {
    const QPointF point(at);
    const QPointF global = widget->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Every signal the widget sends, as one line of text.
struct Recorder {
    std::vector<std::string> events;

    // Formats a position as "measure:slot"; for example, measure 1 slot 2 gives "1:2".
    static std::string at(Position p) {
        return std::to_string(p.measureIndex) + ":" + std::to_string(p.slotIndex);
    }

    // Connects every signal to a lambda that appends one line. Arguments follow the position, as
    // in "cycle 1:2 1" or "string 0:1 5".
    explicit Recorder(ProgressionTablature& t) {
        auto add = [this](std::string text) { events.push_back(std::move(text)); };
        QObject::connect(&t, &ProgressionTablature::cycleRequested, [add](Position p, int d) {
            add("cycle " + at(p) + " " + std::to_string(d));
        });
        QObject::connect(&t, &ProgressionTablature::alternativesRequested,
                         [add](Position p) { add("pool " + at(p)); });
        QObject::connect(&t, &ProgressionTablature::playRequested, [add](Position p, bool arp) {
            add(std::string(arp ? "arpeggio " : "block ") + at(p));
        });
        QObject::connect(&t, &ProgressionTablature::playFromRequested,
                         [add](Position p) { add("from " + at(p)); });
        QObject::connect(&t, &ProgressionTablature::lockToggled,
                         [add](Position p) { add("lock " + at(p)); });
        QObject::connect(&t, &ProgressionTablature::favoriteToggled,
                         [add](Position p) { add("favorite " + at(p)); });
        QObject::connect(&t, &ProgressionTablature::filterRequested,
                         [add](Position p) { add("filter " + at(p)); });
        QObject::connect(&t, &ProgressionTablature::stringToggled, [add](Position p, int s) {
            add("string " + at(p) + " " + std::to_string(s));
        });
        QObject::connect(&t, &ProgressionTablature::noteClicked, [add](Position p, int s) {
            add("note " + at(p) + " " + std::to_string(s));
        });
        QObject::connect(&t, &ProgressionTablature::allStringsToggled,
                         [add](int s) { add("all " + std::to_string(s)); });
        QObject::connect(&t, &ProgressionTablature::maskToggled,
                         [add](int s) { add("mask " + std::to_string(s)); });
        QObject::connect(&t, &ProgressionTablature::placeholderFilterChanged,
                         [add](Position p, std::vector<int> intervals) {
                             std::string text = "filter-change " + at(p);
                             for (int i : intervals)
                                 text += " " + std::to_string(i);
                             add(text);
                         });
        QObject::connect(&t, &ProgressionTablature::placeholderRefreshRequested,
                         [add](Position p) { add("refresh " + at(p)); });
        QObject::connect(&t, &ProgressionTablature::placeholderRemoveRequested,
                         [add](Position p) { add("remove " + at(p)); });
        QObject::connect(&t, &ProgressionTablature::resetRequested, [add] { add("reset"); });
        QObject::connect(&t, &ProgressionTablature::exportRequested, [add] { add("export"); });
    }

    // Returns only the last event and clears the list. An empty string means the click emitted
    // nothing, which is how tests check ignored clicks.
    std::string take() {
        std::string last = events.empty() ? std::string() : events.back();
        events.clear();
        return last;
    }
};

class ProgressionTablatureTest : public ::testing::Test {
protected:
    // Builds `measures` measures of four slots each and places each chord at its position. It then
    // recalculates the voicings and rebuilds the widget's model, so rectangles are only meaningful
    // after this call.
    void arrange(std::vector<std::pair<Position, ChordInSlot>> chords, int measures = 4) {
        state.measures = emptyMeasures(measures, 4);
        for (const auto& [p, chord] : chords)
            state.measures[static_cast<std::size_t>(p.measureIndex)]
                .slots[static_cast<std::size_t>(p.slotIndex)]
                .chord = chord;
        smartRecalculateProgression(state, vl, copedent);
        refresh();
    }
    // processEvents lets the resize and show settle the layout before any rectangle is queried.
    void showAt(int width, int height) {
        tablature.resize(width, height);
        tablature.show();
        QCoreApplication::processEvents();
    }
    // Rebuilds the model from state. This is needed after state is changed directly, as
    // toggleStringMask does.
    void refresh() { tablature.setModel(buildTablature(state, vl, copedent), copedent, state); }
    // A missing rectangle, such as a scrolled-off column or an absent button, fails the check. The
    // click then goes to (-1, -1), outside the viewport.
    QPoint centre(const std::optional<QRect>& rect) {
        EXPECT_TRUE(rect);
        return rect ? rect->center() : QPoint(-1, -1);
    }
    // The column's first string in the given state.
    int stringIn(int column, StringButtonState s) {
        for (const auto& cell : tablature.columns()[static_cast<std::size_t>(column)].cells)
            if (cell.state == s && !cell.masked) return cell.stringId;
        return 0;
    }

    VoiceLeader vl;
    VoiceLeaderState state;
    Copedent copedent = DEFAULT_COPEDENTS()[0];
    ProgressionTablature tablature;
};

// Columns exist only for filled slots, so column 0 is position 0:0 and column 1 is 1:2. Previous
// on the first voicing and Manage on a chord that is not a favourite emit nothing.
TEST_F(ProgressionTablatureTest, HeaderButtonsSendTheirChordsPosition) {
    arrange({{{0, 0}, {"C", "Major Triad"}}, {{1, 2}, {"G", "Major 7"}}});
    showAt(1200, 700);
    Recorder r(tablature);
    const struct {
        int column;
        TablatureAction action;
        std::string event;
    } cases[] = {
        {1, TablatureAction::Next, "cycle 1:2 1"},
        {1, TablatureAction::Pool, "pool 1:2"},
        {0, TablatureAction::Arpeggio, "arpeggio 0:0"},
        {1, TablatureAction::Block, "block 1:2"},
        {1, TablatureAction::PlayFrom, "from 1:2"},
        {0, TablatureAction::Lock, "lock 0:0"},
        {1, TablatureAction::Favorite, "favorite 1:2"},
        {1, TablatureAction::Filter, "filter 1:2"},
        {0, TablatureAction::Filter, "filter 0:0"}, // its dialog explains a triad's case
        {0, TablatureAction::Previous, ""},         // the first voicing
        {1, TablatureAction::Manage, ""},           // not a favourite
    };
    for (const auto& c : cases) {
        clickAt(tablature.viewport(), centre(tablature.headerButtonRect(c.column, c.action)));
        EXPECT_EQ(r.take(), c.event) << "column " << c.column << " action " << int(c.action);
    }

    // While a chord is sounding, the play buttons are ignored, but other header buttons such as
    // Lock still emit.
    tablature.setSounding(true);
    clickAt(tablature.viewport(), centre(tablature.headerButtonRect(0, TablatureAction::Arpeggio)));
    EXPECT_EQ(r.take(), "") << "play buttons wait while a chord sounds";
    clickAt(tablature.viewport(), centre(tablature.headerButtonRect(0, TablatureAction::Lock)));
    EXPECT_EQ(r.take(), "lock 0:0");
}

TEST_F(ProgressionTablatureTest, StringButtonsCellsAndToggleAll) {
    arrange({{{0, 0}, {"C", "Major Triad"}}, {{0, 1}, {"F", "Major Triad"}}});
    showAt(1200, 700);
    Recorder r(tablature);

    // Column 1 is the F triad at 0:1. One string that plays in it and one that does not are found,
    // so both clickable and inert targets can be tested.
    const int played = stringIn(1, StringButtonState::Played);
    const int none = stringIn(1, StringButtonState::None);
    ASSERT_NE(played, 0);
    ASSERT_NE(none, 0);
    clickAt(tablature.viewport(), centre(tablature.stringButtonRect(1, played)));
    EXPECT_EQ(r.take(), "string 0:1 " + std::to_string(played));
    clickAt(tablature.viewport(), centre(tablature.cellRect(1, played)));
    EXPECT_EQ(r.take(), "note 0:1 " + std::to_string(played));
    clickAt(tablature.viewport(), centre(tablature.stringButtonRect(1, none)));
    EXPECT_EQ(r.take(), "") << "a non-chord tone has nothing to toggle";
    clickAt(tablature.viewport(), centre(tablature.cellRect(1, none)));
    EXPECT_EQ(r.take(), "") << "an empty cell plays nothing";

    clickAt(tablature.viewport(), centre(tablature.toggleAllRect(3)));
    EXPECT_EQ(r.take(), "all 3");
    // Masking string 3 in state and refreshing disables its toggle-all control, so the same click
    // now emits nothing.
    toggleStringMask(state, 3);
    refresh();
    clickAt(tablature.viewport(), centre(tablature.toggleAllRect(3)));
    EXPECT_EQ(r.take(), "") << "a hidden string's TG is disabled";
    EXPECT_FALSE(tablature.rows()[2].toggleAllEnabled);

    // The S<id> pills follow the order flag; each reports its own string.
    auto pills = tablature.findChildren<QPushButton*>("tablaturePill");
    ASSERT_EQ(pills.size(), 10);
    // The first of the ten pills reads S10 because the order starts reversed. S3 is unchecked
    // before its click, and the click emits "mask 3".
    EXPECT_EQ(pills.front()->text(), "S10") << "the order starts reversed";
    for (auto* pill : pills)
        if (pill->text() == "S3") {
            EXPECT_FALSE(pill->isChecked());
            pill->click();
        }
    EXPECT_EQ(r.take(), "mask 3");
    tablature.findChild<QPushButton*>("tablatureExport")->click();
    EXPECT_EQ(r.take(), "export");
    tablature.findChild<QPushButton*>("tablatureReset")->click();
    EXPECT_EQ(r.take(), "reset");
}

TEST_F(ProgressionTablatureTest, PlaceholderBoxesAndButtons) {
    arrange({{{0, 0}, {"C", "Major Triad"}}, {{0, 1}, {"C", "Major 7"}}});
    // An interval filter of 0 to 6 on 0:1 turns column 1 into a placeholder, which has interval
    // boxes instead of string buttons.
    changePlaceholderFilter(state, vl, copedent, {0, 1}, {0, 1, 2, 3, 4, 5, 6});
    refresh();
    showAt(1200, 700);
    ASSERT_TRUE(tablature.columns()[1].placeholder);
    Recorder r(tablature);
    EXPECT_FALSE(tablature.stringButtonRect(1, 1)) << "a placeholder has no string buttons";
    clickAt(tablature.viewport(), centre(tablature.intervalBoxRect(1, 7)));
    // Each click emits the whole new list without changing state. Box 7 gives 0–6 plus 7, and then
    // box 4 gives the original 0–6 without 4: "0 1 2 3 5 6".
    EXPECT_EQ(r.take(), "filter-change 0:1 0 1 2 3 4 5 6 7");
    clickAt(tablature.viewport(), centre(tablature.intervalBoxRect(1, 4)));
    EXPECT_EQ(r.take(), "filter-change 0:1 0 1 2 3 5 6");
    clickAt(tablature.viewport(),
            centre(tablature.headerButtonRect(1, TablatureAction::PlaceholderRefresh)));
    EXPECT_EQ(r.take(), "refresh 0:1");
    clickAt(tablature.viewport(),
            centre(tablature.headerButtonRect(1, TablatureAction::PlaceholderRemove)));
    EXPECT_EQ(r.take(), "remove 0:1");
}

// Pixels of the rectangle that are not white.
int inked(const QImage& image, const QRect& rect) {
    // Both bounds are inclusive, and any non-white pixel counts, including anti-aliased edges.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::white)) ++count;
    return count;
}

TEST_F(ProgressionTablatureTest, EmptyStateThenAPaintedTablature) {
    // With no model, the viewport shows the empty text in a 30-pixel band across its middle, and
    // export is disabled.
    showAt(900, 500);
    EXPECT_EQ(tablature.emptyText(),
              "No results to display. Calculate a progression to see the tablature here.");
    EXPECT_FALSE(tablature.findChild<QPushButton*>("tablatureExport")->isEnabled());
    const QImage empty = tablature.viewport()->grab().toImage();
    const QRect middle(0, empty.height() / 2 - 15, empty.width(), 30);
    EXPECT_GT(inked(empty, middle), 100) << "the empty text is drawn";

    arrange({{{0, 0}, {"C", "Major Triad"}}, {{0, 1}, {"G", "7"}}});
    EXPECT_TRUE(tablature.emptyText().isEmpty());
    EXPECT_TRUE(tablature.findChild<QPushButton*>("tablatureExport")->isEnabled());
    const QImage image = tablature.viewport()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Ink inside the first column's header and around a played string's cell.
    const QRect cell = *tablature.cellRect(0, stringIn(0, StringButtonState::Played));
    EXPECT_GT(inked(image, cell), cell.width() * cell.height() / 2);
    const QRect header = *tablature.headerButtonRect(1, TablatureAction::Lock);
    EXPECT_GT(inked(image, header), header.width() + header.height()) << "border and label";
}

TEST_F(ProgressionTablatureTest, TooltipsShowDataAsPlainText) {
    arrange({{{0, 0}, {"C", "Major Triad"}}, {{0, 1}, {"G", "7"}}});
    auto columns = tablature.columns();
    // Markup is put into the column's name tooltip by hand. The help event 20 pixels right of and
    // 14 above the Previous button must show it escaped.
    columns[1].nameTooltip = "<b>Bold</b> & co";
    tablature.setModel(columns, copedent, state);
    showAt(900, 500);
    const QRect previous = *tablature.headerButtonRect(1, TablatureAction::Previous);
    const QPoint onName(previous.left() + 20, previous.top() - 14);
    QHelpEvent help(QEvent::ToolTip, onName, tablature.viewport()->mapToGlobal(onName));
    QCoreApplication::sendEvent(tablature.viewport(), &help);
    const QString shown = QToolTip::text();
    EXPECT_TRUE(shown.contains("&lt;b&gt;Bold&lt;/b&gt;") && shown.contains("&amp;"))
        << shown.toStdString();
    QToolTip::hideText();
}

// Eight measures of four chords give 32 columns, more than 800 pixels show. Off-screen columns
// give no rectangle. After scrolling to the end, column 31 is hit correctly: 31 = 7 × 4 + 3, so
// "lock 7:3".
TEST_F(ProgressionTablatureTest, ScrollingKeepsHitTestingAndHidesOffscreenColumns) {
    std::vector<std::pair<Position, ChordInSlot>> chords;
    const ChordInSlot cycle[] = {
        {"C", "Major Triad"}, {"A", "Minor Triad"}, {"F", "Major Triad"}, {"G", "7"}};
    for (int m = 0; m < 8; ++m)
        for (int s = 0; s < 4; ++s)
            chords.push_back({{m, s}, cycle[s]});
    arrange(chords, 8);
    showAt(800, 600);
    ASSERT_EQ(tablature.columns().size(), 32u);
    EXPECT_FALSE(tablature.headerButtonRect(31, TablatureAction::Lock)) << "far right";
    tablature.horizontalScrollBar()->setValue(tablature.horizontalScrollBar()->maximum());
    EXPECT_FALSE(tablature.headerButtonRect(0, TablatureAction::Lock));
    Recorder r(tablature);
    clickAt(tablature.viewport(), centre(tablature.headerButtonRect(31, TablatureAction::Lock)));
    EXPECT_EQ(r.take(), "lock 7:3");
}

} // namespace
} // namespace quendel::app
