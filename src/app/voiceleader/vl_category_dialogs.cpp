/*
 * Builds the modal "Add New Category" dialog and its add() step. The name field is capped at
 * kMaxCategoryNameLength characters. add() passes the trimmed name to the file storage and reports
 * the outcome through toastRequested. Both the Add button and Enter in the field call add(), while
 * Cancel rejects the dialog.
 */
#include "app/voiceleader/vl_category_dialogs.h"

#include "app/style/voice_leader_theme.h"
#include "app/widgets/view_parts.h"

#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {

AddVLCategoryDialog::AddVLCategoryDialog(VLFileStorage& storage, QWidget* parent)
    : QDialog(parent), storage_(storage) {
    setObjectName("addVLCategoryDialog");
    setWindowTitle(QStringLiteral("Add New Category"));
    setModal(true);
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(plainLabel(QStringLiteral("Add New Category"), this, sectionHeadingStyle()));
    name_ = new QLineEdit(this);
    name_->setObjectName("vlCategoryNameField");
    name_->setPlaceholderText(QStringLiteral("Category name (max 35 characters)"));
    name_->setMaxLength(static_cast<int>(kMaxCategoryNameLength));
    layout->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName("vlCategoryCancel");
    // Cancel is kept out of auto-default as well, so pressing Enter in the field never triggers
    // it.
    cancel_->setAutoDefault(false);
    cancel_->setStyleSheet(outlinedButtonStyle());
    buttons->addWidget(cancel_);
    add_ = filledButton(QStringLiteral("Add Category"), "vlCategoryAdd", voiceLeaderTheme().accent,
                        this);
    add_->setAutoDefault(false); // Enter in the field adds, through returnPressed only
    buttons->addWidget(add_);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(add_, &QPushButton::clicked, this, [this] { add(); });
    connect(name_, &QLineEdit::returnPressed, this, [this] { add(); });
    // The field takes focus at once, so the user can type straight away and press Enter to add.
    name_->setFocus(Qt::OtherFocusReason);
}

bool AddVLCategoryDialog::add() {
    const QString name = name_->text().trimmed();
    // An empty or all-whitespace name returns false with no toast, and the dialog stays open.
    if (name.isEmpty()) return false;
    const FileLibraryResult result = storage_.addCustomCategory(name.toStdString());
    // A warning from the storage is shown even when the add succeeds, before the success or error
    // toast.
    if (result.warning) Q_EMIT toastRequested(fromStd(*result.warning), QStringLiteral("warning"));
    if (!result.success) {
        Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("error"));
        return false;
    }
    // added_ is set only on success and before accept(), so addedName() is already filled when
    // exec() returns.
    added_ = name;
    Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
    accept();
    return true;
}

} // namespace quendel::app
