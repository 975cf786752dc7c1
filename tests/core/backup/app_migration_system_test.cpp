/*
 * Tests full-app backups: exporting a store into a migration file and importing it again. The
 * tests cover an exact round trip, all-or-nothing writes, a conflict preview that matches what the
 * import does, UTF-8-aware category truncation, refusal of files that are not backups, and
 * automatic backups capped at ten. fill builds the same known store for source and target stores.
 * backupOf turns a store into a migration file. Silence mutes logging for tests whose imports log.
 */
#include "core/backup/app_migration_system.h"
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <unistd.h>

namespace quendel {
namespace {

// Fixed timestamp passed wherever the code takes the current time, so records and backup file
// names do not depend on the clock.
constexpr std::int64_t kNow = 1'760'000'000'000;

// Copies the store into a map sorted by key; every listed key must have a value, since get() is
// dereferenced.
std::map<std::string, std::string> contents(const KeyValueStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& key : store.keys())
        out[key] = *store.get(key);
    return out;
}

// Every favourite has the same chord fields, so favourites differ only by id.
FavoriteChord favorite(const std::string& id) {
    FavoriteChord f;
    f.id = id;
    f.chordType = "Major Triad";
    f.filteredChordName = "Major Triad";
    f.dateAdded = "2026-01-01T00:00:00.000Z";
    return f;
}

// A setup with 2 custom copedents, 3 progressions, 1 Voice Leader file in a category of its
// own, favourites for 2 copedents and the preferences.
void fill(KeyValueStore& store) {
    Json customs = Json::array();
    for (int i = 1; i <= 2; ++i) {
        // Each custom copedent is a copy of the first default one with a new id and name.
        Copedent c = DEFAULT_COPEDENTS()[0];
        c.id = "custom-" + std::to_string(i);
        c.name = "Mine " + std::to_string(i);
        customs.push_back(toJson(c));
    }
    store.set(kCustomCopedentsKey, customs.dump());
    VoiceLeaderState state;
    state.measures = emptyMeasures(2, 4);
    state.measures[0].slots[0].chord = ChordInSlot{"C", "Major Triad"};
    CPFileStorage progressions(store);
    for (const char* name : {"Blues", "Waltz", "Hymn"})
        progressions.saveCPFile(createCPFileData(state, {name, "", "", {}, ""}, kNow));
    VLFileStorage vl(store);
    vl.addCustomCategory("Gigs");
    vl.saveVLFileToStorage(
        createVLFileData(state, DEFAULT_COPEDENTS()[0], {"My Song", "", "", {}, "Gigs"}, kNow));
    // Favourites a and b under each of two copedents.
    for (const char* copedent : {"default-e9", "custom-1"})
        for (const char* id : {"a", "b"})
            addFavoriteChord(store, copedent, favorite(id), {copedent, ""});
    store.set(kLastSelectedCopedentKey, "custom-2");
    store.set(kSortPreferenceKey, "fret");
}

// Wraps an exported record in the migration file format, using a fixed name, platform string and
// time.
Json backupOf(const KeyValueStore& store) {
    return createMigrationFile(
        generateAppExportData(store, {"Backup", "", ""}, "Debian", kNow).record);
}

struct Silence {
    // The member initialiser swaps in a no-op sink on construction, and the destructor puts the
    // previous sink back.
    LogSink previous = setLogSink([](const std::string&) {});
    ~Silence() { setLogSink(previous); }
};

TEST(AppMigration, ABackupRestoresEveryKeyIntoAnEmptyStore) {
    Silence silence;
    MemoryStore original;
    fill(original);
    const Json file = backupOf(original);
    EXPECT_EQ(generateExportSummary(file).totalItems, 9);
    EXPECT_EQ(file["metadata"]["totalItems"], 9);

    MemoryStore restored;
    // No backup directory is given, so no automatic backup is written.
    const ImportResult result = validateAndImportAppData(restored, file, std::nullopt, kNow);
    ASSERT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.message, "Import successful: 9 items imported");
    auto expected = contents(original);
    auto actual = contents(restored);
    // Every key and value must match, with no key missing or extra.
    EXPECT_EQ(actual, expected);

    // The same file again changes nothing.
    const ImportResult again = validateAndImportAppData(restored, file, std::nullopt, kNow);
    ASSERT_TRUE(again.success);
    EXPECT_EQ(contents(restored), expected);
}

TEST(AppMigration, AFailedWriteLeavesTheStoreAsItWas) {
    Silence silence;
    MemoryStore source;
    fill(source);
    const Json file = backupOf(source);
    MemoryStore target;
    target.set(CP_STORAGE_KEY, "[]");
    target.set("other", "kept");
    const auto before = contents(target);
    // The target store fails once two writes have gone through, so the import has to undo them.
    target.failAfterWrites(2);
    const ImportResult result = validateAndImportAppData(target, file, std::nullopt, kNow);
    EXPECT_FALSE(result.success);
    EXPECT_NE(result.error.find("nothing was changed"), std::string::npos);
    // Both pre-existing keys remain and no new key appears.
    EXPECT_EQ(contents(target), before);
}

// The preview and the import share one rule: names match ignoring case.
TEST(AppMigration, ThePreviewTellsWhatTheImportDoes) {
    Silence silence;
    MemoryStore source;
    fill(source);
    // The file is changed in three ways: a VL file name in another case, a progression without
    // measures, and a third favourite c.
    Json file = backupOf(source);
    file["voiceLeaderFiles"][0]["name"] = "MY SONG";
    file["chordProgressions"].push_back(Json{{"name", "damaged"}}); // no measures
    file["favoriteChords"]["default-e9"]["favorites"].push_back(toJson(favorite("c")));

    MemoryStore target;
    fill(target);
    const ConflictReport report = detectAllConflicts(target, file);
    // "MY SONG" matches the stored "My Song" when case is ignored, so it counts as an overwrite,
    // not a new file.
    EXPECT_EQ(report.vlFiles.overwrites, 1);
    EXPECT_EQ(report.vlFiles.fresh, 0);
    // The three same-named progressions overwrite, and the damaged one is refused.
    EXPECT_EQ(report.cpFiles.overwrites, 3);
    EXPECT_EQ(report.cpFiles.refused, 1);
    EXPECT_EQ(report.copedents.conflicts, 2);
    EXPECT_EQ(report.favorites.fresh, 1);
    // Favourites a and b under two copedents are 4 duplicates; only c is new.
    EXPECT_EQ(report.favorites.duplicates, 4);
    // 6 equals the 1 + 3 overwrites plus the 2 copedent conflicts; duplicate favourites are not
    // counted.
    EXPECT_EQ(report.totalConflicts, 6);

    const ImportResult result = validateAndImportAppData(target, file, std::nullopt, kNow);
    ASSERT_TRUE(result.success);
    // The refused progression turns the message into a report of problems while the import still
    // succeeds.
    EXPECT_EQ(result.message.rfind("Import finished with problems: ", 0), 0u) << result.message;
    const auto files = VLFileStorage(target).getSavedVLFiles();
    // The import overwrites the existing file instead of adding a second one, and takes the
    // imported name's case.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["name"], "MY SONG");
    EXPECT_EQ(loadFavoriteChordList(target, "default-e9")->favorites.size(), 3u);
}

TEST(AppMigration, ALongCategoryNameIsCutBetweenCharacters) {
    Silence silence;
    MemoryStore source;
    fill(source);
    Json file = backupOf(source);
    // 34 x characters followed by é, which is two bytes in UTF-8; cutting must not keep half of é.
    file["userPreferences"]["customVLCategories"] = Json::array({std::string(34, 'x') + "\u00e9"});
    MemoryStore target;
    // The long category name does not stop the VL file from counting as new.
    EXPECT_EQ(detectAllConflicts(target, file).vlFiles.fresh, 1);
    const ImportResult result = validateAndImportAppData(target, file, std::nullopt, kNow);
    ASSERT_TRUE(result.success) << result.error;
    EXPECT_EQ(VLFileStorage(target).getCustomCategories(),
              (std::vector<std::string>{"Gigs", std::string(34, 'x')}));
}

TEST(AppMigration, FilesThatAreNoBackupsAreRefusedBeforeAnythingIsWritten) {
    MemoryStore store;
    store.set("k", "v");
    const auto before = contents(store);
    // A minimal file with only the sections needed to get past validation.
    Json file = createMigrationFile(Json{{"metadata", Json::object()},
                                         {"userCopedents", Json::array()},
                                         {"favoriteChords", Json::object()}});
    struct Case {
        const char* what;
        Json file;
        std::string error;
    };
    Json wrongSignature = file;
    wrongSignature["_migrationFileSignature"] = "OTHER";
    Json noFavorites = file;
    noFavorites.erase("favoriteChords");
    Json badKind = file;
    badKind["chordProgressions"] = "oops";
    // Each of these faults refuses the whole file with an exact error and leaves the store
    // untouched.
    for (const auto& c : std::vector<Case>{
             {"signature", wrongSignature, "Invalid migration file format"},
             {"favourites", noFavorites, "Missing required field: favoriteChords"},
         }) {
        SCOPED_TRACE(c.what);
        const ImportResult r = validateAndImportAppData(store, c.file, std::nullopt, kNow);
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(contents(store), before);
    }
    // A section of the wrong form is refused alone, and said so.
    const ImportResult partly = validateAndImportAppData(store, badKind, std::nullopt, kNow);
    ASSERT_TRUE(partly.success);
    EXPECT_NE(partly.message.find("progressions refused (Invalid CP files data format)"),
              std::string::npos)
        << partly.message;
    // Text that is not JSON, and JSON that is not an object, are both rejected.
    EXPECT_FALSE(readMigrationFile("{oops"));
    EXPECT_FALSE(readMigrationFile("[1]"));
}

TEST(AppMigration, AnImportKeepsAnAutomaticBackupAndOnlyTheNewestTen) {
    Silence silence;
    const auto dir =
        std::filesystem::temp_directory_path() / ("quendel-backups-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    MemoryStore source;
    fill(source);
    const Json file = backupOf(source);
    MemoryStore target;
    // The target holds an unparsable value, which the import must neither lose nor choke on.
    target.set(kCustomCopedentsKey, "{damaged");
    const ImportResult r = validateAndImportAppData(target, file, dir, kNow);
    ASSERT_TRUE(r.success);
    ASSERT_TRUE(r.automaticBackup);
    EXPECT_TRUE(std::filesystem::exists(*r.automaticBackup));
    EXPECT_NE(r.message.find(r.automaticBackup->filename().string()), std::string::npos);
    // The damaged value went into the backup raw, and aside in the store.
    std::string side;
    // Finds the key under which the import set the damaged value aside.
    for (const auto& key : target.keys())
        if (key.rfind("customCopedents.unreadable.", 0) == 0) side = key;
    EXPECT_EQ(*target.get(side), "{damaged");
    // Twelve more backups with distinct timestamps give distinct file names; with the import's own
    // backup that is 13 files written, of which 10 must be kept.
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(writeAutomaticBackup(target, dir, kNow + i));
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++count;
    EXPECT_EQ(count, 10);
    // The newest backup survives, named from the ISO date and the millisecond timestamp.
    EXPECT_TRUE(std::filesystem::exists(dir / ("Quendel-Auto-Backup-" + isoDate(kNow + 12) + "-" +
                                               std::to_string(kNow + 12) + ".quendelbackup")));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quendel
