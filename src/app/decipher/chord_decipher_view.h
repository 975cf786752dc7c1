#pragma once

#include "core/decipher/chord_decipher.h"
#include "core/frame/app_frame.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace quendel::app {

class CopedentManagerPanel;
class EngagedControlsPanel;
class FrameModel;
class FretboardVisualizer;
class IntervalDisplayToggleButton;

// The Chord Decipher mode: the player sets a fret, engages controls and picks strings, and the
// view lists the chords those notes can be named as, one result card each. It draws the frame's
// Chord Decipher record and forwards every action to the Chord Decipher operations.
class ChordDecipherView : public QWidget {
    Q_OBJECT
public:
    explicit ChordDecipherView(FrameModel& model, QWidget* parent = nullptr);

    // --- the player's actions, as the controls trigger them ---
    void toggleControl(ControlKind kind, const std::string& id);
    void toggleString(int stringId);
    void setFret(int fret);
    void flipStringOrder();
    void setIntervalDisplayMode(const std::string& mode);
    // "Decipher Chord": checks the strings at once and names them after a short pause.
    void decipher();

    // --- state and widgets, for the owner's tests ---
    bool isBusy() const { return busy_; }
    CopedentManagerPanel* copedentPanel() const { return copedentPanel_; }
    QSpinBox* fretField() const { return fretField_; }
    EngagedControlsPanel* controlsPanel() const { return controls_; }
    QToolButton* swapButton() const { return swapButton_; }
    // The string chips in display order; each carries its string id in "stringId".
    QList<QPushButton*> stringChips() const { return chips_; }
    QPushButton* decipherButton() const { return decipherButton_; }
    IntervalDisplayToggleButton* displayToggle() const { return displayToggle_; }
    QLabel* resultsTitle() const { return resultsTitle_; }
    QLabel* emptyHint() const { return emptyHint_; }
    QList<FretboardVisualizer*> cards() const { return cards_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onFrameChanged(FrameChange change);
    void rebuildForCopedent();
    void rebuildChips();
    void refreshInputs();
    void refreshChips();
    void refreshResults();
    void refreshCardMarks();
    void layoutCards();
    int columnCount() const;

    FrameModel& model_;
    AppFrame& frame_;
    DecipherChangeWatch watch_;
    std::shared_ptr<const Copedent> currentCopedent_;
    bool busy_ = false;
    // What the cards were last built from.
    std::string shownResults_;
    const Copedent* shownCopedent_ = nullptr;
    int columns_ = 0;

    CopedentManagerPanel* copedentPanel_ = nullptr;
    QSpinBox* fretField_ = nullptr;
    EngagedControlsPanel* controls_ = nullptr;
    QToolButton* swapButton_ = nullptr;
    QWidget* chipHost_ = nullptr;
    QList<QPushButton*> chips_;
    QPushButton* decipherButton_ = nullptr;
    IntervalDisplayToggleButton* displayToggle_ = nullptr;
    QLabel* resultsTitle_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    QList<FretboardVisualizer*> cards_;
};

} // namespace quendel::app
