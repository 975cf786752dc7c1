#pragma once

#include "app/fretboard/music_text.h"
#include "core/copedent/copedent.h"
#include "core/visualizer/fretboard_diagram_model.h"

#include <QRectF>
#include <QVector>

#include <string>
#include <vector>

class QPainter;

namespace quendel::app {

struct DiagramPaintOptions {
    bool isPdfMode = false;
    std::string intervalDisplayMode = "intervals";
    std::string context = "scale"; // or "chord"
    std::string scaleName;
    qreal textRaise = 0; // baselines raised by this many pixels (for print snapshots)
};

struct DiagramNoteBox {
    ScalePosition note;
    QRectF box;
    DiagramNoteColors colors;
    MusicText text;
};

struct DiagramStringRow {
    int stringId = 0;
    QRectF row;   // the whole row
    QRectF label; // the open-note column
    MusicText labelText;
};

struct DiagramLayout {
    qreal width = 0;
    qreal height = 0;
    QRectF header;
    QVector<MusicText> fretNumbers; // 0..12
    QVector<DiagramStringRow> rows;
    QRectF strings; // the area below the header
    QVector<DiagramNoteBox> notes;

    // The note under a point, or null.
    const DiagramNoteBox* noteAt(const QPointF& point) const;
};

// Draws the neck diagram (strings by frets 0 to 12, notes coloured by interval) into any painter
// as vector shapes and real text. Sizes are pixels of the drawing. The notes and the copedent
// must outlive the painter.
class FretboardDiagramPainter {
public:
    FretboardDiagramPainter(const std::vector<ScalePosition>& notes, const Copedent& copedent,
                            DiagramPaintOptions options);

    DiagramLayout layout(qreal width) const;
    qreal heightForWidth(qreal width) const;

    void paint(QPainter& painter, const DiagramLayout& layout) const;
    void paint(QPainter& painter, qreal width) const { paint(painter, layout(width)); }
    // Lays the diagram out `layoutWidth` pixels wide and draws it into the box at its top left,
    // scaled evenly so that it fits. Answers the rectangle it covered.
    QRectF paintInto(QPainter& painter, const QRectF& target, qreal layoutWidth = 1000) const;

private:
    const std::vector<ScalePosition>& notes_;
    const Copedent& copedent_;
    DiagramPaintOptions options_;
};

} // namespace quendel::app
