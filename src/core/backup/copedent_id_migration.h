#pragma once

#include "core/store/key_value_store.h"
#include "core/util/json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quendel {

// Some built-in copedents were given new ids. Favourites, saved progressions and saved Voice
// Leader files stored under an old id no longer find their copedent; this tool finds them and
// moves them to the new id.

struct CopedentIdChange {
    const char* oldId;
    const char* newId;
};

// Every id that changed, old → new.
inline constexpr CopedentIdChange COPEDENT_ID_MIGRATIONS[] = {
    {"default-varo_e9_3p_5kl", "default-varo_e9_3p_5kl_1hs"},
    {"default-12-string-universal", "default-gfi_12u_7p_5kl"},
    {"custom-1757131131383", "default-gfi_12u_7p_5kl"},
};

// This id was once handed out as a custom one: where a custom copedent still has it, it is that
// installation's own copedent and its references are left alone.
inline constexpr const char* kFormerCustomCopedentId = "custom-1757131131383";

// 'favoriteChords' → 'Favorite Chords': a space before each capital, the first letter capital.
std::string formatKey(const std::string& key);

// One stored thing that refers to an old id.
struct MigrationItem {
    std::string name; // the record's name; a collection's copedent name (may be empty)
    std::string oldId;
    std::string newId;
    std::optional<int> favorites; // favourite collections: how many favourites it holds
};

// What the scan found under one key.
struct MigrationKeyReport {
    std::string key;
    bool found = false;
    bool unreadable = false;
    std::vector<MigrationItem> items;
};

struct MigrationScan {
    std::vector<std::string> debug;       // what was examined, line by line
    std::vector<MigrationKeyReport> keys; // favourites, progressions, Voice Leader files
    std::vector<std::pair<std::string, std::string>> changes; // the changes in force, old → new

    int totalItems() const;
};

// The id changes that apply to this store: the former custom id only when no custom copedent
// has it (nor when the custom copedents cannot be read, as one of them might).
std::vector<std::pair<std::string, std::string>> activeIdChanges(const KeyValueStore& store);

MigrationScan scanCopedentIds(const KeyValueStore& store);

// The preview: per key with items, its formatted name and the items.
struct MigrationPreviewSection {
    std::string title;
    std::vector<MigrationItem> items;
};
std::vector<MigrationPreviewSection> previewCopedentIdMigration(const MigrationScan& scan);

struct MigrationOutcome {
    bool success = false;
    std::string error;
    int updatedItems = 0;
    std::optional<std::filesystem::path> automaticBackup;
};

// Scans the store as it is now and rewrites every reference to an old id in one write (all or
// nothing). A collection moving onto an id that already has one is merged with it by favourite
// id, the existing entries winning. When `backupDirectory` is given an automatic backup is
// written first; if that fails nothing is changed.
MigrationOutcome
applyCopedentIdMigration(KeyValueStore& store,
                         const std::optional<std::filesystem::path>& backupDirectory,
                         std::int64_t millis);

// The stored texts of the keys the tool touches, as they are (keys that are absent left out).
Json copedentMigrationBackup(const KeyValueStore& store);

} // namespace quendel
