/*
 * Tests progression playback from grid to sound. Measure grids become beat sequences.
 * planProgression turns these into planned tones, and PreciseAudioScheduler schedules them onto an
 * OfflineOutput's engine, which renders without a device. Rendered samples are checked for onset
 * frames and, through the Hann-windowed amplitudeAt, for which frequency dominates. Plans are
 * checked for click pitches, chord lengths, peaks and fade ends. The last test drives
 * ProgressionPlayer through SoundService, alternating renderSeconds with poll as a host loop
 * would, to check measure highlighting and how the start measure is restored.
 */
#include "audio_test_support.h"
#include "core/audio/offline_output.h"
#include "core/audio/precise_audio_scheduler.h"
#include "core/audio/progression_schedule.h"
#include "core/audio/sound_service.h"
#include "core/theory/notes.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/progression_playback.h"
#include "core/voiceleader/voice_leader_operations.h"

#include "../voiceleader/vl_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quendel {
namespace {

using testing::amplitudeAt;

// The offline sample rate that the frame helpers and amplitudeAt assume.
constexpr double kRate = 48000.0;

// Rounds to the nearest frame; used for spans of time rather than onsets.
std::size_t frameOf(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kRate));
}

// The first frame at or after a clock time: where a tone scheduled then begins.
std::size_t firstFrameAt(double seconds) {
    // Subtracting a small epsilon before ceil keeps a time that falls on a frame from moving to
    // the next one through rounding. E.g. 0.5 s gives frame 24000, not 24001.
    return static_cast<std::size_t>(std::ceil(seconds * kRate - 1e-6));
}

// The first frame from `from` on whose sample is not silent.
std::size_t onsetFrom(const std::vector<float>& x, std::size_t from) {
    // The threshold ignores tiny residues that count as silence.
    for (std::size_t i = from; i < x.size(); ++i)
        if (std::abs(x[i]) > 1e-7f) return i;
    return x.size();
}

using testing::chordOf;

// Runs a plan through an offline engine and answers its samples.
std::vector<float> renderRun(const std::vector<BeatItem>& beats, const PlaybackSettings& settings,
                             double seconds) {
    // Everything is scheduled before anything is rendered, so every tone is in place when frame 0
    // is produced.
    auto output = std::make_shared<OfflineOutput>();
    PreciseAudioScheduler scheduler(output->engine());
    scheduler.scheduleProgression(beats, settings);
    return output->renderSeconds(seconds);
}

TEST(ProgressionPlayback, ClicksFallOnTheBeatAtEveryTempoWithTheDownbeatOnSlotOne) {
    for (const int beatsPerBar : {4, 3}) {
        // Covers 4/4 and 3/4 at tempos from 40 to 500 bpm; at 500 bpm a beat lasts 0.12 s.
        for (const int tempo : {40, 120, 333, 500}) {
            SCOPED_TRACE(std::to_string(tempo) + " bpm, " + std::to_string(beatsPerBar) + "/4");
            const auto grid = emptyMeasures(2, beatsPerBar);
            const auto beats = buildBeatSequence(grid, {}, 1);
            PlaybackSettings settings;
            settings.tempo = tempo;
            settings.clickVolume = 0.2;
            // Seconds per beat; e.g. 120 bpm gives 0.5 s.
            const double b = 60.0 / tempo;
            // Renders long enough for every beat, with 0.5 s before the first and 0.2 s after the
            // last.
            const auto x = renderRun(beats, settings, 0.5 + b * double(beats.size()) + 0.2);
            for (std::size_t k = 0; k < beats.size(); ++k) {
                // Beat k falls at the lead-in plus k beats; e.g. at 120 bpm, beat 2 is
                // kPlaybackLeadIn + 1.0 s.
                const std::size_t expected = firstFrameAt(kPlaybackLeadIn + double(k) * b);
                // The square wave starts at zero phase, so its first sample may be silent.
                const std::size_t onset = onsetFrom(x, expected > 10 ? expected - 10 : 0);
                EXPECT_GE(onset, expected) << "beat " << k;
                EXPECT_LE(onset, expected + 1) << "beat " << k;
                // The first slot of each measure, where k is a multiple of beatsPerBar, must carry
                // the downbeat pitch.
                const double hz = k % std::size_t(beatsPerBar) == 0 ? kDownbeatHz : kBeatHz;
                const double other = hz == kDownbeatHz ? kBeatHz : kDownbeatHz;
                const std::size_t to = std::min(expected + frameOf(0.08), x.size());
                // Over the first 80 ms of the click, the expected pitch must be at least four
                // times the other one.
                EXPECT_GT(amplitudeAt(x, hz, kRate, expected, to),
                          4 * amplitudeAt(x, other, kRate, expected, to))
                    << "beat " << k;
            }
        }
    }
}

TEST(ProgressionPlayback, ADownbeatIsEachMeasuresFirstSlotWhateverItsLength) {
    // A pasted two-slot measure in 4/4: the next measure still starts on a downbeat.
    std::vector<Measure> grid = emptyMeasures(2, 4);
    // Cutting the first measure to two slots gives six beats. The third beat is the second
    // measure's first slot, so it must be a downbeat.
    grid[0].slots.resize(2);
    const auto plan = planProgression(buildBeatSequence(grid, {}, 1), {}, 0.0);
    std::vector<double> hz;
    for (const auto& tone : plan.tones)
        hz.push_back(tone.frequency);
    // Six clicks, two for the short measure and four for the full one, with 800 on each measure's
    // first slot.
    EXPECT_EQ(hz, (std::vector<double>{800, 600, 800, 600, 600, 600}));
}

// chordLengths gives, for each slot, how many beats the chord struck there lasts, and 0 where no
// chord is struck. E.g. chords on slots 0 and 2 of four give 2, 0, 2, 0.
TEST(ProgressionPlayback, ChordsLastToTheNextChordOfTheirMeasure) {
    const Voicing c = chordOf({"C4", "E4", "G4"});
    struct Case {
        int slots;
        std::vector<int> chordSlots;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {4, {0, 2}, {2, 0, 2, 0}},
        {3, {1}, {0, 2, 0}},
        {4, {0, 1, 2, 3}, {1, 1, 1, 1}},
        {4, {3}, {0, 0, 0, 1}},
    };
    for (const auto& k : cases) {
        std::vector<Measure> grid = emptyMeasures(1, k.slots);
        std::map<Position, Voicing> voicings;
        for (int s : k.chordSlots) {
            grid[0].slots[static_cast<std::size_t>(s)].chord = ChordInSlot{"C", "Major Triad"};
            // Voicings are keyed by (measure, slot).
            voicings[{0, s}] = c;
        }
        EXPECT_EQ(chordLengths(buildBeatSequence(grid, voicings, 1)), k.lengths);
    }

    // An impossible chord is silent on its beats and does not lengthen the chord before it.
    std::vector<Measure> grid = emptyMeasures(1, 4);
    grid[0].slots[0].chord = ChordInSlot{"C", "Major Triad"};
    // Only slot 0 gets a voicing in the map below, so this chord has none to play.
    grid[0].slots[2].chord = ChordInSlot{"C#", "Major 13"};
    const auto beats = buildBeatSequence(grid, {{{0, 0}, c}}, 1);
    // The C chord still lasts two beats and ends where the unplayable chord begins.
    EXPECT_EQ(chordLengths(beats), (std::vector<int>{2, 0, 0, 0}));
    PlaybackSettings quiet;
    quiet.clickVolume = 0.0;
    const auto plan = planProgression(beats, quiet, 0.0);
    ASSERT_EQ(plan.tones.size(), 3u) << "no clicks at click volume 0, the C chord's notes only";
    for (const auto& tone : plan.tones) {
        // The 0.95 peak is shared among the chord's three notes.
        EXPECT_DOUBLE_EQ(tone.peak, 0.95 / 3);
        EXPECT_DOUBLE_EQ(tone.fadeEnd, 0.5 + 2.5 * 1.0) << "2 beats at 120 bpm, tail 2.5x";
    }
}

TEST(ProgressionPlayback, ChordsSoundOnTheirBeatsAndAMaskedStringStaysSilent) {
    std::vector<Measure> grid = emptyMeasures(1, 4);
    grid[0].slots[1].chord = ChordInSlot{"A", "Major Triad"};
    const Voicing a = chordOf({"A3", "C#4", "E4"});
    PlaybackSettings settings;
    settings.clickVolume = 0.0;
    // Masks string 2; the checks below expect C#4 to be silent while A3 sounds.
    settings.maskedStrings = {2};
    const auto x = renderRun(buildBeatSequence(grid, {{{0, 1}, a}}, 1), settings, 1.6);
    // The chord is on slot 1, one 0.5 s beat at the default tempo after the lead-in.
    const std::size_t beat = firstFrameAt(kPlaybackLeadIn + 0.5);
    const std::size_t onset = onsetFrom(x, 0);
    EXPECT_GE(onset, beat) << "nothing before the chord's beat";
    EXPECT_LE(onset, beat + 1) << "the tone's first sample is at zero phase";
    // Skips the first 50 ms after the beat, then measures over 0.3 s.
    const std::size_t from = beat + frameOf(0.05), to = from + frameOf(0.3);
    EXPECT_GT(amplitudeAt(x, noteToFrequency("A3"), kRate, from, to), 0.1);
    EXPECT_LT(amplitudeAt(x, noteToFrequency("C#4"), kRate, from, to), 0.01) << "masked";
    float peak = 0;
    for (float s : x)
        peak = std::max(peak, std::abs(s));
    // All the notes together must stay within 0.95.
    EXPECT_LE(peak, 0.95f);
}

TEST(ProgressionPlayback, AStopIsSilentWithinTenMilliseconds) {
    std::vector<Measure> grid = emptyMeasures(4, 4);
    std::map<Position, Voicing> voicings;
    for (int m = 0; m < 4; ++m) {
        grid[static_cast<std::size_t>(m)].slots[0].chord = ChordInSlot{"C", "Major Triad"};
        voicings[{m, 0}] = chordOf({"C4", "E4", "G4", "C5"});
    }
    auto output = std::make_shared<OfflineOutput>();
    PreciseAudioScheduler scheduler(output->engine());
    scheduler.scheduleProgression(buildBeatSequence(grid, voicings, 1), {});
    // At 1.3 s a chord is sounding and later measures' chords are still to come.
    output->renderSeconds(1.3);
    scheduler.stop();
    EXPECT_FALSE(scheduler.isActive());
    const auto after = output->renderSeconds(1.0);
    float late = 0, first = 0;
    // Keeps the peak of the first 10 ms after the stop and the peak of the rest separately.
    for (std::size_t i = 0; i < after.size(); ++i)
        (i < frameOf(0.01) ? first : late) =
            std::max(i < frameOf(0.01) ? first : late, std::abs(after[i]));
    EXPECT_GT(first, 0.0f) << "the fade is heard, not a cut";
    EXPECT_LT(late, 1e-6f) << "silent 10 ms after the stop, later beats included";
    // The stop leaves no voice, including those whose start times had not yet come.
    EXPECT_EQ(output->engine()->activeVoiceCount(), 0u);
}

TEST(ProgressionPlayback, PlayFromMeasureThreeHighlightsMeasureThreeFirst) {
    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    ProgressionPlayer player(sound);
    VoiceLeader vl;
    VoiceLeaderState state;
    const Copedent& e9 = testing::e9Copedent();
    state.measures = testing::gridWith(
        {{{0, 0}, {"E", "Major Triad"}}, {{2, 0}, {"A", "Major Triad"}}, {{3, 0}, {"B", "7"}}});
    smartRecalculateProgression(state, vl, e9);
    state.playFromMeasure = 1;
    // playFromMeasure reads as one-based here: starting from the chord in measure index 2 sets it
    // to 3.
    ASSERT_TRUE(player.playFromChord(state, vl, e9, {2, 0}));
    EXPECT_EQ(state.playFromMeasure, 3);
    std::vector<int> highlighted;
    bool finished = false;
    // Up to 400 steps of 20 ms, which is 8 s, ending early once poll reports the run finished.
    for (int i = 0; i < 400 && !finished; ++i) {
        output->renderSeconds(0.02);
        const auto tick = player.poll(state);
        if (tick.playingMeasure) highlighted.push_back(*tick.playingMeasure);
        finished = tick.finished;
    }
    EXPECT_TRUE(finished);
    // Only measure indices 2 and 3 are highlighted, from the chosen chord on, in order.
    EXPECT_EQ(highlighted, (std::vector<int>{2, 3}));
    EXPECT_EQ(state.playFromMeasure, 1) << "the start measure of before comes back";
    EXPECT_FALSE(player.isPlaying());

    // Starting from one chord and then from another, a stop still brings back the first start.
    state.playFromMeasure = 2;
    player.playFromChord(state, vl, e9, {2, 0});
    // The second start replaces the first; measure index 3 shows as 4.
    player.playFromChord(state, vl, e9, {3, 0});
    EXPECT_EQ(state.playFromMeasure, 4);
    player.handleStopProgression(state);
    // The stop restores 2, the value from before the first of the two starts.
    EXPECT_EQ(state.playFromMeasure, 2);

    // A start measure outside the grid (an old file's 0) starts at the first measure.
    state.playFromMeasure = 0;
    ASSERT_TRUE(player.handlePlayProgression(state, vl, e9));
    // The plan's first highlight is measure index 0.
    EXPECT_EQ(player.scheduler()->plan().highlights.front().measureIndex, 0);
    player.handleStopProgression(state);

    // Nothing to play: no run.
    VoiceLeaderState empty;
    // A state with no measures gives nothing to play, so no run begins.
    EXPECT_FALSE(player.handlePlayProgression(empty, vl, e9));
    EXPECT_FALSE(player.isPlaying());
}

} // namespace
} // namespace quendel
