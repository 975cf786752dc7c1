/*
 * Turns a progression plan into engine voices in one pass, then tracks them. scheduleProgression
 * stops any earlier run, plans against the engine's current time and plays each tone, recording
 * every accepted id with its stop time. poll, called with a clock time, reports due highlights in
 * order, forgets ended voices and ends the run at its completion time. stop fades out whatever is
 * still recorded.
 */
#include "core/audio/precise_audio_scheduler.h"

#include "core/audio/waveform.h"

#include <algorithm>

namespace quendel {

PreciseAudioScheduler::PreciseAudioScheduler(std::shared_ptr<AudioEngine> engine)
    : engine_(std::move(engine)) {}

PreciseAudioScheduler::~PreciseAudioScheduler() {
    stop();
}

const ProgressionPlan&
PreciseAudioScheduler::scheduleProgression(const std::vector<BeatItem>& beats,
                                           const PlaybackSettings& settings) {
    stop();
    plan_ = planProgression(beats, settings, engine_->currentTime());
    const auto tone = toneWaveform();
    const auto square = squareWaveform();
    voices_.reserve(plan_.tones.size());
    for (const PlannedTone& planned : plan_.tones) {
        Tone t(planned.click ? square : tone, planned.frequency);
        // A ramp starting from 0 would hold 0, so the gain steps to 0.001 at the start. It then
        // ramps exponentially up to the peak and down to 0.0001.
        t.gain = GainAutomation(0.0);
        t.gain.setValueAtTime(0.001, planned.start);
        t.gain.exponentialRampToValueAtTime(planned.peak, planned.peakTime);
        t.gain.exponentialRampToValueAtTime(0.0001, planned.fadeEnd);
        t.start(planned.start);
        t.stop(planned.stop);
        // A rejected tone answers 0 and is not recorded.
        if (const VoiceId id = engine_->play(std::move(t))) voices_.emplace_back(id, planned.stop);
    }
    nextHighlight_ = 0;
    active_ = true;
    return plan_;
}

void PreciseAudioScheduler::stop() {
    if (!active_ && voices_.empty()) return;
    active_ = false;
    std::vector<VoiceId> ids;
    ids.reserve(voices_.size());
    for (const auto& [id, end] : voices_)
        ids.push_back(id);
    // fadeOut rather than stop, so sounding tones end without a click and ones not yet begun never
    // sound.
    engine_->fadeOut(ids, engine_->currentTime());
    voices_.clear();
    // Moving the highlight index to the end leaves no highlight pending from the old run.
    nextHighlight_ = plan_.highlights.size();
}

PreciseAudioScheduler::Progress PreciseAudioScheduler::poll(double now) {
    Progress progress;
    if (!active_) return progress;
    while (nextHighlight_ < plan_.highlights.size() && plan_.highlights[nextHighlight_].due <= now)
        progress.highlightedMeasures.push_back(plan_.highlights[nextHighlight_++].measureIndex);
    // Voices past their stop time are dropped, so a later stop does not send their ids.
    std::erase_if(voices_, [&](const auto& voice) { return voice.second < now; });
    if (now >= plan_.completionTime) {
        progress.completed = true;
        stop();
    }
    return progress;
}

} // namespace quendel
