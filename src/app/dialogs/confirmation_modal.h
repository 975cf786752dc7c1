#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QPushButton;

namespace quendel::app {

// One paragraph of a confirmation's body; text is always shown as plain text.
struct BodyLine {
    QString text;
    bool bold = false;
};

// A centred question over the dimmed window with a cancel and a confirm button. The 'danger'
// variant draws the confirm button red, 'default' blue. Only the buttons close it; Enter cancels.
class ConfirmationModal : public QDialog {
    Q_OBJECT
public:
    enum class Variant { Default, Danger };

    ConfirmationModal(QWidget* parent, const QString& title, const QVector<BodyLine>& body,
                      const QString& confirmText = "Confirm", const QString& cancelText = "Cancel",
                      Variant variant = Variant::Default);

    // Shows the dialog and answers true when the user confirms.
    static bool ask(QWidget* parent, const QString& title, const QVector<BodyLine>& body,
                    const QString& confirmText = "Confirm", const QString& cancelText = "Cancel",
                    Variant variant = Variant::Default);

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

    int exec() override;

private:
    QPushButton* confirm_;
    QPushButton* cancel_;
};

} // namespace quendel::app
