#pragma once

#include "core/copedent/copedent_editor.h"

#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QUndoStack;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace quendel::app {

class FrameModel;
class EditorPage;

// The copedent editor filling the window: a header with the page's buttons and title, the name
// and information of the copedent, and the current page. A fresh view (and editor record) is
// made for every copedent it opens.
class CopedentEditorView : public QWidget {
    Q_OBJECT
public:
    CopedentEditorView(FrameModel& model, const std::optional<Copedent>& copedentToEdit,
                       QWidget* parent = nullptr);
    ~CopedentEditorView() override;

    CopedentEditor& editor() { return editor_; }
    EditorPage* page() const { return page_; }
    QPushButton* leftButton() const { return left_; }
    QPushButton* rightButton() const { return right_; }
    QLabel* titleLabel() const { return title_; }
    QLineEdit* nameField() const { return name_; }

    // Builds the current page again from the editor record.
    void rebuildPage();

    // Before the window closes or the editor gives way to a mode: with unsaved changes, asks
    // "Discard changes to …?" (Cancel is the default) and answers whether to leave. Cancelling
    // leaves the editor as it was.
    bool confirmLeaving();

    // The editor's undo history, active while the editor is on the screen.
    QUndoStack* undoStack() const { return undoStack_; }
    // Pushes what changed in the editor record since the last step as a new step, named after
    // the edit. Runs after every input the editor receives; nothing when only the page moved.
    void recordChanges();
    // Puts an earlier editor record back (undo and redo) and shows its page.
    void restoreEditor(const CopedentEditor& record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The copedent named in that question: the name typed in the editor, else the one it was
    // opened on, else "the new copedent".
    QString leavingName() const;
    QWidget* nameBlock();
    void showPage();
    void onLeft();
    void onRight();
    void save();
    void playNote(const QString& note);
    void toast(const QString& message, const QString& type);

    FrameModel& model_;
    CopedentEditor editor_;
    QPushButton* left_;
    QLabel* title_;
    QPushButton* right_;
    QLineEdit* name_ = nullptr;
    QWidget* info_ = nullptr;
    QPushButton* infoToggle_ = nullptr;
    QVBoxLayout* pageArea_ = nullptr;
    EditorPage* page_ = nullptr;
    bool playing_ = false;
    QUndoStack* undoStack_;
    // The record as the last step left it.
    CopedentEditor recorded_;
    bool recordPending_ = false;
    // The information fields and the texts they edit, to show a restored record.
    std::vector<std::pair<QWidget*, std::string*>> infoFields_;
};

} // namespace quendel::app
