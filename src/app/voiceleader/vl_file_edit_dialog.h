#pragma once

#include "core/util/json.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace quendel {
class VLFileStorage;
}

namespace quendel::app {

// "Edit VL File Info": changes the name, description, author, category and tags of a record of
// the Voice Leader file library. The record keeps its place in the library; a name another file
// has (letter case ignored) is refused and nothing changes.
class VLFileEditDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 100;
    static constexpr int kMaxDescriptionLength = 500;
    static constexpr int kMaxAuthorLength = 100;
    static constexpr int kMaxTags = 10;

    VLFileEditDialog(VLFileStorage& storage, const Json& record, QWidget* parent = nullptr);

    // Adds the tag field's trimmed text as a tag when it is new and there is room.
    void addTag();
    void removeTag(const QString& tag);
    const QStringList& tags() const { return tags_; }

    // Checks the fields, then writes the changes; false when the dialog stays open.
    bool saveChanges();

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* authorField() const { return author_; }
    QComboBox* categoryField() const { return category_; }
    QLineEdit* tagField() const { return tagInput_; }
    QPushButton* addTagButton() const { return addTag_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* generalError() const { return generalError_; }
    QLabel* nameError() const { return nameError_; }
    QLabel* tagsError() const { return tagsError_; }
    QLabel* descriptionCounter() const { return descriptionCounter_; }
    QLabel* tagCounter() const { return tagCounter_; }

    int exec() override;

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool validate();
    void rebuildTagChips();
    void updateCounters();

    VLFileStorage& storage_;
    Json original_;
    QString originalName_;
    QStringList tags_;
    QLabel* generalError_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* nameError_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* descriptionCounter_ = nullptr;
    QLabel* descriptionError_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLabel* authorError_ = nullptr;
    QComboBox* category_ = nullptr;
    QWidget* chips_ = nullptr;
    QVBoxLayout* chipRows_ = nullptr;
    QLineEdit* tagInput_ = nullptr;
    QPushButton* addTag_ = nullptr;
    QLabel* tagCounter_ = nullptr;
    QLabel* tagsError_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace quendel::app
