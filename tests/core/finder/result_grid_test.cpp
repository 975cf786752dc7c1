/*
 * Checks how resultGridColumns and resultCardWidth fit result cards into a window width. The table
 * pins the widths where the column count steps up, and a sweep over every width up to 6000 checks
 * the card size bounds and that the cards plus their gaps fit.
 */
#include "core/finder/result_grid.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

TEST(ResultGrid, WideWindowsGetAColumnForEveryCardThatFits) {
    struct Case {
        int width;
        int columns;
    };
    const Case cases[] = {
        {-20, 1},  {0, 1},    {400, 1},  {1099, 1}, {1100, 2}, {1657, 2},
        {1658, 3}, {1840, 3}, {2215, 3}, {2216, 4}, {2480, 4}, {3800, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultGridColumns(c.width), c.columns) << c.width;
}

TEST(ResultGrid, CardsStayBetweenTheirNarrowestAndWidest) {
    for (int width = 0; width <= 6000; ++width) {
        const int columns = resultGridColumns(width);
        const int card = resultCardWidth(width, columns);
        ASSERT_LE(card, RESULT_CARD_MAX_WIDTH) << width;
        // A single column may be narrower than the minimum, so narrow or negative widths still
        // give one card.
        if (columns > 1) {
            ASSERT_GE(card, RESULT_CARD_MIN_WIDTH) << width;
        }
        // The cards and their gaps never need more than the width.
        ASSERT_LE(columns * card + (columns - 1) * RESULT_CARD_GAP, width) << width;
    }
}

} // namespace
} // namespace quendel
