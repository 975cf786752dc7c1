#include "core/progression/default_progressions.h"

#include "core/voiceleader/measure_chord_mapper.h"
#include "core/voiceleader/progression_builder.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

// Loading a built-in progression and calculating it: every chord gets a voicing on E9, one
// voice leader serving the whole catalogue in turn as it does in the program.
TEST(DefaultProgressionsCalculate, EveryBuiltInProgressionCalculatesOnTheE9Copedent) {
    const Copedent& e9 = testing::e9Copedent();
    VoiceLeader vl;
    for (const auto& category : PROGRESSION_CATEGORIES()) {
        for (const auto& p : category.progressions) {
            SCOPED_TRACE(p.name);
            VoiceLeaderState state;
            state.measures = p.measures;
            state.tonalCenter = p.tonalCenter;
            state.tempo = p.tempo;
            state.timeSignature = p.timeSignature;
            const VLUpdate update = handleCalculate(state, vl, e9);
            for (const auto& toast : update.toasts)
                ADD_FAILURE() << toast.message;
            const auto chords = static_cast<std::size_t>(getChordCount(p.measures));
            EXPECT_EQ(state.voiceLeadingArrangement.size(), chords);
            EXPECT_TRUE(
                validateArrangementSync(state.measures, state.voiceLeadingArrangement).isValid);
            ASSERT_TRUE(state.results);
            EXPECT_EQ(state.results->size(), chords) << "a chord without a voicing";
        }
    }
}

} // namespace
} // namespace quendel
