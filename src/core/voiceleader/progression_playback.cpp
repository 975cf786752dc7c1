/*
 * Runs the Voice Leader's progression through a scheduler built on the sound service's engine and
 * plays single chords directly through the sound service. A run stops any earlier scheduler, pairs
 * each arrangement entry's voicing with its grid position, and turns the grid from the start
 * measure into beats for a new scheduler. The window then calls poll repeatedly. Each poll reports
 * a change of highlighted measure and the run's end. playingMeasure_ links start, stop and poll so
 * that each change is reported once.
 */
#include "core/voiceleader/progression_playback.h"

#include "core/voiceleader/voice_leader_operations.h"

#include <algorithm>

namespace quendel {

bool ProgressionPlayer::handlePlayProgression(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                              const Copedent& copedent) {
    // Stopping first keeps two runs from sounding together; the old scheduler is only replaced
    // further down, so a failed start leaves it stopped.
    if (scheduler_) scheduler_->stop();
    const auto voicings = voicingsForPlayback(state, voiceLeader, copedent);
    const Arrangement ordered = inArrangementOrder(state.voiceLeadingArrangement);
    std::map<Position, Voicing> byPosition;
    // voicingsForPlayback is indexed in arrangement order, so voicings[i] belongs to ordered[i];
    // the shorter list bounds the loop, entries without a voicing are skipped, and emplace keeps
    // the first voicing if a position repeats.
    for (std::size_t i = 0; i < ordered.size() && i < voicings.size(); ++i)
        if (voicings[i]) byPosition.emplace(ordered[i].position(), *voicings[i]);
    if (byPosition.empty()) {
        // With nothing to play this ends the same way a stop does, so a pending play-from-chord
        // start measure is still settled.
        finishPlayFromChord(state);
        return false;
    }
    sound_.resumeAudioContext();
    // The clamped value is written back so the state shows the measure the beats actually start
    // from.
    state.playFromMeasure = clampedPlayFromMeasure(state);
    const auto beats = buildBeatSequence(state.measures, byPosition, state.playFromMeasure);
    PlaybackSettings settings;
    settings.tempo = state.tempo;
    settings.metronomeEnabled = state.metronomeEnabled;
    settings.clickVolume = state.clickVolume;
    settings.maskedStrings = state.maskedStrings;
    scheduler_ = std::make_unique<PreciseAudioScheduler>(sound_.sharedOutput()->engine());
    scheduler_->scheduleProgression(beats, settings);
    // Cleared so that the first poll of the new run reports its first highlighted measure as a
    // change.
    playingMeasure_.reset();
    return true;
}

void ProgressionPlayer::handleStopProgression(VoiceLeaderState& state) {
    if (scheduler_) scheduler_->stop();
    playingMeasure_.reset();
    finishPlayFromChord(state);
}

void ProgressionPlayer::handlePlayPause(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                        const Copedent& copedent) {
    if (isPlaying())
        handleStopProgression(state);
    else
        handlePlayProgression(state, voiceLeader, copedent);
}

bool ProgressionPlayer::playFromChord(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                      const Copedent& copedent, Position chord) {
    startPlayFromChord(state, chord);
    // The run is started directly below, so the flag is cleared here rather than left for another
    // start.
    state.shouldStartPlayback = false;
    return handlePlayProgression(state, voiceLeader, copedent);
}

bool ProgressionPlayer::handlePlayChord(const Voicing& voicing,
                                        const std::vector<int>& maskedStrings) {
    if (isPlaying()) return false;
    std::vector<StringNote> notes;
    // A note is kept only when it is played in the voicing, has a final note, and its string is
    // not in the masked list.
    for (const auto& note : voicing.notes)
        if (note.isPlayedInVoicing && note.finalNote &&
            std::find(maskedStrings.begin(), maskedStrings.end(), note.stringId) ==
                maskedStrings.end())
            notes.push_back(note);
    if (notes.empty()) return false;
    sound_.resumeAudioContext();
    sound_.playBlockChord(notes, 1.5);
    return true;
}

ProgressionPlayer::Tick ProgressionPlayer::poll(VoiceLeaderState& state) {
    Tick tick;
    if (!scheduler_ || !scheduler_->isActive()) return tick;
    const auto progress = scheduler_->poll(sound_.currentTime());
    // Only the last highlighted measure counts, and only when it differs from the stored one: with
    // highlights {2, 3} and 3 stored, the tick carries no measure.
    if (!progress.highlightedMeasures.empty() &&
        progress.highlightedMeasures.back() != playingMeasure_) {
        playingMeasure_ = progress.highlightedMeasures.back();
        tick.playingMeasure = playingMeasure_;
    }
    // A completed run clears the highlight and settles the start measure in the same poll that
    // reports the end.
    if (progress.completed) {
        tick.finished = true;
        playingMeasure_.reset();
        finishPlayFromChord(state);
    }
    return tick;
}

} // namespace quendel
