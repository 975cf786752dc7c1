#pragma once

#include "core/engine/voicing.h"
#include "core/store/key_value_store.h"
#include "core/util/json.h"

#include <optional>
#include <string>
#include <vector>

namespace quendel {

inline constexpr const char* FAVORITE_CHORD_STORAGE_KEY = "favoriteChords";
inline constexpr const char* FAVORITE_CHORD_VERSION = "1.0";
inline constexpr std::size_t kMaxCustomizations = 5;

// A named set of muted strings saved with a favourite. Id 0 is the default voicing, never stored.
struct Customization {
    int id = 0;
    std::string name;
    std::string description;
    Json colorStates = Json::object(); // string number -> {originalState, currentState}
    std::vector<int> mutedStrings;
    std::string dateCreated;
    bool isActive = true;
    bool isDefault = false; // only the default entry
    Json raw;               // the record as read; unknown fields stay
};

// A favourite chord shape of one copedent: a chord type with a control combination, independent
// of root and fret.
struct FavoriteChord {
    std::string id;
    std::string chordType;
    std::vector<std::string> pedalCombo;
    std::vector<std::string> leverCombo;
    std::vector<std::string> mecCombo;
    std::vector<int> stringsUsed;
    Json intervalFilters = Json::array();
    std::string filteredChordName;
    Json colorStates = Json::object();
    std::string dateAdded;
    std::string userNotes;
    std::optional<std::string> dateModified;
    std::optional<std::vector<Customization>> customizations;
    std::optional<bool> hasCustomizations;
    std::optional<int> customizationCount;
    std::optional<int> currentCustomization; // 0 = the default voicing
    std::optional<std::string> version;      // "2.0" once a customization was saved
    std::optional<std::string> lastModified;
    Json raw;
};

struct FavoriteListMetadata {
    std::string name;
    std::string description;
    std::string author;
    std::string dateCreated;
    std::string lastModified;
    int totalCount = 0;
    Json raw;
};

// The favourites of one copedent. A list started by a file import carries only its favourites
// and metadata.
struct FavoriteList {
    std::optional<std::string> copedentId;
    std::optional<std::string> copedentName;
    std::optional<bool> isActive;
    std::vector<FavoriteChord> favorites;
    FavoriteListMetadata metadata;
    std::optional<std::string> version;
    Json raw;

    const FavoriteChord* find(const std::string& favoriteId) const;
};

// What a result card or tablature chord hands over when it is starred.
struct FavoriteChordData {
    std::optional<std::string> selectedChordType;
    std::optional<std::string> chordName;
    std::vector<std::string> pedalCombo;
    std::vector<std::string> leverCombo;
    std::vector<std::string> mecCombo;
    std::vector<int> stringsUsed;
    Json intervalFilters; // null when the chord has none
    Json colorStates;     // null when the chord has none

    // The voicing's type, name and combinations; `intervalFilters`, `colorStates` and
    // `stringsUsed` come from the fields a view attached to it.
    static FavoriteChordData fromVoicing(const Voicing& voicing);
};

// Names a new favourites list: the copedent's `name`, else `copedentName`, else "Copedent {id}".
struct FavoriteCopedentInfo {
    std::string name;
    std::string copedentName;
};

Json toJson(const Customization& customization);
Json toJson(const FavoriteChord& favorite);
Json toJson(const FavoriteList& list);
// Readers answer nothing (and set `error`) when the value does not have the record's shape.
std::optional<Customization> customizationFromJson(const Json& value, std::string* error = nullptr);
std::optional<FavoriteChord> favoriteChordFromJson(const Json& value, std::string* error = nullptr);
std::optional<FavoriteList> favoriteListFromJson(const Json& value, std::string* error = nullptr);

// The root-independent chord type: the selected type, else the chord name without its root,
// else "Unknown".
std::string favoriteChordType(const FavoriteChordData& data);
std::string favoriteIdFor(const FavoriteChordData& data);
// A new favourite record for the chord, dated now.
FavoriteChord buildFavoriteChord(const FavoriteChordData& data);

// --- storage: every operation reads the whole map, changes it and writes it back ---

// The whole map (copedent id -> list) as stored; an empty map when missing or unreadable.
Json loadAllFavoriteChordCollections(const KeyValueStore& store);
bool saveAllFavoriteChordCollections(KeyValueStore& store, const Json& collections);
std::optional<FavoriteList> loadFavoriteChordList(const KeyValueStore& store,
                                                  const std::string& copedentId);
// Stamps `lastModified` and `totalCount` and stores the list under the copedent.
bool saveFavoriteChordList(KeyValueStore& store, const std::string& copedentId, FavoriteList list);
// Starts the list when needed. A favourite with the same id is updated in place: the old record
// overlaid with the new one, keeping its first `dateAdded`.
bool addFavoriteChord(KeyValueStore& store, const std::string& copedentId,
                      const FavoriteChord& favorite, const FavoriteCopedentInfo& info);
bool removeFavoriteChord(KeyValueStore& store, const std::string& copedentId,
                         const std::string& favoriteId);

bool isFavoriteChord(const KeyValueStore& store, const std::string& copedentId,
                     const FavoriteChordData& data);

struct FavoriteToggleResult {
    bool success = false;
    bool isFavorite = false;
    std::string action; // "added", "removed" or "error"
    std::string error;
};
FavoriteToggleResult toggleFavoriteStatus(KeyValueStore& store, const std::string& copedentId,
                                          const FavoriteChordData& data,
                                          const FavoriteCopedentInfo& info);

// The favourites whose chord type or filtered chord name is the given text.
std::vector<FavoriteChord> getFavoritesForChordType(const KeyValueStore& store,
                                                    const std::string& copedentId,
                                                    const std::string& chordType);

// --- customizations ---

struct CustomizationResult {
    bool success = false;
    // 'storage_load_error', 'favorite_not_found', 'limit_reached', 'duplicate_name',
    // 'duplicate_notes', 'storage_error' or 'system_error'
    std::string error;
    std::optional<Customization> customization;
};
// `data` may carry `name`, `description`, `colorStates`, `mutedStrings` and further fields,
// which are laid over the defaults.
CustomizationResult addCustomizationToFavorite(KeyValueStore& store, const std::string& copedentId,
                                               const std::string& favoriteId, const Json& data);
bool removeCustomizationFromFavorite(KeyValueStore& store, const std::string& copedentId,
                                     const std::string& favoriteId, int customizationId);
bool setCurrentCustomization(KeyValueStore& store, const std::string& copedentId,
                             const std::string& favoriteId, int customizationId);
// The default entry followed by the stored ones; empty without such a favourite.
std::vector<Customization> getAllCustomizations(const KeyValueStore& store,
                                                const std::string& copedentId,
                                                const std::string& favoriteId);
Customization defaultCustomization();

// "Bass Focus", "Treble Focus" or "Strings 4, 9 Muted" for the grey strings of the states.
std::string generateSmartCustomizationName(const Json& colorStates);

} // namespace quendel
