#pragma once

#include "core/voiceleader/radial_wheel.h"

#include <QColor>
#include <QString>

namespace quendel::app {

// The look of the Voice Leader's radial chord menu.

struct WheelColours {
    QColor fill;
    QColor hoverFill;
    QColor border;
    QColor text;
};

struct RadialMenuTheme {
    QColor dim;            // over the view behind the menu
    qreal borderWidth;     // segment and centre outlines, wheel units
    qreal labelPixelSize;  // chord names, wheel units
    qreal centrePixelSize; // the centre's two-line texts, wheel units
    QColor centreDivider;  // the line between the centre's halves
    qreal centreDividerWidth;
    WheelColours moreChords;
    WheelColours erase;
    OverlaySizes overlay; // panel width, margins and gap in pixels (panel height is measured)
};

const RadialMenuTheme& radialMenuTheme();

// The colours of a ring segment in its role.
const WheelColours& segmentColours(SegmentRole role);

// The side panel's style sheet. It styles these object names: the panel "radialMenuPanel",
// labels "radialMenuHeading", "radialMenuSection", "radialMenuStatus", "radialMenuHint", and the
// buttons "radialMenuCopy", "radialMenuPaste", "radialMenuClose".
QString radialMenuPanelStyleSheet();

} // namespace quendel::app
