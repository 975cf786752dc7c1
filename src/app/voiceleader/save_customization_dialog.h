#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quendel::app {

// "Save Customization": names the chord's current string states. The name is offered from the
// muted strings and may be at most 50 characters; saving needs a name that is not blank and a
// free slot of the five.
class SaveCustomizationDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 50;

    SaveCustomizationDialog(QWidget* parent, const QString& chordName, const QString& suggestedName,
                            int savedCount, int maxCount = 5);

    // The trimmed name.
    QString name() const;
    QLineEdit* nameField() const { return field_; }
    QPushButton* saveButton() const { return save_; }
    QLabel* counter() const { return counter_; }

private:
    void refresh();

    QLineEdit* field_;
    QLabel* counter_;
    QPushButton* save_;
    bool full_;
};

} // namespace quendel::app
