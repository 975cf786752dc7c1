#include "app/copedent/copedent_manager_panel.h"

#include "app/frame/frame_model.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quendel::app {

CopedentManagerPanel::CopedentManagerPanel(FrameModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName("copedentManager");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* label = new QLabel("Current Copedent:", this);
    label->setStyleSheet("font-weight: 600;");
    selector_ = new QComboBox(this);
    selector_->setObjectName("copedentSelector");
    selector_->setMinimumWidth(280);
    row->addWidget(label);
    row->addWidget(selector_);
    row->addStretch();
    layout->addLayout(row);

    connect(selector_, &QComboBox::activated, this, [this](int index) {
        if (rebuilding_) return;
        const QString id = selector_->itemData(index).toString();
        for (const auto& c : model_.frame().allCopedents()) {
            if (QString::fromStdString(c.id) == id) {
                model_.frame().selectCopedent(c);
                return;
            }
        }
    });
    connect(&model_, &FrameModel::changed, this, [this](FrameChange change) {
        if (change == FrameChange::SelectedCopedent || change == FrameChange::CustomCopedents)
            rebuild();
    });
    rebuild();
}

void CopedentManagerPanel::rebuild() {
    rebuilding_ = true;
    selector_->clear();
    const auto& frame = model_.frame();
    for (const auto& c : frame.allCopedents()) {
        const QString name = QString::fromStdString(c.name);
        selector_->addItem(c.isCustom() ? name : "Def - " + name, QString::fromStdString(c.id));
    }
    selector_->setCurrentIndex(
        selector_->findData(QString::fromStdString(frame.selectedCopedent.id)));
    rebuilding_ = false;
}

} // namespace quendel::app
