/*
 * Builds a progression metadata form and a modal dialog that validates it, turns it into a record
 * through a caller-supplied callback and saves it through CPFileStorage, asking before overwriting
 * a duplicate. CPFormFields owns the field widgets, their length limits and the per-field error
 * labels. SaveCPModal owns the buttons, a failure box and a kept Form of description, author,
 * category and tags; the Form is remembered after a successful save and cleared on cancel.
 * resetFields refills the fields from defaultName_ and the Form at construction, on setForm, on a
 * non-spontaneous show and on reject. Outcomes leave as toastRequested signals and saved(name).
 */
#include "app/voiceleader/save_cp_dialog.h"

#include "app/dialogs/confirmation_modal.h"
#include "app/style/voice_leader_theme.h"
#include "app/widgets/backdrop.h"
#include "app/widgets/view_parts.h"

#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {
namespace {

QString errorColour() {
    // The theme's stop colour as a colour-name string, for use inside style sheets.
    return voiceLeaderTheme().stop.name();
}

// A field's caption, with the red "*" of a required field and a muted hint after it.
QHBoxLayout* caption(const QString& text, QWidget* parent, bool required = false,
                     const QString& hint = {}) {
    // The row is returned unparented; the caller adds it to its layout.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(plainLabel(text, parent, fieldLabelStyle()));
    if (required) {
        QLabel* star =
            plainLabel(QStringLiteral("*"), parent,
                       QStringLiteral("font-weight: 700; color: %1;").arg(errorColour()));
        star->setObjectName("requiredMark");
        row->addWidget(star);
    }
    if (!hint.isEmpty())
        row->addWidget(plainLabel(
            hint, parent, QStringLiteral("color: %1;").arg(voiceLeaderTheme().mutedText.name())));
    row->addStretch(1);
    return row;
}

// An empty result means the length is fine, and callers test isEmpty(); length 61 with max 60
// gives "Name must be 60 characters or less".
QString tooLong(const char* field, qsizetype length, int max) {
    return length > max ? QStringLiteral("%1 must be %2 characters or less")
                              .arg(QLatin1String(field))
                              .arg(max)
                        : QString();
}

} // namespace

QLabel* cpFieldError(const QString& objectName, QWidget* parent) {
    QLabel* label = plainLabel(QString(), parent, QStringLiteral("color: %1;").arg(errorColour()));
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // Stays hidden until setCPError gives it non-empty text.
    label->hide();
    return label;
}

QLabel* cpFailureBox(const QString& objectName, QWidget* parent) {
    QColor tint = voiceLeaderTheme().stop;
    // Alpha 24 out of 255 gives a faint background tint of the error colour.
    tint.setAlpha(24);
    QLabel* label = cpFieldError(objectName, parent);
    // Replaces the colour-only style sheet set by cpFieldError with a bordered, padded box.
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border: 1px solid "
                       "%1; border-radius: 6px; padding: 8px 10px; }")
            .arg(errorColour())
            .arg(tint.red())
            .arg(tint.green())
            .arg(tint.blue())
            .arg(tint.alpha()));
    return label;
}

void setCPError(QLabel* label, const QString& message) {
    label->setText(message);
    // An empty message hides the label, so clearing an error means passing an empty string.
    label->setVisible(!message.isEmpty());
}

void reportCPWarning(const FileLibraryResult& result,
                     const std::function<void(const QString&, const QString&)>& toast) {
    // Only the warning toast is sent here; success and error toasts are left to the caller.
    if (result.warning) toast(fromStd(*result.warning), QStringLiteral("warning"));
}

// ---- The fields ----

CPFormFields::CPFormFields(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);

    layout_->addLayout(caption(QStringLiteral("Name"), this, true));
    name_ = new QLineEdit(this);
    name_->setObjectName("cpNameField");
    name_->setPlaceholderText(QStringLiteral("Enter progression name"));
    name_->setMaxLength(kMaxNameLength);
    layout_->addWidget(name_);
    nameError_ = cpFieldError("cpNameError", this);
    layout_->addWidget(nameError_);

    layout_->addSpacing(6);
    layout_->addLayout(caption(QStringLiteral("Description"), this));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("cpDescriptionField");
    description_->setPlaceholderText(QStringLiteral("Brief description of the progression"));
    description_->setTabChangesFocus(true);
    // Room for three lines, plus the document margin above and below, plus 14 pixels.
    description_->setFixedHeight(3 * description_->fontMetrics().lineSpacing() +
                                 2 * static_cast<int>(description_->document()->documentMargin()) +
                                 14);
    // Typing stops at the limit: what goes over is taken back from just before the cursor,
    // where it was typed or pasted.
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        // characterCount includes the document's trailing paragraph separator, hence the -1.
        const int excess =
            static_cast<int>(description_->document()->characterCount()) - 1 - descriptionLimit_;
        if (excess <= 0) return;
        QTextCursor cursor = description_->textCursor();
        // With limit 500, pasting 10 characters that end at position 300 gives excess 10 and
        // removes 290 to 300. The max keeps the start at 0 or above when the cursor is nearer the
        // start than the excess.
        const int end = std::max(cursor.position(), excess);
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Stops the removal from re-entering this handler and the error-clearing handler.
        const QSignalBlocker block(description_);
        cursor.removeSelectedText();
        description_->setTextCursor(cursor);
    });
    layout_->addWidget(description_);
    descriptionError_ = cpFieldError("cpDescriptionError", this);
    layout_->addWidget(descriptionError_);

    layout_->addSpacing(6);
    layout_->addLayout(caption(QStringLiteral("Author"), this));
    author_ = new QLineEdit(this);
    author_->setObjectName("cpAuthorField");
    author_->setPlaceholderText(QStringLiteral("Your name"));
    author_->setMaxLength(kMaxAuthorLength);
    layout_->addWidget(author_);
    authorError_ = cpFieldError("cpAuthorError", this);
    layout_->addWidget(authorError_);

    layout_->addSpacing(6);
    layout_->addLayout(caption(QStringLiteral("Category"), this));
    category_ = new QComboBox(this);
    category_->setObjectName("cpCategoryField");
    layout_->addWidget(category_);
    // Layout index just after the category box. addBelowCategory inserts there and increments it,
    // so several inserted widgets keep their call order.
    belowCategory_ = layout_->count();

    layout_->addSpacing(6);
    layout_->addLayout(
        caption(QStringLiteral("Tags"), this, false, QStringLiteral("(comma-separated)")));
    tags_ = new QLineEdit(this);
    tags_->setObjectName("cpTagsField");
    tags_->setPlaceholderText(QStringLiteral("jazz, ballad, practice"));
    tags_->setMaxLength(kMaxTagsLength);
    layout_->addWidget(tags_);
    tagsError_ = cpFieldError("cpTagsError", this);
    layout_->addWidget(tagsError_);

    // A field's complaint goes as soon as the user changes it.
    connect(name_, &QLineEdit::textEdited, this, [this] { setCPError(nameError_, {}); });
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this] { setCPError(descriptionError_, {}); });
    connect(author_, &QLineEdit::textEdited, this, [this] { setCPError(authorError_, {}); });
    connect(tags_, &QLineEdit::textEdited, this, [this] { setCPError(tagsError_, {}); });
}

void CPFormFields::setName(const QString& name) {
    // Raises the limit to fit a longer given value, so setText does not cut it off; validate still
    // reports it as too long. With limit L and a longer name of length n, the limit becomes n.
    name_->setMaxLength(std::max(kMaxNameLength, static_cast<int>(name.size())));
    name_->setText(name);
}

void CPFormFields::setDescription(const QString& description) {
    // Same rule as setName, using the limit that the textChanged handler enforces.
    descriptionLimit_ = std::max(kMaxDescriptionLength, static_cast<int>(description.size()));
    description_->setPlainText(description);
}

void CPFormFields::setAuthor(const QString& author) {
    author_->setMaxLength(std::max(kMaxAuthorLength, static_cast<int>(author.size())));
    author_->setText(author);
}

void CPFormFields::setTags(const QString& tags) {
    tags_->setMaxLength(std::max(kMaxTagsLength, static_cast<int>(tags.size())));
    tags_->setText(tags);
}

void CPFormFields::setCategories(const QStringList& categories, const QString& current) {
    category_->clear();
    category_->addItems(categories);
    // An unknown current category gives indexOf -1, which becomes the first item.
    category_->setCurrentIndex(std::max(static_cast<int>(categories.indexOf(current)), 0));
}

bool CPFormFields::validate() {
    // Checked after trimming, so a name of only spaces counts as missing.
    const QString name = name_->text().trimmed();
    QString nameError;
    if (name.isEmpty())
        nameError = QStringLiteral("Name is required");
    else
        nameError = tooLong("Name", name.size(), kMaxNameLength);
    setCPError(nameError_, nameError);
    const QString descriptionError =
        tooLong("Description", description_->toPlainText().trimmed().size(), kMaxDescriptionLength);
    setCPError(descriptionError_, descriptionError);
    const QString authorError =
        tooLong("Author", author_->text().trimmed().size(), kMaxAuthorLength);
    setCPError(authorError_, authorError);
    // Unlike the other fields, tags are measured untrimmed.
    const QString tagsError = tooLong("Tags", tags_->text().size(), kMaxTagsLength);
    setCPError(tagsError_, tagsError);
    // Every field is checked and its label updated on each call, so all problems show at once.
    return nameError.isEmpty() && descriptionError.isEmpty() && authorError.isEmpty() &&
           tagsError.isEmpty();
}

void CPFormFields::clearErrors() {
    for (QLabel* error : {nameError_, descriptionError_, authorError_, tagsError_})
        setCPError(error, {});
}

FileMetadata CPFormFields::metadata() const {
    FileMetadata metadata;
    metadata.name = name_->text().trimmed().toStdString();
    metadata.description = description_->toPlainText().trimmed().toStdString();
    metadata.author = author_->text().trimmed().toStdString();
    // Pieces are trimmed and empty ones dropped: "jazz, , ballad," gives jazz and ballad.
    for (const QString& part : tags_->text().split(QLatin1Char(','))) {
        const QString tag = part.trimmed();
        if (!tag.isEmpty()) metadata.tags.push_back(tag.toStdString());
    }
    metadata.category = category_->currentText().toStdString();
    return metadata;
}

void CPFormFields::addBelowCategory(QWidget* widget) {
    layout_->insertWidget(belowCategory_++, widget);
}

// ---- The save dialog ----

SaveCPModal::SaveCPModal(CPFileStorage& storage,
                         std::function<Json(const FileMetadata&)> makeRecord,
                         const QString& defaultName, QWidget* parent)
    : QDialog(parent), storage_(storage), makeRecord_(std::move(makeRecord)),
      defaultName_(defaultName) {
    setObjectName("saveCPDialog");
    setWindowTitle(QStringLiteral("Save Chord Progression"));
    setModal(true);
    setMinimumWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    layout->addWidget(
        plainLabel(QStringLiteral("Save Chord Progression"), this, sectionHeadingStyle()));
    failure_ = cpFailureBox("cpSaveFailure", this);
    layout->addWidget(failure_);
    layout->addSpacing(6);
    fields_ = new CPFormFields(this);
    layout->addWidget(fields_);

    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName("cpSaveCancel");
    // Keeps Cancel from becoming the Enter target when it has focus.
    cancel_->setAutoDefault(false);
    cancel_->setStyleSheet(outlinedButtonStyle());
    buttons->addWidget(cancel_);
    save_ = filledButton(QStringLiteral("Save Progression"), "cpSaveConfirm",
                         voiceLeaderTheme().accent, this);
    save_->setDefault(true); // Enter in a line field saves
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &SaveCPModal::reject);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });

    // Fills the fields before the first show.
    resetFields();
}

void SaveCPModal::setForm(const Form& form) {
    form_ = form;
    resetFields();
}

void SaveCPModal::resetFields() {
    // The name always starts from defaultName_; the kept Form does not hold it.
    fields_->setName(defaultName_);
    fields_->setDescription(form_.description);
    fields_->setAuthor(form_.author);
    fields_->setTags(form_.tags);
    QStringList categories;
    for (const std::string& category : storage_.getCPCategories())
        categories << fromStd(category);
    // A kept category that has gone since falls back to the default one.
    fields_->setCategories(categories, categories.contains(form_.category)
                                           ? form_.category
                                           : QString::fromUtf8(CP_DEFAULT_CATEGORY));
    fields_->clearErrors();
    setCPError(failure_, {});
    // Re-enables the buttons in case a save left them disabled.
    setBusy(false);
}

void SaveCPModal::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as un-minimising, and must not
    // wipe what the user typed.
    if (!event->spontaneous()) {
        resetFields();
        fields_->nameField()->setFocus(Qt::OtherFocusReason);
        // Selecting the default name lets typing replace it.
        fields_->nameField()->selectAll();
    }
    QDialog::showEvent(event);
}

void SaveCPModal::setBusy(bool busy) {
    save_->setEnabled(!busy);
    cancel_->setEnabled(!busy);
    save_->setText(busy ? QStringLiteral("Saving...") : QStringLiteral("Save Progression"));
}

bool SaveCPModal::save() {
    // On an invalid form, the field errors are shown and nothing is saved.
    if (!fields_->validate()) return false;
    setCPError(failure_, {});
    const auto toast = [this](const QString& message, const QString& type) {
        Q_EMIT toastRequested(message, type);
    };
    const FileMetadata info = fields_->metadata();
    // The storage calls run synchronously, so the buttons are disabled only around each call.
    setBusy(true);
    const Json record = makeRecord_(info);
    const FileLibraryResult result = storage_.saveCPFile(record);
    setBusy(false);
    // A warning toast goes out whether or not the save succeeded.
    reportCPWarning(result, toast);
    if (result.success) {
        finish(result, record);
        return true;
    }
    // A duplicate name asks first; declining leaves the dialog open with its contents.
    if (result.isDuplicate) {
        const bool overwrite = ConfirmationModal::ask(
            this, QStringLiteral("Overwrite Existing File?"),
            {{QStringLiteral(
                  "A progression named \"%1\" already exists. Do you want to overwrite it?")
                  .arg(fromStd(info.name))}},
            QStringLiteral("Overwrite"), QStringLiteral("Cancel"));
        if (!overwrite) return false;
        setBusy(true);
        const FileLibraryResult replaced = storage_.saveOrOverwriteCPFile(record);
        setBusy(false);
        reportCPWarning(replaced, toast);
        // A failed overwrite is reported only by toast; the failure box stays empty.
        if (!replaced.success) {
            toast(QStringLiteral("Error: ") + fromStd(replaced.message), QStringLiteral("error"));
            return false;
        }
        finish(replaced, record);
        return true;
    }
    // Any other failure shows in both the failure box and a toast, and the dialog stays open.
    setCPError(failure_, fromStd(result.message));
    toast(QStringLiteral("Error: ") + fromStd(result.message), QStringLiteral("error"));
    return false;
}

void SaveCPModal::finish(const FileLibraryResult& result, const Json& record) {
    Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
    // Remembers every field but the name for the next opening, until a cancel clears it.
    form_.description = fields_->descriptionField()->toPlainText().trimmed();
    form_.author = fields_->authorField()->text().trimmed();
    form_.category = fields_->categoryField()->currentText();
    form_.tags = fields_->tagsField()->text().trimmed();
    const auto name = record.find("name");
    // The saved name comes from the record's "name" string when there is one, else from the form.
    Q_EMIT saved(name != record.end() && name->is_string() ? fromStd(name->get<std::string>())
                                                           : fromStd(fields_->metadata().name));
    accept();
}

void SaveCPModal::reject() {
    // Cancelling forgets the kept Form and refills the fields before the dialog closes.
    form_ = {};
    resetFields();
    QDialog::reject();
}

int SaveCPModal::exec() {
    // The backdrop lives for as long as the modal loop runs and goes when exec returns.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

} // namespace quendel::app
