/*
 * Builds a modal that names a chord's current button states, with a live character counter and a
 * slot notice. Save is enabled only while the trimmed name is not blank and a slot is free. The
 * constructor lays out the widgets, connects the name field's textChanged to refresh(), and runs
 * refresh() once, so the counter and the Save button are right before the first keystroke. The
 * caller reads name() after exec() returns Accepted.
 */
#include "app/voiceleader/save_customization_dialog.h"

#include "app/style/music_font.h"
#include "app/style/voice_leader_theme.h"
#include "app/widgets/view_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quendel::app {

// full_ is fixed at construction. With the default maxCount of 5, a savedCount of 5 or more makes
// it true, and Save then stays disabled for the dialog's whole life whatever is typed.
SaveCustomizationDialog::SaveCustomizationDialog(QWidget* parent, const QString& chordName,
                                                 const QString& suggestedName, int savedCount,
                                                 int maxCount)
    : QDialog(parent), full_(savedCount >= maxCount) {
    setObjectName("saveCustomizationDialog");
    setWindowTitle(QStringLiteral("Save Customization"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        plainLabel(QStringLiteral("Save Customization"), this, sectionHeadingStyle()));
    QLabel* line = plainLabel(QStringLiteral("Save current button states for ") + chordName, this);
    line->setFont(musicTextFont(line->font()));
    layout->addWidget(line);
    layout->addWidget(plainLabel(QStringLiteral("Customization Name"), this, fieldLabelStyle()));
    field_ = new QLineEdit(this);
    field_->setObjectName("customizationNameField");
    field_->setPlaceholderText(QStringLiteral("Enter a descriptive name..."));
    field_->setMaxLength(kMaxNameLength);
    // The suggestion is cut to 50 characters before it is shown, so a longer one arrives truncated
    // rather than refused; setMaxLength then stops typing beyond that.
    field_->setText(suggestedName.left(kMaxNameLength));
    layout->addWidget(field_);
    counter_ = plainLabel(QString(), this, "color: #6b7280;");
    layout->addWidget(counter_);
    QFrame* info = panel("customizationSlotsInfo", this, {"QLabel"});
    auto* infoLayout = new QVBoxLayout(info);
    if (full_) {
        infoLayout->addWidget(plainLabel(QStringLiteral("Maximum customizations reached. Delete "
                                                        "an existing customization first."),
                                         info));
    } else {
        // The count includes the customization about to be saved: with 2 saved of 5, the line
        // reads "Using 3 of 5 slots".
        infoLayout->addWidget(plainLabel(
            QStringLiteral("Using %1 of %2 slots").arg(savedCount + 1).arg(maxCount), info));
        infoLayout->addWidget(plainLabel(QStringLiteral("This customization will be available "
                                                        "for all root notes of this chord type "
                                                        "and combo."),
                                         info));
    }
    layout->addWidget(info);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cancel);
    save_ = new QPushButton(QStringLiteral("Save Customization"), this);
    save_->setObjectName("saveCustomizationButton");
    save_->setDefault(true); // Enter saves
    buttons->addWidget(save_);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Accepts only when the button is enabled, so a click never closes the dialog while the name
    // is blank or the slots are full.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (save_->isEnabled()) accept();
    });
    connect(field_, &QLineEdit::textChanged, this, &SaveCustomizationDialog::refresh);
    refresh();
    // The offered name is ready to be typed over.
    QTimer::singleShot(100, field_, [this] {
        field_->setFocus();
        field_->selectAll();
    });
}

QString SaveCustomizationDialog::name() const {
    return field_->text().trimmed();
}

// The counter counts the raw text, spaces included, while blankness is judged on the trimmed name.
// Three spaces show "3/50 characters  Name cannot be empty" and leave Save disabled.
void SaveCustomizationDialog::refresh() {
    const bool blank = name().isEmpty();
    QString text =
        QStringLiteral("%1/%2 characters").arg(field_->text().size()).arg(kMaxNameLength);
    if (blank) text += QStringLiteral("  Name cannot be empty");
    counter_->setText(text);
    save_->setEnabled(!blank && !full_);
}

} // namespace quendel::app
