/*
 * Dialog that edits the metadata of one stored chord progression. The constructor fills the shared
 * form fields from a JSON record. It builds the category choice from the storage's categories, the
 * record's own category and a final create entry, which reveals a hidden new-category area. update
 * validates the form and the new category, copies the original record, overwrites its metadata
 * keys and asks storage to update the file under the name it had when the dialog opened. On
 * success it emits a toast and updated, then accepts; on failure it shows the message and stays
 * open. exec dims the parent while the dialog runs.
 */
#include "app/voiceleader/edit_cp_dialog.h"

#include "app/style/voice_leader_theme.h"
#include "app/voiceleader/save_cp_dialog.h"
#include "app/widgets/backdrop.h"
#include "app/widgets/view_parts.h"

#include "core/util/clock.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {
namespace {

// Returns the string at key, or an empty QString when the record is not an object, the key is
// missing, or the value is not a string, so non-string fields open empty.
QString textOf(const Json& record, const char* key) {
    if (!record.is_object()) return {};
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? fromStd(it->get<std::string>()) : QString();
}

} // namespace

EditCPModal::EditCPModal(CPFileStorage& storage, const Json& record, QWidget* parent)
    : QDialog(parent), storage_(storage), original_(record),
      originalName_(textOf(record, "name").toStdString()) {
    setObjectName("editCPDialog");
    setWindowTitle(QStringLiteral("Edit Chord Progression"));
    setModal(true);
    setMinimumWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    layout->addWidget(
        plainLabel(QStringLiteral("Edit Chord Progression"), this, sectionHeadingStyle()));
    failure_ = cpFailureBox("cpEditFailure", this);
    layout->addWidget(failure_);
    layout->addSpacing(6);
    fields_ = new CPFormFields(this);
    layout->addWidget(fields_);

    fields_->setName(textOf(record, "name"));
    fields_->setDescription(textOf(record, "description"));
    fields_->setAuthor(textOf(record, "author"));
    QStringList tags;
    // Non-string tag entries are skipped; the rest are joined with ", " for the single tags field.
    if (const auto it = record.find("tags"); it != record.end() && it->is_array())
        for (const Json& tag : *it)
            if (tag.is_string()) tags << fromStd(tag.get<std::string>());
    fields_->setTags(tags.join(QStringLiteral(", ")));

    for (const std::string& category : storage_.getCPCategories())
        categories_ << fromStd(category);
    QString current = textOf(record, "category");
    // A missing or empty category falls back to CP_DEFAULT_CATEGORY.
    if (current.isEmpty()) current = QString::fromUtf8(CP_DEFAULT_CATEGORY);
    QStringList choices = categories_;
    // The record's category is added to the choices when storage does not list it, so it can stay
    // selected; categories_ keeps only the storage's list for the duplicate check.
    if (!choices.contains(current)) choices << current;
    // The create entry always comes last, after every real category.
    choices << createCategoryEntry();
    fields_->setCategories(choices, current);

    newCategoryArea_ = new QWidget(this);
    newCategoryArea_->setObjectName("cpNewCategoryArea");
    auto* newLayout = new QVBoxLayout(newCategoryArea_);
    newLayout->setContentsMargins(0, 6, 0, 0);
    newLayout->setSpacing(6);
    newLayout->addWidget(
        plainLabel(QStringLiteral("New Category Name"), newCategoryArea_, fieldLabelStyle()));
    newCategory_ = new QLineEdit(newCategoryArea_);
    newCategory_->setObjectName("cpNewCategoryField");
    newCategory_->setPlaceholderText(QStringLiteral("Enter new category name"));
    // The length limit stops typing past 35 characters; validateNewCategory checks the trimmed
    // text against the same limit.
    newCategory_->setMaxLength(kMaxCategoryLength);
    newLayout->addWidget(newCategory_);
    newCategoryError_ = cpFieldError("cpNewCategoryError", newCategoryArea_);
    newLayout->addWidget(newCategoryError_);
    newCategoryArea_->hide();
    fields_->addBelowCategory(newCategoryArea_);

    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName("cpEditCancel");
    cancel_->setAutoDefault(false);
    cancel_->setStyleSheet(outlinedButtonStyle());
    buttons->addWidget(cancel_);
    update_ = filledButton(QStringLiteral("Update Progression"), "cpEditConfirm",
                           voiceLeaderTheme().accent, this);
    update_->setDefault(true);
    buttons->addWidget(update_);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(update_, &QPushButton::clicked, this, [this] { update(); });
    connect(fields_->categoryField(), &QComboBox::currentIndexChanged, this, [this] {
        // Shows the area only for the create entry and clears any stale error whenever the choice
        // changes.
        newCategoryArea_->setVisible(creatingCategory());
        setCPError(newCategoryError_, {});
        if (creatingCategory()) newCategory_->setFocus(Qt::OtherFocusReason);
    });
    connect(newCategory_, &QLineEdit::textEdited, this,
            [this] { setCPError(newCategoryError_, {}); });
    fields_->nameField()->setFocus(Qt::OtherFocusReason);
}

bool EditCPModal::creatingCategory() const {
    return fields_->categoryField()->currentText() == createCategoryEntry();
}

// True when no new category is being created. Otherwise the trimmed name must be non-empty, at
// most 35 characters, and must not match any storage category ignoring case, so "rock" is rejected
// when "Rock" exists.
bool EditCPModal::validateNewCategory() {
    if (!creatingCategory()) return true;
    const QString name = newCategory_->text().trimmed();
    QString error;
    if (name.isEmpty())
        error = QStringLiteral("Category name is required");
    else if (name.size() > kMaxCategoryLength)
        error =
            QStringLiteral("Category name must be %1 characters or less").arg(kMaxCategoryLength);
    else if (std::any_of(categories_.begin(), categories_.end(), [&](const QString& existing) {
                 return existing.compare(name, Qt::CaseInsensitive) == 0;
             }))
        error = QStringLiteral("Category already exists");
    setCPError(newCategoryError_, error);
    return error.isEmpty();
}

void EditCPModal::setBusy(bool busy) {
    update_->setEnabled(!busy);
    cancel_->setEnabled(!busy);
    update_->setText(busy ? QStringLiteral("Updating...") : QStringLiteral("Update Progression"));
}

bool EditCPModal::update() {
    // The form is validated before the new-category check and apart from it, so both sets of
    // errors appear in one attempt instead of stopping at the first.
    const bool fieldsGood = fields_->validate();
    if (!validateNewCategory() || !fieldsGood) return false;
    setCPError(failure_, {});
    const FileMetadata info = fields_->metadata();
    // Starting from a copy of the original record keeps every key other than the five metadata
    // fields unchanged.
    Json changed = original_;
    changed["name"] = info.name;
    changed["description"] = info.description;
    changed["author"] = info.author;
    changed["category"] =
        creatingCategory() ? newCategory_->text().trimmed().toStdString() : info.category;
    changed["tags"] = info.tags;
    // Both buttons stay disabled for the duration of the storage call.
    setBusy(true);
    const FileLibraryResult result = storage_.updateCPFile(originalName_, changed, nowMillis());
    setBusy(false);
    // Warnings from the result are reported as toasts whether or not the update succeeded.
    reportCPWarning(result, [this](const QString& message, const QString& type) {
        Q_EMIT toastRequested(message, type);
    });
    // On failure the message appears both in the dialog's failure box and as an error toast, and
    // the dialog stays open for another try.
    if (!result.success) {
        setCPError(failure_, fromStd(result.message));
        Q_EMIT toastRequested(QStringLiteral("Error: ") + fromStd(result.message),
                              QStringLiteral("error"));
        return false;
    }
    Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
    Q_EMIT updated();
    accept();
    return true;
}

int EditCPModal::exec() {
    // The backdrop lives on the stack for the whole modal loop and goes away when exec returns.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

} // namespace quendel::app
