#pragma once

#include "core/audio/gain_automation.h"
#include "core/audio/waveform.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace quendel {

using VoiceId = std::uint64_t;

// A tone to be scheduled: a generator at a frequency feeding its own gain stage, with start and
// stop times on the engine's clock. Build it on the interface thread, then hand it to
// AudioEngine::play.
struct Tone {
    std::shared_ptr<const Waveform> waveform;
    double frequency = 440.0;
    GainAutomation gain;
    double startTime = 0.0;
    double stopTime = std::numeric_limits<double>::infinity();

    Tone(std::shared_ptr<const Waveform> wave, double hz)
        : waveform(std::move(wave)), frequency(hz) {}

    void start(double time) { startTime = time; }
    void stop(double time) { stopTime = time; }
};

// The program's audio context: a clock in seconds (frames rendered ÷ sample rate) and the tones
// scheduled on it, mixed into a mono float signal.
//
// Two sides use an engine. The interface thread schedules (play, stop) and reads the clock; the
// audio thread renders (render, discard). Scheduling queues commands under a mutex that the render
// side only try-locks, so rendering never waits on the interface: a command that misses one block
// is taken with the next. Exactly one thread at a time may render.
//
// A voice is freed as soon as its stop time has been rendered.
class AudioEngine {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;

    explicit AudioEngine(int sampleRate = DEFAULT_SAMPLE_RATE);
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    int sampleRate() const { return sampleRate_; }
    std::int64_t framesRendered() const { return frames_.load(std::memory_order_acquire); }
    double currentTime() const { return double(framesRendered()) / sampleRate_; }

    // Interface side. Times earlier than the current time count as now. Answers the voice's id,
    // or 0 when the tone has no waveform or no valid frequency.
    VoiceId play(Tone tone);
    // Stops voices at a time (now when earlier); voices that have already ended are ignored.
    void stop(std::span<const VoiceId> voices, double time);
    void stop(VoiceId voice, double time) { stop(std::span<const VoiceId>(&voice, 1), time); }
    // Silences voices from a time (now when earlier) without a click: a sounding voice falls to
    // silence over `seconds` and stops; a voice that has not started yet never sounds.
    void fadeOut(std::span<const VoiceId> voices, double time, double seconds = 0.005);

    // Audio side: mixes the next `frames` frames into `out` (overwriting it) and advances the
    // clock.
    void render(float* out, std::size_t frames);
    // Audio side: advances the clock without producing samples, freeing voices that end.
    void discard(std::size_t frames);

    // Voices scheduled or sounding, as of the last render (for tests and diagnostics).
    std::size_t activeVoiceCount() const { return activeVoices_.load(std::memory_order_acquire); }

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Waveform> waveform; // kept alive by waveforms_ as well
        const float* table = nullptr;
        std::uint32_t phase = 0;
        std::uint32_t phaseStep = 0;
        std::int64_t startFrame = 0;
        std::int64_t stopFrame = std::numeric_limits<std::int64_t>::max();
        GainAutomation gain;
    };
    struct Command {
        enum class Kind : std::uint8_t { Play, Stop, Fade } kind = Kind::Play;
        Voice voice;
        VoiceId id = 0;
        double time = 0.0;
        double fadeSeconds = 0.0;
    };

    std::int64_t frameAt(double time) const;
    // Queues the end of voices: cut (Stop) or faded over `fadeSeconds` (Fade).
    void queueEnd(std::span<const VoiceId> voices, double time, Command::Kind kind,
                  double fadeSeconds);
    void takeCommands(std::int64_t blockStart);
    // Moves the voices that start before blockEnd from pending to active.
    void startVoices(std::int64_t blockEnd);
    // Frees the active voices that have stopped by blockEnd.
    void freeVoices(std::int64_t blockEnd);
    void renderVoice(Voice& voice, std::int64_t blockStart, float* out, std::size_t frames);

    const int sampleRate_;
    std::atomic<std::int64_t> frames_{0};
    std::atomic<std::size_t> activeVoices_{0};

    // Interface side.
    std::mutex queueMutex_;
    std::vector<Command> queue_; // guarded by queueMutex_
    VoiceId nextId_ = 1;         // guarded by queueMutex_
    // Every waveform a voice has used, kept for the engine's life so that the audio thread never
    // releases one.
    std::vector<std::shared_ptr<const Waveform>> waves_; // guarded by queueMutex_

    // Render side: voices stay in place in the pool; the lists hold their indexes. Pending voices
    // form a heap ordered by start frame, so a whole progression scheduled ahead costs nothing
    // until its notes begin.
    std::vector<Command> inbox_;
    std::vector<Voice> pool_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> pending_;
    std::vector<std::uint32_t> active_;
};

} // namespace quendel
