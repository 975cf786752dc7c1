/*
 * Checks the scale description table against the scale catalogue in both directions. Each entry
 * must name a catalogue scale once and have non-empty text. Each catalogue scale must have an
 * entry, unknown names must give nullopt, and a few descriptions have their exact wording pinned.
 */
#include "core/harmony/scale_descriptions.h"

#include "core/theory/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace quendel {
namespace {

TEST(ScaleDescriptions, EveryCatalogueScaleHasExactlyOne) {
    std::set<std::string_view> described;
    for (const ScaleDescription& entry : SCALE_DESCRIPTIONS()) {
        // insert().second is false when the name is already in the set, which catches a duplicated
        // entry.
        EXPECT_TRUE(described.insert(entry.scale).second) << "twice: " << entry.scale;
        EXPECT_NE(findScale(entry.scale), nullptr) << "not a scale: " << entry.scale;
        EXPECT_FALSE(entry.description.empty()) << entry.scale;
    }
    for (const Scale& scale : SCALES())
        EXPECT_TRUE(findScaleDescription(scale.name).has_value()) << scale.name;
    // With the two loops above, equal sizes make entries and catalogue scales match one to one.
    EXPECT_EQ(described.size(), SCALES().size());
    EXPECT_FALSE(findScaleDescription("No Such Scale").has_value());
}

TEST(ScaleDescriptions, KeepTheirWording) {
    EXPECT_EQ(findScaleDescription("Ionian"), "The classic, bright, and happy major sound.");
    EXPECT_EQ(findScaleDescription("Dorian"), "Jazzy and sophisticated minor sound");
    EXPECT_EQ(findScaleDescription("Hungarian Minor"), "Passionate and fiery 'Gypsy' sound.");
    EXPECT_EQ(findScaleDescription("Orvane Major 6 Diminished"), "From Orvane Harmonic Concepts.");
}

} // namespace
} // namespace quendel
