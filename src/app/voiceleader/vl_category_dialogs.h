#pragma once

#include "core/voiceleader/file_library_result.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace quendel {
class VLFileStorage;
}

namespace quendel::app {

// "Add New Category": names a category of the user's for the Voice Leader file library. A blank
// name does nothing; a name the library refuses leaves the dialog open with the reason shown as
// a toast; an added one closes it.
class AddVLCategoryDialog : public QDialog {
    Q_OBJECT
public:
    AddVLCategoryDialog(VLFileStorage& storage, QWidget* parent = nullptr);

    // Adds the trimmed name; true when the category was added (and the dialog accepted).
    bool add();
    // The trimmed name of the category the dialog added; empty until one is.
    const QString& addedName() const { return added_; }

    QLineEdit* nameField() const { return name_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);

private:
    VLFileStorage& storage_;
    QString added_;
    QLineEdit* name_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
};

} // namespace quendel::app
