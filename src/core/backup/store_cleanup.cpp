/*
 * Turns each stored key into a card for review, and deletes single records or whole keys. Every
 * card parses its stored text within the same size and depth bounds. Favourite collections (an
 * object keyed by id) and the three list keys (arrays) are broken into StoreItems, each carrying a
 * StoreItemRef that deleteStoreItem uses to find the record again in freshly read text. Both
 * deletions go through backUpAndWrite, so when a folder is given the automatic backup is written
 * before the single store.apply call, and a failed backup stops the deletion.
 */
#include "core/backup/store_cleanup.h"

#include "core/backup/app_migration_system.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/vl_file_storage.h"

#include <algorithm>
#include <cstdio>

namespace quendel {

namespace {

// Texts over 64 MiB, or nested deeper than 64 levels, count as unreadable: such a key gets no item
// listing, and single items cannot be deleted from it.
constexpr std::size_t kMaxStoredBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxStoredDepth = 64;

// Local names for the storage keys of the four kinds of data this file lists record by record.
constexpr const char* kFavoritesKey = FAVORITE_CHORD_STORAGE_KEY;
constexpr const char* kProgressionsKey = CP_STORAGE_KEY;
constexpr const char* kVLFilesKey = kSavedVLFilesKey;
constexpr const char* kCopedentsKey = kCustomCopedentsKey;

std::optional<Json> parseStored(const std::string& text) {
    return parseBoundedJson(text, kMaxStoredBytes, kMaxStoredDepth);
}

// The keys whose value is an array of records; favourites are a map and are handled on their own.
bool isListKey(const std::string& key) {
    return key == kProgressionsKey || key == kVLFilesKey || key == kCopedentsKey;
}

// A missing field, a JSON null and a record that is not an object all yield nullptr, so callers
// need only one check.
const Json* member(const Json& record, const char* name) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(name);
    return it == record.end() || it->is_null() ? nullptr : &*it;
}

// A field shown as text: a non-empty text, or a number, else the fallback.
std::string shown(const Json* value, const std::string& fallback) {
    if (!value) return fallback;
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        return text.empty() ? fallback : text;
    }
    // Numbers are shown as their JSON text, e.g. 12 as "12" and 1.5 as "1.5".
    if (value->is_number()) return value->dump();
    return fallback;
}

std::string shownCount(const Json* value) {
    // An array counts as its length, so a 'strings' list of 10 records reads "10"; any other value
    // is shown as text, with "0" as the fallback.
    if (value && value->is_array()) return std::to_string(value->size());
    return shown(value, "0");
}

// One level down, record[object][name]; absent when either level is missing or null.
const Json* nested(const Json& record, const char* object, const char* name) {
    const Json* holder = member(record, object);
    return holder ? member(*holder, name) : nullptr;
}

// Tries a field in several places in turn; an empty text counts as absent, so the search goes on
// to the next place.
const Json* firstOf(std::initializer_list<const Json*> values) {
    for (const Json* value : values)
        if (value && !(value->is_string() && value->get_ref<const std::string&>().empty()))
            return value;
    return nullptr;
}

// Ids may be texts or numbers: a text is shown without quotes, anything else as its JSON text.
std::string idText(const Json& id) {
    return id.is_string() ? id.get<std::string>() : id.dump();
}

// The ref prefers a non-null 'id' of any JSON type, then a non-empty text 'name', then the whole
// record. This is the same order in which matches() checks them.
StoreItem listItem(const std::string& key, const Json& record, std::size_t index) {
    StoreItem item;
    item.data = record;
    item.ref.key = key;
    const Json* name = member(record, "name");
    if (const Json* id = member(record, "id"))
        item.ref.id = *id;
    else if (name && name->is_string() && !name->get_ref<const std::string&>().empty())
        item.ref.name = name->get<std::string>();
    else
        item.ref.content = record;
    // An unnamed record falls back to its position counted from zero, e.g. "Item 3" for the fourth
    // record.
    item.displayName = shown(name, "Item " + std::to_string(index));

    // Any list key other than VL files and progressions is described as a copedent; by isListKey
    // that leaves only the custom copedents.
    if (key == kVLFilesKey) {
        item.title = shown(name, "Unnamed VL File");
        // VL records keep the copedent name and chord count at different levels, so the first
        // level that holds a value is used.
        const Json* copedent =
            firstOf({member(record, "copedentName"), nested(record, "arrangement", "copedentName"),
                     nested(record, "copedent", "name")});
        const Json* chords =
            firstOf({member(record, "totalChords"), nested(record, "statistics", "totalChords")});
        item.details = "Copedent: " + shown(copedent, "Unknown") +
                       " • Category: " + shown(member(record, "category"), "Uncategorized") +
                       " • " + shown(chords, "0") + " chords";
    } else if (key == kProgressionsKey) {
        item.title = shown(name, "Unnamed Progression");
        item.details = "Key: " + shown(member(record, "tonalCenter"), "Unknown") +
                       " • Category: " + shown(member(record, "category"), "Uncategorized") +
                       " • " + shown(nested(record, "metadata", "chordsCount"), "0") + " chords";
    } else {
        item.title = shown(name, "Unnamed Copedent");
        const Json* id = member(record, "id");
        // E.g. 10 strings, 8 pedals and the id "custom-1" give "10 strings • 8 pedals • ID:
        // custom-1"; a record without an id ends in "ID: ".
        item.details = shownCount(member(record, "strings")) + " strings • " +
                       shownCount(member(record, "pedals")) +
                       " pedals • ID: " + (id ? idText(*id) : std::string());
    }
    return item;
}

// A favourites entry: the map key is its id, and its title is the copedent name when one is set,
// else the id itself.
StoreItem collectionItem(const std::string& id, const Json& collection) {
    StoreItem item;
    item.data = collection;
    item.ref.key = kFavoritesKey;
    item.ref.id = id;
    item.title = shown(member(collection, "copedentName"), id);
    item.displayName = item.title;
    item.details = shownCount(member(collection, "favorites")) + " favorite chords • ID: " + id;
    return item;
}

// Kilobytes of 1024 bytes with two decimals, e.g. 1280 bytes gives "1.25 KB".
std::string sizeText(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f KB", static_cast<double>(bytes) / 1024.0);
    return text;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A failed outcome carrying only the message; success stays false and no backup path is set.
CleanupOutcome refused(std::string error) {
    CleanupOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

// Writes the automatic backup (when there is a folder for it), then the change.
CleanupOutcome backUpAndWrite(KeyValueStore& store, const StoreChange& change,
                              const std::optional<std::filesystem::path>& backupDirectory,
                              std::int64_t millis) {
    CleanupOutcome outcome;
    // Without a backup folder the change is written straight away.
    if (backupDirectory) {
        std::string error;
        outcome.automaticBackup = writeAutomaticBackup(store, *backupDirectory, millis, &error);
        // Returning here, before store.apply, leaves the store exactly as it was.
        if (!outcome.automaticBackup)
            return refused("Could not write the automatic backup (" + error +
                           "); nothing was deleted.");
    }
    // The change is applied as a batch of one, and its error is passed on as the outcome's
    // message.
    if (const StoreResult result = store.apply({change}); !result.success)
        return refused(result.error);
    outcome.success = true;
    return outcome;
}

// Compares only the one field the ref was built from. An id must equal the record's 'id' as JSON,
// so the text "1" and the number 1 differ. A name must equal a text 'name'. Otherwise the whole
// record must equal the stored content.
bool matches(const StoreItemRef& ref, const Json& record) {
    if (ref.id) {
        const Json* id = member(record, "id");
        return id && *id == *ref.id;
    }
    if (ref.name) {
        const Json* name = member(record, "name");
        return name && name->is_string() && *name == *ref.name;
    }
    return ref.content && record == *ref.content;
}

// Names the item in refusal messages; a ref holding only content has nothing to quote and reads
// "The item shown ...".
std::string describe(const StoreItemRef& ref) {
    if (ref.name) return quoted(*ref.name);
    if (ref.id) return "with the id " + quoted(idText(*ref.id));
    return "shown";
}

} // namespace

// Linear lookup in PSG_KEYS; a key not listed there has no display name.
std::optional<std::string> storeKeyDisplayName(const std::string& key) {
    for (const KnownStoreKey& known : PSG_KEYS)
        if (key == known.key) return known.displayName;
    return std::nullopt;
}

bool isQuendelKey(const std::string& key) {
    return storeKeyDisplayName(key) || key.starts_with("psg") || key.starts_with("custom");
}

StoreStatistics storeStatistics(const KeyValueStore& store) {
    StoreStatistics stats;
    // Each key is counted once, as either this program's or another's, so quendelKeys plus
    // otherKeys equals totalKeys.
    for (const std::string& key : store.keys()) {
        ++stats.totalKeys;
        ++(isQuendelKey(key) ? stats.quendelKeys : stats.otherKeys);
    }
    return stats;
}

std::vector<StoreKeyCard> storeKeyCards(const KeyValueStore& store) {
    std::vector<StoreKeyCard> cards;
    for (const std::string& key : store.keys()) {
        const auto stored = store.get(key);
        // A key whose value has gone between keys() and get() is skipped; text that does not parse
        // still gets a card, with a size but no count or items.
        if (!stored) continue;
        StoreKeyCard card;
        card.key = key;
        card.displayName = storeKeyDisplayName(key);
        card.sizeText = sizeText(stored->size());
        if (const auto parsed = parseStored(*stored)) {
            // Scalars, empty arrays and empty objects leave itemCount unset.
            if ((parsed->is_array() || parsed->is_object()) && !parsed->empty())
                card.itemCount = parsed->size();
            // Favourites are listed only when stored as an object, and list keys only when stored
            // as arrays; a key in any other shape keeps itemLevel false.
            if (key == kFavoritesKey && parsed->is_object()) {
                card.itemLevel = true;
                for (const auto& [id, collection] : parsed->items())
                    card.items.push_back(collectionItem(id, collection));
            } else if (isListKey(key) && parsed->is_array()) {
                card.itemLevel = true;
                for (std::size_t i = 0; i < parsed->size(); ++i)
                    card.items.push_back(listItem(key, (*parsed)[i], i));
            }
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

std::string prettyJson(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string formatStoredText(const std::string& text) {
    // Text that does not parse, or lies beyond the bounds, is returned unchanged.
    if (const auto parsed = parseStored(text)) return prettyJson(*parsed);
    return text;
}

CleanupOutcome deleteStoreItem(KeyValueStore& store, const StoreItemRef& item,
                               const std::optional<std::filesystem::path>& backupDirectory,
                               std::int64_t millis) {
    // The key is read and parsed again rather than taken from the card, so a record changed or
    // removed since it was shown is refused instead of the wrong one being deleted.
    const auto stored = store.get(item.key);
    if (!stored) return refused("\"" + item.key + "\" is no longer stored; nothing was deleted.");
    auto parsed = parseStored(*stored);
    if (!parsed) return refused("\"" + item.key + "\" cannot be read; nothing was deleted.");

    // Favourites are removed by their map key, which must still be present.
    if (parsed->is_object() && item.key == kFavoritesKey) {
        const std::string id = item.id && item.id->is_string() ? item.id->get<std::string>() : "";
        if (!parsed->contains(id))
            return refused("The collection " + quoted(id) +
                           " is no longer stored; nothing was deleted.");
        parsed->erase(id);
    } else if (parsed->is_array()) {
        // Every record is checked, so two matching records are detected rather than the first one
        // being deleted.
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < parsed->size(); ++i)
            if (matches(item, (*parsed)[i])) found.push_back(i);
        if (found.empty())
            return refused("The item " + describe(item) +
                           " is no longer stored; nothing was deleted. Refresh to see what is "
                           "stored now.");
        if (found.size() > 1)
            return refused("More than one item matches the item " + describe(item) +
                           ", so it cannot be told which to delete; nothing was deleted.");
        // Only once exactly one match is known is that index erased.
        parsed->erase(found.front());
    } else {
        return refused("\"" + item.key + "\" holds no list of items; nothing was deleted.");
    }

    std::string text;
    // dump() can throw, e.g. on a text that is not valid UTF-8; the exception text becomes the
    // refusal and nothing is written.
    try {
        text = parsed->dump();
    } catch (const Json::exception& e) {
        return refused(e.what());
    }
    // The rewritten text replaces the key's value through the same backup-then-write path that key
    // deletion uses.
    return backUpAndWrite(store, {item.key, std::move(text)}, backupDirectory, millis);
}

CleanupOutcome deleteStoreKey(KeyValueStore& store, const std::string& key,
                              const std::optional<std::filesystem::path>& backupDirectory,
                              std::int64_t millis) {
    if (!store.get(key)) return refused(quoted(key) + " is no longer stored.");
    // The change carries no text for the key; that is what deletes it.
    return backUpAndWrite(store, {key, std::nullopt}, backupDirectory, millis);
}

// Stored texts are kept as JSON strings, not parsed, so unreadable values are backed up exactly as
// stored; a key that vanishes mid-loop is left out.
Json fullStoreBackup(const KeyValueStore& store) {
    Json backup = Json::object();
    for (const std::string& key : store.keys())
        if (auto stored = store.get(key)) backup[key] = *stored;
    return backup;
}

} // namespace quendel
