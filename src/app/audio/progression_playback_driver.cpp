/*
 * Polls a ProgressionPlayer every 16 ms on a precise timer while a run plays, passing it the state
 * from the supplied function. Each result becomes a measure signal or a finished signal, and the
 * timer stops itself when the run ends.
 */
#include "app/audio/progression_playback_driver.h"

namespace quendel::app {

namespace {
constexpr int kFrameMs = 16;
}

ProgressionPlaybackDriver::ProgressionPlaybackDriver(ProgressionPlayer& player,
                                                     std::function<VoiceLeaderState&()> state,
                                                     QObject* parent)
    : QObject(parent), player_(player), state_(std::move(state)) {
    timer_.setInterval(kFrameMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ProgressionPlaybackDriver::poll);
}

void ProgressionPlaybackDriver::runStarted() {
    timer_.start();
    poll();
}

void ProgressionPlaybackDriver::runStopped() {
    const bool wasPolling = timer_.isActive();
    timer_.stop();
    // -1 is emitted only if polling was active, so repeated stops signal only once.
    if (wasPolling) Q_EMIT playingMeasureChanged(-1);
}

void ProgressionPlaybackDriver::poll() {
    const ProgressionPlayer::Tick tick = player_.poll(state_());
    if (tick.playingMeasure) Q_EMIT playingMeasureChanged(*tick.playingMeasure);
    // Polling also stops when the player stopped without finishing; finished() is emitted only for
    // a run that reached its end.
    if (tick.finished || !player_.isPlaying()) {
        timer_.stop();
        Q_EMIT playingMeasureChanged(-1);
        if (tick.finished) Q_EMIT finished();
    }
}

} // namespace quendel::app
