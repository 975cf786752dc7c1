#pragma once

#include <QColor>
#include <QString>

namespace quendel::app {

// The Voice Leader's colours and sizes.
struct VoiceLeaderTheme {
    QColor accent{"#7c3aed"}; // the mode's purple
    QColor text{"#1f2937"};
    QColor mutedText{"#6b7280"};
    QColor border{"#d1d5db"};
    QColor panelBackground{"#ffffff"};
    QColor sliderTrack{"#e5e7eb"};
    QColor sliderRange{"#7c3aed"};
    // The measure grid.
    QColor measureLine{"#374151"};
    QColor beatLine{"#d1d5db"};
    QColor rowRule{"#e5e7eb"};
    QColor playingFill{"#fef9c3"};
    QColor playingBorder{"#eab308"};
    QColor selectedFill{"#ede9fe"};
    QColor pillFill{"#dbeafe"};
    QColor pillBorder{"#93c5fd"};
    QColor pillText{"#1e3a8a"};
    QColor placeholder{"#9ca3af"};
    QColor analysisText{"#7c3aed"};
    QColor clearButton{"#ef4444"};
    int gridRowHeight = 60;
    int minMeasureWidth = 200;
    int measuresPerRow = 4;
    // Buttons.
    QColor play{"#16a34a"};
    QColor stop{"#dc2626"};
    QColor direction{"#4f46e5"};
    QColor favoritesOn{"#9333ea"};
    QColor neutralButton{"#f3f4f6"};
    QColor symbolsOn{"#16a34a"};
    QColor symbolsOff{"#9ca3af"};
    QColor relativeKey{"#9ca3af"};
};

const VoiceLeaderTheme& voiceLeaderTheme();

// The look of a small outlined button and of a filled one in the theme's colours.
QString outlinedButtonStyle();
QString sectionHeadingStyle();
QString fieldLabelStyle();

} // namespace quendel::app
