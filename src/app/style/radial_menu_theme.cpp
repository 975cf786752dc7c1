/*
 * Holds the radial chord menu's fixed look: one theme object with the dim, line and label sizes,
 * the two action colour sets and the overlay sizes, a colour set for each ring segment role, and
 * the side panel's style sheet. Each value is a function-local static built on first use, so the
 * returned references stay valid for the rest of the program.
 */
#include "app/style/radial_menu_theme.h"

namespace quendel::app {

const RadialMenuTheme& radialMenuTheme() {
    // Built once on first call; C++ guarantees this initialisation even when threads call it
    // together.
    static const RadialMenuTheme theme{
        .dim = QColor(17, 24, 39, 150),
        .borderWidth = 2,
        .labelPixelSize = 24,
        .centrePixelSize = 17,
        .centreDivider = QColor("#ffffff"),
        // The line is as wide as the strip where a click picks neither half.
        .centreDividerWidth = 2 * kCentreDividerHalfWidth,
        .moreChords = {QColor("#3b82f6"), QColor("#2563eb"), QColor("#1e40af"), QColor("#ffffff")},
        .erase = {QColor("#dc2626"), QColor("#b91c1c"), QColor("#b91c1c"), QColor("#ffffff")},
        .overlay = {.panelWidth = 320, .panelHeight = 0, .margin = 24, .gap = 32},
    };
    return theme;
}

const WheelColours& segmentColours(SegmentRole role) {
    // Fill, hover fill, border, text. A highlighted segment darkens to its border colour under
    // the mouse; a plain one takes a light blue tint.
    static const QColor white("#ffffff");
    // Each set is built once, so callers may keep the reference they are given.
    static const WheelColours plain{QColor("#f9fafb"), QColor("#dbeafe"), QColor("#d1d5db"),
                                    QColor("#374151")};
    // Like the other highlighted roles, the hover fill and the border share one shade.
    static const WheelColours tonic{QColor("#1d4ed8"), QColor("#1e40af"), QColor("#1e40af"), white};
    static const WheelColours subdominant{QColor("#dc2626"), QColor("#b91c1c"), QColor("#b91c1c"),
                                          white};
    static const WheelColours dominant{QColor("#16a34a"), QColor("#15803d"), QColor("#15803d"),
                                       white};
    static const WheelColours relativeMinor{QColor("#60a5fa"), QColor("#3b82f6"), QColor("#3b82f6"),
                                            white};
    static const WheelColours supertonic{QColor("#f87171"), QColor("#ef4444"), QColor("#ef4444"),
                                         white};
    static const WheelColours mediant{QColor("#4ade80"), QColor("#22c55e"), QColor("#22c55e"),
                                      white};
    static const WheelColours leadingTone{QColor("#f59e0b"), QColor("#d97706"), QColor("#d97706"),
                                          white};
    // SegmentRole::Default breaks out of the switch and falls through to the plain set.
    switch (role) {
    case SegmentRole::Tonic:
        return tonic;
    case SegmentRole::Subdominant:
        return subdominant;
    case SegmentRole::Dominant:
        return dominant;
    case SegmentRole::RelativeMinor:
        return relativeMinor;
    case SegmentRole::Supertonic:
        return supertonic;
    case SegmentRole::Mediant:
        return mediant;
    case SegmentRole::LeadingTone:
        return leadingTone;
    case SegmentRole::Default:
        break;
    }
    // Also returned for any value outside the listed roles.
    return plain;
}

QString radialMenuPanelStyleSheet() {
    // Each selector matches an object name, so a widget is styled only after its objectName is set
    // to that name. The label rules apply only inside the panel. The disabled rule has the same
    // weight as the hover rules and comes after them, so a disabled button keeps its grey colours
    // under the mouse.
    return R"(
#radialMenuPanel { background: #ffffff; border: 1px solid #e5e7eb; border-radius: 12px; }
#radialMenuPanel QLabel { background: transparent; color: #374151; }
#radialMenuHeading { font-size: 18px; font-weight: 700; color: #111827; }
#radialMenuSection { font-size: 14px; font-weight: 600; color: #1f2937; }
#radialMenuStatus { font-size: 13px; color: #4b5563; }
#radialMenuHint { font-size: 12px; color: #6b7280; }
QPushButton#radialMenuCopy, QPushButton#radialMenuPaste, QPushButton#radialMenuClose {
    color: #ffffff; border: none; border-radius: 6px; padding: 7px 10px; font-weight: 600; }
QPushButton#radialMenuCopy { background: #2563eb; }
QPushButton#radialMenuCopy:hover { background: #1d4ed8; }
QPushButton#radialMenuPaste { background: #16a34a; }
QPushButton#radialMenuPaste:hover { background: #15803d; }
QPushButton#radialMenuCopy:disabled, QPushButton#radialMenuPaste:disabled {
    background: #e5e7eb; color: #9ca3af; }
QPushButton#radialMenuClose { background: #4b5563; }
QPushButton#radialMenuClose:hover { background: #374151; }
)";
}

} // namespace quendel::app
