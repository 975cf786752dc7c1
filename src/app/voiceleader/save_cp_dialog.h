#pragma once

#include "core/util/json.h"
#include "core/voiceleader/file_library_result.h"
#include "core/voiceleader/vl_file.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace quendel {
class CPFileStorage;
}

namespace quendel::app {

// The fields a chord progression is described by, shared by the save and edit dialogs: name
// (required), description, author, category and comma-separated tags, each with the red line
// under it that tells what is wrong.
class CPFormFields : public QWidget {
public:
    static constexpr int kMaxNameLength = 50;
    static constexpr int kMaxDescriptionLength = 200;
    static constexpr int kMaxAuthorLength = 30;
    static constexpr int kMaxTagsLength = 100;

    explicit CPFormFields(QWidget* parent = nullptr);

    // Put a text in its field. A longer one than the field takes (a stored record's) stays
    // whole, and the check then asks for a shorter one.
    void setName(const QString& name);
    void setDescription(const QString& description);
    void setAuthor(const QString& author);
    void setTags(const QString& tags);
    // Fills the category choice, selecting `current` (the first entry when it is not listed).
    void setCategories(const QStringList& categories, const QString& current);

    // Shows what is wrong under each field; true when every field is good.
    bool validate();
    void clearErrors();

    // The trimmed texts, the tags split at commas without empty ones, the chosen category.
    FileMetadata metadata() const;

    // A widget shown right under the category choice.
    void addBelowCategory(QWidget* widget);

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* authorField() const { return author_; }
    QComboBox* categoryField() const { return category_; }
    QLineEdit* tagsField() const { return tags_; }
    QLabel* nameError() const { return nameError_; }
    QLabel* descriptionError() const { return descriptionError_; }
    QLabel* authorError() const { return authorError_; }
    QLabel* tagsError() const { return tagsError_; }

private:
    QVBoxLayout* layout_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* nameError_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    int descriptionLimit_ = kMaxDescriptionLength;
    QLabel* descriptionError_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLabel* authorError_ = nullptr;
    QComboBox* category_ = nullptr;
    int belowCategory_ = 0; // where the next widget under the category goes
    QLineEdit* tags_ = nullptr;
    QLabel* tagsError_ = nullptr;
};

// Parts the progression dialogs share.

// The red line under a field (hidden while empty) and the red box of a failed save.
QLabel* cpFieldError(const QString& objectName, QWidget* parent);
QLabel* cpFailureBox(const QString& objectName, QWidget* parent);
void setCPError(QLabel* label, const QString& message);
// Shows a library answer's warning as a warning toast, through `toast`.
void reportCPWarning(const FileLibraryResult& result,
                     const std::function<void(const QString&, const QString&)>& toast);

// "Save Chord Progression": names the current grid and saves it into the progression library.
// Every opening starts from the offered name; description, author, category and tags are those
// of the last successful save (Cancel forgets them). The caller keeps them between dialogs with
// form() and setForm().
class SaveCPModal : public QDialog {
    Q_OBJECT
public:
    // What is kept between openings.
    struct Form {
        QString description;
        QString author;
        QString category;
        QString tags;
        bool operator==(const Form&) const = default;
    };

    // `makeRecord` makes the record of the Voice Leader's grid with the given information.
    SaveCPModal(CPFileStorage& storage, std::function<Json(const FileMetadata&)> makeRecord,
                const QString& defaultName, QWidget* parent = nullptr);

    const Form& form() const { return form_; }
    void setForm(const Form& form);

    // Checks the fields, then saves; false when the dialog stays open.
    bool save();

    CPFormFields* fields() const { return fields_; }
    QLabel* failureBox() const { return failure_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    int exec() override;
    // Closing without saving clears the form.
    void reject() override;

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);
    void saved(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void resetFields();
    void setBusy(bool busy);
    void finish(const FileLibraryResult& result, const Json& record);

    CPFileStorage& storage_;
    std::function<Json(const FileMetadata&)> makeRecord_;
    QString defaultName_;
    Form form_;
    CPFormFields* fields_ = nullptr;
    QLabel* failure_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace quendel::app
