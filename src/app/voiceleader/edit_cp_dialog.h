#pragma once

#include "core/util/json.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quendel {
class CPFileStorage;
}

namespace quendel::app {

class CPFormFields;

// "Edit Chord Progression": changes the name, description, author, category and tags of a
// progression of the library, in its place. The category choice can also name a new category.
class EditCPModal : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCategoryLength = 35;

    EditCPModal(CPFileStorage& storage, const Json& record, QWidget* parent = nullptr);

    // The last entry of the category choice, which asks for a new category's name.
    static QString createCategoryEntry() { return QStringLiteral("+ Create New Category"); }

    // Checks the fields, then writes the changes; false when the dialog stays open.
    bool update();

    CPFormFields* fields() const { return fields_; }
    QWidget* newCategoryArea() const { return newCategoryArea_; }
    QLineEdit* newCategoryField() const { return newCategory_; }
    QLabel* newCategoryError() const { return newCategoryError_; }
    QLabel* failureBox() const { return failure_; }
    QPushButton* updateButton() const { return update_; }
    QPushButton* cancelButton() const { return cancel_; }

    int exec() override;

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);
    void updated();

private:
    bool creatingCategory() const;
    bool validateNewCategory();
    void setBusy(bool busy);

    CPFileStorage& storage_;
    Json original_;
    std::string originalName_;
    QStringList categories_;
    CPFormFields* fields_ = nullptr;
    QWidget* newCategoryArea_ = nullptr;
    QLineEdit* newCategory_ = nullptr;
    QLabel* newCategoryError_ = nullptr;
    QLabel* failure_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* update_ = nullptr;
};

} // namespace quendel::app
