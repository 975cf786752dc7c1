/*
 * Splits a line of text into runs of neighbouring characters of one kind (plain text, accidentals,
 * other music symbols), each with its own font and measured width, so drawing just steps through
 * the runs from left to right. Accidentals take musicTextFont at the base pixel size, other
 * symbols 1.15 times it; the plain form keeps every character in the base font. Ascent, descent,
 * line spacing and cap height always come from the base font, so vertical placement does not
 * depend on the symbol fonts. Fitting shrinks the font until the line fits, eliding falls back to
 * plain text cut short, and wrapping builds lines word by word.
 */
#include "app/fretboard/music_text.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace quendel::app {

namespace {

// ♭ ♮ ♯ and the double and triple signs; the chord-quality signs (° Ø Δ − +) keep their place.
bool isAccidental(QChar c) {
    static const QString ACCIDENTALS =
        QStringLiteral(u"\u266D\u266E\u266F\u00D7\u00F7\u2021\u2020");
    return ACCIDENTALS.contains(c);
}

qreal pixelSizeOf(const QFont& font) {
    // A font sized in points reports a pixel size of -1, so QFontInfo supplies the pixel size it
    // actually resolves to.
    if (font.pixelSize() > 0) return font.pixelSize();
    return QFontInfo(font).pixelSize();
}

QFont withPixelSize(QFont font, qreal pixels) {
    // A rounded size of 0 or less is not a valid pixel size, so it is held at 1; 0.4 becomes 1,
    // not 0.
    font.setPixelSize(std::max(1, qRound(pixels)));
    return font;
}

} // namespace

QFont drawingFont(qreal pixelSize, bool bold, bool italic) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

MusicText::MusicText(const QString& text, const QFont& base) : MusicText(text, base, true) {}

MusicText MusicText::plain(const QString& text, const QFont& base) {
    return MusicText(text, base, false);
}

MusicText::MusicText(const QString& text, const QFont& base, bool symbols)
    : text_(text), base_(base) {
    const QFontMetricsF baseMetrics(base_);
    ascent_ = baseMetrics.ascent();
    descent_ = baseMetrics.descent();
    lineSpacing_ = baseMetrics.lineSpacing();
    capHeight_ = baseMetrics.capHeight();

    const qreal basePixels = pixelSizeOf(base_);
    QFont symbolFont = withPixelSize(musicTextFont(base_), basePixels * MUSIC_SYMBOL_SCALE);
    symbolFont.setHintingPreference(base_.hintingPreference());
    QFont accidentalFont = withPixelSize(musicTextFont(base_), basePixels);
    accidentalFont.setHintingPreference(base_.hintingPreference());

    for (const QChar c : text_) {
        const Kind kind = !symbols || !isMusicSymbol(c) ? Kind::Text
                          : isAccidental(c)             ? Kind::Accidental
                                                        : Kind::Symbol;
        // A new run starts each time the kind changes: "G♯4" gives a Text run "G", an Accidental
        // run "♯" and a Text run "4".
        if (runs_.isEmpty() || runs_.back().kind != kind) {
            Run run;
            run.kind = kind;
            run.font = kind == Kind::Text         ? base_
                       : kind == Kind::Accidental ? accidentalFont
                                                  : symbolFont;
            runs_.push_back(run);
        }
        runs_.back().text += c;
    }
    for (Run& run : runs_) {
        run.width = QFontMetricsF(run.font).horizontalAdvance(run.text);
        width_ += run.width;
    }
}

MusicText MusicText::elided(qreal maxWidth) const {
    // The result is plain, so any music symbols left after elision are drawn in the base font.
    if (width_ <= maxWidth) return *this;
    return plain(
        QFontMetricsF(base_).elidedText(text_, Qt::ElideRight, std::max<qreal>(maxWidth, 0)),
        base_);
}

MusicText MusicText::fitted(const QString& text, const QFont& base, qreal maxWidth,
                            qreal minPixelSize, bool symbols) {
    MusicText line(text, base, symbols);
    qreal pixels = pixelSizeOf(base);
    // Each step scales by the ratio of allowed to measured width, never below 70%, then takes half
    // a pixel off so that even a ratio near 1 makes progress. Example: 20 px at width 120 against
    // 100 gives 20 × 0.833 − 0.5 = 16.2, set as 16 px. The loop stops at minPixelSize, so the
    // result may still be too wide.
    while (line.width() > maxWidth && pixels > minPixelSize) {
        pixels = std::max(minPixelSize, pixels * std::max(0.7, maxWidth / line.width()) - 0.5);
        line = MusicText(text, withPixelSize(base, pixels), symbols);
    }
    return line;
}

QVector<MusicText> MusicText::wrapped(const QString& text, const QFont& base, qreal maxWidth,
                                      bool symbols) {
    QVector<MusicText> lines;
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    QString current;
    for (const QString& word : words) {
        const QString candidate = current.isEmpty() ? word : current + ' ' + word;
        // Only a non-empty line is closed, so a single word wider than maxWidth stays whole on its
        // own line.
        if (!current.isEmpty() && MusicText(candidate, base, symbols).width() > maxWidth) {
            lines.push_back(MusicText(current, base, symbols));
            current = word;
        } else {
            current = candidate;
        }
    }
    // Empty or all-blank text still yields one empty line.
    if (!current.isEmpty() || lines.isEmpty()) lines.push_back(MusicText(current, base, symbols));
    return lines;
}

void MusicText::draw(QPainter& painter, const QPointF& baseline) const {
    const QFont saved = painter.font();
    qreal x = baseline.x();
    for (const Run& run : runs_) {
        painter.setFont(run.font);
        painter.drawText(QPointF(x, baseline.y()), run.text);
        x += run.width;
    }
    painter.setFont(saved);
}

void MusicText::drawIn(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                       qreal raise) const {
    qreal x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.center().x() - width_ / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() - width_;
    // The baseline goes half the cap height below the box's centre; a centre at y 20 with cap
    // height 10 puts it at 25, then raise lifts it.
    const qreal baseline = box.center().y() + capHeight_ / 2 - raise;
    draw(painter, QPointF(x, baseline));
}

} // namespace quendel::app
