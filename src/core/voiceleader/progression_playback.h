#pragma once

#include "core/audio/precise_audio_scheduler.h"
#include "core/audio/sound_service.h"
#include "core/copedent/copedent.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <memory>
#include <optional>
#include <vector>

namespace quendel {

// Playing the Voice Leader's progression: one run at a time, scheduled whole on the sound
// service's clock. The window polls it once per frame for the measure to highlight and the end
// of the run.
class ProgressionPlayer {
public:
    explicit ProgressionPlayer(SoundService& sound) : sound_(sound) {}

    // Starts a run of the arrangement from the playback start measure (held inside the grid);
    // false, and nothing plays, when no chord has a voicing.
    bool handlePlayProgression(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                               const Copedent& copedent);
    // Ends the run; a run started from a chord puts the earlier start measure back.
    void handleStopProgression(VoiceLeaderState& state);
    void stopPlaybackAndCleanup(VoiceLeaderState& state) { handleStopProgression(state); }
    // Play, or stop when playing.
    void handlePlayPause(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                         const Copedent& copedent);
    // A run from a chord's measure (replacing a running one).
    bool playFromChord(VoiceLeaderState& state, VoiceLeader& voiceLeader, const Copedent& copedent,
                       Position chord);
    // One chord as a block of 1.5 s (its played notes on unmasked strings); ignored while the
    // progression plays or when no note remains.
    bool handlePlayChord(const Voicing& voicing, const std::vector<int>& maskedStrings);

    struct Tick {
        std::optional<int> playingMeasure; // changed since the last poll
        bool finished = false;             // the run ended by itself
    };
    Tick poll(VoiceLeaderState& state);

    bool isPlaying() const { return scheduler_ && scheduler_->isActive(); }
    std::optional<int> currentPlayingMeasure() const { return playingMeasure_; }
    const PreciseAudioScheduler* scheduler() const { return scheduler_.get(); }

private:
    SoundService& sound_;
    std::unique_ptr<PreciseAudioScheduler> scheduler_;
    std::optional<int> playingMeasure_;
};

} // namespace quendel
