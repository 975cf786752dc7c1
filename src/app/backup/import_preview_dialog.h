#pragma once

#include "core/backup/app_migration_system.h"
#include "core/util/json.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace quendel::app {

// Before a backup file is merged into the store: the file's information, what each kind of
// item will do (new, overwrite, skip, refused) and the conflicts, with "Cancel" and "Import".
class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ImportPreviewDialog(QWidget* parent, const Json& file, const ConflictReport& report);

    // Shows the preview and answers true when the user chooses "Import".
    static bool ask(QWidget* parent, const Json& file, const ConflictReport& report);

    // "1 item", "3 items": a count with its noun in the singular or the plural.
    static QString counted(int count, const QString& singular, const QString& plural);

    QPushButton* importButton() const { return import_; }
    QPushButton* cancelButton() const { return cancel_; }

    int exec() override;

private:
    QPushButton* import_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace quendel::app
