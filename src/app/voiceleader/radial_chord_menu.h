#pragma once

#include "core/progression/measure.h"
#include "core/voiceleader/grid_operations.h"
#include "core/voiceleader/radial_wheel.h"

#include <QPointF>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace quendel::app {

// The overlay through which chords enter the measure grid. It covers its parent and dims it; on
// the left a wheel of the key's chords by the circle of fifths (one click places a chord, the
// centre leads to the full chord menu or erases the slot), on the right a panel that copies and
// pastes runs of measures forward from the selected one.
//
// Every action closes the menu: its own signal comes first, then closed(). A click anywhere but
// on the wheel's rings or the panel, the "Close Menu" button and Escape close it as well.
class RadialChordMenu : public QWidget {
    Q_OBJECT
public:
    explicit RadialChordMenu(QWidget* parent); // covers the parent's rect, hidden until opened

    void open(const std::string& tonalCenter, int measureCount,
              std::optional<Position> selectedSlot,
              const std::optional<MeasureClipboard>& clipboard);
    void closeMenu();
    bool isOpen() const;

    // Widget points of a segment's centre (ring 0 outer, 1 middle, 2 inner) and of the centre's
    // two halves, at the current size.
    QPointF segmentCentre(int ring, int segment) const;
    QPointF moreChordsCentre() const;
    QPointF eraseCentre() const;
    // The buttons for runs of 2, 4, 8 or 16 measures; null for another count.
    QPushButton* copyButton(int count) const;
    QPushButton* pasteButton(int count) const;

Q_SIGNALS:
    void chordSelected(const QString& chordName); // ASCII, e.g. "F#m"
    void moreChordsRequested();
    void eraseRequested();
    void copyRequested(int count, int startMeasureIndex);
    void pasteRequested(int count, int startMeasureIndex);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPanel();
    void refreshPanel();
    void followParent();
    RadialMenuLayout currentLayout() const;
    WheelHit hitAt(const QPointF& at) const;
    QPointF toWidget(WheelPoint point) const;
    void setHover(const WheelHit& hit);
    void paintWheel(QPainter& painter) const;

    std::string key_ = "C";
    int measureCount_ = 0;
    std::optional<int> selectedMeasure_;
    std::optional<int> clipboardCount_;
    std::vector<WheelSegment> segments_;
    WheelHit hover_;
    bool open_ = false;

    QFrame* panel_ = nullptr;
    QLabel* currentLabel_ = nullptr;
    QLabel* clipboardLabel_ = nullptr;
    std::array<QPushButton*, kMeasureRunLengths.size()> copyButtons_{};
    std::array<QPushButton*, kMeasureRunLengths.size()> pasteButtons_{};
};

} // namespace quendel::app
