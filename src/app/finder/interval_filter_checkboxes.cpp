#include "app/finder/interval_filter_checkboxes.h"

#include "app/style/music_font.h"
#include "core/finder/interval_filters.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include <algorithm>

namespace quendel::app {

IntervalFilterCheckboxes::IntervalFilterCheckboxes(QWidget* parent) : QWidget(parent) {
    setObjectName("intervalFilterCheckboxes");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addStretch(1);
    layout->addStretch(1);
}

void IntervalFilterCheckboxes::setIntervals(const std::vector<int>& pitchClasses,
                                            const std::vector<int>& active,
                                            const std::string& chordType,
                                            const std::string& displayMode) {
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    if (pitchClasses != pitchClasses_) {
        for (QCheckBox* box : boxes_)
            delete box;
        boxes_.clear();
        pitchClasses_ = pitchClasses;
        for (int pc : pitchClasses_) {
            auto* box = new QCheckBox(this);
            box->setCursor(Qt::PointingHandCursor);
            box->setFont(musicTextFont(box->font()));
            box->setStyleSheet("QCheckBox { font-size: 14px; font-weight: 600; spacing: 6px; }");
            // Clicks report the pitch class; the tick follows the owner's record.
            connect(box, &QCheckBox::clicked, this, [this, pc] { Q_EMIT intervalToggled(pc); });
            layout->insertWidget(layout->count() - 1, box);
            boxes_.push_back(box);
        }
    }
    for (std::size_t i = 0; i < pitchClasses_.size(); ++i) {
        const int pc = pitchClasses_[i];
        QCheckBox* box = boxes_[int(i)];
        const QString label =
            QString::fromStdString(intervalFilterLabel(pc, chordType, displayMode));
        box->setText(label);
        box->setToolTip(QString::fromStdString(intervalFilterTooltip(label.toStdString())));
        const QSignalBlocker block(box);
        box->setChecked(std::find(active.begin(), active.end(), pc) != active.end());
    }
}

QCheckBox* IntervalFilterCheckboxes::checkBox(int pitchClass) const {
    for (std::size_t i = 0; i < pitchClasses_.size(); ++i)
        if (pitchClasses_[i] == pitchClass) return boxes_[int(i)];
    return nullptr;
}

} // namespace quendel::app
