/*
 * Reads, writes and edits each copedent's stored favourite chords and their customizations. All
 * copedents' lists live as one record under FAVORITE_CHORD_STORAGE_KEY, keyed by copedent id. Each
 * edit loads that record and parses one list into typed FavoriteList, FavoriteChord and
 * Customization values. It then changes the list and writes the whole record back through
 * saveFavoriteChordList, which stamps the metadata. Parsing throws ReadError on any malformed
 * field and is wrapped by guarded, so a list is read whole or not at all; writing starts from each
 * value's raw JSON, so fields this code does not know survive a round trip.
 */
#include "core/favorites/favorites.h"

#include "core/favorites/favorite_id.h"
#include "core/favorites/favorites_changes.h"
#include "core/store/stored_value.h"
#include "core/util/clock.h"
#include "core/util/log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace quendel {
namespace {

// Upper bound for ids, string numbers and counts read from stored records.
constexpr long long kMaxRecordNumber = 1'000'000;

struct ReadError {
    std::string message;
};

// ReadError is caught only by guarded, so every reader below relies on this call to abandon the
// whole read.
[[noreturn]] void fail(const std::string& what) {
    throw ReadError{what};
}

void log(const std::string& text) {
    logMessage("FavoriteChordStorage: " + text);
}

// The value must pass wholeNumber with its limit and lie within [lo, hi]; anything else abandons
// the whole read through fail.
int boundedInt(const Json& v, long long lo, long long hi, const std::string& what) {
    auto n = wholeNumber(v, 1'000'000'000'000LL);
    if (!n || *n < lo || *n > hi) fail(what + " is not a whole number in range");
    return static_cast<int>(*n);
}

// A missing or null field gives the fallback; any other value that is not text abandons the read
// instead of being converted.
std::string text(const Json& obj, const char* key, const std::string& fallback = "") {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_string()) fail(std::string("the field '") + key + "' is not a text");
    return it->get<std::string>();
}

std::optional<std::string> optionalText(const Json& obj, const char* key) {
    if (!obj.contains(key) || obj[key].is_null()) return std::nullopt;
    return text(obj, key);
}

std::vector<std::string> idList(const Json& obj, const char* key) {
    std::vector<std::string> out;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return out;
    if (!it->is_array()) fail(std::string("the field '") + key + "' is not a list");
    // One entry that is not text fails the whole list, not just that entry.
    for (const auto& v : *it) {
        if (!v.is_string()) fail(std::string("the list '") + key + "' holds something not a text");
        out.push_back(v.get<std::string>());
    }
    return out;
}

std::vector<int> numberList(const Json& obj, const char* key) {
    std::vector<int> out;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return out;
    if (!it->is_array()) fail(std::string("the field '") + key + "' is not a list");
    for (const auto& v : *it)
        out.push_back(boundedInt(v, 0, kMaxRecordNumber, std::string("an entry of ") + key));
    return out;
}

Json jsonList(const Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return Json::array();
    if (!it->is_array()) fail(std::string("the field '") + key + "' is not a list");
    return *it;
}

Json jsonRecord(const Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return Json::object();
    if (!it->is_object()) fail(std::string("the field '") + key + "' is not a record");
    return *it;
}

std::optional<int> optionalInt(const Json& obj, const char* key) {
    if (!obj.contains(key) || obj[key].is_null()) return std::nullopt;
    return boundedInt(obj[key], 0, kMaxRecordNumber, key);
}

std::optional<bool> optionalBool(const Json& obj, const char* key) {
    if (!obj.contains(key) || obj[key].is_null()) return std::nullopt;
    if (!obj[key].is_boolean()) fail(std::string("the field '") + key + "' is not true or false");
    return obj[key].get<bool>();
}

Customization readCustomization(const Json& v) {
    if (!v.is_object()) fail("a customization is not a record");
    Customization c;
    c.raw = v;
    // An absent id reads as 0, the id Default uses; below, an absent isActive reads as true and an
    // absent isDefault as false.
    c.id = boundedInt(v.value("id", Json(0)), 0, kMaxRecordNumber, "a customization id");
    c.name = text(v, "name");
    c.description = text(v, "description");
    c.colorStates = jsonRecord(v, "colorStates");
    c.mutedStrings = numberList(v, "mutedStrings");
    c.dateCreated = text(v, "dateCreated");
    c.isActive = optionalBool(v, "isActive").value_or(true);
    c.isDefault = optionalBool(v, "isDefault").value_or(false);
    return c;
}

FavoriteChord readFavorite(const Json& v) {
    if (!v.is_object()) fail("a favourite is not a record");
    FavoriteChord f;
    f.raw = v;
    f.id = text(v, "id");
    // Favourites are found and replaced by id, so a missing or empty id fails the read.
    if (f.id.empty()) fail("a favourite has no id");
    f.chordType = text(v, "chordType", "Unknown");
    f.pedalCombo = idList(v, "pedalCombo");
    f.leverCombo = idList(v, "leverCombo");
    f.mecCombo = idList(v, "mecCombo");
    f.stringsUsed = numberList(v, "stringsUsed");
    f.intervalFilters = jsonList(v, "intervalFilters");
    f.filteredChordName = text(v, "filteredChordName", f.chordType);
    f.colorStates = jsonRecord(v, "colorStates");
    f.dateAdded = text(v, "dateAdded");
    f.userNotes = text(v, "userNotes");
    f.dateModified = optionalText(v, "dateModified");
    // An absent or null customization list stays an empty optional, distinct from a stored empty
    // list, so toJson writes the field back only when it was there.
    if (v.contains("customizations") && !v["customizations"].is_null()) {
        if (!v["customizations"].is_array()) fail("the customizations are not a list");
        std::vector<Customization> list;
        for (const auto& c : v["customizations"])
            list.push_back(readCustomization(c));
        f.customizations = std::move(list);
    }
    f.hasCustomizations = optionalBool(v, "hasCustomizations");
    f.customizationCount = optionalInt(v, "customizationCount");
    f.currentCustomization = optionalInt(v, "currentCustomization");
    f.version = optionalText(v, "version");
    f.lastModified = optionalText(v, "lastModified");
    return f;
}

FavoriteList readList(const Json& v) {
    if (!v.is_object()) fail("a favourites list is not a record");
    FavoriteList l;
    l.raw = v;
    l.copedentId = optionalText(v, "copedentId");
    l.copedentName = optionalText(v, "copedentName");
    l.isActive = optionalBool(v, "isActive");
    // One unreadable favourite makes the whole list unreadable, since its error leaves readList.
    for (const auto& f : jsonList(v, "favorites"))
        l.favorites.push_back(readFavorite(f));
    const Json m = jsonRecord(v, "metadata");
    l.metadata.raw = m;
    l.metadata.name = text(m, "name");
    l.metadata.description = text(m, "description");
    l.metadata.author = text(m, "author");
    l.metadata.dateCreated = text(m, "dateCreated");
    l.metadata.lastModified = text(m, "lastModified");
    if (m.contains("totalCount") && !m["totalCount"].is_null())
        l.metadata.totalCount = boundedInt(m["totalCount"], 0, kMaxRecordNumber, "totalCount");
    l.version = optionalText(v, "version");
    return l;
}

// Only ReadError and JSON errors become nothing, with their message put in *error when a pointer
// is given; any other exception passes to the caller.
template <class T, class F> std::optional<T> guarded(F&& read, std::string* error) {
    try {
        return read();
    } catch (const ReadError& e) {
        if (error) *error = e.message;
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::string lowerCase(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The string numbers named by a colour-state record.
std::set<std::string> stateKeys(const Json& colorStates) {
    std::set<std::string> keys;
    if (colorStates.is_object())
        for (const auto& [key, _] : colorStates.items())
            keys.insert(key);
    return keys;
}

FavoriteChord* findMutable(FavoriteList& list, const std::string& favoriteId) {
    for (auto& f : list.favorites)
        if (f.id == favoriteId) return &f;
    return nullptr;
}

} // namespace

// Linear search by id; the first match wins if ids repeat.
const FavoriteChord* FavoriteList::find(const std::string& favoriteId) const {
    for (const auto& f : favorites)
        if (f.id == favoriteId) return &f;
    return nullptr;
}

FavoriteChordData FavoriteChordData::fromVoicing(const Voicing& voicing) {
    FavoriteChordData d;
    d.selectedChordType = voicing.selectedChordType;
    d.chordName = voicing.chordName;
    d.pedalCombo = voicing.pedalCombo;
    d.leverCombo = voicing.leverCombo;
    d.mecCombo = voicing.mecCombo;
    // Extras of the wrong JSON type are ignored, and string numbers that are not integers are
    // skipped one by one, so a partial voicing still yields data.
    if (voicing.extra.is_object()) {
        if (auto it = voicing.extra.find("intervalFilters");
            it != voicing.extra.end() && it->is_array())
            d.intervalFilters = *it;
        if (auto it = voicing.extra.find("colorStates");
            it != voicing.extra.end() && it->is_object())
            d.colorStates = *it;
        if (auto it = voicing.extra.find("stringsUsed");
            it != voicing.extra.end() && it->is_array())
            for (const auto& s : *it)
                if (s.is_number_integer()) d.stringsUsed.push_back(s.get<int>());
    }
    return d;
}

// --- records ---

Json toJson(const Customization& c) {
    // Starting from the stored raw record keeps unknown fields, and the known fields are then
    // overwritten with the typed values. isDefault is written only when true, so an ordinary
    // customization gains no such key.
    Json out = c.raw.is_object() ? c.raw : Json::object();
    out["id"] = c.id;
    out["name"] = c.name;
    out["description"] = c.description;
    out["colorStates"] = c.colorStates;
    out["mutedStrings"] = c.mutedStrings;
    out["dateCreated"] = c.dateCreated;
    out["isActive"] = c.isActive;
    if (c.isDefault) out["isDefault"] = true;
    return out;
}

Json toJson(const FavoriteChord& f) {
    Json out = f.raw.is_object() ? f.raw : Json::object();
    out["id"] = f.id;
    out["chordType"] = f.chordType;
    out["pedalCombo"] = f.pedalCombo;
    out["leverCombo"] = f.leverCombo;
    out["mecCombo"] = f.mecCombo;
    out["stringsUsed"] = f.stringsUsed;
    out["intervalFilters"] = f.intervalFilters;
    out["filteredChordName"] = f.filteredChordName;
    out["colorStates"] = f.colorStates;
    out["dateAdded"] = f.dateAdded;
    out["userNotes"] = f.userNotes;
    // Optional fields are written only when set, so a field absent when read stays absent, and a
    // null one in raw stays as raw had it.
    if (f.dateModified) out["dateModified"] = *f.dateModified;
    if (f.customizations) {
        Json list = Json::array();
        for (const auto& c : *f.customizations)
            list.push_back(toJson(c));
        out["customizations"] = std::move(list);
    }
    if (f.hasCustomizations) out["hasCustomizations"] = *f.hasCustomizations;
    if (f.customizationCount) out["customizationCount"] = *f.customizationCount;
    if (f.currentCustomization) out["currentCustomization"] = *f.currentCustomization;
    if (f.version) out["version"] = *f.version;
    if (f.lastModified) out["lastModified"] = *f.lastModified;
    return out;
}

Json toJson(const FavoriteList& l) {
    Json out = l.raw.is_object() ? l.raw : Json::object();
    if (l.copedentId) out["copedentId"] = *l.copedentId;
    if (l.copedentName) out["copedentName"] = *l.copedentName;
    if (l.isActive) out["isActive"] = *l.isActive;
    Json favorites = Json::array();
    for (const auto& f : l.favorites)
        favorites.push_back(toJson(f));
    out["favorites"] = std::move(favorites);
    Json meta = l.metadata.raw.is_object() ? l.metadata.raw : Json::object();
    meta["name"] = l.metadata.name;
    meta["description"] = l.metadata.description;
    meta["author"] = l.metadata.author;
    meta["dateCreated"] = l.metadata.dateCreated;
    meta["lastModified"] = l.metadata.lastModified;
    // totalCount is written as held; saveFavoriteChordList refreshes it from the number of
    // favourites before each write.
    meta["totalCount"] = l.metadata.totalCount;
    out["metadata"] = std::move(meta);
    if (l.version) out["version"] = *l.version;
    return out;
}

std::optional<Customization> customizationFromJson(const Json& value, std::string* error) {
    return guarded<Customization>([&] { return readCustomization(value); }, error);
}

std::optional<FavoriteChord> favoriteChordFromJson(const Json& value, std::string* error) {
    return guarded<FavoriteChord>([&] { return readFavorite(value); }, error);
}

std::optional<FavoriteList> favoriteListFromJson(const Json& value, std::string* error) {
    return guarded<FavoriteList>([&] { return readList(value); }, error);
}

std::string favoriteChordType(const FavoriteChordData& data) {
    // A non-empty selected type wins; otherwise the type is what follows the root in the chord
    // name. Examples: 'C#m7' gives 'm7', 'Bb 7' gives '7' and 'Ebbmaj' gives 'maj'; a bare 'C'
    // leaves nothing, so 'Unknown' is used.
    if (data.selectedChordType && !data.selectedChordType->empty()) return *data.selectedChordType;
    if (data.chordName && !data.chordName->empty()) {
        const std::string& name = *data.chordName;
        std::size_t i = 0;
        // A name not starting with A to G is taken whole as the type.
        if (!name.empty() && name[0] >= 'A' && name[0] <= 'G') {
            i = 1;
            if (name.compare(i, 2, "##") == 0 || name.compare(i, 2, "bb") == 0)
                i += 2;
            else if (i < name.size() && (name[i] == '#' || name[i] == 'b'))
                i += 1;
            while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i])))
                ++i;
        }
        const std::string type = name.substr(i);
        if (!type.empty()) return type;
    }
    return "Unknown";
}

std::string favoriteIdFor(const FavoriteChordData& data) {
    // isFavoriteChord and toggleFavoriteStatus find a favourite through this id, so data counts as
    // the same favourite only when its type text, controls, filters and colour states match.
    return generateFavoriteId(favoriteChordType(data), data.pedalCombo, data.leverCombo,
                              data.mecCombo, data.intervalFilters, data.colorStates);
}

FavoriteChord buildFavoriteChord(const FavoriteChordData& data) {
    FavoriteChord f;
    f.id = favoriteIdFor(data);
    f.chordType = favoriteChordType(data);
    f.pedalCombo = data.pedalCombo;
    f.leverCombo = data.leverCombo;
    f.mecCombo = data.mecCombo;
    f.stringsUsed = data.stringsUsed;
    // Filters and colour states of the wrong JSON type are replaced by empty ones, so the stored
    // record passes readFavorite's list and record checks.
    f.intervalFilters = data.intervalFilters.is_array() ? data.intervalFilters : Json::array();
    f.filteredChordName =
        data.chordName && !data.chordName->empty() ? *data.chordName : f.chordType;
    f.colorStates = data.colorStates.is_object() ? data.colorStates : Json::object();
    f.dateAdded = isoNow();
    f.userNotes = "";
    return f;
}

// --- storage ---

Json loadAllFavoriteChordCollections(const KeyValueStore& store) {
    // When nothing readable is stored the answer is an empty record, so callers see no copedents
    // instead of an error.
    const StoredJson stored = readStoredJson(store, FAVORITE_CHORD_STORAGE_KEY, StoredShape::Map);
    if (stored.unreadable)
        log("The stored favourites are unreadable; they are kept aside before the next save");
    return stored.value.value_or(Json::object());
}

namespace {

// Writes the collections; `alongside` goes into the same transaction.
bool writeCollections(KeyValueStore& store, const Json& collections,
                      std::vector<StoreChange> alongside = {}) {
    // A stored value that could not be read is kept aside, never written over unseen.
    const GuardedWrite write = writeStoredJson(store, FAVORITE_CHORD_STORAGE_KEY, StoredShape::Map,
                                               collections, "favourites", std::move(alongside));
    // Warnings from the guarded write are reported even when the write itself fails.
    if (write.warning) reportStoreWarning(*write.warning);
    if (!write.result.success) {
        log("Failed to save favorite chords: " + write.result.error);
        return false;
    }
    // Listeners are told of a change only after the write succeeds.
    notifyFavoritesChanged(store);
    return true;
}

} // namespace

bool saveAllFavoriteChordCollections(KeyValueStore& store, const Json& collections) {
    // Only a record keyed by copedent id is written; anything else is refused without touching the
    // store.
    if (!collections.is_object()) return false;
    return writeCollections(store, collections);
}

std::optional<FavoriteList> loadFavoriteChordList(const KeyValueStore& store,
                                                  const std::string& copedentId) {
    const Json all = loadAllFavoriteChordCollections(store);
    auto it = all.find(copedentId);
    // Gives nothing both when the copedent has no list and when its list cannot be read; only the
    // second case is logged, with the reason.
    if (it == all.end() || it->is_null()) return std::nullopt;
    std::string error;
    auto list = favoriteListFromJson(*it, &error);
    if (!list) log("The favourites of " + copedentId + " are unreadable: " + error);
    return list;
}

bool saveFavoriteChordList(KeyValueStore& store, const std::string& copedentId, FavoriteList list) {
    // Each save stamps lastModified and recounts totalCount, so callers need not keep them
    // current.
    list.metadata.lastModified = isoNow();
    list.metadata.totalCount = static_cast<int>(list.favorites.size());
    Json all = loadAllFavoriteChordCollections(store);
    // One copedent's list that cannot be read is kept under a side key before it is replaced.
    std::vector<StoreChange> keptAside;
    std::string side;
    // An unreadable entry is copied to a side key in the same write as the new list, so it is
    // replaced only when its copy is also kept. The warning naming that key is reported only after
    // the write succeeds.
    if (auto it = all.find(copedentId);
        it != all.end() && !it->is_null() && !favoriteListFromJson(*it)) {
        side = unreadableSideKey(std::string(FAVORITE_CHORD_STORAGE_KEY) + "." + copedentId,
                                 nowMillis());
        keptAside.push_back({side, it->dump()});
    }
    all[copedentId] = toJson(list);
    if (!writeCollections(store, all, std::move(keptAside))) return false;
    if (!side.empty())
        reportStoreWarning(
            keptAsideWarning("favourites of " + list.copedentName.value_or(copedentId), side));
    return true;
}

namespace {

FavoriteList startList(const std::string& copedentId, const FavoriteCopedentInfo& info) {
    // Example: id 'abc' with both names empty gives list name 'Copedent abc' and metadata name
    // 'Copedent abc Favorites'.
    const std::string name = !info.name.empty()           ? info.name
                             : !info.copedentName.empty() ? info.copedentName
                                                          : "Copedent " + copedentId;
    const std::string now = isoNow();
    FavoriteList l;
    l.copedentId = copedentId;
    l.copedentName = name;
    l.isActive = true;
    l.metadata.name = name + " Favorites";
    l.metadata.dateCreated = now;
    l.metadata.lastModified = now;
    l.version = FAVORITE_CHORD_VERSION;
    return l;
}

} // namespace

bool addFavoriteChord(KeyValueStore& store, const std::string& copedentId,
                      const FavoriteChord& favorite, const FavoriteCopedentInfo& info) {
    // A copedent with no list, or with an unreadable one, starts a fresh list;
    // saveFavoriteChordList then keeps the unreadable text aside.
    FavoriteList list =
        loadFavoriteChordList(store, copedentId).value_or(startList(copedentId, info));
    if (FavoriteChord* existing = findMutable(list, favorite.id)) {
        // A favourite with the same id is merged. Every field of the incoming record overwrites
        // the stored one, fields only the stored one has survive, the first dateAdded is kept and
        // dateModified is stamped. The merge is parsed back, so a bad field refuses the save
        // instead of being stored.
        Json merged = toJson(*existing);
        const Json incoming = toJson(favorite);
        for (const auto& [key, value] : incoming.items())
            merged[key] = value;
        merged["dateAdded"] = existing->dateAdded;
        merged["dateModified"] = isoNow();
        auto updated = favoriteChordFromJson(merged);
        if (!updated) return false;
        *existing = std::move(*updated);
    } else {
        list.favorites.push_back(favorite);
    }
    return saveFavoriteChordList(store, copedentId, std::move(list));
}

bool removeFavoriteChord(KeyValueStore& store, const std::string& copedentId,
                         const std::string& favoriteId) {
    auto list = loadFavoriteChordList(store, copedentId);
    if (!list) return false;
    // Only the first favourite with the id is removed; a missing list or id gives false without
    // writing.
    auto it = std::find_if(list->favorites.begin(), list->favorites.end(),
                           [&](const FavoriteChord& f) { return f.id == favoriteId; });
    if (it == list->favorites.end()) return false;
    list->favorites.erase(it);
    return saveFavoriteChordList(store, copedentId, std::move(*list));
}

bool isFavoriteChord(const KeyValueStore& store, const std::string& copedentId,
                     const FavoriteChordData& data) {
    auto list = loadFavoriteChordList(store, copedentId);
    return list && list->find(favoriteIdFor(data)) != nullptr;
}

FavoriteToggleResult toggleFavoriteStatus(KeyValueStore& store, const std::string& copedentId,
                                          const FavoriteChordData& data,
                                          const FavoriteCopedentInfo& info) {
    FavoriteToggleResult out;
    try {
        const std::string id = favoriteIdFor(data);
        auto list = loadFavoriteChordList(store, copedentId);
        // The action follows the stored state: a present favourite is removed, an absent one
        // added. A failed removal leaves isFavorite true and a failed add leaves it false, so the
        // flag describes the state before the failed change.
        if (list && list->find(id)) {
            out.success = removeFavoriteChord(store, copedentId, id);
            out.isFavorite = !out.success;
            out.action = "removed";
        } else {
            out.success = addFavoriteChord(store, copedentId, buildFavoriteChord(data), info);
            out.isFavorite = out.success;
            out.action = "added";
        }
        if (!out.success) out.error = "The favourites could not be saved.";
    } catch (const std::exception& e) {
        log(std::string("Error toggling favorite: ") + e.what());
        out = {false, false, "error", e.what()};
    }
    return out;
}

std::vector<FavoriteChord> getFavoritesForChordType(const KeyValueStore& store,
                                                    const std::string& copedentId,
                                                    const std::string& chordType) {
    std::vector<FavoriteChord> out;
    // A favourite matches on either its chord type or its filtered chord name; a missing or
    // unreadable list gives an empty answer.
    if (auto list = loadFavoriteChordList(store, copedentId))
        for (const auto& f : list->favorites)
            if (f.chordType == chordType || f.filteredChordName == chordType) out.push_back(f);
    return out;
}

// --- customizations ---

Customization defaultCustomization() {
    // Default is built here, not read from the store: getAllCustomizations puts it first, and id 0
    // selects it in setCurrentCustomization.
    Customization c;
    c.id = 0;
    c.name = "Default";
    c.description = "Original chord without customizations";
    c.isDefault = true;
    return c;
}

CustomizationResult addCustomizationToFavorite(KeyValueStore& store, const std::string& copedentId,
                                               const std::string& favoriteId, const Json& data) {
    CustomizationResult out;
    try {
        auto list = loadFavoriteChordList(store, copedentId);
        if (!list) {
            out.error = "storage_load_error";
            return out;
        }
        FavoriteChord* favorite = findMutable(*list, favoriteId);
        if (!favorite) {
            out.error = "favorite_not_found";
            return out;
        }
        std::vector<Customization> existing =
            favorite->customizations.value_or(std::vector<Customization>{});
        // The checks run in order (list, favourite, limit, name, notes); the first failure is the
        // only error code returned, and nothing is written.
        if (existing.size() >= kMaxCustomizations) {
            out.error = "limit_reached";
            return out;
        }
        const Json given = data.is_object() ? data : Json::object();
        // The new id is one past the largest existing id, starting at 1. Example: ids 1 and 4 give
        // 5, never 2 or 3; with only id 1 left, the next is 2.
        int nextId = 1;
        for (const auto& c : existing)
            nextId = std::max(nextId, c.id + 1);
        const std::string name = given.contains("name") && given["name"].is_string()
                                     ? given["name"].get<std::string>()
                                     : "Customization " + std::to_string(nextId);
        for (const auto& c : existing) {
            // Names compare without regard to case, so 'Low Voicing' and 'low voicing' clash.
            if (lowerCase(c.name) == lowerCase(name)) {
                out.error = "duplicate_name";
                return out;
            }
        }
        const Json states = given.contains("colorStates") && given["colorStates"].is_object()
                                ? given["colorStates"]
                                : Json::object();
        for (const auto& c : existing) {
            // Two customizations clash when their colour states name the same set of strings,
            // whatever states those strings carry; an empty record clashes with another empty one.
            if (stateKeys(c.colorStates) == stateKeys(states)) {
                out.error = "duplicate_notes";
                return out;
            }
        }
        Json record = Json::object();
        record["id"] = nextId;
        record["name"] = name;
        record["description"] = "Custom chord voicing";
        record["colorStates"] = states;
        Json muted = Json::array();
        for (const auto& [key, _] : states.items())
            if (auto n = std::atoi(key.c_str()); n > 0) muted.push_back(n);
        record["mutedStrings"] = std::move(muted);
        record["dateCreated"] = isoNow();
        record["isActive"] = true;
        // Every field of the given data overwrites the defaults above, id and description
        // included, so a caller's description replaces 'Custom chord voicing'.
        for (const auto& [key, value] : given.items())
            record[key] = value;
        std::string error;
        // The assembled record must pass the same checks as a stored one before it is kept.
        auto customization = customizationFromJson(record, &error);
        if (!customization) {
            log("A customization was refused: " + error);
            out.error = "system_error";
            return out;
        }
        existing.push_back(*customization);
        // Count, flag and timestamp are updated together with the list so the stored summary
        // fields match it.
        favorite->customizationCount = static_cast<int>(existing.size());
        favorite->customizations = std::move(existing);
        favorite->hasCustomizations = true;
        favorite->version = "2.0";
        favorite->lastModified = isoNow();
        // A failed write reports storage_error and returns no customization.
        if (!saveFavoriteChordList(store, copedentId, std::move(*list))) {
            out.error = "storage_error";
            return out;
        }
        out.success = true;
        out.customization = std::move(customization);
    } catch (const std::exception& e) {
        log(std::string("Error adding customization: ") + e.what());
        out.success = false;
        out.error = "system_error";
    }
    return out;
}

bool removeCustomizationFromFavorite(KeyValueStore& store, const std::string& copedentId,
                                     const std::string& favoriteId, int customizationId) {
    auto list = loadFavoriteChordList(store, copedentId);
    if (!list) return false;
    FavoriteChord* favorite = findMutable(*list, favoriteId);
    if (!favorite || !favorite->customizations) return false;
    auto& all = *favorite->customizations;
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const Customization& c) { return c.id == customizationId; });
    if (it == all.end()) return false;
    all.erase(it);
    favorite->customizationCount = static_cast<int>(all.size());
    favorite->hasCustomizations = !all.empty();
    favorite->lastModified = isoNow();
    // Removing the selected customization selects Default (0) again; hasCustomizations turns false
    // when the last one goes.
    if (favorite->currentCustomization == customizationId) favorite->currentCustomization = 0;
    return saveFavoriteChordList(store, copedentId, std::move(*list));
}

bool setCurrentCustomization(KeyValueStore& store, const std::string& copedentId,
                             const std::string& favoriteId, int customizationId) {
    auto list = loadFavoriteChordList(store, copedentId);
    if (!list) return false;
    FavoriteChord* favorite = findMutable(*list, favoriteId);
    if (!favorite) return false;
    // Default (0) is accepted for any favourite; any other id must belong to one of the
    // favourite's customizations, or nothing is written.
    if (customizationId != 0) {
        const auto& all = favorite->customizations;
        if (!all || std::none_of(all->begin(), all->end(),
                                 [&](const Customization& c) { return c.id == customizationId; }))
            return false;
    }
    favorite->currentCustomization = customizationId;
    favorite->lastModified = isoNow();
    return saveFavoriteChordList(store, copedentId, std::move(*list));
}

std::vector<Customization> getAllCustomizations(const KeyValueStore& store,
                                                const std::string& copedentId,
                                                const std::string& favoriteId) {
    auto list = loadFavoriteChordList(store, copedentId);
    if (!list) return {};
    const FavoriteChord* favorite = list->find(favoriteId);
    if (!favorite) return {};
    // Default comes first, then the stored customizations in stored order; a missing list or
    // favourite gives an empty answer, not Default alone.
    std::vector<Customization> out{defaultCustomization()};
    if (favorite->customizations)
        out.insert(out.end(), favorite->customizations->begin(), favorite->customizations->end());
    return out;
}

std::string generateSmartCustomizationName(const Json& colorStates) {
    std::vector<int> muted;
    if (colorStates.is_object()) {
        // Only entries whose currentState is 'grey' or 'gray' and whose key reads as a positive
        // number count as muted.
        for (const auto& [key, state] : colorStates.items()) {
            if (!state.is_object()) continue;
            auto it = state.find("currentState");
            if (it == state.end() || !it->is_string()) continue;
            const std::string s = it->get<std::string>();
            if (s != "grey" && s != "gray") continue;
            const int n = std::atoi(key.c_str());
            if (n > 0) muted.push_back(n);
        }
    }
    std::sort(muted.begin(), muted.end());
    // Strings 1 to 7 count as treble and the rest as bass. More than two muted treble strings with
    // at most three bass strings gives 'Bass Focus', and the mirror rule gives 'Treble Focus'.
    // Example: muting 1, 2 and 3 gives 'Bass Focus', muting 2 and 9 gives 'Strings 2, 9 Muted',
    // and muting nothing gives 'Strings  Muted'.
    const auto treble = std::count_if(muted.begin(), muted.end(), [](int n) { return n <= 7; });
    const auto bass = static_cast<long>(muted.size()) - treble;
    if (treble > 2 && bass <= 3) return "Bass Focus";
    if (bass > 2 && treble <= 3) return "Treble Focus";
    std::string list;
    for (std::size_t i = 0; i < muted.size(); ++i)
        list += (i ? ", " : "") + std::to_string(muted[i]);
    return "Strings " + list + " Muted";
}

} // namespace quendel
