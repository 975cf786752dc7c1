/*
 * Builds a read-only dialog that shows the given rows, in order, as a two-column Action and Keys
 * table, with a single Close button.
 */
#include "app/host/keyboard_shortcuts_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendel::app {

KeyboardShortcutsDialog::KeyboardShortcutsDialog(const QList<Row>& rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName("keyboardShortcutsDialog");
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    auto* layout = new QVBoxLayout(this);
    // The row count is fixed from the rows before filling, and each setItem below gives the table
    // ownership of its item.
    table_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    table_->setObjectName("shortcutTable");
    table_->setHorizontalHeaderLabels({QStringLiteral("Action"), QStringLiteral("Keys")});
    table_->verticalHeader()->hide();
    // Editing, selection and focus are all off because the table is only for reading.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    for (int r = 0; r < rows.size(); ++r) {
        table_->setItem(r, 0, new QTableWidgetItem(rows[r].action));
        table_->setItem(r, 1, new QTableWidgetItem(rows[r].keys));
    }
    // Action takes the spare width, while Keys shrinks to its longest text.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    layout->addWidget(table_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close emits rejected, so exec() returns Rejected however the dialog is dismissed.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 640);
}

} // namespace quendel::app
