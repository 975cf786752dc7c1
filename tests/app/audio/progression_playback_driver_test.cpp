/*
 * Drives a real ProgressionPlayer over a silent output and checks that ProgressionPlaybackDriver
 * reports each measure from the start measure onward, then signals the end. The test also checks
 * that polling and playing have both stopped afterwards.
 */
#include "app/audio/progression_playback_driver.h"

#include "core/audio/silent_output.h"
#include "core/audio/sound_service.h"
#include "core/copedent/default_copedents.h"
#include "core/voiceleader/progression_builder.h"

#include "../support/wait.h"

#include <gtest/gtest.h>

#include <memory>

namespace quendel::app {
namespace {

// Without a sound device the clock still runs: the measures light up in turn and the run ends.
TEST(ProgressionPlaybackDriver, HighlightsAndCompletionFollowTheClockWithoutADevice) {
    SoundService sound(std::make_shared<SilentOutput>());
    ProgressionPlayer player(sound);
    VoiceLeader vl;
    VoiceLeaderState state;
    const Copedent& e9 = DEFAULT_COPEDENTS()[0];
    state.measures = emptyMeasures(4, 3);
    state.measures[1].slots[0].chord = ChordInSlot{"E", "Major Triad"};
    state.measures[3].slots[0].chord = ChordInSlot{"A", "7"};
    // 500 is the highest tempo the tempo box allows, which keeps the run short.
    state.tempo = 500;
    // The start is one-based here, while the expected order begins with 1, so the signal carries
    // zero-based measure indices and ends with -1 once the run is over.
    state.playFromMeasure = 2;
    // Calculates the voicings first, so the player has an arrangement to play.
    smartRecalculateProgression(state, vl, e9);

    // The driver receives a getter instead of a copy, so it reads the live record on each poll.
    ProgressionPlaybackDriver driver(player, [&]() -> VoiceLeaderState& { return state; });
    std::vector<int> order;
    int finished = 0;
    QObject::connect(&driver, &ProgressionPlaybackDriver::playingMeasureChanged,
                     [&](int measure) { order.push_back(measure); });
    QObject::connect(&driver, &ProgressionPlaybackDriver::finished, [&] { ++finished; });
    ASSERT_TRUE(player.handlePlayProgression(state, vl, e9));
    driver.runStarted();
    // Waits up to 5000 ms; the assertion below fails if the run never finishes.
    waitUntil([&] { return finished == 1; }, 5000);
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, -1}));
    EXPECT_FALSE(driver.isPolling());
    EXPECT_FALSE(player.isPlaying());
}

} // namespace
} // namespace quendel::app
