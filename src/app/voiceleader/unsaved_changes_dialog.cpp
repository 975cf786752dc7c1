/*
 * Builds the confirmation shown before a file replaces the current work. It holds a title, the
 * message, an optional box listing what would be lost, and one or two buttons, with the confirm
 * colour set by the style. The constructor connects Cancel to reject and Confirm to accept, except
 * that a Blocked confirm rejects. ask() builds the dialog on the stack, runs it under a backdrop
 * through exec(), and turns the result into a yes/no answer.
 */
#include "app/voiceleader/unsaved_changes_dialog.h"

#include "app/style/theme.h"
#include "app/widgets/backdrop.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {

namespace {

// Plain text format keeps titles and messages from being read as rich text, and word wrap lets
// long messages fold.
QLabel* plain(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The return after the switch gives Normal, and any value not listed, the remaining colour.
QColor confirmColour(UnsavedChangesDialog::Style style) {
    switch (style) {
    case UnsavedChangesDialog::Style::Danger:
        return QColor(0xdc, 0x26, 0x26);
    case UnsavedChangesDialog::Style::Blocked:
        return QColor(0x6b, 0x72, 0x80);
    case UnsavedChangesDialog::Style::Normal:
        break;
    }
    return QColor(0x25, 0x63, 0xeb);
}

} // namespace

UnsavedChangesDialog::UnsavedChangesDialog(QWidget* parent, const QString& title,
                                           const QString& message, const WorkSummary& summary,
                                           const QString& confirmText, const QString& cancelText,
                                           Style style)
    : QDialog(parent), style_(style) {
    setWindowTitle(title);
    setModal(true);
    setObjectName("unsavedChangesDialog");
    setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    QLabel* heading = plain(title, this);
    heading->setObjectName("modalTitle");
    QFont headingFont = heading->font();
    // The heading is 1.3 times the base size and bold: a 10 pt base becomes 13 pt.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    QLabel* body = plain(message, this);
    body->setObjectName("unsavedMessage");
    layout->addWidget(body);

    const auto lines = workSummaryLines(summary);
    // With no summary lines there is no box at all, not even the cannot-be-undone note.
    if (!lines.empty()) {
        auto* box = new QFrame(this);
        box->setObjectName("workSummary");
        box->setFrameShape(QFrame::StyledPanel);
        auto* boxLayout = new QVBoxLayout(box);
        QLabel* lost = plain(QStringLiteral("Current work that will be lost:"), box);
        QFont bold = lost->font();
        bold.setBold(true);
        lost->setFont(bold);
        boxLayout->addWidget(lost);
        for (const auto& line : lines)
            boxLayout->addWidget(plain(QString::fromStdString(line), box));
        QLabel* undo = plain(QStringLiteral("This cannot be undone."), box);
        undo->setFont(bold);
        boxLayout->addWidget(undo);
        layout->addWidget(box);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // An empty cancel text leaves cancel_ null. That choice selects the one-button layout below,
    // and cancelButton() then returns null.
    if (!cancelText.isEmpty()) {
        cancel_ = new QPushButton(cancelText, this);
        cancel_->setObjectName("modalCancel");
        buttons->addWidget(cancel_);
        connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    }
    confirm_ = new QPushButton(confirmText, this);
    confirm_->setObjectName("modalConfirm");
    // Enter keeps the work where there is a choice; a lone button (a blocked import) closes.
    if (cancel_) {
        cancel_->setDefault(true);
        confirm_->setAutoDefault(false);
    } else {
        confirm_->setDefault(true);
    }
    confirm_->setStyleSheet(filledButtonStyle(confirmColour(style)));
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);
    // A Blocked confirm rejects, so its only button just closes the dialog.
    connect(confirm_, &QPushButton::clicked, this,
            style == Style::Blocked ? &QDialog::reject : &QDialog::accept);
}

// The backdrop lives only while exec() runs.
int UnsavedChangesDialog::exec() {
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

bool UnsavedChangesDialog::ask(QWidget* parent, const QString& title, const QString& message,
                               const WorkSummary& summary, const QString& confirmText,
                               const QString& cancelText, Style style) {
    UnsavedChangesDialog dialog(parent, title, message, summary, confirmText, cancelText, style);
    // Only an accepted dialog that is not Blocked gives true. Cancel, Escape and the Blocked
    // button all end in reject and give false.
    return dialog.exec() == QDialog::Accepted && style != Style::Blocked;
}

} // namespace quendel::app
