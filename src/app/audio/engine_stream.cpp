/*
 * Presents the audio engine as a sequential, read-only QIODevice. Each read renders mono samples
 * into a fixed scratch buffer and copies each sample into every channel of the frame, as float or
 * 16-bit. Writing is refused.
 */
#include "app/audio/engine_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quendel::app {
namespace {

constexpr std::size_t SCRATCH_FRAMES = 4096;

} // namespace

// Channels and bytes per frame are at least 1, so readData never divides by zero.
EngineStream::EngineStream(AudioEngine& engine, const QAudioFormat& format, QObject* parent)
    : QIODevice(parent), engine_(engine), format_(format),
      channels_(std::max(1, format.channelCount())),
      bytesPerFrame_(std::max(1, format.bytesPerFrame())), mono_(SCRATCH_FRAMES) {}

bool EngineStream::supports(const QAudioFormat& format) {
    return format.channelCount() >= 1 && (format.sampleFormat() == QAudioFormat::Float ||
                                          format.sampleFormat() == QAudioFormat::Int16);
}

qint64 EngineStream::bytesAvailable() const {
    // One scratch block of 4096 frames is added to whatever QIODevice buffers, so a pulling reader
    // always sees data.
    return QIODevice::bytesAvailable() + qint64(SCRATCH_FRAMES) * bytesPerFrame_;
}

qint64 EngineStream::readData(char* data, qint64 maxSize) {
    // Only whole frames are rendered: 10 bytes in stereo Int16 yields 2 frames and returns 8.
    const qint64 frames = maxSize / bytesPerFrame_;
    const bool isFloat = format_.sampleFormat() == QAudioFormat::Float;
    char* out = data;
    for (qint64 done = 0; done < frames;) {
        const auto n = static_cast<std::size_t>(std::min<qint64>(frames - done, SCRATCH_FRAMES));
        engine_.render(mono_.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const float s = std::clamp(mono_[i], -1.0f, 1.0f);
            if (isFloat) {
                for (int c = 0; c < channels_; ++c, out += sizeof(float))
                    std::memcpy(out, &s, sizeof(float));
            } else {
                // Samples are clamped first, so 1.0 maps to 32767 and -1.0 to -32767.
                const auto v = static_cast<std::int16_t>(std::lrint(s * 32767.0f));
                for (int c = 0; c < channels_; ++c, out += sizeof(std::int16_t))
                    std::memcpy(out, &v, sizeof(std::int16_t));
            }
        }
        done += static_cast<qint64>(n);
    }
    return frames * bytesPerFrame_;
}

qint64 EngineStream::writeData(const char*, qint64) {
    return -1;
}

} // namespace quendel::app
