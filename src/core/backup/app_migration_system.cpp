/*
 * Exports the store's user data as one migration record and imports such a record back. planImport
 * only reads the store: for each section it computes counts, a preview report and the exact
 * key/value writes. detectAllConflicts keeps just the report. validateAndImportAppData validates
 * the file, optionally writes an automatic backup, applies every change in one store.apply call
 * and builds a summary message. Automatic backups are export files written through a temporary
 * file into a directory, then pruned to the newest kAutomaticBackupsKept by the time in their
 * names.
 */
#include "core/backup/app_migration_system.h"

#include "core/copedent/copedent.h"
#include "core/favorites/favorites.h"
#include "core/frame/app_frame.h"
#include "core/store/stored_value.h"
#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/util/text.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/cp_file_storage.h"
#include "core/voiceleader/progression_file.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace quendel {

namespace {

// The nesting depth limit handed to parseBoundedJson when reading a migration file.
constexpr std::size_t kMaxMigrationJsonDepth = 64;

// Answers an empty string for a non-object record, a missing field or a non-string value.
std::string textOf(const Json& record, const char* name) {
    const auto it = record.is_object() ? record.find(name) : record.end();
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A list or map from the store, with whether it was unreadable.
StoredJson storedList(const KeyValueStore& store, const char* key) {
    return readStoredJson(store, key, StoredShape::List);
}

// Everything an import would write, worked out once: the preview shows it and the import
// writes it, so the two never disagree.
struct ImportPlan {
    ConflictReport report;
    std::vector<KindResult> kinds;
    std::vector<StoreChange> changes;
};

// A key's new value; a current value that could not be read is kept aside first.
void planWrite(std::vector<StoreChange>& changes, const StoredJson& current, const std::string& key,
               const Json& value, std::int64_t millis) {
    // A stored value that could not be read is copied to a side key before the new value replaces
    // it. This change is queued first, so the raw text is kept and not silently lost.
    if (current.unreadable) changes.push_back({unreadableSideKey(key, millis), current.raw});
    changes.push_back({key, value.dump()});
}

// millis only names the side keys; detectAllConflicts passes 0 because its changes are thrown
// away.
ImportPlan planImport(const KeyValueStore& store, const Json& file, std::int64_t millis) {
    ImportPlan plan;
    const auto section = [&](const char* name) -> const Json* {
        const auto it = file.find(name);
        return it == file.end() ? nullptr : &*it;
    };

    // Copedents: one with the id or the name of a stored custom copedent is skipped.
    {
        KindResult kind;
        kind.kind = "userCopedents";
        const Json* list = section("userCopedents");
        kind.present = list != nullptr;
        // A section that is present but has the wrong shape fails its kind; an absent section
        // leaves present false and is later left out of the message.
        if (list && !list->is_array()) {
            kind.error = "Invalid copedents data format";
        } else if (list) {
            kind.success = true;
            const StoredJson stored = storedList(store, kCustomCopedentsKey);
            Json customs = stored.value.value_or(Json::array());
            // Imported copedents join this list too, so a second copedent in the same file with a
            // taken id or name is skipped as well.
            std::vector<std::pair<std::string, std::string>> taken; // id, name
            for (const auto& c : customs)
                taken.emplace_back(textOf(c, "id"), textOf(c, "name"));
            for (const auto& item : *list) {
                ++kind.total;
                auto copedent = copedentFromJson(item);
                // Unreadable entries and copedents that are not custom are refused, not imported.
                if (!copedent || !copedent->isCustom()) {
                    ++kind.refused;
                    continue;
                }
                const bool conflict = std::any_of(taken.begin(), taken.end(), [&](const auto& t) {
                    return t.first == copedent->id ||
                           sameNameIgnoringCase(t.second, copedent->name);
                });
                if (conflict) {
                    ++kind.skipped;
                    continue;
                }
                taken.emplace_back(copedent->id, copedent->name);
                customs.push_back(toJson(*copedent));
                ++kind.imported;
            }
            // The key is only rewritten when something was added, so a file whose copedents all
            // conflict leaves the stored list untouched.
            if (kind.imported > 0)
                planWrite(plan.changes, stored, kCustomCopedentsKey, customs, millis);
        }
        plan.report.copedents = {kind.total, kind.imported, kind.skipped, 0, 0, kind.refused};
        plan.kinds.push_back(kind);
    }

    // Progressions and Voice Leader files: a stored record of the same name (letter case
    // ignored) is replaced in place, others are appended.
    const auto planLibrary = [&](const char* sectionName, const char* key, const char* formatError,
                                 auto check, KindPreview& preview,
                                 std::vector<std::string>* categories) {
        KindResult kind;
        kind.kind = sectionName;
        const Json* list = section(sectionName);
        kind.present = list != nullptr;
        if (list && !list->is_array()) {
            kind.error = formatError;
        } else if (list) {
            kind.success = true;
            const StoredJson stored = storedList(store, key);
            Json records = stored.value.value_or(Json::array());
            int fresh = 0, overwrites = 0;
            for (const auto& item : *list) {
                ++kind.total;
                FileCheck checked = check(item);
                if (!checked.record) {
                    ++kind.refused;
                    continue;
                }
                const std::string name = textOf(*checked.record, "name");
                // Nameless records are refused because replacement is matched by name.
                if (name.empty()) {
                    ++kind.refused;
                    continue;
                }
                // Categories are gathered for every accepted file, empty ones included; the
                // preferences step later drops the empty ones.
                if (categories) categories->push_back(textOf(*checked.record, "category"));
                // records already holds entries appended earlier in this loop, so "Blues" followed
                // by "blues" in one file counts 1 fresh and 1 overwrite.
                const auto it = std::find_if(records.begin(), records.end(), [&](const Json& r) {
                    return sameNameIgnoringCase(textOf(r, "name"), name);
                });
                if (it != records.end()) {
                    *it = std::move(*checked.record);
                    ++overwrites;
                } else {
                    records.push_back(std::move(*checked.record));
                    ++fresh;
                }
                ++kind.imported;
            }
            if (kind.imported > 0) planWrite(plan.changes, stored, key, records, millis);
            // preview is only filled when the section is a valid array; otherwise it keeps
            // whatever it held.
            preview = {kind.total, fresh, 0, overwrites, 0, kind.refused};
        }
        plan.kinds.push_back(kind);
    };
    std::vector<std::string> vlCategories;
    planLibrary(
        "chordProgressions", CP_STORAGE_KEY, "Invalid CP files data format",
        [](const Json& r) { return checkCPFileData(r); }, plan.report.cpFiles, nullptr);
    planLibrary(
        "voiceLeaderFiles", kSavedVLFilesKey, "Invalid VL files data format",
        [](const Json& r) { return checkVLFileData(r); }, plan.report.vlFiles, &vlCategories);

    // Favourites: a copedent without a stored list receives the imported one; otherwise the
    // favourites whose id is not yet stored are added.
    {
        KindResult kind;
        kind.kind = "favoriteChords";
        const Json* map = section("favoriteChords");
        kind.present = map != nullptr;
        KindPreview preview;
        if (map && !map->is_object()) {
            kind.error = "Invalid favorites data format";
        } else if (map) {
            kind.success = true;
            const StoredJson stored =
                readStoredJson(store, FAVORITE_CHORD_STORAGE_KEY, StoredShape::Map);
            Json all = stored.value.value_or(Json::object());
            bool changed = false;
            for (const auto& [copedentId, value] : map->items()) {
                ++kind.total;
                // Each map entry is one copedent's favourite list, keyed by copedent id.
                auto imported = favoriteListFromJson(value);
                if (!imported) {
                    ++kind.refused;
                    ++preview.refused;
                    continue;
                }
                const auto it = all.find(copedentId);
                std::optional<FavoriteList> existing;
                if (it != all.end()) existing = favoriteListFromJson(*it);
                // A stored list that exists but cannot be parsed makes the imported list count as
                // refused.
                if (it != all.end() && !existing) {
                    // A stored list that cannot be read is never replaced by an import.
                    ++kind.refused;
                    ++preview.refused;
                    continue;
                }
                // The preview counts single favourites while kind counts whole lists. Example:
                // importing 3 favourites where 1 id is already stored gives 1 duplicate and 2
                // fresh.
                preview.total += static_cast<int>(imported->favorites.size());
                if (!existing) {
                    all[copedentId] = toJson(*imported);
                    preview.fresh += static_cast<int>(imported->favorites.size());
                    changed = true;
                } else {
                    int added = 0;
                    for (auto& favorite : imported->favorites) {
                        if (existing->find(favorite.id)) {
                            ++preview.duplicates;
                            continue;
                        }
                        existing->favorites.push_back(std::move(favorite));
                        ++added;
                    }
                    preview.fresh += added;
                    if (added > 0) {
                        // The stored count is brought in line with the merged list before it is
                        // written back.
                        existing->metadata.totalCount =
                            static_cast<int>(existing->favorites.size());
                        all[copedentId] = toJson(*existing);
                        changed = true;
                    }
                }
                ++kind.imported;
            }
            if (changed) planWrite(plan.changes, stored, FAVORITE_CHORD_STORAGE_KEY, all, millis);
        }
        plan.report.favorites = preview;
        plan.kinds.push_back(kind);
    }

    // Preferences: the last selected copedent, the sort preference and the Voice Leader
    // categories (also every category an imported file names).
    {
        KindResult kind;
        kind.kind = "userPreferences";
        const Json* prefs = section("userPreferences");
        kind.present = prefs != nullptr;
        if (prefs && !prefs->is_object()) {
            // This branch also runs when there is no preferences section, so categories named by
            // imported Voice Leader files are still added; kind.present stays false then.
            kind.error = "Invalid preferences data format";
        } else {
            kind.success = true;
            std::vector<std::string> wanted = vlCategories;
            if (prefs) {
                kind.total = kind.imported = 1;
                const std::string last = textOf(*prefs, "lastSelectedCopedent");
                // These two values are written directly as text, so no unreadable side copy is
                // made for them; over-long values are ignored.
                if (!last.empty() && last.size() <= 200)
                    plan.changes.push_back({kLastSelectedCopedentKey, last});
                const std::string sort = textOf(*prefs, "sortPreference");
                if (!sort.empty() && sort.size() <= 50)
                    plan.changes.push_back({kSortPreferenceKey, sort});
                if (const auto it = prefs->find("customVLCategories");
                    it != prefs->end() && it->is_array())
                    for (const auto& c : *it)
                        if (c.is_string()) wanted.push_back(c.get<std::string>());
            }
            const StoredJson stored = storedList(store, kCustomVLCategoriesKey);
            Json categories = stored.value.value_or(Json::array());
            bool added = false;
            for (std::string c : wanted) {
                // Wrapping the text in Json lets checkedText apply its length limit.
                const Json given = c; // cut whole characters only
                c = checkedText(&given, kMaxCategoryNameLength);
                // Empty names and the export category are never stored, and neither are names
                // matching a default or an already stored category (letter case ignored). Accepted
                // names join categories, so repeats within wanted are dropped too.
                if (c.empty() || c == kVLExportCategory) continue;
                const auto& defaults = defaultVLCategories();
                const auto same = [&](const std::string& other) {
                    return sameNameIgnoringCase(other, c);
                };
                if (std::any_of(defaults.begin(), defaults.end(), same)) continue;
                if (std::any_of(categories.begin(), categories.end(), [&](const Json& j) {
                        return j.is_string() && same(j.get<std::string>());
                    }))
                    continue;
                categories.push_back(c);
                added = true;
            }
            if (added) planWrite(plan.changes, stored, kCustomVLCategoriesKey, categories, millis);
        }
        plan.kinds.push_back(kind);
    }

    auto& r = plan.report;
    // Stored conflicts are copedent conflicts plus library records that would be overwritten.
    r.totalConflicts = r.copedents.conflicts + r.cpFiles.overwrites + r.vlFiles.overwrites;
    r.hasConflicts = r.totalConflicts > 0;
    return plan;
}

std::optional<std::string> validateMigrationFile(const Json& file) {
    // The signature is checked first; only these three sections are required, and the libraries
    // and preferences may be absent.
    if (!file.is_object() || textOf(file, "_migrationFileSignature") != kMigrationFileSignature)
        return std::string("Invalid migration file format");
    for (const char* required : {"metadata", "userCopedents", "favoriteChords"})
        if (!file.contains(required)) return "Missing required field: " + std::string(required);
    return std::nullopt;
}

// Any kind not listed here, including userPreferences, is named "preferences".
const char* kindName(const std::string& kind) {
    if (kind == "userCopedents") return "copedents";
    if (kind == "chordProgressions") return "progressions";
    if (kind == "voiceLeaderFiles") return "Voice Leader files";
    if (kind == "favoriteChords") return "favourite collections";
    return "preferences";
}

bool writeFileAtomically(const std::filesystem::path& path, const std::string& text,
                         std::string* error) {
    // The temporary file sits beside the target, so the rename stays on one file system.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            if (error) *error = "could not write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        if (error) *error = ec.message();
        // ec is reused for the removal; the rename error has already been copied out.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace

AppExport generateAppExportData(const KeyValueStore& store, const BackupMetadata& metadata,
                                const std::string& deviceInfo, std::int64_t millis) {
    AppExport out;
    const StoredJson copedents = storedList(store, kCustomCopedentsKey);
    if (copedents.unreadable) out.unreadableKeys.push_back(kCustomCopedentsKey);
    const StoredJson favorites =
        readStoredJson(store, FAVORITE_CHORD_STORAGE_KEY, StoredShape::Map);
    if (favorites.unreadable) out.unreadableKeys.push_back(FAVORITE_CHORD_STORAGE_KEY);

    // The libraries as their readers give them; a record that fails its check is reported.
    auto& writable = const_cast<KeyValueStore&>(store); // the storages only read here
    // The readers' lists leave out records that fail their checks; comparing with the raw list
    // below measures how many were dropped.
    const std::vector<Json> progressions = CPFileStorage(writable).getSavedCPFiles();
    const std::vector<Json> vlFiles = VLFileStorage(writable).getSavedVLFiles();
    // Example: 10 stored records of which the reader returns 8 reports the key with a count of 2
    // records.
    for (const auto& [key, count] : {std::pair{CP_STORAGE_KEY, progressions.size()},
                                     std::pair{kSavedVLFilesKey, vlFiles.size()}}) {
        const StoredJson raw = storedList(store, key);
        if (raw.unreadable)
            out.unreadableKeys.push_back(key);
        else if (raw.value && raw.value->size() > count)
            out.unreadableKeys.push_back(
                std::string(key) + " (" +
                counted(static_cast<int>(raw.value->size() - count), "record", "records") + ")");
    }

    const Json copedentList = copedents.value.value_or(Json::array());
    const Json favoriteMap = favorites.value.value_or(Json::object());
    Json preferences = Json::object();
    preferences["migrationContext"] = {{"deviceInfo", deviceInfo},
                                       {"migrationDate", isoTime(millis)}};
    // Each preference is exported only if the store holds it.
    if (auto last = store.get(kLastSelectedCopedentKey))
        preferences["lastSelectedCopedent"] = *last;
    if (auto sort = store.get(kSortPreferenceKey)) preferences["sortPreference"] = *sort;
    preferences["customVLCategories"] = VLFileStorage(writable).getCustomCategories();

    Json links = Json::object();
    for (const auto& [id, list] : favoriteMap.items()) {
        const auto it = list.is_object() ? list.find("favorites") : list.end();
        // favoriteLinks records how many favourites each copedent has, 0 when its stored list
        // lacks a favourites array.
        links[id] = it != list.end() && it->is_array() ? it->size() : 0;
    }

    // The extra 1 is the preferences record, matching the userPreferences count of 1 under
    // dataTypes.
    const int total = static_cast<int>(copedentList.size() + progressions.size() + vlFiles.size() +
                                       favoriteMap.size()) +
                      1;
    Json meta = Json::object();
    meta["exportVersion"] = MIGRATION_VERSION;
    meta["appVersion"] = APP_VERSION;
    meta["exportDate"] = isoTime(millis);
    meta["deviceInfo"] = deviceInfo.empty() ? "Unknown" : deviceInfo;
    meta["totalItems"] = total;
    meta["dataTypes"] = {{"userCopedents", copedentList.size()},
                         {"chordProgressions", progressions.size()},
                         {"voiceLeaderFiles", vlFiles.size()},
                         {"favoriteChords", favoriteMap.size()},
                         {"userPreferences", 1}};
    meta["name"] = metadata.name;
    meta["description"] = metadata.description;
    meta["author"] = metadata.author;

    Json& r = out.record;
    r = Json::object();
    r["metadata"] = std::move(meta);
    r["userCopedents"] = copedentList;
    r["chordProgressions"] = progressions;
    r["voiceLeaderFiles"] = vlFiles;
    r["favoriteChords"] = favoriteMap;
    r["userPreferences"] = std::move(preferences);
    r["relationships"] = {{"copedentUsage", Json::object()}, {"favoriteLinks", std::move(links)}};
    return out;
}

Json createMigrationFile(Json record) {
    // The signature is added to a copy, so the caller's record stays without it.
    record["_migrationFileSignature"] = kMigrationFileSignature;
    return record;
}

ExportSummary generateExportSummary(const Json& record) {
    ExportSummary s;
    const auto size = [&](const char* name) {
        const auto it = record.find(name);
        return it != record.end() && (it->is_array() || it->is_object())
                   ? static_cast<int>(it->size())
                   : 0;
    };
    s.copedents = size("userCopedents");
    s.progressions = size("chordProgressions");
    s.voiceLeaderFiles = size("voiceLeaderFiles");
    s.favoriteCollections = size("favoriteChords");
    s.totalItems = s.copedents + s.progressions + s.voiceLeaderFiles + s.favoriteCollections + 1;
    if (const auto it = record.find("metadata"); it != record.end())
        s.exportDate = textOf(*it, "exportDate");
    // The reported size is the compact text length without the signature field.
    Json withoutSignature = record;
    withoutSignature.erase("_migrationFileSignature");
    s.size = withoutSignature.dump().size();
    return s;
}

std::optional<Json> readMigrationFile(std::string_view text, std::string* error) {
    // Text over the size limit, nested deeper than kMaxMigrationJsonDepth, or not a JSON object is
    // reported as invalid JSON.
    auto json = parseBoundedJson(text, kMaxMigrationFileBytes, kMaxMigrationJsonDepth);
    if (!json || !json->is_object()) {
        if (error) *error = "Invalid JSON file";
        return std::nullopt;
    }
    return json;
}

ConflictReport detectAllConflicts(const KeyValueStore& store, const Json& file) {
    if (!file.is_object()) return {};
    return planImport(store, file, 0).report;
}

ImportResult validateAndImportAppData(KeyValueStore& store, const Json& file,
                                      const std::optional<std::filesystem::path>& backupDirectory,
                                      std::int64_t millis) {
    ImportResult result;
    if (auto error = validateMigrationFile(file)) {
        result.error = *error;
        return result;
    }
    ImportPlan plan = planImport(store, file, millis);
    // A backup is only made when the import will change something and a directory is given; a
    // failed backup returns before anything is written.
    if (!plan.changes.empty() && backupDirectory) {
        std::string error;
        result.automaticBackup = writeAutomaticBackup(store, *backupDirectory, millis, &error);
        if (!result.automaticBackup) {
            result.error =
                "Could not write the automatic backup (" + error + "); nothing was imported";
            return result;
        }
    }
    // Every change goes through one apply call, so a failure reported here comes back with no
    // import results.
    if (const StoreResult write = store.apply(plan.changes); !write.success) {
        result.error =
            "Could not save the imported data (" + write.error + "); nothing was changed";
        return result;
    }
    result.success = true;
    result.kinds = plan.kinds;
    std::vector<std::string> problems, skipped;
    for (const auto& kind : plan.kinds) {
        if (!kind.present) continue;
        if (!kind.success) {
            problems.push_back(std::string(kindName(kind.kind)) + " refused (" + kind.error + ")");
            continue;
        }
        result.totalImported += kind.imported;
        if (kind.refused > 0)
            problems.push_back(std::to_string(kind.refused) + " damaged " + kindName(kind.kind) +
                               " refused");
        if (kind.skipped > 0)
            skipped.push_back(std::to_string(kind.skipped) + " " + kindName(kind.kind) +
                              " already present");
    }
    // Only copedent conflicts are counted here, not library overwrites as in the conflict report.
    result.totalConflicts = plan.report.copedents.conflicts;
    // The message starts with the outcome and the imported total, then adds one clause per skipped
    // kind and per problem, then the backup file name when one was written.
    std::string message =
        problems.empty() ? "Import successful: " : "Import finished with problems: ";
    message += counted(result.totalImported, "item", "items") + " imported";
    for (const auto& s : skipped)
        message += "; " + s + " (skipped)";
    for (const auto& p : problems)
        message += "; " + p;
    if (result.automaticBackup)
        message += ". Automatic backup: " + result.automaticBackup->filename().string();
    result.message = std::move(message);
    return result;
}

std::filesystem::path automaticBackupDirectory(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "backups";
}

std::optional<std::filesystem::path> writeAutomaticBackup(const KeyValueStore& store,
                                                          const std::filesystem::path& directory,
                                                          std::int64_t millis, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        if (error) *error = ec.message();
        return std::nullopt;
    }
    // A backup is an ordinary export with fixed metadata, so it can be imported like any migration
    // file.
    const AppExport data = generateAppExportData(
        store, {"Automatic backup", "Made before the store was changed", ""}, "Quendel", millis);
    Json file = createMigrationFile(data.record);
    // Values the backup format cannot hold (unreadable ones) travel raw beside it.
    Json raw = Json::object();
    // The raw text of each unreadable key is stored under its own key; keys with a record count
    // appended find nothing in the store.
    for (const auto& key : data.unreadableKeys)
        if (auto value = store.get(key)) raw[key] = *value;
    if (!raw.empty()) file["unreadableStoreValues"] = std::move(raw);
    const std::string prefix = "Quendel-Auto-Backup-";
    // The millis after the last dash is what the pruning below reads back to order backups.
    const std::filesystem::path path =
        directory / (prefix + isoDate(millis) + "-" + std::to_string(millis) + ".quendelbackup");
    if (!writeFileAtomically(path, file.dump(2), error)) return std::nullopt;

    // Keep the newest ones: the time in the name orders them.
    std::vector<std::pair<std::int64_t, std::filesystem::path>> backups;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        // Only this program's backup files are considered; a name whose last part is not a number
        // is skipped.
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".quendelbackup") continue;
        const auto dash = name.rfind('-');
        try {
            backups.emplace_back(std::stoll(name.substr(dash + 1)), entry.path());
        } catch (const std::exception&) {
        }
    }
    // Sorted newest first; everything after the first kAutomaticBackupsKept is removed, and
    // removal errors are ignored.
    std::sort(backups.begin(), backups.end(), std::greater<>());
    for (std::size_t i = kAutomaticBackupsKept; i < backups.size(); ++i)
        std::filesystem::remove(backups[i].second, ec);
    return path;
}

} // namespace quendel
