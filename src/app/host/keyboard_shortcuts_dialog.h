#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QTableWidget;

namespace quendel::app {

// Help ▸ Keyboard Shortcuts: a table of what each key does, one row per action.
class KeyboardShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    struct Row {
        QString action;
        QString keys;
    };
    KeyboardShortcutsDialog(const QList<Row>& rows, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_;
};

} // namespace quendel::app
