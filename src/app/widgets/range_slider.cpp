/*
 * Maps whole-number values to x positions along a track inset by kMargin on each side, and back
 * again, so painting, pressing and dragging share one scale. A press picks the nearer thumb and
 * records it in dragging_; moves then drag that thumb until the release. moveThumb keeps low_ at
 * or below high_ and emits rangeChanged only when an end actually moved, while setRange sets both
 * ends without emitting.
 */
#include "app/widgets/range_slider.h"

#include "app/style/voice_leader_theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quendel::app {

namespace {
// kMargin exceeds kThumbRadius, so a thumb at either end of the track is drawn whole inside the
// widget.
constexpr int kThumbRadius = 11;
constexpr int kMargin = 14;
} // namespace

RangeSlider::RangeSlider(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(std::max(minimum, maximum)), low_(minimum),
      high_(std::max(minimum, maximum)) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(false);
}

void RangeSlider::setRange(int low, int high) {
    low = std::clamp(low, minimum_, maximum_);
    high = std::clamp(high, minimum_, maximum_);
    // Ends given in the wrong order are swapped: setRange(8, 3) gives 3 to 8.
    if (low > high) std::swap(low, high);
    low_ = low;
    high_ = high;
    update();
}

QSize RangeSlider::sizeHint() const {
    return {240, 2 * kThumbRadius + 8};
}
QSize RangeSlider::minimumSizeHint() const {
    return {120, 2 * kThumbRadius + 8};
}

double RangeSlider::xFor(int value) const {
    // A span of at least 1 avoids dividing by zero when minimum equals maximum; every value then
    // maps to the left end of the track.
    const double span = std::max(1, maximum_ - minimum_);
    // Example: a width of 268 leaves a 240-pixel track, so with a range of 0 to 24, value 12 lands
    // at 14 + 120 = 134.
    return kMargin + (width() - 2.0 * kMargin) * (value - minimum_) / span;
}

int RangeSlider::valueAt(double x) const {
    const double span = std::max(1, maximum_ - minimum_);
    // The inverse of xFor, rounded to the nearest value and clamped, so a press in a margin gives
    // an end. x = 134 at width 268 gives 12.
    const double fraction = (x - kMargin) / std::max(1.0, width() - 2.0 * kMargin);
    return std::clamp(minimum_ + static_cast<int>(std::lround(fraction * span)), minimum_,
                      maximum_);
}

QPoint RangeSlider::thumbCentre(bool high) const {
    return {static_cast<int>(std::lround(xFor(high ? high_ : low_))), height() / 2};
}

void RangeSlider::moveThumb(bool high, int value) {
    const int oldLow = low_, oldHigh = high_;
    if (high) {
        high_ = value;
        low_ = std::min(low_, high_); // pushes the other thumb along
    } else {
        low_ = value;
        high_ = std::max(high_, low_);
    }
    // Dragging within one value's width changes nothing, and then nothing is emitted.
    if (low_ != oldLow || high_ != oldHigh) {
        update();
        Q_EMIT rangeChanged(low_, high_);
    }
}

void RangeSlider::mousePressEvent(QMouseEvent* event) {
    const double x = event->position().x();
    const double toLow = std::abs(x - xFor(low_));
    const double toHigh = std::abs(x - xFor(high_));
    // On top of each other, the direction of the drag decides; start with the high thumb when
    // the press is right of them.
    dragging_ = toHigh < toLow || (toHigh == toLow && x > xFor(high_)) ? 1 : 0;
    // The press itself moves the chosen thumb, so a click on the track jumps the nearer thumb
    // there.
    moveThumb(dragging_ == 1, valueAt(x));
}

void RangeSlider::mouseMoveEvent(QMouseEvent* event) {
    // Moves without a press on the slider move no thumb.
    if (dragging_ < 0) return;
    moveThumb(dragging_ == 1, valueAt(event->position().x()));
}

void RangeSlider::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = -1;
}

void RangeSlider::paintEvent(QPaintEvent*) {
    const VoiceLeaderTheme& theme = voiceLeaderTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double y = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(theme.sliderTrack);
    p.drawRoundedRect(QRectF(kMargin, y - 3, width() - 2.0 * kMargin, 6), 3, 3);
    p.setBrush(theme.sliderRange);
    // The selected range is filled between the two thumbs, over the track.
    p.drawRect(QRectF(xFor(low_), y - 3, xFor(high_) - xFor(low_), 6));
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    for (const bool high : {false, true}) {
        const QPointF centre(xFor(high ? high_ : low_), y);
        p.setPen(QPen(theme.sliderRange, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(centre, kThumbRadius, kThumbRadius);
        p.setPen(theme.text);
        // Each thumb's value is centred inside its circle.
        p.drawText(
            QRectF(centre.x() - kThumbRadius, y - kThumbRadius, 2 * kThumbRadius, 2 * kThumbRadius),
            Qt::AlignCenter, QString::number(high ? high_ : low_));
    }
}

} // namespace quendel::app
