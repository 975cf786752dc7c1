// Draws the selection dialog in each of its modes into pictures beside the test program, for a
// look by eye, and checks that nothing the player must read is cut off.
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

// Every shown button of the dialog lies inside the dialog and is wide enough for its text.
void expectButtonsReadable(const UniversalSelectionMenu& menu) {
    for (QPushButton* button : menu.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&menu) || button->text().isEmpty()) continue;
        const QRect area(button->mapTo(&menu, QPoint(0, 0)), button->size());
        EXPECT_TRUE(menu.rect().contains(area)) << button->text().toStdString();
        const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text());
        EXPECT_LE(needed, button->width()) << button->text().toStdString();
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
        expectButtonsReadable(*menu);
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
