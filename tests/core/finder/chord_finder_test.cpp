/*
 * Exercises the chord finder, from its pure helpers up to a full search on an AppFrame. Interval
 * filters decide which of a chord type's tones are searched and how omissions are named.
 * prepareChordSearch or prepareRefreshSearch turns the frame's stored selection into a
 * ChordSearchRequest, and runChordSearch writes numbered, labelled results back into finderState.
 * The Finder fixture wires an in-memory store, a toast recorder and a log capture into a started
 * frame, and it empties the global chord cache before each test so cached searches cannot carry
 * over. Later tests cover PDF list identity, favourites, the hand-off to the scale finder and the
 * three sort orders.
 */
#include "core/finder/chord_finder.h"

#include "core/copedent/default_copedents.h"
#include "core/engine/chord_cache.h"
#include "core/finder/interval_display_cycle.h"
#include "core/finder/interval_filters.h"
#include "core/finder/result_sorting.h"
#include "core/theory/catalogue.h"
#include "core/theory/symbols.h"
#include "core/util/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace quendel {
namespace {

// --- interval filters ---

TEST(IntervalFilters, OnlyTypesOfFourOrMoreTonesCanOmitSome) {
    // Major Triad has three tones and an unknown name has none, so neither offers filters.
    EXPECT_FALSE(showsIntervalFilters("Major Triad"));
    EXPECT_TRUE(showsIntervalFilters("Augmented add b9"));
    EXPECT_TRUE(showsIntervalFilters("Major 7"));
    EXPECT_TRUE(showsIntervalFilters("Major 9"));
    EXPECT_FALSE(showsIntervalFilters("No Such Chord"));

    EXPECT_EQ(chordTypePitchClasses("Major 9"), (std::vector<int>{0, 2, 4, 7, 11}));
    // Octaves and repeats reduce to one pitch class each.
    EXPECT_EQ(distinctPitchClasses({0, 16, 7, 12, 4, -1}), (std::vector<int>{0, 4, 7, 11}));
    // In the call above, -1 wraps to 11 and the output is sorted. This variant keeps
    // first-appearance order instead, so 16 becomes 4 in second place and the later 12 and 4 are
    // dropped as repeats.
    EXPECT_EQ(distinctPitchClassesInOrder({0, 16, 7, 12, 4}), (std::vector<int>{0, 4, 7}));
}

// Removing keeps the remaining order as given, while adding sorts the whole result. For example,
// {11, 0} plus 4 becomes {0, 4, 11}, but {11, 4, 0} minus 4 stays {11, 0}.
TEST(IntervalFilters, ToggleRemovesInPlaceAndAddsInOrder) {
    EXPECT_EQ(toggleIntervalInFilters({0, 4, 7, 11}, 7), (std::vector<int>{0, 4, 11}));
    EXPECT_EQ(toggleIntervalInFilters({11, 0}, 4), (std::vector<int>{0, 4, 11}));
    EXPECT_EQ(toggleIntervalInFilters({11, 4, 0}, 4), (std::vector<int>{11, 0}));
    EXPECT_EQ(toggleIntervalInFilters({}, 3), (std::vector<int>{3}));
}

// Omissions are the type's intervals missing from the active set, labelled by interval name in
// chordTypeIntervals order. With every tone active, no suffix is added.
TEST(IntervalFilters, OmittedTonesAreNamedInTheTypesIntervalOrder) {
    struct Case {
        std::string type;
        std::vector<int> active;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"Major 7", {0, 4, 7, 11}, "C Major 7"},
        {"Major 7", {0, 4, 11}, "C Major 7 (no P5)"},
        {"Major 7", {0, 11}, "C Major 7 (no M3, no P5)"},
        // b9 is listed after the fifth although it is the lower pitch class.
        {"7b9", {0, 4, 10}, "C 7b9 (no P5, no b9)"},
        {"Major 9", {0, 4, 7, 11}, "C Major 9 (no 9)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(generateFilteredChordName("C", c.type, c.active, chordTypeIntervals(c.type)),
                  c.name)
            << c.type;
}

// The symbols mode defers to getIntervalSymbol. The intervals and none modes both show the
// interval name, with a flat sign for the b9.
TEST(IntervalFilters, CheckBoxLabelsFollowTheDisplayMode) {
    EXPECT_EQ(intervalFilterLabel(1, "7b9", "intervals"), "\u266D9");
    EXPECT_EQ(intervalFilterLabel(1, "7b9", "none"), "\u266D9");
    EXPECT_EQ(intervalFilterLabel(7, "Major 7", "intervals"), "P5");
    EXPECT_EQ(intervalFilterLabel(7, "Major 7", "symbols"), getIntervalSymbol(7, "Major 7"));
    EXPECT_EQ(intervalFilterTooltip("P5"), "Include or exclude the P5 from the search");
}

TEST(IntervalDisplayCycle, CyclesThroughTheThreeModes) {
    EXPECT_EQ(nextIntervalDisplayMode("intervals"), "symbols");
    EXPECT_EQ(nextIntervalDisplayMode("symbols"), "none");
    EXPECT_EQ(nextIntervalDisplayMode("none"), "intervals");
    // An unknown mode shows as Intervals and a press reports intervals, not the next one.
    EXPECT_EQ(intervalDisplayOption("note-symbol").label, "Intervals");
    EXPECT_EQ(nextIntervalDisplayMode("note-symbol"), "intervals");
    EXPECT_EQ(intervalDisplayOption("symbols").icon, "\u266D9");
    EXPECT_EQ(intervalDisplayTooltip("none"), "Current: None. Click to cycle through options.");
}

// --- the search on the frame's record ---

struct Finder : ::testing::Test {
    MemoryStore store;
    std::vector<std::pair<std::string, std::string>> toasts;
    // The frame reports toasts through this lambda, so each message and its kind can be asserted
    // on. It must be declared after store and toasts because members are built in declaration
    // order and the frame uses both.
    AppFrame frame{
        store, [this](const std::string& m, const std::string& t) { toasts.emplace_back(m, t); }};
    // Holds the sink that was active before SetUp, so TearDown can put it back and the capture
    // does not leak into later tests.
    LogSink previousLog;
    std::vector<std::string> logs;

    // The sink is swapped before start so any start-up logging is captured. The chord cache is
    // global and is cleared so each test's searches really run.
    void SetUp() override {
        previousLog = setLogSink([this](const std::string& line) { logs.push_back(line); });
        frame.start();
        clearEntireChordCache();
    }
    void TearDown() override { setLogSink(previousLog); }

    // Mirrors one user search: store the selection, prepare a request from the frame, then run it.
    // A refused preparation returns 0, so callers see the same count for a refusal as for a search
    // that found nothing.
    std::size_t search(const std::string& root, const std::string& type, int perFret = 1) {
        storeChordSelection(frame, root, type, perFret);
        const auto request = prepareChordSearch(frame);
        return request ? runChordSearch(frame, *request) : 0;
    }
    // Returns an empty string when no toast was shown, so tests can compare without checking the
    // size first.
    std::string lastToast() const { return toasts.empty() ? "" : toasts.back().first; }
};

TEST_F(Finder, ASearchStoresEntriesCarryingIdCopedentNameAndType) {
    ASSERT_EQ(search("E", "Major Triad"), 9u);
    const FinderState& s = frame.finderState;
    std::vector<int> frets;
    for (std::size_t i = 0; i < s.chordResults.size(); ++i) {
        const Voicing& v = s.chordResults[i];
        frets.push_back(v.fret);
        ASSERT_TRUE(v.id);
        // Each id must equal resultEntryId for the entry's position and begin with its fret and a
        // dash, which ties ids to the list index at search time.
        EXPECT_EQ(*v.id, resultEntryId(v, i));
        EXPECT_EQ(v.id->rfind(std::to_string(v.fret) + "-", 0), 0u) << *v.id;
        // Each entry keeps a pointer to the copedent it was found on, which the PDF list later
        // uses to tell copedents apart.
        ASSERT_TRUE(v.selectedCopedent);
        EXPECT_EQ(v.selectedCopedent->id, frame.selectedCopedent.id);
        EXPECT_EQ(v.chordName, "E Major Triad");
        EXPECT_EQ(v.selectedChordType, "Major Triad");
    }
    EXPECT_EQ(frets, (std::vector<int>{0, 2, 3, 5, 6, 7, 8, 10, 11}));
    EXPECT_EQ(s.searchQueryDisplay, "E Major Triad");
    // A fresh search resets the filters to all of the type's tones.
    EXPECT_EQ(s.activeIntervalFilters, (std::vector<int>{0, 4, 7}));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(Finder, TheIdRunsTheControlIdsTogether) {
    Voicing v;
    v.fret = 3;
    v.pedalCombo = {"P1", "P2"};
    // The id joins fret, pedals, levers, mechanisms and index with dashes, with each control group
    // run together. An empty group leaves two dashes side by side, as in 10--LKLRKR-M1-0.
    EXPECT_EQ(resultEntryId(v, 4), "3-P1P2---4");
    v.fret = 10;
    v.pedalCombo = {};
    v.leverCombo = {"LKL", "RKR"};
    v.mecCombo = {"M1"};
    EXPECT_EQ(resultEntryId(v, 0), "10--LKLRKR-M1-0");
}

// An equal id is not enough for the PDF list to treat two entries as one, because the chord name
// counts too. So the triad and the seventh can both be listed, and removing one leaves the other.
TEST_F(Finder, TheExportListTellsTwoChordsAtTheSamePlaceApart) {
    // The open E major triad and the open E major 7 share the id 0----0.
    search("E", "Major Triad");
    const Voicing triad = frame.finderState.chordResults.front();
    search("E", "Major 7");
    const Voicing seventh = frame.finderState.chordResults.front();
    ASSERT_EQ(triad.id, seventh.id);
    ASSERT_TRUE(frame.togglePdfSelect(triad));
    EXPECT_TRUE(frame.isInPdfList(triad));
    EXPECT_FALSE(frame.isInPdfList(seventh));
    ASSERT_TRUE(frame.togglePdfSelect(seventh));
    EXPECT_EQ(frame.pdfExportList.size(), 2u);
    ASSERT_TRUE(frame.togglePdfSelect(triad));
    ASSERT_EQ(frame.pdfExportList.size(), 1u);
    EXPECT_EQ(frame.pdfExportList.front().chordName, "E Major 7");
}

// The copedent counts as well: the same id found on another copedent is a separate list entry, and
// adding it leaves the first one listed.
TEST_F(Finder, TheSamePlaceOnAnotherCopedentIsNotTheListedEntry) {
    search("E", "Major Triad");
    const Voicing onE9 = frame.finderState.chordResults.front();
    ASSERT_EQ(onE9.fret, 0);
    ASSERT_TRUE(frame.togglePdfSelect(onE9));

    frame.selectCopedent(DEFAULT_COPEDENTS()[2]); // the twelve-string universal
    search("E", "Major Triad");
    const auto& results = frame.finderState.chordResults;
    const auto same = std::find_if(results.begin(), results.end(),
                                   [&](const Voicing& v) { return v.id == onE9.id; });
    ASSERT_NE(same, results.end()) << "E major sounds open on both";
    EXPECT_FALSE(frame.isInPdfList(*same));
    ASSERT_TRUE(frame.togglePdfSelect(*same));
    ASSERT_EQ(frame.pdfExportList.size(), 2u);
    EXPECT_TRUE(frame.isInPdfList(onE9));
}

// With three per fret over twelve frets the count cannot pass 36. More than 12 shows that some
// fret gave more than one result.
TEST_F(Finder, ThreeResultsPerFretGivesAtMostThreeAtEachFret) {
    const std::size_t count = search("C", "Major Triad", 3);
    EXPECT_GT(count, 12u);
    EXPECT_LE(count, 36u);
    std::map<int, int> perFret;
    for (const Voicing& v : frame.finderState.chordResults)
        ++perFret[v.fret];
    for (const auto& [fret, n] : perFret)
        EXPECT_LE(n, 3) << "fret " << fret;
}

// The narrowed filters left by the previous search are ignored here, and the request carries the
// type's full interval set.
TEST_F(Finder, AChosenChordIsSearchedWithAllItsTones) {
    search("C", "Major 7");
    frame.updateFinder([](FinderState& s) { s.activeIntervalFilters = {0, 11}; });
    storeChordSelection(frame, "C", "Major 7", 1);
    const auto request = prepareChordSearch(frame);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->intervals, (std::vector<int>{0, 4, 7, 11}));
    EXPECT_EQ(request->chordName, "C Major 7");
}

// Refresh searches the frame's current filters rather than the type's tones. The omission suffix
// goes into the query display and into every result's chord name. Removing the third next puts M3
// before P5 because names follow the type's order.
TEST_F(Finder, RefreshSearchesTheActiveFiltersAndNamesTheOmissions) {
    search("C", "Major 7");
    frame.updateFinder([](FinderState& s) {
        s.activeIntervalFilters = toggleIntervalInFilters(s.activeIntervalFilters, 7);
    });
    auto request = prepareRefreshSearch(frame);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->intervals, (std::vector<int>{0, 4, 11}));
    ASSERT_GT(runChordSearch(frame, *request), 0u);
    EXPECT_EQ(frame.finderState.searchQueryDisplay, "C Major 7 (no P5)");
    for (const Voicing& v : frame.finderState.chordResults)
        EXPECT_EQ(v.chordName, "C Major 7 (no P5)");

    frame.updateFinder([](FinderState& s) {
        s.activeIntervalFilters = toggleIntervalInFilters(s.activeIntervalFilters, 4);
    });
    request = prepareRefreshSearch(frame);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->chordName, "C Major 7 (no M3, no P5)");
}

// An empty set would search for nothing, so preparation fails with an error toast and the previous
// results are left in place.
TEST_F(Finder, AnEmptyFilterSetIsRefusedAndTheResultsStay) {
    search("C", "Major 7");
    const std::size_t before = frame.finderState.chordResults.size();
    ASSERT_GT(before, 0u);
    frame.updateFinder([](FinderState& s) { s.activeIntervalFilters.clear(); });
    EXPECT_FALSE(prepareRefreshSearch(frame));
    EXPECT_EQ(lastToast(), EMPTY_FILTERS_MESSAGE);
    EXPECT_EQ(toasts.back().second, "error");
    EXPECT_EQ(frame.finderState.chordResults.size(), before);
}

// The unknown type fails at preparation. The cluster request is built by hand so that
// runChordSearch itself meets an impossible set, and the results then end up empty.
TEST_F(Finder, AnUnknownTypeOrAnImpossibleChordIsReported) {
    storeChordSelection(frame, "C", "No Such Chord", 1);
    EXPECT_FALSE(prepareChordSearch(frame));
    EXPECT_EQ(lastToast(), INVALID_CHORD_TYPE_MESSAGE);

    // Every pitch class at once sounds nowhere on ten strings.
    ChordSearchRequest cluster{"C", "Major 7", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1, "C"};
    EXPECT_EQ(runChordSearch(frame, cluster), 0u);
    EXPECT_EQ(lastToast(), NO_FULL_CHORD_MESSAGE);
    EXPECT_EQ(toasts.back().second, "error");
    EXPECT_TRUE(frame.finderState.chordResults.empty());
}

// FinderChangeWatch compares the frame with what it last saw. Each check that finds a change
// returns true once and resets the finder record, putting the filters back to the type's full set
// and clearing the results. A repeat check with nothing new returns false.
TEST_F(Finder, ChangingTheCopedentOrTypeWhileShownResetsTheRecord) {
    FinderChangeWatch watch(frame);
    search("C", "Major 7");
    // The type changed since the watch looked: filters back to all tones, results cleared.
    frame.updateFinder([](FinderState& s) { s.activeIntervalFilters = {0, 4}; });
    EXPECT_TRUE(watch.check(frame));
    EXPECT_EQ(frame.finderState.activeIntervalFilters, (std::vector<int>{0, 4, 7, 11}));
    EXPECT_TRUE(frame.finderState.chordResults.empty());
    EXPECT_FALSE(watch.check(frame));

    search("C", "Major 7");
    // The watch has already caught up with the type, so a fresh search of the same type is not a
    // change.
    EXPECT_FALSE(watch.check(frame));
    const std::string before = frame.selectedCopedent.id;
    ASSERT_GT(chordCache().size(), 0u);
    frame.selectCopedent(DEFAULT_COPEDENTS()[1]);
    EXPECT_TRUE(watch.check(frame));
    EXPECT_TRUE(frame.finderState.chordResults.empty());
    EXPECT_EQ(frame.finderState.searchQueryDisplay, "");
    EXPECT_EQ(chordCache().size(), 0u); // the previous copedent's searches are dropped
    EXPECT_NE(before, frame.selectedCopedent.id);
}

// The watch takes its first snapshot when constructed, so a copedent switch made earlier counts as
// the starting point and the results stay.
TEST_F(Finder, ChangesMadeBeforeTheWatchLookedAreNotNoticed) {
    search("C", "Major 7");
    frame.selectCopedent(DEFAULT_COPEDENTS()[1]); // while another mode was shown
    FinderChangeWatch watch(frame);
    EXPECT_FALSE(watch.check(frame));
    EXPECT_FALSE(frame.finderState.chordResults.empty());
}

// The search text and count appear only when the count is above zero and the query is not empty.
TEST_F(Finder, ResultsTitleNamesTheSearchOnlyWithResults) {
    EXPECT_EQ(chordResultsTitle("C Major 7 (no P5)", 12),
              "Chord Results for C Major 7 (no P5) - 12 found");
    EXPECT_EQ(chordResultsTitle("C Major 7", 0), "Chord Results");
    EXPECT_EQ(chordResultsTitle("", 3), "Chord Results");
}

// Favourites are stored per copedent id, and the first addition creates a list named after the
// copedent with " Favorites" appended. With writes failing, the toggle returns false and shows an
// error toast instead of the success message.
TEST_F(Finder, FavouritesAreAddedAndRemovedWithTheirMessages) {
    search("E", "Major Triad");
    const Voicing v = frame.finderState.chordResults.at(1);
    ASSERT_FALSE(isFinderFavorite(store, frame.selectedCopedent.id, v));

    EXPECT_TRUE(toggleFinderFavorite(frame, v, false));
    EXPECT_EQ(lastToast(), "Chord added to favorites");
    EXPECT_TRUE(isFinderFavorite(store, frame.selectedCopedent.id, v));
    const auto list = loadFavoriteChordList(store, frame.selectedCopedent.id);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->metadata.name, frame.selectedCopedent.name + " Favorites");

    EXPECT_TRUE(toggleFinderFavorite(frame, v, true));
    EXPECT_EQ(lastToast(), "Chord removed from favorites");
    EXPECT_FALSE(isFinderFavorite(store, frame.selectedCopedent.id, v));

    store.setFailWrites(true);
    EXPECT_FALSE(toggleFinderFavorite(frame, v, false));
    EXPECT_EQ(lastToast(), "Failed to add favorite");
    EXPECT_EQ(toasts.back().second, "error");
    EXPECT_EQ(deleteFavoriteQuestion("E Major Triad"),
              "Are you sure you want to delete \"E Major Triad\" from favorites?");
}

// The hand-off switches to the scale finder with the root, the scales fitting the full type, the
// first of them selected, and the filtered chord name as context. For a type with no scales, the
// app stays in the finder and shows an info toast.
TEST_F(Finder, FindScalesHandsTheTypesScalesToTheScaleFinder) {
    search("D", "Major 7");
    frame.updateFinder([](FinderState& s) { s.activeIntervalFilters = {0, 4, 11}; });
    findScalesForChordType(frame);
    EXPECT_EQ(frame.appMode, kModeScaleFinder);
    const ScaleFinderState& sf = frame.scaleFinderState;
    EXPECT_EQ(sf.selectedRoot, "D");
    ASSERT_TRUE(sf.filteredScales);
    // The full type decides the scales: every one holds the fifth although it is filtered out.
    for (const auto& name : *sf.filteredScales)
        EXPECT_TRUE(findScale(name)->intervals.contains(7)) << name;
    EXPECT_EQ(sf.selectedScale, sf.filteredScales->front());
    EXPECT_EQ(sf.contextChord, "D Major 7 (no P5)");

    frame.switchMode(kModeFinder);
    storeChordSelection(frame, "C", "No Such Chord", 1);
    findScalesForChordType(frame);
    EXPECT_EQ(lastToast(), NO_CHORD_SCALES_MESSAGE);
    EXPECT_EQ(toasts.back().second, "info");
    EXPECT_EQ(frame.appMode, kModeFinder);
}

// --- sorting ---

// A result with `controls` engaged pedals and `played` played strings of ten.
Voicing entry(int fret, int controls, int played, int block = 3, int usable = 4, int ease = 1) {
    Voicing v;
    v.fret = fret;
    for (int i = 1; i <= controls; ++i)
        v.pedalCombo.push_back("P" + std::to_string(i));
    for (int s = 1; s <= 10; ++s) {
        StringNote n;
        n.stringId = s;
        n.isPlayedInVoicing = s <= played;
        v.notes.push_back(n);
    }
    v.score = {block, usable, ease};
    // The id packs fret, controls, played strings and block so the sort tests can read the
    // expected order straight from the ids. Usable strings and ease are left out, so rows
    // differing only there share an id.
    v.id = std::to_string(fret) + "/" + std::to_string(controls) + "/" + std::to_string(played) +
           "/" + std::to_string(block);
    return v;
}

std::vector<std::string> ids(const std::vector<Voicing>& voicings) {
    std::vector<std::string> out;
    for (const auto& v : voicings)
        out.push_back(*v.id);
    return out;
}

// Easiness is pedals divided by played strings, so 2 over 4 gives 0.5. With no played strings, 999
// is returned instead of dividing, which sorts after any real ratio when the easiest come first.
TEST(ResultSorting, EasinessIsControlsPerPlayedNote) {
    EXPECT_DOUBLE_EQ(easinessScore(entry(0, 0, 4)), 0.0);
    EXPECT_DOUBLE_EQ(easinessScore(entry(0, 2, 4)), 0.5);
    EXPECT_DOUBLE_EQ(easinessScore(entry(0, 2, 0)), 999.0);
}

TEST(ResultSorting, TheThreeOrdersWithTheirTieRules) {
    // Search order: fret 7 (0.5), fret 2 (0.5), fret 5 (0.0), fret 2 (1/3), fret 2 (0.5, block 5).
    const std::vector<Voicing> results = {entry(7, 2, 4), entry(2, 2, 4, 2), entry(5, 0, 3),
                                          entry(2, 1, 3, 4, 3), entry(2, 2, 4, 5)};
    // Marks nothing as a favourite, showing the favourites order with no favourites present.
    const auto none = [](const Voicing&) { return false; };

    // Easiest first; equal scores by fret; equal fret and score keep search order.
    EXPECT_EQ(ids(applySorting(results, "easiness", none)),
              (std::vector<std::string>{"5/0/3/3", "2/1/3/4", "2/2/4/2", "2/2/4/5", "7/2/4/3"}));
    // An unknown order sorts as easiness.
    EXPECT_EQ(ids(applySorting(results, "bogus", none)),
              ids(applySorting(results, "easiness", none)));
    // By fret, then the longer block of adjacent strings.
    EXPECT_EQ(ids(applySorting(results, "frets", none)),
              (std::vector<std::string>{"2/2/4/5", "2/1/3/4", "2/2/4/2", "5/0/3/3", "7/2/4/3"}));
    // Without favourites: easiness without the fret tie-break, equal scores in search order.
    EXPECT_EQ(ids(applySorting(results, "favorites", none)),
              (std::vector<std::string>{"5/0/3/3", "2/1/3/4", "7/2/4/3", "2/2/4/2", "2/2/4/5"}));
    // Favourites first, each group by easiness.
    const auto fret2WithTwo = [](const Voicing& v) {
        return v.fret == 2 && v.pedalCombo.size() == 2;
    };
    // Both fret-2 entries with two pedals are favourites, so they lead, kept in search order
    // because their 0.5 ties without a fret tie-break. The rest follow by easiness: 0, then 1/3,
    // then 0.5.
    EXPECT_EQ(ids(applySorting(results, "favorites", fret2WithTwo)),
              (std::vector<std::string>{"2/2/4/2", "2/2/4/5", "5/0/3/3", "2/1/3/4", "7/2/4/3"}));
    EXPECT_TRUE(applySorting({}, "frets", none).empty());
}

// Three entries share a fret and a block. The one with five usable strings leads even though its
// ease is 9, and the remaining two are ordered by lower easeOfPlay, ignoring their pedal counts.
TEST(ResultSorting, FretTiesFallToUsableStringsThenEaseOfPlay) {
    const std::vector<Voicing> results = {entry(3, 1, 4, 3, 4, 2), entry(3, 1, 4, 3, 5, 9),
                                          entry(3, 2, 4, 3, 4, 1)};
    const auto sorted = applySorting(results, "frets", [](const Voicing&) { return false; });
    EXPECT_EQ(sorted[0].score.usableStrings, 5);
    EXPECT_EQ(sorted[1].score.easeOfPlay, 1);
    EXPECT_EQ(sorted[2].score.easeOfPlay, 2);
}

// Unknown stored values read as easiness, and sortOption also names them Easiness. A failed save
// logs exactly one line and leaves the stored value unchanged, so the next load still returns
// frets.
TEST(ResultSorting, TheStoredPreferenceFallsBackToEasiness) {
    MemoryStore store;
    EXPECT_EQ(loadSortPreference(store), "easiness");
    store.set(SORT_PREFERENCE_KEY, "alphabetical");
    EXPECT_EQ(loadSortPreference(store), "easiness");
    saveSortPreference(store, "frets");
    EXPECT_EQ(store.get(SORT_PREFERENCE_KEY), "frets");
    EXPECT_EQ(loadSortPreference(store), "frets");
    EXPECT_EQ(sortOption("favorites").displayName, "Favorites");
    EXPECT_EQ(sortOption("alphabetical").displayName, "Easiness");

    std::vector<std::string> logs;
    const LogSink previous = setLogSink([&](const std::string& line) { logs.push_back(line); });
    store.setFailWrites(true);
    saveSortPreference(store, "favorites");
    setLogSink(previous);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind("Error saving sort preference:", 0), 0u);
    EXPECT_EQ(loadSortPreference(store), "frets");
}

TEST_F(Finder, FavouritesSortFirstForTheCurrentCopedent) {
    search("E", "Major Triad");
    const std::vector<Voicing>& results = frame.finderState.chordResults;
    // The last entry under easiness is starred so that a favourites-first order must visibly move
    // its shape.
    const Voicing last = applySorting(results, "easiness", store, frame.selectedCopedent.id).back();
    ASSERT_TRUE(toggleFinderFavorite(frame, last, false));
    const auto sorted = applySorting(results, "favorites", store, frame.selectedCopedent.id);
    // Every result with the starred shape comes first, whatever its fret.
    EXPECT_EQ(sorted.front().pedalCombo, last.pedalCombo);
    EXPECT_EQ(sorted.front().leverCombo, last.leverCombo);
    // Gives one flag per result in the sorted order; favourites are looked up under the given
    // copedent id.
    const auto marks = favoriteMarks(store, frame.selectedCopedent.id, sorted);
    EXPECT_TRUE(marks.front());
    // Another copedent's favourites are its own.
    EXPECT_FALSE(favoriteMarks(store, "default-other", sorted).front());
}

} // namespace
} // namespace quendel
