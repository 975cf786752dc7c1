/*
 * Exercises the export and import of favourites files against an in-memory store. The fixture
 * stars chords with toggleFavoriteStatus, exports one copedent's stored list with
 * favoritesFileText, and feeds that text, parsed and edited as JSON, back to importFavoritesFile
 * for the same or another copedent. SetUp silences the log and pins the clock so export dates are
 * fixed. TearDown hands back the saved sink and an empty clock function, so later tests are not
 * left with either.
 */
#include "core/favorites/favorites_file.h"
#include "core/util/clock.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

struct FavoritesFile : ::testing::Test {
    MemoryStore store;
    LogSink previousLog;

    // setLogSink returns the sink it replaces; it is kept in previousLog so TearDown can put it
    // back.
    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        setClockForTesting([] { return std::int64_t{1741944413589}; });
    }
    void TearDown() override {
        setLogSink(previousLog);
        setClockForTesting({});
    }

    // The assertion requires the toggle to add, so starring the same chord twice on one copedent
    // would fail the test instead of removing it.
    void star(const std::string& copedentId, const std::string& name,
              std::vector<std::string> pedals) {
        FavoriteChordData d;
        d.chordName = name;
        d.pedalCombo = std::move(pedals);
        ASSERT_TRUE(toggleFavoriteStatus(store, copedentId, d, {"E9", ""}).isFavorite);
    }
    // The loaded list is dereferenced without a check, so a chord must already be starred for
    // copedentId before calling this.
    std::string exported(const std::string& copedentId, FavoritesFileMetadata meta = {}) {
        return favoritesFileText(*loadFavoriteChordList(store, copedentId), copedentId, "E9", meta);
    }
};

TEST_F(FavoritesFile, ExportWritesTheRecordsAsStored) {
    star("c1", "C Major Triad", {"P1", "P2"});
    const Json file = Json::parse(exported("c1", {"Set", "D", "Me"}));
    std::vector<std::string> keys;
    for (const auto& [key, _] : file.items())
        keys.push_back(key);
    // Key order is compared, not just the set of keys, so the file has to be written with its keys
    // in this fixed order.
    EXPECT_EQ(keys, (std::vector<std::string>{"copedentId", "copedentName", "exportDate",
                                              "metadata", "favoriteChords"}));
    EXPECT_EQ(file["exportDate"], "2025-03-14T09:26:53.589Z");
    EXPECT_EQ(file["metadata"], (Json{{"name", "Set"}, {"description", "D"}, {"author", "Me"}}));
    // The exported favourite is compared with the raw stored collection rather than a rebuilt
    // record, so export adds and drops no fields.
    EXPECT_EQ(file["favoriteChords"][0],
              loadAllFavoriteChordCollections(store)["c1"]["favorites"][0]);
    // Dumping the parsed file with two-space indent reproduces the export exactly, so the written
    // text is that indented form.
    EXPECT_EQ(exported("c1", {"Set", "D", "Me"}), file.dump(2));
}

TEST_F(FavoritesFile, ImportAddsToTheCurrentCopedentAndSkipsKnownIds) {
    star("c1", "C Major Triad", {"P1"});
    star("c1", "C Minor Triad", {"P2"});
    Json file = Json::parse(exported("c1", {"Jazz", "", "Ann"}));
    // An unknown field on one favourite is checked after import to show such fields are carried
    // through, not stripped.
    file["favoriteChords"][1]["extra"] = "<b>kept</b>";

    // Into another copedent, which has no list yet.
    auto result = importFavoritesFile(store, "c2", "C6", file.dump());
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, "Imported 2 favorite chords successfully");
    auto list = loadFavoriteChordList(store, "c2");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->favorites.size(), 2u);
    EXPECT_EQ(list->metadata.name, "Jazz");
    EXPECT_EQ(list->metadata.author, "Ann");
    EXPECT_EQ(list->metadata.totalCount, 2);
    EXPECT_EQ(toJson(list->favorites[1])["extra"], "<b>kept</b>");
    EXPECT_FALSE(list->copedentId); // a list started by an import holds no copedent fields

    // Twice: nothing new. A favourite listed twice in one file is added twice.
    EXPECT_EQ(importFavoritesFile(store, "c2", "C6", file.dump()).message,
              "Imported 0 favorite chords successfully");
    // c3 has no list yet, so both copies of the first favourite and the second one are counted,
    // giving 3.
    file["favoriteChords"].push_back(file["favoriteChords"][0]);
    EXPECT_EQ(importFavoritesFile(store, "c3", "C6", file.dump()).imported, 3);
    // One favourite is one favorite chord.
    Json single = file;
    single["favoriteChords"] = Json::array({file["favoriteChords"][0]});
    // The message uses the singular form when exactly one chord is imported.
    EXPECT_EQ(importFavoritesFile(store, "c9", "C6", single.dump()).message,
              "Imported 1 favorite chord successfully");

    // Empty metadata leaves the list's own; a new list is named after the copedent.
    file["metadata"] = {{"name", ""}, {"author", ""}};
    // c4 is a new list and the file's name is empty, so the name falls back to the target
    // copedent's name; the next check shows the source list c1 is unchanged.
    importFavoritesFile(store, "c4", "C6", file.dump());
    EXPECT_EQ(loadFavoriteChordList(store, "c4")->metadata.name, "C6 Favorites");
    EXPECT_EQ(loadFavoriteChordList(store, "c1")->favorites.size(), 2u);
}

TEST_F(FavoritesFile, MalformedFilesChangeNothing) {
    star("c1", "C Major Triad", {"P1"});
    const Json good = Json::parse(exported("c1"));
    // Each bad file is a copy of the good export with one change, so every case fails for exactly
    // one reason.
    auto with = [&](auto change) {
        Json f = good;
        change(f);
        return f.dump();
    };
    const std::string files[] = {
        "not json",
        "[]",
        R"({"favoriteChords": {}})",
        with([](Json& f) { f.erase("favoriteChords"); }),
        with([](Json& f) { f["favoriteChords"].push_back(42); }),
        with([](Json& f) { f["favoriteChords"][0].erase("id"); }),
        with([](Json& f) { f["favoriteChords"][0]["pedalCombo"] = "P1"; }),
        with([](Json& f) { f["favoriteChords"][0]["pedalCombo"] = Json::array({1}); }),
        with([](Json& f) {
            // 1e200 is a number but cannot be held as an integer customization id.
            f["favoriteChords"][0]["customizations"] = {{{"id", 1e200}}};
        }),
        with([](Json& f) { f["favoriteChords"][0]["colorStates"] = "grey"; }),
        with([](Json& f) { f["metadata"]["name"] = 7; }),
    };
    // The stored text is captured once, and every rejected file must leave it identical.
    const auto before = store.get(FAVORITE_CHORD_STORAGE_KEY);
    for (const auto& text : files) {
        const auto result = importFavoritesFile(store, "c2", "C6", text);
        EXPECT_FALSE(result.success) << text;
        EXPECT_EQ(result.message, "Error importing favorite chords: Invalid file format") << text;
        EXPECT_EQ(store.get(FAVORITE_CHORD_STORAGE_KEY), before) << text;
    }
    // A write failure yields its own message, distinct from the format error above.
    store.setFailWrites(true);
    EXPECT_EQ(importFavoritesFile(store, "c2", "C6", good.dump()).message,
              "Failed to import favorite chords");
}

} // namespace
} // namespace quendel
