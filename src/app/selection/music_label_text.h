#pragma once

#include <QString>

class QLabel;

namespace quendel::app {

// Musical text in labels: letters and digits in the label's font, the music symbols in the music
// font, sized so that an accidental stands on the baseline as high as the letter beside it.

// The text as rich text (escaped) for a label whose font is `pixelSize` pixels high.
QString musicRichText(const QString& text, int pixelSize);

// An invisible blank in the accidentals' size and place: ending a line with it sets the line on
// the same baseline and height whether or not the line holds accidentals.
QString musicLineStrut(int pixelSize);

// Shows the text in the label as above, at the label's own font size. The plain text stays
// available through musicLabelPlainText.
void setMusicLabelText(QLabel* label, const QString& text);

// Fixes the label's height to that of `lines` lines holding accidentals, so that lines with and
// without them stand at the same spacing.
void setMusicLineHeight(QLabel* label, int lines = 1);

// The text a label was given through setMusicLabelText (its text() for any other label).
QString musicLabelPlainText(const QLabel* label);

} // namespace quendel::app
