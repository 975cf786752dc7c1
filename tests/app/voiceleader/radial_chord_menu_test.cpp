/*
 * Drives a RadialChordMenu placed over a plain host widget with synthetic mouse and key events,
 * then checks the signals it emits, its panel buttons, its layout and its painted pixels. SetUp
 * connects every menu signal to a lambda that appends a short text to events, so each test
 * compares the ordered list of what happened. Tests reopen the menu through the fixture's open,
 * which clears that list. They find wheel points only from the centres the menu reports, so the
 * checks still hold after the wheel is resized.
 */
#include "app/voiceleader/radial_chord_menu.h"

#include "app/style/music_font.h"

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtMath>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quendel::app {
namespace {

// Builds the event with the widget-local point and its global mapping and delivers it
// synchronously through sendEvent, so the menu has handled it before the call returns and events
// can be checked at once.
void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A press then a release at the same point; the release passes NoButton as the held buttons
// because the left button is up once it is released.
void clickAt(QWidget* widget, const QPointF& at) {
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// A clipboard of empty four-slot measures whose numMeasures matches the length of measures; the
// tests read it only through the panel's clipboard hint and paste buttons.
MeasureClipboard clipboardOf(int measures) {
    MeasureClipboard clipboard;
    clipboard.measures = emptyMeasures(measures, 4);
    clipboard.numMeasures = measures;
    return clipboard;
}

class RadialChordMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerMusicFont();
        host.resize(1400, 900);
        // The menu is a child of host, so Qt deletes it when the host member is destroyed; the
        // geometry test relies on it covering this parent.
        menu = new RadialChordMenu(&host);
        host.show();
        QObject::connect(menu, &RadialChordMenu::chordSelected,
                         [this](const QString& name) { events.push_back("chord " + name); });
        QObject::connect(menu, &RadialChordMenu::moreChordsRequested,
                         [this] { events.push_back("more"); });
        QObject::connect(menu, &RadialChordMenu::eraseRequested,
                         [this] { events.push_back("erase"); });
        QObject::connect(menu, &RadialChordMenu::copyRequested, [this](int count, int start) {
            events.push_back(QString("copy %1 at %2").arg(count).arg(start));
        });
        QObject::connect(menu, &RadialChordMenu::pasteRequested, [this](int count, int start) {
            events.push_back(QString("paste %1 at %2").arg(count).arg(start));
        });
        QObject::connect(menu, &RadialChordMenu::closed, [this] { events.push_back("closed"); });
    }

    void open(const std::string& key = "C", int measures = 8,
              std::optional<Position> slot = Position{2, 1},
              const std::optional<MeasureClipboard>& clipboard = std::nullopt) {
        menu->open(key, measures, slot, clipboard);
        // Clearing after opening keeps whatever open itself emits out of the list, so each check
        // sees only the reaction to the next input.
        events.clear();
    }

    // A widget point at `radius` wheel units from the centre, `angle` degrees clockwise from
    // twelve o'clock, found from the points the menu reports.
    QPointF wheelPoint(double radius, double angle) const {
        // The scale is the pixel distance to ring 0's top segment centre divided by 374.5, the
        // mean of 318 and 431, which the test treats as that centre's radius in wheel units.
        // Example: a 300 px distance gives a scale of about 0.80, and wheelPoint(440, 45) lands
        // about 249 px right of and 249 px above the centre.
        const QPointF centre = (menu->moreChordsCentre() + menu->eraseCentre()) / 2;
        const QPointF top = menu->segmentCentre(0, 0);
        const double scale = (centre.y() - top.y()) / ((318.0 + 431.0) / 2);
        const double a = qDegreesToRadians(angle);
        // sin for x and minus cos for y turn clockwise-from-top degrees into Qt's y-down
        // coordinates: 90 degrees points right and 180 straight down.
        return centre + QPointF(std::sin(a), -std::cos(a)) * radius * scale;
    }

    QLabel* label(const char* name, int which = 0) const {
        // value(which) returns nullptr instead of failing when fewer labels carry that object
        // name.
        return menu->findChildren<QLabel*>(name).value(which);
    }

    QWidget host;
    RadialChordMenu* menu = nullptr;
    QStringList events;
};

TEST_F(RadialChordMenuTest, WheelClicksEmitTheirActionAndClose) {
    // Each case names a key, ring and segment and the chord a click there must emit; the Eb case
    // expects the key's own spelling Fb, and the Am case expects C at ring 0 segment 0, as in C.
    const struct {
        const char* key;
        int ring;
        int segment;
        const char* expected;
    } cases[] = {
        {"C", 0, 0, "chord C"},   {"C", 0, 6, "chord F#"},   {"C", 1, 0, "chord Am"},
        {"C", 1, 11, "chord Dm"}, {"C", 2, 0, "chord Bdim"}, {"Eb", 0, 7, "chord Fb"},
        {"Eb", 1, 0, "chord Cm"}, {"Am", 0, 0, "chord C"},   {"C", 2, 5, "chord Bbdim"},
    };
    for (const auto& c : cases) {
        open(c.key);
        // Every case reopens the menu first because a wheel click closes it, as the closed event
        // and the isOpen check confirm.
        clickAt(menu, menu->segmentCentre(c.ring, c.segment));
        EXPECT_EQ(events, QStringList({c.expected, "closed"}))
            << c.key << " ring " << c.ring << " #" << c.segment;
        EXPECT_FALSE(menu->isOpen());
    }

    open();
    clickAt(menu, menu->moreChordsCentre());
    EXPECT_EQ(events, QStringList({"more", "closed"}));
    open();
    clickAt(menu, menu->eraseCentre());
    EXPECT_EQ(events, QStringList({"erase", "closed"}));
}

TEST_F(RadialChordMenuTest, ClosesOnClicksOffTheMenuOnEscapeAndByItsButton) {
    open();
    ASSERT_TRUE(menu->isOpen());
    ASSERT_TRUE(menu->isVisible());

    // The line between the centre halves and the panel's background do nothing.
    clickAt(menu, (menu->moreChordsCentre() + menu->eraseCentre()) / 2);
    const QFrame* panel = menu->findChild<QFrame*>("radialMenuPanel");
    ASSERT_NE(panel, nullptr);
    clickAt(menu, panel->geometry().topLeft() + QPointF(6, 6));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(menu->isOpen());

    // Just beyond the outer ring, and far away in a corner, close the menu.
    for (const QPointF at :
         {wheelPoint(440, 45), QPointF(3, 3), QPointF(menu->width() - 3, menu->height() - 3)}) {
        // Reopened for each point because each one closes the menu; the points are just past 431
        // units at 45 degrees and two spots three pixels in from opposite corners.
        open();
        clickAt(menu, at);
        EXPECT_EQ(events, QStringList({"closed"})) << at.x() << "," << at.y();
        EXPECT_FALSE(menu->isOpen());
        EXPECT_FALSE(menu->isVisible());
    }

    open();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &escape);
    EXPECT_EQ(events, QStringList({"closed"}));

    open();
    auto* close = menu->findChild<QPushButton*>("radialMenuClose");
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(events, QStringList({"closed"}));
    menu->closeMenu(); // closing a closed menu says nothing
    EXPECT_EQ(events, QStringList({"closed"}));
}

TEST_F(RadialChordMenuTest, PanelButtonsFollowTheSelectionAndClipboard) {
    // Four measures, the third selected, four measures on the clipboard.
    open("C", 4, Position{2, 3}, clipboardOf(4));
    // The first field of Position{2, 3} is zero-based measure index 2, shown as Measure 3, and it
    // is also the start index the copy emits below.
    EXPECT_EQ(label("radialMenuStatus")->text(), "Current: Measure 3");
    EXPECT_EQ(label("radialMenuHint", 1)->text(), "Clipboard: 4 measures");
    // From index 2 a four-measure piece has only indices 2 and 3 ahead, so copying two fits while
    // copying or pasting four is disabled.
    EXPECT_TRUE(menu->copyButton(2)->isEnabled());
    EXPECT_EQ(menu->copyButton(2)->toolTip(), "Copy measures 3-4");
    EXPECT_FALSE(menu->copyButton(4)->isEnabled());
    EXPECT_EQ(menu->copyButton(4)->toolTip(), "Need 4 measures available forward");
    EXPECT_FALSE(menu->pasteButton(4)->isEnabled());
    EXPECT_EQ(menu->pasteButton(4)->toolTip(), "Not enough space - need 4 slots forward");
    // Pasting two against a four-measure clipboard gets its own tooltip about the size mismatch,
    // even though two slots would fit.
    EXPECT_EQ(menu->pasteButton(2)->toolTip(), "Clipboard has 4 measures, need 2");
    // No button exists for a count of three; the counts checked later are 2, 4, 8 and 16.
    EXPECT_EQ(menu->copyButton(3), nullptr);

    menu->copyButton(2)->click();
    EXPECT_EQ(events, QStringList({"copy 2 at 2", "closed"}));

    // Index 0 leaves four slots forward, so the four-measure clipboard fits and paste emits count
    // 4 at start 0.
    open("C", 4, Position{0, 0}, clipboardOf(4));
    ASSERT_TRUE(menu->pasteButton(4)->isEnabled());
    menu->pasteButton(4)->click();
    EXPECT_EQ(events, QStringList({"paste 4 at 0", "closed"}));

    // Opening again starts from the new state: nothing selected, nothing copied.
    open("C", 16, std::nullopt, std::nullopt);
    EXPECT_EQ(label("radialMenuStatus")->text(), "No measure selected");
    EXPECT_EQ(label("radialMenuHint", 1)->text(), "No clipboard data - copy first");
    // With no selection and no clipboard every size is disabled, including copies that would fit
    // in sixteen measures.
    for (const int count : {2, 4, 8, 16}) {
        EXPECT_FALSE(menu->copyButton(count)->isEnabled()) << count;
        EXPECT_FALSE(menu->pasteButton(count)->isEnabled()) << count;
        EXPECT_EQ(menu->pasteButton(count)->toolTip(),
                  "No clipboard data - copy some measures first");
    }
}

TEST_F(RadialChordMenuTest, CoversItsParentAndFollowsItsSize) {
    open();
    // The menu must fill the host's rect at both sizes, so it has to follow its parent's resize.
    EXPECT_EQ(menu->geometry(), host.rect());
    const QPointF before = menu->segmentCentre(0, 0);

    host.resize(1000, 640);
    // processEvents delivers the host's resize before the geometry is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->geometry(), host.rect());
    const QFrame* panel = menu->findChild<QFrame*>("radialMenuPanel");
    EXPECT_EQ(panel->width(), 320);
    EXPECT_LE(panel->geometry().right(), host.width());
    // The wheel shrank with the height and stays left of the panel.
    const QPointF after = menu->segmentCentre(0, 0);
    EXPECT_NE(after, before);
    // 431 units at 90 degrees is the wheel's rightmost point and at 180 its lowest, so these check
    // the wheel against the panel's left edge and the window height.
    EXPECT_LT(wheelPoint(431, 90).x(), panel->geometry().left());
    EXPECT_GE(wheelPoint(431, 180).y(), 0);
    EXPECT_LE(wheelPoint(431, 180).y(), host.height());

    // A click at the recomputed centre still hits ring 1 segment 1, Em in C, so hit testing
    // follows the resized wheel.
    clickAt(menu, menu->segmentCentre(1, 1));
    EXPECT_EQ(events, QStringList({"chord Em", "closed"}));
}

TEST_F(RadialChordMenuTest, PaintsTheWheelInTheThemeColoursAndHighlightsUnderTheMouse) {
    open();
    // Grabs a fresh image on every call so repaints caused by the mouse moves below are seen.
    auto pixelAt = [this](const QPointF& at) {
        const QImage image = menu->grab().toImage();
        return QColor(image.pixel(at.toPoint()));
    };
    // Inside the rings, away from the labels.
    const QPointF tonic = wheelPoint(335, 5);
    const QPointF subdominant = wheelPoint(335, 330);
    const QPointF leadingTone = wheelPoint(120, 0);
    const QPointF plain = wheelPoint(335, 120);
    EXPECT_EQ(pixelAt(tonic), QColor("#1d4ed8"));
    EXPECT_EQ(pixelAt(subdominant), QColor("#dc2626"));
    EXPECT_EQ(pixelAt(leadingTone), QColor("#f59e0b"));
    EXPECT_EQ(pixelAt(plain), QColor("#f9fafb"));
    // At radius 80, 70 and 110 degrees fall either side of three o'clock, and the two sides are
    // expected in different colours.
    EXPECT_EQ(pixelAt(wheelPoint(80, 70)), QColor("#3b82f6"));
    EXPECT_EQ(pixelAt(wheelPoint(80, 110)), QColor("#dc2626"));

    // The tonic's label is drawn in white on its segment.
    const QImage image = menu->grab().toImage();
    const QPoint label = menu->segmentCentre(0, 0).toPoint();
    // Counts pixels with lightness above 230 in the 25 by 25 square around the label point; more
    // than five shows some text was drawn without depending on glyph shapes.
    int white = 0;
    for (int y = label.y() - 12; y <= label.y() + 12; ++y)
        for (int x = label.x() - 12; x <= label.x() + 12; ++x)
            white += QColor(image.pixel(x, y)).lightness() > 230;
    EXPECT_GT(white, 5);

    // Hovering changes only the segment under the cursor: the plain one takes the hover colour
    // while the tonic keeps its own.
    sendMouse(menu, QEvent::MouseMove, plain, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(pixelAt(plain), QColor("#dbeafe"));
    EXPECT_EQ(pixelAt(tonic), QColor("#1d4ed8"));
    // Moving on restores the plain segment, and the hovered tonic takes a colour distinct from the
    // plain segments' hover colour.
    sendMouse(menu, QEvent::MouseMove, tonic, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(pixelAt(plain), QColor("#f9fafb"));
    EXPECT_EQ(pixelAt(tonic), QColor("#1e40af"));
}

} // namespace
} // namespace quendel::app
