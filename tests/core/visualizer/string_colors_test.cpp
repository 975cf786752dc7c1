/*
 * Checks the colour rules of the string visualizer. getDisplayAreaColors and getControlTextColor
 * pick their shades from the unison flag and the split. getStringButtonColors picks a button's
 * background and a second flag from the played, available, unison, split and disabled inputs. Each
 * test walks a table of cases and checks every row, and SCOPED_TRACE labels the row that fails.
 */
#include "core/visualizer/string_colors.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

// The three split values the tables use are no split, a split that includes the string, and a
// split that excludes it.
const std::optional<std::string> NONE;
const std::optional<std::string> INCLUDE = "include";
const std::optional<std::string> EXCLUDE = "exclude";

TEST(StringColors, DisplayAreaAndControlTextByUnisonAndSplit) {
    const struct {
        bool unison;
        std::optional<std::string> split;
        DisplayAreaColors area;
        Shade control;
    } cases[] = {
        {true, INCLUDE, {Shade::YellowToIndigo, Shade::DarkGrey}, Shade::NearBlack},
        {true, NONE, {Shade::LightYellow, Shade::NearBlack}, Shade::DarkYellow},
        {false, INCLUDE, {Shade::LightIndigo, Shade::NearBlack}, Shade::DarkIndigo},
        {false, NONE, {Shade::LightGreen, Shade::NearBlack}, Shade::DarkGreen},
        // A split that mutes the string is no split here.
        {true, EXCLUDE, {Shade::LightYellow, Shade::NearBlack}, Shade::DarkYellow},
        {false, EXCLUDE, {Shade::LightGreen, Shade::NearBlack}, Shade::DarkGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unison) + " " + c.split.value_or("none"));
        EXPECT_EQ(getDisplayAreaColors(c.unison, c.split), c.area);
        EXPECT_EQ(getControlTextColor(c.unison, c.split), c.control);
    }
}

// Rows run from the rule that wins first to the last. Disabled gives light grey with the flag
// false even with an including split. An excluding split gives red with the flag false. A string
// neither played nor available also ends at red with the flag false.
TEST(StringColors, StringButtonsInRuleOrder) {
    const struct {
        bool played, available, unison;
        std::optional<std::string> split;
        bool disabled;
        StringButtonColors expected;
    } cases[] = {
        {true, true, true, INCLUDE, true, {Shade::LightGrey, false}},
        {true, true, true, EXCLUDE, false, {Shade::Red, false}},
        {true, true, true, INCLUDE, false, {Shade::YellowToIndigo, true}},
        {true, true, true, NONE, false, {Shade::Yellow, true}},
        {true, true, false, INCLUDE, false, {Shade::Indigo, true}},
        {true, false, false, NONE, false, {Shade::Green, true}},
        {false, true, true, INCLUDE, false, {Shade::Grey, true}},
        {false, false, false, NONE, false, {Shade::Red, false}},
    };
    for (const auto& c : cases) {
        // The trace names only the expected background, so the two Red rows show the same label.
        SCOPED_TRACE(shadeName(c.expected.background));
        EXPECT_EQ(getStringButtonColors(c.played, c.available, c.unison, c.split, c.disabled),
                  c.expected);
    }
}

} // namespace
} // namespace quendel
