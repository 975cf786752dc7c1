#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace quendel::app {

// "Note Display:" and a button showing how note labels name intervals: "R Intervals",
// "♭9 Symbols" or "○ None". A press asks for the next mode of the cycle; the owner stores it
// and shows it with setMode.
class IntervalDisplayToggleButton : public QWidget {
    Q_OBJECT
public:
    enum class Orientation { Horizontal, Vertical };

    explicit IntervalDisplayToggleButton(QWidget* parent = nullptr,
                                         Orientation orientation = Orientation::Horizontal);

    // The mode shown; an unknown mode shows as Intervals.
    void setMode(const QString& mode);
    QString mode() const { return mode_; }

    QLabel* label() const { return label_; }
    QPushButton* button() const { return button_; }

Q_SIGNALS:
    // The next mode of the cycle ("intervals" when the shown mode is unknown).
    void modeChangeRequested(const QString& mode);

private:
    QString mode_;
    QLabel* label_;
    QPushButton* button_;
};

} // namespace quendel::app
