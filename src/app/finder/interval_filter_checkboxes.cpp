/*
 * Builds the row of interval check boxes for the Chord Finder's filter panel. setIntervals
 * rebuilds the boxes only when the list of pitch classes changes. On every call it relabels each
 * box and sets its tick from `active` with the box's signals blocked. A click only reports the
 * box's pitch class through intervalToggled. checkBox finds a box through the parallel
 * pitchClasses_ and boxes_ lists, whose indexes always match.
 */
#include "app/finder/interval_filter_checkboxes.h"

#include "app/style/music_font.h"
#include "core/finder/interval_filters.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quendel::app {

namespace {

// A check box that draws its own box, so that an unticked interval still reads as a box to
// tick on the white panel, whatever the platform style.
class IntervalCheckBox : public QCheckBox {
public:
    explicit IntervalCheckBox(QWidget* parent) : QCheckBox(parent) {
        QFont f = musicTextFont(font());
        f.setPixelSize(14);
        f.setWeight(QFont::DemiBold);
        setFont(f);
    }

    // Width is the drawn box, the gap, the label and 2 px; height is the taller of box and text
    // plus 4. For example, a 30 px label gives 16 + 6 + 30 + 2 = 54 px wide.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {BOX + GAP + metrics.horizontalAdvance(text()) + 2,
                std::max(BOX, metrics.height()) + 4};
    }
    // Same as sizeHint, so a layout never squeezes the label below its full text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Any point inside the widget, label included, counts as a hit, because the box is painted by
    // hand and not placed by the style.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The square is BOX - 1 wide and vertically centred. The half-pixel offsets put its thin
        // outline on pixel centres.
        const QRectF box(1.5, (height() - BOX) / 2.0 + 0.5, BOX - 1, BOX - 1);
        const QColor blue("#2563eb");
        if (isChecked()) {
            painter.setPen(QPen(blue, 1));
            painter.setBrush(blue);
            painter.drawRoundedRect(box, 3, 3);
            // Tick vertices are fractions of the box, so the tick follows any change to BOX.
            QPainterPath tick;
            tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
            tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
            tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
            painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        } else {
            // The blue hover outline depends on WA_Hover, which setIntervals sets on each box so
            // that hovering repaints it.
            painter.setPen(QPen(QColor(underMouse() ? "#2563eb" : "#9ca3af"), 1.5));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(box, 3, 3);
        }
        painter.setPen(QColor(isChecked() ? "#1f2937" : "#6b7280"));
        painter.setFont(font());
        // The label fills the width right of the box and gap, vertically centred.
        painter.drawText(QRect(BOX + GAP, 0, width() - BOX - GAP, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static constexpr int BOX = 16;
    static constexpr int GAP = 6;
};

} // namespace

IntervalFilterCheckboxes::IntervalFilterCheckboxes(QWidget* parent) : QWidget(parent) {
    setObjectName("intervalFilterCheckboxes");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    // Two stretches keep the boxes centred. Boxes are inserted at count() - 1, so they always land
    // between the stretches.
    layout->addStretch(1);
    layout->addStretch(1);
}

void IntervalFilterCheckboxes::setIntervals(const std::vector<int>& pitchClasses,
                                            const std::vector<int>& active,
                                            const std::string& chordType,
                                            const std::string& displayMode) {
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    // Rebuilds only when the pitch-class list differs, so a relabel or tick change keeps the same
    // widgets.
    if (pitchClasses != pitchClasses_) {
        for (QCheckBox* box : boxes_)
            delete box;
        boxes_.clear();
        pitchClasses_ = pitchClasses;
        for (int pc : pitchClasses_) {
            auto* box = new IntervalCheckBox(this);
            box->setCursor(Qt::PointingHandCursor);
            box->setAttribute(Qt::WA_Hover);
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
        // The label's length changes with the display mode, so the layout must ask for the new
        // size hint.
        box->updateGeometry();
        box->setToolTip(QString::fromStdString(intervalFilterTooltip(label.toStdString())));
        // Blocks the box's signals while the tick is copied from `active`, so the refresh does not
        // notify listeners.
        const QSignalBlocker block(box);
        box->setChecked(std::find(active.begin(), active.end(), pc) != active.end());
    }
}

QCheckBox* IntervalFilterCheckboxes::checkBox(int pitchClass) const {
    for (std::size_t i = 0; i < pitchClasses_.size(); ++i)
        if (pitchClasses_[i] == pitchClass) return boxes_[int(i)];
    // Null for a pitch class that is not in the current list.
    return nullptr;
}

} // namespace quendel::app
