/*
 * Tests of the copedent editor view, driven through its own widgets against a FrameModel kept in
 * an in-memory store. Each test silences the log, starts the frame and records every toast text,
 * so refusals can be checked by their message. The tests follow the editor's path:
 * handleCreateNewCopedent opens it inside a FrameView, the definition page takes names, levers and
 * changes, "Accept and Next" leads to the splits page, and saving returns to the main view.
 * settle() runs between steps so that rebuilt pages and deleted widgets are in their final state
 * before anything is asserted.
 */
#include "app/copedent/copedent_editor_definition_page.h"
#include "app/copedent/copedent_editor_splits_page.h"
#include "app/copedent/copedent_editor_view.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "core/copedent/copedent_library.h"
#include "core/copedent/default_copedents.h"
#include "core/util/log.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// Pumps the event queue three times, because handling one event can post more. Deferred deletes
// are sent explicitly so widgets removed with deleteLater are really destroyed and findChild no
// longer finds them.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// setText alone does not emit textEdited, which Qt reserves for user edits. Emitting it by hand
// makes the editor's edit handlers run as if the text had been typed.
void type(QLineEdit* field, const QString& text) {
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

struct CopedentEditorViewTest : ::testing::Test {
    MemoryStore store;
    // Built from store, which is declared before it, so the store outlives the model when members
    // are destroyed in reverse order.
    FrameModel model{store};
    LogSink previousLog;
    QStringList toasts;

    void SetUp() override {
        // Swaps in a sink that drops every message and keeps the old sink, which TearDown puts
        // back.
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
        // Only the message is kept; the second string of the signal is ignored.
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
    }
    void TearDown() override { setLogSink(previousLog); }
};

TEST_F(CopedentEditorViewTest, TheFrameShowsTheEditorWhileItIsOpen) {
    FrameView frame(model);
    // With std::nullopt the editor starts a new copedent rather than editing an existing one.
    handleCreateNewCopedent(model.frame(), std::nullopt);
    auto* editor = frame.findChild<CopedentEditorView*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel()->text(), "Copedent Editor - Page 1: Definition");
    EXPECT_EQ(editor->leftButton()->text(), "Cancel and Go Back");
    editor->leftButton()->click();
    // The frame's teardown of the editor is let through before checking that it is gone.
    settle();
    EXPECT_EQ(model.frame().currentAppView, "main");
    EXPECT_EQ(frame.findChild<CopedentEditorView*>(), nullptr);
}

TEST_F(CopedentEditorViewTest, SavingIsRefusedUntilTheSplitIsDecided) {
    FrameView frame(model);
    handleCreateNewCopedent(model.frame(), std::nullopt);
    auto* view = frame.findChild<CopedentEditorView*>();
    ASSERT_NE(view, nullptr);
    type(view->nameField(), "Two Pedals");

    auto* page = qobject_cast<CopedentDefinitionPage*>(view->page());
    ASSERT_NE(page, nullptr);
    page->leverBox("LKL")->setChecked(true);
    settle();
    // Looked up again after settling, so the cells used next belong to the page as it stands after
    // the lever was checked.
    page = qobject_cast<CopedentDefinitionPage*>(view->page());
    // The cells are keyed by control id and string. P1 raises string 1 by 2 and LKL raises it by
    // 1, so two controls now change the same string.
    type(page->changeCell("P1", 1)->field(), "2");
    type(page->changeCell("LKL", 1)->field(), "1");
    EXPECT_EQ(page->changeCell("LKL", 1)->resultButton()->text(), "(F3)");

    view->rightButton()->click(); // Accept and Next
    settle();
    auto* splits = qobject_cast<CopedentSplitsPage*>(view->page());
    ASSERT_NE(splits, nullptr);
    EXPECT_EQ(view->rightButton()->text(), "Accept and Save Copedent");
    // The first detected split offers three choices. The third (DEFINE) starts checked, and the
    // change field shows the two changes added together: 2 + 1 = 3.
    ASSERT_EQ(splits->choices(0).size(), 3u);
    EXPECT_TRUE(splits->choices(0)[2]->isChecked()); // DEFINE
    EXPECT_EQ(splits->changeField(0)->text(), "3");

    // Saving while the split is still DEFINE is refused with a toast, stores nothing and leaves
    // the editor open.
    view->rightButton()->click();
    settle();
    EXPECT_EQ(toasts.last(), "You must define all splits as 'Include' or 'Exclude' before saving.");
    EXPECT_TRUE(model.frame().customCopedents.empty());
    EXPECT_EQ(model.frame().currentAppView, "copedentEditor");

    // The first choice is Include; it is stored as the text "include" on the saved split.
    splits->choices(0)[0]->setChecked(true);
    view->rightButton()->click();
    settle();
    ASSERT_EQ(model.frame().customCopedents.size(), 1u);
    EXPECT_EQ(model.frame().customCopedents[0].name, "Two Pedals");
    EXPECT_EQ(model.frame().customCopedents[0].detectedSplits[0].isIncludedInCalculation,
              "include");
    EXPECT_EQ(toasts.last(), "Copedent \"Two Pedals\" saved!");
    EXPECT_EQ(model.frame().currentAppView, "main");
}

TEST_F(CopedentEditorViewTest, OpenNotesShowMusicSymbolsAndAreMarkedWhenInvalid) {
    // Built on its own, without a FrameView, so only the editor's page and buttons are involved.
    CopedentEditorView view(model, std::nullopt);
    auto* page = qobject_cast<CopedentDefinitionPage*>(view.page());
    ASSERT_NE(page, nullptr);
    // Field 2 is string 2, which the editor stores at index 1 of its strings.
    QLineEdit* field = page->openNoteField(2);
    // The lowercase entry is shown with a flat sign but stored in plain letters. When editing
    // finishes, the field shows the same pitch with a sharp.
    type(field, "bb3");
    EXPECT_EQ(field->text(), QString::fromUtf8("B♭3"));
    EXPECT_EQ(view.editor().strings[1].openNote, "Bb3");
    Q_EMIT field->editingFinished();
    EXPECT_EQ(field->text(), QString::fromUtf8("A♯3"));

    // A note without an octave is marked with a style sheet. "Accept and Next" is then refused,
    // names the string, and stays on page 1.
    type(field, "G");
    EXPECT_FALSE(field->styleSheet().isEmpty()); // marked
    view.rightButton()->click();
    EXPECT_EQ(toasts.last(), "String 2 has no valid open note.");
    EXPECT_EQ(view.editor().currentPage, 1);
}

// The rectangle of a widget of the page in the page's coordinates.
QRect onPage(const QWidget* widget, const QWidget* page) {
    // Maps the widget's top-left corner into page coordinates and keeps the widget's own size.
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

TEST_F(CopedentEditorViewTest, PedalAndLeverColumnsKeepTheirPlacesForAnyCount) {
    struct Case {
        int pedals;
        int levers;
    };
    // Covers no controls at all, only levers, only pedals, and the most pedals the editor allows
    // together with 12 levers.
    const Case cases[] = {{0, 0}, {0, 3}, {3, 0}, {int(kMaxEditorPedals), 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pedals << " pedals, " << c.levers << " levers");
        // Starts from the first default copedent and replaces its pedals with P1..Pn.
        Copedent copedent = DEFAULT_COPEDENTS()[0];
        copedent.pedals.clear();
        for (int i = 1; i <= c.pedals; ++i) {
            Control pedal;
            pedal.id = pedal.name = "P" + std::to_string(i);
            copedent.pedals.push_back(pedal);
        }
        // Activates the first c.levers knee levers. If the copedent has fewer, all of them are
        // active.
        for (std::size_t i = 0; i < copedent.kneeLevers.size(); ++i)
            copedent.kneeLevers[i].active = int(i) < c.levers;
        CopedentEditor editor(copedent);
        QWidget window;
        // A wide window, so the columns are placed side by side rather than squeezed.
        window.resize(2400, 1000);
        // Owned by window, which deletes it at the end of each loop pass.
        auto* page = new CopedentDefinitionPage(editor, &window);
        page->resize(window.size());
        window.show();
        settle();

        // The heads and the add button are found by object name.
        auto* pedalHead = page->findChild<QWidget*>("pedalHead");
        auto* leverHead = page->findChild<QWidget*>("leverHead");
        auto* addPedal = page->findChild<QPushButton*>("addPedal");
        ASSERT_TRUE(pedalHead && leverHead && addPedal);
        const QRect pedals = onPage(pedalHead, page);
        const QRect levers = onPage(leverHead, page);
        // The pedal head must lie wholly to the left of the lever head.
        EXPECT_FALSE(pedals.intersects(levers));
        EXPECT_LE(pedals.right(), levers.left());
        // Nothing lies over the pedals' + button: a click there reaches it.
        EXPECT_EQ(page->childAt(onPage(addPedal, page).center()), addPedal);

        // Every change column stands under its group's head.
        auto inside = [](const QRect& head, const QRect& cell) {
            // A cell belongs to a head when the cell's centre x falls within the head's horizontal
            // span.
            return head.left() <= cell.center().x() && cell.center().x() <= head.right();
        };
        for (const Control& pedal : editor.pedals)
            EXPECT_TRUE(inside(pedals, onPage(page->changeCell(pedal.id, 1), page))) << pedal.id;
        for (const Control* lever : editor.activeLevers())
            EXPECT_TRUE(inside(levers, onPage(page->changeCell(lever->id, 1), page))) << lever->id;
    }
}

} // namespace
} // namespace quendel::app
