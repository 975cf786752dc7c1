#pragma once

#include "app/dialogs/confirmation_modal.h"

#include <QString>
#include <QVector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace quendel::app {

// A question of the Voice Leader file library: the confirmation's title and question, then a
// box of "Label: value" lines about the file concerned. Every value is shown as plain text.
class VLConfirmDialog : public ConfirmationModal {
    Q_OBJECT
public:
    struct Detail {
        QString label; // "Name:"
        QString value;
    };

    VLConfirmDialog(QWidget* parent, const QString& title, const QString& message,
                    const QVector<Detail>& details, const QString& confirmText,
                    Variant variant = Variant::Default);

    static bool ask(QWidget* parent, const QString& title, const QString& message,
                    const QVector<Detail>& details, const QString& confirmText,
                    Variant variant = Variant::Default);

    QFrame* detailBox() const { return details_; }

private:
    QFrame* details_ = nullptr;
};

// Parts the library's forms share.

// A field's caption, with the red "*" of a required field and a muted hint after it.
QHBoxLayout* vlFieldCaption(const QString& text, QWidget* parent, bool required = false,
                            const QString& hint = {});

// The red line under a field that tells what is wrong with it; hidden while it is empty.
QLabel* vlFieldError(const QString& objectName, QWidget* parent);
void setVLFieldError(QLabel* label, const QString& message);

// The muted text of hints, counters and secondary lines.
QString vlMutedTextStyle();

// A tag as a small rounded chip (a frame named "tagChip" holding a label named "tagChipText");
// callers may add to its horizontal layout.
QFrame* vlTagChip(const QString& tag, QWidget* parent);

// Keeps typing from making a text area longer than `max` characters: what goes over is taken
// back from just before the cursor, where it was typed or pasted.
void limitLength(QPlainTextEdit* field, int max);

} // namespace quendel::app
