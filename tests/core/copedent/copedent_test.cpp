#include "core/copedent/cop_file.h"
#include "core/copedent/copedent.h"
#include "core/copedent/default_copedents.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

TEST(DefaultCopedents, FourInTheirFixedOrder) {
    const auto& d = DEFAULT_COPEDENTS();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].id, "default-varo_e9_3p_5kl_1hs");
    EXPECT_EQ(d[0].name, "Varo E9 3P-5KL-1HS");
    EXPECT_EQ(d[1].id, "default-varo_c6_5p_4kl");
    EXPECT_EQ(d[2].id, "default-gfi_12u_7p_5kl");
    EXPECT_EQ(d[3].id, "default-gfi_12u_7p_5kl_3hs");
    for (const auto& c : d) {
        ASSERT_EQ(c.kneeLevers.size(), 12u);
        for (std::size_t i = 0; i < 12; ++i)
            EXPECT_EQ(c.kneeLevers[i].id, kneeLeverIds()[i]);
        EXPECT_EQ(c.metadata.author, "Quendel");
    }
    EXPECT_EQ(d[0].strings.size(), 10u);
    EXPECT_EQ(d[2].strings.size(), 12u);
    EXPECT_EQ(d[0].findLever("RKR2")->name, "RKRHS");
    EXPECT_TRUE(d[0].findLever("RKR2")->active);
    EXPECT_FALSE(d[0].findLever("VR")->active);
    EXPECT_EQ(d[1].findPedal("P5")->name, "P8");
    EXPECT_EQ(d[1].findPedal("P5")->changeFor(10), -3);
    EXPECT_EQ(d[2].mechanisms.size(), 0u);
    EXPECT_EQ(d[2].mechanismCombinations.size(), 3u);
    EXPECT_EQ(d[3].mechanisms.size(), 3u);
    EXPECT_EQ(d[2].detectedSplits.size(), 14u);
    EXPECT_EQ(d[3].detectedSplits.size(), 20u);
    // The stored E9 split corrects the detected P3+LKL change to +2.
    EXPECT_EQ(d[0].detectedSplits[1].manualSemitoneChange, 2);
    EXPECT_EQ(d[0].detectedSplits[0].isIncludedInCalculation, "exclude");
}

TEST(CopedentJson, KeysComeOutInRecordOrder) {
    Json j = toJson(DEFAULT_COPEDENTS()[0]);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items())
        keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "name", "metadata", "strings", "pedals", "kneeLevers",
                                        "detectedSplits", "mechanisms", "mechanismCombinations"}));
    EXPECT_EQ(j["strings"][0].dump(), R"({"id":1,"openNote":"F#4","changes":{}})");
    EXPECT_EQ(j["pedals"][0].dump(), R"({"id":"P1","name":"P1","changes":{"5":2,"10":2}})");
}

TEST(CopedentJson, RoundTripKeepsUnknownFieldsAndTheirPlace) {
    const std::string text =
        R"({"name":"Mine","zeta":1,"id":"custom-1","strings":[{"id":1,"openNote":"E3","changes":{},"gauge":12}],"pedals":[{"id":"P1","name":"A","changes":{"1":2},"colour":"red"}],"extra":{"a":[1,2]}})";
    auto c = copedentFromJson(Json::parse(text));
    ASSERT_TRUE(c);
    Json back = toJson(*c);
    std::vector<std::string> keys;
    for (const auto& [k, v] : back.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "zeta", "id", "strings", "pedals", "extra",
                                              "metadata", "kneeLevers", "detectedSplits",
                                              "mechanisms", "mechanismCombinations"}));
    EXPECT_EQ(back["strings"][0]["gauge"], 12);
    EXPECT_EQ(back["pedals"][0]["colour"], "red");
    EXPECT_EQ(back["extra"], Json::parse(R"({"a":[1,2]})"));
    auto again = copedentFromJson(back);
    ASSERT_TRUE(again);
    EXPECT_EQ(toJson(*again).dump(), back.dump());
}

TEST(CopedentJson, RefusesMalformedShapes) {
    const char* bad[] = {
        R"([1,2])",
        R"({"name":"x","strings":[{"id":"one","openNote":"E3"}]})",
        R"({"name":"x","strings":[{"id":1,"openNote":"E3"},{"id":1,"openNote":"E4"}]})",
        R"({"name":"x","strings":[],"pedals":[{"id":"P1","changes":{"1":1e300}}]})",
        R"({"name":"x","strings":[],"pedals":[{"id":"P1","changes":{"x":1}}]})",
        R"({"name":"x","strings":[],"pedals":{"P1":{}}})",
        R"({"name":"x","strings":[],"detectedSplits":[{"stringId":1,"conflictingControls":[],"manualSemitoneChange":1}]})",
        R"({"name":"x","strings":[],"detectedSplits":[{"stringId":1,"conflictingControls":[{"id":"P1"},{"id":"P2"}],"manualSemitoneChange":1,"isIncludedInCalculation":"maybe"}]})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(copedentFromJson(Json::parse(text), &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(CopFile, ChecksInTheirOrder) {
    struct Case {
        const char* text;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {R"({"strings":[]})", false, kCopInvalidMessage},
        {R"({"name":"x","strings":{}})", false, kCopInvalidMessage},
        {R"({"name":"x","strings":[],"detectedSplits":[{"resolution":"include","manualSemitoneChange":1}]})",
         false, kCopOutdatedSplitMessage},
        {R"({"name":"x","strings":[],"detectedSplits":[{"stringId":1}]})", false,
         kCopOutdatedSplitMessage},
        {R"({"name":"x","strings":[{"id":1,"openNote":"E3"}]})", true, ""},
    };
    for (const auto& c : cases) {
        auto r = checkCopedentFile(Json::parse(c.text));
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
    }
}

TEST(CopFile, MissingListsReadAsEmptyAndMetadataIsRebuilt) {
    auto r = checkCopedentFile(Json::parse(
        R"({"name":"Bare","strings":[{"id":1,"openNote":"E3"}],"metadata":{"author":"Ann","rating":5}})"));
    ASSERT_TRUE(r.ok);
    const Copedent& c = *r.copedent;
    EXPECT_TRUE(c.pedals.empty());
    EXPECT_TRUE(c.kneeLevers.empty());
    EXPECT_TRUE(c.mechanisms.empty());
    EXPECT_TRUE(c.detectedSplits.empty());
    EXPECT_EQ(c.metadata.author, "Ann");
    EXPECT_EQ(c.metadata.description, "");
    EXPECT_FALSE(c.metadata.dateCreated.empty());
    Json meta = toJson(c)["metadata"];
    EXPECT_EQ(meta.size(), 6u);
    EXPECT_FALSE(meta.contains("rating"));
}

} // namespace
} // namespace quendel
