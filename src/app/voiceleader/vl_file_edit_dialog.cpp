/*
 * Builds and runs a modal form that edits the name, description, author, category and tags of one
 * Voice Leader library record. The constructor fills the fields from the record's JSON and keeps a
 * copy of the whole record and its original name. Tags live in tags_ and are drawn as chips that
 * are rebuilt after each add or remove; an event filter on the tag field turns Enter, comma and a
 * non-empty Tab into addTag. saveChanges validates every field, writes the edited copy to storage
 * under the original name, reports the outcome through toastRequested, and closes only when
 * storage reports success.
 */
#include "app/voiceleader/vl_file_edit_dialog.h"

#include "app/style/voice_leader_theme.h"
#include "app/voiceleader/vl_confirm_dialog.h"
#include "app/widgets/backdrop.h"
#include "app/widgets/view_parts.h"

#include "core/util/clock.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// With four chips per row, the fifth tag starts a second row.
constexpr int kChipsPerRow = 4;

// Gives an empty string when the key is missing or holds a non-string, so a numeric "author" shows
// as an empty field.
QString stringField(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? fromStd(it->get<std::string>()) : QString();
}

} // namespace

// original_ is the base of the saved record, so members the form does not show survive a save.
// originalName_ is the key storage looks the record up by, and the one name the duplicate check
// lets through.
VLFileEditDialog::VLFileEditDialog(VLFileStorage& storage, const Json& record, QWidget* parent)
    : QDialog(parent), storage_(storage), original_(record),
      originalName_(stringField(record, "name")) {
    setObjectName("vlFileEditDialog");
    setWindowTitle(QStringLiteral("Edit VL File Info"));
    setModal(true);
    setMinimumWidth(520);
    const auto& theme = voiceLeaderTheme();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    layout->addWidget(plainLabel(QStringLiteral("Edit VL File Info"), this, sectionHeadingStyle()));
    generalError_ = vlFieldError("vlEditGeneralError", this);
    layout->addWidget(generalError_);

    layout->addSpacing(6);
    layout->addLayout(vlFieldCaption(QStringLiteral("Name"), this, true));
    name_ = new QLineEdit(this);
    name_->setObjectName("vlEditNameField");
    name_->setPlaceholderText(QStringLiteral("Enter file name"));
    name_->setMaxLength(kMaxNameLength);
    name_->setText(originalName_);
    layout->addWidget(name_);
    nameError_ = vlFieldError("vlEditNameError", this);
    layout->addWidget(nameError_);

    layout->addSpacing(6);
    layout->addLayout(vlFieldCaption(QStringLiteral("Description"), this));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("vlEditDescriptionField");
    description_->setPlaceholderText(QStringLiteral("Enter file description"));
    description_->setTabChangesFocus(true);
    // Three text lines plus the document margin above and below plus 14 px. For example, a line
    // spacing of 16 and a margin of 4 give 48 + 8 + 14 = 70 px.
    description_->setFixedHeight(3 * description_->fontMetrics().lineSpacing() +
                                 2 * static_cast<int>(description_->document()->documentMargin()) +
                                 14);
    limitLength(description_, kMaxDescriptionLength);
    description_->setPlainText(stringField(record, "description"));
    layout->addWidget(description_);
    auto* descriptionFoot = new QHBoxLayout;
    descriptionError_ = vlFieldError("vlEditDescriptionError", this);
    descriptionFoot->addWidget(descriptionError_, 1);
    descriptionCounter_ = plainLabel(QString(), this, vlMutedTextStyle());
    descriptionCounter_->setObjectName("vlEditDescriptionCounter");
    descriptionFoot->addWidget(descriptionCounter_, 0, Qt::AlignRight);
    layout->addLayout(descriptionFoot);

    layout->addSpacing(6);
    layout->addLayout(vlFieldCaption(QStringLiteral("Author"), this));
    author_ = new QLineEdit(this);
    author_->setObjectName("vlEditAuthorField");
    author_->setPlaceholderText(QStringLiteral("Enter author name"));
    author_->setMaxLength(kMaxAuthorLength);
    author_->setText(stringField(record, "author"));
    layout->addWidget(author_);
    authorError_ = vlFieldError("vlEditAuthorError", this);
    layout->addWidget(authorError_);

    layout->addSpacing(6);
    layout->addLayout(vlFieldCaption(QStringLiteral("Category"), this));
    category_ = new QComboBox(this);
    category_->setObjectName("vlEditCategoryField");
    // The offered categories are the storage's list, in the storage's order.
    for (const std::string& category : storage_.getAllCategories())
        category_->addItem(fromStd(category));
    QString current = stringField(record, "category");
    // A record without a category is shown under the default category.
    if (current.isEmpty()) current = QString::fromUtf8(kVLDefaultCategory);
    // A category the list does not hold stays the file's until the user picks another.
    if (category_->findText(current) < 0) category_->addItem(current);
    // After the add above, findText always finds current, so the index is never -1.
    category_->setCurrentIndex(category_->findText(current));
    layout->addWidget(category_);

    layout->addSpacing(6);
    auto* tagsCaption = vlFieldCaption(QStringLiteral("Tags"), this);
    tagCounter_ = plainLabel(QString(), this, vlMutedTextStyle());
    tagCounter_->setObjectName("vlEditTagCounter");
    tagsCaption->addWidget(tagCounter_);
    layout->addLayout(tagsCaption);
    chips_ = new QWidget(this);
    chips_->setObjectName("vlEditTagChips");
    chipRows_ = new QVBoxLayout(chips_);
    chipRows_->setContentsMargins(0, 0, 0, 0);
    chipRows_->setSpacing(4);
    layout->addWidget(chips_);
    auto* tagRow = new QHBoxLayout;
    tagInput_ = new QLineEdit(this);
    tagInput_->setObjectName("vlEditTagField");
    tagInput_->setPlaceholderText(QStringLiteral("Add a tag (press Enter or comma)"));
    tagInput_->setMaxLength(static_cast<int>(kMaxFileTagLength));
    // Key presses in the tag field reach eventFilter before the line edit sees them.
    tagInput_->installEventFilter(this);
    tagRow->addWidget(tagInput_, 1);
    addTag_ = new QPushButton(QStringLiteral("Add"), this);
    addTag_->setObjectName("vlEditAddTag");
    // Without this, the Add button would become the default button while it has focus, and Enter
    // would press it instead of Save.
    addTag_->setAutoDefault(false);
    addTag_->setStyleSheet(outlinedButtonStyle());
    tagRow->addWidget(addTag_);
    layout->addLayout(tagRow);
    tagsError_ = vlFieldError("vlEditTagsError", this);
    layout->addWidget(tagsError_);
    // Non-string tags are skipped. Loaded tags are neither deduplicated nor capped, so a record
    // with more than kMaxTags tags first meets the limit in validate.
    if (const auto tags = record.find("tags"); tags != record.end() && tags->is_array())
        for (const Json& tag : *tags)
            if (tag.is_string()) tags_ << fromStd(tag.get<std::string>());

    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName("vlEditCancel");
    cancel_->setAutoDefault(false);
    cancel_->setStyleSheet(outlinedButtonStyle());
    buttons->addWidget(cancel_);
    save_ = filledButton(QStringLiteral("Save Changes"), "vlEditSave", theme.accent, this);
    // As the default button, Save is pressed by Enter in the name and author fields.
    save_->setDefault(true);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] { saveChanges(); });
    connect(addTag_, &QPushButton::clicked, this, &VLFileEditDialog::addTag);
    // A field's complaint goes as soon as the user types in it.
    connect(name_, &QLineEdit::textEdited, this, [this] { setVLFieldError(nameError_, {}); });
    // QPlainTextEdit only offers textChanged. It is connected after setPlainText, so loading the
    // description neither clears an error nor updates the counter.
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        setVLFieldError(descriptionError_, {});
        updateCounters();
    });
    connect(author_, &QLineEdit::textEdited, this, [this] { setVLFieldError(authorError_, {}); });
    connect(tagInput_, &QLineEdit::textEdited, this, [this] { setVLFieldError(tagsError_, {}); });

    // This is the first call to updateCounters, so both counters get their starting text here.
    rebuildTagChips();
    name_->setFocus(Qt::OtherFocusReason);
}

bool VLFileEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tagInput_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Tab adds what is typed; with nothing typed it moves on as usual.
        const bool tab = key->key() == Qt::Key_Tab && !tagInput_->text().trimmed().isEmpty();
        if (enter || tab || key->key() == Qt::Key_Comma) {
            addTag();
            // Swallowing the key keeps the comma out of the field and keeps Enter from reaching
            // the default Save button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void VLFileEditDialog::addTag() {
    const QString tag = tagInput_->text().trimmed();
    // QStringList::contains compares case-sensitively, so "Blues" and "blues" can both be added.
    // An empty or duplicate entry is ignored silently and stays in the field.
    if (tag.isEmpty() || tags_.contains(tag)) return;
    // The duplicate test comes first, so retyping an existing tag at the limit shows no error.
    if (tags_.size() >= kMaxTags) {
        setVLFieldError(tagsError_, QStringLiteral("Maximum %1 tags allowed").arg(kMaxTags));
        return;
    }
    tags_ << tag;
    tagInput_->clear();
    setVLFieldError(tagsError_, {});
    rebuildTagChips();
}

void VLFileEditDialog::removeTag(const QString& tag) {
    tags_.removeAll(tag);
    setVLFieldError(tagsError_, {});
    rebuildTagChips();
}

void VLFileEditDialog::rebuildTagChips() {
    // Every row layout and its items are taken out and deleted. Deleting a layout item does not
    // delete its widget, so the chips are handled separately.
    while (QLayoutItem* row = chipRows_->takeAt(0)) {
        if (QLayout* inner = row->layout())
            while (QLayoutItem* item = inner->takeAt(0)) {
                // A chip's remove button may be the one whose click got us here.
                if (QWidget* chip = item->widget()) {
                    // Hiding removes the chip from view at once; deleteLater frees it only after
                    // the current click handler has returned.
                    chip->hide();
                    chip->deleteLater();
                }
                delete item;
            }
        delete row;
    }
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < tags_.size(); ++i) {
        // For example, with 6 tags a row starts at i = 0 and at i = 4, so tags 4 and 5 share the
        // second row.
        if (i % kChipsPerRow == 0) {
            // The trailing stretch keeps a finished row's chips packed to the left.
            if (row) row->addStretch(1);
            row = new QHBoxLayout;
            row->setSpacing(4);
            chipRows_->addLayout(row);
        }
        const QString tag = tags_[i];
        QFrame* chip = vlTagChip(tag, chips_);
        auto* remove = new QToolButton(chip);
        remove->setObjectName("tagChipRemove");
        remove->setText(QStringLiteral("\u2715"));
        remove->setToolTip(QStringLiteral("Remove tag"));
        remove->setCursor(Qt::PointingHandCursor);
        chip->layout()->addWidget(remove);
        connect(remove, &QToolButton::clicked, this, [this, tag] { removeTag(tag); });
        row->addWidget(chip);
    }
    if (row) row->addStretch(1);
    // With no tags the chip area is hidden, so it leaves no empty gap.
    chips_->setVisible(!tags_.isEmpty());
    updateCounters();
}

void VLFileEditDialog::updateCounters() {
    descriptionCounter_->setText(
        QStringLiteral("%1/%2").arg(description_->toPlainText().size()).arg(kMaxDescriptionLength));
    tagCounter_->setText(QStringLiteral("%1/%2").arg(tags_.size()).arg(kMaxTags));
}

bool VLFileEditDialog::validate() {
    const QString name = name_->text().trimmed();
    QString nameError;
    if (name.isEmpty()) {
        nameError = QStringLiteral("Name is required");
    } else if (name.size() > kMaxNameLength) {
        nameError = QStringLiteral("Name must be %1 characters or less").arg(kMaxNameLength);
    } else if (name != originalName_) {
        const std::string wanted = name.toStdString();
        const std::string original = originalName_.toStdString();
        for (const Json& file : storage_.getSavedVLFiles()) {
            // A record without a name compares as the empty string.
            const std::string other = file.value("name", std::string());
            if (other != original && sameNameIgnoringCase(other, wanted)) {
                nameError = QStringLiteral("A file with the name \"%1\" already exists").arg(name);
                break;
            }
        }
    }
    setVLFieldError(nameError_, nameError);
    // Sets or clears the field's error and reports whether the text was too long.
    const auto tooLong = [](QLabel* error, qsizetype length, int max, const char* field) {
        setVLFieldError(error, length > max ? QStringLiteral("%1 must be %2 characters or less")
                                                  .arg(QLatin1String(field))
                                                  .arg(max)
                                            : QString());
        return length > max;
    };
    // Every check runs even after an earlier one fails, so all faulty fields show their errors at
    // once.
    bool bad = !nameError.isEmpty();
    bad |= tooLong(descriptionError_, description_->toPlainText().trimmed().size(),
                   kMaxDescriptionLength, "Description");
    bad |= tooLong(authorError_, author_->text().trimmed().size(), kMaxAuthorLength, "Author");
    if (tags_.size() > kMaxTags) {
        setVLFieldError(tagsError_, QStringLiteral("Maximum %1 tags allowed").arg(kMaxTags));
        bad = true;
    }
    return !bad;
}

bool VLFileEditDialog::saveChanges() {
    setVLFieldError(generalError_, {});
    if (!validate()) return false;
    // Copying the original keeps the record's other members as they were and replaces only the
    // edited ones.
    Json updated = original_;
    updated["name"] = name_->text().trimmed().toStdString();
    updated["description"] = description_->toPlainText().trimmed().toStdString();
    updated["author"] = author_->text().trimmed().toStdString();
    // The combo box is not editable, so the value is one of the listed categories or the record's
    // own category added in the constructor.
    updated["category"] = category_->currentText().toStdString();
    Json tags = Json::array();
    for (const QString& tag : tags_)
        tags.push_back(tag.toStdString());
    updated["tags"] = std::move(tags);
    // The timestamp is renewed on each save, and the file manager's "Date Modified" order sorts by
    // it.
    updated["timestamp"] = isoTime(nowMillis());

    const QString label = save_->text();
    save_->setText(QStringLiteral("Saving..."));
    save_->setEnabled(false);
    // The storage call runs on the UI thread before the event loop can paint again, so repaint
    // draws "Saving..." now.
    save_->repaint();
    const FileLibraryResult result =
        storage_.updateVLFileInStorage(originalName_.toStdString(), updated);
    save_->setText(label);
    save_->setEnabled(true);

    // A warning is shown whether the update succeeded or not.
    if (result.warning) Q_EMIT toastRequested(fromStd(*result.warning), QStringLiteral("warning"));
    if (!result.success) {
        // On failure the dialog stays open and shows storage's message above the fields.
        setVLFieldError(generalError_, fromStd(result.message));
        return false;
    }
    Q_EMIT toastRequested(fromStd(result.message), QStringLiteral("success"));
    accept();
    return true;
}

int VLFileEditDialog::exec() {
    // The backdrop object exists only for the duration of the modal loop.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

} // namespace quendel::app
