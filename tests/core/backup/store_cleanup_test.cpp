/*
 * Exercises the store cleanup functions against a MemoryStore: counting keys, building one card
 * per key with per-record titles and details, pretty-printing stored text, taking a full backup,
 * and deleting whole keys or single records. The helpers read the store back, so a test can
 * compare snapshots taken before and after a call or look up a record reference by the title a
 * card shows. The deletion tests change the store between taking a reference and using it. They
 * check that deletes hit the record that was shown, refuse when it cannot be found, and leave the
 * store untouched on refusal, on a failed backup and on a failed write.
 */
#include "core/backup/store_cleanup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quendel {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Snapshots every key and value in the order keys() returns them, so a refused delete can be
// proven harmless by comparing two snapshots; each listed key is dereferenced directly, so this
// relies on get returning a value for every key keys() lists.
Entries contents(const KeyValueStore& store) {
    Entries out;
    for (const auto& key : store.keys())
        out.emplace_back(key, *store.get(key));
    return out;
}

// Linear search by key; throwing instead of returning a dangling reference makes a missing card
// fail the test loudly.
const StoreKeyCard& cardOf(const std::vector<StoreKeyCard>& cards, const std::string& key) {
    for (const auto& card : cards)
        if (card.key == key) return card;
    throw std::runtime_error("no card for " + key);
}

// The shown item whose title is `title`.
StoreItemRef refOf(const KeyValueStore& store, const std::string& key, const std::string& title) {
    // Cards are rebuilt from the store as it is now, so the reference matches what a fresh listing
    // would show; with duplicate titles the first match is returned.
    const auto cards = storeKeyCards(store);
    for (const auto& item : cardOf(cards, key).items)
        if (item.title == title) return item.ref;
    throw std::runtime_error("no item " + title);
}

// Parses the key's value as a JSON array and collects each record's name, using "-" for a record
// without one.
std::vector<std::string> names(const KeyValueStore& store, const std::string& key) {
    std::vector<std::string> out;
    for (const Json& record : Json::parse(*store.get(key)))
        out.push_back(record.value("name", std::string("-")));
    return out;
}

TEST(StoreCleanup, CountsAndDescribesEveryKeyInStoreOrder) {
    MemoryStore store;
    store.set("lastSelectedCopedent", "default-e9");
    store.set("savedVLFiles", Json::array({{{"name", "Song"},
                                            {"category", "Gigs"},
                                            {"arrangement", {{"copedentName", "E9 Std"}}},
                                            {"statistics", {{"totalChords", 12}}}},
                                           Json::object()})
                                  .dump());
    store.set("savedProgressions", Json::array({{{"name", "Blues"},
                                                 {"tonalCenter", "G"},
                                                 {"category", "Mine"},
                                                 {"metadata", {{"chordsCount", 8}}}},
                                                {{"category", ""}}})
                                       .dump());
    store.set(
        "favoriteChords",
        Json{{"default-e9", {{"copedentName", "E9"}, {"favorites", Json::array({{{"id", "x"}}})}}},
             {"custom-5", {{"favorites", Json::array()}}}}
            .dump());
    store.set("customCopedents", Json::array({{{"id", "custom-1"},
                                               {"name", "Mine"},
                                               {"strings", Json::array({1, 2, 3})},
                                               {"pedals", Json::array({1})}},
                                              {{"id", 7}}})
                                     .dump());
    // 2048 bytes is reported as 2048 / 1024 = "2.00 KB"; the two-byte "[]" below gives 2 / 1024,
    // which rounds to "0.00 KB".
    store.set("psgSomething", std::string(2048, 'x'));
    store.set("customThing", "[]");
    store.set("someoneElse", "{\"a\":1}");

    const StoreStatistics stats = storeStatistics(store);
    // Eight keys in all, and exactly one of them is counted as not belonging to the program.
    EXPECT_EQ(stats.totalKeys, 8);
    EXPECT_EQ(stats.quendelKeys, 7);
    EXPECT_EQ(stats.otherKeys, 1);

    const auto cards = storeKeyCards(store);
    std::vector<std::string> order;
    for (const auto& card : cards)
        order.push_back(card.key);
    // Cards come out in the order the keys were set, not sorted by name or by kind.
    EXPECT_EQ(order,
              (std::vector<std::string>{"lastSelectedCopedent", "savedVLFiles", "savedProgressions",
                                        "favoriteChords", "customCopedents", "psgSomething",
                                        "customThing", "someoneElse"}));

    struct CardCase {
        const char* key;
        std::optional<std::string> displayName;
        std::optional<std::size_t> itemCount;
        bool itemLevel;
    };
    // Unknown keys get no display name; the plain-text value, the non-JSON blob and the empty
    // array "[]" get no item count, while the one-key object still counts 1 item without becoming
    // item-level.
    for (const CardCase& c : {
             CardCase{"lastSelectedCopedent", "Last Selected Copedent", std::nullopt, false},
             CardCase{"savedVLFiles", "Voice Leader Files (VL Files)", 2, true},
             CardCase{"favoriteChords", "Favorite Chords Collections", 2, true},
             CardCase{"psgSomething", std::nullopt, std::nullopt, false},
             CardCase{"customThing", std::nullopt, std::nullopt, false},
             CardCase{"someoneElse", std::nullopt, 1, false},
         }) {
        SCOPED_TRACE(c.key);
        const StoreKeyCard& card = cardOf(cards, c.key);
        EXPECT_EQ(card.displayName, c.displayName);
        EXPECT_EQ(card.itemCount, c.itemCount);
        EXPECT_EQ(card.itemLevel, c.itemLevel);
    }
    EXPECT_EQ(cardOf(cards, "psgSomething").sizeText, "2.00 KB");
    EXPECT_EQ(cardOf(cards, "customThing").sizeText, "0.00 KB");

    struct ItemCase {
        const char* key;
        std::size_t index;
        const char* title;
        const char* details;
        const char* displayName;
    };
    for (const ItemCase& c : {
             // Missing fields fall back to defaults: no copedent gives "Unknown", a missing or
             // empty category gives "Uncategorized", and a missing count gives 0. An untitled
             // record gets an "Unnamed ..." title and the display name "Item N" from its index. A
             // favorites entry without copedentName is titled by its key, and a numeric id such as
             // 7 is printed as is.
             ItemCase{"savedVLFiles", 0, "Song", "Copedent: E9 Std • Category: Gigs • 12 chords",
                      "Song"},
             ItemCase{"savedVLFiles", 1, "Unnamed VL File",
                      "Copedent: Unknown • Category: Uncategorized • 0 chords", "Item 1"},
             ItemCase{"savedProgressions", 0, "Blues", "Key: G • Category: Mine • 8 chords",
                      "Blues"},
             ItemCase{"savedProgressions", 1, "Unnamed Progression",
                      "Key: Unknown • Category: Uncategorized • 0 chords", "Item 1"},
             ItemCase{"favoriteChords", 0, "E9", "1 favorite chords • ID: default-e9", "E9"},
             ItemCase{"favoriteChords", 1, "custom-5", "0 favorite chords • ID: custom-5",
                      "custom-5"},
             ItemCase{"customCopedents", 0, "Mine", "3 strings • 1 pedals • ID: custom-1", "Mine"},
             ItemCase{"customCopedents", 1, "Unnamed Copedent", "0 strings • 0 pedals • ID: 7",
                      "Item 1"},
         }) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.index));
        const auto& items = cardOf(cards, c.key).items;
        ASSERT_LT(c.index, items.size());
        EXPECT_EQ(items[c.index].title, c.title);
        EXPECT_EQ(items[c.index].details, c.details);
        EXPECT_EQ(items[c.index].displayName, c.displayName);
    }

    // Valid JSON is re-indented with two spaces per level; text that does not parse comes back
    // unchanged.
    EXPECT_EQ(formatStoredText("{\"a\":[1]}"), "{\n  \"a\": [\n    1\n  ]\n}");
    EXPECT_EQ(formatStoredText("default-e9"), "default-e9");
    // The backup holds every key, including the non-JSON value, byte for byte.
    EXPECT_EQ(fullStoreBackup(store).size(), 8u);
    EXPECT_EQ(fullStoreBackup(store)["psgSomething"], std::string(2048, 'x'));
}

TEST(StoreCleanup, DeletesTheItemShownEvenAfterTheListChanged) {
    MemoryStore store;
    store.set("savedVLFiles", Json::array({{{"name", "A"}}, {{"name", "B"}}}).dump());
    store.set("customCopedents", Json::array({{{"id", "custom-1"}, {"name", "Same"}},
                                              {{"id", "custom-2"}, {"name", "Same"}}})
                                     .dump());
    // Taken while B sits at index 1 of the list.
    const StoreItemRef b = refOf(store, "savedVLFiles", "B");
    // Index 1 is the customCopedents card, because cards follow store order and that key was set
    // second.
    const auto copedents = storeKeyCards(store)[1].items;

    // Another window saved a file in front of it since the list was shown.
    store.set("savedVLFiles",
              Json::array({{{"name", "New"}}, {{"name", "A"}}, {{"name", "B"}}}).dump());
    // B has moved to index 2, yet the delete removes B and leaves A, so the reference is not
    // resolved by its old index alone; std::nullopt asks for no automatic backup.
    const CleanupOutcome deleted = deleteStoreItem(store, b, std::nullopt, 1);
    ASSERT_TRUE(deleted.success) << deleted.error;
    EXPECT_EQ(names(store, "savedVLFiles"), (std::vector<std::string>{"New", "A"}));

    // Records with ids are told apart by their ids, whatever their names.
    ASSERT_TRUE(deleteStoreItem(store, copedents[1].ref, std::nullopt, 1).success);
    EXPECT_EQ(Json::parse(*store.get("customCopedents")),
              Json::array({{{"id", "custom-1"}, {"name", "Same"}}}));
}

TEST(StoreCleanup, RefusesWhatIsGoneOrCannotBeToldApart) {
    MemoryStore store;
    store.set("savedProgressions", Json::array({{{"name", "Twin"}, {"tonalCenter", "C"}},
                                                {{"name", "Twin"}, {"tonalCenter", "D"}},
                                                {{"name", "Only"}}})
                                       .dump());
    // The reference is taken while the collection exists; the key is then overwritten with an
    // empty object, so the key remains but the collection is gone.
    store.set("favoriteChords", Json{{"default-e9", {{"favorites", Json::array()}}}}.dump());
    const StoreItemRef twin = refOf(store, "savedProgressions", "Twin");
    const StoreItemRef only = refOf(store, "savedProgressions", "Only");
    const StoreItemRef favorites = refOf(store, "favoriteChords", "default-e9");
    store.set("favoriteChords", "{}");
    // Every refusal below must leave the store identical to this snapshot.
    const Entries before = contents(store);

    struct RefusalCase {
        const char* what;
        StoreItemRef ref;
    };
    // A copy of a valid reference whose name no longer matches any record.
    StoreItemRef renamed = only;
    renamed.name = "Renamed meanwhile";
    // The two "Twin" records have no ids and share a name, so the reference cannot pick one of
    // them and the delete is refused.
    for (const RefusalCase& c : {RefusalCase{"two records share the name", twin},
                                 RefusalCase{"the record is gone", renamed},
                                 RefusalCase{"the collection is gone", favorites}}) {
        SCOPED_TRACE(c.what);
        const CleanupOutcome outcome = deleteStoreItem(store, c.ref, std::nullopt, 1);
        EXPECT_FALSE(outcome.success);
        // Each kind of refusal reports "nothing was deleted" in its error text.
        EXPECT_NE(outcome.error.find("nothing was deleted"), std::string::npos) << outcome.error;
        EXPECT_EQ(contents(store), before);
    }
}

// Creates a directory whose name combines the process id and a per-process counter, so several
// instances and test processes get distinct paths; the destructor removes it recursively and
// passes an error_code so cleanup failures do not throw.
class TempDir {
public:
    TempDir() {
        path_ =
            std::filesystem::temp_directory_path() /
            ("quendel-cleanup-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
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

TEST(StoreCleanup, DeletesKeysAndCollectionsAfterAnAutomaticBackup) {
    TempDir dir;
    MemoryStore store;
    // A value that is not JSON can still be deleted as a whole key.
    store.set("lastSelectedCopedent", "not json at all");
    store.set(
        "favoriteChords",
        Json{{"a", {{"favorites", Json::array()}}}, {"b", {{"favorites", Json::array()}}}}.dump());

    // With a backup directory that does not exist yet, the delete still succeeds and reports the
    // path of the backup it wrote there.
    const CleanupOutcome key =
        deleteStoreKey(store, "lastSelectedCopedent", dir.path() / "backups", 1'700'000'000'000);
    ASSERT_TRUE(key.success) << key.error;
    EXPECT_FALSE(store.get("lastSelectedCopedent"));
    ASSERT_TRUE(key.automaticBackup);
    EXPECT_TRUE(std::filesystem::exists(*key.automaticBackup));
    // Deleting a key that is already gone fails instead of succeeding silently.
    EXPECT_FALSE(deleteStoreKey(store, "lastSelectedCopedent", std::nullopt, 1).success);

    const StoreItemRef a = refOf(store, "favoriteChords", "a");
    // A regular file stands where a directory would be needed, so no backup can be written beneath
    // it.
    const auto blocked = dir.path() / "a-file";
    std::FILE* f = std::fopen(blocked.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    const Entries before = contents(store);
    // The delete is refused because the automatic backup failed, and the collection keeps both
    // entries.
    const CleanupOutcome noBackup = deleteStoreItem(store, a, blocked / "backups", 1);
    EXPECT_FALSE(noBackup.success);
    EXPECT_NE(noBackup.error.find("automatic backup"), std::string::npos);
    EXPECT_EQ(contents(store), before);

    // With writes failing, the delete reports failure and the store still matches the snapshot.
    store.setFailWrites(true);
    EXPECT_FALSE(deleteStoreItem(store, a, std::nullopt, 1).success);
    EXPECT_EQ(contents(store), before);
    store.setFailWrites(false);

    // The reference taken earlier still resolves, and only entry "a" is removed.
    ASSERT_TRUE(deleteStoreItem(store, a, std::nullopt, 1).success);
    EXPECT_EQ(Json::parse(*store.get("favoriteChords")),
              (Json{{"b", {{"favorites", Json::array()}}}}));
}

} // namespace
} // namespace quendel
