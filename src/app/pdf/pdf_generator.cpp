#include "app/pdf/pdf_generator.h"

#include "app/fretboard/fretboard_card_painter.h"
#include "app/host/platform.h"
#include "app/pdf/pdf_text.h"
#include "app/pdf/scale_pdf_component.h"
#include "app/style/music_font.h"
#include "core/util/log.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace quendel::app {
namespace {

// One document in memory, drawn in points: one device unit is one point.
class ChartDocument {
public:
    explicit ChartDocument(const QString& title) : writer_(&buffer_) {
        registerMusicFont();
        if (!buffer_.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot open a buffer for the PDF");
        writer_.setResolution(72);
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer_.setTitle(title);
        writer_.setCreator(QStringLiteral("Quendel"));
        if (!painter_.begin(&writer_)) throw std::runtime_error("cannot start the PDF document");
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }

    QPainter& painter() { return painter_; }

    // Every page after the first is added before it is drawn.
    void beginPage() {
        if (pages_++ > 0 && !writer_.newPage()) throw std::runtime_error("cannot add a PDF page");
    }

    QByteArray finish() {
        if (!painter_.end()) throw std::runtime_error("cannot finish the PDF document");
        buffer_.close();
        return buffer_.data();
    }

private:
    QBuffer buffer_;
    QPdfWriter writer_;
    QPainter painter_;
    int pages_ = 0;
};

void drawLine(QPainter& painter, const ChartLine& line) {
    painter.setPen(QPen(Qt::black, line.width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
}

void drawTabCell(QPainter& painter, const TabCell& cell) {
    drawChartText(painter, cell.name);
    if (cell.caption) drawChartText(painter, *cell.caption);
    for (const TabNoteEntry& entry : cell.notes) {
        qreal x = entry.x;
        for (const TabRun& run : entry.runs) {
            x += run.gapBefore;
            ChartText text{run.text, x,         entry.y,         ChartAlign::Left,
                           run.font, run.color, run.musicSymbols};
            x += drawChartText(painter, text);
        }
    }
}

} // namespace

void drawHeader(QPainter& painter, const std::vector<ChartText>& header) {
    for (const ChartText& line : header)
        drawChartText(painter, line);
}

void drawTablaturePageGrid(QPainter& painter, const TabPage& page) {
    painter.save();
    drawHeader(painter, page.header);
    for (const TabStaff& staff : page.staves) {
        for (const ChartLine& line : staff.lines)
            drawLine(painter, line);
        for (const ChartText& label : staff.labels)
            drawChartText(painter, label);
        for (const TabCell& cell : staff.cells)
            drawTabCell(painter, cell);
    }
    painter.restore();
}

void drawChordDiagram(QPainter& painter, const Voicing& voicing, const Copedent& copedent,
                      const ChartRect& cell, const std::string& displayMode) {
    const FretboardCard card(voicing, voicing.chordName.value_or(""));
    CardPaintOptions options;
    options.form = CardForm::PdfExport;
    options.intervalDisplayMode = diagramIntervalMode(displayMode);
    options.fallbackCopedent = &copedent;
    const FretboardCardPainter cardPainter(card, options);
    const CardLayout layout = cardPainter.layout(CARD_LAYOUT_WIDTH);
    if (layout.width <= 0 || layout.height <= 0) return;
    painter.save();
    painter.setClipRect(QRectF(cell.x, cell.y, cell.width, cell.height));
    painter.translate(cell.x, cell.y);
    // The card fills its cell, as a snapshot of it stretched to the cell would.
    painter.scale(cell.width / layout.width, cell.height / layout.height);
    cardPainter.paint(painter, layout);
    painter.restore();
}

void drawScaleCard(QPainter& painter, const ScaleExportItem& item, const ChartRect& cell,
                   const std::string& displayMode) {
    const ScalePdfComponent component(item, displayMode);
    const qreal height = component.heightForWidth(SCALE_CARD_LAYOUT_WIDTH);
    if (height <= 0) return;
    painter.save();
    painter.setClipRect(QRectF(cell.x, cell.y, cell.width, cell.height));
    painter.translate(cell.x, cell.y);
    painter.scale(cell.width / SCALE_CARD_LAYOUT_WIDTH, cell.height / height);
    component.paint(painter, SCALE_CARD_LAYOUT_WIDTH);
    painter.restore();
}

QByteArray buildChordChartPdf(const ChordChartRequest& request) {
    ChartDocument document(request.headerText.empty() ? QStringLiteral("Pedal Steel Chords")
                                                      : QString::fromStdString(request.headerText));
    QPainter& painter = document.painter();
    if (request.format == "tablature") {
        for (const TabPage& page : layoutTablature(request)) {
            document.beginPage();
            drawTablaturePageGrid(painter, page);
        }
    } else {
        for (const DiagramPage& page : layoutDiagramChart(request)) {
            document.beginPage();
            drawHeader(painter, page.header);
            for (const auto& [index, cell] : page.cells)
                drawChordDiagram(painter, request.voicings[index], request.copedent, cell,
                                 request.noteDisplayMode);
        }
    }
    return document.finish();
}

QByteArray buildScaleChartPdf(const ScaleChartRequest& request) {
    ChartDocument document(QStringLiteral("Pedal Steel Scales"));
    QPainter& painter = document.painter();
    for (const ScalePage& page : layoutScaleChart(request.items.size())) {
        document.beginPage();
        for (const auto& [index, cell] : page.cells)
            drawScaleCard(painter, request.items[index], cell, request.displayMode);
    }
    return document.finish();
}

bool savePdf(const QByteArray& pdf, const QString& defaultFileName, QWidget* parent) {
    try {
        const std::optional<QString> path = Platform::instance().saveFileName(
            parent, QString::fromUtf8(PDF_SAVE_TITLE), defaultFileName,
            FileFilter{QString::fromUtf8(PDF_FILTER_NAME), {QString::fromUtf8(PDF_EXTENSION)}});
        if (!path) return false;
        QString error;
        if (!writeFileAtomically(*path, pdf, &error)) {
            logMessage("PDFGenerator: could not write " + path->toStdString() + ": " +
                       error.toStdString());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        logMessage(std::string("PDFGenerator: the save dialog failed: ") + e.what());
        return false;
    }
}

bool generatePdfFromVoicings(const ChordChartRequest& request, QWidget* parent) {
    return savePdf(buildChordChartPdf(request), QString::fromUtf8(PDF_CHORDS_FILE_NAME), parent);
}

bool generateScalesPdf(const ScaleChartRequest& request, QWidget* parent) {
    return savePdf(buildScaleChartPdf(request), QString::fromUtf8(PDF_SCALES_FILE_NAME), parent);
}

PdfGenerator pdfGenerator(QWidget* parent) {
    return {[parent](const ChordChartRequest& r) { return generatePdfFromVoicings(r, parent); },
            [parent](const ScaleChartRequest& r) { return generateScalesPdf(r, parent); }};
}

} // namespace quendel::app
