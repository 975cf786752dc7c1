#pragma once

#include "core/voiceleader/vl_file.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace quendel::app {

// Asks before a file replaces the current Voice Leader work: the message (its line breaks
// kept), then what would be lost. A 'danger' confirmation is red, a 'blocked' one grey and only
// closes; without a cancel text there is no cancel button. Escape closes like the background.
class UnsavedChangesDialog : public QDialog {
    Q_OBJECT
public:
    enum class Style { Normal, Danger, Blocked };

    UnsavedChangesDialog(QWidget* parent, const QString& title, const QString& message,
                         const WorkSummary& summary, const QString& confirmText,
                         const QString& cancelText, Style style);

    // Shows the dialog; true when the user confirms (never for a blocked one).
    static bool ask(QWidget* parent, const QString& title, const QString& message,
                    const WorkSummary& summary, const QString& confirmText,
                    const QString& cancelText, Style style);

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }
    int exec() override;

private:
    QPushButton* confirm_ = nullptr;
    QPushButton* cancel_ = nullptr;
    Style style_;
};

} // namespace quendel::app
