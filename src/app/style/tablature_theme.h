#pragma once

#include <QColor>
#include <QString>

#include <string_view>

namespace quendel::app {

// The look of the Voice Leader's progression tablature: its colours and measures in pixels.
// String buttons and note areas take their colours from the shared shades (shade_colors.h).
struct TablatureTheme {
    // Page and grid
    QColor background{0xff, 0xff, 0xff};
    QColor labelColumn{0xf9, 0xfa, 0xfb};
    QColor headerBackground{0xf3, 0xf4, 0xf6};
    QColor lockedHeaderBackground{0xfe, 0xf3, 0xc7};
    QColor placeholderBackground{0xfe, 0xf2, 0xf2};
    QColor gridLine{0xe5, 0xe7, 0xeb};
    QColor measureLine{0x6b, 0x72, 0x80};
    QColor stringLine{0xd1, 0xd5, 0xdb};
    QColor maskedRow{0xf3, 0xf4, 0xf6};

    // Text
    QColor text{0x11, 0x18, 0x27};
    QColor mutedText{0x6b, 0x72, 0x80};
    QColor badgeText{0x9c, 0xa3, 0xaf};
    QColor analysisText{0x7c, 0x3a, 0xed};
    QColor filteredName{0xb9, 0x1c, 0x1c};
    QColor controlLineText{0x16, 0x65, 0x34};
    QColor placeholderText{0xb9, 0x1c, 0x1c};
    QColor emptyText{0x6b, 0x72, 0x80};

    // Painted buttons
    QColor buttonFace{0xff, 0xff, 0xff};
    QColor buttonBorder{0xd1, 0xd5, 0xdb};
    QColor buttonText{0x37, 0x41, 0x51};
    QColor buttonHover{0xfe, 0xe2, 0xe2};
    QColor buttonPressed{0xfc, 0xa5, 0xa5};
    QColor buttonChecked{0xdc, 0x26, 0x26};
    QColor buttonCheckedText{0xff, 0xff, 0xff};
    QColor buttonDisabledFace{0xf3, 0xf4, 0xf6};
    QColor buttonDisabledText{0xc0, 0xc4, 0xcc};
    QColor favoriteStar{0xd9, 0x77, 0x06};
    QColor hoverOutline{0xdc, 0x26, 0x26};

    // Measures (px)
    int labelColumnWidth = 92;
    int columnWidth = 156;          // notes off
    int columnWidthNotes = 176;     // 'note'
    int columnWidthIntervals = 212; // 'note-interval' and 'note-symbol'
    int rowHeight = 26;
    int bottomPadding = 8;
    int padding = 6;
    int headerLineHeight = 18;
    int buttonHeight = 20;
    int buttonGap = 3;
    int navButtonWidth = 24;
    int stringButtonSize = 18;
    int toggleAllWidth = 28;
    int checkBoxSize = 14;
    int cornerRadius = 4;
    int measureLineWidth = 2;
    int legendSwatch = 12;
    int legendGap = 14;      // between two legend entries
    int smallGap = 4;        // swatch to word, string button to cell, cell edge to text
    int headerGap = 2;       // between the header's lines
    int pressedDarker = 130; // a pressed string button, in QColor::darker's percent
    int pressedCellDarker = 115;

    // Font sizes (pt)
    qreal badgeFont = 7.5;
    qreal nameFont = 10.5;
    qreal textFont = 8.5;
    qreal buttonFont = 8;
    qreal cellFont = 9;
    qreal emptyFont = 11;

    // The column width for a note display mode.
    int columnWidthFor(std::string_view noteDisplayMode) const;
};

const TablatureTheme& tablatureTheme();

// The style of the child buttons above the grid (Reset, Export to PDF, swap, note display and
// the S<id> pills; a pill is checked while its string shows).
QString tablatureToolbarStyleSheet();

} // namespace quendel::app
