#pragma once

#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace quendel::app {

// Draws a painter's layout at `layoutWidth` scaled to fit `target`, keeping its proportions;
// answers the rectangle it covers.
template <typename Painter>
QRectF paintScaledInto(const Painter& source, QPainter& painter, const QRectF& target,
                       qreal layoutWidth) {
    const auto l = source.layout(layoutWidth);
    const qreal scale = std::min(target.width() / l.width, target.height() / l.height);
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    source.paint(painter, l);
    painter.restore();
    return QRectF(target.topLeft(), QSizeF(l.width * scale, l.height * scale));
}

} // namespace quendel::app
