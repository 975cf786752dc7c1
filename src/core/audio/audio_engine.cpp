/*
 * Mixes wavetable voices into a mono float buffer on the render thread while other threads
 * schedule, stop and fade them. play, stop and fadeOut only build Command records under
 * queueMutex_. Each render or discard call takes the whole queue with a try-lock, puts Play
 * commands into pooled slots kept in a heap by start frame, and applies Stop and Fade to active or
 * pending voices. startVoices then activates every voice due before the block's end, renderVoice
 * adds each active voice with interpolated table reads and piecewise exponential gain, and
 * freeVoices returns finished slots for reuse. Time is counted in frames in frames_, which render
 * and discard advance by the block length.
 */
#include "core/audio/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quendel {
namespace {

// Four lanes of samples, handled side by side (GCC and Clang vector extensions).
using Floats4 = float __attribute__((vector_size(16)));
using Words4 = std::uint32_t __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

// The top TABLE_BITS of the 32-bit phase index the table; the remaining bits are the fraction used
// for interpolation.
constexpr int FRACTION_BITS = 32 - Waveform::TABLE_BITS;
// Being a multiple of 4 lets the four-lane loop cover a whole span, with only a run's last few
// frames taking the scalar path.
constexpr std::size_t SPAN = 256; // frames between fresh gain values; a multiple of 4
constexpr std::uint32_t FRACTION_MASK = (1u << FRACTION_BITS) - 1;
constexpr float FRACTION_SCALE = 1.0f / float(1u << FRACTION_BITS);

// Room for a whole progression scheduled at once before the render side would have to grow.
constexpr std::size_t RESERVED_VOICES = 4096;

} // namespace

// A rate of zero or less falls back to 48000; the reservations let the render thread push into
// these vectors without allocating under usual loads.
AudioEngine::AudioEngine(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {
    queue_.reserve(256);
    inbox_.reserve(256);
    pool_.reserve(RESERVED_VOICES);
    freeSlots_.reserve(RESERVED_VOICES);
    pending_.reserve(RESERVED_VOICES);
    active_.reserve(RESERVED_VOICES);
}

std::int64_t AudioEngine::frameAt(double time) const {
    // Times of 1e12 or more, and NaN (where the comparison is false), map to the largest frame,
    // which the engine never reaches.
    if (!(time < 1e12)) return std::numeric_limits<std::int64_t>::max();
    const double frame = time * sampleRate_;
    const double nearest = std::round(frame);
    // The first frame at or after the time; times that land on a frame up to rounding keep it.
    return static_cast<std::int64_t>(std::abs(frame - nearest) < 1e-6 ? nearest : std::ceil(frame));
}

VoiceId AudioEngine::play(Tone tone) {
    // An invalid tone gets id 0, which stop and fadeOut skip.
    if (!tone.waveform || !std::isfinite(tone.frequency) || tone.frequency <= 0.0) return 0;
    const double now = currentTime();
    tone.gain.clampToNow(now);

    Command command;
    command.kind = Command::Kind::Play;
    Voice& voice = command.voice;
    voice.table = tone.waveform->tableFor(tone.frequency, sampleRate_);
    // The step is the frequency as a fraction of the rate times 2^32: 440 Hz at 48000 Hz gives
    // about 39370534, and fmod wraps frequencies at or above the rate.
    voice.phaseStep = static_cast<std::uint32_t>(
        std::llround(std::fmod(tone.frequency / sampleRate_, 1.0) * 4294967296.0) & 0xFFFFFFFFll);
    // Start and stop times in the past are moved to now.
    voice.startFrame = frameAt(std::max(tone.startTime, now));
    voice.stopFrame = frameAt(std::max(tone.stopTime, now));
    voice.gain = tone.gain;

    std::lock_guard lock(queueMutex_);
    if (std::find(waves_.begin(), waves_.end(), tone.waveform) == waves_.end())
        waves_.push_back(tone.waveform);
    // Ids are handed out under the same lock as the push, so commands sit in the queue in id order
    // and an id is never 0 until the counter wraps.
    voice.id = nextId_++;
    command.id = voice.id;
    queue_.push_back(std::move(command));
    return voice.id;
}

void AudioEngine::stop(std::span<const VoiceId> voices, double time) {
    queueEnd(voices, time, Command::Kind::Stop, 0.0);
}

void AudioEngine::fadeOut(std::span<const VoiceId> voices, double time, double seconds) {
    queueEnd(voices, time, Command::Kind::Fade, std::max(seconds, 0.0));
}

void AudioEngine::queueEnd(std::span<const VoiceId> voices, double time, Command::Kind kind,
                           double fadeSeconds) {
    // A stop or fade time already past is moved to now.
    const double when = std::max(time, currentTime());
    std::lock_guard lock(queueMutex_);
    for (VoiceId id : voices) {
        if (id == 0) continue;
        Command command;
        command.kind = kind;
        command.id = id;
        command.time = when;
        command.fadeSeconds = fadeSeconds;
        queue_.push_back(std::move(command));
    }
}

void AudioEngine::takeCommands(std::int64_t blockStart) {
    {
        // The render thread never waits on a producer: if the lock is busy or nothing is queued,
        // the commands are taken with a later block.
        std::unique_lock lock(queueMutex_, std::try_to_lock);
        if (!lock.owns_lock() || queue_.empty()) return;
        // Swapping keeps both vectors' capacity, and inbox_ is cleared rather than released at the
        // end, so this step does not allocate.
        std::swap(queue_, inbox_);
    }
    const auto laterStart = [this](std::uint32_t a, std::uint32_t b) {
        return pool_[a].startFrame > pool_[b].startFrame;
    };
    bool reorder = false; // a pending voice's start moved
    for (Command& command : inbox_) {
        if (command.kind == Command::Kind::Play) {
            // A start that falls before this block is moved to its first frame, so a late command
            // sounds at once rather than being skipped.
            command.voice.startFrame = std::max(command.voice.startFrame, blockStart);
            std::uint32_t slot;
            // Freed slots are reused first; the pool grows only when none is free.
            if (!freeSlots_.empty()) {
                slot = freeSlots_.back();
                freeSlots_.pop_back();
                pool_[slot] = command.voice;
            } else {
                slot = static_cast<std::uint32_t>(pool_.size());
                pool_.push_back(command.voice);
            }
            pending_.push_back(slot);
            std::push_heap(pending_.begin(), pending_.end(), laterStart);
            continue;
        }
        // A stop time that falls before this block takes effect at the block's first frame.
        const std::int64_t stopFrame = std::max(frameAt(command.time), blockStart);
        auto stopIn = [&](const std::vector<std::uint32_t>& slots) {
            for (std::uint32_t slot : slots)
                if (pool_[slot].id == command.id) {
                    Voice& voice = pool_[slot];
                    if (command.kind == Command::Kind::Stop) {
                        voice.stopFrame = stopFrame;
                        return true;
                    }
                    // A fade that begins at or before the voice's start silences it entirely;
                    // moving its start breaks the heap order, hence the flag.
                    if (voice.startFrame >= stopFrame) {
                        // Not begun yet: it never sounds and is freed with the next block.
                        voice.startFrame = voice.stopFrame = stopFrame;
                        reorder = true;
                        return true;
                    }
                    // From the fade's start the gain falls from where it stands to silence.
                    const double start = double(stopFrame) / sampleRate_;
                    const double end = start + command.fadeSeconds;
                    // The new curve starts at the gain the old one has at the fade's start and
                    // falls exponentially to 0.0001 at its end; the voice stops one frame after
                    // that, or earlier if its stop was already earlier.
                    GainAutomation fade(voice.gain.valueAt(start));
                    fade.setValueAtTime(voice.gain.valueAt(start), start);
                    fade.exponentialRampToValueAtTime(0.0001, end);
                    voice.gain = fade;
                    voice.stopFrame = std::min(voice.stopFrame, frameAt(end) + 1);
                    return true;
                }
            return false;
        };
        // Active voices are searched first; an id found in neither list, such as a voice that
        // already finished, is ignored.
        if (!stopIn(active_)) stopIn(pending_);
    }
    // Rebuilt once after all commands, rather than for each moved start.
    if (reorder) std::make_heap(pending_.begin(), pending_.end(), laterStart);
    inbox_.clear();
}

void AudioEngine::startVoices(std::int64_t blockEnd) {
    const auto laterStart = [this](std::uint32_t a, std::uint32_t b) {
        return pool_[a].startFrame > pool_[b].startFrame;
    };
    // The heap's front holds the earliest start; every voice starting within this block is
    // activated now, and renderVoice begins it at its own start frame.
    while (!pending_.empty() && pool_[pending_.front()].startFrame < blockEnd) {
        std::pop_heap(pending_.begin(), pending_.end(), laterStart);
        active_.push_back(pending_.back());
        pending_.pop_back();
    }
}

void AudioEngine::freeVoices(std::int64_t blockEnd) {
    for (std::size_t i = 0; i < active_.size();) {
        const std::uint32_t slot = active_[i];
        // A voice whose stop frame is at or before the block's end has rendered its last frame;
        // swap-removal reorders active_, which does not matter because the mix is a sum.
        if (pool_[slot].stopFrame <= blockEnd) {
            pool_[slot].id = 0;
            freeSlots_.push_back(slot);
            active_[i] = active_.back();
            active_.pop_back();
        } else {
            ++i;
        }
    }
    // Pending voices count too, so the figure read by other threads includes scheduled voices that
    // have not yet started.
    activeVoices_.store(active_.size() + pending_.size(), std::memory_order_release);
}

void AudioEngine::renderVoice(Voice& voice, std::int64_t blockStart, float* out,
                              std::size_t frames) {
    const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(frames);
    // Only the part of the block between the voice's start and stop frames is written.
    std::int64_t frame = std::max(voice.startFrame, blockStart);
    const std::int64_t to = std::min(voice.stopFrame, blockEnd);

    const float* table = voice.table;
    std::uint32_t phase = voice.phase;
    const std::uint32_t step = voice.phaseStep;
    while (frame < to) {
        // One stretch of the gain curve: a constant or a steady exponential slope.
        const GainAutomation::Run run =
            voice.gain.runAt(frame, sampleRate_, static_cast<std::size_t>(to - frame));
        float* dst = out + (frame - blockStart);
        const std::size_t n = run.frames;

        // Four frames at a time: the table reads stay scalar, the rest runs side by side, and the
        // four gains advance independently (each by ratio^4), which keeps the loop short. The
        // gains are taken afresh from a double every SPAN frames so that float rounding cannot
        // build up along a long run.
        const auto r = static_cast<float>(run.ratio);
        const float r2 = r * r;
        const float r4 = r2 * r2;
        const double ratioPerSpan = std::pow(run.ratio, double(SPAN));
        const std::uint32_t step4 = 4 * step;
        double anchor = run.value;
        // The anchor is multiplied by ratio^SPAN in double, once per span, so each span starts
        // from a freshly rounded gain.
        for (std::size_t i = 0; i < n; anchor *= ratioPerSpan) {
            const std::size_t spanEnd = std::min(n, i + SPAN);
            const auto g = static_cast<float>(anchor);
            // Lane k starts at g·r^k, so the four lanes hold four consecutive frames' gains.
            Floats4 gains{g, g * r, g * r2, g * r2 * r};
            Words4 phases{phase, phase + step, phase + 2 * step, phase + 3 * step};
            for (; i + 4 <= spanEnd; i += 4) {
                const Words4 index = phases >> FRACTION_BITS;
                const Floats4 fraction =
                    __builtin_convertvector(Ints4(phases & FRACTION_MASK), Floats4) *
                    FRACTION_SCALE;
                const Floats4 a{table[index[0]], table[index[1]], table[index[2]], table[index[3]]};
                const Floats4 b{table[index[0] + 1], table[index[1] + 1], table[index[2] + 1],
                                table[index[3] + 1]};
                Floats4 mix;
                std::memcpy(&mix, dst + i, sizeof mix);
                // Linear interpolation between neighbouring table entries, added to what earlier
                // voices already wrote.
                mix += gains * (a + fraction * (b - a));
                std::memcpy(dst + i, &mix, sizeof mix);
                gains *= r4;
                phases += step4;
            }
            // After the four-lane loop, lane 0's phase and gain belong to the next frame, so the
            // leftover frames of the span continue from them.
            phase = phases[0];
            double gain = double(gains[0]);
            for (; i < spanEnd; ++i) {
                const std::uint32_t index = phase >> FRACTION_BITS;
                const float fraction = static_cast<float>(phase & FRACTION_MASK) * FRACTION_SCALE;
                const float a = table[index];
                const float sample = a + fraction * (table[index + 1] - a);
                dst[i] += static_cast<float>(gain) * sample;
                gain *= run.ratio;
                phase += step;
            }
        }
        frame += static_cast<std::int64_t>(run.frames);
    }
    // The phase is kept, so the waveform continues without a jump into the next block.
    voice.phase = phase;
}

void AudioEngine::render(float* out, std::size_t frames) {
    const std::int64_t blockStart = framesRendered();
    const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(frames);
    takeCommands(blockStart);
    startVoices(blockEnd);
    // The block is zeroed first because every voice adds into it.
    std::fill(out, out + frames, 0.0f);
    for (std::uint32_t slot : active_)
        renderVoice(pool_[slot], blockStart, out, frames);
    freeVoices(blockEnd);
    frames_.store(blockEnd, std::memory_order_release);
}

// Advances time and the voices' bookkeeping as render does, without writing samples, so scheduled
// voices still start and end on time.
void AudioEngine::discard(std::size_t frames) {
    const std::int64_t blockStart = framesRendered();
    const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(frames);
    takeCommands(blockStart);
    startVoices(blockEnd);
    freeVoices(blockEnd);
    frames_.store(blockEnd, std::memory_order_release);
}

} // namespace quendel
