#pragma once

#include "app/style/music_font.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace quendel::app {

// A text font for drawings that go to any paint device: sized in pixels of the drawing and
// without hinting, so that a layout measured for the screen also fits in a PDF.
QFont drawingFont(qreal pixelSize, bool bold = false, bool italic = false);

// Chord signs (°, ø, Δ, −) are set 1.15 times the size of the text around them. Accidentals
// keep the text's size: the music font stands them on the baseline as tall as the capitals
// beside them ("G♯4").
inline constexpr qreal MUSIC_SYMBOL_SCALE = 1.15;

// One line of musical text, measured once: letters and digits in the given font, music symbols
// in the music font. Draws as real text on every paint device.
class MusicText {
public:
    MusicText() = default;
    MusicText(const QString& text, const QFont& base);

    // Text without music symbols: every character in the given font (a '+' stays a plus).
    static MusicText plain(const QString& text, const QFont& base);

    // The same text in a smaller font when it is wider than `maxWidth` (down to `minPixelSize`).
    static MusicText fitted(const QString& text, const QFont& base, qreal maxWidth,
                            qreal minPixelSize = 8, bool symbols = true);

    // The text as plain text cut short with "…" to `maxWidth` when it is wider; itself otherwise.
    // For names the player types (control names), which may be long.
    MusicText elided(qreal maxWidth) const;

    // Breaks the text at blanks into lines no wider than `maxWidth` (a single word may be wider).
    static QVector<MusicText> wrapped(const QString& text, const QFont& base, qreal maxWidth,
                                      bool symbols = true);

    const QString& text() const { return text_; }
    const QFont& font() const { return base_; }
    bool isEmpty() const { return text_.isEmpty(); }
    qreal width() const { return width_; }
    qreal ascent() const { return ascent_; }
    qreal descent() const { return descent_; }
    qreal height() const { return ascent_ + descent_; }
    qreal lineSpacing() const { return lineSpacing_; }
    qreal capHeight() const { return capHeight_; }

    // Draws with the start of the baseline at `baseline`, in the painter's pen colour.
    void draw(QPainter& painter, const QPointF& baseline) const;
    // Draws with the capitals centred vertically in the box, aligned left, centred or right;
    // `raise` moves the baseline up by that many pixels.
    void drawIn(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                qreal raise = 0) const;

private:
    MusicText(const QString& text, const QFont& base, bool symbols);

    enum class Kind { Text, Accidental, Symbol };
    struct Run {
        QString text;
        QFont font;
        Kind kind = Kind::Text;
        qreal width = 0;
    };
    QString text_;
    QFont base_;
    QVector<Run> runs_;
    qreal width_ = 0;
    qreal ascent_ = 0;
    qreal descent_ = 0;
    qreal lineSpacing_ = 0;
    qreal capHeight_ = 0;
};

} // namespace quendel::app
