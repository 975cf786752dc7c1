/*
 * Covers favourite ids, per-copedent favourite storage, customizations, change announcements and
 * customization names. generateFavoriteId derives a favourite's id from the chord type and its
 * control lists and ignores their order, so the same shape starred under another root or pedal
 * order finds the same record. The storage tests run on a MemoryStore with the log silenced and
 * the clock pinned, and check that unreadable text, failed writes and refused operations leave the
 * stored text unchanged. A change listener registered with addFavoritesChangeListener is called
 * once per write that reaches a store.
 */
#include "core/favorites/favorite_id.h"
#include "core/favorites/favorites.h"
#include "core/favorites/favorites_changes.h"
#include "core/favorites/favorites_file.h"
#include "core/util/clock.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

// The expected strings pin the exact encoding, so changing field order, list sorting or encoding
// in generateFavoriteId changes the id of every stored favourite.
TEST(FavoriteId, IsTheBase64OfTheCompactRecordWithOnlyLettersAndDigits) {
    EXPECT_EQ(generateFavoriteId("Major Triad", {"P1", "P2"}, {}, {}),
              "eyJjaG9yZFR5cGUiOiJNYWpvciBUcmlhZCIsInBlZGFsQ29tYm8iOlsiUDEiLCJQMiJdLCJsZXZlckNvbW"
              "JvIjpbXSwibWVjQ29tYm8iOltdLCJpbnRlcnZhbEZpbHRlcnMiOltdLCJjb2xvclN0YXRlcyI6e319");
    // The same pedals in another order must give the same id; this is what lets a reordered
    // combination match a stored favourite.
    EXPECT_EQ(generateFavoriteId("Major Triad", {"P2", "P1"}, {}, {}),
              generateFavoriteId("Major Triad", {"P1", "P2"}, {}, {}));

    // Lists sorted as text (P10 before P2); number keys of the colour states in numeric order.
    Json states = Json::object();
    states["10"] = {{"currentState", "grey"}, {"originalState", "yellow"}};
    states["2"] = {{"currentState", "grey"}, {"originalState", "green"}};
    // The interval list mixes integers with a floating value, and the expected id pins how both
    // are written along with the sorted lists and colour-state keys.
    EXPECT_EQ(generateFavoriteId("Dominant 7", {"P2", "P10"}, {"RKR", "LKL"}, {},
                                 Json::array({0, 4, 10.0}), states),
              "eyJjaG9yZFR5cGUiOiJEb21pbmFudCA3IiwicGVkYWxDb21ibyI6WyJQMTAiLCJQMiJdLCJsZXZlckNvbW"
              "JvIjpbIkxLTCIsIlJLUiJdLCJtZWNDb21ibyI6W10sImludGVydmFsRmlsdGVycyI6WzAsNCwxMF0sImNv"
              "bG9yU3RhdGVzIjp7IjIiOnsiY3VycmVudFN0YXRlIjoiZ3JleSIsIm9yaWdpbmFsU3RhdGUiOiJncmVlbi"
              "J9LCIxMCI6eyJjdXJyZW50U3RhdGUiOiJncmV5Iiwib3JpZ2luYWxTdGF0ZSI6InllbGxvdyJ9fX0");

    // Characters up to U+00FF are encoded as single bytes; anything above falls back.
    EXPECT_EQ(generateFavoriteId("Caf\u00e9", {}, {}, {}),
              "eyJjaG9yZFR5cGUiOiJDYWbpIiwicGVkYWxDb21ibyI6W10sImxldmVyQ29tYm8iOltdLCJtZWNDb21i"
              "byI6W10sImludGVydmFsRmlsdGVycyI6W10sImNvbG9yU3RhdGVzIjp7fX0");
    // The fallback path logs, so the sink is swapped out only around this call and restored
    // straight after.
    auto previous = setLogSink([](const std::string&) {});
    const std::string fallback = generateFavoriteId("C\u266F", {}, {}, {});
    setLogSink(previous);
    EXPECT_EQ(fallback.rfind("fallback_", 0), 0u);
    // The fallback id's length is the prefix, the digits of the current clock time, one character
    // and nine more, so only its shape is checked, not its value.
    EXPECT_EQ(fallback.size(),
              std::string("fallback_").size() + std::to_string(nowMillis()).size() + 1 + 9);
}

struct FavoriteChordStorage : ::testing::Test {
    MemoryStore store;
    LogSink previousLog;
    // The first field is the copedent name used for new list names; see the naming test for the
    // fallbacks.
    const FavoriteCopedentInfo info{"Varo E9", ""};

    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        setClockForTesting([] { return std::int64_t{1741944413589}; });
    }
    void TearDown() override {
        setLogSink(previousLog);
        setClockForTesting({});
    }

    static FavoriteChordData chord(const std::string& name, std::vector<std::string> pedals,
                                   std::vector<std::string> levers = {}) {
        FavoriteChordData d;
        d.chordName = name;
        d.pedalCombo = std::move(pedals);
        d.leverCombo = std::move(levers);
        return d;
    }
    // A stored favourite with an id to hang customizations on.
    std::string starred() {
        const auto data = chord("C Major Triad", {"P1"});
        EXPECT_TRUE(toggleFavoriteStatus(store, "c1", data, info).isFavorite);
        // The id is recomputed from the same data with favoriteIdFor, so it matches the record the
        // toggle stored.
        return favoriteIdFor(data);
    }
    // Each listed string goes from green to grey; customizations treat such strings as muted, as
    // the mutedStrings check later relies on.
    static Json muting(std::initializer_list<int> strings) {
        Json states = Json::object();
        for (int s : strings)
            states[std::to_string(s)] = {{"originalState", "green"}, {"currentState", "grey"}};
        return states;
    }
};

TEST_F(FavoriteChordStorage, AStarredShapeIsAFavouriteAtEveryRootOfItsCopedentOnly) {
    FavoriteChordData data = chord("C Major Triad", {"P1", "P2"});
    data.selectedChordType = "Major Triad";
    const auto added = toggleFavoriteStatus(store, "c1", data, info);
    EXPECT_TRUE(added.success);
    EXPECT_TRUE(added.isFavorite);
    EXPECT_EQ(added.action, "added");

    // Another root and reversed pedals still match, while a different pedal set does not, so
    // identity rests on the type and the sorted controls.
    EXPECT_TRUE(isFavoriteChord(store, "c1", chord("Bb Major Triad", {"P2", "P1"})));
    EXPECT_FALSE(isFavoriteChord(store, "c1", chord("Bb Major Triad", {"P1"})));
    // Favourites belong to one copedent: the same shape under c2 is not found.
    EXPECT_FALSE(isFavoriteChord(store, "c2", chord("C Major Triad", {"P1", "P2"})));

    auto list = loadFavoriteChordList(store, "c1");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->copedentId, "c1");
    EXPECT_EQ(list->copedentName, "Varo E9");
    EXPECT_EQ(list->metadata.name, "Varo E9 Favorites");
    EXPECT_EQ(list->metadata.totalCount, 1);
    EXPECT_EQ(list->version, "1.0");
    const FavoriteChord& f = list->favorites.at(0);
    EXPECT_EQ(f.chordType, "Major Triad");
    // chordType comes from selectedChordType while filteredChordName keeps the full name with its
    // root.
    EXPECT_EQ(f.filteredChordName, "C Major Triad");
    EXPECT_EQ(f.dateAdded, "2025-03-14T09:26:53.589Z");

    // Toggling the shape under another root finds the same record and removes it; the list stays,
    // with a count of 0.
    const auto removed =
        toggleFavoriteStatus(store, "c1", chord("G Major Triad", {"P1", "P2"}), info);
    EXPECT_EQ(removed.action, "removed");
    EXPECT_FALSE(removed.isFavorite);
    EXPECT_FALSE(isFavoriteChord(store, "c1", data));
    EXPECT_EQ(loadFavoriteChordList(store, "c1")->metadata.totalCount, 0);
}

TEST_F(FavoriteChordStorage, ChordTypesAndListNamesComeFromWhatIsKnown) {
    // Without selectedChordType, the type is the name less its leading root spelling, including
    // double sharps and a root written with no space; an empty or missing name gives Unknown.
    const std::pair<FavoriteChordData, std::string> types[] = {
        {chord("Bb Minor 7", {}), "Minor 7"},
        {chord("F## Major Triad (no P5)", {}), "Major Triad (no P5)"},
        {chord("Cmaj7", {}), "maj7"},
        {chord("", {}), "Unknown"},
        {FavoriteChordData{}, "Unknown"},
    };
    for (const auto& [data, type] : types)
        EXPECT_EQ(favoriteChordType(data), type);

    // List names fall back from the first info field to the second, then to "Copedent" followed by
    // the copedent id.
    toggleFavoriteStatus(store, "a", chord("C Major Triad", {}), {"", "Stored Name"});
    toggleFavoriteStatus(store, "b", chord("C Major Triad", {}), {"", ""});
    EXPECT_EQ(loadFavoriteChordList(store, "a")->metadata.name, "Stored Name Favorites");
    EXPECT_EQ(loadFavoriteChordList(store, "b")->metadata.name, "Copedent b Favorites");
}

TEST_F(FavoriteChordStorage, AddingAgainUpdatesTheRecordAndKeepsItsFirstDate) {
    const std::string id = starred();
    addCustomizationToFavorite(store, "c1", id, {{"name", "Mute"}, {"colorStates", muting({3})}});
    // The clock moves forward so dateModified differs from dateAdded on the second add.
    setClockForTesting([] { return std::int64_t{1741944414000}; });
    FavoriteChord again = buildFavoriteChord(chord("D Major Triad", {"P1"}));
    ASSERT_TRUE(addFavoriteChord(store, "c1", again, info));
    auto list = loadFavoriteChordList(store, "c1");
    ASSERT_EQ(list->favorites.size(), 1u);
    const FavoriteChord& f = list->favorites[0];
    EXPECT_EQ(f.dateAdded, "2025-03-14T09:26:53.589Z");
    EXPECT_EQ(f.dateModified, "2025-03-14T09:26:54.000Z");
    EXPECT_EQ(f.filteredChordName, "D Major Triad");
    ASSERT_TRUE(f.customizations);
    EXPECT_EQ(f.customizations->size(), 1u);
}

TEST_F(FavoriteChordStorage, UnreadableOrUnwritableStoresAreHandled) {
    // Text that does not parse is read as no favourites at all, and a toggle still succeeds
    // against it.
    store.set(FAVORITE_CHORD_STORAGE_KEY, "{oops");
    EXPECT_FALSE(isFavoriteChord(store, "c1", chord("C Major Triad", {})));
    EXPECT_TRUE(loadAllFavoriteChordCollections(store).empty());
    EXPECT_TRUE(toggleFavoriteStatus(store, "c1", chord("C Major Triad", {}), info).success);

    // Another copedent's list that this program cannot read is left as it is.
    Json all = loadAllFavoriteChordCollections(store);
    // An entry whose favourites field is not a list must survive a write to another copedent
    // untouched.
    all["broken"] = {{"favorites", "nope"}};
    store.set(FAVORITE_CHORD_STORAGE_KEY, all.dump());
    toggleFavoriteStatus(store, "c1", chord("C Minor", {}), info);
    EXPECT_EQ(loadAllFavoriteChordCollections(store)["broken"]["favorites"], "nope");

    // With writes failing the toggle reports neither success nor a favourite, and the stored text
    // is as before.
    const auto before = store.get(FAVORITE_CHORD_STORAGE_KEY);
    store.setFailWrites(true);
    const auto failed = toggleFavoriteStatus(store, "c1", chord("C Sus 4", {}), info);
    EXPECT_FALSE(failed.success);
    EXPECT_FALSE(failed.isFavorite);
    EXPECT_EQ(store.get(FAVORITE_CHORD_STORAGE_KEY), before);
}

TEST_F(FavoriteChordStorage, FindsFavouritesByTypeOrFilteredName) {
    toggleFavoriteStatus(store, "c1", chord("C Major Triad", {"P1"}), info);
    FavoriteChordData filtered = chord("C Major Triad (no P5)", {"P2"});
    filtered.selectedChordType = "Major Triad";
    toggleFavoriteStatus(store, "c1", filtered, info);
    toggleFavoriteStatus(store, "c1", chord("C Minor Triad", {"P1"}), info);
    // Lookup matches either the stored chord type, which two favourites share, or the exact
    // filtered name, which only one has.
    EXPECT_EQ(getFavoritesForChordType(store, "c1", "Major Triad").size(), 2u);
    EXPECT_EQ(getFavoritesForChordType(store, "c1", "C Major Triad (no P5)").size(), 1u);
    EXPECT_TRUE(getFavoritesForChordType(store, "c2", "Major Triad").empty());
}

TEST_F(FavoriteChordStorage, CustomizationsAreCheckedInOrderAndNumberedAfterTheHighest) {
    // With nothing stored the load error comes first; once a list exists, an unknown id gives
    // favorite_not_found.
    EXPECT_EQ(addCustomizationToFavorite(store, "c1", "x", {}).error, "storage_load_error");
    const std::string id = starred();
    EXPECT_EQ(addCustomizationToFavorite(store, "c1", "x", {}).error, "favorite_not_found");

    auto first = addCustomizationToFavorite(store, "c1", id,
                                            {{"name", "Bass"}, {"colorStates", muting({1, 2})}});
    ASSERT_TRUE(first.success);
    EXPECT_EQ(first.customization->id, 1);
    EXPECT_EQ(first.customization->description, "Custom chord voicing");
    EXPECT_EQ(first.customization->mutedStrings, (std::vector<int>{1, 2}));
    // Names are compared without regard to case, so "bass" clashes with "Bass".
    EXPECT_EQ(addCustomizationToFavorite(store, "c1", id,
                                         {{"name", "bass"}, {"colorStates", muting({5})}})
                  .error,
              "duplicate_name");
    // Notes are compared as a set of muted strings, so 2,1 clashes with 1,2 under any name.
    EXPECT_EQ(addCustomizationToFavorite(store, "c1", id,
                                         {{"name", "Other"}, {"colorStates", muting({2, 1})}})
                  .error,
              "duplicate_notes");
    // Strings 3 to 6 bring the total to five customizations; the sixth is refused with
    // limit_reached.
    for (int s = 3; s <= 6; ++s)
        ASSERT_TRUE(
            addCustomizationToFavorite(store, "c1", id, {{"colorStates", muting({s})}}).success);
    EXPECT_EQ(addCustomizationToFavorite(store, "c1", id, {{"colorStates", muting({9})}}).error,
              "limit_reached");

    auto all = getAllCustomizations(store, "c1", id);
    // The list has a Default entry in front of the five stored ones, and unnamed customizations
    // are named after their id.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].name, "Default");
    EXPECT_TRUE(all[0].isDefault);
    EXPECT_EQ(all[2].name, "Customization 2");
    auto favorite = *loadFavoriteChordList(store, "c1")->find(id);
    EXPECT_EQ(favorite.customizationCount, 5);
    EXPECT_EQ(favorite.hasCustomizations, true);
    EXPECT_EQ(favorite.version, "2.0");

    // Deleting 1 of 1..5 leaves 2..5; the next one is 6.
    EXPECT_TRUE(setCurrentCustomization(store, "c1", id, 1));
    EXPECT_FALSE(setCurrentCustomization(store, "c1", id, 9));
    EXPECT_TRUE(removeCustomizationFromFavorite(store, "c1", id, 1));
    EXPECT_FALSE(removeCustomizationFromFavorite(store, "c1", id, 1));
    favorite = *loadFavoriteChordList(store, "c1")->find(id);
    EXPECT_EQ(favorite.currentCustomization, 0);
    EXPECT_EQ(favorite.customizationCount, 4);
    // New ids follow the highest remaining id (5 gives 6), not the count (4 would give 5).
    EXPECT_EQ(addCustomizationToFavorite(store, "c1", id, {{"colorStates", muting({9})}})
                  .customization->id,
              6);
    EXPECT_TRUE(setCurrentCustomization(store, "c1", id, 0));

    EXPECT_TRUE(removeCustomizationFromFavorite(store, "c1", id, 6));
    store.setFailWrites(true);
    // A failed write during an add is reported as storage_error.
    EXPECT_EQ(addCustomizationToFavorite(store, "c1", id, {{"colorStates", muting({10})}}).error,
              "storage_error");
}

TEST_F(FavoriteChordStorage, EveryWriteThatReachesTheStoreIsAnnounced) {
    MemoryStore other;
    std::vector<const KeyValueStore*> heard;
    const int listener =
        addFavoritesChangeListener([&](const KeyValueStore& s) { heard.push_back(&s); });
    const auto heardSince = [&](std::size_t before) { return heard.size() - before; };

    // Starring, customizing, choosing a customization and removing are each one write.
    const std::string id = starred();
    // The listener is handed the store that was written, recorded here by address.
    EXPECT_EQ(heard, (std::vector<const KeyValueStore*>{&store}));
    std::size_t before = heard.size();
    ASSERT_TRUE(
        addCustomizationToFavorite(store, "c1", id, {{"colorStates", muting({3})}}).success);
    ASSERT_TRUE(setCurrentCustomization(store, "c1", id, 1));
    ASSERT_TRUE(removeCustomizationFromFavorite(store, "c1", id, 1));
    ASSERT_TRUE(removeFavoriteChord(store, "c1", id));
    // The add, the choice, the removal of the customization and the removal of the favourite make
    // four announcements.
    EXPECT_EQ(heardSince(before), 4u);

    // An import into another store names that store.
    ASSERT_TRUE(toggleFavoriteStatus(store, "c1", chord("C Minor Triad", {"P2"}), info).success);
    const std::string file =
        favoritesFileText(*loadFavoriteChordList(store, "c1"), "c1", "Varo E9", {});
    before = heard.size();
    ASSERT_TRUE(importFavoritesFile(other, "c2", "Other", file).success);
    ASSERT_EQ(heardSince(before), 1u);
    // The import wrote to the other store, so that store is the one announced.
    EXPECT_EQ(heard.back(), &other);

    // Refused operations and failed writes change nothing and announce nothing.
    before = heard.size();
    EXPECT_FALSE(removeFavoriteChord(store, "c1", "no-such-id"));
    store.setFailWrites(true);
    EXPECT_FALSE(toggleFavoriteStatus(store, "c1", chord("D Minor Triad", {"P1"}), info).success);
    // Neither the refused removal nor the failed toggle reaches a listener.
    EXPECT_EQ(heardSince(before), 0u);
    store.setFailWrites(false);

    // A removed listener hears no more.
    removeFavoritesChangeListener(listener);
    before = heard.size();
    // After removal the listener is not called even though the star is written.
    starred();
    EXPECT_EQ(heardSince(before), 0u);
}

TEST(FavoriteCustomizationName, NamesTheMutedSide) {
    auto states = [](std::initializer_list<std::pair<int, const char*>> entries) {
        Json s = Json::object();
        for (const auto& [string, state] : entries)
            s[std::to_string(string)] = {{"currentState", state}};
        return s;
    };
    // Strings 1-3 name the bass side and 8-10 the treble side; "gray" counts as muted and "green"
    // does not. With 1-3 and 8-11 muted the name is Treble Focus, but adding string 4 falls back
    // to the numeric list, sorted by number. An empty map still gives the list form with nothing
    // between the words.
    const std::pair<Json, std::string> cases[] = {
        {states({{1, "grey"}, {2, "grey"}, {3, "grey"}}), "Bass Focus"},
        {states({{8, "grey"}, {9, "grey"}, {10, "grey"}}), "Treble Focus"},
        {states({{9, "grey"}, {4, "gray"}}), "Strings 4, 9 Muted"},
        {states({{4, "grey"}, {9, "green"}}), "Strings 4 Muted"},
        {states({{1, "grey"},
                 {2, "grey"},
                 {3, "grey"},
                 {8, "grey"},
                 {9, "grey"},
                 {10, "grey"},
                 {11, "grey"}}),
         "Treble Focus"},
        {states({{1, "grey"},
                 {2, "grey"},
                 {3, "grey"},
                 {4, "grey"},
                 {8, "grey"},
                 {9, "grey"},
                 {10, "grey"},
                 {11, "grey"}}),
         "Strings 1, 2, 3, 4, 8, 9, 10, 11 Muted"},
        {Json::object(), "Strings  Muted"},
    };
    for (const auto& [colorStates, name] : cases)
        EXPECT_EQ(generateSmartCustomizationName(colorStates), name) << colorStates.dump();
}

} // namespace
} // namespace quendel
