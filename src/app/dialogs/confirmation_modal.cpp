/*
 * Builds and runs a modal yes/no question. The constructor lays out a title, one label per body
 * line, and a cancel and confirm pair wired to reject and accept. exec wraps the normal modal loop
 * in a DimmedBackdrop over the parent. ask builds a modal on the stack, runs it and turns an
 * Accepted result into true.
 */
#include "app/dialogs/confirmation_modal.h"

#include "app/widgets/backdrop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {

ConfirmationModal::ConfirmationModal(QWidget* parent, const QString& title,
                                     const QVector<BodyLine>& body, const QString& confirmText,
                                     const QString& cancelText, Variant variant)
    : QDialog(parent) {
    setWindowTitle(title);
    setModal(true);
    setObjectName("confirmationModal");
    setMinimumWidth(400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    auto* heading = new QLabel(title, this);
    // Plain text, here and for the body labels, so a title holding markup characters is shown
    // literally rather than rendered.
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName("modalTitle");
    heading->setStyleSheet("font-size: 17px; font-weight: 700; color: #111827;");
    layout->addWidget(heading);
    for (const auto& line : body) {
        auto* label = new QLabel(line.text, this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        if (line.bold) label->setStyleSheet("font-weight: 700;");
        layout->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(cancelText, this);
    cancel_->setObjectName("modalCancel");
    confirm_ = new QPushButton(confirmText, this);
    confirm_->setObjectName("modalConfirm");
    // Enter answers with the safe button: it never deletes or overwrites.
    cancel_->setDefault(true);
    // With autoDefault off, the confirm button does not become the Enter target when it takes
    // focus, so Enter keeps going to cancel.
    confirm_->setAutoDefault(false);
    // Danger picks red for the confirm button and its hover shade; the other variant gets blue.
    const char* colour = variant == Variant::Danger ? "#dc2626" : "#2563eb";
    const char* hover = variant == Variant::Danger ? "#b91c1c" : "#1d4ed8";
    confirm_->setStyleSheet(QString("QPushButton { background: %1; color: white; border: none;"
                                    " border-radius: 6px; padding: 7px 18px; font-weight: 600; }"
                                    "QPushButton:hover { background: %2; }")
                                .arg(colour, hover));
    cancel_->setStyleSheet("QPushButton { background: #e5e7eb; color: #111827; border: none;"
                           " border-radius: 6px; padding: 7px 18px; }"
                           "QPushButton:hover { background: #d1d5db; }");
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
}

int ConfirmationModal::exec() {
    // The backdrop lives on the stack, so its lifetime spans exactly the blocking modal loop,
    // whichever way the dialog closes.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

bool ConfirmationModal::ask(QWidget* parent, const QString& title, const QVector<BodyLine>& body,
                            const QString& confirmText, const QString& cancelText,
                            Variant variant) {
    ConfirmationModal modal(parent, title, body, confirmText, cancelText, variant);
    // Only an Accepted result answers true; cancel, which calls reject, gives false.
    return modal.exec() == QDialog::Accepted;
}

} // namespace quendel::app
