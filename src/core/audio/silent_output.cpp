/*
 * Keeps an AudioEngine's clock moving in real time when there is no device. resume starts one
 * thread, at most once and never after quitting. That thread wakes about every 10 ms, works out
 * how many frames should have been rendered since it started, and discards the shortfall. The
 * destructor sets quit_ under the mutex, wakes the thread and joins it.
 */
#include "core/audio/silent_output.h"

#include <chrono>

namespace quendel {

SilentOutput::SilentOutput(int sampleRate) : engine_(std::make_shared<AudioEngine>(sampleRate)) {}

SilentOutput::~SilentOutput() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SilentOutput::resume() {
    std::lock_guard lock(mutex_);
    if (running_.load() || quit_) return;
    running_.store(true);
    thread_ = std::thread([this] { run(); });
}

void SilentOutput::run() {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const std::int64_t startFrame = engine_->framesRendered();
    std::unique_lock lock(mutex_);
    while (!quit_) {
        wake_.wait_for(lock, std::chrono::milliseconds(10));
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - started).count();
        // The frame count due follows from the wall time since the thread started, e.g. 0.5 s at
        // 48000 Hz gives startFrame + 24000; only the gap to what is already rendered is
        // discarded.
        const std::int64_t due =
            startFrame + static_cast<std::int64_t>(double(elapsed) * engine_->sampleRate() / 1e9);
        const std::int64_t frames = due - engine_->framesRendered();
        if (frames > 0) engine_->discard(static_cast<std::size_t>(frames));
    }
}

} // namespace quendel
