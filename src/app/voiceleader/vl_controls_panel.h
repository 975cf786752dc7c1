#pragma once

#include "core/voiceleader/voice_leader_state.h"

#include <QFrame>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace quendel::app {

// "Key and Tempo" beside "Load and Save": the key list, the time signature, the tempo with tap
// tempo, the metronome click and its volume, Play / Stop and where playback starts; the file
// buttons of chord progressions and Voice Leader files.
class VLControlsPanel : public QWidget {
    Q_OBJECT
public:
    // The file buttons in their order in the "Load and Save" box.
    enum class FileButtonId {
        LoadCP,
        SaveCP,
        ExportCP,
        ImportCP,
        LoadVL,
        SaveVL,
        ExportVL,
        ImportVL
    };

    explicit VLControlsPanel(QWidget* parent = nullptr);

    void setState(const VoiceLeaderState& state, bool playing);
    // The tap button lights up for a moment.
    void flashTap();

    QPushButton* keyButton() const { return key_; }
    QPushButton* timeSignatureButton() const { return timeSignature_; }
    QSlider* tempoSlider() const { return tempoSlider_; }
    QSpinBox* tempoField() const { return tempoField_; }
    QPushButton* tapButton() const { return tap_; }
    QPushButton* clickButton() const { return click_; }
    QSlider* clickVolumeSlider() const { return clickVolume_; }
    QPushButton* playButton() const { return play_; }
    QSpinBox* playFromField() const { return playFrom_; }
    QList<QPushButton*> fileButtons() const { return fileButtons_; }

Q_SIGNALS:
    void keyChosen(const QString& key);
    void timeSignatureClicked();
    void tempoChosen(int tempo);
    void tapped();
    void clickToggled();
    void clickVolumeChosen(double volume);
    void playClicked();
    void playFromChosen(int measure);
    void fileButtonClicked(quendel::app::VLControlsPanel::FileButtonId button);

private:
    void showKeyMenu();

    QPushButton* key_;
    QPushButton* timeSignature_;
    QSlider* tempoSlider_;
    QSpinBox* tempoField_;
    QPushButton* tap_;
    QPushButton* click_;
    QSlider* clickVolume_;
    QPushButton* play_;
    QSpinBox* playFrom_;
    QLabel* playFromOf_;
    QList<QPushButton*> fileButtons_;
    QString currentKey_;
    bool updating_ = false;
};

} // namespace quendel::app
