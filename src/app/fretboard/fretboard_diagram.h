#pragma once

#include "app/fretboard/fretboard_diagram_painter.h"
#include "core/copedent/copedent.h"
#include "core/engine/scale_position.h"

#include <QScrollArea>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quendel::app {

class FretboardDiagramCanvas;

// The neck diagram: every string of the copedent by frets 0 to 12 with the given notes in their
// cells. It is never narrower than 800 px; in a narrower place it scrolls sideways.
class FretboardDiagram : public QScrollArea {
    Q_OBJECT
public:
    using NoteClick = std::function<void(const ScalePosition& note)>;

    explicit FretboardDiagram(QWidget* parent = nullptr);
    ~FretboardDiagram() override;

    void setNotes(std::vector<ScalePosition> notes);
    void setCopedent(std::shared_ptr<const Copedent> copedent);
    void setIntervalDisplayMode(const std::string& mode);
    void setContext(const std::string& context, const std::string& scaleName = {});
    void setPdfMode(bool isPdfMode);
    // Called with the note under a click; nothing reacts without it (or in PDF mode).
    void setNoteClickCallback(NoteClick callback);

    const std::vector<ScalePosition>& notes() const { return notes_; }
    const Copedent* copedent() const { return copedent_.get(); }
    DiagramPaintOptions paintOptions() const { return options_; }
    FretboardDiagramCanvas* canvas() const { return canvas_; }
    // The drawing's layout at the canvas's current width.
    DiagramLayout currentLayout() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class FretboardDiagramCanvas;
    void contentChanged();
    void updateHeight();

    std::vector<ScalePosition> notes_;
    std::shared_ptr<const Copedent> copedent_;
    DiagramPaintOptions options_;
    NoteClick noteClick_;
    FretboardDiagramCanvas* canvas_ = nullptr;
};

// The drawing surface inside the scroll area.
class FretboardDiagramCanvas : public QWidget {
    Q_OBJECT
public:
    explicit FretboardDiagramCanvas(FretboardDiagram* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    FretboardDiagram* owner_;
};

} // namespace quendel::app
