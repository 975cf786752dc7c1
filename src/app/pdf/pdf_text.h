#pragma once

#include "core/pdf/chart_layout.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;
class QPaintDevice;

namespace quendel::app {

// Text on chart pages: Helvetica in points (Nimbus Sans, its metric twin, where Helvetica itself
// is not installed), with music symbols from the music font at 1.15 times the text size.

inline constexpr qreal CHART_SYMBOL_SCALE = 1.15;

QFont chartFont(const ChartFont& style);
QColor chartColor(const ChartColor& color);

// A run of characters set in one font: music symbols, or everything else.
struct ChartTextRun {
    QString text;
    QFont font;
    bool symbols = false;
    qreal width = 0;
};

// Splits the text (already in music code points) into runs and measures them on the device.
QVector<ChartTextRun> chartTextRuns(const QString& text, const QFont& font,
                                    const QPaintDevice* device);

// Draws text in the painter's current font and colour with its ASCII accidentals and chord signs
// as music symbols, aligned about x ('left', 'center' or 'right'), on the baseline y. The
// painter's font and pen are as before afterwards. Answers the width drawn.
qreal drawTextWithMusicSymbols(QPainter& painter, const QString& text, qreal x, qreal y,
                               ChartAlign align = ChartAlign::Left);

// The width drawTextWithMusicSymbols would take.
qreal musicTextWidth(const QString& text, const QFont& font, const QPaintDevice* device);

// A text fitted to its room (ChartFit): the lines it is drawn on and their size in points.
struct FittedChartText {
    QStringList lines;
    qreal size = 0;
};
FittedChartText fitChartText(const ChartText& text, const QPaintDevice* device);

// The width of a text in a chart font, with music symbols when asked.
qreal chartTextWidth(const QString& text, const ChartFont& font, bool musicSymbols,
                     const QPaintDevice* device);

// The text cut short with "…" to fit the width; empty when not even "…" fits.
QString elideChartText(const QString& text, const ChartFont& font, bool musicSymbols,
                       qreal maxWidth, const QPaintDevice* device);

// Draws a placed text in its font and colour, fitted to its room when it has one; answers the
// width of its widest line.
qreal drawChartText(QPainter& painter, const ChartText& text);

} // namespace quendel::app
