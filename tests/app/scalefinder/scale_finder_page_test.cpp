/*
 * Checks that picking a scale in the search dialog scrolls the Scale Finder page back to the top
 * and gives focus back to the search button. The test builds a frame model on an in-memory store,
 * switches to the scale finder mode and shows the window. It then finds the enclosing QScrollArea,
 * scrolls to the bottom, accepts "Dorian" and waits up to a second for the scroll value to reach
 * 0.
 */
#include "app/scalefinder/scale_finder_view.h"

#include "app/support/wait.h"

#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/selection/universal_selection_menu.h"
#include "core/util/log.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

TEST(ScaleFinderPage, AScaleChosenInTheDialogShowsFromTheTop) {
    MemoryStore store;
    FrameModel model(store);
    const LogSink previousLog = setLogSink([](const std::string&) {});
    model.frame().start();
    model.frame().switchMode(kModeScaleFinder);
    FrameView window(model);
    window.resize(1024, 660);
    window.show();
    auto* view = qobject_cast<ScaleFinderView*>(window.currentModeView());
    ASSERT_NE(view, nullptr);
    QScrollArea* page = nullptr;
    // Walks up the parents to the nearest QScrollArea.
    for (QWidget* w = view->parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(page, nullptr);
    // The condition never holds, so this waits the full 50 ms and lets the shown window lay out.
    waitUntil([] { return false; }, 50);

    // The player reads down the neck, then picks another scale.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    // The page must scroll more than 200, so a later value of 0 shows a real jump.
    ASSERT_GT(page->verticalScrollBar()->value(), 200);
    view->openSearchDialog();
    view->selectionMenu()->acceptItem("Dorian");
    waitUntil([&] { return page->verticalScrollBar()->value() == 0; }, 1000);
    EXPECT_EQ(model.frame().scaleFinderState.selectedScale, "Dorian");
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
    EXPECT_EQ(window.focusWidget(), view->searchButton());
    setLogSink(previousLog);
}

} // namespace
} // namespace quendel::app
