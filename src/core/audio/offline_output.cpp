/*
 * Renders an owned engine on demand. Each call writes consecutive blocks into a new vector, so the
 * engine's clock advances by exactly the frames returned.
 */
#include "core/audio/offline_output.h"

#include <algorithm>
#include <cmath>

namespace quendel {

OfflineOutput::OfflineOutput(int sampleRate) : engine_(std::make_shared<AudioEngine>(sampleRate)) {}

std::vector<float> OfflineOutput::renderFrames(std::size_t frames, std::size_t blockFrames) {
    // A block size of 0 would never advance the loop, so it is held to 1.
    blockFrames = std::max<std::size_t>(blockFrames, 1);
    std::vector<float> out(frames);
    for (std::size_t at = 0; at < frames; at += blockFrames)
        engine_->render(out.data() + at, std::min(blockFrames, frames - at));
    return out;
}

std::vector<float> OfflineOutput::renderSeconds(double seconds, std::size_t blockFrames) {
    // Rounded to whole frames; a negative duration gives none. Example: 0.5 s at 48000 Hz is 24000
    // frames.
    const double frames = std::max(0.0, std::round(seconds * engine_->sampleRate()));
    return renderFrames(static_cast<std::size_t>(frames), blockFrames);
}

std::vector<float> OfflineOutput::renderUntilSilent(double tailSeconds, double limitSeconds) {
    constexpr std::size_t block = 512;
    const auto limit =
        static_cast<std::size_t>(std::max(0.0, limitSeconds) * engine_->sampleRate());
    std::vector<float> out;
    // The first block takes the queued voices in; stop once none is left.
    do {
        const std::size_t at = out.size();
        out.resize(at + block);
        engine_->render(out.data() + at, block);
    } while (engine_->activeVoiceCount() > 0 && out.size() < limit);
    const std::vector<float> tail = renderSeconds(tailSeconds);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

} // namespace quendel
