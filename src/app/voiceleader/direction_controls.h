#pragma once

#include "core/voiceleader/voice_leader_state.h"

#include <QFrame>
#include <QMap>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace quendel::app {

class RangeSlider;

// "Voice Leading Controls": Gen Tab and the five direction buttons, where the run starts, the
// favourites preference, results per fret, the fret window and the jump.
class DirectionControls : public QFrame {
    Q_OBJECT
public:
    explicit DirectionControls(QWidget* parent = nullptr);

    void setState(const VoiceLeaderState& state, bool calculating);

    // The buttons by direction key: 'generate-tab', 'random', 'up', 'down', 'zigzag-up',
    // 'zigzag-down'.
    QPushButton* directionButton(const QString& key) const { return buttons_.value(key); }
    QSpinBox* fretStartField() const { return fretStart_; }
    QPushButton* favoritesButton() const { return favorites_; }
    QSpinBox* resultsPerFretField() const { return resultsPerFret_; }
    RangeSlider* fretRangeSlider() const { return range_; }
    QSpinBox* minField() const { return min_; }
    QSpinBox* maxField() const { return max_; }
    QSlider* jumpSlider() const { return jump_; }

Q_SIGNALS:
    void directionClicked(const QString& key);
    void fretStartChosen(int fret);
    void favoritesToggled();
    void resultsPerFretChosen(int value);
    // Slider moves arrive 16 ms after the last movement.
    void fretRangeChosen(int low, int high);
    void jumpChosen(int jump);

private:
    void deliverRange(int low, int high);

    QMap<QString, QPushButton*> buttons_;
    QMap<QString, QString> labels_;
    QSpinBox* fretStart_;
    QPushButton* favorites_;
    QSpinBox* resultsPerFret_;
    QLabel* resultsCaption_;
    QLabel* rangeLabel_;
    RangeSlider* range_;
    QSpinBox* min_;
    QSpinBox* max_;
    QLabel* jumpLabel_;
    QSlider* jump_;
    QTimer* rangeDelay_;
    QTimer* jumpDelay_;
    std::pair<int, int> pendingRange_{0, 11};
    bool updating_ = false;
};

} // namespace quendel::app
