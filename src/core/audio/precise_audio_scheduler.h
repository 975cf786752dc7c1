#pragma once

#include "core/audio/audio_engine.h"
#include "core/audio/progression_schedule.h"

#include <memory>
#include <optional>
#include <vector>

namespace quendel {

// Plays a progression plan: every tone of the run is placed on the engine's clock before the
// first one sounds, so no beat depends on a timer. The highlights and the end of the run are
// read against the same clock by polling (the window polls once per frame).
class PreciseAudioScheduler {
public:
    explicit PreciseAudioScheduler(std::shared_ptr<AudioEngine> engine);
    ~PreciseAudioScheduler();
    PreciseAudioScheduler(const PreciseAudioScheduler&) = delete;
    PreciseAudioScheduler& operator=(const PreciseAudioScheduler&) = delete;

    // Schedules a run (stopping one still active) starting now on the engine's clock.
    const ProgressionPlan& scheduleProgression(const std::vector<BeatItem>& beats,
                                               const PlaybackSettings& settings);
    // Silences every scheduled tone at once, begun or not, and forgets the run. No completion.
    void stop();
    bool isActive() const { return active_; }
    const ProgressionPlan& plan() const { return plan_; }

    struct Progress {
        std::vector<int> highlightedMeasures; // due since the last poll, in order
        bool completed = false;               // the run has just ended by itself
    };
    // What has become due by the clock time `now`; drops tones that have ended.
    Progress poll(double now);

private:
    std::shared_ptr<AudioEngine> engine_;
    ProgressionPlan plan_;
    std::vector<std::pair<VoiceId, double>> voices_; // with their stop times
    std::size_t nextHighlight_ = 0;
    bool active_ = false;
};

} // namespace quendel
