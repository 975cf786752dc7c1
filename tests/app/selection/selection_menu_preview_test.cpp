// Draws the selection dialog in each of its modes into pictures beside the test program, for a
// look by eye, and checks that nothing the player must read is cut off, down to 800×600.
#include "app/selection/harmony_panel.h"
#include "app/selection/universal_selection_menu.h"
#include "app/style/music_font.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace quendel::app {
namespace {

QString outputPath(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Whether the widget lies in a scrolling area, where it may be out of view by design.
bool scrolls(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == "qt_scrollarea_viewport") return true;
    return false;
}

// Every shown button and label of the dialog outside its scrolling lists lies inside the
// dialog's panel, and is wide enough for its text unless the text may wrap.
void expectNothingClipped(const UniversalSelectionMenu& menu) {
    const auto* panel = menu.findChild<QWidget*>("selectionPanel");
    ASSERT_NE(panel, nullptr);
    const QRect inside(panel->mapTo(&menu, QPoint(0, 0)), panel->size());
    for (QWidget* widget : menu.findChildren<QWidget*>()) {
        auto* button = qobject_cast<QPushButton*>(widget);
        auto* label = qobject_cast<QLabel*>(widget);
        if ((!button && !label) || !widget->isVisibleTo(&menu) || scrolls(widget)) continue;
        const QString name =
            button ? button->text() + button->accessibleName() : label->text().left(40);
        const QRect area(widget->mapTo(&menu, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(inside.contains(area)) << name.toStdString();
        if (button && !button->text().isEmpty()) {
            const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text());
            EXPECT_LE(needed, button->width()) << name.toStdString();
        }
        if (label && !label->wordWrap()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << name.toStdString();
        }
    }
}

TEST(SelectionMenuPreview, EachModeDrawsWithItsControlsReadable) {
    ASSERT_TRUE(registerMusicFont());
    struct Case {
        SelectionMode mode;
        const char* file;
        const char* root;
        const char* staged;
        QSize window;
    };
    const Case cases[] = {
        {SelectionMode::ChordFinder, "selection_chord_finder.png", "Db", "Minor 7b5", {1200, 800}},
        {SelectionMode::ScaleFinder, "selection_scale_finder.png", "C", "Dorian", {1200, 800}},
        {SelectionMode::VoiceLeader, "selection_voice_leader.png", "F#", "Major Triad", {900, 700}},
        // Small windows.
        {SelectionMode::ChordFinder, "selection_chord_1024.png", "C", "Minor 7b5", {1024, 700}},
        {SelectionMode::ScaleFinder, "selection_scale_1024.png", "C", "Dorian", {1024, 700}},
        {SelectionMode::ChordFinder, "selection_chord_800.png", "C", "Minor 7b5", {800, 600}},
        {SelectionMode::ScaleFinder, "selection_scale_800.png", "C", "Dorian", {800, 600}},
        {SelectionMode::VoiceLeader, "selection_voice_800.png", "C", "Major Triad", {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto window = std::make_unique<QWidget>();
        window->resize(c.window);
        window->show();
        auto* menu = new UniversalSelectionMenu(window.get(), c.mode);
        SelectionRequest request;
        request.selectedRoot = c.root;
        request.tonalCenter = "D";
        request.useSharpsOverride = true;
        menu->open(request);
        if (c.mode == SelectionMode::ChordFinder) menu->selectCategory(2);
        menu->stage(c.staged);
        ASSERT_TRUE(menu->isOpen());
        // Resizes and layout passes follow each other: let them all run before drawing.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        expectNothingClipped(*menu);
        // Every card is tall enough for its lines.
        for (SelectionCard* card : menu->cards()) {
            EXPECT_GE(card->height(), card->minimumSizeHint().height())
                << card->name().toStdString();
        }
        if (c.mode == SelectionMode::ScaleFinder) {
            EXPECT_TRUE(menu->harmonicContext()->isVisibleTo(menu));
        }
        EXPECT_TRUE(window->grab().save(outputPath(c.file)));
    }
}

} // namespace
} // namespace quendel::app
