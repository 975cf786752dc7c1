#pragma once

#include <QWidget>

namespace quendel::app {

// A slider with two thumbs for a range of whole numbers. Each thumb shows its value; dragging
// one past the other pushes it along, so the low end never passes the high end.
class RangeSlider : public QWidget {
    Q_OBJECT
public:
    RangeSlider(int minimum, int maximum, QWidget* parent = nullptr);

    int low() const { return low_; }
    int high() const { return high_; }
    // Sets both ends (held inside the slider's range, in order) without emitting.
    void setRange(int low, int high);

    // The centre of a thumb, for tests.
    QPoint thumbCentre(bool high) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void rangeChanged(int low, int high);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double xFor(int value) const;
    int valueAt(double x) const;
    void moveThumb(bool high, int value);

    int minimum_;
    int maximum_;
    int low_;
    int high_;
    int dragging_ = -1; // 0 low, 1 high
};

} // namespace quendel::app
