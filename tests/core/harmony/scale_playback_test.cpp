/*
 * Checks scale playback from note list to sound. Base notes run from a root to its octave and are
 * ordered by a direction or a shuffle. Each step is timed together with its keyboard highlight,
 * the speed slider is mapped to a value, and the scale is played over a sustained chord. The last
 * tests use an OfflineOutput, whose renderSeconds moves the audio clock forward so voices and
 * sample onsets can be checked without a device. The StopOperation returned by playback ends the
 * chord.
 */
#include "core/harmony/scale_playback.h"

#include "core/audio/offline_output.h"

#include "core/audio/audio_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quendel {
namespace {

using testing::LogCapture;

// Eight notes, from the root to its octave; the plan test's 15 steps and its highlight indices
// rely on this count.
const std::vector<std::string> kCIonian{"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"};

TEST(ScalePlayback, BaseNotesRunFromTheRootToItsOctave) {
    EXPECT_EQ(getScaleBaseNotes("C", "Ionian"), kCIonian);
    // Base notes are named with sharps and start in octave 4, crossing into 5, so Bb runs from A#4
    // to A#5.
    EXPECT_EQ(getScaleBaseNotes("Bb", "Major Pentatonic"),
              (std::vector<std::string>{"A#4", "C5", "D5", "F5", "G5", "A#5"}));
    EXPECT_TRUE(getScaleBaseNotes("C", "No Such Scale").empty());
}

TEST(ScalePlayback, Directions) {
    const std::vector<std::string> base{"C4", "E4", "G4", "C5"};
    struct Case {
        const char* direction;
        std::vector<std::string> notes;
    };
    // up-down and down-up play the turning note once, giving 4 + 3 = 7 notes. An unknown direction
    // such as sideways plays upward.
    const std::vector<Case> cases = {
        {"up", {"C4", "E4", "G4", "C5"}},
        {"down", {"C5", "G4", "E4", "C4"}},
        {"up-down", {"C4", "E4", "G4", "C5", "G4", "E4", "C4"}},
        {"down-up", {"C5", "G4", "E4", "C4", "E4", "G4", "C5"}},
        {"sideways", {"C4", "E4", "G4", "C5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangeScaleNotes(base, c.direction), c.notes) << c.direction;
    // The mirrored directions also give empty output for an empty input.
    EXPECT_TRUE(arrangeScaleNotes({}, "up-down").empty());
    EXPECT_TRUE(arrangeScaleNotes({}, "down-up").empty());
}

TEST(ScalePlayback, RandomShufflesWithTheGivenSource) {
    const std::vector<std::string> base{"C4", "E4", "G4", "C5"};
    // Fisher-Yates from the top: always drawing 0 rotates the first note to the end.
    EXPECT_EQ(arrangeScaleNotes(base, "random", [] { return 0.0; }),
              (std::vector<std::string>{"E4", "G4", "C5", "C4"}));
    // Drawing just below 1 keeps every note where it is.
    EXPECT_EQ(arrangeScaleNotes(base, "random", [] { return 0.999; }), base);
    // Without a source a default random one is used, so only the set of notes can be checked.
    // Sorting both sides shows that no note is lost or duplicated.
    auto shuffled = arrangeScaleNotes(kCIonian, "random");
    std::sort(shuffled.begin(), shuffled.end());
    auto sorted = kCIonian;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shuffled, sorted);
}

TEST(ScalePlayback, UpDownPlanHighlightsEachNoteWhereItFirstOccurs) {
    const auto notes = arrangeScaleNotes(kCIonian, "up-down");
    const ScalePlayPlan plan = planScalePlay(kCIonian, notes, 400, false);
    // The plan has 15 steps: eight going up and seven coming down, with C5 played once at the top.
    ASSERT_EQ(plan.steps.size(), 15u);
    EXPECT_EQ(plan.steps.front().note, "C4");
    EXPECT_EQ(plan.steps[7].note, "C5");
    EXPECT_EQ(plan.steps.back().note, "C4");
    // Steps are 400 ms apart, so the last one, index 14, starts at 14 x 400 = 5600, and the plan
    // ends 500 ms later at 6100.
    EXPECT_EQ(plan.steps.back().startMs, 5600);
    EXPECT_EQ(plan.endMs, 6100);
    std::vector<int> highlights;
    for (const ScalePlayStep& step : plan.steps) {
        highlights.push_back(step.highlightIndex);
        // The highlight clears 350 ms after each start, before the next note arrives 400 ms on.
        EXPECT_EQ(step.highlightClearMs, step.startMs + 350);
    }
    // highlightIndex is the note's first position in the base list, so the descent reuses indices
    // 6 down to 0.
    EXPECT_EQ(highlights, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0}));

    // Over a context chord every note comes 100 ms later; the end stays.
    const ScalePlayPlan withChord = planScalePlay(kCIonian, notes, 400, true);
    EXPECT_EQ(withChord.steps.front().startMs, 100);
    EXPECT_EQ(withChord.steps.back().startMs, 5700);
    // The last note now starts at 5700 while endMs stays at 6100, so the tail after it is 100 ms
    // shorter.
    EXPECT_EQ(withChord.endMs, 6100);
}

TEST(ScalePlayback, SpeedSliderRunsBackwards) {
    // The slider runs opposite to the value: its maximum gives 100 and its minimum 800. Position
    // 500 maps to 400, and 650 survives a round trip exactly.
    EXPECT_EQ(sliderPositionToSpeed(SCALE_SPEED_MAX), 100);
    EXPECT_EQ(sliderPositionToSpeed(SCALE_SPEED_MIN), 800);
    EXPECT_EQ(speedToSliderPosition(400), 500);
    EXPECT_EQ(sliderPositionToSpeed(speedToSliderPosition(650)), 650);
}

TEST(ScaleWithChordContext, Timing) {
    // Empty options take defaults: the first note starts at 100 ms and the rest follow every 300
    // ms, so note 8 starts at 100 + 7 x 300 = 2200, and the chord lasts 2900.
    const ScaleWithChordTiming defaults = planScaleWithChordContext(8, {});
    EXPECT_EQ(defaults.chordDurationMs, 2900);
    EXPECT_EQ(defaults.noteStartsMs,
              (std::vector<int>{100, 400, 700, 1000, 1300, 1600, 1900, 2200}));
    // The third field sets the spacing to 250 and the fourth moves the first start to 100 + 40 =
    // 140, giving 140, 390 and 640.
    const ScaleWithChordTiming delayed = planScaleWithChordContext(3, {0.7, 0.6, 250, 40});
    EXPECT_EQ(delayed.chordDurationMs, 1250);
    EXPECT_EQ(delayed.noteStartsMs, (std::vector<int>{140, 390, 640}));
}

// The first frame at which the output is not silent.
std::size_t firstSound(const std::vector<float>& samples) {
    // Returns samples.size() when every sample stays within 1e-6 of zero.
    const auto it =
        std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 1e-6f; });
    return static_cast<std::size_t>(it - samples.begin());
}

TEST(ScaleWithChordContext, SchedulesOnTheAudioClock) {
    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    const std::vector<std::string> scale{"C4", "D4", "E4"};

    // The chord starts at once; the stop operation ends it and leaves the scale notes alone.
    StopOperation stop =
        playScaleWithChordContext(scale, {"C3", "E3", "G3"}, {0.7, 0.6, 300, 0}, sound);
    output->renderSeconds(0.02);
    // Six voices match the three chord notes plus the three scale notes already placed on the
    // engine's clock.
    EXPECT_EQ(output->engine()->activeVoiceCount(), 6u);
    stop();
    output->renderSeconds(0.06); // past the chord's start, before the first scale note
    // Stopping removes only the chord's voices; the three scale voices remain, and all six have
    // ended by the following three seconds.
    EXPECT_EQ(output->engine()->activeVoiceCount(), 3u);
    output->renderSeconds(3.0);
    EXPECT_EQ(output->engine()->activeVoiceCount(), 0u);
}

TEST(ScaleWithChordContext, WithoutChordNotesOnlyTheScaleSounds) {
    auto output = std::make_shared<OfflineOutput>();
    SoundService sound(output);
    LogCapture log;
    StopOperation stop = playScaleWithChordContext({"A4", "B4"}, {}, {}, sound);
    // An empty chord still returns a callable stop, and calling it leaves the scale notes to
    // sound.
    ASSERT_TRUE(static_cast<bool>(stop));
    stop();
    // The missing chord notes produce exactly one log line, and playback continues.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"No notes provided for sustained chord audio"}));
    const auto samples = output->renderSeconds(0.5);
    // The first note starts 100 ms after the call: frame 4800 at 48 kHz.
    const std::size_t onset = firstSound(samples);
    EXPECT_GE(onset, 4800u);
    // The ten-frame window after frame 4800 lets the onset land a few frames after its scheduled
    // time.
    EXPECT_LT(onset, 4810u);
}

} // namespace
} // namespace quendel
