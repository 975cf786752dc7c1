/*
 * Tests the built-in waveforms both directly and by rendering them through AudioEngine. The tone
 * must be normalised to a peak of 1 and carry four harmonics at 1, 0.6, 0.4 and 0.2. The square
 * wave must have only odd harmonics at 1/3, 1/5 and so on. Harmonics above half the sample rate
 * must be dropped. steadyTone renders one second at full gain so amplitudeAt can measure each
 * harmonic over the whole buffer.
 */
#include "core/audio/audio_engine.h"
#include "core/audio/waveform.h"

#include "core/audio/audio_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quendel {
namespace {

using testing::amplitudeAt;

// One second of a tone at constant gain 1.
std::vector<float> steadyTone(std::shared_ptr<const Waveform> wave, double frequency) {
    // Gain is set and the tone started at time 0, so every frame is at gain 1; 100 blocks of 480
    // frames make 48000 frames.
    AudioEngine engine;
    Tone tone(std::move(wave), frequency);
    tone.gain.setValueAtTime(1.0, 0.0);
    tone.start(0.0);
    engine.play(std::move(tone));
    std::vector<float> out(48000);
    for (std::size_t at = 0; at < out.size(); at += 480)
        engine.render(out.data() + at, 480);
    return out;
}

TEST(Waveform, ToneIsNormalisedToAPeakOfOne) {
    const auto tone = toneWaveform();
    double peak = 0.0;
    for (int i = 0; i < 100000; ++i)
        peak = std::max(peak, std::abs(tone->valueAt(i / 100000.0)));
    EXPECT_NEAR(peak, 1.0, 1e-6);
    EXPECT_EQ(tone->harmonicCount(), 4);
    // The raw sum 1 + 0.6 + 0.4 + 0.2 never lines up: the true peak is well below 2.2.
    EXPECT_GT(1.0 / tone->normalisation(), 1.0);
    EXPECT_LT(1.0 / tone->normalisation(), 2.2);

    const auto rendered = steadyTone(tone, 440.0);
    const float loudest = *std::max_element(rendered.begin(), rendered.end(), [](float a, float b) {
        return std::abs(a) < std::abs(b);
    });
    // The rendered peak must also reach 1, so the engine adds no gain of its own.
    EXPECT_NEAR(std::abs(loudest), 1.0, 1e-3);
}

TEST(Waveform, ToneHarmonicsFollowTheirAmplitudes) {
    const auto rendered = steadyTone(toneWaveform(), 440.0);
    const double fundamental = amplitudeAt(rendered, 440.0, 48000.0, 0, 48000);
    ASSERT_GT(fundamental, 0.3);
    EXPECT_NEAR(amplitudeAt(rendered, 880.0, 48000.0, 0, 48000) / fundamental, 0.6, 0.005);
    EXPECT_NEAR(amplitudeAt(rendered, 1320.0, 48000.0, 0, 48000) / fundamental, 0.4, 0.005);
    EXPECT_NEAR(amplitudeAt(rendered, 1760.0, 48000.0, 0, 48000) / fundamental, 0.2, 0.005);
    // 2200 Hz would be a fifth harmonic and 660 Hz lies between harmonics; both must be absent.
    EXPECT_LT(amplitudeAt(rendered, 2200.0, 48000.0, 0, 48000) / fundamental, 0.002);
    EXPECT_LT(amplitudeAt(rendered, 660.0, 48000.0, 0, 48000) / fundamental, 0.002);
    // The harmonics' sine phase: the tone rises from zero at the start of each period.
    EXPECT_NEAR(rendered[0], 0.0f, 1e-6);
    EXPECT_GT(rendered[1], 0.0f);
}

TEST(Waveform, SquareHasOddHarmonicsOnly) {
    // At 800 Hz the odd harmonics are 2400 and 4000 Hz, and 1600 Hz is the missing second
    // harmonic.
    const auto rendered = steadyTone(squareWaveform(), 800.0);
    const double fundamental = amplitudeAt(rendered, 800.0, 48000.0, 0, 48000);
    EXPECT_NEAR(amplitudeAt(rendered, 2400.0, 48000.0, 0, 48000) / fundamental, 1.0 / 3, 0.005);
    EXPECT_NEAR(amplitudeAt(rendered, 4000.0, 48000.0, 0, 48000) / fundamental, 1.0 / 5, 0.005);
    EXPECT_LT(amplitudeAt(rendered, 1600.0, 48000.0, 0, 48000) / fundamental, 0.002);
    const float loudest = *std::max_element(rendered.begin(), rendered.end());
    EXPECT_LE(loudest, 1.0f + 1e-3f);
    EXPECT_GT(loudest, 0.9f);
}

TEST(Waveform, HighTonesDropHarmonicsAboveHalfTheSampleRate) {
    // At 7 kHz the fourth harmonic (28 kHz) would fold back to 20 kHz: the tone keeps its lower
    // harmonics and drops the upper ones.
    const auto rendered = steadyTone(toneWaveform(), 7000.0);
    const double fundamental = amplitudeAt(rendered, 7000.0, 48000.0, 0, 48000);
    EXPECT_NEAR(amplitudeAt(rendered, 14000.0, 48000.0, 0, 48000) / fundamental, 0.6, 0.01);
    // 20000 Hz is 48000 - 28000, where an unfiltered fourth harmonic would alias.
    EXPECT_LT(amplitudeAt(rendered, 20000.0, 48000.0, 0, 48000) / fundamental, 0.002);
}

} // namespace
} // namespace quendel
