/*
 * Checks that a position key is written as two integers joined by a colon and that only that exact
 * form parses back. Also checks that a measure grid survives toJson and measuresFromJson under a
 * measure limit, and what beatsPerMeasure returns for two signatures.
 */
#include "core/progression/measure.h"

#include "core/progression/measure_json.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

TEST(Measure, PositionKeysReadBackOnlyFromTheirOwnForm) {
    EXPECT_EQ(positionKey({12, 3}), "12:3");
    EXPECT_EQ(parsePositionKey("12:3"), (Position{12, 3}));
    // Empty parts, extra colons, negatives, letters, inner spaces and a missing colon each give no
    // position.
    for (const char* bad : {"", ":", "1:", ":2", "1:2:3", "-1:2", "a:1", "1: 2", "3"})
        EXPECT_FALSE(parsePositionKey(bad)) << bad;
}

TEST(Measure, TheGridsJsonFormRoundTrips) {
    std::vector<Measure> grid = emptyMeasures(2, 3);
    grid[1].id = "measure-1";
    grid[1].slots[2].chord = ChordInSlot{"F#", "Minor 7"};
    const Json json = toJson(grid);
    EXPECT_EQ(json[1].dump(), R"({"id":"measure-1","slots":[{"beat":1,"chord":null},)"
                              R"({"beat":2,"chord":null},{"beat":3,"chord":{"root":"F#",)"
                              R"("type":"Minor 7"}}]})");
    EXPECT_EQ(measuresFromJson(json, 32), grid);
    // The second argument is the largest accepted measure count, so two measures against a limit
    // of 1 give no grid.
    EXPECT_FALSE(measuresFromJson(json, 1)) << "more measures than allowed";
    EXPECT_EQ(beatsPerMeasure("3/4"), 3);
    // 6/8 does not give six beats; it yields four.
    EXPECT_EQ(beatsPerMeasure("6/8"), 4);
}

} // namespace
} // namespace quendel
