/*
 * Checks that the copedent editor records its edits as named steps on its own QUndoStack. The test
 * creates a new copedent in a shown FrameView, then makes a rename, an added string and a changed
 * pedal cell. Undoing every step must restore the record and the widgets as first opened, and
 * redoing every step must restore the edited state. A new edit made after an undo must discard the
 * redo steps.
 */
#include "app/copedent/copedent_editor_definition_page.h"
#include "app/copedent/copedent_editor_view.h"
#include "app/copedent/copedent_editor_widgets.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/undo/undo_stacks.h"
#include "core/copedent/copedent_editor_change.h"
#include "core/copedent/copedent_library.h"
#include "core/util/log.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUndoGroup>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// After each round of events, posted deferred deletes are sent, so widgets removed with
// deleteLater are gone before findChild looks again.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void type(QLineEdit* field, const QString& text) {
    // setText alone does not emit textEdited, which only a user edit raises. The signal is
    // therefore emitted by hand, so the editor reacts as it would to typing.
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

// A click as the mouse makes it, so the editor sees the input.
void mouseClick(QWidget* widget) {
    const QPointF at = widget->rect().center();
    // The press and release are sent to the centre of the widget. The release lists no buttons as
    // held, as a real release would.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

struct CopedentEditorUndoTest : ::testing::Test {
    // store is declared before model, so it is constructed first and the model can use it.
    MemoryStore store;
    FrameModel model{store};
    // Log output is silenced for the test, and the destructor restores the previous sink.
    LogSink previousLog = setLogSink([](const std::string&) {});
    ~CopedentEditorUndoTest() override { setLogSink(previousLog); }
};

TEST_F(CopedentEditorUndoTest, EditsAreNamedStepsThatRestoreTheRecordAndItsFields) {
    model.frame().start();
    FrameView frame(model);
    frame.resize(1200, 900);
    frame.show();
    handleCreateNewCopedent(model.frame(), std::nullopt);
    settle();
    auto* view = frame.findChild<CopedentEditorView*>();
    ASSERT_NE(view, nullptr);
    QUndoStack* stack = view->undoStack();
    // The editor's stack must be the active stack in the model's undo group, so the shared undo
    // and redo actions act on it.
    EXPECT_EQ(UndoStacks::of(model).group()->activeStack(), stack);
    const CopedentEditor opened = view->editor();

    // Typing on in one field is one step.
    type(view->nameField(), "My");
    view->recordChanges();
    type(view->nameField(), "My E9");
    view->recordChanges();
    // The second edit of the same field merges with the first, so two edits leave a single step.
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), "Rename Copedent");

    auto* add = view->page()->findChild<QPushButton*>("addString");
    ASSERT_NE(add, nullptr);
    mouseClick(add);
    settle();
    // The new copedent has three strings, so the added string is string 4, the one whose P1 cell
    // is edited below.
    ASSERT_EQ(view->editor().strings.size(), 4u);
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->undoText(), "Add String");

    auto* page = qobject_cast<CopedentDefinitionPage*>(view->page());
    ASSERT_NE(page, nullptr);
    type(page->changeCell("P1", 4)->field(), "2");
    view->recordChanges();
    EXPECT_EQ(stack->undoText(), "Change P1 on String 4");
    const CopedentEditor edited = view->editor();

    while (stack->canUndo())
        stack->undo();
    settle();
    EXPECT_TRUE(sameEditorRecord(view->editor(), opened));
    EXPECT_FALSE(view->editor().hasUnsavedChanges());
    EXPECT_EQ(view->nameField()->text(), "New Copedent");
    // The page is looked up again after each undo or redo, in case the restored record rebuilt it.
    page = qobject_cast<CopedentDefinitionPage*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->changeCell("P1", 4), nullptr); // the string is gone again

    while (stack->canRedo())
        stack->redo();
    settle();
    EXPECT_TRUE(sameEditorRecord(view->editor(), edited));
    EXPECT_EQ(view->nameField()->text(), "My E9");
    page = qobject_cast<CopedentDefinitionPage*>(view->page());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->changeCell("P1", 4), nullptr);
    EXPECT_EQ(page->changeCell("P1", 4)->field()->text(), "2");

    // A new edit after undoing drops the steps that were undone.
    stack->undo();
    // The pedal is added on the editor directly, and recordChanges turns it into a step. Pushing
    // that step removes the undone P1 change from the redo side.
    view->editor().addPedal();
    view->recordChanges();
    EXPECT_EQ(stack->undoText(), "Add Pedal");
    EXPECT_FALSE(stack->canRedo());
}

} // namespace
} // namespace quendel::app
