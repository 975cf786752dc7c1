#include "app/audio/audio_device.h"
#include "app/audio/engine_stream.h"

#include "app/support/wait.h"
#include "core/audio/offline_output.h"
#include "core/audio/sound_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>

namespace quendel::app {
namespace {

// Waits, keeping the interface thread's events flowing, until `done` or two seconds (more in a
// sanitizer build).
template <typename F> bool waitFor(F done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000 * kDeadlineScale) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return done();
}

TEST(AudioDevice, ANotePlaysWithoutBlockingOnAnyMachine) {
    auto installation = installAudioDevice();
    AudioDevice& device = installation->device();
    ASSERT_EQ(&soundService().output(), &device);
    // Nothing is opened before the first sound: the clock stands still.
    EXPECT_FALSE(device.isRunning());
    EXPECT_EQ(soundService().currentTime(), 0.0);

    // The calls return at once (the five-second chord is still to sound when they have), on a
    // machine with or without a sound server.
    soundService().playSingleNote("A4", 0.2);
    const StopOperation stop = soundService().playBackgroundChord({"C4", "E4", "G4"}, 5.0);
    EXPECT_LT(soundService().currentTime(), 5.0);
    EXPECT_TRUE(device.isRunning());

    // With a device the samples go to it; without one (no sound server) a timer keeps time.
    EXPECT_TRUE(waitFor([] { return soundService().currentTime() > 0.3; }));
    EXPECT_TRUE(waitFor([] { return soundService().engine().activeVoiceCount() == 3; }));
    stop();
    EXPECT_TRUE(waitFor([] { return soundService().engine().activeVoiceCount() == 0; }));

    installation.reset();
    EXPECT_NE(dynamic_cast<AudioDevice*>(&soundService().output()), &device);
}

TEST(AudioDevice, ClosingBeforeAnySoundIsHarmless) {
    auto installation = installAudioDevice();
    installation.reset();
    AudioDevice unused;
    EXPECT_FALSE(unused.isRunning());
}

TEST(EngineStream, DeliversTheMixInTheDeviceFormat) {
    for (auto [sampleFormat, channels] :
         {std::pair{QAudioFormat::Int16, 2}, {QAudioFormat::Float, 1}, {QAudioFormat::Float, 2}}) {
        SCOPED_TRACE(channels);
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(channels);
        format.setSampleFormat(sampleFormat);
        ASSERT_TRUE(EngineStream::supports(format));

        Tone tone(toneWaveform(), 440.0);
        tone.gain.setValueAtTime(0.001, 0.01);
        tone.gain.exponentialRampToValueAtTime(0.7, 0.025);
        tone.gain.exponentialRampToValueAtTime(0.0001, 1.51);
        tone.start(0.01);
        tone.stop(1.52);
        // The same tone on an offline output, for reference.
        OfflineOutput reference;
        reference.engine()->play(tone);
        const std::vector<float> expected = reference.renderFrames(6000, 6000);

        AudioEngine engine;
        engine.play(tone);
        EngineStream stream(engine, format);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        EXPECT_TRUE(stream.isSequential());
        EXPECT_GT(stream.bytesAvailable(), 0);
        // An odd request size: only whole frames are delivered.
        const QByteArray bytes = stream.read(6000 * format.bytesPerFrame() + 1);
        ASSERT_EQ(bytes.size(), 6000 * format.bytesPerFrame());
        EXPECT_EQ(engine.framesRendered(), 6000);
        for (int frame = 0; frame < 6000; ++frame) {
            for (int c = 0; c < channels; ++c) {
                const char* at = bytes.constData() + frame * format.bytesPerFrame() +
                                 c * format.bytesPerSample();
                if (sampleFormat == QAudioFormat::Float) {
                    float v;
                    std::memcpy(&v, at, sizeof v);
                    ASSERT_NEAR(v, expected[frame], 1e-5f) << frame;
                } else {
                    std::int16_t v;
                    std::memcpy(&v, at, sizeof v);
                    ASSERT_NEAR(v, expected[frame] * 32767.0f, 1.0f) << frame;
                }
            }
        }
    }
}

} // namespace
} // namespace quendel::app
