#include "core/voiceleader/grid_navigation.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

TEST(GridNavigation, ArrowsRunAlongTheBeatsAndRowsAndStopAtTheEdges) {
    // Six measures in rows of four; the fifth is in 3/4 time.
    std::vector<Measure> grid = emptyMeasures(6, 4);
    grid[4] = emptyMeasures(1, 3).front();
    struct Case {
        Position from;
        GridStep step;
        Position to;
    };
    const Case cases[] = {
        {{0, 1}, GridStep::Next, {0, 2}},
        {{0, 3}, GridStep::Next, {1, 0}},     // on into the next measure
        {{1, 0}, GridStep::Previous, {0, 3}}, // back to the last beat of the one before
        {{0, 0}, GridStep::Previous, {0, 0}}, // the first slot
        {{5, 3}, GridStep::Next, {5, 3}},     // the last slot
        {{0, 2}, GridStep::Down, {4, 2}},
        {{0, 3}, GridStep::Down, {4, 2}}, // the shorter measure's last beat
        {{4, 1}, GridStep::Up, {0, 1}},
        {{1, 2}, GridStep::Up, {1, 2}},   // the top row
        {{2, 0}, GridStep::Down, {2, 0}}, // nothing below
        {{9, 0}, GridStep::Next, {0, 0}}, // a slot the grid no longer has
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.measureIndex << ":" << c.from.slotIndex);
        EXPECT_EQ(stepSlot(grid, c.from, c.step, 4), c.to);
    }
}

} // namespace
} // namespace quendel
