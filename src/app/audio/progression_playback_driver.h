#pragma once

#include "core/voiceleader/progression_playback.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace quendel::app {

// Runs the Voice Leader's playback in the window: the run is scheduled whole on the audio clock;
// once per frame this asks it which measure has become due and whether the run has ended, and
// reports both. With no sound device the clock runs all the same.
class ProgressionPlaybackDriver : public QObject {
    Q_OBJECT
public:
    // `state` gives the record that playback reads and restores (the play-from measure).
    ProgressionPlaybackDriver(ProgressionPlayer& player, std::function<VoiceLeaderState&()> state,
                              QObject* parent = nullptr);

    // Starts polling after Play; stops by itself when the run ends or is stopped.
    void runStarted();
    void runStopped();
    bool isPolling() const { return timer_.isActive(); }

Q_SIGNALS:
    void playingMeasureChanged(int measureIndex); // -1 when nothing plays
    void finished();

private:
    void poll();

    ProgressionPlayer& player_;
    std::function<VoiceLeaderState&()> state_;
    QTimer timer_;
};

} // namespace quendel::app
