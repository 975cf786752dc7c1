/*
 * Checks the grid's display helpers: the label modes and their analysis text, pill sizes by name
 * length, relative keys, key lists and the grid title.
 */
#include "core/voiceleader/grid_display.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

TEST(GridDisplay, LabelsModesAndKeys) {
    EXPECT_EQ(nextDisplayMode("names"), "roman");
    EXPECT_EQ(nextDisplayMode("roman"), "nashville");
    EXPECT_EQ(nextDisplayMode("nashville"), "names");

    const ChordInSlot g{"G", "Major Triad"};
    const ChordInSlot am{"A", "Minor Triad"};
    EXPECT_EQ(slotLabel(g, "roman", false, "C").analysis, "V");
    EXPECT_EQ(slotLabel(am, "nashville", false, "C").analysis, "6m");
    EXPECT_EQ(slotLabel(am, "names", false, "C").analysis, "");
    EXPECT_EQ(slotLabel(am, "names", false, "C").name, "Am");

    // Five pill sizes by the length of the name, counted in characters.
    EXPECT_EQ(pillSizeStep("C"), 0);
    // C♯ø7 is seven bytes in UTF-8 but only four characters, and stays at the smallest step.
    EXPECT_EQ(pillSizeStep("C\u266F\u00F87"), 0);
    EXPECT_EQ(pillSizeStep("Cmaj7#11"), 1);
    EXPECT_EQ(pillSizeStep("Cmaj7#11b"), 2);
    EXPECT_EQ(pillSizeStep("123456789012"), 3);
    EXPECT_EQ(pillSizeStep("1234567890123"), 4);

    // Am is the relative of C and Eb the relative of Cm; a key never counts as its own relative.
    EXPECT_TRUE(isRelativeOf("Am", "C"));
    EXPECT_TRUE(isRelativeOf("Eb", "Cm"));
    EXPECT_FALSE(isRelativeOf("C", "C"));
    EXPECT_FALSE(isRelativeOf("Em", "C"));
    EXPECT_EQ(majorKeyChoices()[1], "Db");
    EXPECT_EQ(minorKeyChoices()[1], "Bbm");

    const std::string name = "Blues";
    EXPECT_EQ(gridTitle(&name), "Chord Progression Loaded: Blues");
    // With no loaded name, the title drops the suffix.
    EXPECT_EQ(gridTitle(nullptr), "Chord Progression");
}

} // namespace
} // namespace quendel
