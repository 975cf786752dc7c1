#pragma once

#include "core/store/key_value_store.h"
#include "core/util/json.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quendel {

// Reviewing what the store holds and deleting what is no longer wanted: whole keys, single
// records of the saved libraries, favourite collections.

struct KnownStoreKey {
    const char* key;
    const char* displayName;
};

// The keys the program keeps, with the names they are shown by.
inline constexpr KnownStoreKey PSG_KEYS[] = {
    {"favoriteChords", "Favorite Chords Collections"},
    {"savedProgressions", "Chord Progressions (CP Files)"},
    {"savedVLFiles", "Voice Leader Files (VL Files)"},
    {"customCopedents", "Custom Copedents"},
    {"psgCopedents", "PSG Copedents Data"},
    {"customProgressions", "Custom Progressions"},
    {"customVLCategories", "Custom VL Categories"},
    {"lastSelectedCopedent", "Last Selected Copedent"},
    {"quendel-sort-preference", "Sort Preference"},
};

std::optional<std::string> storeKeyDisplayName(const std::string& key);
// A known key, or one beginning with 'psg' or 'custom'.
bool isQuendelKey(const std::string& key);

struct StoreStatistics {
    int totalKeys = 0;
    int quendelKeys = 0;
    int otherKeys = 0;
};
StoreStatistics storeStatistics(const KeyValueStore& store);

// How a list record or favourite collection is found again when it is deleted: never by its
// position, which may have changed since it was shown.
struct StoreItemRef {
    std::string key;
    std::optional<Json> id;          // the record's 'id'; a collection's key in the map
    std::optional<std::string> name; // the record's 'name' when it has no id
    std::optional<Json> content;     // the whole record when it has neither
};

struct StoreItem {
    StoreItemRef ref;
    std::string title;       // the name shown
    std::string details;     // the line under it
    std::string displayName; // the name used in questions and notices
    Json data;
};

// One key's card.
struct StoreKeyCard {
    std::string key;
    std::optional<std::string> displayName;
    std::optional<std::size_t> itemCount; // a list's length or a record's field count, when > 0
    std::string sizeText;                 // "1.25 KB"
    bool itemLevel = false;               // the key's records are listed one by one
    std::vector<StoreItem> items;
};

// A card per key, in the store's order.
std::vector<StoreKeyCard> storeKeyCards(const KeyValueStore& store);

// The stored text for reading: indented 2 spaces when it is JSON, else as stored.
std::string formatStoredText(const std::string& text);
// A JSON value indented 2 spaces (texts that are no valid UTF-8 shown with replacements).
std::string prettyJson(const Json& value);

struct CleanupOutcome {
    bool success = false;
    std::string error;
    std::optional<std::filesystem::path> automaticBackup;
};

// Each deletion reads the store as it is now, finds what was shown (refusing when it is gone or
// when more than one record matches), writes an automatic backup into `backupDirectory` (when
// given; if it fails nothing is deleted), then deletes.
CleanupOutcome deleteStoreItem(KeyValueStore& store, const StoreItemRef& item,
                               const std::optional<std::filesystem::path>& backupDirectory,
                               std::int64_t millis);
CleanupOutcome deleteStoreKey(KeyValueStore& store, const std::string& key,
                              const std::optional<std::filesystem::path>& backupDirectory,
                              std::int64_t millis);

// Every key with its stored text.
Json fullStoreBackup(const KeyValueStore& store);

} // namespace quendel
