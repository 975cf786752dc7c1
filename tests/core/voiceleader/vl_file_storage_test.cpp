/*
 * Tests for the two libraries that keep VL files and CP progressions in a key-value store. Each
 * test uses a fresh MemoryStore, which can be made to fail writes and whose raw values can be read
 * back; VL records live in one JSON array under kSavedVLFilesKey. Names are unique ignoring case,
 * duplicates take a numbered name, categories are validated and deleted with their files moved,
 * and unreadable stored text is set aside before anything is written over it. Records come from
 * createVLFileData and createCPFileData with the fixed time kNow, so stored timestamps compare
 * exactly against isoTime. readCPFileText and progressionFromRecord check and load imported
 * progression text.
 */
#include "core/store/key_value_store.h"
#include "core/store/stored_value.h"
#include "core/util/clock.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

// Every record and dated operation gets this fixed time or a known offset from it, so timestamps
// can be compared exactly.
constexpr std::int64_t kNow = 1'760'000'000'000;

// Builds a record holding one C major triad in the first slot. The info braces take the name first
// and the category last, with the other fields empty.
Json vlRecord(const std::string& name, const std::string& category = "",
              const Copedent& copedent = testing::e9Copedent()) {
    VoiceLeaderState state;
    state.measures = testing::gridWith({{{0, 0}, {"C", "Major Triad"}}});
    return createVLFileData(state, copedent, {name, "", "", {}, category}, kNow);
}

// Lists the name fields in stored order, so tests check both which records exist and where they
// sit.
std::vector<std::string> names(const std::vector<Json>& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(r["name"].get<std::string>());
    return out;
}

TEST(VLFileStorage, NamesAreUniqueIgnoringCaseAndOverwritingKeepsThePlace) {
    MemoryStore store;
    VLFileStorage library(store);
    ASSERT_TRUE(library.saveVLFileToStorage(vlRecord("my song")).success);
    ASSERT_TRUE(library.saveVLFileToStorage(vlRecord("Other")).success);
    // "My Song" clashes with "my song" because names compare ignoring case. The message quotes the
    // new spelling.
    const FileLibraryResult refused = library.saveVLFileToStorage(vlRecord("My Song"));
    EXPECT_FALSE(refused.success);
    EXPECT_TRUE(refused.isDuplicate);
    EXPECT_EQ(refused.message, "A file with the name \"My Song\" already exists");
    const FileLibraryResult over = library.saveOrOverwriteVLFileToStorage(vlRecord("My Song"));
    EXPECT_EQ(over.message, "VL file \"My Song\" saved successfully");
    // Overwriting keeps the first slot but stores the new spelling.
    EXPECT_EQ(names(library.getSavedVLFiles()), (std::vector<std::string>{"My Song", "Other"}));
}

TEST(VLFileStorage, RenamingReplacesInPlaceOrChangesNothing) {
    MemoryStore store;
    VLFileStorage library(store);
    for (const char* n : {"A", "B", "C"})
        library.saveVLFileToStorage(vlRecord(n));
    Json renamed = *library.findVLFile("A");
    renamed["name"] = "b";
    const std::string before = *store.get(kSavedVLFilesKey);
    // Renaming A to "b" clashes with B ignoring case. The raw stored text is compared before and
    // after, to prove that a refused rename writes nothing at all.
    const FileLibraryResult clash = library.updateVLFileInStorage("A", renamed);
    EXPECT_FALSE(clash.success);
    EXPECT_EQ(clash.message, "A file with the name \"b\" already exists");
    EXPECT_EQ(*store.get(kSavedVLFilesKey), before);
    renamed["name"] = "Z";
    EXPECT_TRUE(library.updateVLFileInStorage("A", renamed).success);
    // A successful rename replaces the record in A's place instead of appending it.
    EXPECT_EQ(names(library.getSavedVLFiles()), (std::vector<std::string>{"Z", "B", "C"}));
    // A failed write leaves the library as it was.
    store.setFailWrites(true);
    renamed["name"] = "Y";
    EXPECT_FALSE(library.updateVLFileInStorage("Z", renamed).success);
    store.setFailWrites(false);
    EXPECT_EQ(names(library.getSavedVLFiles()), (std::vector<std::string>{"Z", "B", "C"}));
}

TEST(VLFileStorage, DuplicatesTakeTheFirstFreeCounter) {
    MemoryStore store;
    VLFileStorage library(store);
    for (const char* n : {"Blues", "Blues (1)", "blues (2)"})
        library.saveVLFileToStorage(vlRecord(n));
    // "Blues (1)" is taken and so is "blues (2)" (ignoring case), so the first free counter is 3.
    // The copy's timestamp comes from the time passed in, not from the source record.
    const FileLibraryResult copy = library.duplicateVLFile("Blues", kNow + 5000);
    EXPECT_EQ(copy.message, "File duplicated as \"Blues (3)\"");
    EXPECT_EQ(library.findVLFile("Blues (3)")->at("timestamp"), isoTime(kNow + 5000));
    EXPECT_EQ(library.duplicateVLFile("Gone", kNow).message, "File \"Gone\" not found");
}

TEST(VLFileStorage, CategoriesAndCopedentFiltering) {
    MemoryStore store;
    VLFileStorage library(store);
    // The name is trimmed before it is checked and stored, so "  Hymns " is saved as "Hymns". That
    // is why "hymns" then clashes.
    EXPECT_EQ(library.addCustomCategory("  Hymns ").message,
              "Category \"Hymns\" created successfully");
    EXPECT_EQ(library.addCustomCategory("hymns").message, "Category \"hymns\" already exists");
    EXPECT_EQ(library.addCustomCategory("songs").message, "\"songs\" is a default category");
    EXPECT_EQ(library.addCustomCategory("   ").message, "Category name is required");
    // The limit is 35 characters: 36 are refused and 35 are accepted.
    EXPECT_FALSE(library.addCustomCategory(std::string(36, 'x')).success);
    EXPECT_TRUE(library.addCustomCategory(std::string(35, 'x')).success);
    EXPECT_EQ(library.getAllCategories().front(), "Exercises");

    library.saveVLFileToStorage(vlRecord("In Hymns", "Hymns"));
    library.saveVLFileToStorage(vlRecord("Elsewhere", "Hymns", DEFAULT_COPEDENTS()[1]));
    // Filtering compares the record's copedent id, so the record saved with the second default
    // copedent is left out.
    EXPECT_EQ(names(library.getSavedVLFilesByCopedent(testing::e9Copedent().id)),
              (std::vector<std::string>{"In Hymns"}));
    // "Songs" is a default category rather than a custom one, so deleting it reports not found.
    EXPECT_EQ(library.deleteCustomCategory("Songs").message, "Category \"Songs\" not found");
    EXPECT_EQ(library.deleteCustomCategory("Hymns").message,
              "Category \"Hymns\" deleted successfully");
    // Deleting Hymns moves every record in it to User Arrangements, whatever copedent the record
    // was saved with.
    for (const auto& r : library.getSavedVLFiles())
        EXPECT_EQ(r["category"], "User Arrangements");
}

// A stored value that cannot be read is kept aside before anything is written over it, and
// a stored record that fails the check stays stored as it was.
TEST(VLFileStorage, UnreadableValuesAreKeptNotReplaced) {
    MemoryStore store;
    // Truncated JSON that cannot be parsed, so the library reads an empty list.
    store.set(kSavedVLFilesKey, "[{\"fileType\": \"voice-lea");
    VLFileStorage library(store);
    EXPECT_TRUE(library.getSavedVLFiles().empty());
    const FileLibraryResult saved = library.saveVLFileToStorage(vlRecord("New"));
    ASSERT_TRUE(saved.success);
    ASSERT_TRUE(saved.warning);
    std::string side;
    for (const auto& key : store.keys())
        if (key.rfind("savedVLFiles.unreadable.", 0) == 0) side = key;
    ASSERT_FALSE(side.empty());
    EXPECT_EQ(*store.get(side), "[{\"fileType\": \"voice-lea");
    EXPECT_NE(saved.warning->find(side), std::string::npos);
    // The next write has nothing to keep and warns no more.
    EXPECT_FALSE(library.saveVLFileToStorage(vlRecord("Next")).warning);

    MemoryStore mixed;
    mixed.set(kSavedVLFilesKey, "[{\"fileType\": \"other\"}]");
    VLFileStorage second(mixed);
    second.saveVLFileToStorage(vlRecord("New"));
    const Json stored = Json::parse(*mixed.get(kSavedVLFilesKey));
    ASSERT_EQ(stored.size(), 2u);
    // A record of another fileType is kept as the first entry, and the new file is appended after
    // it.
    EXPECT_EQ(stored[0], Json::parse("{\"fileType\": \"other\"}"));
}

Json cpRecord(const std::string& name, const std::string& category = "") {
    VoiceLeaderState state;
    state.measures = testing::gridWith({{{0, 0}, {"C", "Major Triad"}}, {{0, 2}, {"G", "7"}}}, 2);
    return createCPFileData(state, {name, "", "", {"a"}, category}, kNow);
}

TEST(CPFileStorage, SaveUpdateDuplicateDelete) {
    MemoryStore store;
    CPFileStorage library(store);
    ASSERT_TRUE(library.saveCPFile(cpRecord("Blues")).success);
    // CP names also compare ignoring case, and the message quotes the rejected spelling.
    const FileLibraryResult same = library.saveCPFile(cpRecord("blues"));
    EXPECT_TRUE(same.isDuplicate);
    EXPECT_EQ(same.message, "A progression with the name \"blues\" already exists");
    library.saveCPFile(cpRecord("Other"));

    const Json blues = library.getSavedCPFiles()[0];
    // Copy names count up: "(Copy)" first, then "(Copy 1)", "(Copy 2)" and so on.
    EXPECT_EQ(library.duplicateCPFile(blues, kNow).newName, "Blues (Copy)");
    EXPECT_EQ(library.duplicateCPFile(blues, kNow).newName, "Blues (Copy 1)");
    EXPECT_EQ(library.duplicateCPFile(blues, kNow).newName, "Blues (Copy 2)");

    Json edited = blues;
    edited["description"] = "twelve bars";
    edited["timestamp"] = "changed";
    EXPECT_EQ(library.updateCPFile("Blues", edited, kNow + 1).message,
              "CP file \"Blues\" updated successfully");
    const Json after = library.getSavedCPFiles()[0];
    EXPECT_EQ(after["description"], "twelve bars");
    // An update keeps the original timestamp even when the edited record changes it, and sets
    // lastModified from the time passed in.
    EXPECT_EQ(after["timestamp"], blues["timestamp"]);
    EXPECT_EQ(after["lastModified"], isoTime(kNow + 1));
    edited["name"] = "OTHER";
    // Renaming to "OTHER" clashes with Other, ignoring case.
    EXPECT_FALSE(library.updateCPFile("Blues", edited, kNow).success);
    EXPECT_EQ(library.updateCPFile("Nope", edited, kNow).message, "CP file \"Nope\" not found");

    EXPECT_EQ(library.deleteCPFile("Blues").message, "CP file \"Blues\" deleted successfully");
    EXPECT_EQ(library.deleteCPFile("Blues").message, "CP file \"Blues\" not found");
    // Copies are appended after the existing files, so deleting Blues leaves Other first, followed
    // by the copies in the order they were made.
    EXPECT_EQ(
        names(library.getSavedCPFiles()),
        (std::vector<std::string>{"Other", "Blues (Copy)", "Blues (Copy 1)", "Blues (Copy 2)"}));
}

TEST(CPFileStorage, CategoriesLiveThroughTheirProgressions) {
    MemoryStore store;
    CPFileStorage library(store);
    // A new category is made real through a placeholder progression called "Welcome to <name>".
    // Loaded, it is a single empty measure of four slots.
    EXPECT_EQ(library.createCategory("Hymns", kNow).message,
              "Category \"Hymns\" created successfully");
    const auto hymns = library.getCPFilesByCategory("Hymns");
    ASSERT_EQ(hymns.size(), 1u);
    EXPECT_EQ(hymns[0]["name"], "Welcome to Hymns");
    EXPECT_EQ(hymns[0]["isPlaceholder"], true);
    const ProgressionToLoad placeholder = progressionFromRecord(hymns[0]);
    EXPECT_EQ(placeholder.measures, emptyMeasures(1, 4));

    // "custom" clashes with the built-in Custom category, ignoring case.
    EXPECT_EQ(*library.validateCategoryName("custom"), "A category with this name already exists");
    EXPECT_EQ(*library.validateCategoryName("  "), "Category name cannot be empty");
    EXPECT_EQ(*library.validateCategoryName(std::string(36, 'x')),
              "Category name cannot exceed 35 characters");
    // Custom can be neither renamed nor erased. Renaming and erasing another category changes the
    // category list that getCPCategories reports.
    EXPECT_EQ(library.renameCategory("Custom", "X", kNow).message,
              "Cannot rename the Custom category");
    EXPECT_TRUE(library.renameCategory("Hymns", "Psalms", kNow).success);
    EXPECT_EQ(library.getCPCategories(), (std::vector<std::string>{"Custom", "Psalms"}));
    EXPECT_EQ(library.eraseCategory("Custom", kNow).message, "Cannot delete the Custom category");
    EXPECT_TRUE(library.eraseCategory("Psalms", kNow).success);
    EXPECT_EQ(library.getCPCategories(), (std::vector<std::string>{"Custom"}));
}

TEST(CPFile, ImportedProgressionsAreCheckedAndKeepWhatTheyLeaveOut) {
    // Text that is not JSON, and JSON without measures, are both rejected with the same message.
    EXPECT_EQ(readCPFileText("not json").error,
              "Error importing progression - invalid file format");
    EXPECT_EQ(readCPFileText(R"({"name": "x"})").error,
              "Error importing progression - invalid file format");
    const FileCheck check = readCPFileText(
        R"({"measures": [{"id": 0, "slots": [{"beat": 1, "chord": {"root": "C", "type": "Nope"}},
           {"beat": 2, "chord": {"root": "F", "type": "7"}}]}], "tempo": 9000})");
    ASSERT_TRUE(check.record);
    EXPECT_EQ(check.droppedChords, 1);
    const ProgressionToLoad p = progressionFromRecord(*check.record);
    EXPECT_EQ(p.tempo, 500);
    // Fields missing from the file stay unset instead of taking defaults.
    EXPECT_FALSE(p.tonalCenter);
    EXPECT_FALSE(p.timeSignature);
    EXPECT_FALSE(p.name);
    ASSERT_EQ(p.measures.size(), 1u);
    EXPECT_EQ(p.measures[0].slots.size(), 4u);
    // The single measure is padded to four slots, and beat 2 lands in slots[1], so beats are
    // 1-based.
    EXPECT_EQ(p.measures[0].slots[1].chord, (ChordInSlot{"F", "7"}));
    // What the program writes passes unchanged.
    const Json written = cpRecord("Round");
    // A record the program wrote, pretty-printed, must read back unchanged with nothing dropped.
    EXPECT_EQ(readCPFileText(written.dump(2)).record, written);
}

} // namespace
} // namespace quendel
