/*
 * Keeps the Chord Finder's record on the AppFrame: storing the chosen chord, preparing a search
 * request, running it through the voicing cache and storing the results, resetting on copedent or
 * chord-type changes, toggling favourites and handing chord scales to the Scale Finder. A search
 * is prepared by prepareChordSearch (every tone of the type) or by prepareRefreshSearch (the
 * active filters). It is then passed to runChordSearch, which also writes the request's intervals
 * back as the active filters. Record changes go through frame.updateFinder. Failures are shown
 * with frame.toast, and the functions answer nullopt, 0 or false.
 */
#include "core/finder/chord_finder.h"

#include "core/engine/chord_cache.h"
#include "core/engine/scale_search.h"
#include "core/finder/interval_filters.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <algorithm>
#include <exception>

namespace quendel {

namespace {} // namespace

void storeChordSelection(AppFrame& frame, const std::string& root, const std::string& chordType,
                         int resultsPerFret) {
    // All three fields are written in one update; nothing is searched here.
    frame.updateFinder([&](FinderState& state) {
        state.selectedRootNote = root;
        state.selectedChordType = chordType;
        state.resultsPerFret = resultsPerFret;
    });
}

std::optional<ChordSearchRequest> prepareChordSearch(AppFrame& frame) {
    const FinderState& state = frame.finderState;
    const std::vector<int> intervals = chordTypeIntervals(state.selectedChordType);
    // Duplicate pitch classes are merged and sorted, so intervals 0 and 12 give the single class
    // 0. An unknown type has no intervals and so leads to the error toast.
    std::vector<int> classes = distinctPitchClasses(intervals);
    if (classes.empty()) {
        frame.toast(std::string(INVALID_CHORD_TYPE_MESSAGE), "error");
        return std::nullopt;
    }
    ChordSearchRequest request;
    request.root = state.selectedRootNote;
    request.chordType = state.selectedChordType;
    request.resultsPerFret = state.resultsPerFret;
    // The active filters passed here are the full class list, so the name is only root and type
    // with no omissions.
    request.chordName =
        generateFilteredChordName(request.root, request.chordType, classes, intervals);
    request.intervals = std::move(classes);
    return request;
}

std::optional<ChordSearchRequest> prepareRefreshSearch(AppFrame& frame) {
    const FinderState& state = frame.finderState;
    if (state.activeIntervalFilters.empty()) {
        frame.toast(std::string(EMPTY_FILTERS_MESSAGE), "error");
        return std::nullopt;
    }
    ChordSearchRequest request;
    request.root = state.selectedRootNote;
    request.chordType = state.selectedChordType;
    request.resultsPerFret = state.resultsPerFret;
    request.intervals = state.activeIntervalFilters;
    // Sorted so that request.intervals stays ascending whatever order the record holds.
    std::sort(request.intervals.begin(), request.intervals.end());
    request.chordName = generateFilteredChordName(
        request.root, request.chordType, request.intervals, chordTypeIntervals(request.chordType));
    return request;
}

std::size_t runChordSearch(AppFrame& frame, const ChordSearchRequest& request) {
    // The copedent is copied once into a shared pointer, so every result entry refers to the
    // copedent as it was when searched.
    auto copedent = std::make_shared<const Copedent>(frame.selectedCopedent);
    std::vector<Voicing> found;
    try {
        // The root is given octave 4: 'C' becomes 'C4'.
        found = findChordVoicingsWithCache(*copedent, request.root + "4", request.intervals,
                                           request.resultsPerFret);
    } catch (const std::exception& error) {
        // A custom copedent with an unreadable note, or a root that is not a note.
        logMessage(std::string("ChordFinder: search failed: ") + error.what());
        frame.toast(error.what(), "error");
        // On failure the record keeps its previous results, query display and filters.
        return 0;
    }
    std::vector<Voicing> entries =
        makeResultEntries(std::move(found), copedent, request.chordName, request.chordType);
    const std::size_t count = entries.size();
    frame.updateFinder([&](FinderState& state) {
        state.chordResults = std::move(entries);
        state.searchQueryDisplay = request.chordName;
        // Writing the request's intervals back means a full search replaces whatever filters were
        // active before.
        state.activeIntervalFilters = request.intervals;
    });
    // Zero results still replace the old list and set the query display. chordResultsTitle then
    // shows the plain title because the count is 0.
    if (count == 0) frame.toast(std::string(NO_FULL_CHORD_MESSAGE), "error");
    return count;
}

std::string resultEntryId(const Voicing& voicing, std::size_t index) {
    // The trailing index keeps ids distinct when two voicings share the same fret and combos.
    return std::to_string(voicing.fret) + "-" + concatenated(voicing.pedalCombo) + "-" +
           concatenated(voicing.leverCombo) + "-" + concatenated(voicing.mecCombo) + "-" +
           std::to_string(index);
}

std::vector<Voicing> makeResultEntries(std::vector<Voicing> voicings,
                                       const std::shared_ptr<const Copedent>& copedent,
                                       const std::string& chordName, const std::string& chordType) {
    for (std::size_t i = 0; i < voicings.size(); ++i) {
        Voicing& v = voicings[i];
        // The index is the position in this search's output, so an id is unique only within one
        // result list.
        v.id = resultEntryId(v, i);
        v.selectedCopedent = copedent;
        v.chordName = chordName;
        v.selectedChordType = chordType;
    }
    return voicings;
}

FinderChangeWatch::FinderChangeWatch(const AppFrame& frame)
    : copedentId_(frame.selectedCopedent.id), chordType_(frame.finderState.selectedChordType) {}

bool FinderChangeWatch::check(AppFrame& frame) {
    const std::string copedentId = frame.selectedCopedent.id;
    const std::string chordType = frame.finderState.selectedChordType;
    // Nothing is reset unless the copedent id or the chord type differs from what the watch last
    // stored.
    if (copedentId == copedentId_ && chordType == chordType_) return false;
    const std::string previousCopedent = copedentId_;
    // Taken before the record changes, so the change notice this causes finds nothing new.
    copedentId_ = copedentId;
    chordType_ = chordType;
    // Only the copedent left behind loses its cached searches, and only when the id changed. A
    // change of chord type alone keeps the cache.
    if (copedentId != previousCopedent) clearChordCacheForCopedent(previousCopedent);
    frame.updateFinder([&](FinderState& state) {
        // The filters become every pitch class of the new type, sorted. An unknown type leaves no
        // filter active.
        state.activeIntervalFilters = chordTypePitchClasses(chordType);
        state.chordResults.clear();
        state.searchQueryDisplay.clear();
    });
    return true;
}

std::string chordResultsTitle(std::string_view searchQueryDisplay, std::size_t count) {
    // A count of zero or an empty query display gives the plain title.
    if (count == 0 || searchQueryDisplay.empty()) return "Chord Results";
    return "Chord Results for " + std::string(searchQueryDisplay) + " - " + std::to_string(count) +
           " found";
}

FavoriteCopedentInfo favoriteCopedentInfo(const Copedent& copedent) {
    // The copedent's name fills both fields of the info.
    return {copedent.name, copedent.name};
}

bool isFinderFavorite(const KeyValueStore& store, const std::string& copedentId,
                      const Voicing& voicing) {
    return isFavoriteChord(store, copedentId, FavoriteChordData::fromVoicing(voicing));
}

std::string deleteFavoriteQuestion(std::string_view chordName) {
    return "Are you sure you want to delete \"" + std::string(chordName) + "\" from favorites?";
}

bool toggleFinderFavorite(AppFrame& frame, const Voicing& voicing, bool wasFavorite) {
    try {
        const FavoriteToggleResult result = toggleFavoriteStatus(
            frame.store(), frame.selectedCopedent.id, FavoriteChordData::fromVoicing(voicing),
            favoriteCopedentInfo(frame.selectedCopedent));
        // The action text decides the wording. When it is neither 'removed' nor 'added', the
        // caller's wasFavorite picks it: an empty action with wasFavorite true reads as a removal.
        const bool removed =
            result.action == "removed" || (result.action != "added" && wasFavorite);
        if (result.success) {
            frame.toast(std::string("Chord ") + (removed ? "removed from" : "added to") +
                            " favorites",
                        "success");
            // True only when the toggle reported success. A reported failure and a thrown error
            // both answer false.
            return true;
        }
        frame.toast(std::string("Failed to ") + (removed ? "remove" : "add") + " favorite",
                    "error");
    } catch (const std::exception& error) {
        logMessage(std::string("ChordFinder: error updating favorite status: ") + error.what());
        frame.toast(std::string(FAVORITE_ERROR_MESSAGE), "error");
    }
    return false;
}

std::optional<ScaleHandOff> findChordTypeScales(const FinderState& state) {
    // The scales are found from the type's full interval list, unfiltered, while the chord name
    // below reflects the active filters.
    const std::vector<int> intervals = chordTypeIntervals(state.selectedChordType);
    if (intervals.empty()) return std::nullopt;
    std::vector<std::string> scales = findScalesForChord(intervals);
    if (scales.empty()) return std::nullopt;
    ScaleHandOff handOff;
    handOff.rootNote = state.selectedRootNote;
    handOff.scales = std::move(scales);
    handOff.chordName = generateFilteredChordName(state.selectedRootNote, state.selectedChordType,
                                                  state.activeIntervalFilters, intervals);
    return handOff;
}

void findScalesForChordType(AppFrame& frame) {
    const auto handOff = findChordTypeScales(frame.finderState);
    if (!handOff) {
        frame.toast(std::string(NO_CHORD_SCALES_MESSAGE), "info");
        return;
    }
    frame.handleFindScales(handOff->rootNote, handOff->scales, handOff->chordName);
}

} // namespace quendel
