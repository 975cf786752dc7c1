/*
 * Shows the neck diagram in a scroll area whose single child is a canvas drawn by a
 * FretboardDiagramPainter. The scroll area keeps the notes, the shared copedent, the paint options
 * and the click callback. The canvas reads them directly as a friend. Each setter stores its value
 * and calls contentChanged, which refits the fixed height and schedules a repaint. A new painter
 * is built from the stored state whenever a layout, height or paint is needed, and an empty
 * copedent is used when none is set. The canvas turns clicks and hovering into note hits through
 * currentLayout, and only when a callback exists and PDF mode is off.
 */
#include "app/fretboard/fretboard_diagram.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace quendel::app {

namespace {
// One empty copedent shared by every diagram, so that painting and layout still work before a
// copedent is set: there are no string rows and the height is 24 + 0 + 1 = 25 px.
const Copedent& emptyCopedent() {
    static const Copedent none;
    return none;
}
} // namespace

FretboardDiagram::FretboardDiagram(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The height is fixed to the content in updateHeight, so only sideways scrolling is ever
    // needed; the canvas's minimum width is what makes a narrow viewport scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    canvas_ = new FretboardDiagramCanvas(this);
    canvas_->setMinimumWidth(int(DIAGRAM_MIN_WIDTH));
    setWidget(canvas_);
    // Run once here so the scroll area has its fitted height before the first show.
    contentChanged();
}

FretboardDiagram::~FretboardDiagram() = default;

void FretboardDiagram::setNotes(std::vector<ScalePosition> notes) {
    notes_ = std::move(notes);
    contentChanged();
}

void FretboardDiagram::setCopedent(std::shared_ptr<const Copedent> copedent) {
    copedent_ = std::move(copedent);
    contentChanged();
}

void FretboardDiagram::setIntervalDisplayMode(const std::string& mode) {
    options_.intervalDisplayMode = mode;
    contentChanged();
}

void FretboardDiagram::setContext(const std::string& context, const std::string& scaleName) {
    options_.context = context;
    options_.scaleName = scaleName;
    contentChanged();
}

void FretboardDiagram::setPdfMode(bool isPdfMode) {
    options_.isPdfMode = isPdfMode;
    contentChanged();
}

void FretboardDiagram::setNoteClickCallback(NoteClick callback) {
    noteClick_ = std::move(callback);
}

// Uses the canvas width, but never less than DIAGRAM_MIN_WIDTH, so hit tests use the same geometry
// the canvas is drawn at when it sits at its minimum width.
DiagramLayout FretboardDiagram::currentLayout() const {
    const Copedent& cop = copedent_ ? *copedent_ : emptyCopedent();
    return FretboardDiagramPainter(notes_, cop, options_)
        .layout(std::max<qreal>(canvas_->width(), DIAGRAM_MIN_WIDTH));
}

void FretboardDiagram::contentChanged() {
    updateHeight();
    canvas_->update();
}

void FretboardDiagram::updateHeight() {
    const Copedent& cop = copedent_ ? *copedent_ : emptyCopedent();
    // The painter's heightForWidth ignores its width, so measuring at the minimum width gives the
    // same height at any width.
    const int canvasHeight = int(std::ceil(
        FretboardDiagramPainter(notes_, cop, options_).heightForWidth(DIAGRAM_MIN_WIDTH)));
    canvas_->setFixedHeight(canvasHeight);
    // When the viewport is narrower than the canvas's minimum, the horizontal bar appears, and its
    // height is added so that it does not cover the last string row.
    const bool scrolls = viewport()->width() < DIAGRAM_MIN_WIDTH;
    const int bar = scrolls ? horizontalScrollBar()->sizeHint().height() : 0;
    setFixedHeight(canvasHeight + bar + 2 * frameWidth());
}

QSize FretboardDiagram::sizeHint() const {
    return QSize(int(DIAGRAM_MIN_WIDTH), height());
}

void FretboardDiagram::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A resize can make the scroll bar appear or vanish, so the fixed height is worked out again.
    updateHeight();
}

FretboardDiagramCanvas::FretboardDiagramCanvas(FretboardDiagram* owner)
    : QWidget(owner), owner_(owner) {
    setMouseTracking(true);
}

void FretboardDiagramCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const Copedent& cop = owner_->copedent_ ? *owner_->copedent_ : emptyCopedent();
    FretboardDiagramPainter(owner_->notes_, cop, owner_->options_).paint(painter, width());
}

void FretboardDiagramCanvas::mousePressEvent(QMouseEvent* event) {
    // Only a left click with a callback set and outside PDF mode can hit a note; any other press,
    // or a press off every note, goes to QWidget.
    if (event->button() == Qt::LeftButton && owner_->noteClick_ && !owner_->options_.isPdfMode) {
        const DiagramLayout layout = owner_->currentLayout();
        if (const DiagramNoteBox* note = layout.noteAt(event->position())) {
            owner_->noteClick_(note->note);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void FretboardDiagramCanvas::mouseMoveEvent(QMouseEvent* event) {
    bool hand = false;
    // The layout is rebuilt on every move, so the cursor follows notes even after the content
    // changes.
    if (owner_->noteClick_ && !owner_->options_.isPdfMode)
        hand = owner_->currentLayout().noteAt(event->position()) != nullptr;
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

} // namespace quendel::app
