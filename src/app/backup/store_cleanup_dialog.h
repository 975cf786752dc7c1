#pragma once

#include "core/backup/store_cleanup.h"
#include "core/util/json.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quendel::app {

class FrameModel;

// Pieces both maintenance dialogs use.
namespace maintenance {

// A notice or a yes/no question in plain text.
void showNotice(QWidget* parent, const QString& text);
bool askQuestion(QWidget* parent, const QString& text);

// Where automatic backups of the model's store go; nothing for a store kept in memory.
std::optional<std::filesystem::path> automaticBackupFolder(const FrameModel& model);

// " Automatic backup: <file>" line for an outcome message, or a line saying none was made.
QString automaticBackupLine(const std::optional<std::filesystem::path>& backup);

// Offers to save `backup` (indented 2 spaces) under a name the user picks, suggesting
// `suggestedName`, and shows `doneNotice` once it is written. False when cancelled or failed.
bool saveBackupFile(QWidget* parent, const Json& backup, const QString& suggestedName,
                    const QString& doneNotice);

// A read-only text view in a fixed-pitch font, light text on a dark ground, wrapping lines.
QPlainTextEdit* codeView(const QString& text, QWidget* parent);

} // namespace maintenance

// Shows every key of the store, with the records of the saved libraries, and deletes keys,
// records and favourite collections after asking. Each deletion backs the store up first and
// finds the record again by its name or id, so a list changed meanwhile never loses the wrong
// one.
class StoreCleanupDialog : public QDialog {
    Q_OBJECT
public:
    StoreCleanupDialog(FrameModel& model, QWidget* parent = nullptr);

    int exec() override;

    // Reads the store again and rebuilds the page.
    void refresh();
    void createFullBackup();
    void deleteKey(const QString& key);
    void deleteItem(const StoreItem& item);
    void viewKey(const QString& key);
    void viewItem(const StoreItem& item);

private:
    QWidget* buildPage();
    QWidget* keyCard(const StoreKeyCard& card, QWidget* parent);
    QWidget* itemRow(const StoreItem& item, QWidget* parent);
    void showTextWindow(const QString& title, const QString& heading, const QString& text);

    FrameModel& model_;
    QScrollArea* scroll_ = nullptr;
};

} // namespace quendel::app
