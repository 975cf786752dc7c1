/*
 * Drives the main window through real key presses, delivered as the window system would deliver
 * them, and checks that shortcuts reach the right mode. The fixture swaps in a platform that
 * records opened URLs, mutes the log, starts the frame on an in-memory store and shows an active
 * MainWindow. Its press helper sends each key and then flushes posted events. Tests cover
 * Ctrl+digit mode switching, the shortcuts on menu actions and the help table that lists them, and
 * undo and redo naming their step. They also cover the Voice Leader grid's arrow, delete, copy and
 * paste keys, plus the search, export, file and help keys.
 */
#include "app/finder/chord_finder_view.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/host/host_commands.h"
#include "app/host/keyboard_shortcuts_dialog.h"
#include "app/host/main_window.h"
#include "app/host/platform.h"
#include "app/pdf/pdf_export_panels.h"
#include "app/support/dialogs.h"
#include "app/support/wait.h"
#include "app/voiceleader/measure_grid_panel.h"
#include "app/voiceleader/voice_leader_view.h"
#include "core/frame/mode_states.h"
#include "core/util/log.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

// Qt's own entry for its test library: a key as the window system delivers it, so the window's
// shortcuts are tried before the focused widget sees the key.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers modifiers, const QString& text,
                                    bool autorep, ushort count);

namespace quendel::app {
namespace {

// Every openUrl call is recorded and reported as a success.
struct QuietPlatform : Platform {
    QList<QUrl> opened;
    bool openUrl(const QUrl& url) override {
        opened << url;
        return true;
    }
};

struct KeyboardShortcutsTest : ::testing::Test {
    QuietPlatform platform;
    // Members are set up in declaration order, so the platform is swapped and the log silenced
    // before the store, model and window exist; both are restored in TearDown.
    Platform* previousPlatform = Platform::setInstance(&platform);
    LogSink previousLog = setLogSink([](const std::string&) {});
    MemoryStore store;
    FrameModel model{store};
    // Held by pointer so TearDown can destroy the window before the platform and log sink are
    // restored.
    std::unique_ptr<MainWindow> window;
    QStringList toasts;

    void SetUp() override {
        model.frame().start();
        // Collects toast messages and drops their type.
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
        window = std::make_unique<MainWindow>(model);
        window->show();
        activate();
    }
    void activate() {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // Window shortcuts are matched only while the window is active, so this waits up to 2000
        // ms for activation.
        waitUntil([&] { return QApplication::activeWindow() == window.get(); }, 2000);
    }
    void TearDown() override {
        window.reset();
        Platform::setInstance(previousPlatform);
        setLogSink(previousLog);
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWindow* handle = window->windowHandle();
        qt_handleKeyEvent(handle, QEvent::KeyPress, key, modifiers, QString(), false, 1);
        qt_handleKeyEvent(handle, QEvent::KeyRelease, key, modifiers, QString(), false, 1);
        // After press and release, posted events and deferred deletions are flushed, so the key's
        // effects are visible to the next check.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    VoiceLeaderView* voiceLeader() {
        // Returns null when the current mode's view is not the Voice Leader.
        return qobject_cast<VoiceLeaderView*>(window->frameView()->currentModeView());
    }
};

TEST_F(KeyboardShortcutsTest, ControlAndANumberSwitchesTheMode) {
    const std::pair<int, const char*> keys[] = {{Qt::Key_4, kModeVoiceLeader},
                                                {Qt::Key_2, kModeScaleFinder},
                                                {Qt::Key_3, kModeDecipher},
                                                {Qt::Key_1, kModeFinder}};
    // Each Ctrl+digit sets the frame's appMode; the last press returns to the Chord Finder.
    for (const auto& [key, mode] : keys) {
        press(key, Qt::ControlModifier);
        EXPECT_EQ(model.frame().appMode, mode);
    }
}

TEST_F(KeyboardShortcutsTest, TheMenusCarryTheKeysAndTheHelpListsThem) {
    const std::pair<const char*, QKeySequence> expected[] = {
        {"undo", QKeySequence(QKeySequence::Undo)},
        {"redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"save_vl", QKeySequence(QKeySequence::Save)},
        {"load_vl", QKeySequence(QKeySequence::Open)},
        {"export_pdf", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"copy_measure", QKeySequence(QKeySequence::Copy)},
        {"paste_measures", QKeySequence(QKeySequence::Paste)},
        {"erase_chord", QKeySequence(QKeySequence::Delete)},
        {"search", QKeySequence(QKeySequence::Find)},
        {"user_manual", QKeySequence(QKeySequence::HelpContents)},
        {kModeVoiceLeader, QKeySequence(Qt::CTRL | Qt::Key_4)},
    };
    for (const auto& [id, keys] : expected) {
        SCOPED_TRACE(id);
        QAction* action = window->action(id);
        ASSERT_NE(action, nullptr);
        // contains rather than equality, since an action may carry more than one shortcut.
        EXPECT_TRUE(action->shortcuts().contains(keys));
    }

    QStringList rows;
    for (const auto& row : window->shortcutRows())
        rows << row.action + " = " + row.keys;
    // The platform may add keys of its own after the standard ones.
    EXPECT_EQ(rows.filter(QRegularExpression("^Undo = Ctrl\\+Z")).size(), 1)
        << rows.join("\n").toStdString();
    EXPECT_EQ(rows.filter(QRegularExpression("^Redo = .*Ctrl\\+Shift\\+Z")).size(), 1);
    EXPECT_TRUE(rows.contains("Voice Leader = Ctrl+4"));
    EXPECT_TRUE(rows.contains("Play / Stop (Voice Leader) = Space"));

    // Help ▸ Keyboard Shortcuts shows them.
    int shown = 0;
    // answerNextDialog handles the next dialog: it reads the table's row count from a
    // KeyboardShortcutsDialog and then rejects the dialog.
    answerNextDialog([&](QDialog* d) {
        if (auto* dialog = qobject_cast<KeyboardShortcutsDialog*>(d))
            shown = dialog->table()->rowCount();
        d->reject();
    });
    window->action("keyboard_shortcuts")->trigger();
    // The dialog lists exactly as many rows as shortcutRows returns.
    EXPECT_EQ(shown, rows.size());
}

TEST_F(KeyboardShortcutsTest, UndoAndRedoNameTheStepAndFollowTheKeys) {
    press(Qt::Key_4, Qt::ControlModifier);
    VoiceLeaderView* view = voiceLeader();
    ASSERT_NE(view, nullptr);
    // A fresh Voice Leader has nothing to undo.
    EXPECT_FALSE(window->action("undo")->isEnabled());
    // Clicking slot {0, 0} and choosing E7 places a chord, and that step names the undo action.
    view->handleSlotClick({0, 0});
    view->chooseChordName("E7");
    EXPECT_EQ(window->action("undo")->text(), "Undo Place E7");

    press(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z removes the chord, and the same step moves to Redo.
    EXPECT_FALSE(chordAt(model.frame().voiceLeaderState.measures, {0, 0}));
    EXPECT_EQ(window->action("redo")->text(), "Redo Place E7");
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(chordAt(model.frame().voiceLeaderState.measures, {0, 0}));

    // In another mode there is nothing to undo; back in the Voice Leader the step is there.
    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(window->action("undo")->isEnabled());
    press(Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(window->action("undo")->text(), "Undo Place E7");
}

TEST_F(KeyboardShortcutsTest, TheGridsKeysMoveEraseCopyAndPaste) {
    press(Qt::Key_4, Qt::ControlModifier);
    VoiceLeaderView* view = voiceLeader();
    ASSERT_NE(view, nullptr);
    const auto& measures = model.frame().voiceLeaderState.measures;
    view->handleSlotClick({0, 1});
    view->chooseChordName("G");
    MeasureGridBody* grid = view->gridPanel()->body();
    // Keyboard work starts with the grid body holding focus, which is asserted before any key is
    // sent.
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());

    press(Qt::Key_Right);
    EXPECT_EQ(view->keyboardSlot(), (Position{0, 2}));
    press(Qt::Key_Left);
    EXPECT_EQ(view->keyboardSlot(), (Position{0, 1}));
    // Delete erases the chord at the keyboard slot and records an "Erase G" step that Ctrl+Z
    // reverts.
    press(Qt::Key_Delete);
    EXPECT_FALSE(chordAt(measures, {0, 1}));
    EXPECT_EQ(window->action("undo")->text(), "Undo Erase G");
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(chordAt(measures, {0, 1}));

    // Ctrl+C copies the measure holding the slot into the view's clipboard.
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(view->clipboard());
    press(Qt::Key_Down);
    EXPECT_EQ(view->keyboardSlot(), (Position{0, 1})); // four measures: no row below
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    // Three Right presses from {0, 1} go to {0, 2}, then {0, 3}, then wrap to {1, 0}, so a measure
    // has four slots and Right crosses into the next measure.
    EXPECT_EQ(view->keyboardSlot(), (Position{1, 0}));
    press(Qt::Key_V, Qt::ControlModifier);
    // Pasting at {1, 0} puts G at {1, 1}, the same offset it had in measure 0, as one "Paste
    // Measure" step.
    EXPECT_TRUE(chordAt(measures, {1, 1}));
    EXPECT_EQ(window->action("undo")->text(), "Undo Paste Measure");

    // Return opens the chord wheel on the slot.
    press(Qt::Key_Return);
    EXPECT_EQ(view->selectedSlot(), (Position{1, 0}));
}

TEST_F(KeyboardShortcutsTest, FileSearchExportAndHelpKeysReachTheCurrentMode) {
    // Ctrl+F searches in the Chord Finder.
    auto* finder = qobject_cast<ChordFinderView*>(window->frameView()->currentModeView());
    ASSERT_NE(finder, nullptr);
    int searches = 0;
    QObject::connect(finder->searchButton(), &QPushButton::clicked, [&] { ++searches; });
    press(Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F clicks the search button only when it is enabled, so the expected count follows the
    // button's state.
    EXPECT_EQ(searches, finder->searchButton()->isEnabled() ? 1 : 0);
    // The search action's label follows the current mode.
    EXPECT_EQ(window->action("search")->text(), "Search Chord");

    // Ctrl+Shift+E opens the chord list's export.
    press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(window->frameView()->pdfPanels()->chordListDialog(), nullptr);
    // Closing the export dialog and reactivating the window lets later shortcuts reach the window
    // again.
    window->frameView()->pdfPanels()->chordListDialog()->close();
    QApplication::processEvents();
    activate();

    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window->action("search")->text(), "Search Scale");

    // Ctrl+S and Ctrl+O are the Voice Leader's file buttons.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(toasts.isEmpty()); // not in this mode
    press(Qt::Key_4, Qt::ControlModifier);
    // With nothing placed, Ctrl+S in the Voice Leader is refused with a toast asking for
    // tablature.
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(toasts.last().startsWith("Voice Leader file must contain tablature"));
    QString opened;
    answerNextDialog([&](QDialog* d) {
        // Records the class of the dialog Ctrl+O opens, namespace included, and rejects it.
        opened = d->metaObject()->className();
        d->reject();
    });
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, "quendel::app::VLFileModal");

    // F1 opens the manual.
    QTemporaryDir resources;
    QDir(resources.path()).mkpath("resources");
    QFile manual(resources.filePath("resources/Quendel_Manual.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    // The empty manual file under the temporary resources directory is the one F1 must open.
    window->commands().setResourceDirectory(std::filesystem::path(resources.path().toStdString()));
    activate(); // the file manager had the focus
    press(Qt::Key_F1);
    // Exactly one URL is opened, and it ends in the manual's file name.
    ASSERT_EQ(platform.opened.size(), 1);
    EXPECT_TRUE(platform.opened[0].toLocalFile().endsWith("Quendel_Manual.pdf"));
}

} // namespace
} // namespace quendel::app
