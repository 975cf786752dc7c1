/*
 * Draws and drives a five-pointed star toggle button. The setters store the chord, favourite flag,
 * size and disabled flag, and each real change refreshes the tooltip and accessible name and
 * repaints. A click, unless disabled, sets a pulse flag that enlarges the star for 200 ms and then
 * passes the chord and copedent id to the stored toggle callback; an exception thrown by the
 * callback is logged and goes no further. paintEvent builds the star from pixelSize and picks its
 * pen and fill from the disabled, favourite and hover flags, in that order of priority.
 */
#include "app/favorites/star_toggle_button.h"

#include "core/util/log.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace quendel::app {

StarToggleButton::StarToggleButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &StarToggleButton::onClicked);
    // Sets the texts once here because the setters return early on an unchanged value, so
    // setFavorite(false) on a new button would never set them.
    updateTexts();
}

void StarToggleButton::setChord(const FavoriteChordData& chord, const std::string& copedentId) {
    chord_ = chord;
    copedentId_ = copedentId;
}

void StarToggleButton::setFavorite(bool favorite) {
    // Skips the text update and repaint when nothing changes.
    if (favorite == favorite_) return;
    favorite_ = favorite;
    updateTexts();
    update();
}

void StarToggleButton::setStarSize(Size size) {
    if (size == size_) return;
    size_ = size;
    updateGeometry();
    update();
}

void StarToggleButton::setToggleDisabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    // A disabled star shows the plain arrow cursor so it does not look clickable.
    setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    updateTexts();
    update();
}

QString StarToggleButton::stateText() const {
    if (disabled_) return "Favorite toggle disabled";
    return favorite_ ? "Remove from favorites" : "Add to favorites";
}

void StarToggleButton::updateTexts() {
    setToolTip(stateText());
    setAccessibleName(stateText());
}

// Medium, and any value not listed, falls out of the switch to 20.
int StarToggleButton::pixelSize() const {
    switch (size_) {
    case Size::Small:
        return 16;
    case Size::Large:
        return 28;
    case Size::Medium:
        break;
    }
    return 20;
}

QSize StarToggleButton::sizeHint() const {
    // Six pixels of slack leave room for the 1.2× pulse: Large gives 34, and a pulsed Large star
    // spans 2 × 14 × 1.2 = 33.6.
    const int s = pixelSize() + 6;
    return {s, s};
}

void StarToggleButton::onClicked() {
    if (disabled_) return;
    pulsing_ = true;
    update();
    // The timer uses this button as its context, so the reset never runs after the button is gone.
    // The pulse plays even when no toggle is set.
    QTimer::singleShot(200, this, [this] {
        pulsing_ = false;
        update();
    });
    if (!toggle_) return;
    try {
        toggle_(chord_, copedentId_);
    } catch (const std::exception& e) {
        logMessage(std::string("StarToggleButton: Error toggling favorite: ") + e.what());
    }
}

void StarToggleButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StarToggleButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void StarToggleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = pulsing_ ? 1.2 : 1.0;
    // Outer radius is half the pixel size, scaled while pulsing; the inner points sit at 45% of
    // it. Example: Medium gives 10 px outer and 4.5 px inner, or 12 px and 5.4 px while pulsing.
    const double outer = pixelSize() / 2.0 * scale;
    const double inner = outer * 0.45;
    // The top point reaches the full radius, but the lowest points reach only about 0.81 of it. A
    // downward shift of 5% of the radius, 0.5 px for Medium, balances the shape.
    const QPointF centre(width() / 2.0, height() / 2.0 + outer * 0.05);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices 36° apart, starting straight up at -90°. Even steps use the outer radius
        // and odd steps the inner one, which makes five points.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    const QColor yellow("#facc15");
    // Disabled is tested first, so a disabled favourite still draws as a light grey outline.
    if (disabled_) {
        p.setPen(QPen(QColor("#d1d5db"), 1.5));
        p.setBrush(Qt::NoBrush);
    } else if (favorite_) {
        p.setPen(QPen(QColor("#eab308"), 1.5));
        p.setBrush(yellow);
    } else {
        p.setPen(QPen(hovered_ ? yellow : QColor("#9ca3af"), 1.5));
        p.setBrush(Qt::NoBrush);
    }
    p.drawPath(star);
}

} // namespace quendel::app
