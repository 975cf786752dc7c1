#include "core/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

namespace quendel {
namespace {

constexpr std::size_t CHUNK = 256;
constexpr int FRACTION_BITS = 32 - Waveform::TABLE_BITS;
constexpr std::uint32_t FRACTION_MASK = (1u << FRACTION_BITS) - 1;
constexpr float FRACTION_SCALE = 1.0f / float(1u << FRACTION_BITS);

// Room for a whole progression scheduled at once before the render side would have to grow.
constexpr std::size_t RESERVED_VOICES = 4096;

} // namespace

AudioEngine::AudioEngine(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {
    queue_.reserve(256);
    inbox_.reserve(256);
    voices_.reserve(RESERVED_VOICES);
}

std::int64_t AudioEngine::frameAt(double time) const {
    if (!(time < 1e12)) return std::numeric_limits<std::int64_t>::max();
    const double frame = time * sampleRate_;
    const double nearest = std::round(frame);
    // The first frame at or after the time; times that land on a frame up to rounding keep it.
    return static_cast<std::int64_t>(std::abs(frame - nearest) < 1e-6 ? nearest : std::ceil(frame));
}

VoiceId AudioEngine::play(Tone tone) {
    if (!tone.waveform || !std::isfinite(tone.frequency) || tone.frequency <= 0.0) return 0;
    const double now = currentTime();
    tone.gain.clampToNow(now);

    Command command;
    command.kind = Command::Kind::Play;
    Voice& voice = command.voice;
    voice.table = tone.waveform->tableFor(tone.frequency, sampleRate_);
    voice.phaseStep = static_cast<std::uint32_t>(
        std::llround(std::fmod(tone.frequency / sampleRate_, 1.0) * 4294967296.0) & 0xFFFFFFFFll);
    voice.startFrame = frameAt(std::max(tone.startTime, now));
    voice.stopFrame = frameAt(std::max(tone.stopTime, now));
    voice.gain = tone.gain;

    std::lock_guard lock(queueMutex_);
    if (std::find(waves_.begin(), waves_.end(), tone.waveform) == waves_.end())
        waves_.push_back(tone.waveform);
    voice.id = nextId_++;
    command.id = voice.id;
    queue_.push_back(std::move(command));
    return voice.id;
}

void AudioEngine::stop(std::span<const VoiceId> voices, double time) {
    const double when = std::max(time, currentTime());
    std::lock_guard lock(queueMutex_);
    for (VoiceId id : voices) {
        if (id == 0) continue;
        Command command;
        command.kind = Command::Kind::Stop;
        command.id = id;
        command.time = when;
        queue_.push_back(std::move(command));
    }
}

void AudioEngine::takeCommands(std::int64_t blockStart) {
    {
        std::unique_lock lock(queueMutex_, std::try_to_lock);
        if (!lock.owns_lock() || queue_.empty()) return;
        std::swap(queue_, inbox_);
    }
    for (Command& command : inbox_) {
        if (command.kind == Command::Kind::Play) {
            command.voice.startFrame = std::max(command.voice.startFrame, blockStart);
            voices_.push_back(command.voice);
            continue;
        }
        const std::int64_t stopFrame = std::max(frameAt(command.time), blockStart);
        for (Voice& voice : voices_)
            if (voice.id == command.id) {
                voice.stopFrame = stopFrame;
                break;
            }
    }
    inbox_.clear();
}

void AudioEngine::renderVoice(Voice& voice, std::int64_t blockStart, float* out,
                              std::size_t frames) {
    const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(frames);
    const std::int64_t from = std::max(voice.startFrame, blockStart);
    const std::int64_t to = std::min(voice.stopFrame, blockEnd);
    if (from >= to) return;

    float gains[CHUNK];
    const float* table = voice.table;
    std::uint32_t phase = voice.phase;
    const std::uint32_t step = voice.phaseStep;
    for (std::int64_t chunkStart = from; chunkStart < to;
         chunkStart += static_cast<std::int64_t>(CHUNK)) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(CHUNK), to - chunkStart));
        voice.gain.fill(chunkStart, sampleRate_, gains, n);
        float* dst = out + (chunkStart - blockStart);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t index = phase >> FRACTION_BITS;
            const float fraction = static_cast<float>(phase & FRACTION_MASK) * FRACTION_SCALE;
            const float a = table[index];
            const float sample = a + fraction * (table[index + 1] - a);
            dst[i] += gains[i] * sample;
            phase += step;
        }
    }
    voice.phase = phase;
}

void AudioEngine::render(float* out, std::size_t frames) {
    const std::int64_t blockStart = framesRendered();
    const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(frames);
    takeCommands(blockStart);
    std::fill(out, out + frames, 0.0f);
    for (Voice& voice : voices_)
        if (voice.startFrame < blockEnd && voice.stopFrame > blockStart)
            renderVoice(voice, blockStart, out, frames);
    std::erase_if(voices_, [blockEnd](const Voice& v) { return v.stopFrame <= blockEnd; });
    activeVoices_.store(voices_.size(), std::memory_order_release);
    frames_.store(blockEnd, std::memory_order_release);
}

void AudioEngine::discard(std::size_t frames) {
    const std::int64_t blockStart = framesRendered();
    const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(frames);
    takeCommands(blockStart);
    std::erase_if(voices_, [blockEnd](const Voice& v) { return v.stopFrame <= blockEnd; });
    activeVoices_.store(voices_.size(), std::memory_order_release);
    frames_.store(blockEnd, std::memory_order_release);
}

} // namespace quendel
