/*
 * Checks readProgressionFile on two file shapes. A voice-leader arrangement keeps its data under
 * an arrangement object, with filters and locks keyed by progression index or older numeric forms.
 * A plain chord-progression file is read from the top level. Loaded filters and locks are turned
 * into grid positions, arrangement entries keep unknown fields for writing back with toJson, and
 * unusable input is refused with an error naming the reason.
 */
#include "core/voiceleader/progression_file.h"

#include "core/progression/measure_json.h"

#include <gtest/gtest.h>

#include <string>

namespace quendel {
namespace {

// Mixes a string and a numeric measure id, filter keys that name no chord or are not numbers,
// locks given as position strings and as bare indexes, an entry without poolIdentifier and an
// entry carrying an unknown field.
const char* kVlead = R"({
  "fileType": "voice-leader-arrangement",
  "version": "2.0",
  "name": "Blues",
  "arrangement": {
    "measures": [
      {"id": "measure-0", "slots": [{"beat": 1, "chord": {"root": "E", "type": "7"}},
                                    {"beat": 2, "chord": null},
                                    {"beat": 3, "chord": {"root": "A", "type": "7"}},
                                    {"beat": 4, "chord": null}]},
      {"id": 1, "slots": [{"beat": 1, "chord": {"root": "B", "type": "7"}}]}
    ],
    "tonalCenter": "E",
    "timeSignature": "4/4",
    "tempo": 96,
    "resultsPerFret": 2,
    "chordIntervalFilters": {"1": [0, 4, 10], "7": [0, 4], "x": [1]},
    "lockedVoicings": ["1:0", 0, 5, "9:9"],
    "maskedStrings": [3, 11],
    "copedentId": "default-varo_e9_3p_5kl_1hs",
    "voiceLeadingArrangement": [
      {"measureIndex": 0, "slotIndex": 2, "chord": {"root": "A", "type": "7"},
       "poolReference": "7", "poolIdentifier": "B", "fret": 17,
       "customizations": {"colorButtonStates": {"string10": false, "string2": true}},
       "createdAt": 1700000000000, "legacyNote": "kept"},
      {"measureIndex": 0, "slotIndex": 0, "chord": {"root": "E", "type": "7"},
       "poolReference": "7", "fret": 0, "customizations": {}, "createdAt": 1}
    ],
    "playFromMeasure": 2
  }
})";

TEST(ProgressionFile, AVoiceLeaderFileKeysFiltersAndLocksByTheChordsPosition) {
    const ProgressionFileRead read = readProgressionFile(kVlead);
    ASSERT_TRUE(read.file) << read.error;
    const ProgressionFile& f = *read.file;
    EXPECT_TRUE(f.isVoiceLeaderFile);
    EXPECT_EQ(f.measures[0].id, MeasureId{"measure-0"});
    // The second measure keeps its single slot as read.
    EXPECT_EQ(f.measures[1].slots.size(), 1u);
    EXPECT_EQ(f.tempo, 96);
    EXPECT_EQ(f.resultsPerFret, 2);
    // Index 1 is the A7 at 0:2; index 7 names no chord and is dropped.
    ASSERT_EQ(f.chordIntervalFilters.size(), 1u);
    EXPECT_EQ(f.chordIntervalFilters.at({0, 2}), (std::vector<int>{0, 4, 10}));
    // A position key and an older numeric lock both become positions; unknown ones go.
    EXPECT_EQ(f.lockedVoicings, (std::vector<Position>{{1, 0}, {0, 0}}));
    EXPECT_EQ(f.maskedStrings, (std::vector<int>{3, 11}));
    ASSERT_EQ(f.voiceLeadingArrangement.size(), 2u);
    const ArrangementEntry& a7 = f.voiceLeadingArrangement[0];
    EXPECT_EQ(a7.pool(), "B");
    EXPECT_EQ(a7.fret, 17);
    EXPECT_EQ(a7.colorStates()->get("string10"), false);
    EXPECT_EQ(a7.colorStates()->get("string2"), true);
    // An omitted poolIdentifier stays empty rather than being filled in.
    EXPECT_EQ(f.voiceLeadingArrangement[1].poolIdentifier, std::nullopt);
    EXPECT_EQ(f.playFromMeasure, 2);

    // Written back, an entry keeps its fields and their order, unknown ones included.
    const Json written = toJson(a7);
    std::string keys;
    for (const auto& [key, value] : written.items())
        keys += key + ",";
    EXPECT_EQ(keys, "measureIndex,slotIndex,chord,poolReference,poolIdentifier,fret,"
                    "customizations,createdAt,legacyNote,");
    EXPECT_EQ(written["customizations"]["colorButtonStates"].dump(),
              R"({"string10":false,"string2":true})");
    // Written back, the filter at 0:2 returns to index key 1, and locks become m:s strings.
    EXPECT_EQ(filtersToIndexKeys(f.chordIntervalFilters, f.measures).dump(), R"({"1":[0,4,10]})");
    EXPECT_EQ(locksToJson(f.lockedVoicings).dump(), R"(["1:0","0:0"])");
}

TEST(ProgressionFile, AChordProgressionFileIsItsGrid) {
    const auto read = readProgressionFile(
        R"({"name": "Two", "measures": [{"id": 0, "slots": [{"beat": 1, "chord": {"root": "C",
        "type": "Major Triad"}}, {"beat": 2, "chord": null}, {"beat": 3, "chord": null}]}],
        "timeSignature": "3/4", "tonalCenter": "Am", "tempo": 80, "version": "1.0"})");
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_FALSE(read.file->isVoiceLeaderFile);
    EXPECT_EQ(read.file->timeSignature, "3/4");
    EXPECT_EQ(read.file->tonalCenter, "Am");
    EXPECT_EQ(read.file->name, "Two");
    // Only the C counts; the two null slots of the 3/4 measure are empty.
    EXPECT_EQ(getChordCount(read.file->measures), 1);
}

TEST(ProgressionFile, UnusableFilesAreRefusedWithAReason) {
    // One hundred nested arrays, and 300 measures, are each refused by a limit the reader
    // enforces.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    std::string many = R"({"measures": [)";
    for (int i = 0; i < 300; ++i)
        many += std::string(i ? "," : "") + R"({"slots": []})";
    many += "]}";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "not JSON"},
        {"[1, 2]", "not a progression"},
        {deep, "nests too deeply"},
        {R"({"name": "x"})", "no measures"},
        {R"({"measures": 3})", "not a list"},
        {R"({"measures": [{"slots": [{"chord": {"type": "7"}}]}]})", "no root"},
        {R"({"fileType": "other", "measures": []})", "Invalid file type"},
        {R"({"fileType": "voice-leader-arrangement"})", "Missing arrangement data"},
        {R"({"fileType": "voice-leader-arrangement", "arrangement": {"measures": [],
            "voiceLeadingArrangement": [{"measureIndex": 0, "slotIndex": 0, "fret": 31,
            "chord": {"root": "C", "type": "7"}}]}})",
         "fret"},
        {R"({"fileType": "voice-leader-arrangement", "arrangement": {"measures": [],
            "voiceLeadingArrangement": [{"measureIndex": 0, "slotIndex": 0, "fret": 3,
            "poolIdentifier": "Z", "chord": {"root": "C", "type": "7"}}]}})",
         "unknown pool"},
        {many, "too many measures"},
        {std::string(kMaxProgressionFileBytes + 1, ' '), "too large"},
    };
    // Each bad input yields no file and an error containing the expected phrase, so only a part of
    // each message is pinned.
    for (const auto& c : cases) {
        const auto read = readProgressionFile(c.text);
        EXPECT_FALSE(read.file) << c.reason;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    }
}

} // namespace
} // namespace quendel
