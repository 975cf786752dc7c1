/*
 * Keeps Voice Leader records and user categories in a key-value store through RecordLibrary and
 * the stored-JSON helpers. Listing passes each stored record through checkVLFileData, logging and
 * skipping refused ones, so callers see repaired records while the store keeps its own text.
 * Saves, updates, deletes and duplicates write through RecordLibrary, and failures that read as a
 * full store get quota advice. The category list merges the defaults, the custom list and every
 * category named by a saved file, and deleting a custom category first moves its files to the
 * default category.
 */
#include "core/voiceleader/vl_file_storage.h"

#include "core/copedent/default_copedents.h"
#include "core/files/file_kinds.h"
#include "core/store/stored_value.h"
#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/util/text.h"
#include "core/voiceleader/progression_file.h"
#include "core/voiceleader/vl_file.h"

#include <algorithm>

namespace quendel {

namespace {

// A missing, non-string or empty category reads as the default category.
std::string categoryOf(const Json& record) {
    const Json* category = field(record, "category");
    return category && category->is_string() && !category->get_ref<const std::string&>().empty()
               ? category->get<std::string>()
               : kVLDefaultCategory;
}

// A missing id reads as an empty string, so searching for "" matches every record without one.
std::string copedentIdOf(const Json& record) {
    const Json* a = field(record, "arrangement");
    const Json* id = a ? field(*a, "copedentId") : nullptr;
    return id && id->is_string() ? id->get<std::string>() : std::string();
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

bool isDefaultCategory(const std::string& name) {
    const auto& defaults = defaultVLCategories();
    return std::find(defaults.begin(), defaults.end(), name) != defaults.end();
}

FileLibraryResult failure(std::string message) {
    FileLibraryResult r;
    r.message = std::move(message);
    return r;
}

// A store write refused for lack of space is told apart from other failures.
bool isQuotaFailure(const std::string& error) {
    // Lowercased substring match: "Disk FULL" and "QuotaExceededError" both count.
    const std::string lower = toLowerAscii(error);
    return contains(lower, "full") || contains(lower, "quota") || contains(lower, "space");
}

} // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // The size test rejects most pairs before any lowercasing; only ASCII letters are folded, so
    // other letters must match exactly.
    return a.size() == b.size() && toLowerAscii(a) == toLowerAscii(b);
}

const std::vector<std::string>& defaultVLCategories() {
    // Built once; "User Arrangements" here is the same text as kVLDefaultCategory.
    static const std::vector<std::string> categories{"User Arrangements", "Songs", "Exercises",
                                                     "Experiments", "Templates"};
    return categories;
}

RecordLibrary VLFileStorage::library() const {
    // A new library view is made on each call; nothing is cached between calls.
    return RecordLibrary(store_, kSavedVLFilesKey, "Voice Leader library");
}

FileLibraryResult VLFileStorage::withQuotaAdvice(FileLibraryResult r, const std::string& advice) {
    // Only failed, non-duplicate results whose message reads as a full store are changed, and
    // their message is replaced by the advice.
    if (!r.success && !r.isDuplicate && isQuotaFailure(r.message)) {
        r.isQuotaError = true;
        r.message = std::string("Storage quota exceeded. ") + advice;
    }
    return r;
}

std::vector<Json> VLFileStorage::getSavedVLFiles() const {
    std::vector<Json> out;
    for (const auto& item : library().records()) {
        // The repaired copy is returned; the stored record is left as it was.
        FileCheck check = checkVLFileData(item);
        if (check.record)
            out.push_back(std::move(*check.record));
        else
            logMessage("VL library: skipped a stored file: " + check.error);
    }
    return out;
}

std::vector<Json> VLFileStorage::getSavedVLFilesByCopedent(const std::string& copedentId) const {
    std::vector<Json> out;
    for (auto& record : getSavedVLFiles())
        if (copedentIdOf(record) == copedentId) out.push_back(std::move(record));
    return out;
}

std::optional<Json> VLFileStorage::findVLFile(const std::string& name) const {
    // Exact, case-sensitive name match; the first record with the name is returned.
    for (auto& record : getSavedVLFiles())
        if (RecordLibrary::nameOf(record) == name) return record;
    return std::nullopt;
}

FileLibraryResult VLFileStorage::saveVLFileToStorage(const Json& record) {
    const std::string name = RecordLibrary::nameOf(record);
    // saveNew refuses a name that already exists with the given message.
    FileLibraryResult r =
        library().saveNew(record, "A file with the name " + inQuotes(name) + " already exists");
    if (r.success) r.message = "VL file " + inQuotes(name) + " saved successfully";
    return withQuotaAdvice(std::move(r), kVLSaveQuotaAdvice);
}

FileLibraryResult VLFileStorage::saveOrOverwriteVLFileToStorage(const Json& record) {
    const std::string name = RecordLibrary::nameOf(record);
    FileLibraryResult r = library().saveOrOverwrite(record);
    if (r.success) r.message = "VL file " + inQuotes(name) + " saved successfully";
    return withQuotaAdvice(std::move(r), kVLSaveQuotaAdvice);
}

FileLibraryResult VLFileStorage::updateVLFileInStorage(const std::string& originalName,
                                                       const Json& record) {
    const std::string name = RecordLibrary::nameOf(record);
    FileLibraryResult r =
        library().replace(originalName, record, "File " + inQuotes(originalName) + " not found",
                          "A file with the name " + inQuotes(name) + " already exists");
    if (r.success) r.message = "VL file " + inQuotes(name) + " saved successfully";
    return withQuotaAdvice(std::move(r), kVLSaveQuotaAdvice);
}

// Works on the raw stored list and removes every record with the name; the list is written and the
// success message given even when no record matched.
FileLibraryResult VLFileStorage::deleteVLFileFromStorage(const std::string& name) {
    RecordLibrary files = library();
    std::vector<Json> list = files.records();
    std::erase_if(list, [&](const Json& item) { return RecordLibrary::nameOf(item) == name; });
    FileLibraryResult r = files.write(list);
    if (r.success) r.message = "VL file " + inQuotes(name) + " deleted successfully";
    return withQuotaAdvice(std::move(r), kVLDeleteQuotaAdvice);
}

FileLibraryResult VLFileStorage::duplicateVLFile(const std::string& name, std::int64_t millis) {
    RecordLibrary files = library();
    std::vector<Json> list = files.records();
    // Searches the raw stored list, so the copy keeps the stored form rather than the checked one.
    const auto source = RecordLibrary::find(list, name, true);
    if (source == list.end()) return failure("File " + inQuotes(name) + " not found");
    const auto taken = [&](const std::string& candidate) {
        return RecordLibrary::find(list, candidate) != list.end();
    };
    std::string copyName;
    // Counts up to the first free name: with "Blues (1)" taken, duplicating "Blues" gives "Blues
    // (2)".
    for (int counter = 1;; ++counter) {
        copyName = name + " (" + std::to_string(counter) + ")";
        if (!taken(copyName)) break;
    }
    Json copy = *source;
    copy["name"] = copyName;
    // The copy keeps the source's category, arrangement and other fields; only its name and
    // timestamp change.
    copy["timestamp"] = isoTime(millis);
    list.push_back(std::move(copy));
    // Quota advice is applied first, so the success message and newName are set only on a
    // successful write.
    FileLibraryResult r = withQuotaAdvice(files.write(list), kVLSaveQuotaAdvice);
    if (r.success) {
        r.message = "File duplicated as " + inQuotes(copyName);
        r.newName = copyName;
    }
    return r;
}

std::vector<std::string> VLFileStorage::getCustomCategories() const {
    std::vector<std::string> out;
    // A missing or unreadable stored list yields no custom categories; non-string and empty items
    // are skipped and the rest are bounded to the category length.
    const StoredJson stored = readStoredJson(store_, kCustomVLCategoriesKey, StoredShape::List);
    if (!stored.value) return out;
    for (const auto& item : *stored.value)
        if (item.is_string() && !item.get_ref<const std::string&>().empty())
            out.push_back(checkedText(&item, kMaxCategoryNameLength));
    return out;
}

// Duplicates are removed by exact text, and the final sort is alphabetical, so the defaults do not
// keep their listed order.
std::vector<std::string> VLFileStorage::getAllCategories() const {
    std::vector<std::string> all = defaultVLCategories();
    for (auto& c : getCustomCategories())
        if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(std::move(c));
    // A category that files name without it being in the list (exported files, files of a
    // deleted category written by another installation) is listed too: no file is ever hidden.
    for (const auto& record : getSavedVLFiles())
        if (std::string c = categoryOf(record); std::find(all.begin(), all.end(), c) == all.end())
            all.push_back(std::move(c));
    std::sort(all.begin(), all.end());
    return all;
}

FileLibraryResult VLFileStorage::addCustomCategory(const std::string& name) {
    // The length test counts bytes of the trimmed name; both the default and the custom names are
    // compared without regard to ASCII case.
    const std::string trimmed = trimText(name);
    if (trimmed.empty()) return failure("Category name is required");
    if (trimmed.size() > kMaxCategoryNameLength)
        return failure("Category name must be " + std::to_string(kMaxCategoryNameLength) +
                       " characters or less");
    for (const auto& d : defaultVLCategories())
        if (sameNameIgnoringCase(d, trimmed))
            return failure(inQuotes(trimmed) + " is a default category");
    std::vector<std::string> custom = getCustomCategories();
    for (const auto& c : custom)
        if (sameNameIgnoringCase(c, trimmed))
            return failure("Category " + inQuotes(trimmed) + " already exists");
    custom.push_back(trimmed);
    FileLibraryResult r;
    const GuardedWrite write = writeStoredJson(store_, kCustomVLCategoriesKey, StoredShape::List,
                                               Json(custom), "list of categories");
    // The store's warning is passed on even when the write failed.
    r.warning = write.warning;
    if (!write.result.success) {
        r.message = write.result.error;
        return r;
    }
    r.success = true;
    r.message = "Category " + inQuotes(trimmed) + " created successfully";
    return r;
}

FileLibraryResult VLFileStorage::deleteCustomCategory(const std::string& name) {
    std::vector<std::string> custom = getCustomCategories();
    const auto it = std::find(custom.begin(), custom.end(), name);
    // The name must match a custom category exactly; a default name gets the same "not found"
    // answer.
    if (it == custom.end() || isDefaultCategory(name))
        return failure("Category " + inQuotes(name) + " not found");
    // Files move first, so a failed write never leaves files in a category that is gone.
    RecordLibrary files = library();
    std::vector<Json> list = files.records();
    bool moved = false;
    for (auto& item : list) {
        // Files are matched through categoryOf, so a record with no category reads as the default
        // and is never moved.
        if (item.is_object() && categoryOf(item) == name) {
            item["category"] = kVLDefaultCategory;
            moved = true;
        }
    }
    FileLibraryResult r;
    // The files are written only if one moved, and a failed write returns before the category list
    // changes.
    if (moved) {
        r = withQuotaAdvice(files.write(list), kVLDeleteQuotaAdvice);
        if (!r.success) return r;
    }
    custom.erase(it);
    const GuardedWrite write = writeStoredJson(store_, kCustomVLCategoriesKey, StoredShape::List,
                                               Json(custom), "list of categories");
    // A result from the file write is kept, and only a new warning replaces its warning.
    if (write.warning) r.warning = write.warning;
    if (!write.result.success) {
        r.success = false;
        r.message = write.result.error;
        return r;
    }
    r.success = true;
    r.message = "Category " + inQuotes(name) + " deleted successfully";
    return r;
}

VLFileStorage::CopedentLookup
VLFileStorage::checkCopedentExists(const std::string& id,
                                   const std::vector<Copedent>& customCopedents) {
    CopedentLookup out;
    // Defaults are searched first, so a custom copedent sharing a default's id is never returned;
    // isDefault is set only for defaults, and an unknown id leaves `exists` false.
    for (const auto& c : DEFAULT_COPEDENTS()) {
        if (c.id == id) {
            out.exists = true;
            out.copedent = c;
            out.isDefault = true;
            return out;
        }
    }
    for (const auto& c : customCopedents) {
        if (c.id == id) {
            out.exists = true;
            out.copedent = c;
            return out;
        }
    }
    return out;
}

} // namespace quendel
