/*
 * Checks the chord cache behind findChordVoicingsWithCache against the uncached findChordVoicings.
 * Answers must match, callers get their own copies, and entries are keyed by copedent id, root
 * name, sorted intervals and count. Clearing by copedent or in full returns the number of entries
 * removed and reports to listeners. The fixture empties the global cache before and after every
 * test, so sizes and hit counts start from zero.
 */
#include "engine_fixtures.h"

#include "core/engine/chord_cache.h"
#include "core/engine/voicing_search.h"

#include <gtest/gtest.h>

#include <array>

namespace quendel {
namespace {

using testing::e9;

class ChordCacheTest : public ::testing::Test {
protected:
    // The cache is global, so without this an entry from one test would be a hit in the next.
    void SetUp() override { clearEntireChordCache(); }
    void TearDown() override { clearEntireChordCache(); }
};

TEST_F(ChordCacheTest, AnswersAreCopiesOnStoreAndFetch) {
    // The first request stores the answer; it does not count as a hit.
    auto first = findChordVoicingsWithCache(e9(), "E4", {0, 4, 7}, 2);
    const Json stored = toJson(first.front());
    EXPECT_EQ(stored, toJson(findChordVoicings(e9(), "E4", {0, 4, 7}, 2).front()));

    // Callers attach fields and edit what they got; the cache keeps its own answer.
    first.front().id = "0---0";
    first.front().notes[3].finalNote = "C0";
    first.front().pedalCombo.push_back("P9");
    auto second = findChordVoicingsWithCache(e9(), "E4", {0, 4, 7}, 2);
    EXPECT_EQ(toJson(second.front()), stored);
    second.front().score.usableStrings = 99;
    EXPECT_EQ(toJson(findChordVoicingsWithCache(e9(), "E4", {0, 4, 7}, 2).front()), stored);

    // Three requests give one store and two hits, so hitCount is 2. The root is kept as a name
    // without octave, "E".
    const auto entry = chordCache().entry(ChordCache::keyFor(e9(), "E4", {0, 4, 7}, 2));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->hitCount, 2);
    EXPECT_EQ(entry->copedentId, e9().id);
    EXPECT_EQ(entry->root, "E");
    EXPECT_GE(entry->timeLastUsed, entry->timeStored);
}

TEST_F(ChordCacheTest, EveryRequestGetsTheWholeAnswer) {
    // A first request writes records for its caller only, a repeat writes them again and keeps
    // them, later requests copy those; copedents too wide for the compiled tables are searched
    // note by note.
    std::vector<std::string> wideStrings;
    // 65 strings cycling four notes. P1 raises string 3 by two semitones and lowers string 64 by
    // one.
    for (int i = 0; i < 65; ++i)
        wideStrings.push_back(std::array{"E4", "G#3", "B3", "C#4"}[i % 4]);
    Copedent wide = testing::makeCopedent(wideStrings, {{"P1", {{3, 2}, {64, -1}}}});
    wide.id = "custom-wide";
    auto written = [](const std::vector<Voicing>& voicings) {
        Json out = Json::array();
        for (const auto& v : voicings)
            out.push_back(toJson(v));
        return out;
    };
    // Runs the half-stop copedent and the wide one through the same three requests.
    for (const Copedent* c : {&DEFAULT_COPEDENTS()[3], static_cast<const Copedent*>(&wide)}) {
        const Json direct = written(findChordVoicings(*c, "E4", {0, 4, 7}, 5));
        ASSERT_FALSE(direct.empty()) << c->name;
        // Requests 1, 2 and 3 must each equal the direct search, whether they store, repeat or
        // copy.
        for (int request = 1; request <= 3; ++request)
            EXPECT_EQ(written(findChordVoicingsWithCache(*c, "E4", {0, 4, 7}, 5)), direct)
                << c->name << ", request " << request;
        const auto entry = chordCache().entry(ChordCache::keyFor(*c, "E4", {0, 4, 7}, 5));
        // After the requests the entry holds the whole answer as records, equal to the direct
        // search.
        ASSERT_TRUE(entry && entry->records);
        EXPECT_EQ(written(*entry->records), direct) << c->name;
    }
}

TEST_F(ChordCacheTest, KeyIsCopedentIdRootNameSortedIntervalsAndCount) {
    findChordVoicingsWithCache(e9(), "E4", {0, 4, 7}, 1);
    // The octave is dropped and the intervals sorted, so E3 with {7,0,4} finds the E4 entry.
    findChordVoicingsWithCache(e9(), "E3", {7, 0, 4}, 1); // same root name, same tones: a hit
    EXPECT_EQ(chordCache().size(), 1u);
    findChordVoicingsWithCache(e9(), "E4", {0, 4, 7}, 2);
    // Fb4 is a separate entry: the key uses the root name, not its pitch. A different count or
    // copedent also makes a new entry, giving 4 in all.
    findChordVoicingsWithCache(e9(), "Fb4", {0, 4, 7}, 1);
    findChordVoicingsWithCache(DEFAULT_COPEDENTS()[1], "E4", {0, 4, 7}, 1);
    EXPECT_EQ(chordCache().size(), 4u);
}

TEST_F(ChordCacheTest, ClearingCountsEntriesAndTellsListeners) {
    std::vector<std::optional<std::string>> heard;
    const int listener = addChordCacheClearListener(
        [&](const std::optional<std::string>& id) { heard.push_back(id); });
    const auto& c6 = DEFAULT_COPEDENTS()[1];
    findChordVoicingsWithCache(e9(), "E4", {0, 4, 7}, 1);
    findChordVoicingsWithCache(e9(), "A4", {0, 3, 7}, 1);
    findChordVoicingsWithCache(c6, "C4", {0, 4, 7, 9}, 1);

    // Both E9 entries go; the C6 entry stays.
    EXPECT_EQ(clearChordCacheForCopedent(e9().id), 2u);
    EXPECT_EQ(chordCache().size(), 1u);
    EXPECT_EQ(clearChordCacheForCopedent("custom-none"), 0u);
    EXPECT_EQ(clearEntireChordCache(), 1u);
    EXPECT_EQ(heard,
              (std::vector<std::optional<std::string>>{e9().id, "custom-none", std::nullopt}));

    removeChordCacheClearListener(listener);
    clearEntireChordCache();
    // After removal the listener hears nothing more, so the list stays at three.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ChordCacheTest, ACopedentSavedOverItsIdAnswersAfreshOnceCleared) {
    const auto before = findChordVoicingsWithCache(e9(), "E4", {0, 4, 7}, 1);
    Copedent edited = e9();
    // The edited copy keeps the E9's id, so the cache cannot tell the two apart.
    edited.strings[3].openNote = "F4";
    // Entries are found by id: until the save clears them, the old answer stands.
    EXPECT_EQ(toJson(findChordVoicingsWithCache(edited, "E4", {0, 4, 7}, 1).front()),
              toJson(before.front()));
    clearChordCacheForCopedent(edited.id);
    const auto after = findChordVoicingsWithCache(edited, "E4", {0, 4, 7}, 1);
    // Once the id is cleared, the search runs afresh and string 4 now starts from F4.
    EXPECT_EQ(after.front().notes[3].originalNote, "F4");
    EXPECT_EQ(toJson(after.front()), toJson(findChordVoicings(edited, "E4", {0, 4, 7}, 1).front()));
}

} // namespace
} // namespace quendel
