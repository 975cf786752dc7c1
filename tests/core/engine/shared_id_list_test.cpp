#include "core/engine/shared_id_list.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace quendel {
namespace {

using Ids = std::vector<std::string>;

// Voicings of one search share their control lists: changing one voicing's list must leave the
// others (and the compiled copedent they came from) as they were.
TEST(SharedIdList, AChangeNeverReachesTheListsItWasCopiedFrom) {
    const SharedIdList compiled(Ids{"P1", "P2"});
    SharedIdList first = compiled;
    SharedIdList second = compiled;
    first.push_back("LKL");
    EXPECT_EQ(first, (Ids{"P1", "P2", "LKL"}));
    EXPECT_EQ(second, (Ids{"P1", "P2"}));
    EXPECT_EQ(compiled, (Ids{"P1", "P2"}));
    second = Ids{"RKR"};
    EXPECT_EQ(compiled, (Ids{"P1", "P2"}));

    SharedIdList none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none, SharedIdList(Ids{}));
    none.push_back("P3");
    EXPECT_EQ(none.size(), 1u);
    EXPECT_EQ(none.front(), "P3");
}

TEST(SharedIdList, ReadsAndWritesAsAPlainList) {
    const SharedIdList list{"P1", "LKL"};
    const Ids& plain = list;
    EXPECT_EQ(plain, (Ids{"P1", "LKL"}));
    nlohmann::ordered_json json;
    json["pedalCombo"] = list;
    json["none"] = SharedIdList();
    EXPECT_EQ(json.dump(), R"({"pedalCombo":["P1","LKL"],"none":[]})");
}

} // namespace
} // namespace quendel
