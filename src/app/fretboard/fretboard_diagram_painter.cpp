/*
 * Lays out and draws the neck diagram for a list of notes on a copedent. layout fills a
 * DiagramLayout with a header of fret numbers, one row per copedent string with its open-note
 * label, and one coloured, text-fitted box per note whose fret is in range. paint draws from such
 * a layout, using the model's fret-line helpers for columns, so a layout and a paint at the same
 * width agree. noteAt gives hit testing over the same boxes, and paintInto scales the whole
 * drawing into a target box through paintScaledInto. The painter holds references to the notes and
 * copedent, and builds no state between calls.
 */
#include "app/fretboard/fretboard_diagram_painter.h"

#include "app/fretboard/scaled_paint.h"

#include "app/fretboard/shade_colors.h"
#include "core/theory/symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quendel::app {

namespace {

constexpr qreal HEADER_HEIGHT = 24;
// Row height in pixels is the model's row height in rem times the rem size, so the boxes here line
// up with getNoteTopRem, which also counts in rem.
constexpr qreal ROW_HEIGHT = DIAGRAM_ROW_REM * DIAGRAM_REM;
// Gap between a note box and the top and bottom of its row; the box is ROW_HEIGHT − 4 px tall.
constexpr qreal NOTE_INSET = 2;
constexpr qreal NOTE_PX = 12;

const QColor ROW_LINE(0xd1, 0xd5, 0xdb);
const QColor FRET_LINE(0xe5, 0xe7, 0xeb);
const QColor NUT_LINE(0x4b, 0x55, 0x63);
const QColor HEADER_TEXT(0x6b, 0x72, 0x80);
const QColor LABEL_TEXT(0x37, 0x41, 0x51);

// Drops the octave digits from the end before conversion: "G#3" becomes "G#" and "E10" becomes
// "E", and the result is passed to noteNameToUnicode. A name made only of digits ends up empty.
QString openNoteName(const std::string& note) {
    std::string name = note;
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
        name.pop_back();
    return QString::fromStdString(noteNameToUnicode(name));
}

} // namespace

// Scans in layout order and answers the first box holding the point, so when two notes share a
// cell the earlier one wins. The pointer is into this layout's notes and is only valid while the
// layout lives.
const DiagramNoteBox* DiagramLayout::noteAt(const QPointF& point) const {
    for (const auto& n : notes)
        if (n.box.contains(point)) return &n;
    return nullptr;
}

FretboardDiagramPainter::FretboardDiagramPainter(const std::vector<ScalePosition>& notes,
                                                 const Copedent& copedent,
                                                 DiagramPaintOptions options)
    : notes_(notes), copedent_(copedent), options_(std::move(options)) {}

// Width plays no part: 24 px of header, one ROW_HEIGHT per string, and 1 px more so that the
// bottom row line, drawn half a pixel below the strings area, stays inside. For 10 strings this
// gives 25 + 10 × ROW_HEIGHT.
qreal FretboardDiagramPainter::heightForWidth(qreal) const {
    return HEADER_HEIGHT + copedent_.strings.size() * ROW_HEIGHT + 1;
}

DiagramLayout FretboardDiagramPainter::layout(qreal width) const {
    DiagramLayout out;
    out.width = width;
    out.height = heightForWidth(width);
    out.header = QRectF(0, 0, width, HEADER_HEIGHT);
    const QFont headerFont = drawingFont(12, true);
    // One number per fret, 0 to DIAGRAM_FRET_COUNT − 1; paint draws as many as this vector holds.
    for (int f = 0; f < DIAGRAM_FRET_COUNT; ++f)
        out.fretNumbers.push_back(MusicText::plain(QString::number(f), headerFont));

    out.strings = QRectF(0, HEADER_HEIGHT, width, copedent_.strings.size() * ROW_HEIGHT);
    const QFont labelFont = drawingFont(13, true);
    const qreal labelWidth = getFretLineX(0, width);
    for (std::size_t i = 0; i < copedent_.strings.size(); ++i) {
        DiagramStringRow row;
        row.stringId = copedent_.strings[i].id;
        row.row = QRectF(0, HEADER_HEIGHT + i * ROW_HEIGHT, width, ROW_HEIGHT);
        row.label = QRectF(0, row.row.top(), labelWidth, ROW_HEIGHT);
        // Fitted 4 px narrower than the column so the name keeps a little space from the nut.
        row.labelText = MusicText::fitted(openNoteName(copedent_.strings[i].openNote), labelFont,
                                          labelWidth - 4);
        out.rows.push_back(row);
    }

    const qreal column = getFretColumnWidth(width);
    const QFont noteFont = drawingFont(NOTE_PX, true);
    for (const auto& note : notes_) {
        // Notes off the drawn frets are skipped, so layout.notes can be shorter than the input and
        // its indexes need not match it.
        if (note.fret < 0 || note.fret >= DIAGRAM_FRET_COUNT) continue;
        DiagramNoteBox box;
        box.note = note;
        // The row comes from getNoteTopRem by string id, not from the copedent index used for the
        // row rectangles above.
        const qreal top = HEADER_HEIGHT + getNoteTopRem(note.stringId) * DIAGRAM_REM;
        // The box is its column less 6 px, but never under 12 px. A 60 px column gives a 54 px
        // box; a 15 px column gives 12 px, wider than the column itself.
        const qreal boxWidth = std::max<qreal>(column - 6, 12);
        // Centred on the fret's centre line and inset NOTE_INSET from the row's top and bottom.
        box.box = QRectF(getNoteCentreX(note.fret, width) - boxWidth / 2, top + NOTE_INSET,
                         boxWidth, ROW_HEIGHT - 2 * NOTE_INSET);
        box.colors = getDiagramNoteColors(note.intervalName);
        box.text = MusicText::fitted(
            QString::fromStdString(getDiagramNoteText(note, options_.intervalDisplayMode,
                                                      options_.context, options_.scaleName)),
            noteFont, boxWidth - 6, 6);
        out.notes.push_back(box);
    }
    return out;
}

void FretboardDiagramPainter::paint(QPainter& painter, const DiagramLayout& layout) const {
    // Pen, brush and render hints are set freely below and restored at the end, so the caller's
    // painter state is unchanged afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Every text below is raised by the same amount, which only print snapshots set.
    const qreal raise = options_.textRaise;
    const qreal width = layout.width;

    // Fret numbers, centred in their columns.
    painter.setPen(HEADER_TEXT);
    for (int f = 0; f < layout.fretNumbers.size(); ++f) {
        // Each number is centred in the column to the right of its fret line; fret 0's column
        // starts at the nut.
        const QRectF cell(getFretLineX(f, width), 0, getFretColumnWidth(width), HEADER_HEIGHT);
        layout.fretNumbers[f].drawIn(painter, cell, Qt::AlignHCenter, raise);
    }

    // String rows: a line along the top of each, the open note in the label column.
    for (const auto& row : layout.rows) {
        painter.setPen(QPen(ROW_LINE, 1));
        // The half-pixel offset puts a 1 px line on pixel centres so it is not smeared over two
        // rows of pixels.
        painter.drawLine(QPointF(0, row.row.top() + 0.5), QPointF(width, row.row.top() + 0.5));
        painter.setPen(LABEL_TEXT);
        row.labelText.drawIn(painter, row.label, Qt::AlignHCenter, raise);
    }
    // Closes the last row; its half-pixel offset is why heightForWidth adds 1 px.
    painter.setPen(QPen(ROW_LINE, 1));
    painter.drawLine(QPointF(0, layout.strings.bottom() + 0.5),
                     QPointF(width, layout.strings.bottom() + 0.5));

    // Fret lines and the nut.
    painter.setPen(Qt::NoPen);
    painter.setBrush(FRET_LINE);
    for (int f = 1; f < DIAGRAM_FRET_COUNT; ++f) {
        const qreal x = getFretLineX(f, width);
        painter.drawRect(QRectF(x - FRET_LINE_WIDTH / 2, layout.strings.top(), FRET_LINE_WIDTH,
                                layout.strings.height()));
    }
    painter.setBrush(NUT_LINE);
    painter.drawRect(QRectF(getFretLineX(0, width) - NUT_LINE_WIDTH / 2, layout.strings.top(),
                            NUT_LINE_WIDTH, layout.strings.height()));

    // Notes: rounded boxes with a white border and a soft shadow.
    for (const auto& n : layout.notes) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        // The shadow is the same rounded box at 40/255 black, moved 1.5 px down and drawn first,
        // so only its lower edge shows below the note.
        painter.drawRoundedRect(n.box.translated(0, 1.5), 6, 6);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(shadeColor(n.colors.background));
        painter.drawRoundedRect(n.box, 6, 6);
        painter.setPen(shadeColor(n.colors.text));
        n.text.drawIn(painter, n.box, Qt::AlignHCenter, raise);
    }
    painter.restore();
}

QRectF FretboardDiagramPainter::paintInto(QPainter& painter, const QRectF& target,
                                          qreal layoutWidth) const {
    // The layout width defaults to 1000 px, from the header's default argument.
    return paintScaledInto(*this, painter, target, layoutWidth);
}

} // namespace quendel::app
