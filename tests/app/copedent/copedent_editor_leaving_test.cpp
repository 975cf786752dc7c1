// Leaving the copedent editor with unsaved changes (closing the window, quitting, a file that
// opens the Voice Leader) asks first, and only Discard leaves.
#include "app/copedent/copedent_editor_view.h"
#include "app/dialogs/confirmation_modal.h"
#include "app/frame/frame_model.h"
#include "app/host/main_window.h"
#include "app/host/platform.h"
#include "app/support/scripted_platform.h"
#include "core/copedent/copedent_library.h"
#include "core/copedent/default_copedents.h"
#include "core/frame/mode_states.h"
#include "core/util/log.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quendel::app {
namespace {

// --- the editor's record against the copedent it opened on ---

TEST(CopedentEditorChangesTest, EveryEditCountsAndWalkingThePagesDoesNot) {
    // One kind of edit and whether it must count as an unsaved change.
    struct Edit {
        const char* what;
        // False when the edit does not apply to the copedent (no splits, no mechanism).
        std::function<bool(CopedentEditor&)> apply;
        bool changes;
    };
    // First pedal or mechanism of the editor, or null when it has none; used by edits that need an
    // existing control.
    const auto control = [](CopedentEditor& e, ControlKind kind) -> const Control* {
        const auto& list = kind == ControlKind::Pedal ? e.pedals : e.mechanisms;
        return list.empty() ? nullptr : &list.front();
    };
    // Edits that end where they began (walking the pages, adding then removing a pedal) must count
    // as no change. Every real edit to a field, string, control or split must count.
    const Edit edits[] = {
        {"nothing", [](CopedentEditor&) { return true; }, false},
        {"every page walked through and back",
         [](CopedentEditor& e) {
             // Moving through every page and back must not mark the copedent changed.
             EXPECT_TRUE(e.acceptAndNext().ok);
             e.goToMechanisms();
             e.goToCombinations();
             e.finishAndReturnToSplits();
             e.back();
             return true;
         },
         false},
        {"a pedal added and taken away again",
         [](CopedentEditor& e) { return e.addPedal().ok && e.removePedal().ok; }, false},
        {"the name", [](CopedentEditor& e) { return (e.copedentName += " 2", true); }, true},
        {"the description", [](CopedentEditor& e) { return (e.description += "x", true); }, true},
        {"the author", [](CopedentEditor& e) { return (e.author += "x", true); }, true},
        {"the bio", [](CopedentEditor& e) { return (e.authorBio += "x", true); }, true},
        {"the links", [](CopedentEditor& e) { return (e.socialMedia += "x", true); }, true},
        {"a string added", [](CopedentEditor& e) { return e.addString().ok; }, true},
        {"an open note",
         [](CopedentEditor& e) {
             // Shifts the first string's open note by one step.
             e.shiftOpenNote(e.strings.front().id, 1);
             return true;
         },
         true},
        {"a pedal added", [](CopedentEditor& e) { return e.addPedal().ok; }, true},
        {"a change",
         [&](CopedentEditor& e) {
             const Control* p = control(e, ControlKind::Pedal);
             const int string = e.strings.front().id;
             // Raises the first pedal's change on the first string by one, so the value always
             // differs from before.
             e.setChange(ControlKind::Pedal, p->id, string, p->changeFor(string) + 1);
             return true;
         },
         true},
        {"a control renamed",
         [](CopedentEditor& e) {
             return e.renameControl(ControlKind::Pedal, e.pedals.front().id, "Bass").ok;
         },
         true},
        {"a knee lever switched",
         [](CopedentEditor& e) {
             // Flips LKL's active flag whichever way it starts.
             e.setLeverActive("LKL", !e.findControl(ControlKind::Lever, "LKL")->active);
             return true;
         },
         true},
        {"a mechanism added", [](CopedentEditor& e) { return e.addMechanism().ok; }, true},
        {"a combination allowed or refused",
         [&](CopedentEditor& e) {
             const Control* m = control(e, ControlKind::Mechanism);
             // Copedents without a mechanism skip this edit.
             if (!m) return false;
             e.toggleCombination(m->id, e.pedals.front().id);
             return true;
         },
         true},
        {"a split decided otherwise",
         [](CopedentEditor& e) {
             // Splits are detected only after accepting the first page; copedents without splits
             // skip this edit.
             EXPECT_TRUE(e.acceptAndNext().ok);
             if (e.detectedSplits.empty()) return false;
             // Turns "include" into "exclude" and anything else into "include", so the decision
             // always changes.
             const bool included = e.detectedSplits[0].isIncludedInCalculation == "include";
             e.setSplitDecision(0, included ? "exclude" : "include");
             return true;
         },
         true},
    };
    // nullopt opens the editor on a new copedent; then comes every default copedent.
    std::vector<std::optional<Copedent>> opened{std::nullopt};
    for (const Copedent& c : DEFAULT_COPEDENTS())
        opened.emplace_back(c);
    // Every edit runs on a fresh editor for each copedent; an edit that returns false is skipped
    // there, but each must apply to at least one copedent.
    for (const Edit& edit : edits) {
        int applied = 0;
        for (const auto& copedent : opened) {
            SCOPED_TRACE(std::string(edit.what) + " on " +
                         (copedent ? copedent->id : std::string("a new copedent")));
            CopedentEditor editor(copedent);
            EXPECT_FALSE(editor.hasUnsavedChanges());
            if (!edit.apply(editor)) continue;
            ++applied;
            EXPECT_EQ(editor.hasUnsavedChanges(), edit.changes);
        }
        EXPECT_GT(applied, 0) << edit.what << " applied to no copedent";
    }
}

// --- the window ---

void settle() {
    // Three rounds of events and deferred deletions let queued view changes finish and widgets
    // removed with deleteLater disappear before the test looks.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The question's answers. Return answers with the default button.
void pressReturn(QDialog* d) {
    // Return goes to the focused widget, or to the dialog itself, so the dialog's default button
    // answers; in these tests that is Cancel.
    QWidget* target = d->focusWidget() ? d->focusWidget() : d;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}
// Fails unless the dialog is a ConfirmationModal, then clicks its confirm button, the choice that
// leaves.
void discard(QDialog* d) {
    auto* modal = qobject_cast<ConfirmationModal*>(d);
    ASSERT_NE(modal, nullptr) << d->metaObject()->className();
    modal->confirmButton()->click();
}

// Each test starts with a shown MainWindow on a started frame, a scripted platform and a silenced
// log.
struct CopedentEditorLeavingTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    ScriptedPlatform platform;
    Platform* previousPlatform = nullptr;
    LogSink previousLog;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;

    void SetUp() override {
        previousPlatform = Platform::setInstance(&platform);
        // Log output is dropped; the previous sink is restored in TearDown.
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
        window = std::make_unique<MainWindow>(model);
        window->show();
    }
    void TearDown() override {
        // The window goes first, before the platform and log sink it may use are restored.
        window.reset();
        Platform::setInstance(previousPlatform);
        setLogSink(previousLog);
    }

    // Opens the editor through the frame's own handler, on copedent or on a new one for nullopt;
    // the view exists only after events are processed.
    CopedentEditorView* openEditor(const std::optional<Copedent>& copedent) {
        handleCreateNewCopedent(model.frame(), copedent);
        settle();
        CopedentEditorView* editor = window->copedentEditor();
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    // setText alone does not emit textEdited, so the signal is sent by hand to reach the editor as
    // typing would.
    static void rename(CopedentEditorView* editor, const QString& name) {
        editor->nameField()->setText(name);
        Q_EMIT editor->nameField()->textEdited(name);
    }
    // Writes a one-measure progression named Two, with a chord only on beat 1, for openFile to
    // load into the Voice Leader.
    QString writeProgression() {
        const QString path = dir.filePath("two.cprog");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"name": "Two", "measures": [{"id": 0, "slots": [
            {"beat": 1, "chord": {"root": "F", "type": "7"}}, {"beat": 2, "chord": null},
            {"beat": 3, "chord": null}, {"beat": 4, "chord": null}]}]})");
        return path;
    }
};

TEST_F(CopedentEditorLeavingTest, ClosingTheWindowAsksOnlyAboutUnsavedChanges) {
    const Copedent& e9 = DEFAULT_COPEDENTS()[0];
    struct Case {
        const char* what;
        std::optional<Copedent> copedent;
        QString typedName; // empty: the name stays
        QString question;  // empty: nothing is asked
    };
    // A new copedent left alone asks nothing; a name of one space counts as cleared, so the
    // question names "the new copedent".
    const Case cases[] = {
        {"no change", e9, "", ""},
        {"a renamed copedent", e9, "My E9", "Discard changes to \"My E9\"?"},
        {"a new copedent", std::nullopt, "", ""},
        {"a new copedent named", std::nullopt, "Lap Steel", "Discard changes to \"Lap Steel\"?"},
        {"a new copedent with its name cleared", std::nullopt, " ",
         "Discard changes to the new copedent?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown again because the previous case closed it.
        window->show();
        CopedentEditorView* editor = openEditor(c.copedent);
        ASSERT_NE(editor, nullptr);
        if (!c.typedName.isEmpty()) rename(editor, c.typedName);
        if (c.question.isEmpty()) {
            // Any question here fails the test; the handler stays unused, so one remains
            // afterwards and is cleared before the script goes out of scope.
            DialogScript none({[](QDialog* d) {
                ADD_FAILURE() << "asked: " << d->windowTitle().toStdString();
                d->reject();
            }});
            EXPECT_TRUE(window->close());
            EXPECT_EQ(none.remaining->size(), 1u);
            none.remaining->clear();
        } else {
            // Cancel, the default, keeps the window and the editor as they were.
            DialogScript cancel({[&](QDialog* d) {
                EXPECT_EQ(d->windowTitle(), c.question);
                pressReturn(d);
            }});
            // A cancelled close returns false and the editor keeps the typed name in both the
            // field and the model.
            EXPECT_FALSE(window->close());
            EXPECT_TRUE(cancel.remaining->empty());
            EXPECT_TRUE(cancel.texts->contains("[Discard]"));
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->copedentEditor(), editor);
            EXPECT_EQ(editor->nameField()->text(), c.typedName);
            EXPECT_EQ(editor->editor().copedentName, c.typedName.toStdString());
            EXPECT_EQ(model.frame().currentAppView, "copedentEditor");

            DialogScript leave({discard});
            EXPECT_TRUE(window->close());
            EXPECT_TRUE(leave.remaining->empty());
        }
        EXPECT_FALSE(window->isVisible());
        // Ends the editor so the next case opens a fresh one.
        handleCancelCopedentCreation(model.frame());
        settle();
    }
}

// With unsaved changes, Quit asks first: Cancel leaves the loop and the window running, and
// Discard ends the loop normally.
TEST_F(CopedentEditorLeavingTest, QuittingAsksAndCancelKeepsTheWindow) {
    CopedentEditorView* editor = openEditor(DEFAULT_COPEDENTS()[0]);
    ASSERT_NE(editor, nullptr);
    rename(editor, "My E9");
    QAction* quit = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            if (item->text() == "Quit") quit = item;
    ASSERT_NE(quit, nullptr);

    // Quit runs in the application's loop: Cancel leaves the loop running and the window open.
    // No quit of the last window closed may linger into later tests.
    const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
    // Keeps closing the window from posting a quit of its own during this test.
    QApplication::setQuitOnLastWindowClosed(false);
    DialogScript cancel({pressReturn});
    bool stillOpen = false;
    // Quit is triggered from inside the running loop; exit code 7 tells this run apart from the
    // application's own quit.
    QTimer::singleShot(0, window.get(), [&] {
        quit->trigger();
        stillOpen = window->isVisible();
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_TRUE(cancel.remaining->empty());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(window->copedentEditor(), editor);

    DialogScript leave({discard});
    QTimer::singleShot(0, window.get(), [&] { quit->trigger(); });
    QTimer::singleShot(5000, window.get(), [] { QCoreApplication::exit(9); }); // not quitting
    // Discard lets Quit end the loop with code 0; 9 would mean the 5-second timer ended it
    // instead.
    EXPECT_EQ(QApplication::exec(), 0);
    // Drops any Quit still queued so it cannot end a later test's loop.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
    EXPECT_TRUE(leave.remaining->empty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CopedentEditorLeavingTest, AFileForTheVoiceLeaderLeavesTheEditorOnlyOnDiscard) {
    const std::string mode = model.frame().appMode;
    const QString path = writeProgression();
    CopedentEditorView* editor = openEditor(DEFAULT_COPEDENTS()[1]);
    ASSERT_NE(editor, nullptr);
    // Adding a string gives the editor an unsaved change.
    ASSERT_TRUE(editor->editor().addString().ok);

    DialogScript cancel({pressReturn});
    // openFile returns true even though Cancel keeps the view, the mode and the editor as they
    // were.
    EXPECT_TRUE(window->openFile(path));
    EXPECT_TRUE(cancel.remaining->empty());
    EXPECT_EQ(model.frame().currentAppView, "copedentEditor");
    EXPECT_EQ(model.frame().appMode, mode);
    EXPECT_EQ(window->copedentEditor(), editor);
    EXPECT_EQ(editor->editor().strings.size(), DEFAULT_COPEDENTS()[1].strings.size() + 1);

    // Discard, then the Voice Leader's own question about replacing its session.
    DialogScript leave({discard, acceptDialog});
    EXPECT_TRUE(window->openFile(path));
    EXPECT_TRUE(leave.remaining->empty());
    EXPECT_EQ(model.frame().currentAppView, "main");
    EXPECT_EQ(model.frame().appMode, kModeVoiceLeader);
    EXPECT_EQ(model.frame().voiceLeaderState.loadedFileName, "Two");
    // The editor view is removed later, so events are processed before checking it is gone.
    settle();
    EXPECT_EQ(window->copedentEditor(), nullptr);

    // Without changes the editor gives way at once.
    openEditor(std::nullopt);
    // Only the Voice Leader's own replace question is asked now.
    DialogScript replace({acceptDialog});
    EXPECT_TRUE(window->openFile(path));
    EXPECT_TRUE(replace.remaining->empty());
    EXPECT_EQ(model.frame().currentAppView, "main");
}

} // namespace
} // namespace quendel::app
