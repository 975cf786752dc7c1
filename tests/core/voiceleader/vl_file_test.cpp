/*
 * Tests the Voice Leader file round trip: createVLFileData turns a state and a copedent into a
 * JSON record, VLFileStorage and readVLFileText give that record back, and
 * executeProgressiveVLLoad rebuilds a fresh state from it. checkVLFileData, and readVLFileText for
 * raw text, either refuse a damaged file with a message or repair it into a record that passes a
 * second check unchanged, counting the chords they drop. The last tests cover the summary of work
 * that would be lost and the comparison of a file's copedent with the selected one.
 */
#include "core/progression/measure_json.h"
#include "core/store/key_value_store.h"
#include "core/util/clock.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_loading.h"
#include "core/voiceleader/vl_file_storage.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_operations.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using testing::e9Copedent;

// Fixed time value given to createVLFileData in place of nowMillis(), so the default name built
// from it, "VL Arrangement " followed by these digits, is predictable.
constexpr std::int64_t kNow = 1'760'000'000'000;

// A full 32-measure piece, arranged, with a filter, locks, masks and a muted string.
struct ArrangedPiece {
    VoiceLeaderState state;
    VoiceLeader voiceLeader;

    // Every measure gets a chord in slot 0, and measures 0, 3, …, 30 get a second one in slot 2,
    // so there are 32 + 11 = 43 chords. handleCalculate builds one arrangement entry per chord,
    // which the checks for 43 rely on. Locks, masks and the colour state are set after the
    // calculation so that they sit on the built arrangement.
    ArrangedPiece() {
        const char* roots[] = {"C", "A", "D", "G", "E", "F", "Bb", "Eb"};
        const char* types[] = {"Major 7", "Minor 7", "Minor 7", "7"};
        state.measures = emptyMeasures(32, 4);
        for (int m = 0; m < 32; ++m) {
            auto& slots = state.measures[static_cast<std::size_t>(m)].slots;
            slots[0].chord = ChordInSlot{roots[m % 8], types[m % 4]};
            if (m % 3 == 0) slots[2].chord = ChordInSlot{roots[(m + 3) % 8], "7"};
        }
        state.tonalCenter = "Bb";
        state.tempo = 96;
        state.resultsPerFret = 2;
        state.displayMode = "roman";
        // Measure 3 slot 0 holds G '7' (roots[3], types[3]); its filter keeps only intervals 0, 3
        // and 7.
        state.chordIntervalFilters[{3, 0}] = {0, 3, 7};
        handleCalculate(state, voiceLeader, e9Copedent());
        state.lockedVoicings = {{0, 0}, {6, 2}};
        state.maskedStrings = {2, 9};
        state.playFromMeasure = 5;
        // emplace creates the optional colour-state map before set writes into it, and entry 1
        // only exists because handleCalculate has already run.
        state.voiceLeadingArrangement[1].customizations.colorButtonStates.emplace();
        state.voiceLeadingArrangement[1].customizations.colorButtonStates->set("string4", false);
    }
};

// Compares the fields a file carries. Results, loadedFileName and currentCopedentId are left out
// and are checked separately where a test needs them.
void expectSameWork(const VoiceLeaderState& a, const VoiceLeaderState& b) {
    EXPECT_EQ(a.measures, b.measures);
    EXPECT_EQ(a.tonalCenter, b.tonalCenter);
    EXPECT_EQ(a.timeSignature, b.timeSignature);
    EXPECT_EQ(a.tempo, b.tempo);
    EXPECT_EQ(a.displayMode, b.displayMode);
    EXPECT_EQ(a.resultsPerFret, b.resultsPerFret);
    EXPECT_EQ(a.chordIntervalFilters, b.chordIntervalFilters);
    EXPECT_EQ(a.lockedVoicings, b.lockedVoicings);
    EXPECT_EQ(a.maskedStrings, b.maskedStrings);
    EXPECT_EQ(a.playFromMeasure, b.playFromMeasure);
    EXPECT_EQ(a.voiceLeadingArrangement, b.voiceLeadingArrangement);
}

TEST(VLFile, SavingAndExportingReproduceTheWholeWorkExactly) {
    ArrangedPiece piece;
    ASSERT_EQ(piece.state.voiceLeadingArrangement.size(), 43u);
    // The metadata starts with name, description, author and tags; findVLFile below looks the
    // record up by that name.
    const Json record =
        createVLFileData(piece.state, e9Copedent(), {"Song", "desc", "me", {"jazz"}, ""}, kNow);

    // The library and the exported text give back the same record.
    MemoryStore store;
    VLFileStorage library(store);
    ASSERT_TRUE(library.saveVLFileToStorage(record).success);
    const auto stored = library.findVLFile("Song");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, record);
    // dump(2) is the indented export text, and reading it back must give an equal record with no
    // chord dropped.
    const FileCheck imported = readVLFileText(record.dump(2));
    ASSERT_TRUE(imported.record) << imported.error;
    EXPECT_EQ(*imported.record, record);
    EXPECT_EQ(imported.droppedChords, 0);

    // Loading it into a fresh Voice Leader gives back the work.
    VoiceLeaderState loaded;
    VoiceLeader voiceLeader;
    const VLUpdate update =
        executeProgressiveVLLoad(loaded, voiceLeader, e9Copedent(), *imported.record, nowMillis());
    // A load asks the caller to stop playback and reports exactly one success toast.
    EXPECT_TRUE(update.stopPlayback);
    ASSERT_EQ(update.toasts.size(), 1u);
    EXPECT_EQ(update.toasts[0].type, "success");
    // rfind at position 0 is a starts-with test: the message must begin with this text, whatever
    // follows it.
    EXPECT_EQ(update.toasts[0].message.rfind("Loaded VL arrangement: Song", 0), 0u);
    expectSameWork(loaded, piece.state);
    EXPECT_EQ(loaded.loadedFileName, "Song");
    // The load also records the file's name and switches the current copedent to the one the file
    // was made with.
    EXPECT_EQ(loaded.currentCopedentId, e9Copedent().id);
    ASSERT_TRUE(loaded.results);
    // The record's arrangement keys hold no results, so the load must have rebuilt them; only
    // their count is compared.
    EXPECT_EQ(loaded.results->size(), piece.state.results->size());
}

TEST(VLFile, TheExportedTextKeepsTheDocumentedFieldOrder) {
    ArrangedPiece piece;
    // With empty metadata the name falls back to "VL Arrangement " plus kNow, and the category to
    // "User Arrangements".
    const Json record = createVLFileData(piece.state, e9Copedent(), {}, kNow);
    std::vector<std::string> keys, arrangementKeys;
    // items() yields keys in the order the Json object holds them, so these lists test the written
    // order rather than alphabetical order.
    for (const auto& [k, v] : record.items())
        keys.push_back(k);
    for (const auto& [k, v] : record["arrangement"].items())
        arrangementKeys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"fileType", "version", "timestamp", "name",
                                              "description", "author", "tags", "category",
                                              "arrangement", "statistics"}));
    EXPECT_EQ(arrangementKeys,
              (std::vector<std::string>{"measures", "tonalCenter", "timeSignature", "tempo",
                                        "displayMode", "useSymbols", "useSharps", "resultsPerFret",
                                        "chordIntervalFilters", "clickVolume", "copedentId",
                                        "copedentName", "voiceLeadingArrangement", "maskedStrings",
                                        "lockedVoicings", "playFromMeasure"}));
    EXPECT_EQ(record["name"], "VL Arrangement " + std::to_string(kNow));
    EXPECT_EQ(record["category"], "User Arrangements");
    // 43 = the piece's 32 slot-0 chords plus its 11 slot-2 chords.
    EXPECT_EQ(record["statistics"]["totalChords"], 43);
    // Two-space indent: the text opens with a brace, a newline, two spaces and the quote of the
    // first key.
    EXPECT_EQ(record.dump(2).substr(0, 5), "{\n  \"");
}

TEST(VLFile, AOneChordArrangementLoadsWithItsVoicing) {
    VoiceLeaderState state;
    VoiceLeader voiceLeader;
    // The only chord sits in measure 1, slot 2 of the default 4-measure grid.
    state.measures = testing::gridWith({{{1, 2}, {"E", "Major Triad"}}});
    ArrangementEntry entry;
    entry.measureIndex = 1;
    entry.slotIndex = 2;
    entry.chord = {"E", "Major Triad"};
    entry.poolReference = "Major Triad";
    entry.fret = 12;
    state.voiceLeadingArrangement = {entry}; // saved without a pool: put on pool 'A'
    const Json record = createVLFileData(state, e9Copedent(), {"One", "", "", {}, ""}, kNow);

    VoiceLeaderState loaded;
    VoiceLeader fresh;
    const VLUpdate update = executeProgressiveVLLoad(loaded, fresh, e9Copedent(), record, kNow);
    ASSERT_EQ(loaded.voiceLeadingArrangement.size(), 1u);
    EXPECT_EQ(loaded.voiceLeadingArrangement[0].fret, 12);
    EXPECT_EQ(loaded.voiceLeadingArrangement[0].poolIdentifier, "A");
    // migratedAt being set shows that the load moved the pool-less entry onto pool A.
    EXPECT_TRUE(loaded.voiceLeadingArrangement[0].migratedAt);
    ASSERT_TRUE(loaded.results);
    ASSERT_EQ(loaded.results->size(), 1u);
    // The rebuilt result keeps the saved fret 12 instead of choosing a voicing afresh.
    EXPECT_EQ((*loaded.results)[0].fret, 12);
    EXPECT_EQ(update.toasts.back().message, "Loaded VL arrangement: One");
}

TEST(VLFile, AFileLongerThanTheGridIsCutBeforeTheBuild) {
    VoiceLeaderState state;
    VoiceLeader voiceLeader;
    // 40 measures with one C triad each give 40 entries. The check cuts the grid to 32 measures,
    // so 40 − 32 = 8 chords are counted as dropped, and their entries are removed before the load
    // builds anything.
    state.measures = emptyMeasures(40, 4);
    for (auto& m : state.measures)
        m.slots[0].chord = ChordInSlot{"C", "Major Triad"};
    handleCalculate(state, voiceLeader, e9Copedent());
    ASSERT_EQ(state.voiceLeadingArrangement.size(), 40u);
    const Json record = createVLFileData(state, e9Copedent(), {"Long", "", "", {}, ""}, kNow);
    const FileCheck check = checkVLFileData(record);
    ASSERT_TRUE(check.record);
    EXPECT_EQ(check.droppedChords, 8);
    EXPECT_EQ((*check.record)["arrangement"]["voiceLeadingArrangement"].size(), 32u);

    VoiceLeaderState loaded;
    VoiceLeader fresh;
    executeProgressiveVLLoad(loaded, fresh, e9Copedent(), record, kNow);
    EXPECT_EQ(loaded.measures.size(), 32u);
    EXPECT_EQ(loaded.voiceLeadingArrangement.size(), 32u);
    EXPECT_EQ(loaded.results->size(), 32u);
}

// Damaged and hostile files: each is refused with its message or repaired, never trusted.
TEST(VLFile, DamagedFilesAreRefusedOrRepaired) {
    // A valid two-chord record on the default 4-measure grid; each case below is either derived
    // from it or written by hand.
    const Json good = [] {
        VoiceLeaderState state;
        state.measures = testing::gridWith({{{0, 0}, {"C", "Major Triad"}}, {{1, 0}, {"G", "7"}}});
        return createVLFileData(state, e9Copedent(), {"Good", "", "", {}, ""}, kNow);
    }();
    // Replaces one value, addressed by a JSON pointer, in a copy of the good record and returns
    // the copy as compact text.
    const auto with = [&](const char* pointer, Json value) {
        Json copy = good;
        copy[Json::json_pointer(pointer)] = std::move(value);
        return copy.dump();
    };
    // About 3 MB of text: one measure with a million empty slots. It is under the 5 MB limit, so
    // it reaches the repair step, which cuts the slots back to the four of 4/4.
    std::string hugeSlots =
        R"({"fileType":"voice-leader-arrangement","arrangement":{"measures":[{"slots":[)";
    for (int i = 0; i < 1'000'000; ++i)
        hugeSlots += i ? ",{}" : "{}";
    hugeSlots += "]}]}}";

    // A refused case sets error. A repaired case leaves error empty and names a JSON pointer whose
    // repaired value must equal expected, plus the number of chords the repair drops.
    struct Case {
        const char* what;
        std::string text;
        std::string error; // empty: repaired
        std::string pointer = "";
        Json expected = nullptr;
        int dropped = 0;
    };
    // The repaired cases show the clamping. Tempo 1e308 drops to 500, −3 rises to 40, and the text
    // "NaN" becomes 120. playFromMeasure 99 falls to 4, the good grid's last measure. A
    // 300-character name is cut to 100. The 5,000,001-byte text and the 100-deep nesting get the
    // same message as broken JSON.
    const std::vector<Case> cases = {
        {"not JSON", "{\"fileType\": ", "Invalid file format - not a valid VL file"},
        {"over 5 MB", std::string(5'000'001, ' '), "Invalid file format - not a valid VL file"},
        {"a list", "[1,2]", "Invalid VL file: Invalid file type - not a Voice Leader arrangement"},
        {"another kind", with("/fileType", "copedent"),
         "Invalid VL file: Invalid file type - not a Voice Leader arrangement"},
        {"arrangement a text", with("/arrangement", "x"),
         "Invalid VL file: Missing arrangement data"},
        {"measures a number", with("/arrangement/measures", 5), "", "/arrangement/measures",
         toJson(defaultMeasures())},
        {"a measure a text", with("/arrangement/measures/1", "x"), "",
         "/arrangement/measures/1/slots/0/chord", nullptr},
        {"unknown type", with("/arrangement/measures/0/slots/0/chord/type", "Hyper 13"), "",
         "/arrangement/measures/0/slots/0/chord", nullptr, 1},
        {"root no note", with("/arrangement/measures/0/slots/0/chord/root", "<b>H</b>"), "",
         "/arrangement/measures/0/slots/0/chord", nullptr, 1},
        {"six slots in 4/4",
         with("/arrangement/measures/0/slots/5",
              Json{{"beat", 6}, {"chord", {{"root", "D"}, {"type", "7"}}}}),
         "", "/arrangement/measures/0/slots/3/beat", 4, 1},
        {"tempo huge", with("/arrangement/tempo", 1e308), "", "/arrangement/tempo", 500},
        {"tempo NaN text", with("/arrangement/tempo", "NaN"), "", "/arrangement/tempo", 120},
        {"tempo tiny", with("/arrangement/tempo", -3), "", "/arrangement/tempo", 40},
        {"click loud", with("/arrangement/clickVolume", 9), "", "/arrangement/clickVolume", 0.25},
        {"results per fret", with("/arrangement/resultsPerFret", 7), "",
         "/arrangement/resultsPerFret", 3},
        {"play-from beyond the grid", with("/arrangement/playFromMeasure", 99), "",
         "/arrangement/playFromMeasure", 4},
        {"time signature", with("/arrangement/timeSignature", 7), "", "/arrangement/timeSignature",
         "4/4"},
        {"key", with("/arrangement/tonalCenter", "Q#m"), "", "/arrangement/tonalCenter", "C"},
        {"display mode", with("/arrangement/displayMode", "weird"), "", "/arrangement/displayMode",
         "names"},
        {"long name", with("/name", std::string(300, 'n')), "", "/name", std::string(100, 'n')},
        {"entries a map", with("/arrangement/voiceLeadingArrangement", Json::object()), "",
         "/arrangement/voiceLeadingArrangement", Json::array()},
        {"1e6 slots", hugeSlots, "", "/arrangement/measures/0/slots/3/chord", nullptr},
        {"deeply nested", std::string(100, '[') + std::string(100, ']'),
         "Invalid file format - not a valid VL file"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE labels any failure inside this iteration with the case's name.
        SCOPED_TRACE(c.what);
        // readVLFileText starts from raw text, so the parse limits and the structure checks are
        // exercised together.
        const FileCheck check = readVLFileText(c.text);
        if (!c.error.empty()) {
            EXPECT_FALSE(check.record);
            EXPECT_EQ(check.error, c.error);
            continue;
        }
        ASSERT_TRUE(check.record) << check.error;
        EXPECT_EQ(check.droppedChords, c.dropped);
        EXPECT_EQ((*check.record)[Json::json_pointer(c.pointer)], c.expected);
        // A repaired record passes unchanged a second time.
        EXPECT_EQ(checkVLFileData(*check.record).record, check.record);
    }
}

TEST(VLFile, EntriesAreHeldToTheNeckAndToOnePerChord) {
    VoiceLeaderState state;
    state.measures = testing::gridWith({{{0, 0}, {"C", "Major Triad"}}});
    ArrangementEntry entry;
    entry.chord = {"C", "Major Triad"};
    entry.poolReference = "Major Triad";
    entry.usePoolA();
    // Four entries are written for the one chord: one at fret 40, a copy at the same position, one
    // moved to the empty slot 3 and one on pool 'Z'.
    Json record = createVLFileData(state, e9Copedent(), {"E", "", "", {}, ""}, kNow);
    Json entries = Json::array();
    Json first = toJson(entry);
    first["fret"] = 40;
    entries.push_back(first);
    entries.push_back(toJson(entry)); // the same position again
    Json elsewhere = toJson(entry);
    elsewhere["slotIndex"] = 3; // an empty slot
    entries.push_back(elsewhere);
    Json badPool = toJson(entry);
    badPool["poolIdentifier"] = "Z";
    entries.push_back(badPool);
    record["arrangement"]["voiceLeadingArrangement"] = entries;
    const FileCheck check = checkVLFileData(record);
    ASSERT_TRUE(check.record);
    const Json& kept = (*check.record)["arrangement"]["voiceLeadingArrangement"];
    ASSERT_EQ(kept.size(), 1u);
    // The single survivor sits at fret 24, so fret 40 is held to the neck, and the copy at the
    // same position is not kept beside it.
    EXPECT_EQ(kept[0]["fret"], 24);
}

TEST(VLFile, TheWorkSummaryListsWhatWouldBeLost) {
    ArrangedPiece piece;
    piece.state.loadedFileName = "Song";
    // 43 chords in 32 measures, a line for the built arrangement, the two lockedVoicings and the
    // name of the loaded file.
    EXPECT_EQ(workSummaryLines(getWorkSummary(piece.state)),
              (std::vector<std::string>{"• 32 measures (43 chords)", "• Tablature arrangement",
                                        "• 2 locked voicings", "Currently loaded: Song"}));
    VoiceLeaderState one;
    one.measures = testing::gridWith({{{0, 0}, {"C", "Major Triad"}}}, 1);
    // A 1-measure grid with one chord and no calculated arrangement gives only the count line, in
    // singular form.
    EXPECT_EQ(workSummaryLines(getWorkSummary(one)),
              (std::vector<std::string>{"• 1 measure (1 chord)"}));
    // An empty state has nothing to lose, so there are no lines.
    EXPECT_TRUE(workSummaryLines(getWorkSummary(VoiceLeaderState{})).empty());
}

TEST(VLFile, TheCopedentOfAFileIsComparedWithTheSelectedOne) {
    const auto& all = DEFAULT_COPEDENTS();
    // The record names copedent all[1]; the known list holds every default copedent.
    Json record = createVLFileData(VoiceLeaderState{}, all[1], {}, kNow);
    const std::vector<Copedent> known(all.begin(), all.end());
    EXPECT_TRUE(validateCopedentMatch(record, all[1], known).matches);
    const CopedentMatch other = validateCopedentMatch(record, all[0], known);
    EXPECT_EQ(other.reason, "copedent_mismatch");
    // On a mismatch the file's copedent is resolved by id from the known list, and its name is
    // reported too.
    EXPECT_EQ(other.fileCopedent->id, all[1].id);
    EXPECT_EQ(other.fileCopedentName, all[1].name);
    record["arrangement"]["copedentId"] = "custom-gone";
    // An id absent from the known list gives copedent_not_found.
    EXPECT_EQ(validateCopedentMatch(record, all[0], known).reason, "copedent_not_found");
    record["arrangement"].erase("copedentId");
    record["arrangement"].erase("copedentName");
    // Without both id and name the reason is no_copedent_info, and the name falls back to
    // "Unknown".
    const CopedentMatch none = validateCopedentMatch(record, all[0], known);
    EXPECT_EQ(none.reason, "no_copedent_info");
    EXPECT_EQ(none.fileCopedentName, "Unknown");
}

} // namespace
} // namespace quendel
