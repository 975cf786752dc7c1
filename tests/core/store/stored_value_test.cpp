/*
 * Tests the guard around JSON values kept in a store. When a value under a key cannot be read as
 * the expected list or map, it is copied to a side key beginning "<key>.unreadable." before
 * anything overwrites it. This happens once, and a warning names the side key. Custom copedents
 * are written through AppFrame and favourite chords through the favourites functions. The tests
 * also cover single unreadable records inside a list, and a store where the side copy itself
 * cannot be written. Log output is discarded through setLogSink and the previous sink is restored
 * at the end.
 */
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/store/key_value_store.h"
#include "core/store/stored_value.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quendel {
namespace {

// Collects every store key that begins with key + ".unreadable.". rfind starting at position 0 can
// only match at the front, so this is a prefix test.
std::vector<std::string> sideKeys(const KeyValueStore& store, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& k : store.keys())
        if (k.rfind(key + ".unreadable.", 0) == 0) out.push_back(k);
    return out;
}

// A damaged stored value is copied aside before the first write over it, for every key the
// program keeps lists or maps under.
TEST(StoredValue, AnUnreadableValueIsKeptAsideBeforeItIsWrittenOver) {
    // Swaps in a sink that drops every line and keeps the old one so it can be restored at the
    // end.
    const LogSink previous = setLogSink([](const std::string&) {});
    struct Case {
        const char* key;
        // Writes under the case's key by the program's own route. toasts collects warning-type
        // messages where the route produces them.
        std::function<void(KeyValueStore&, std::vector<std::string>& toasts)> write;
    };
    const std::vector<Case> cases = {
        {kCustomCopedentsKey,
         [](KeyValueStore& store, std::vector<std::string>& toasts) {
             AppFrame frame(store, [&](const std::string& m, const std::string& type) {
                 if (type == "warning") toasts.push_back(m);
             });
             // start reads the stored values before setCustomCopedents writes over them.
             frame.start();
             Copedent custom = DEFAULT_COPEDENTS()[0];
             custom.id = "custom-1";
             frame.setCustomCopedents({custom});
         }},
        {FAVORITE_CHORD_STORAGE_KEY,
         [](KeyValueStore& store, std::vector<std::string>&) {
             saveFavoriteChordList(store, "default-e9", FavoriteList{});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        MemoryStore store;
        // The JSON array lacks its closing brackets, so it parses as neither a list nor a map.
        const std::string damaged = "[{\"id\": \"custom-7\", \"name\": \"Mine\"";
        store.set(c.key, damaged);
        std::vector<std::string> toasts;
        c.write(store, toasts);
        const auto kept = sideKeys(store, c.key);
        // Exactly one side key must exist, and it must hold the damaged text byte for byte.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(*store.get(kept[0]), damaged);
        // After the write, the key holds readable JSON of the shape each route expects: a list for
        // copedents, a map for favourites.
        EXPECT_TRUE(readStoredJson(store, c.key,
                                   c.key == std::string(kCustomCopedentsKey) ? StoredShape::List
                                                                             : StoredShape::Map)
                        .value);
        // Only the AppFrame route reports through the toast callback, and its single warning
        // contains the side key's name.
        if (c.key == std::string(kCustomCopedentsKey)) {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_NE(toasts[0].find(kept[0]), std::string::npos);
        }
        // Nothing more to keep the next time.
        c.write(store, toasts);
        // The second write finds a readable value, so no second side copy appears.
        EXPECT_EQ(sideKeys(store, c.key).size(), 1u);
    }
    setLogSink(previous);
}

// One record the reader refuses (a split state "Include") stays stored exactly as it was when
// the list around it changes; one copedent's unreadable favourites are kept aside before a star
// replaces them, with one warning naming where.
TEST(StoredValue, UnreadableRecordsSurviveChangesAroundThem) {
    const LogSink previous = setLogSink([](const std::string&) {});
    MemoryStore store;
    Json good = toJson(DEFAULT_COPEDENTS()[1]);
    good["id"] = "custom-1";
    good["name"] = "Good";
    Json odd = good;
    odd["id"] = "custom-2";
    odd["name"] = "Odd";
    // A string where the reader expects another kind of value makes it refuse this one record
    // while still reading its neighbour.
    odd["detectedSplits"][0]["isIncludedInCalculation"] = "Include";
    store.set(kCustomCopedentsKey, Json::array({good, odd}).dump());
    AppFrame frame(store, {});
    frame.start();
    // start loads only the good copedent and leaves one notice counting the record it skipped.
    ASSERT_EQ(frame.customCopedents.size(), 1u);
    ASSERT_EQ(frame.startNotices.size(), 1u);
    EXPECT_NE(frame.startNotices[0].find("1 saved copedent could not be read"), std::string::npos);
    Copedent added = DEFAULT_COPEDENTS()[2];
    added.id = "custom-3";
    ASSERT_TRUE(frame.setCustomCopedents({frame.customCopedents[0], added}).success);
    const Json stored = Json::parse(*store.get(kCustomCopedentsKey));
    // Three entries are stored: the two passed in plus the refused record, which is kept unchanged
    // rather than dropped.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(std::find(stored.begin(), stored.end(), odd) != stored.end());

    std::vector<std::string> warnings;
    // Collects store warnings so the test can check that exactly one names the side key.
    setStoreWarningSink([&](const std::string& w) { warnings.push_back(w); });
    // Under custom-1, "favorites" is a string instead of a list. The entry "x" is an empty object
    // that must stay as it is.
    store.set(FAVORITE_CHORD_STORAGE_KEY, R"({"custom-1":{"favorites":"not a list"},"x":{}})");
    FavoriteChordData data;
    data.chordName = "C Major Triad";
    data.pedalCombo = {"P1"};
    FavoriteCopedentInfo info;
    info.name = "Good";
    EXPECT_TRUE(addFavoriteChord(store, "custom-1", buildFavoriteChord(data), info));
    setStoreWarningSink(nullptr);
    // The side key is built from the storage key plus ".custom-1". Only that copedent's entry is
    // kept aside, not the whole favourites map.
    const auto kept = sideKeys(store, std::string(FAVORITE_CHORD_STORAGE_KEY) + ".custom-1");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(*store.get(kept[0]), R"({"favorites":"not a list"})");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(kept[0]), std::string::npos);
    const Json favourites = Json::parse(*store.get(FAVORITE_CHORD_STORAGE_KEY));
    EXPECT_EQ(favourites["x"], Json::object()); // the other copedents' lists are untouched
    // The star replaced the unreadable list with a list holding just the new favourite.
    EXPECT_EQ(favourites["custom-1"]["favorites"].size(), 1u);
    setLogSink(previous);
}

TEST(StoredValue, NothingIsWrittenWhenTheValueCannotBeKeptAside) {
    MemoryStore store;
    store.set("k", "{broken");
    store.setFailWrites(true);
    // The stored text is broken and every write fails, so the value cannot be kept aside. The
    // returned GuardedWrite must report failure.
    const GuardedWrite write =
        writeStoredJson(store, "k", StoredShape::List, Json::array({1}), "things");
    EXPECT_FALSE(write.result.success);
    store.setFailWrites(false);
    // With writes allowed again, the broken text is still there, showing nothing replaced it.
    EXPECT_EQ(*store.get("k"), "{broken");
}

} // namespace
} // namespace quendel
