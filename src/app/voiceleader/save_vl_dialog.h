#pragma once

#include "core/util/json.h"
#include "core/voiceleader/file_library_result.h"
#include "core/voiceleader/vl_file.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quendel {
class VLFileStorage;
}

namespace quendel::app {

// "Save VL Arrangement": names the current work and saves it into the file library. Every
// opening starts from the offered name with the other fields empty and the default category.
// A name the library has already is overwritten only when the user confirms it.
class SaveVLModal : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 50;
    static constexpr int kMaxDescriptionLength = 200;
    static constexpr int kMaxAuthorLength = 30;
    static constexpr int kMaxTagsLength = 100;

    // `makeRecord` makes the file record of the current work with the given information.
    SaveVLModal(VLFileStorage& storage, std::function<Json(const FileMetadata&)> makeRecord,
                const QString& defaultName, QWidget* parent = nullptr);

    // The information the fields hold: trimmed, the tags split at commas without empty ones.
    FileMetadata metadata() const;

    // Checks the fields, then saves; false when the dialog stays open.
    bool save();

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* authorField() const { return author_; }
    QComboBox* categoryField() const { return category_; }
    QLineEdit* tagsField() const { return tags_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    int exec() override;

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);
    void saved(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void resetFields();
    bool validate();
    void finish(const FileLibraryResult& result, const Json& record);
    void reportWarning(const FileLibraryResult& result);

    VLFileStorage& storage_;
    std::function<Json(const FileMetadata&)> makeRecord_;
    QString defaultName_;
    QLineEdit* name_ = nullptr;
    QLabel* nameError_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* descriptionError_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLabel* authorError_ = nullptr;
    QComboBox* category_ = nullptr;
    QLineEdit* tags_ = nullptr;
    QLabel* tagsError_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace quendel::app
