#pragma once

#include "core/audio/audio_output.h"

#include <cstddef>
#include <vector>

namespace quendel {

// An output that renders only when asked: for tests, the command line and benchmarks. Its clock
// advances by exactly what is rendered.
class OfflineOutput final : public AudioOutput {
public:
    explicit OfflineOutput(int sampleRate = AudioEngine::DEFAULT_SAMPLE_RATE);

    void resume() override { running_ = true; }
    bool isRunning() const override { return running_; }
    std::shared_ptr<AudioEngine> engine() const override { return engine_; }

    // Renders the next frames in blocks of `blockFrames` and answers them.
    std::vector<float> renderFrames(std::size_t frames, std::size_t blockFrames = 512);
    std::vector<float> renderSeconds(double seconds, std::size_t blockFrames = 512);
    // Renders until no voice is left (at most `limitSeconds`), then `tailSeconds` more.
    std::vector<float> renderUntilSilent(double tailSeconds = 0.0, double limitSeconds = 600.0);

private:
    std::shared_ptr<AudioEngine> engine_;
    bool running_ = false;
};

} // namespace quendel
