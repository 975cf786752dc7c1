#include "app/pdf/pdf_text.h"

#include "app/style/music_font.h"
#include "core/theory/symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quendel::app {
namespace {

QString toMusicCodePoints(const QString& text) {
    return QString::fromStdString(asciiToUnicodeForPDF(text.toStdString()));
}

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

} // namespace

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

qreal drawChartText(QPainter& painter, const ChartText& text) {
    if (text.text.empty()) return 0;
    const QFont saved = painter.font();
    const QPen savedPen = painter.pen();
    painter.setFont(chartFont(text.font));
    painter.setPen(chartColor(text.color));
    const QString content = QString::fromStdString(text.text);
    qreal width = 0;
    if (text.musicSymbols) {
        width = drawTextWithMusicSymbols(painter, content, text.x, text.y, text.align);
    } else {
        const QFontMetricsF metrics(painter.font(), painter.device());
        width = metrics.horizontalAdvance(content);
        qreal x = text.x;
        if (text.align == ChartAlign::Right) x -= width;
        if (text.align == ChartAlign::Center) x -= width / 2;
        painter.drawText(QPointF(x, text.y), content);
    }
    painter.setFont(saved);
    painter.setPen(savedPen);
    return width;
}

} // namespace quendel::app
