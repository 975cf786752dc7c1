/*
 * Checks that WindowState stores a MainWindow's geometry and the frame's mode under a data folder
 * and gives them back to a window made later. Each test saves with one WindowState and reads with
 * a new one on the same folder, so every value goes through the file. restoreGeometry reports
 * whether it applied anything, and lastMode is empty when nothing usable was stored.
 */
#include "app/host/window_state.h"

#include "app/frame/frame_model.h"
#include "app/host/main_window.h"
#include "core/frame/mode_states.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

struct WindowStateTest : ::testing::Test {
    QTemporaryDir data;
    MemoryStore store;
    FrameModel model{store};
    // The frame is started before any window is built on the model.
    void SetUp() override { model.frame().start(); }
};

TEST_F(WindowStateTest, SizePositionAndModeComeBackInTheNextWindow) {
    {
        // The window lives only in this block, so the second window can get size, position and
        // mode only through the saved file.
        MainWindow window(model);
        window.resize(700, 460);
        window.move(40, 30);
        window.show();
        model.frame().switchMode(kModeDecipher);
        WindowState(data.path()).save(window, model.frame().appMode);
    }
    const WindowState state(data.path());
    EXPECT_EQ(state.lastMode(), kModeDecipher);
    MainWindow window(model);
    // Geometry is restored before show, and the size and position are checked after it.
    EXPECT_TRUE(state.restoreGeometry(window));
    window.show();
    EXPECT_EQ(window.size(), QSize(700, 460));
    EXPECT_EQ(window.pos(), QPoint(40, 30));
    EXPECT_FALSE(window.isMaximized());
}

TEST_F(WindowStateTest, AMaximisedWindowComesBackMaximised) {
    {
        MainWindow window(model);
        // Saved while maximised; the restored window must come back maximised on show.
        window.showMaximized();
        WindowState(data.path()).save(window, kModeVoiceLeader);
    }
    const WindowState state(data.path());
    EXPECT_EQ(state.lastMode(), kModeVoiceLeader);
    MainWindow window(model);
    EXPECT_TRUE(state.restoreGeometry(window));
    window.show();
    EXPECT_TRUE(window.isMaximized());
}

TEST_F(WindowStateTest, WithoutAUsableStateTheWindowKeepsItsOwn) {
    // fileName gives the settings file inside the data folder, which each case overwrites or
    // removes.
    const QString file = WindowState(data.path()).fileName();
    const QByteArray cases[] = {
        "",                                                        // no file at all
        "[window]\nmode=settings\ngeometry=@ByteArray(garbage)\n", // not a mode, no geometry
        QByteArray("\x00\xff\x01 binary", 10),                     // no settings file
        "[window]\nmode=finder\n" + QByteArray(100 * 1024, '#'),   // far larger than ours
    };
    // In every case, lastMode is empty, restoreGeometry returns false and the window keeps its own
    // 1200 by 800 size.
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.left(40).toStdString());
        // Removed first so that the empty case leaves no file at all rather than an empty one.
        QFile::remove(file);
        if (!content.isEmpty()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const WindowState state(data.path());
        EXPECT_FALSE(state.lastMode());
        MainWindow window(model);
        EXPECT_FALSE(state.restoreGeometry(window));
        EXPECT_EQ(window.size(), QSize(1200, 800));
    }
}

} // namespace
} // namespace quendel::app
