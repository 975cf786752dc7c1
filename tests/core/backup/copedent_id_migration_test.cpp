/*
 * Tests migrating stored copedent ids from old default ids to new ones. scanCopedentIds must
 * report every stored reference in favourites, Voice Leader files and progressions.
 * applyCopedentIdMigration must rewrite them so that a second scan finds nothing. migrationCases
 * lists, for each case, the raw store contents, the items the scan must report and the parsed
 * values left afterwards. Further tests cover the scan's unreadable values and debug lines, the
 * preview titles, rolling back when a store write or the automatic backup fails, and the raw-text
 * backup.
 */
#include "core/backup/copedent_id_migration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quendel {
namespace {

// In the cases kOldE9 maps to kNewE9 and kOld12 to kNew12; kFormerCustom maps to kNew12 only when
// no custom copedent has that id.
constexpr const char* kOldE9 = "default-varo_e9_3p_5kl";
constexpr const char* kNewE9 = "default-varo_e9_3p_5kl_1hs";
constexpr const char* kOld12 = "default-12-string-universal";
constexpr const char* kNew12 = "default-gfi_12u_7p_5kl";
constexpr const char* kFormerCustom = "custom-1757131131383";

using Entries = std::vector<std::pair<std::string, std::string>>;

// Keeps the order keys() returns, so before-and-after comparisons also catch changes in which keys
// exist.
Entries contents(const KeyValueStore& store) {
    Entries out;
    for (const auto& key : store.keys())
        out.emplace_back(key, *store.get(key));
    return out;
}

Json favorite(const std::string& id, const std::string& chord) {
    return {{"id", id}, {"chord", chord}};
}

// `nameOf`: the copedent the collection was made for (a moved one keeps its name).
Json collection(const std::string& copedentId, std::vector<Json> favorites,
                const std::string& nameOf = "") {
    // The name is built from nameOf, so a moved collection keeps its old copedent's name while its
    // copedentId changes.
    return {{"copedentId", copedentId},
            {"copedentName", "Name of " + (nameOf.empty() ? copedentId : nameOf)},
            {"favorites", favorites}};
}

Json vlFile(const std::string& name, Json fields) {
    // update merges the given fields over these base fields, and a given field overrides a base
    // one.
    Json file = {{"fileType", "voice-leader-arrangement"}, {"name", name}};
    file.update(fields);
    return file;
}

struct MigrationCase {
    const char* what;
    // Raw text stored under each key before the migration.
    Entries stored;
    // (store key, old id, new id, favourites) of every item the scan finds
    std::vector<std::tuple<std::string, std::string, std::string, std::optional<int>>> items;
    // Compared as parsed JSON, so formatting differences in the stored text do not matter.
    std::vector<std::pair<std::string, Json>> after; // the values the migration leaves
};

std::vector<MigrationCase> migrationCases() {
    // A custom copedent that owns kFormerCustom, which must keep that id from being migrated.
    const Json customFormer = Json::array({{{"id", kFormerCustom}, {"name", "My 12"}}});
    // Favourite items report the old collection's favourite count, and other keys report no count.
    // A VL file counts once however many of its fields change, and also counts when only a nested
    // id is old. In a merge the new collection's entry wins for a shared favourite id.
    return {
        {"favourites under an old id move to the new id",
         {{"favoriteChords",
           Json{{kOldE9,
                 collection(kOldE9, {favorite("a", "C"), favorite("b", "D"), favorite("c", "E")})},
                {"custom-1", collection("custom-1", {favorite("z", "F")})}}
               .dump()}},
         {{"favoriteChords", kOldE9, kNewE9, 3}},
         {{"favoriteChords",
           Json{{kNewE9,
                 collection(kNewE9, {favorite("a", "C"), favorite("b", "D"), favorite("c", "E")},
                            kOldE9)},
                {"custom-1", collection("custom-1", {favorite("z", "F")})}}}}},
        {"old and new collections merge by favourite id, the new one's entries winning",
         {{"favoriteChords",
           Json{{kNew12, collection(kNew12, {favorite("a", "new C"), favorite("b", "D")})},
                {kOld12, collection(kOld12, {favorite("a", "old C"), favorite("c", "E")})}}
               .dump()}},
         {{"favoriteChords", kOld12, kNew12, 2}},
         {{"favoriteChords",
           Json{{kNew12, collection(kNew12, {favorite("a", "new C"), favorite("b", "D"),
                                             favorite("c", "E")})}}}}},
        {"two old ids landing on one new id keep every favourite",
         {{"favoriteChords", Json{{kOld12, collection(kOld12, {favorite("a", "C")})},
                                  {kFormerCustom, collection(kFormerCustom, {favorite("b", "D")})}}
                                 .dump()}},
         {{"favoriteChords", kOld12, kNew12, 1}, {"favoriteChords", kFormerCustom, kNew12, 1}},
         {{"favoriteChords",
           Json{{kNew12, collection(kNew12, {favorite("a", "C"), favorite("b", "D")}, kOld12)}}}}},
        {"Voice Leader files: every field naming an old id is rewritten",
         {{"savedVLFiles",
           Json::array({vlFile("Arranged", {{"arrangement", {{"copedentId", kOld12}}}}),
                        vlFile("Everywhere", {{"copedentId", kOldE9},
                                              {"selectedCopedent", {{"id", kOldE9}}},
                                              {"copedent", {{"id", kOldE9}}},
                                              {"arrangement", {{"copedentId", kOldE9}}}}),
                        vlFile("Stale inside",
                               {{"copedentId", kNewE9}, {"arrangement", {{"copedentId", kOldE9}}}}),
                        vlFile("Mine", {{"arrangement", {{"copedentId", "custom-7"}}}})})
               .dump()}},
         {{"savedVLFiles", kOld12, kNew12, std::nullopt},
          {"savedVLFiles", kOldE9, kNewE9, std::nullopt},
          {"savedVLFiles", kOldE9, kNewE9, std::nullopt}},
         {{"savedVLFiles",
           Json::array({vlFile("Arranged", {{"arrangement", {{"copedentId", kNew12}}}}),
                        vlFile("Everywhere", {{"copedentId", kNewE9},
                                              {"selectedCopedent", {{"id", kNewE9}}},
                                              {"copedent", {{"id", kNewE9}}},
                                              {"arrangement", {{"copedentId", kNewE9}}}}),
                        vlFile("Stale inside",
                               {{"copedentId", kNewE9}, {"arrangement", {{"copedentId", kNewE9}}}}),
                        vlFile("Mine", {{"arrangement", {{"copedentId", "custom-7"}}}})})}}},
        {"a single stored Voice Leader record counts as a list of one",
         {{"savedVLFiles", vlFile("", {{"copedentId", kOld12}}).dump()}},
         {{"savedVLFiles", kOld12, kNew12, std::nullopt}},
         {{"savedVLFiles", vlFile("", {{"copedentId", kNew12}})}}},
        {"progressions with an old copedent id",
         {{"savedProgressions", Json::array({{{"name", "Old"}, {"copedentId", kOldE9}},
                                             {{"name", "Current"}, {"copedentId", kNewE9}},
                                             {{"name", "None"}}})
                                    .dump()}},
         {{"savedProgressions", kOldE9, kNewE9, std::nullopt}},
         {{"savedProgressions", Json::array({{{"name", "Old"}, {"copedentId", kNewE9}},
                                             {{"name", "Current"}, {"copedentId", kNewE9}},
                                             {{"name", "None"}}})}}},
        {"the former custom id is left alone where a custom copedent has it",
         {{"customCopedents", customFormer.dump()},
          {"favoriteChords",
           Json{{kFormerCustom, collection(kFormerCustom, {favorite("a", "C")})}}.dump()},
          {"savedVLFiles", Json::array({vlFile("Mine", {{"copedentId", kFormerCustom}})}).dump()}},
         {},
         {{"favoriteChords",
           Json{{kFormerCustom, collection(kFormerCustom, {favorite("a", "C")})}}},
          {"savedVLFiles", Json::array({vlFile("Mine", {{"copedentId", kFormerCustom}})})}}},
        {"the former custom id moves where no custom copedent has it",
         {{"customCopedents", Json::array({{{"id", "custom-2"}}}).dump()},
          {"savedVLFiles",
           Json::array({vlFile("Theirs", {{"copedentId", kFormerCustom}})}).dump()}},
         {{"savedVLFiles", kFormerCustom, kNew12, std::nullopt}},
         {{"savedVLFiles", Json::array({vlFile("Theirs", {{"copedentId", kNew12}})})}}},
    };
}

TEST(CopedentIdMigration, ScanFindsEveryOldReferenceAndApplyLeavesNoneBehind) {
    for (const MigrationCase& c : migrationCases()) {
        SCOPED_TRACE(c.what);
        MemoryStore store;
        for (const auto& [key, value] : c.stored)
            store.set(key, value);

        // The scan runs on the raw store contents before any migration.
        const MigrationScan scan = scanCopedentIds(store);
        std::vector<std::tuple<std::string, std::string, std::string, std::optional<int>>> found;
        for (const auto& key : scan.keys) {
            // None of the case values is damaged, so no key may be flagged unreadable.
            EXPECT_FALSE(key.unreadable) << key.key;
            for (const auto& item : key.items)
                found.emplace_back(key.key, item.oldId, item.newId, item.favorites);
        }
        EXPECT_EQ(found, c.items);
        // totalItems must equal the number of items listed across all keys.
        EXPECT_EQ(scan.totalItems(), static_cast<int>(c.items.size()));

        // No backup directory is given; 1 is the timestamp argument.
        const MigrationOutcome outcome = applyCopedentIdMigration(store, std::nullopt, 1);
        ASSERT_TRUE(outcome.success) << outcome.error;
        EXPECT_EQ(outcome.updatedItems, static_cast<int>(c.items.size()));
        for (const auto& [key, value] : c.after)
            EXPECT_EQ(Json::parse(*store.get(key)), value) << key;
        // After the migration no old reference is left for a second scan to find.
        EXPECT_EQ(scanCopedentIds(store).totalItems(), 0) << "a second scan finds nothing";
    }
}

TEST(CopedentIdMigration, ScanReportsEachKeyItsItemsAndUnreadableValues) {
    MemoryStore store;
    store.set("lastSelectedCopedent", kNewE9);
    // Unparsable favourites, which the scan must flag instead of failing on.
    store.set("favoriteChords", "{not json");
    store.set(
        "savedVLFiles",
        Json::array({vlFile("Song", {{"copedentId", kOldE9}}), vlFile("", Json::object())}).dump());
    const MigrationScan scan = scanCopedentIds(store);

    // The indexes below show the key order: favourites, then progressions, then Voice Leader
    // files.
    ASSERT_EQ(scan.keys.size(), 3u);
    EXPECT_TRUE(scan.keys[0].found);
    EXPECT_TRUE(scan.keys[0].unreadable);
    EXPECT_TRUE(scan.keys[0].items.empty());
    EXPECT_FALSE(scan.keys[1].found) << "no progressions stored";
    ASSERT_EQ(scan.keys[2].items.size(), 1u);
    EXPECT_EQ(scan.keys[2].items[0].name, "Song");

    const auto has = [&](const std::string& text) {
        return std::any_of(scan.debug.begin(), scan.debug.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("Store keys: 3"));
    EXPECT_TRUE(has("[1] favoriteChords"));
    EXPECT_TRUE(has("ERROR: favoriteChords could not be read"));
    EXPECT_TRUE(has("savedProgressions: not found"));
    EXPECT_TRUE(has("\"Unnamed\": no copedent id"));

    // The preview lists only keys with items, and its title is the key split at each capital
    // letter.
    const auto preview = previewCopedentIdMigration(scan);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0].title, "Saved V L Files");
    EXPECT_EQ(formatKey("favoriteChords"), "Favorite Chords");

    // The unreadable favourites stay as they were.
    ASSERT_TRUE(applyCopedentIdMigration(store, std::nullopt, 1).success);
    EXPECT_EQ(*store.get("favoriteChords"), "{not json");
}

// Temporary directory unique to this process and instance, through the pid and a counter. It is
// removed with an error_code so the destructor never throws.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("quendel-idmigration-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(CopedentIdMigration, BacksUpFirstAndChangesNothingWhenAWriteFails) {
    // Each of the two keys holds one old reference, so a full migration writes twice.
    const auto fill = [](MemoryStore& store) {
        store.set("favoriteChords",
                  Json{{kOldE9, collection(kOldE9, {favorite("a", "C")})}}.dump(2));
        store.set("savedProgressions",
                  Json::array({{{"name", "P"}, {"copedentId", kOld12}}}).dump());
    };
    TempDir dir;
    {
        SCOPED_TRACE("the store refuses the second of two writes");
        MemoryStore store;
        fill(store);
        const Entries before = contents(store);
        // The first write goes through and the second fails, so the migration must undo the first.
        store.failAfterWrites(1);
        const MigrationOutcome outcome = applyCopedentIdMigration(store, std::nullopt, 1);
        EXPECT_FALSE(outcome.success);
        EXPECT_FALSE(outcome.error.empty());
        EXPECT_EQ(outcome.updatedItems, 0);
        EXPECT_EQ(contents(store), before);
    }
    {
        SCOPED_TRACE("the automatic backup cannot be written");
        MemoryStore store;
        fill(store);
        const Entries before = contents(store);
        // A plain file, so a backups directory beneath it cannot be created.
        const auto blocked = dir.path() / "a-file";
        std::FILE* f = std::fopen(blocked.c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
        const MigrationOutcome outcome =
            applyCopedentIdMigration(store, blocked / "backups", 1'700'000'000'000);
        EXPECT_FALSE(outcome.success);
        EXPECT_NE(outcome.error.find("automatic backup"), std::string::npos) << outcome.error;
        // The backup failed before the store was touched, so nothing in the store changes.
        EXPECT_EQ(contents(store), before);
    }
    {
        SCOPED_TRACE("a backup is written before the migration");
        MemoryStore store;
        fill(store);
        const MigrationOutcome outcome =
            applyCopedentIdMigration(store, dir.path() / "backups", 1'700'000'000'000);
        ASSERT_TRUE(outcome.success) << outcome.error;
        // One favourite collection and one progression are updated.
        EXPECT_EQ(outcome.updatedItems, 2);
        ASSERT_TRUE(outcome.automaticBackup);
        EXPECT_TRUE(std::filesystem::exists(*outcome.automaticBackup));
    }
}

TEST(CopedentIdMigration, BackupHoldsTheRawTextsOfTheKeysItTouches) {
    MemoryStore store;
    store.set("savedVLFiles", "[ ]");
    store.set("lastSelectedCopedent", kNewE9);
    store.set("favoriteChords", "{broken");
    // The backup holds the raw texts of the favourites and Voice Leader keys, unparsable or oddly
    // spaced as they are, and leaves out lastSelectedCopedent.
    EXPECT_EQ(copedentMigrationBackup(store),
              (Json{{"favoriteChords", "{broken"}, {"savedVLFiles", "[ ]"}}));
}

} // namespace
} // namespace quendel
