#pragma once

#include "core/audio/audio_output.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quendel {

// An output without a device: once resumed, a thread of its own advances the clock in real time
// and discards the samples, so that whatever schedules sound keeps working.
class SilentOutput final : public AudioOutput {
public:
    explicit SilentOutput(int sampleRate = AudioEngine::DEFAULT_SAMPLE_RATE);
    ~SilentOutput() override;

    void resume() override;
    bool isRunning() const override { return running_.load(); }
    std::shared_ptr<AudioEngine> engine() const override { return engine_; }

private:
    void run();

    std::shared_ptr<AudioEngine> engine_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false; // guarded by mutex_
    std::thread thread_;
};

} // namespace quendel
