/*
 * Measures, fits and draws the texts of chart pages in points, with music symbols set in the music
 * font and everything else in a Helvetica chart font. Text is first converted to music code
 * points, then chartTextRuns splits it into runs of one font each and measures every run on the
 * given paint device; widths are the sums of those runs, so measuring and drawing agree when both
 * use the same device. fitChartText picks one of three forms: a smaller size on one line, a break
 * onto two lines, or elided lines at the minimum size. drawChartText draws the fitted lines on the
 * baselines from chartTextBaselines and leaves the painter's font and pen as they were.
 */
#include "app/pdf/pdf_text.h"

#include "app/style/music_font.h"
#include "core/theory/symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quendel::app {
namespace {

// The conversion is done before runs are split, so isMusicSymbol tests the converted characters;
// the text goes through std::string and back.
QString toMusicCodePoints(const QString& text) {
    return QString::fromStdString(asciiToUnicodeForPDF(text.toStdString()));
}

// Symbols are 1.15 times the text size, so 10 pt text gets 11.5 pt symbols; hinting is off so
// advances scale with the size instead of snapping to device pixels, which the proportional sizing
// in fitChartText depends on.
QFont symbolFontFor(const QFont& font) {
    QFont symbols(MUSIC_FONT_FAMILY);
    symbols.setPointSizeF(font.pointSizeF() * CHART_SYMBOL_SCALE);
    symbols.setHintingPreference(QFont::PreferNoHinting);
    return symbols;
}

qreal runsWidth(const QVector<ChartTextRun>& runs) {
    qreal width = 0;
    for (const auto& run : runs)
        width += run.width;
    return width;
}

// Takes the font by value and answers a copy with only the size changed.
ChartFont sized(ChartFont font, qreal size) {
    font.size = size;
    return font;
}

const QString ELLIPSIS = QStringLiteral("\u2026");

// Where a caption may break: after a '-' between control names, else at a blank; the break
// that makes the longer line shortest. Empty when there is none.
QStringList twoLines(const QString& text, const ChartFont& font, bool symbols,
                     const QPaintDevice* device) {
    QStringList best;
    qreal bestWidth = 0;
    // Breaks at a dash are tried first; blanks are tried only when no dash gave a break. The loop
    // condition skips separators in the first or last position, so neither line is ever empty. For
    // "A B C", which has no dash, the breaks at 1 and 3 are both measured and the one with the
    // narrower longer line wins.
    for (const QChar separator : {QChar('-'), QChar(' ')}) {
        for (qsizetype at = text.indexOf(separator); at > 0 && at + 1 < text.size();
             at = text.indexOf(separator, at + 1)) {
            // A dash stays at the end of the first line; a blank is dropped from both lines.
            const bool keep = separator == QChar('-');
            const QString first = text.left(keep ? at + 1 : at);
            const QString second = text.mid(at + 1);
            const qreal width = std::max(chartTextWidth(first, font, symbols, device),
                                         chartTextWidth(second, font, symbols, device));
            // The comparison is strict, so when two breaks tie, the earlier one is kept.
            if (best.isEmpty() || width < bestWidth) {
                best = {first, second};
                bestWidth = width;
            }
        }
        if (!best.isEmpty()) break;
    }
    return best;
}

} // namespace

// The SansSerif style hint lets font matching fall back to a sans family when Helvetica is not
// installed; the size is set in fractional points.
QFont chartFont(const ChartFont& style) {
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(style.size);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor chartColor(const ChartColor& color) {
    return QColor(color.r, color.g, color.b);
}

// A new run starts each time isMusicSymbol flips between neighbouring characters, so text whose
// only symbol is its second character gives three runs. Empty text gives no runs and a width of 0.
// Runs are measured only once grouping is complete.
QVector<ChartTextRun> chartTextRuns(const QString& text, const QFont& font,
                                    const QPaintDevice* device) {
    QVector<ChartTextRun> runs;
    const QFont symbols = symbolFontFor(font);
    for (const QChar c : text) {
        const bool symbol = isMusicSymbol(c);
        if (runs.isEmpty() || runs.back().symbols != symbol)
            runs.push_back({QString(), symbol ? symbols : font, symbol, 0});
        runs.back().text += c;
    }
    for (auto& run : runs) {
        const QFontMetricsF metrics(run.font, device);
        run.width = metrics.horizontalAdvance(run.text);
    }
    return runs;
}

qreal musicTextWidth(const QString& text, const QFont& font, const QPaintDevice* device) {
    return runsWidth(chartTextRuns(toMusicCodePoints(text), font, device));
}

// Alignment shifts x by the whole width before anything is drawn; each run is then drawn in its
// own font, and x moves on by that run's measured width.
qreal drawTextWithMusicSymbols(QPainter& painter, const QString& text, qreal x, qreal y,
                               ChartAlign align) {
    const QFont saved = painter.font();
    const QPen savedPen = painter.pen();
    const QVector<ChartTextRun> runs =
        chartTextRuns(toMusicCodePoints(text), saved, painter.device());
    const qreal width = runsWidth(runs);
    if (align == ChartAlign::Right) x -= width;
    if (align == ChartAlign::Center) x -= width / 2;
    for (const auto& run : runs) {
        painter.setFont(run.font);
        painter.drawText(QPointF(x, y), run.text);
        x += run.width;
    }
    painter.setFont(saved);
    painter.setPen(savedPen);
    return width;
}

qreal chartTextWidth(const QString& text, const ChartFont& font, bool musicSymbols,
                     const QPaintDevice* device) {
    // Only the music path converts the text; the plain path measures it exactly as given.
    if (musicSymbols) return musicTextWidth(text, chartFont(font), device);
    return QFontMetricsF(chartFont(font), device).horizontalAdvance(text);
}

QString elideChartText(const QString& text, const ChartFont& font, bool musicSymbols,
                       qreal maxWidth, const QPaintDevice* device) {
    // When music symbols are on, any shortened result comes back in converted code points rather
    // than in the original ASCII.
    if (chartTextWidth(text, font, musicSymbols, device) <= maxWidth) return text;
    // Music symbols take their own font, so the text is shortened a character at a time.
    QString kept = musicSymbols ? toMusicCodePoints(text) : text;
    while (!kept.isEmpty()) {
        kept.chop(1);
        // Trailing blanks are trimmed so the "…" never follows a space.
        const QString candidate = kept.trimmed() + ELLIPSIS;
        if (chartTextWidth(candidate, font, musicSymbols, device) <= maxWidth) return candidate;
    }
    // Reached when every character has been removed: the answer is "…" alone, or empty when even
    // that is too wide.
    return chartTextWidth(ELLIPSIS, font, musicSymbols, device) <= maxWidth ? ELLIPSIS : QString();
}

// Worked case: size 12, maxWidth 100, measured width 150 gives oneLine 8. With minSize 9 that is
// too small, so two lines are tried. With wrapSize 0, wrapSize is 12; if the wider line measures
// 80, 12 × 100 / 80 = 15 and min(12, 15) = 12, which is at least 9, so two lines are drawn at 12.
FittedChartText fitChartText(const ChartText& text, const QPaintDevice* device) {
    const QString content = QString::fromStdString(text.text);
    const ChartFit& fit = text.fit;
    const qreal size = text.font.size;
    // A maxWidth of 0 or less means the text has no room limit, and empty text has nothing to fit;
    // both keep the given size.
    if (fit.maxWidth <= 0 || content.isEmpty()) return {{content}, size};
    const qreal width = chartTextWidth(content, text.font, text.musicSymbols, device);
    if (width <= fit.maxWidth) return {{content}, size};
    // Widths grow with the size, so one measure tells the size that fits.
    const qreal oneLine = size * fit.maxWidth / width;
    // When minSize is 0 it equals the given size, and oneLine is then always smaller, so no
    // shrinking on one line can happen.
    const qreal minSize = fit.minSize > 0 ? fit.minSize : size;
    if (oneLine >= minSize) return {{content}, oneLine};
    if (fit.maxLines >= 2) {
        // wrapSize caps the two-line size but can never raise it above the given size.
        const qreal wrapSize = fit.wrapSize > 0 ? std::min(fit.wrapSize, size) : size;
        const QStringList lines = twoLines(content, text.font, text.musicSymbols, device);
        if (!lines.isEmpty()) {
            const qreal widest =
                std::max(chartTextWidth(lines[0], text.font, text.musicSymbols, device),
                         chartTextWidth(lines[1], text.font, text.musicSymbols, device));
            // The line widths were measured at the given size, so the same proportional rule as
            // oneLine scales them to maxWidth.
            const qreal twoLineSize = std::min(wrapSize, size * fit.maxWidth / widest);
            if (twoLineSize >= minSize) return {lines, twoLineSize};
        }
    }
    // Too long even so: cut short, on two lines where it may break.
    const ChartFont smallest = sized(text.font, minSize);
    QStringList lines;
    if (fit.maxLines >= 2) lines = twoLines(content, smallest, text.musicSymbols, device);
    if (lines.isEmpty()) lines = {content};
    for (QString& line : lines)
        line = elideChartText(line, smallest, text.musicSymbols, fit.maxWidth, device);
    return {lines, minSize};
}

qreal drawChartText(QPainter& painter, const ChartText& text) {
    // Empty text returns before the painter is touched.
    if (text.text.empty()) return 0;
    const QFont saved = painter.font();
    const QPen savedPen = painter.pen();
    const FittedChartText fitted = fitChartText(text, painter.device());
    const ChartFont font = sized(text.font, fitted.size);
    painter.setFont(chartFont(font));
    painter.setPen(chartColor(text.color));
    const std::vector<double> baselines =
        chartTextBaselines(text, static_cast<int>(fitted.lines.size()), fitted.size);
    qreal widest = 0;
    for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
        const QString& line = fitted.lines[i];
        // When there are more lines than baselines, every extra line is drawn on the last
        // baseline.
        const qreal y =
            baselines[std::min<std::size_t>(static_cast<std::size_t>(i), baselines.size() - 1)];
        qreal width = 0;
        if (text.musicSymbols) {
            width = drawTextWithMusicSymbols(painter, line, text.x, y, text.align);
        } else {
            // Plain text is measured with the font just set on the painter, so the alignment shift
            // matches what is drawn.
            width = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(line);
            qreal x = text.x;
            if (text.align == ChartAlign::Right) x -= width;
            if (text.align == ChartAlign::Center) x -= width / 2;
            painter.drawText(QPointF(x, y), line);
        }
        widest = std::max(widest, width);
    }
    painter.setFont(saved);
    painter.setPen(savedPen);
    return widest;
}

} // namespace quendel::app
