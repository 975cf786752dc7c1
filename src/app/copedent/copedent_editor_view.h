#pragma once

#include "core/copedent/copedent_editor.h"

#include <QWidget>

#include <optional>

class QLabel;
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
};

} // namespace quendel::app
