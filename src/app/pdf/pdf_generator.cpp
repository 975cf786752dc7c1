/*
 * Renders chord and scale charts into in-memory A4 PDF documents and saves them through the
 * platform's save dialog. ChartDocument owns the buffer, writer and painter. The build functions
 * take pages and cells from the layout functions, call beginPage before drawing each page, and
 * draw each item scaled into its cell with paintFitted. finish ends painting and returns the
 * bytes, which savePdf writes to the path the user picks. pdfGenerator binds the two generate
 * functions to a parent widget for callers that hold only a PdfGenerator.
 */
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

#include <algorithm>
#include <stdexcept>

namespace quendel::app {
namespace {

// One document in memory, drawn in points: one device unit is one point.
class ChartDocument {
public:
    // writer_ is declared after buffer_, so the buffer exists when the writer is built on it. The
    // music font is registered before any text is drawn.
    explicit ChartDocument(const QString& title) : writer_(&buffer_) {
        registerMusicFont();
        if (!buffer_.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot open a buffer for the PDF");
        // At 72 dots per inch one device unit is one point, so layout coordinates in points can be
        // drawn unchanged.
        writer_.setResolution(72);
        // Zero margins let the layout's coordinates cover the whole A4 page.
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer_.setTitle(title);
        writer_.setCreator(QStringLiteral("Quendel"));
        // Each failure here throws, so a document object that exists always has an active painter.
        if (!painter_.begin(&writer_)) throw std::runtime_error("cannot start the PDF document");
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }

    QPainter& painter() { return painter_; }

    // Every page after the first is added before it is drawn.
    void beginPage() {
        // The writer already has a first page, so the first call only counts. For three pages, the
        // first call adds nothing and the next two each add a page.
        if (pages_++ > 0 && !writer_.newPage()) throw std::runtime_error("cannot add a PDF page");
    }

    QByteArray finish() {
        // Ending the painter writes out the document before the buffer is closed and its bytes are
        // returned.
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

// Draws a drawing `width` by `height` scaled evenly into the cell and centred in it.
template <typename Paint>
void paintFitted(QPainter& painter, const ChartRect& cell, qreal width, qreal height,
                 const Paint& paint) {
    // The clip keeps a drawing that spills over its cell off its neighbours. The translate and
    // scale map drawing units into the fitted box; if a 400 by 100 drawing fits a 200 by 50 box,
    // both factors are 0.5.
    const ChartRect box = fitCentred(cell, width, height);
    painter.save();
    painter.setClipRect(QRectF(cell.x, cell.y, cell.width, cell.height));
    painter.translate(box.x, box.y);
    painter.scale(box.width / width, box.height / height);
    paint(painter);
    // Restoring drops the clip and transform, so the next cell starts from the page's own
    // coordinates.
    painter.restore();
}

void drawLine(QPainter& painter, const ChartLine& line) {
    // A flat cap ends each line exactly at its endpoints instead of extending past them.
    painter.setPen(QPen(Qt::black, line.width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
}

// The smallest size the runs after a fret figure shrink to before they are cut short.
constexpr qreal NOTE_RUN_MIN_SIZE = 5;

// A note entry kept within its room: the runs after the fret figure shrink together, then the
// widest of them is cut short with "…" until the entry fits.
std::vector<TabRun> fittedRuns(const TabNoteEntry& entry, const QPaintDevice* device) {
    std::vector<TabRun> runs = entry.runs;
    // With no width limit, or only the fret figure run, there is nothing that may shrink.
    if (entry.maxWidth <= 0 || runs.size() < 2) return runs;
    const auto widthOf = [&](const TabRun& run) {
        return chartTextWidth(QString::fromStdString(run.text), run.font, run.musicSymbols, device);
    };
    const auto total = [&] {
        qreal width = 0;
        for (const TabRun& run : runs)
            width += run.gapBefore + widthOf(run);
        return width;
    };
    qreal width = total();
    if (width <= entry.maxWidth) return runs;
    // fixed holds the fret figure and every gap, which never shrink; rest holds the widths of the
    // later runs.
    qreal fixed = 0, rest = 0;
    for (std::size_t i = 0; i < runs.size(); ++i)
        (i == 0 ? fixed : rest) += widthOf(runs[i]);
    for (const TabRun& run : runs)
        fixed += run.gapBefore;
    qreal smallest = runs[1].font.size;
    for (std::size_t i = 1; i < runs.size(); ++i)
        smallest = std::min<qreal>(smallest, runs[i].font.size);
    // The factor is the room left for the later runs over their width, clamped between 1 and the
    // factor that takes the smallest font to 5. With maxWidth 60, fixed 20 and rest 50, the factor
    // is 0.8; a smallest size of 8 allows down to 0.625, so 0.8 is used.
    const qreal factor = std::clamp((entry.maxWidth - fixed) / rest,
                                    std::min<qreal>(1, NOTE_RUN_MIN_SIZE / smallest), 1.0);
    for (std::size_t i = 1; i < runs.size(); ++i)
        runs[i].font.size *= factor;
    width = total();
    // The 0.01 tolerance keeps rounding in measured widths from forcing one more cut.
    while (width > entry.maxWidth + 0.01) {
        std::size_t widest = 1;
        for (std::size_t i = 2; i < runs.size(); ++i)
            if (widthOf(runs[i]) > widthOf(runs[widest])) widest = i;
        TabRun& run = runs[widest];
        // An empty widest run means nothing is left to cut, so the loop stops even if the entry
        // still overflows.
        if (run.text.empty()) break;
        // The widest run is cut by the whole overflow: a 30-wide run in an entry 10 over its limit
        // is given room 20.
        const qreal room = std::max<qreal>(widthOf(run) - (width - entry.maxWidth), 0);
        run.text = elideChartText(QString::fromStdString(run.text), run.font, run.musicSymbols,
                                  room, device)
                       .toStdString();
        width = total();
    }
    return runs;
}

void drawTabCell(QPainter& painter, const TabCell& cell) {
    drawChartText(painter, cell.name);
    if (cell.caption) drawChartText(painter, *cell.caption);
    for (const TabNoteEntry& entry : cell.notes) {
        qreal x = entry.x;
        // The pen moves by each gap and then by the width drawChartText returns, so empty runs
        // still add their gaps.
        for (const TabRun& run : fittedRuns(entry, painter.device())) {
            x += run.gapBefore;
            if (run.text.empty()) continue;
            ChartText text{run.text, x,         entry.y,          ChartAlign::Left,
                           run.font, run.color, run.musicSymbols, {}};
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
    // A voicing without a chord name gets an empty card title.
    const FretboardCard card(voicing, voicing.chordName.value_or(""));
    CardPaintOptions options;
    options.form = CardForm::PdfExport;
    options.intervalDisplayMode = diagramIntervalMode(displayMode);
    // The pointer refers to the caller's copedent and is used only while this call paints.
    options.fallbackCopedent = &copedent;
    options.lightUnusedRows = true;
    const FretboardCardPainter cardPainter(card, options);
    // The card is laid out in the cell's shape as far as its rows allow, then scaled evenly.
    const qreal width = layoutWidthForCell(
        cell, [&](double w) { return cardPainter.heightForWidth(w); }, CARD_MIN_LAYOUT_WIDTH,
        CARD_LAYOUT_WIDTH);
    const CardLayout layout = cardPainter.layout(width);
    // A layout with no area draws nothing and leaves the cell empty.
    if (layout.width <= 0 || layout.height <= 0) return;
    paintFitted(painter, cell, layout.width, layout.height,
                [&](QPainter& p) { cardPainter.paint(p, layout); });
}

void drawScaleCard(QPainter& painter, const ScaleExportItem& item, const ChartRect& cell,
                   const std::string& displayMode) {
    const ScalePdfComponent component(item, displayMode);
    const qreal width = layoutWidthForCell(
        cell, [&](double w) { return component.heightForWidth(w); }, SCALE_CARD_MIN_LAYOUT_WIDTH,
        SCALE_CARD_LAYOUT_WIDTH);
    // The height follows from the chosen layout width; a scale with no height leaves its cell
    // empty.
    const qreal height = component.heightForWidth(width);
    if (height <= 0) return;
    paintFitted(painter, cell, width, height, [&](QPainter& p) { component.paint(p, width); });
}

QByteArray buildChordChartPdf(const ChordChartRequest& request) {
    // An empty header text gives the document a default title.
    ChartDocument document(request.headerText.empty() ? QStringLiteral("Pedal Steel Chords")
                                                      : QString::fromStdString(request.headerText));
    QPainter& painter = document.painter();
    // Only "tablature" selects the tablature pages; any other format draws diagrams.
    if (request.format == "tablature") {
        for (const TabPage& page : layoutTablature(request)) {
            document.beginPage();
            drawTablaturePageGrid(painter, page);
        }
    } else {
        for (const DiagramPage& page : layoutDiagramChart(request)) {
            document.beginPage();
            drawHeader(painter, page.header);
            // Each cell carries the index of its voicing in the request, so the layout decides the
            // order and placement.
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
    // The scale layout needs only the item count; the cells index back into the request's items.
    for (const ScalePage& page : layoutScaleChart(request.items.size())) {
        document.beginPage();
        for (const auto& [index, cell] : page.cells)
            drawScaleCard(painter, request.items[index], cell, request.displayMode);
    }
    return document.finish();
}

bool savePdf(const QByteArray& pdf, const QString& defaultFileName, QWidget* parent) {
    // Exceptions from the save dialog are logged and reported as false rather than passed to the
    // caller.
    try {
        const std::optional<QString> path = Platform::instance().saveFileName(
            parent, QString::fromUtf8(PDF_SAVE_TITLE), defaultFileName,
            FileFilter{QString::fromUtf8(PDF_FILTER_NAME), {QString::fromUtf8(PDF_EXTENSION)}});
        // A cancelled dialog gives no path and counts as not saved.
        if (!path) return false;
        QString error;
        // A failed write is logged with the path and error, and the caller hears false, the same
        // as a cancel.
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
    // The lambdas keep the parent pointer, so the parent widget has to outlive every use of the
    // returned generator.
    return {[parent](const ChordChartRequest& r) { return generatePdfFromVoicings(r, parent); },
            [parent](const ScaleChartRequest& r) { return generateScalesPdf(r, parent); }};
}

} // namespace quendel::app
