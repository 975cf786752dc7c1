/*
 * Builds the modal that names the current Voice Leader work and saves it into the VL file library,
 * then drives the save through validation, the storage call and an overwrite confirmation. Each
 * non-spontaneous show calls resetFields(), so every opening starts from defaultName_, empty
 * fields and the default category. save() runs validate(), turns metadata() into a record through
 * makeRecord_ and hands it to storage_; a duplicate name leads to a confirmation and a second,
 * overwriting call. finish() is the one success exit: it emits the success toast and saved(), then
 * accepts. Warnings and failures reach the caller only as toastRequested signals.
 */
#include "app/voiceleader/save_vl_dialog.h"

#include "app/style/voice_leader_theme.h"
#include "app/voiceleader/vl_confirm_dialog.h"
#include "app/widgets/backdrop.h"
#include "app/widgets/view_parts.h"

#include "core/voiceleader/vl_file_storage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {

SaveVLModal::SaveVLModal(VLFileStorage& storage,
                         std::function<Json(const FileMetadata&)> makeRecord,
                         const QString& defaultName, QWidget* parent)
    : QDialog(parent), storage_(storage), makeRecord_(std::move(makeRecord)),
      defaultName_(defaultName) {
    setObjectName("saveVLDialog");
    setWindowTitle(QStringLiteral("Save VL Arrangement"));
    setModal(true);
    setMinimumWidth(460);
    const auto& theme = voiceLeaderTheme();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    layout->addWidget(
        plainLabel(QStringLiteral("Save VL Arrangement"), this, sectionHeadingStyle()));

    layout->addSpacing(6);
    layout->addLayout(vlFieldCaption(QStringLiteral("Name"), this, true));
    name_ = new QLineEdit(this);
    name_->setObjectName("vlNameField");
    name_->setPlaceholderText(QStringLiteral("Enter arrangement name"));
    layout->addWidget(name_);
    nameError_ = vlFieldError("vlNameError", this);
    layout->addWidget(nameError_);

    layout->addSpacing(6);
    layout->addLayout(vlFieldCaption(QStringLiteral("Description"), this));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("vlDescriptionField");
    description_->setPlaceholderText(QStringLiteral("Brief description of the arrangement"));
    description_->setTabChangesFocus(true);
    // The height is three text lines, plus the document margin above and below, plus 14 px of
    // padding. With 16 px line spacing and a margin of 4, that is 48 + 8 + 14 = 70 px.
    description_->setFixedHeight(3 * description_->fontMetrics().lineSpacing() +
                                 2 * static_cast<int>(description_->document()->documentMargin()) +
                                 14);
    limitLength(description_, kMaxDescriptionLength);
    layout->addWidget(description_);
    descriptionError_ = vlFieldError("vlDescriptionError", this);
    layout->addWidget(descriptionError_);

    layout->addSpacing(6);
    layout->addLayout(vlFieldCaption(QStringLiteral("Author"), this));
    author_ = new QLineEdit(this);
    author_->setObjectName("vlAuthorField");
    author_->setPlaceholderText(QStringLiteral("Your name"));
    author_->setMaxLength(kMaxAuthorLength);
    layout->addWidget(author_);
    authorError_ = vlFieldError("vlAuthorError", this);
    layout->addWidget(authorError_);

    layout->addSpacing(6);
    layout->addLayout(vlFieldCaption(QStringLiteral("Category"), this));
    category_ = new QComboBox(this);
    category_->setObjectName("vlCategoryField");
    layout->addWidget(category_);

    layout->addSpacing(6);
    layout->addLayout(
        vlFieldCaption(QStringLiteral("Tags"), this, false, QStringLiteral("(comma-separated)")));
    tags_ = new QLineEdit(this);
    tags_->setObjectName("vlTagsField");
    tags_->setPlaceholderText(QStringLiteral("jazz, ballad, practice"));
    tags_->setMaxLength(kMaxTagsLength);
    layout->addWidget(tags_);
    tagsError_ = vlFieldError("vlTagsError", this);
    layout->addWidget(tagsError_);

    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName("vlSaveCancel");
    // Without auto-default, Cancel does not take the default role when it gains focus, so Enter
    // still goes to Save.
    cancel_->setAutoDefault(false);
    cancel_->setStyleSheet(outlinedButtonStyle());
    buttons->addWidget(cancel_);
    save_ = filledButton(QStringLiteral("Save Arrangement"), "vlSaveConfirm", theme.accent, this);
    save_->setDefault(true); // Enter in a line field saves
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The result of save() is dropped here. On success save() has already accepted the dialog, and
    // on failure the dialog stays open.
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    // A field's complaint goes as soon as the user changes it.
    connect(name_, &QLineEdit::textEdited, this, [this] { setVLFieldError(nameError_, {}); });
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this] { setVLFieldError(descriptionError_, {}); });
    connect(author_, &QLineEdit::textEdited, this, [this] { setVLFieldError(authorError_, {}); });
    connect(tags_, &QLineEdit::textEdited, this, [this] { setVLFieldError(tagsError_, {}); });

    // The fields are filled here as well, so they hold their start values before the first show.
    resetFields();
}

void SaveVLModal::resetFields() {
    // A longer offered name (a loaded file's) stays whole; the check then asks for a shorter one.
    name_->setMaxLength(std::max(kMaxNameLength, static_cast<int>(defaultName_.size())));
    name_->setText(defaultName_);
    description_->clear();
    author_->clear();
    tags_->clear();
    category_->clear();
    // The category list is rebuilt from the storage on every reset, so categories added since the
    // last opening appear.
    for (const std::string& category : storage_.getAllCategories())
        category_->addItem(fromStd(category));
    // findText gives -1 when kVLDefaultCategory is not in the list, and std::max then picks the
    // first entry.
    const int standard = category_->findText(QString::fromUtf8(kVLDefaultCategory));
    category_->setCurrentIndex(std::max(standard, 0));
    // Complaints left from a previous opening are cleared too.
    for (QLabel* error : {nameError_, descriptionError_, authorError_, tagsError_})
        setVLFieldError(error, {});
}

void SaveVLModal::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Only a show the program asks for resets the fields, so the user's typing survives the
    // others.
    if (!event->spontaneous()) {
        resetFields();
        name_->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

FileMetadata SaveVLModal::metadata() const {
    FileMetadata metadata;
    metadata.name = name_->text().trimmed().toStdString();
    metadata.description = description_->toPlainText().trimmed().toStdString();
    metadata.author = author_->text().trimmed().toStdString();
    // The tags are split at commas and blank pieces are dropped: "jazz, , ballad," gives jazz and
    // ballad.
    for (const QString& part : tags_->text().split(QLatin1Char(','))) {
        const QString tag = part.trimmed();
        if (!tag.isEmpty()) metadata.tags.push_back(tag.toStdString());
    }
    // The visible category text, which is empty when no category is listed.
    metadata.category = category_->currentText().toStdString();
    return metadata;
}

bool SaveVLModal::validate() {
    const QString name = name_->text().trimmed();
    QString nameError;
    // A name that is empty after trimming and one over 50 characters are both caught. A loaded
    // name longer than 50 can sit in the field because resetFields raised the field's maximum
    // length.
    if (name.isEmpty())
        nameError = QStringLiteral("Name is required");
    else if (name.size() > kMaxNameLength)
        nameError = QStringLiteral("Name must be %1 characters or less").arg(kMaxNameLength);
    setVLFieldError(nameError_, nameError);
    // Sets or clears one field's message and reports whether the length is over the limit.
    const auto tooLong = [](QLabel* error, qsizetype length, int max, const char* field) {
        setVLFieldError(error, length > max ? QStringLiteral("%1 must be %2 characters or less")
                                                  .arg(QLatin1String(field))
                                                  .arg(max)
                                            : QString());
        return length > max;
    };
    bool bad = !nameError.isEmpty();
    // The checks use |= rather than ||, so every one runs and every label is updated even after an
    // earlier failure. Description and author are measured trimmed, tags untrimmed: a description
    // of 201 characters after trimming gives "Description must be 200 characters or less".
    bad |= tooLong(descriptionError_, description_->toPlainText().trimmed().size(),
                   kMaxDescriptionLength, "Description");
    bad |= tooLong(authorError_, author_->text().trimmed().size(), kMaxAuthorLength, "Author");
    bad |= tooLong(tagsError_, tags_->text().size(), kMaxTagsLength, "Tags");
    return !bad;
}

bool SaveVLModal::save() {
    // Invalid input stops here, before makeRecord_ is called, so nothing is built or written.
    if (!validate()) return false;
    const FileMetadata info = metadata();
    const Json record = makeRecord_(info);
    const FileLibraryResult result = storage_.saveVLFileToStorage(record);
    // Any warning is shown before the outcome is checked, so it appears on success and on failure
    // alike.
    reportWarning(result);
    if (result.success) {
        finish(result, record);
        return true;
    }
    // A duplicate name is the one failure that can still end in a save. After the user confirms,
    // the same record goes to saveOrOverwriteVLFileToStorage.
    if (result.isDuplicate) {
        const QString name = fromStd(info.name);
        const bool overwrite = ConfirmationModal::ask(
            this, QStringLiteral("Overwrite Existing File?"),
            {{QStringLiteral("A file named \"%1\" already exists. Do you want to overwrite it?")
                  .arg(name)}},
            QStringLiteral("Overwrite"), QStringLiteral("Cancel"));
        // Declining the overwrite returns false with no toast, and the dialog stays open for a new
        // name.
        if (!overwrite) return false;
        const FileLibraryResult replaced = storage_.saveOrOverwriteVLFileToStorage(record);
        reportWarning(replaced);
        if (!replaced.success) {
            Q_EMIT toastRequested(fromStd(replaced.message), QStringLiteral("error"));
            return false;
        }
        finish(replaced, record);
        return true;
    }
    // A quota error's message is shown as it is; any other failure is prefixed with "Error saving
    // VL file: ".
    if (result.isQuotaError)
        Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("error"));
    else
        Q_EMIT toastRequested(QStringLiteral("Error saving VL file: ") + fromStd(result.message),
                              QStringLiteral("error"));
    return false;
}

void SaveVLModal::finish(const FileLibraryResult& result, const Json& record) {
    Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
    // The announced name comes from the record's "name" when that is a string, since makeRecord_
    // builds the record; otherwise the trimmed field text is used.
    const auto name = record.find("name");
    Q_EMIT saved(name != record.end() && name->is_string() ? fromStd(name->get<std::string>())
                                                           : name_->text().trimmed());
    // accept() comes after both signals, so listeners receive them before the dialog closes.
    accept();
}

void SaveVLModal::reportWarning(const FileLibraryResult& result) {
    if (result.warning) Q_EMIT toastRequested(fromStd(*result.warning), QStringLiteral("warning"));
}

int SaveVLModal::exec() {
    // The backdrop is a local object, so it exists exactly as long as the modal loop and goes when
    // exec() returns.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

} // namespace quendel::app
