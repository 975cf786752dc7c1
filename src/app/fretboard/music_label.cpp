/*
 * Draws one line of music text in one colour at a fixed size: the measured width and line spacing,
 * each rounded up, plus two pixels.
 */
#include "app/fretboard/music_label.h"

#include <QPainter>

#include <cmath>

namespace quendel::app {

MusicLabel::MusicLabel(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent), line_(text, font) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void MusicLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize MusicLabel::sizeHint() const {
    // Rounding up keeps a fractional measured width, say 40.3, from being cut to 40 and clipping
    // the last glyph.
    return QSize(int(std::ceil(line_.width())) + 2, int(std::ceil(line_.lineSpacing())) + 2);
}

void MusicLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color_);
    line_.drawIn(painter, QRectF(rect()), Qt::AlignLeft);
}

} // namespace quendel::app
