#pragma once

#include "core/frame/app_frame.h"
#include "core/scalefinder/scale_finder.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;

namespace quendel::app {

class CopedentManagerPanel;
class EngagedControlsPanel;
class FrameModel;
class FretboardDiagram;
class HarmonyPanel;
class IntervalDisplayToggleButton;
class ScalePlayer;
class UniversalSelectionMenu;

// The Scale Finder mode: a scale laid over the whole neck with its notes, intervals, harmony and
// playback, the scales handed over from a chord, and the scale PDF button. It draws the frame's
// Scale Finder record and forwards every action to the Scale Finder operations; it offers the
// frame a stop operation, so that leaving the mode silences a playing scale.
class ScaleFinderView : public QWidget {
    Q_OBJECT
public:
    explicit ScaleFinderView(FrameModel& model, QWidget* parent = nullptr);
    ~ScaleFinderView() override;

    // --- the player's actions, as the controls trigger them ---
    void openSearchDialog();
    // Plays the scale from the current root with the current settings; ignored while playing.
    void handlePlayScale(const std::string& scale);
    // The list's "Play": selects the scale, then plays it.
    void playListedScale(const std::string& scale);
    // A chord of the harmony panel: the selected scale over that chord, whatever is playing.
    void playOverChord(const std::string& chordName);
    void playNeckNote(const ScalePosition& note);
    void stopPlayback();
    void toggleControl(ControlKind kind, const std::string& id);
    void togglePdf();

    // --- state and widgets, for the owner's tests ---
    ScalePlayer* player() const { return player_; }
    CopedentManagerPanel* copedentPanel() const { return copedentPanel_; }
    QPushButton* searchButton() const { return searchButton_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* descriptionLabel() const { return description_; }
    QPushButton* playButton() const { return playButton_; }
    QPushButton* pdfButton() const { return pdfButton_; }
    QLabel* notesLine() const { return notesLine_; }
    QLabel* intervalsLine() const { return intervalsLine_; }
    IntervalDisplayToggleButton* displayToggle() const { return displayToggle_; }
    QSlider* speedSlider() const { return speedSlider_; }
    QLabel* speedValue() const { return speedValue_; }
    QComboBox* directionBox() const { return directionBox_; }
    QSlider* scaleVolumeSlider() const { return scaleVolume_; }
    QWidget* contextBox() const { return contextBox_; }
    QLabel* contextHeading() const { return contextHeading_; }
    QCheckBox* contextCheck() const { return contextCheck_; }
    QSlider* contextVolumeSlider() const { return contextVolume_; }
    QWidget* scaleList() const { return listBox_; }
    QLabel* scaleCount() const { return listCount_; }
    QPushButton* showOnlySelectedButton() const { return showOnly_; }
    QList<QRadioButton*> scaleRadios() const { return radios_; }
    QList<QPushButton*> scalePlayButtons() const { return listPlayButtons_; }
    HarmonyPanel* harmonyPanel() const { return harmony_; }
    EngagedControlsPanel* controlsPanel() const { return controls_; }
    FretboardDiagram* diagram() const { return diagram_; }
    // Null until the dialog is first opened.
    UniversalSelectionMenu* selectionMenu() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildInfoPanel();
    QWidget* buildSettings(QWidget* parent);
    QWidget* buildContextBox(QWidget* parent);
    QWidget* buildScaleList(QWidget* parent);
    QWidget* buildNeck();
    void onFrameChanged(FrameChange change);
    void refreshAll();
    void refreshInfo();
    void refreshLines();
    void refreshSettings();
    void refreshContext();
    void refreshScaleList();
    void layoutScaleList();
    void refreshPdfButton();
    void refreshPlaying();
    void refreshNeck();
    int listColumns() const;

    FrameModel& model_;
    AppFrame& frame_;
    ScaleNeckWatch neckWatch_;
    ScalePlayer* player_ = nullptr;
    std::shared_ptr<const Copedent> currentCopedent_;
    std::vector<std::string> listedScales_;
    int listColumns_ = 0;

    CopedentManagerPanel* copedentPanel_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* descriptionHeading_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QLabel* notesLine_ = nullptr;
    QLabel* intervalsLine_ = nullptr;
    IntervalDisplayToggleButton* displayToggle_ = nullptr;
    QSlider* speedSlider_ = nullptr;
    QLabel* speedValue_ = nullptr;
    QComboBox* directionBox_ = nullptr;
    QSlider* scaleVolume_ = nullptr;
    QLabel* scaleVolumeValue_ = nullptr;
    QWidget* contextBox_ = nullptr;
    QLabel* contextHeading_ = nullptr;
    QLabel* contextLine_ = nullptr;
    QCheckBox* contextCheck_ = nullptr;
    QWidget* contextVolumeRow_ = nullptr;
    QSlider* contextVolume_ = nullptr;
    QLabel* contextVolumeValue_ = nullptr;
    QWidget* listBox_ = nullptr;
    QLabel* listCount_ = nullptr;
    QPushButton* showOnly_ = nullptr;
    QScrollArea* listScroll_ = nullptr;
    QWidget* listHost_ = nullptr;
    QGridLayout* listGrid_ = nullptr;
    QList<QWidget*> listRows_;
    QList<QRadioButton*> radios_;
    QList<QPushButton*> listPlayButtons_;
    HarmonyPanel* harmony_ = nullptr;
    EngagedControlsPanel* controls_ = nullptr;
    FretboardDiagram* diagram_ = nullptr;
    QPointer<UniversalSelectionMenu> menu_;
};

} // namespace quendel::app
