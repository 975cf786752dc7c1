/*
 * Tests copedent data: the four built-in defaults, JSON conversion of a Copedent, and the .cop
 * file reader. copedentFromJson enforces the structural shape and keeps unknown fields after the
 * documented ones; checkCopedentFile adds the editor's rules and reports the first one broken as
 * an "Import failed:" message. readCopedentFileText takes raw text, refusing oversized or deeply
 * nested input before parsing, and trims long metadata. Round trips through toJson and
 * copedentFileText must give back what went in.
 */
#include "core/copedent/cop_file.h"
#include "core/copedent/copedent.h"
#include "core/copedent/copedent_editor.h"
#include "core/copedent/copedent_rules.h"
#include "core/copedent/default_copedents.h"

#include <gtest/gtest.h>

#include <functional>

namespace quendel {
namespace {

TEST(DefaultCopedents, FourInTheirFixedOrder) {
    // Defaults keep a fixed order; every one has twelve knee levers in kneeLeverIds order and the
    // same author.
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
    // findLever and findPedal look up by slot id, whose display name can differ: slot RKR2 is
    // named RKRHS, pedal P5 is named P8.
    EXPECT_EQ(d[0].findLever("RKR2")->name, "RKRHS");
    EXPECT_TRUE(d[0].findLever("RKR2")->active);
    EXPECT_FALSE(d[0].findLever("VR")->active);
    EXPECT_EQ(d[1].findPedal("P5")->name, "P8");
    // changeFor takes a string number; string 10 drops three semitones on this pedal.
    EXPECT_EQ(d[1].findPedal("P5")->changeFor(10), -3);
    EXPECT_EQ(d[2].mechanisms.size(), 0u);
    EXPECT_EQ(d[2].mechanismCombinations.size(), 3u);
    EXPECT_EQ(d[3].mechanisms.size(), 3u);
    EXPECT_EQ(d[2].detectedSplits.size(), 14u);
    EXPECT_EQ(d[3].detectedSplits.size(), 20u);
    // The stored E9 split corrects the detected P3+LKL change to +2.
    EXPECT_EQ(d[0].detectedSplits[1].manualSemitoneChange, 2);
    // Inclusion is held as the text "include" or "exclude", not as a bool.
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
    // Empty changes come out as an empty object, and change keys are string numbers written as
    // text.
    EXPECT_EQ(j["strings"][0].dump(), R"({"id":1,"openNote":"F#4","changes":{}})");
    EXPECT_EQ(j["pedals"][0].dump(), R"({"id":"P1","name":"P1","changes":{"5":2,"10":2}})");
}

TEST(CopedentJson, RoundTripKeepsUnknownFieldsAfterTheDocumentedOnes) {
    const std::string text =
        R"({"name":"Mine","zeta":1,"id":"custom-1","strings":[{"id":1,"openNote":"E3","changes":{},"gauge":12}],"pedals":[{"id":"P1","name":"A","changes":{"1":2},"colour":"red"}],"extra":{"a":[1,2]}})";
    auto c = copedentFromJson(Json::parse(text));
    ASSERT_TRUE(c);
    Json back = toJson(*c);
    std::vector<std::string> keys;
    for (const auto& [k, v] : back.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "metadata", "strings", "pedals",
                                              "kneeLevers", "detectedSplits", "mechanisms",
                                              "mechanismCombinations", "zeta", "extra"}));
    // Unknown fields inside a string also stay, after that string's documented keys.
    EXPECT_EQ(back["strings"][0].dump(), R"({"id":1,"openNote":"E3","changes":{},"gauge":12})");
    // Missing knee levers are the twelve inactive slots, as the editor makes them.
    ASSERT_EQ(back["kneeLevers"].size(), 12u);
    EXPECT_EQ(back["kneeLevers"][3].dump(),
              R"({"id":"RKL","name":"RKL","changes":{},"active":false})");
    EXPECT_EQ(back["strings"][0]["gauge"], 12);
    EXPECT_EQ(back["pedals"][0]["colour"], "red");
    EXPECT_EQ(back["extra"], Json::parse(R"({"a":[1,2]})"));
    // A second round trip gives the same text, so the output is stable.
    auto again = copedentFromJson(back);
    ASSERT_TRUE(again);
    EXPECT_EQ(toJson(*again).dump(), back.dump());
}

TEST(CopedentJson, RefusesMalformedShapes) {
    // Top-level array, a text string id, a repeated string id, a change too large, a non-numeric
    // string key, pedals as an object, a split missing its inclusion, an undecided inclusion, an
    // unknown lever slot, and a repeated lever.
    const char* bad[] = {
        R"([1,2])",
        R"({"name":"x","strings":[{"id":"one","openNote":"E3"}]})",
        R"({"name":"x","strings":[{"id":1,"openNote":"E3"},{"id":1,"openNote":"E4"}]})",
        R"({"name":"x","strings":[],"pedals":[{"id":"P1","changes":{"1":1e300}}]})",
        R"({"name":"x","strings":[],"pedals":[{"id":"P1","changes":{"x":1}}]})",
        R"({"name":"x","strings":[],"pedals":{"P1":{}}})",
        R"({"name":"x","strings":[],"detectedSplits":[{"stringId":1,"conflictingControls":[],"manualSemitoneChange":1}]})",
        R"({"name":"x","strings":[],"detectedSplits":[{"stringId":1,"conflictingControls":[{"id":"P1"},{"id":"P2"}],"manualSemitoneChange":1,"isIncludedInCalculation":"maybe"}]})",
        R"({"name":"x","strings":[],"kneeLevers":[{"id":"XYZ","changes":{}}]})",
        R"({"name":"x","strings":[],"kneeLevers":[{"id":"LKL"},{"id":"LKL"}]})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(copedentFromJson(Json::parse(text), &error)) << text;
        // Each refusal also fills in the error text.
        EXPECT_FALSE(error.empty());
    }
}

// A small copedent as the editor writes it; each case below breaks one rule.
Json editorCopedent() {
    // A valid baseline: three strings and two pedals both changing string 1, with the one split
    // naming both pedals and decided "include".
    return Json::parse(R"({"id":"custom-1","name":"Mine","strings":[
        {"id":1,"openNote":"F#4"},{"id":2,"openNote":"D#4"},{"id":3,"openNote":"G#3"}],
        "pedals":[{"id":"P1","name":"A","changes":{"1":2}},{"id":"P2","name":"B","changes":{"1":1}}],
        "kneeLevers":[{"id":"LKL","name":"LKL","changes":{"2":1},"active":true}],
        "detectedSplits":[{"stringId":1,"openNote":"F#4","conflictingControls":[
            {"id":"P1","name":"A","type":"pedal"},{"id":"P2","name":"B","type":"pedal"}],
            "manualSemitoneChange":3,"isIncludedInCalculation":"include"}]})");
}

// Strings numbered 1 to count, all open on E3.
Json stringsOf(int count) {
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"id", i}, {"openNote", "E3"}});
    return list;
}

// Pedals P1 to Pcount, each with no changes.
Json pedalsOf(int count) {
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(
            {{"id", "P" + std::to_string(i)}, {"name", "P"}, {"changes", Json::object()}});
    return list;
}

TEST(CopFile, RefusesWhatTheEditorCouldNotHaveWrittenWithTheFirstBrokenRule) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        std::string message;
    };
    const std::string invalid = kCopInvalidMessage;
    // Rules enforced: name present, non-blank, one line and at most 50 characters; 3 to 20 strings
    // numbered in order; 1 to 15 pedals with unique "P" ids; changes only on existing strings; at
    // most 10 mechanisms; each split decided and naming existing controls.
    const Case cases[] = {
        {"no name", [](Json& j) { j.erase("name"); }, invalid},
        {"strings not a list", [](Json& j) { j["strings"] = Json::object(); }, invalid},
        {"outdated split", [](Json& j) { j["detectedSplits"][0]["resolution"] = "include"; },
         kCopOutdatedSplitMessage},
        {"blank name", [](Json& j) { j["name"] = "   "; },
         "Import failed: Copedent name cannot be empty."},
        {"long name", [](Json& j) { j["name"] = std::string(51, 'n'); },
         "Import failed: Copedent name must be 50 characters or less."},
        {"name of two lines", [](Json& j) { j["name"] = "My\nE9"; },
         "Import failed: Copedent name must be one line."},
        {"two strings", [](Json& j) { j["strings"] = stringsOf(2); },
         "Import failed: Minimum of 3 strings required."},
        {"sixty strings", [](Json& j) { j["strings"] = stringsOf(60); },
         "Import failed: A copedent has at most 20 strings."},
        {"strings out of order", [](Json& j) { j["strings"][1]["id"] = 7; },
         "Import failed: Strings must be numbered 1 to 3 in order."},
        {"no open note", [](Json& j) { j["strings"][2]["openNote"] = "H2"; },
         "Import failed: String 3 has no valid open note."},
        {"no pedal",
         [](Json& j) {
             // Splits are cleared too, so the pedal count is the rule that fails rather than a
             // split naming a removed pedal.
             j["pedals"] = Json::array();
             j["detectedSplits"] = Json::array();
         },
         "Import failed: You must define at least 1 pedal."},
        {"thirty pedals", [](Json& j) { j["pedals"] = pedalsOf(30); },
         "Import failed: A copedent has at most 15 pedals."},
        {"duplicate pedal", [](Json& j) { j["pedals"][1]["id"] = "P1"; },
         "Import failed: Pedal P1 is defined twice."},
        {"pedal id", [](Json& j) { j["pedals"][1]["id"] = "Q2"; },
         "Import failed: Pedal ids are 'P' followed by a number; \"Q2\" is not one."},
        {"unnamed control", [](Json& j) { j["pedals"][0]["name"] = " "; },
         "Import failed: Name cannot be empty."},
        {"change on a missing string", [](Json& j) { j["pedals"][0]["changes"]["14"] = 1; },
         "Import failed: Pedal P1 changes string 14, which this copedent does not have."},
        {"eleven mechanisms",
         [](Json& j) {
             j["mechanisms"] = Json::array();
             for (int i = 1; i <= 11; ++i)
                 j["mechanisms"].push_back({{"id", "M" + std::to_string(i)}, {"name", "M"}});
         },
         "Import failed: A copedent has at most 10 mechanisms."},
        {"undecided split",
         [](Json& j) { j["detectedSplits"][0]["isIncludedInCalculation"] = "DEFINE"; },
         "Import failed: You must define all splits as 'Include' or 'Exclude' before saving."},
        {"split on a missing control",
         [](Json& j) { j["detectedSplits"][0]["conflictingControls"][1]["id"] = "P9"; },
         "Import failed: A split names the control \"P9\", which this copedent does not have."},
    };
    for (const auto& c : cases) {
        Json file = editorCopedent();
        c.change(file);
        const auto r = checkCopedentFile(file);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
    }
    // A lever that is no slot is named in the refusal.
    Json xyz = editorCopedent();
    // A lever that is not one of the slots falls under the invalid message, with the reason in
    // parentheses.
    xyz["kneeLevers"][0]["id"] = "XYZ";
    EXPECT_EQ(checkCopedentFile(xyz).message,
              "Import failed: The file does not appear to be a valid copedent (the knee lever "
              "'XYZ' is not one of the twelve slots).");
    // The unchanged baseline passes.
    EXPECT_TRUE(checkCopedentFile(editorCopedent()).ok);
}

TEST(CopFile, EveryCopedentTheEditorCanWriteImports) {
    for (const auto& c : DEFAULT_COPEDENTS()) {
        // Each default written as file text reads back with the same strings and knee levers.
        const auto r = readCopedentFileText(copedentFileText(c));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message;
        EXPECT_EQ(toJson(*r.copedent)["strings"], toJson(c)["strings"]);
        EXPECT_EQ(toJson(*r.copedent)["kneeLevers"], toJson(c)["kneeLevers"]);
    }
    // Even the copedent a fresh editor saves without changes is accepted by the reader.
    CopedentEditor editor;
    const auto made = editor.acceptAndSave();
    ASSERT_TRUE(made.copedent) << made.result.message;
    EXPECT_TRUE(readCopedentFileText(copedentFileText(*made.copedent)).ok);
}

TEST(CopFile, HugeOrDeepFilesAreRefusedUnreadAndLongTextsAreHeld) {
    // Just over 1 MB: refused before parsing, whatever it holds.
    Json big = editorCopedent();
    // A description of kMaxCopFileBytes alone plus the rest of the file exceeds the limit.
    big["metadata"]["description"] = std::string(kMaxCopFileBytes, 'x');
    EXPECT_EQ(readCopedentFileText(big.dump()).message, kCopTooLargeMessage);
    // An unknown field nested 100 000 deep (200 KB) must not reach the parser's recursion.
    const std::string deep = R"({"name":"x","strings":[],"junk":)" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    EXPECT_EQ(readCopedentFileText(deep).message, kCopInvalidMessage);
    EXPECT_EQ(readCopedentFileText("not json").message, kCopInvalidMessage);

    // Overlong metadata is cut to each field's maximum length rather than refused, and a line
    // break in the author becomes a space.
    Json wordy = editorCopedent();
    wordy["metadata"] = {{"description", std::string(5000, 'd')},
                         {"author", "Ann\nLee"},
                         {"authorBio", std::string(3000, 'b')},
                         {"socialMedia", std::string(900, 's')}};
    const auto r = readCopedentFileText(wordy.dump());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.copedent->metadata.description.size(), kMaxCopedentDescriptionLength);
    EXPECT_EQ(r.copedent->metadata.author, "Ann Lee");
    EXPECT_EQ(r.copedent->metadata.authorBio.size(), kMaxCopedentAuthorBioLength);
    EXPECT_EQ(r.copedent->metadata.socialMedia.size(), kMaxCopedentSocialMediaLength);
}

TEST(CopFile, MissingListsReadAsEmptyAndMetadataIsRebuilt) {
    Json file = editorCopedent();
    // Missing knee levers are filled with the twelve slots; metadata is rebuilt to its six known
    // fields, dropping "rating" and filling dateCreated.
    file.erase("kneeLevers");
    file["metadata"] = {{"author", "Ann"}, {"rating", 5}};
    auto r = checkCopedentFile(file);
    ASSERT_TRUE(r.ok) << r.message;
    const Copedent& c = *r.copedent;
    EXPECT_EQ(c.kneeLevers.size(), 12u);
    EXPECT_TRUE(c.mechanisms.empty());
    EXPECT_EQ(c.metadata.author, "Ann");
    EXPECT_EQ(c.metadata.description, "");
    EXPECT_FALSE(c.metadata.dateCreated.empty());
    Json meta = toJson(c)["metadata"];
    EXPECT_EQ(meta.size(), 6u);
    EXPECT_FALSE(meta.contains("rating"));
}

} // namespace
} // namespace quendel
