#pragma once

#include "core/pdf/chart_layout.h"
#include "core/pdf/chart_request.h"

#include <QByteArray>
#include <QString>

class QPainter;
class QWidget;

namespace quendel::app {

// The chart documents: A4 portrait pages drawn in points, with result cards, neck diagrams and
// tablature as shapes and real text, and the music font embedded. Documents are built in
// memory; a document that cannot be built throws std::runtime_error.

// Chord charts: result cards six to a page ('diagram'), or tablature four staves to a page.
QByteArray buildChordChartPdf(const ChordChartRequest& request);
// Scale charts: four scale cards to a page.
QByteArray buildScaleChartPdf(const ScaleChartRequest& request);

// Draws one page's header, one tablature page, one card or one scale card (for previews and
// tests as much as for the documents).
void drawHeader(QPainter& painter, const std::vector<ChartText>& header);
void drawTablaturePageGrid(QPainter& painter, const TabPage& page);
void drawChordDiagram(QPainter& painter, const Voicing& voicing, const Copedent& copedent,
                      const ChartRect& cell, const std::string& displayMode);
void drawScaleCard(QPainter& painter, const ScaleExportItem& item, const ChartRect& cell,
                   const std::string& displayMode);

// Asks where to save ("Save PDF As", one "PDF Document" filter) and writes the bytes there
// atomically. False when the user cancels or the write fails.
bool savePdf(const QByteArray& pdf, const QString& defaultFileName, QWidget* parent = nullptr);

// Build and save: true when a file was written.
bool generatePdfFromVoicings(const ChordChartRequest& request, QWidget* parent = nullptr);
bool generateScalesPdf(const ScaleChartRequest& request, QWidget* parent = nullptr);

// The two operations for the frame's exports, with save dialogs over `parent`.
PdfGenerator pdfGenerator(QWidget* parent = nullptr);

} // namespace quendel::app
