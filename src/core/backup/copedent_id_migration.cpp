/*
 * Finds and rewrites stored references to copedent ids that have been renamed. activeIdChanges
 * builds the old-to-new id pairs from COPEDENT_ID_MIGRATIONS, and drops the former custom id while
 * a custom copedent still uses it. scanCopedentIds parses the favourites, saved progressions and
 * saved Voice Leader files, and runs one scanner per key that records the items needing an update
 * and debug lines. previewCopedentIdMigration groups those items by key. applyCopedentIdMigration
 * works out the changes again, migrates each parsed value in memory, writes an automatic backup
 * first when a directory is given, and then passes every changed key to a single store.apply call.
 */
#include "core/backup/copedent_id_migration.h"

#include "core/backup/app_migration_system.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/vl_file_storage.h"

#include <algorithm>
#include <cctype>

namespace quendel {

namespace {

// Stored values are the program's own; the bounds only keep a damaged value from exhausting
// memory.
constexpr std::size_t kMaxStoredBytes = 64 * 1024 * 1024;
// Nesting limit handed to parseBoundedJson together with the byte limit above.
constexpr std::size_t kMaxStoredDepth = 64;

using IdChanges = std::vector<std::pair<std::string, std::string>>;

// Linear search in which the first matching pair wins. The answer points into `changes`, so it
// stays usable only while that list lives.
const std::string* newIdFor(const IdChanges& changes, const std::string& id) {
    for (const auto& [from, to] : changes)
        if (from == id) return &to;
    return nullptr;
}

// Answers nothing when the text fails to parse or exceeds either bound; `error` is filled only
// when given.
std::optional<Json> parseStored(const std::string& text, std::string* error) {
    return parseBoundedJson(text, kMaxStoredBytes, kMaxStoredDepth, error);
}

// A record's text field, or nothing when it is absent or not a text.
template <typename J> J* textField(J& record, const char* name) {
    // Templated so the same lookup serves the read-only scans (const Json) and the migrations,
    // which write through the returned pointer. Arrays, strings and null answer nullptr.
    if (!record.is_object()) return nullptr;
    auto it = record.find(name);
    if (it == record.end() || !it->is_string()) return nullptr;
    return &*it;
}

// An empty name counts as missing: {"name": ""} gives the fallback, as does a name that is not
// text.
std::string nameOf(const Json& record, const std::string& fallback) {
    const Json* name = textField(record, "name");
    return name && !name->get_ref<const std::string&>().empty() ? name->get<std::string>()
                                                                : fallback;
}

// The places a Voice Leader file names its copedent, in the order they are read.
struct IdPlace {
    const char* object; // nullptr: on the file itself
    const char* field;
};
// The scan reports the first place that holds a text id as the file's copedent; the migration
// rewrites every place that holds an old id.
constexpr IdPlace kVLIdPlaces[] = {
    {nullptr, "copedentId"},
    {"copedent", "id"},
    {"selectedCopedent", "id"},
    {"arrangement", "copedentId"},
};

// The holder may be any JSON value; when it is not an object, textField answers nullptr.
template <typename J> J* idAt(J& file, const IdPlace& place) {
    if (!place.object) return textField(file, place.field);
    if (!file.is_object()) return nullptr;
    auto holder = file.find(place.object);
    if (holder == file.end()) return nullptr;
    return textField(*holder, place.field);
}

// A stored list; a single stored record counts as a list of one.
template <typename J> std::vector<J*> recordsOf(J& value) {
    // The pointers point into `value`, so they go stale if it is reassigned. A number, string or
    // null gives an empty list, and so does an empty array; callers tell the two apart with
    // is_array().
    std::vector<J*> out;
    if (value.is_array()) {
        for (J& record : value)
            out.push_back(&record);
    } else if (value.is_object()) {
        out.push_back(&value);
    }
    return out;
}

// The file's copedent id (the first place that names one) and the old id it refers to, if any.
struct VLFileIds {
    std::string id;
    std::string oldId;
};
// Example: copedentId "a" (no change listed) and copedent.id "b" (listed as b→c) give id "a" and
// oldId "b", so the file is reported as needing an update even though its first id is current.
VLFileIds vlFileIds(const Json& file, const IdChanges& changes) {
    VLFileIds out;
    for (const IdPlace& place : kVLIdPlaces) {
        const Json* id = idAt(file, place);
        if (!id) continue;
        const auto& text = id->get_ref<const std::string&>();
        if (out.id.empty()) out.id = text;
        if (out.oldId.empty() && newIdFor(changes, text)) out.oldId = text;
    }
    return out;
}

// A collection under an old id moves unless a damaged value sits under its new id (which a
// merge would lose).
const std::string* moveTarget(const Json& map, const std::string& key, const Json& collection,
                              const IdChanges& changes) {
    // Example: with X→Y, a collection under X moves to Y, unless map["Y"] exists and is not an
    // object. A collection under X that is itself not an object also stays.
    const std::string* target = newIdFor(changes, key);
    if (!target || !collection.is_object()) return nullptr;
    auto existing = map.find(*target);
    if (existing != map.end() && !existing->is_object()) return nullptr;
    return target;
}

// A missing or non-array "favorites" field counts as zero.
int favoriteCount(const Json& collection) {
    auto it = collection.find("favorites");
    return it != collection.end() && it->is_array() ? static_cast<int>(it->size()) : 0;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void scanFavorites(const Json& map, const IdChanges& changes, MigrationKeyReport& report,
                   std::vector<std::string>& debug) {
    // Nothing is recorded for this key once the map is unreadable, and the migration step leaves a
    // non-object map unwritten.
    if (!map.is_object()) {
        report.unreadable = true;
        debug.push_back("  ERROR: the favourites are not a map of collections");
        return;
    }
    debug.push_back("  " + std::to_string(map.size()) + " collection(s)");
    for (const auto& [id, collection] : map.items()) {
        const std::string* target = moveTarget(map, id, collection, changes);
        std::string line = "  - collection " + quoted(id);
        if (collection.is_object())
            line += ": " + std::to_string(favoriteCount(collection)) + " favorite(s)";
        if (target) {
            MigrationItem item;
            if (const Json* name = textField(collection, "copedentName")) item.name = *name;
            item.oldId = id;
            item.newId = *target;
            item.favorites = favoriteCount(collection);
            report.items.push_back(std::move(item));
            line += " → needs update to " + *target;
        } else if (newIdFor(changes, id)) {
            line += " → old id, but cannot be moved (damaged value)";
        } else {
            line += " → up to date or custom";
        }
        debug.push_back(line);
    }
}

void scanProgressions(const Json& value, const IdChanges& changes, MigrationKeyReport& report,
                      std::vector<std::string>& debug) {
    const auto records = recordsOf(value);
    // Only a value that is neither list nor object is unreadable; an empty list passes with 0
    // records.
    if (records.empty() && !value.is_array()) {
        report.unreadable = true;
        debug.push_back("  ERROR: the saved progressions are not a list");
        return;
    }
    debug.push_back("  " + std::to_string(records.size()) + " record(s)");
    for (const Json* record : records) {
        const std::string name = nameOf(*record, "Unnamed");
        const Json* id = textField(*record, "copedentId");
        if (!id) {
            debug.push_back("  - " + quoted(name) + ": no copedent id");
            continue;
        }
        const std::string& text = id->get_ref<const std::string&>();
        std::string line = "  - " + quoted(name) + ": copedent " + text;
        if (const std::string* target = newIdFor(changes, text)) {
            // Progressions carry no favourite count, so that field is left empty.
            report.items.push_back({name, text, *target, std::nullopt});
            line += " → needs update to " + *target;
        } else {
            line += " → up to date or custom";
        }
        debug.push_back(line);
    }
}

void scanVLFiles(const Json& value, const IdChanges& changes, MigrationKeyReport& report,
                 std::vector<std::string>& debug) {
    const auto files = recordsOf(value);
    if (files.empty() && !value.is_array()) {
        report.unreadable = true;
        debug.push_back("  ERROR: the saved Voice Leader files are not a list");
        return;
    }
    debug.push_back("  " + std::to_string(files.size()) + " file(s)");
    for (const Json* file : files) {
        const std::string name = nameOf(*file, "Unnamed");
        const VLFileIds ids = vlFileIds(*file, changes);
        // No place held a usable text id, so there is nothing to compare.
        if (ids.id.empty() && ids.oldId.empty()) {
            debug.push_back("  - " + quoted(name) + ": no copedent id");
            continue;
        }
        std::string line = "  - " + quoted(name) + ": copedent " + ids.id;
        if (!ids.oldId.empty()) {
            // oldId is set only when newIdFor found it, so this lookup finds a target.
            const std::string& target = *newIdFor(changes, ids.oldId);
            report.items.push_back({name, ids.oldId, target, std::nullopt});
            line += " → needs update (" + ids.oldId + " to " + target + ")";
        } else {
            line += " → up to date or custom";
        }
        debug.push_back(line);
    }
}

// Keeps the winner's fields and favourites, adds the loser's favourites whose id the winner
// does not have, and the loser's fields the winner lacks.
Json mergeCollections(const Json& winner, const Json& loser) {
    // Example: winner favourites with ids [1,2] and loser favourites [2,3] give [1,2,3]. A loser
    // favourite without an id is always appended. Ids compare as JSON values, so 1 and "1" differ.
    // A winner whose favourites are not a list contributes none.
    Json merged = winner;
    Json favorites = Json::array();
    if (auto it = winner.find("favorites"); it != winner.end() && it->is_array()) favorites = *it;
    if (auto it = loser.find("favorites"); it != loser.end() && it->is_array()) {
        for (const Json& favorite : *it) {
            // find() answers end() on anything but an object.
            const auto id = favorite.find("id");
            const bool known =
                id != favorite.end() &&
                std::any_of(favorites.begin(), favorites.end(), [&](const Json& kept) {
                    const auto keptId = kept.find("id");
                    return keptId != kept.end() && *keptId == *id;
                });
            if (!known) favorites.push_back(favorite);
        }
    }
    // Copies only the fields the winner lacks; "favorites" is replaced just below in any case.
    for (const auto& [field, value] : loser.items())
        if (!merged.contains(field)) merged[field] = value;
    merged["favorites"] = std::move(favorites);
    return merged;
}

// Builds a fresh map, so a collection moved onto an existing id can merge with it. The collection
// already stored under the new id wins in either iteration order. If the old key comes first, the
// later own key merges with its own value as winner. If the own key comes first, the moving
// collection merges in as loser. Answers the number of collections moved.
int migrateFavorites(Json& map, const IdChanges& changes) {
    Json out = Json::object();
    int moved = 0;
    for (const auto& [key, collection] : map.items()) {
        if (const std::string* target = moveTarget(map, key, collection, changes)) {
            Json moving = collection;
            // Keeps the collection's own copedentId in step with its new key.
            moving["copedentId"] = *target;
            ++moved;
            auto existing = out.find(*target);
            if (existing == out.end())
                out[*target] = std::move(moving);
            else
                *existing = mergeCollections(*existing, moving);
            continue;
        }
        auto existing = out.find(key);
        if (existing == out.end())
            out[key] = collection;
        else // a collection moved here first: the one stored under this id wins
            *existing = mergeCollections(collection, *existing);
    }
    map = std::move(out);
    return moved;
}

// Rewrites the copedentId of each record that holds an old id. A value that is neither list nor
// object yields no records and so 0 updates, which means no write.
int migrateProgressions(Json& value, const IdChanges& changes) {
    int updated = 0;
    for (Json* record : recordsOf(value)) {
        Json* id = textField(*record, "copedentId");
        if (!id) continue;
        if (const std::string* target = newIdFor(changes, id->get<std::string>())) {
            *id = *target;
            ++updated;
        }
    }
    return updated;
}

// Counts files, not places: a file with two old ids in different places adds one.
int migrateVLFiles(Json& value, const IdChanges& changes) {
    int updated = 0;
    for (Json* file : recordsOf(value)) {
        bool changed = false;
        for (const IdPlace& place : kVLIdPlaces) {
            Json* id = idAt(*file, place);
            if (!id) continue;
            if (const std::string* target = newIdFor(changes, id->get<std::string>())) {
                *id = *target;
                changed = true;
            }
        }
        if (changed) ++updated;
    }
    return updated;
}

} // namespace

// Example: "chordProgressions" gives "Chord Progressions": a space goes before each capital, then
// the first letter is capitalised.
std::string formatKey(const std::string& key) {
    std::string out;
    for (const char c : key) {
        if (std::isupper(static_cast<unsigned char>(c))) out += ' ';
        out += c;
    }
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

int MigrationScan::totalItems() const {
    int total = 0;
    for (const auto& key : keys)
        total += static_cast<int>(key.items.size());
    return total;
}

// With no stored custom copedents every change applies. When they cannot be parsed, or are not a
// list, the former custom id is treated as in use.
IdChanges activeIdChanges(const KeyValueStore& store) {
    bool formerCustomInUse = false;
    if (auto stored = store.get(kCustomCopedentsKey)) {
        const auto parsed = parseStored(*stored, nullptr);
        if (!parsed || !parsed->is_array()) {
            formerCustomInUse = true; // cannot tell: leave its references alone
        } else {
            formerCustomInUse =
                std::any_of(parsed->begin(), parsed->end(), [](const Json& copedent) {
                    const Json* id = textField(copedent, "id");
                    return id && *id == kFormerCustomCopedentId;
                });
        }
    }
    IdChanges changes;
    for (const CopedentIdChange& change : COPEDENT_ID_MIGRATIONS) {
        // Keeps references to the former custom id untouched while a custom copedent owns that id.
        if (formerCustomInUse && std::string(change.oldId) == kFormerCustomCopedentId) continue;
        changes.emplace_back(change.oldId, change.newId);
    }
    return changes;
}

MigrationScan scanCopedentIds(const KeyValueStore& store) {
    MigrationScan scan;
    scan.changes = activeIdChanges(store);
    const auto keys = store.keys();
    scan.debug.push_back("Store keys: " + std::to_string(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i)
        scan.debug.push_back("  [" + std::to_string(i) + "] " + keys[i]);
    // A shorter list than the full table means the former custom id was dropped above.
    if (scan.changes.size() < std::size(COPEDENT_ID_MIGRATIONS))
        scan.debug.push_back(std::string("A custom copedent has the id ") +
                             kFormerCustomCopedentId +
                             " (or the custom copedents cannot be "
                             "read): references to it are left alone");

    using Scanner =
        void (*)(const Json&, const IdChanges&, MigrationKeyReport&, std::vector<std::string>&);
    // Each stored key is paired with the scanner for its shape. A key that is present but
    // unparseable never reaches its scanner.
    const std::pair<const char*, Scanner> examined[] = {
        {FAVORITE_CHORD_STORAGE_KEY, scanFavorites},
        {CP_STORAGE_KEY, scanProgressions},
        {kSavedVLFilesKey, scanVLFiles},
    };
    for (const auto& [key, scanner] : examined) {
        MigrationKeyReport report;
        report.key = key;
        const auto stored = store.get(key);
        report.found = stored.has_value();
        scan.debug.push_back(std::string("Examining ") + key + ": " +
                             (report.found ? "found" : "not found"));
        if (stored) {
            std::string error;
            if (auto parsed = parseStored(*stored, &error)) {
                scanner(*parsed, scan.changes, report, scan.debug);
            } else {
                report.unreadable = true;
                scan.debug.push_back(std::string("  ERROR: ") + key + " could not be read (" +
                                     error + ")");
            }
        }
        // The report is added even for keys that are not found or unreadable, so the scan always
        // has three entries.
        scan.keys.push_back(std::move(report));
    }
    scan.debug.push_back("Items that need updating: " + std::to_string(scan.totalItems()));
    return scan;
}

std::vector<MigrationPreviewSection> previewCopedentIdMigration(const MigrationScan& scan) {
    std::vector<MigrationPreviewSection> sections;
    for (const auto& key : scan.keys)
        if (!key.items.empty()) sections.push_back({formatKey(key.key), key.items});
    return sections;
}

MigrationOutcome
applyCopedentIdMigration(KeyValueStore& store,
                         const std::optional<std::filesystem::path>& backupDirectory,
                         std::int64_t millis) {
    MigrationOutcome outcome;
    // Worked out again from the store rather than taken from a scan, so a custom copedent added
    // since the scan is still respected.
    const IdChanges changes = activeIdChanges(store);
    using Migrator = int (*)(Json&, const IdChanges&);
    const std::pair<const char*, Migrator> kinds[] = {
        {FAVORITE_CHORD_STORAGE_KEY,
         [](Json& v, const IdChanges& c) { return v.is_object() ? migrateFavorites(v, c) : 0; }},
        {CP_STORAGE_KEY, migrateProgressions},
        {kSavedVLFilesKey, migrateVLFiles},
    };
    std::vector<StoreChange> writes;
    // A JSON exception from any migration or dump stops the work before anything is written, and
    // the count is reset so that it reports nothing changed.
    try {
        for (const auto& [key, migrate] : kinds) {
            const auto stored = store.get(key);
            if (!stored) continue;
            auto parsed = parseStored(*stored, nullptr);
            if (!parsed) continue; // unreadable values are left as they are
            // Only keys with at least one update are written back, as compact JSON.
            if (const int updated = migrate(*parsed, changes); updated > 0) {
                writes.push_back({key, parsed->dump()});
                outcome.updatedItems += updated;
            }
        }
    } catch (const Json::exception& e) {
        outcome.error = e.what();
        outcome.updatedItems = 0;
        return outcome;
    }
    // When there is nothing to change, the call succeeds without writing a backup.
    if (writes.empty()) {
        outcome.success = true;
        return outcome;
    }
    // The backup is written before any write, and if it fails the store is not touched.
    if (backupDirectory) {
        std::string error;
        outcome.automaticBackup = writeAutomaticBackup(store, *backupDirectory, millis, &error);
        if (!outcome.automaticBackup) {
            outcome.error =
                "Could not write the automatic backup (" + error + "); nothing was changed.";
            outcome.updatedItems = 0;
            return outcome;
        }
    }
    // A failed apply also resets the count, so updatedItems is non-zero only on success.
    if (const StoreResult result = store.apply(writes); !result.success) {
        outcome.error = result.error;
        outcome.updatedItems = 0;
        return outcome;
    }
    outcome.success = true;
    return outcome;
}

// Copies the raw stored text without parsing it, so unreadable values are kept exactly as they
// are. Absent keys are left out. The custom copedents are included even though the migration never
// writes them.
Json copedentMigrationBackup(const KeyValueStore& store) {
    Json backup = Json::object();
    for (const char* key :
         {FAVORITE_CHORD_STORAGE_KEY, CP_STORAGE_KEY, kCustomCopedentsKey, kSavedVLFilesKey})
        if (auto stored = store.get(key)) backup[key] = *stored;
    return backup;
}

} // namespace quendel
