#pragma once

#include "core/copedent/copedent_editor.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class QLineEdit;

namespace quendel::app {

// One page of the copedent editor: a view on the editor record. Pages ask the editor view to
// show toasts, play notes and rebuild them when the shape of the tables changed.
class EditorPage : public QWidget {
    Q_OBJECT
public:
    EditorPage(CopedentEditor& editor, QWidget* parent);

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);
    void playRequested(const QString& note);
    // Rows, columns or names changed: the view builds the page again.
    void structureChanged();
    // The page asks to move on (a page button inside the page).
    void pageChanged();

protected:
    // Shows the toast of a refused operation; answers whether it was done.
    bool report(const EditorResult& result);
    QWidget* tableHeader(const QString& text, QWidget* parent);

    CopedentEditor& editor_;
};

// A small square "+" or "−" button.
QPushButton* stepButton(const QString& text, const QString& tooltip, QWidget* parent);

// A note shown with music symbols; clicking it plays it.
class NoteButton : public QPushButton {
    Q_OBJECT
public:
    NoteButton(QWidget* parent, const QString& prefix = {}, const QString& suffix = {});
    // Nothing shows `fallback` and plays nothing.
    void setNote(const std::optional<std::string>& note, const QString& fallback = {});
    // A fixed label ("S3") that plays the given note.
    void setLabel(const QString& label, const std::optional<std::string>& note);
    const std::optional<std::string>& note() const { return note_; }

Q_SIGNALS:
    void playRequested(const QString& note);

private:
    QString prefix_;
    QString suffix_;
    std::optional<std::string> note_;
};

// The change of one control on one string: a number field, tinted orange and followed by the
// resulting note when it holds a change.
class ChangeCell : public QWidget {
    Q_OBJECT
public:
    ChangeCell(CopedentEditor& editor, ControlKind kind, std::string controlId, int stringId,
               QWidget* parent);
    // Shows the stored change and the resulting note again (after the open note changed).
    void refresh();
    QLineEdit* field() const { return field_; }
    NoteButton* resultButton() const { return result_; }

Q_SIGNALS:
    void playRequested(const QString& note);

private:
    void showState();

    CopedentEditor& editor_;
    ControlKind kind_;
    std::string controlId_;
    int stringId_;
    QLineEdit* field_;
    NoteButton* result_;
};

// A control's name: clicking it turns it into a text field. Enter or leaving the field renames,
// Escape keeps the name; an empty name is refused and the field stays open.
class RenamableName : public QStackedWidget {
    Q_OBJECT
public:
    RenamableName(CopedentEditor& editor, ControlKind kind, std::string controlId, QWidget* parent);
    QPushButton* nameButton() const { return button_; }
    QLineEdit* field() const { return field_; }
    void startEditing();

Q_SIGNALS:
    void renamed();
    void refused(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();
    void cancel();

    CopedentEditor& editor_;
    ControlKind kind_;
    std::string controlId_;
    QPushButton* button_;
    QLineEdit* field_;
    bool editing_ = false;
};

// The ASCII note as the editor shows it, with music symbols.
QString noteDisplay(const std::string& note);

// A copedent holding the editor's controls, for looking up names.
Copedent editorControlsCopedent(const CopedentEditor& editor);

} // namespace quendel::app
