#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/visualizer/fretboard_card.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The Chord Finder: the player names a chord and sees every way to play it on the selected
// copedent. These operations work on the frame's Chord Finder record; the view only draws the
// record and forwards the player's actions here.

inline constexpr std::string_view INVALID_CHORD_TYPE_MESSAGE = "Invalid chord type selected.";
inline constexpr std::string_view NO_FULL_CHORD_MESSAGE =
    "Impossible full Chord in this copedent. Filter intervals to see options.";
inline constexpr std::string_view EMPTY_FILTERS_MESSAGE =
    "Please select at least one interval to search for.";
inline constexpr std::string_view NO_CHORD_SCALES_MESSAGE =
    "No common scales found containing all notes of this chord.";
inline constexpr std::string_view FAVORITE_ERROR_MESSAGE = "Error updating favorite status";

// Pauses before a search, so that the screen shows the new state first: after the chord is
// chosen, then right before the search itself.
inline constexpr int SELECTION_SEARCH_DELAY_MS = 100;
inline constexpr int SEARCH_REPAINT_DELAY_MS = 10;

// A voicing search ready to run on the selected copedent.
struct ChordSearchRequest {
    std::string root;           // note name without octave
    std::string chordType;      // key of the chord-type catalogue
    std::vector<int> intervals; // pitch classes to find, ascending
    int resultsPerFret = 1;
    std::string chordName; // the filtered chord name (ASCII)
    bool operator==(const ChordSearchRequest&) const = default;
};

// A chord chosen in the selection dialog: stores root, type and results per fret.
void storeChordSelection(AppFrame& frame, const std::string& root, const std::string& chordType,
                         int resultsPerFret);

// The search for the stored chord with all of its tones (earlier filter choices are not
// reused). Nothing, after an error toast, when the type has no tones.
std::optional<ChordSearchRequest> prepareChordSearch(AppFrame& frame);

// The search for the stored chord with the active filters. Nothing, after an error toast, when
// no filter is active.
std::optional<ChordSearchRequest> prepareRefreshSearch(AppFrame& frame);

// Searches the selected copedent (through the search cache) with the root in octave 4 and
// stores the results, the search's name and its filters in the record. Tells the player when
// nothing was found. Answers the number of results.
std::size_t runChordSearch(AppFrame& frame, const ChordSearchRequest& request);

// The id of a result: fret, pedal ids, lever ids, mechanism ids (each run together) and the
// position in the search output, joined by "-" ("3-P1P2---4").
std::string resultEntryId(const Voicing& voicing, std::size_t index);

// The search's voicings as result entries: with their id, the copedent searched, the chord name
// and the chord type.
std::vector<Voicing> makeResultEntries(std::vector<Voicing> voicings,
                                       const std::shared_ptr<const Copedent>& copedent,
                                       const std::string& chordName, const std::string& chordType);

// Notices, while the view is shown, that the copedent or the chord type changed since it last
// looked. Then the previous copedent's cached searches are dropped (when the copedent changed),
// all tones of the current type become active and the results are cleared. Changes made while
// the view was not shown are not noticed: results found on another copedent stay listed.
class FinderChangeWatch {
public:
    explicit FinderChangeWatch(const AppFrame& frame);

    // Answers true when it reset the record.
    bool check(AppFrame& frame);

private:
    std::string copedentId_;
    std::string chordType_;
};

// "Chord Results for {name} - {count} found" when there are results of a named search,
// otherwise "Chord Results". ASCII.
std::string chordResultsTitle(std::string_view searchQueryDisplay, std::size_t count);

// --- favourites ---

// The copedent a new favourites list is named after.
FavoriteCopedentInfo favoriteCopedentInfo(const Copedent& copedent);

bool isFinderFavorite(const KeyValueStore& store, const std::string& copedentId,
                      const Voicing& voicing);

// "Are you sure you want to delete "{chordName}" from favorites?"
std::string deleteFavoriteQuestion(std::string_view chordName);
inline constexpr std::string_view DELETE_FAVORITE_TITLE = "Delete Favorite Chord";
inline constexpr std::string_view DELETE_FAVORITE_WARNING =
    "This will permanently remove its customizations and cannot be undone.";

// Adds the voicing to the selected copedent's favourites, or removes it when `wasFavorite`
// (the view asks for confirmation first), and tells the player how it went. Answers true when
// the favourites changed.
bool toggleFinderFavorite(AppFrame& frame, const Voicing& voicing, bool wasFavorite);

// --- scales ---

// The scales holding every tone of the selected chord type (its full interval list, whatever
// the filters), named after the current filtered chord; nothing when no scale holds them.
std::optional<ScaleHandOff> findChordTypeScales(const FinderState& state);

// The results header's "Find Scales": hands the scales to the Scale Finder, or tells the player
// that none was found.
void findScalesForChordType(AppFrame& frame);

} // namespace quendel
