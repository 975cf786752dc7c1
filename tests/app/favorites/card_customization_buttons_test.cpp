/*
 * Checks that CardCustomizationButtons, built over a FretboardVisualizer card and a MemoryStore,
 * cycles through the customizations saved for the card's favourite. The test takes the first E
 * Major Triad voicing found on the first default copedent, makes it a favourite, saves three
 * customizations that each grey one played string, and removes id 1. The cycle button then moves
 * through ids 2 and 3 and wraps to 0, applying each customization's grey string to the card's
 * working voicing and restoring the voicing at 0.
 */
#include "app/favorites/card_customization_buttons.h"

#include "app/fretboard/fretboard_visualizer.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/voicing_search.h"
#include "core/favorites/customization_save.h"
#include "core/finder/interval_filters.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quendel::app {
namespace {

// A favourite card steps through its shape's saved customizations in their stored order.
TEST(CardCustomizationButtons, CyclingAppliesTheSavedStringsInOrder) {
    MemoryStore store;
    auto copedent = std::make_shared<const Copedent>(DEFAULT_COPEDENTS()[0]);
    auto results = findChordVoicings(*copedent, "E4", chordTypeIntervals("Major Triad"), 1);
    ASSERT_FALSE(results.empty());
    Voicing voicing = results.front();
    voicing.selectedCopedent = copedent;
    voicing.chordName = "E Major Triad";
    voicing.selectedChordType = "Major Triad";
    FretboardVisualizer card;
    card.setCurrentCopedent(copedent);
    card.setVoicing(voicing, "E Major Triad");
    const FavoriteChordData data = FavoriteChordData::fromVoicing(voicing);
    ASSERT_TRUE(addFavoriteChord(store, copedent->id, buildFavoriteChord(data), {"E9", "E9"}));

    // Two customizations, the first then deleted: ids 2 and 3 remain.
    std::vector<int> played;
    for (const auto& n : voicing.notes)
        if (n.isPlayedInVoicing) played.push_back(n.stringId);
    // At least three played strings are needed because each of the three customizations greys a
    // different one, played[0] to played[2].
    ASSERT_GE(played.size(), 3u);
    // Builds the per-string state object keyed by the string id as text, marking the string as
    // originally green and now grey.
    const auto grey = [](int stringId) {
        Json states = Json::object();
        states[std::to_string(stringId)] = {{"originalState", "green"}, {"currentState", "grey"}};
        return states;
    };
    const std::string favoriteId = card.card().favoriteId();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(saveCustomizationWithValidation(store, copedent->id, favoriteId,
                                                    "Mute " + std::to_string(i), grey(played[i]))
                        .saved);
    ASSERT_TRUE(removeCustomizationFromFavorite(store, copedent->id, favoriteId, 1));

    CardCustomizationButtons buttons(&card, store);
    ASSERT_EQ(buttons.saved().size(), 2u);
    // Reads the card's working copy, which customizations change, not the voicing the card was
    // given.
    const auto playedOn = [&](int stringId) {
        for (const auto& n : card.card().working().notes)
            if (n.stringId == stringId) return n.isPlayedInVoicing;
        return false;
    };
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) {
        buttons.cycleButton()->click();
        ids.push_back(buttons.currentId());
        if (buttons.currentId() == 2) {
            EXPECT_FALSE(playedOn(played[1]));
        }
        if (buttons.currentId() == 3) {
            EXPECT_FALSE(playedOn(played[2]));
        }
    }
    // Three clicks visit 2, then 3, then wrap to 0; id 1 no longer exists after the removal.
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 0}));
    EXPECT_TRUE(playedOn(played[1]) && playedOn(played[2])) << "Default restores the voicing";
    // After wrapping, the button's label shows the current id, 0, after the icon.
    EXPECT_EQ(buttons.cycleButton()->text(), QStringLiteral("\U0001F39B\uFE0F(0)"));
}

} // namespace
} // namespace quendel::app
