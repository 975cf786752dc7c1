/*
 * Tests SoundService by rendering its sound through an OfflineOutput and measuring the samples.
 * The checks cover pitch, envelope shape, mix headroom, background-chord stops, error logging and
 * output startup. Each test builds a fresh Rig, asks the service for notes, then pulls rendered
 * seconds from the offline output and analyses them with amplitudeAt and GainProbe. Rendering is
 * what advances the engine clock, so the order of play calls and renderSeconds calls decides where
 * each note begins in the returned buffer. The last test works on the program-wide service and
 * installs a null output again when it finishes.
 */
#include "core/audio/sound_service.h"

#include "core/audio/offline_output.h"

#include "core/audio/audio_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace quendel {
namespace {

using testing::amplitudeAt;
using testing::GainProbe;
using testing::LogCapture;

// Frame rate the tests assume when converting between seconds and frame indices, so 2400 frames is
// 0.05 s and 21600 frames is 0.45 s.
constexpr double RATE = 48000.0;

// Members are initialised in declaration order, so the output exists before the service is
// constructed with it.
struct Rig {
    std::shared_ptr<OfflineOutput> output = std::make_shared<OfflineOutput>();
    SoundService sound{output};
};

// Returns the largest absolute sample in [from, min(to, size)); the default range covers the whole
// buffer, and an empty range gives 0.
float peakOf(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t n = from; n < std::min(to, x.size()); ++n)
        peak = std::max(peak, std::abs(x[n]));
    return peak;
}

TEST(SoundService, NotesSoundAtTheirPitch) {
    for (auto [note, hz] : {std::pair{"A4", 440.0}, {"A3", 220.0}}) {
        SCOPED_TRACE(note);
        // A fresh rig for each note keeps the first note's tail out of the second note's
        // measurement.
        Rig rig;
        rig.sound.playSingleNote(note);
        const auto out = rig.output->renderSeconds(1.0);
        // From 0.05 s to 0.45 s the spectrum peaks within half a hertz of the note...
        auto amplitude = [&](double f) { return amplitudeAt(out, f, RATE, 2400, 21600); };
        // Being louder than the bins 1 Hz either side shows the spectrum has a local maximum at
        // the note itself.
        const double atNote = amplitude(hz);
        EXPECT_GT(atNote, amplitude(hz - 1.0));
        EXPECT_GT(atNote, amplitude(hz + 1.0));
        // ...which is the lowest partial: nothing an octave or a semitone below.
        EXPECT_LT(amplitude(hz / 2), 0.02 * atNote);
        // A semitone below A4 is 440 · 2^(-1/12) ≈ 415.3 Hz, so a peak there would mean the
        // service chose the wrong note.
        EXPECT_LT(amplitude(hz * std::pow(2.0, -1.0 / 12)), 0.02 * atNote);
    }
}

// Every case sounds identical notes, so the mix is (number of notes) × one note's gain.
struct EnvelopeCase {
    const char* name;
    // Makes the service call for this case; the rendered buffer starts at the moment of this call.
    std::function<void(SoundService&)> play;
    double start;    // seconds after the call
    double attack;   // rise time
    double peak;     // the mix's peak gain
    double duration; // to the end of the fall; the tone stops 10 ms later
    // Count of identical notes in the case; expectedGain divides peak by it to get one note's
    // gain, then multiplies back because in-phase identical notes add linearly.
    int notes = 1;
};

// Which part of the envelope a time falls in: before, rise, fall, tail, after.
int phaseOf(const EnvelopeCase& c, double t) {
    // For the single note (start 0.01, attack 0.015, duration 1.5) the phases change at 0.01,
    // 0.025, 1.51 and 1.52 s.
    const double s = c.start;
    return t < s                       ? 0
           : t < s + c.attack          ? 1
           : t < s + c.duration        ? 2
           : t < s + c.duration + 0.01 ? 3
                                       : 4;
}

// The rise goes exponentially from 0.001 to the peak over the attack, so halfway through it
// reaches 0.001 · sqrt(peak / 0.001). The fall goes from the peak to 0.0001 over the rest of the
// duration. For the five-note chord one note peaks at 0.95 / 5 = 0.19, giving 0.95 for the mix at
// the end of the attack.
double expectedGain(const EnvelopeCase& c, double t) {
    const double s = c.start;
    const double peak = c.peak / c.notes; // one note's
    switch (phaseOf(c, t)) {
    case 1:
        return c.notes * 0.001 * std::pow(peak / 0.001, (t - s) / c.attack);
    case 2:
        return c.notes * peak *
               std::pow(0.0001 / peak, (t - s - c.attack) / (c.duration - c.attack));
    case 3:
        return c.notes * 0.0001;
    default:
        return 0.0;
    }
}

TEST(SoundService, EnvelopesRiseAndFallExponentially) {
    const std::vector<std::string> fiveA4(5, "A4");
    const std::vector<std::string> fourA4(4, "A4");
    const std::vector<EnvelopeCase> cases = {
        {"single note", [](SoundService& s) { s.playSingleNote("A4"); }, 0.01, 0.015, 0.7, 1.5},
        {"single note, 0.5 s at 0.3", [](SoundService& s) { s.playSingleNote("A4", 0.5, 0.3); },
         0.01, 0.015, 0.3, 0.5},
        // Five notes at 0.19 each: together 0.95.
        {"block chord of five", [&](SoundService& s) { s.playBlockChord(fiveA4); }, 0.05, 0.01,
         0.95, 1.0, 5},
        {"background chord of four at 0.4",
         [&](SoundService& s) { (void)s.playBackgroundChord(fourA4); }, 0.05, 0.03, 0.4, 1.0, 4},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // After this pre-roll, frame n of the next render lies n / RATE seconds after the play
        // call.
        rig.output->renderSeconds(0.25); // the clock is not at zero when a note is played
        const double t0 = rig.output->engine()->currentTime();
        c.play(rig.sound);
        // The render runs 0.1 s past the end of the fall, so the 10 ms tail and the silence after
        // it are also checked.
        const auto out = rig.output->renderSeconds(c.start + c.duration + 0.1);
        const auto startFrame = static_cast<std::size_t>(std::llround(c.start * RATE));
        // Gain is measured against the 440 Hz A4 that every case plays, starting at the case's
        // start frame.
        GainProbe probe{out, startFrame, 440.0};
        int checked = 0;
        // Starting at 1 and stopping one frame short gives every checked frame both neighbours for
        // the boundary test.
        for (std::size_t n = 1; n + 1 < out.size(); ++n) {
            // Frames right on a boundary may fall either way.
            if (phaseOf(c, double(n - 1) / RATE) != phaseOf(c, double(n + 1) / RATE)) continue;
            const double expected = expectedGain(c, double(n) / RATE);
            // Before the start and after the tail the output must be exactly zero, not merely
            // quiet.
            if (expected == 0.0) {
                ASSERT_EQ(out[n], 0.0f) << "frame " << n;
                continue;
            }
            const double measured = probe.gainAt(n);
            // Frames where the probe yields NaN cannot be measured and are skipped.
            if (std::isnan(measured)) continue;
            // The tolerance is 0.2 % of the expected gain plus 1e-6, so the 0.0001 tail still gets
            // a small absolute margin.
            ASSERT_NEAR(measured, expected, expected * 0.002 + 1e-6)
                << "at " << double(n) / RATE << " s";
            ++checked;
        }
        // Requires more than 1000 frames to have been measured, so the test cannot pass by
        // skipping nearly every frame.
        EXPECT_GT(checked, 1000);
        EXPECT_LE(peakOf(out), c.peak + 1e-4);
        EXPECT_DOUBLE_EQ(t0, 0.25);
        // Once the render has run past the tail, every voice must have ended.
        EXPECT_EQ(rig.output->engine()->activeVoiceCount(), 0u);
    }
}

TEST(SoundService, BlockChordsNeverExceedTheirHeadroom) {
    // These chords have 1, 3, 5 and 12 notes, so the shared headroom is tested from one voice up
    // to a dense voicing.
    const std::vector<std::vector<std::string>> chords = {
        {"C4"},
        {"E3", "G#3", "B3"},
        {"C3", "E3", "G3", "B3", "D4"},
        {"B2", "D3", "E3", "F#3", "G#3", "B3", "D4", "E4", "F#4", "G#4", "B4", "E5"},
    };
    for (const auto& chord : chords) {
        SCOPED_TRACE(chord.size());
        Rig rig;
        rig.sound.playBlockChord(chord);
        const auto out = rig.output->renderSeconds(1.2);
        EXPECT_LE(peakOf(out), 0.95f);
        // The lower bound shows the chord is scaled down, not silenced.
        EXPECT_GT(peakOf(out), 0.2f);
    }
}

TEST(SoundService, BackgroundChordStopSilencesAllItsNotesAtOnce) {
    // The same note alone, for comparison: after the stop nothing of the chord is left.
    Rig alone;
    // The 0.5 s pre-roll puts this rig's clock where the chord rig's clock stands when its A4 is
    // played, so the two renders can be compared sample for sample.
    alone.output->renderSeconds(0.5);
    alone.sound.playSingleNote("A4", 1.0);
    alone.output->renderSeconds(0.1);
    const auto expected = alone.output->renderSeconds(0.5);

    Rig rig;
    // The chord starts at time 0 on a fresh rig and would run past the moment of the stop.
    const StopOperation stop = rig.sound.playBackgroundChord({"C4", "E4", "G4"}, 2.0);
    rig.output->renderSeconds(0.5);
    // One voice for each chord note.
    EXPECT_EQ(rig.output->engine()->activeVoiceCount(), 3u);
    // A note of its own is not part of the chord and keeps sounding.
    rig.sound.playSingleNote("A4", 1.0);
    rig.output->renderSeconds(0.1);
    // Stops the chord 0.1 s after the separate A4 began.
    stop();
    const auto after = rig.output->renderSeconds(0.5);
    EXPECT_EQ(rig.output->engine()->activeVoiceCount(), 1u);
    // Exact equality with the A4 alone means the chord adds nothing at all after the stop.
    EXPECT_EQ(after, expected);
    EXPECT_GT(peakOf(after), 0.1f);

    // Stopping again, even after everything has ended, is harmless.
    stop();
    // The render runs past the end of the 1 s A4, so the final stop comes after every voice has
    // finished.
    rig.output->renderSeconds(1.0);
    EXPECT_NO_THROW(stop());
    EXPECT_EQ(rig.output->engine()->activeVoiceCount(), 0u);
}

TEST(SoundService, BackgroundChordStopCutsTheWholeMixToSilence) {
    Rig rig;
    // The stop comes 0.4 s in, while the notes are still sounding.
    const StopOperation stop = rig.sound.playBackgroundChord({"C4", "E4", "G4", "B4"}, 3.0, 0.8);
    rig.output->renderSeconds(0.4);
    stop();
    const auto after = rig.output->renderSeconds(0.2);
    // The render right after the stop is exactly zero, so the stop leaves no fade or tail.
    EXPECT_EQ(peakOf(after), 0.0f);
}

TEST(SoundService, InvalidNotesAreLoggedAndSkipped) {
    // Each case gives the exact log lines expected and the voices still active 0.1 s after the
    // call.
    struct Case {
        const char* name;
        std::function<void(SoundService&)> play;
        std::vector<std::string> log;
        std::size_t voices;
    };
    // The middle entry has no finalNote set; it is logged as null and skipped, leaving two voices.
    std::vector<StringNote> withMuted(3);
    withMuted[0].finalNote = "E4";
    withMuted[2].finalNote = "B4";
    const std::vector<Case> cases = {
        {"missing single note",
         [](SoundService& s) { s.playSingleNote(""); },
         {"Attempted to play an invalid note (null or undefined)."},
         0},
        {"invalid single note",
         [](SoundService& s) { s.playSingleNote("H4"); },
         {"Error playing note H4: Invalid note name: H."},
         0},
        {"empty block chord",
         [](SoundService& s) { s.playBlockChord(std::vector<std::string>{}); },
         {"Attempted to play an empty block chord."},
         0},
        {"block chord with a bad note",
         [](SoundService& s) {
             s.playBlockChord(std::vector<std::string>{"C4", "X9", "G4"});
         },
         {"Error scheduling note X9 for block chord playback: Invalid note name: X."},
         2},
        {"block chord with a muted string",
         [=](SoundService& s) { s.playBlockChord(withMuted); },
         {"Error scheduling note null for block chord playback: Invalid note format: null."},
         2},
        {"empty background chord",
         [](SoundService& s) { s.playBackgroundChord({})(); },
         {"Attempted to play an empty background chord."},
         0},
        {"background chord with a bad note",
         [](SoundService& s) {
             (void)s.playBackgroundChord({"c4", "E4"});
         },
         {"Error scheduling background chord note c4: Invalid note name: c."},
         1},
    };
    // A fresh rig and log capture per case keep the voices and messages of each case separate.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        LogCapture log;
        c.play(rig.sound);
        rig.output->renderSeconds(0.1);
        EXPECT_EQ(log.lines, c.log);
        EXPECT_EQ(rig.output->engine()->activeVoiceCount(), c.voices);
    }
}

TEST(SoundService, AnInvalidNoteStillCountsTowardsTheSharedLoudness) {
    // Two notes are asked for, so the good one peaks at 0.95 / 2.
    Rig rig;
    LogCapture quiet;
    rig.sound.playBlockChord(std::vector<std::string>{"A4", "nonsense"});
    const auto out = rig.output->renderSeconds(0.1);
    // Frame 2400 is 0.05 s, where a block chord starts.
    GainProbe probe{out, 2400, 440.0};
    // 0.06 s (2880 frames) is the chord's 0.05 s start plus its 0.01 s attack, where one note
    // reaches its peak.
    const auto attackEnd = static_cast<std::size_t>(0.06 * RATE);
    for (std::size_t n = attackEnd; n < attackEnd + 200; ++n)
        if (double g = probe.gainAt(n); !std::isnan(g)) {
            // One of two requested notes gets 0.95 / 2 = 0.475 even though the other failed; the
            // tolerance is 1 %.
            EXPECT_NEAR(g, 0.475, 0.475 * 0.01);
            return;
        }
    FAIL() << "no measurable frame";
}

TEST(SoundService, ResumingStartsTheOutputOnlyWhenSoundIsAsked) {
    Rig rig;
    EXPECT_FALSE(rig.output->isRunning());
    rig.sound.resumeAudioContext();
    EXPECT_TRUE(rig.output->isRunning());
    EXPECT_NE(rig.sound.tone(), nullptr);
    // The service's tone is the same shared waveform object that toneWaveform returns.
    EXPECT_EQ(rig.sound.tone(), toneWaveform());
}

TEST(SoundService, TheProgramWideServiceRunsWithoutAnInstalledOutput) {
    // With no installed output the program-wide service falls back to a silent output.
    installAudioOutput(nullptr);
    SoundService& sound = soundService();
    sound.playSingleNote("A4", 0.05);
    // The silent output keeps its own clock running in real time.
    const double before = sound.currentTime();
    // Polls in 5 ms steps for at most 200 rounds (about 1 s) until the clock has moved 20 ms.
    for (int i = 0; i < 200 && sound.currentTime() <= before + 0.02; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(sound.currentTime(), before + 0.02);

    auto offline = std::make_shared<OfflineOutput>();
    installAudioOutput(offline);
    // Installing an output keeps the same service object and only swaps its output.
    EXPECT_EQ(&soundService(), &sound);
    EXPECT_EQ(&soundService().output(), offline.get());
    // Resets the program-wide output so later tests do not render into this test's offline output.
    installAudioOutput(nullptr);
}

} // namespace
} // namespace quendel
