#pragma once

#include "core/copedent/copedent.h"

#include <QDialog>

namespace quendel::app {

// What an imported copedent brought: its name, its information texts and its size.
class ImportSummaryDialog : public QDialog {
    Q_OBJECT
public:
    ImportSummaryDialog(QWidget* parent, const Copedent& copedent);

    static void present(QWidget* parent, const Copedent& copedent);

    int exec() override;
};

} // namespace quendel::app
