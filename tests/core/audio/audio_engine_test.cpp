/*
 * Exercises AudioEngine through its public calls: tones go in through play, samples come out of
 * render in blocks, and the engine's clock, voice count and output are checked against the frames
 * the scheduled times should land on. The frame comments assume 48000 frames a second for a
 * default-constructed engine. The helpers build a steady tone and find the first and last non-zero
 * samples. The last test renders on its own thread while the main thread schedules and stops
 * thousands of tones.
 */
#include "core/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace quendel {
namespace {

// Renders `frames` samples in blocks of `block`, with the last block cut short; e.g. 2000 frames
// in blocks of 100 is twenty calls. The engine's clock advances by the total.
std::vector<float> render(AudioEngine& engine, std::size_t frames, std::size_t block = 128) {
    std::vector<float> out(frames);
    for (std::size_t at = 0; at < frames; at += block)
        engine.render(out.data() + at, std::min(block, frames - at));
    return out;
}

// Holds the gain at `level` from time 0, so any silence before start or after stop comes from the
// engine's scheduling and not from the gain curve.
Tone steadyTone(double start, double stop, double level = 0.5) {
    Tone tone(toneWaveform(), 440.0);
    tone.gain.setValueAtTime(level, 0.0);
    tone.start(start);
    tone.stop(stop);
    return tone;
}

// Returns x.size() when every sample is zero.
std::size_t firstSound(const std::vector<float>& x) {
    for (std::size_t n = 0; n < x.size(); ++n)
        if (x[n] != 0.0f) return n;
    return x.size();
}

// Scans from the end and returns x.size(), never a valid index, when every sample is zero.
std::size_t lastSound(const std::vector<float>& x) {
    for (std::size_t n = x.size(); n > 0; --n)
        if (x[n - 1] != 0.0f) return n - 1;
    return x.size();
}

// 12000 frames at 48000 a second is 0.25 s. discard moves the clock on without producing samples:
// 36000 more frames makes 48000, so 1.0 s.
TEST(AudioEngine, ClockIsFramesRenderedOverSampleRate) {
    AudioEngine engine(48000);
    EXPECT_EQ(engine.currentTime(), 0.0);
    render(engine, 12000, 1000);
    EXPECT_EQ(engine.framesRendered(), 12000);
    EXPECT_DOUBLE_EQ(engine.currentTime(), 0.25);
    engine.discard(36000);
    EXPECT_DOUBLE_EQ(engine.currentTime(), 1.0);
}

TEST(AudioEngine, StartsAndStopsOnTheFramesOfTheirTimes) {
    AudioEngine engine;
    engine.play(steadyTone(0.01, 0.02)); // frames 480 .. 959
    const auto out = render(engine, 2000, 100);
    // The tone starts at phase 0 (silent), so its first sound is the frame after.
    EXPECT_EQ(firstSound(out), 481u);
    // The start frame itself is rendered but is silent.
    EXPECT_EQ(out[480], 0.0f);
    // The stop time 0.02 s is frame 960 and is exclusive, so 959 is the last frame with sound.
    EXPECT_EQ(lastSound(out), 959u);
    EXPECT_EQ(engine.activeVoiceCount(), 0u);
}

TEST(AudioEngine, FreesAVoiceOnceItHasStopped) {
    AudioEngine engine;
    engine.play(steadyTone(0.0, 0.1));
    engine.play(steadyTone(0.0, 0.5));
    render(engine, 128);
    EXPECT_EQ(engine.activeVoiceCount(), 2u);
    // The 0.1 s tone stops at frame 4800, and rendering one block past it lets the engine free it.
    render(engine, 4800 + 128);
    EXPECT_EQ(engine.activeVoiceCount(), 1u);
    // Discarding past the 0.5 s stop frees the second voice even though no samples are produced.
    engine.discard(48000);
    EXPECT_EQ(engine.activeVoiceCount(), 0u);
}

TEST(AudioEngine, StopCutsVoicesAndIgnoresEndedOrUnknownOnes) {
    AudioEngine engine;
    const VoiceId a = engine.play(steadyTone(0.0, 10.0));
    const VoiceId b = engine.play(steadyTone(0.0, 10.0));
    const VoiceId shortOne = engine.play(steadyTone(0.0, 0.01));
    render(engine, 4800);
    // The 0.01 s tone has already ended inside these 4800 frames, so only two voices remain.
    EXPECT_EQ(engine.activeVoiceCount(), 2u);

    // Mixes two live ids, one that has ended and one never handed out. stop must accept all of
    // them.
    const std::vector<VoiceId> both{a, b, shortOne, 9999};
    engine.stop(both, 0.0); // a time in the past means now
    const auto after = render(engine, 4800);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(engine.activeVoiceCount(), 0u);
    // Stopping the same, now all ended, ids a second time must not disturb later rendering.
    engine.stop(both, 0.0);
    EXPECT_NO_THROW(render(engine, 128));
}

TEST(AudioEngine, TimesInThePastActAsNow) {
    AudioEngine engine;
    render(engine, 48000);
    // The clock is at 1.0 s, so the start at 0.2 is past and plays at once. The stop at 1.1 s is
    // 0.1 s ahead, which is 4800 frames, so frame 4799 is the last with sound.
    engine.play(steadyTone(0.2, 1.1)); // started "before now", stops 0.1 s from now
    const auto out = render(engine, 9600);
    // Allows the zero-phase first sample to be silent, and one frame more.
    EXPECT_LE(firstSound(out), 2u);
    EXPECT_EQ(lastSound(out), 4799u);
}

TEST(AudioEngine, RefusesTonesWithoutWaveOrFrequency) {
    AudioEngine engine;
    // play answers id 0 for a tone it refuses: a null waveform, a zero frequency or a NaN
    // frequency.
    EXPECT_EQ(engine.play(Tone(nullptr, 440.0)), 0u);
    EXPECT_EQ(engine.play(Tone(toneWaveform(), 0.0)), 0u);
    EXPECT_EQ(engine.play(Tone(toneWaveform(), std::nan(""))), 0u);
    render(engine, 128);
    EXPECT_EQ(engine.activeVoiceCount(), 0u);
}

TEST(AudioEngine, SchedulingFromAnotherThreadWhileRendering) {
    AudioEngine engine;
    std::atomic<bool> done{false};
    std::atomic<bool> finite{true};
    // The render thread runs freely while the main thread reads the clock and schedules. The test
    // checks only that every sample stays finite, every play returns a non-zero id and every voice
    // has ended.
    std::thread audio([&] {
        std::vector<float> block(128);
        while (!done.load()) {
            engine.render(block.data(), block.size());
            for (float s : block)
                if (!std::isfinite(s)) finite = false;
        }
    });
    std::vector<VoiceId> ids;
    for (int i = 0; i < 3000; ++i) {
        const double now = engine.currentTime();
        // Starts are spread over 0 to 49 ms ahead of now and all stop 50 ms from now. The gain is
        // 0.001, so hundreds of overlapping tones stay small.
        ids.push_back(engine.play(steadyTone(now + 0.001 * (i % 50), now + 0.05, 0.001)));
        // Every seventh tone is stopped at once, often before its start time has come.
        if (i % 7 == 0) engine.stop(ids.back(), now);
        if (i % 100 == 0) std::this_thread::yield();
    }
    // Everything ends within a few blocks of the last stop time.
    const double lastStop = engine.currentTime() + 0.05;
    // Waits for the render thread to move the clock a further 50 ms past the last stop time.
    while (engine.currentTime() < lastStop + 0.05)
        std::this_thread::yield();
    done = true;
    audio.join();
    EXPECT_TRUE(finite.load());
    EXPECT_EQ(engine.activeVoiceCount(), 0u);
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](VoiceId id) { return id != 0; }));
}

} // namespace
} // namespace quendel
