/*
 * Maps each Shade to a flat colour, a fill brush and a border colour. Only YellowToIndigo fills
 * with a gradient, from yellow at the area's left edge to indigo at its right; its flat colour is
 * a single mixed tone. The light shades and the gradient have their own borders; every other shade
 * takes its colour darkened.
 */
#include "app/fretboard/shade_colors.h"

#include <QLinearGradient>

namespace quendel::app {

namespace {
const QColor GRADIENT_START(0xfe, 0xf0, 0x8a); // yellow
const QColor GRADIENT_END(0xc7, 0xd2, 0xfe);   // indigo
} // namespace

QColor shadeColor(Shade shade) {
    switch (shade) {
    case Shade::White:
        return QColor(0xff, 0xff, 0xff);
    case Shade::Black:
        return QColor(0x00, 0x00, 0x00);
    case Shade::NearBlack:
        return QColor(0x11, 0x18, 0x27);
    case Shade::DarkGrey:
        return QColor(0x37, 0x41, 0x51);
    case Shade::LightGrey:
        return QColor(0xe5, 0xe7, 0xeb);
    case Shade::Grey:
        return QColor(0x9c, 0xa3, 0xaf);
    case Shade::Red:
        return QColor(0xef, 0x44, 0x44);
    case Shade::Blue:
        return QColor(0x3b, 0x82, 0xf6);
    case Shade::Green:
        return QColor(0x22, 0xc5, 0x5e);
    case Shade::LightGreen:
        return QColor(0xdc, 0xfc, 0xe7);
    case Shade::DarkGreen:
        return QColor(0x16, 0x65, 0x34);
    case Shade::Yellow:
        return QColor(0xfa, 0xcc, 0x15);
    case Shade::LightYellow:
        return QColor(0xfe, 0xf9, 0xc3);
    case Shade::DarkYellow:
        return QColor(0x85, 0x4d, 0x0e);
    case Shade::Indigo:
        return QColor(0x63, 0x66, 0xf1);
    case Shade::LightIndigo:
        return QColor(0xe0, 0xe7, 0xff);
    case Shade::DarkIndigo:
        return QColor(0x37, 0x30, 0xa3);
    case Shade::YellowToIndigo:
        return QColor(0xe2, 0xe1, 0xc4);
    }
    // Reached only by a value that matches no case above; it gives mid grey.
    return QColor(0x80, 0x80, 0x80);
}

QBrush shadeBrush(Shade shade, const QRectF& area) {
    if (shade != Shade::YellowToIndigo) return QBrush(shadeColor(shade));
    // The stops sit on the given area's edges, so the brush lines up only when it fills that same
    // area.
    QLinearGradient gradient(area.topLeft(), area.topRight());
    gradient.setColorAt(0, GRADIENT_START);
    gradient.setColorAt(1, GRADIENT_END);
    return QBrush(gradient);
}

QColor shadeBorder(Shade shade) {
    switch (shade) {
    case Shade::LightGreen:
        return QColor(0x86, 0xef, 0xac);
    case Shade::LightYellow:
        return QColor(0xfd, 0xe0, 0x47);
    case Shade::LightIndigo:
        return QColor(0xa5, 0xb4, 0xfc);
    case Shade::YellowToIndigo:
        return QColor(0xa5, 0xb4, 0xfc);
    default:
        // darker(125) divides the brightness by 1.25, so a shade keeps its hue with 80% of its
        // value.
        return shadeColor(shade).darker(125);
    }
}

} // namespace quendel::app
