#pragma once

#include "core/copedent/copedent_library.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quendel::app {

// Asks what to do when an imported item has the name of one already in the library: skip it,
// replace the existing one, or import it under a new name.
// Which choices the conflict dialog offers.
struct ConflictOptions {
    bool skip = true;
    bool replace = true;
    bool rename = true;
};

class ConflictResolutionDialog : public QDialog {
    Q_OBJECT
public:
    using Options = ConflictOptions;

    // `type` is 'copedent', 'cpFile', 'vlFile' or 'favorite'.
    ConflictResolutionDialog(QWidget* parent, const QString& type, const ConflictItem& existing,
                             const ConflictItem& importing, Options options = {});

    // Shows the dialog; nothing when the user cancels.
    static std::optional<ConflictChoice> ask(QWidget* parent, const QString& type,
                                             const ConflictItem& existing,
                                             const ConflictItem& importing, Options options = {});

    // The answer after "Continue" (the rename text trimmed).
    ConflictChoice choice() const;

    QRadioButton* skipChoice() const { return skip_; }
    QRadioButton* replaceChoice() const { return replace_; }
    QRadioButton* renameChoice() const { return rename_; }
    QLineEdit* newNameField() const { return newName_; }
    QPushButton* continueButton() const { return continue_; }

    int exec() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // 'Copedent', 'Chord Progression', 'Voice Leader File', 'Favorite Chord' or 'Item'.
    static QString typeLabel(const QString& type);

private:
    void updateContinue();

    QString existingName_;
    QRadioButton* skip_ = nullptr;
    QRadioButton* replace_ = nullptr;
    QRadioButton* rename_ = nullptr;
    QLineEdit* newName_ = nullptr;
    QPushButton* continue_ = nullptr;
};

} // namespace quendel::app
