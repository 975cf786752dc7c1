#pragma once

#include "core/backup/copedent_id_migration.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace quendel::app {

class FrameModel;

// Finds what the store keeps under copedent ids that were changed and moves it to the new ids,
// in four steps: scan, preview, apply (after an automatic backup), verify.
class CopedentIdMigrationDialog : public QDialog {
    Q_OBJECT
public:
    CopedentIdMigrationDialog(FrameModel& model, QWidget* parent = nullptr);

    int exec() override;

    void scan();
    void preview();
    void applyMigration();
    void verify();
    void createBackup();

private:
    QWidget* step(const QString& title, QPushButton* action, QWidget* results);
    void showScan(const MigrationScan& scan);

    FrameModel& model_;
    std::optional<MigrationScan> scan_;
    QPushButton* scanButton_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* verifyButton_ = nullptr;
    QWidget* scanResults_ = nullptr;
    QVBoxLayout* scanLayout_ = nullptr;
    QLabel* previewResults_ = nullptr;
    QLabel* applyResults_ = nullptr;
    QLabel* verifyResults_ = nullptr;
};

} // namespace quendel::app
