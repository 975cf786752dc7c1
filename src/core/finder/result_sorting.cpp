/*
 * Orders chord results for display under one of three named orders, and reads and writes the
 * chosen order in a key-value store. Both applySorting overloads reduce favourite status to one
 * bool per entry and hand it to sortResults. sortResults computes each entry's easiness once,
 * stable-sorts small keyed records, then moves the voicings into their new order. Favourite marks
 * are gathered only when the option resolves to "favorites". Store failures here are logged, not
 * thrown.
 */
#include "core/finder/result_sorting.h"

#include "core/favorites/favorites.h"
#include "core/util/log.h"

#include <algorithm>
#include <exception>

namespace quendel {

// Linear search over the three options; an unmatched value falls back to the first entry,
// easiness.
const SortOption& sortOption(std::string_view value) {
    for (const auto& option : SORT_OPTIONS)
        if (option.value == value) return option;
    return SORT_OPTIONS.front();
}

double easinessScore(const Voicing& voicing) {
    const auto played = std::count_if(voicing.notes.begin(), voicing.notes.end(),
                                      [](const StringNote& n) { return n.isPlayedInVoicing; });
    // A voicing with no played notes gets 999, so it sorts far behind playable ones under
    // easiness.
    if (played == 0) return 999;
    const auto controls =
        voicing.pedalCombo.size() + voicing.leverCombo.size() + voicing.mecCombo.size();
    // Two pedals and one lever over four played notes give 3/4 = 0.75.
    return double(controls) / double(played);
}

namespace {

// `favorites` marks each entry; it is only read for the "favorites" order.
std::vector<Voicing> sortResults(std::vector<Voicing> results, std::string_view option,
                                 const std::vector<bool>& favorites) {
    if (results.empty()) return results;

    // Sort keys are computed once per entry; the entries move only at the end.
    struct Keyed {
        std::size_t index;
        double easiness;
        bool favorite;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(results.size());
    // The option is resolved first, so unknown values take the easiness branch below.
    const std::string_view order = sortOption(option).value;
    for (std::size_t i = 0; i < results.size(); ++i)
        keyed.push_back({i, easinessScore(results[i]), i < favorites.size() && favorites[i]});

    auto byEasinessThenFret = [&](const Keyed& a, const Keyed& b) {
        if (a.easiness != b.easiness) return a.easiness < b.easiness;
        // Equal easiness falls back to the lower fret; full ties keep search order through the
        // stable sort.
        return results[a.index].fret < results[b.index].fret;
    };
    auto byFrets = [&](const Keyed& a, const Keyed& b) {
        const Voicing& x = results[a.index];
        const Voicing& y = results[b.index];
        if (x.fret != y.fret) return x.fret < y.fret;
        // After fret, a larger largestBlockSize and then more usableStrings come first, the
        // reverse direction from fret and easeOfPlay.
        if (x.score.largestBlockSize != y.score.largestBlockSize)
            return x.score.largestBlockSize > y.score.largestBlockSize;
        if (x.score.usableStrings != y.score.usableStrings)
            return x.score.usableStrings > y.score.usableStrings;
        return x.score.easeOfPlay < y.score.easeOfPlay;
    };
    auto byFavoritesThenEasiness = [](const Keyed& a, const Keyed& b) {
        // True sorts before false, so favourites lead; within each group only easiness decides.
        if (a.favorite != b.favorite) return a.favorite;
        return a.easiness < b.easiness;
    };

    if (order == "frets")
        std::stable_sort(keyed.begin(), keyed.end(), byFrets);
    else if (order == "favorites")
        std::stable_sort(keyed.begin(), keyed.end(), byFavoritesThenEasiness);
    else
        std::stable_sort(keyed.begin(), keyed.end(), byEasinessThenFret);

    std::vector<Voicing> sorted;
    sorted.reserve(results.size());
    // Each index appears once in keyed, so each result is moved exactly once.
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(results[k.index]));
    return sorted;
}

} // namespace

std::vector<Voicing> applySorting(std::vector<Voicing> results, std::string_view option,
                                  const FavoritePredicate& isFavorite) {
    std::vector<bool> marks;
    // The predicate is called only when it is set and the order is favorites, so the other orders
    // make no lookups.
    if (isFavorite && sortOption(option).value == "favorites")
        for (const Voicing& v : results)
            marks.push_back(isFavorite(v));
    return sortResults(std::move(results), option, marks);
}

std::vector<bool> favoriteMarks(const KeyValueStore& store, const std::string& copedentId,
                                const std::vector<Voicing>& voicings) {
    // Starts all false, so a missing or empty list, or an exception part way through the loop,
    // leaves the remaining entries unmarked.
    std::vector<bool> marks(voicings.size(), false);
    try {
        const auto list = loadFavoriteChordList(store, copedentId);
        if (!list || list->favorites.empty()) return marks;
        for (std::size_t i = 0; i < voicings.size(); ++i)
            marks[i] =
                list->find(favoriteIdFor(FavoriteChordData::fromVoicing(voicings[i]))) != nullptr;
    } catch (const std::exception& error) {
        logMessage(std::string("ChordFinder: cannot read favourites: ") + error.what());
    }
    return marks;
}

std::vector<Voicing> applySorting(std::vector<Voicing> results, std::string_view option,
                                  const KeyValueStore& store, const std::string& copedentId) {
    std::vector<bool> marks;
    // Skips the store read for empty results and for every order other than favorites.
    if (!results.empty() && sortOption(option).value == "favorites")
        marks = favoriteMarks(store, copedentId, results);
    return sortResults(std::move(results), option, marks);
}

std::string loadSortPreference(const KeyValueStore& store) {
    try {
        // A stored value is passed through sortOption, so an unknown stored string comes back as
        // easiness.
        if (auto stored = store.get(SORT_PREFERENCE_KEY))
            return std::string(sortOption(*stored).value);
    } catch (const std::exception& error) {
        logMessage(std::string("Error loading sort preference: ") + error.what());
    }
    return std::string(DEFAULT_SORT_OPTION);
}

void saveSortPreference(KeyValueStore& store, std::string_view option) {
    try {
        const StoreResult result = store.set(SORT_PREFERENCE_KEY, std::string(option));
        // A refused write and an exception both end in a log line only; the caller is not told.
        if (!result.success) logMessage("Error saving sort preference: " + result.error);
    } catch (const std::exception& error) {
        logMessage(std::string("Error saving sort preference: ") + error.what());
    }
}

} // namespace quendel
