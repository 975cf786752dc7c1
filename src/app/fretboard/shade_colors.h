#pragma once

#include "core/visualizer/string_colors.h"

#include <QBrush>
#include <QColor>
#include <QRectF>

namespace quendel::app {

// The colour of a shade; for the gradient, its middle.
QColor shadeColor(Shade shade);

// A brush for an area in the shade: the gradient runs from left to right across the area.
QBrush shadeBrush(Shade shade, const QRectF& area);

// A darker edge for an area in the shade.
QColor shadeBorder(Shade shade);

} // namespace quendel::app
