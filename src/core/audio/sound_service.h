#pragma once

#include "core/audio/audio_output.h"
#include "core/engine/voicing.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// Cuts a background chord short. Calling it again, or after the chord has ended, does nothing.
using StopOperation = std::function<void()>;

// Every sound of the program: a plucked note, a block chord, a soft background chord that can be
// cut short, and waking the output. All scheduling happens on the interface thread against the
// output's clock; the calls return as soon as the notes are scheduled.
class SoundService {
public:
    explicit SoundService(std::shared_ptr<AudioOutput> output);

    // One plucked note: 0.001 → volume in 15 ms, then down to 0.0001 at the end of `duration`.
    void playSingleNote(std::string_view note, double duration = 1.5, double volume = 0.7);
    // The same note starting at a given clock time (earlier times mean now).
    void playSingleNoteAt(std::string_view note, double startTime, double duration = 1.5,
                          double volume = 0.7);

    // All notes together, each peaking at 0.95 / (number of notes) so the mix stays below 0.95.
    void playBlockChord(const std::vector<StringNote>& notes, double duration = 1.0);
    void playBlockChord(const std::vector<std::string>& notes, double duration = 1.0);

    // A soft chord (volume shared among the notes); answers the operation that stops it.
    StopOperation playBackgroundChord(const std::vector<std::string>& notes, double duration = 1.0,
                                      double volume = 0.4);

    // Makes sure the output runs and the tone exists.
    void resumeAudioContext();

    AudioOutput& output() const { return *output_; }
    std::shared_ptr<AudioOutput> sharedOutput() const { return output_; }
    AudioEngine& engine() const { return *engine_; }
    double currentTime() const { return engine_->currentTime(); }

    // The shared tone, built on first use.
    std::shared_ptr<const Waveform> tone();

private:
    friend void installAudioOutput(std::shared_ptr<AudioOutput> output);
    void setOutput(std::shared_ptr<AudioOutput> output);

    // One note through its own gain stage: 0.001 at start, a rise to `peak` over `attack`
    // seconds, a fall to 0.0001 at start + duration, stopped 10 ms later. Throws NoteError.
    VoiceId scheduleNote(std::string_view note, double start, double attack, double peak,
                         double duration);
    void singleNote(std::string_view note, double start, double duration, double volume);

    std::shared_ptr<AudioOutput> output_;
    std::shared_ptr<AudioEngine> engine_;
    std::shared_ptr<const Waveform> tone_;
    bool resumedOnce_ = false;
};

// The program's one sound service. Until an output is installed it runs on a silent output with
// a clock of its own, so everything that schedules sound keeps working.
SoundService& soundService();

// Puts the program's sound on an output (null: back to a silent output). Call it from the
// interface thread; notes already scheduled on the previous output are dropped with it.
void installAudioOutput(std::shared_ptr<AudioOutput> output);

} // namespace quendel
