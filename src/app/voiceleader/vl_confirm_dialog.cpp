/*
 * Extends the shared confirmation modal with an optional box of label/value rows, and supplies
 * small parts the library's forms reuse. Those parts are field captions with a required mark and a
 * hint, hidden error labels, the muted text style, tag chips, and a length limit for plain text
 * areas. VLConfirmDialog inserts its box into the layout the base modal has already built. ask()
 * is the one-call blocking form of the dialog.
 */
#include "app/voiceleader/vl_confirm_dialog.h"

#include "app/style/voice_leader_theme.h"
#include "app/widgets/view_parts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quendel::app {

VLConfirmDialog::VLConfirmDialog(QWidget* parent, const QString& title, const QString& message,
                                 const QVector<Detail>& details, const QString& confirmText,
                                 Variant variant)
    : ConfirmationModal(parent, title, {{message}}, confirmText, QStringLiteral("Cancel"),
                        variant) {
    setObjectName("vlConfirmDialog");
    // With no details, no frame is made and detailBox() stays null.
    if (details.isEmpty()) return;
    const auto& theme = voiceLeaderTheme();
    details_ = new QFrame(this);
    details_->setObjectName("vlConfirmDetails");
    details_->setStyleSheet(
        QStringLiteral("#vlConfirmDetails { background: %1; border: 1px solid %2; border-radius: "
                       "6px; } #vlConfirmDetails QLabel { background: transparent; }")
            .arg(theme.neutralButton.name(), theme.border.name()));
    auto* grid = new QGridLayout(details_);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    // Each detail takes one grid row. Its label is top-aligned in column 0 so it stays beside the
    // first line of a value that wraps in column 1.
    for (int row = 0; row < details.size(); ++row) {
        grid->addWidget(plainLabel(details[row].label, details_, fieldLabelStyle()), row, 0,
                        Qt::AlignTop);
        QLabel* value = plainLabel(details[row].value, details_);
        value->setWordWrap(true);
        grid->addWidget(value, row, 1);
    }
    // Only the value column stretches, so labels keep their natural width.
    grid->setColumnStretch(1, 1);
    // Between the question and the buttons.
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    // This assumes the base modal's layout is a QVBoxLayout whose last item is the button row.
    // Inserting at count() - 1 therefore lands just before that row.
    column->insertWidget(column->count() - 1, details_);
}

bool VLConfirmDialog::ask(QWidget* parent, const QString& title, const QString& message,
                          const QVector<Detail>& details, const QString& confirmText,
                          Variant variant) {
    VLConfirmDialog dialog(parent, title, message, details, confirmText, variant);
    // The dialog lives on the stack. The result is true only when the user confirms; Cancel or
    // closing the window gives false.
    return dialog.exec() == QDialog::Accepted;
}

QHBoxLayout* vlFieldCaption(const QString& text, QWidget* parent, bool required,
                            const QString& hint) {
    // The row is returned without a parent. The caller adds it to its own layout, which then owns
    // it.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(plainLabel(text, parent, fieldLabelStyle()));
    if (required) {
        QLabel* star = plainLabel(
            QStringLiteral("*"), parent,
            QStringLiteral("font-weight: 700; color: %1;").arg(voiceLeaderTheme().stop.name()));
        star->setObjectName("requiredMark");
        row->addWidget(star);
    }
    if (!hint.isEmpty()) row->addWidget(plainLabel(hint, parent, vlMutedTextStyle()));
    row->addStretch(1);
    return row;
}

QLabel* vlFieldError(const QString& objectName, QWidget* parent) {
    QLabel* label = plainLabel(QString(), parent,
                               QStringLiteral("color: %1;").arg(voiceLeaderTheme().stop.name()));
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->hide();
    return label;
}

// An empty message both clears the text and hides the label, so one call serves to set or reset
// the error.
void setVLFieldError(QLabel* label, const QString& message) {
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

QString vlMutedTextStyle() {
    return QStringLiteral("color: %1;").arg(voiceLeaderTheme().mutedText.name());
}

// The chip starts with only the text label. Callers can append widgets, such as a remove button,
// to its QHBoxLayout.
QFrame* vlTagChip(const QString& tag, QWidget* parent) {
    const auto& theme = voiceLeaderTheme();
    auto* chip = new QFrame(parent);
    chip->setObjectName("tagChip");
    chip->setStyleSheet(
        QStringLiteral("#tagChip { background: %1; border: 1px solid %2; border-radius: 10px; }"
                       "#tagChip QLabel, #tagChip QToolButton { background: transparent; border: "
                       "none; color: %3; }")
            .arg(theme.pillFill.name(), theme.pillBorder.name(), theme.pillText.name()));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 1, 6, 1);
    row->setSpacing(2);
    QLabel* text = plainLabel(tag, chip);
    text->setObjectName("tagChipText");
    row->addWidget(text);
    return chip;
}

void limitLength(QPlainTextEdit* field, int max) {
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, max] {
        // characterCount() includes the document's closing paragraph separator, hence the - 1. For
        // example, with max 5 and "abcdefg" typed, the count is 8 and excess is 8 - 1 - 5 = 2.
        const int excess = static_cast<int>(field->document()->characterCount()) - 1 - max;
        if (excess <= 0) return;
        QTextCursor cursor = field->textCursor();
        // When at least excess characters precede the cursor, the removed span ends at the cursor.
        // Otherwise it ends at excess, cutting from the start. With the cursor at 7 and excess 2,
        // characters 5 to 7 go. With the cursor at 1, characters 0 to 2 go.
        const int end = cursor.position() >= excess ? cursor.position() : excess;
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Blocking signals keeps the removal from firing textChanged and re-entering this handler.
        const QSignalBlocker block(field);
        cursor.removeSelectedText();
        field->setTextCursor(cursor);
    });
}

} // namespace quendel::app
