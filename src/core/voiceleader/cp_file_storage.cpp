/*
 * Keeps the chord progression library in the key-value store. Each method builds a fresh
 * RecordLibrary over the same store and key, reads the stored list, changes it in memory and
 * writes the whole list back. Reads pass each stored record through checkCPFileData and skip the
 * ones it rejects. The methods that build their own list here start from library().records(), so
 * rejected records are written back and stay stored. Categories are not stored on their own but
 * derived from the records' category fields, so creating one adds a placeholder record and erasing
 * one moves records to the default category.
 */
#include "core/voiceleader/cp_file_storage.h"

#include "core/files/file_kinds.h"
#include "core/store/stored_value.h"
#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/progression_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <algorithm>

namespace quendel {

namespace {

// A record whose category is missing, not a string, or an empty string counts as
// CP_DEFAULT_CATEGORY, so such records list and filter as if they named it.
std::string categoryOf(const Json& record) {
    const Json* category = field(record, "category");
    return category && category->is_string() && !category->get_ref<const std::string&>().empty()
               ? category->get<std::string>()
               : CP_DEFAULT_CATEGORY;
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// success keeps the struct's default of false, so every early return through here is a failure
// carrying only a message.
FileLibraryResult failure(std::string message) {
    FileLibraryResult r;
    r.message = std::move(message);
    return r;
}

} // namespace

// Built fresh on each call, so each operation works from what the store holds at that moment.
RecordLibrary CPFileStorage::library() const {
    return RecordLibrary(store_, CP_STORAGE_KEY, "progressions");
}

std::vector<Json> CPFileStorage::getSavedCPFiles() const {
    std::vector<Json> out;
    for (const auto& item : library().records()) {
        // Records that fail the check are logged and left out of the result, but they are not
        // removed from the store.
        FileCheck check = checkCPFileData(item);
        if (check.record)
            out.push_back(std::move(*check.record));
        else
            logMessage("Progression library: skipped a stored progression: " + check.error);
    }
    return out;
}

std::vector<Json> CPFileStorage::getCPFilesByCategory(const std::string& category) const {
    std::vector<Json> out;
    // Exact, case-sensitive comparison on the derived category; a record with no usable category
    // matches CP_DEFAULT_CATEGORY.
    for (auto& record : getSavedCPFiles())
        if (categoryOf(record) == category) out.push_back(std::move(record));
    return out;
}

std::vector<std::string> CPFileStorage::getCPCategories() const {
    // Seeded with the default category so it appears even when the library is empty or no record
    // names it.
    std::vector<std::string> out{CP_DEFAULT_CATEGORY};
    for (const auto& record : getSavedCPFiles()) {
        std::string category = categoryOf(record);
        if (std::find(out.begin(), out.end(), category) == out.end())
            out.push_back(std::move(category));
    }
    // Plain byte-order sort, so uppercase sorts before lowercase and the default is not pinned
    // first: {"jazz", "Custom", "Blues"} becomes {"Blues", "Custom", "jazz"}.
    std::sort(out.begin(), out.end());
    return out;
}

FileLibraryResult CPFileStorage::saveCPFile(const Json& record) {
    const std::string name = RecordLibrary::nameOf(record);
    // The second argument is the message for a name clash; on success the message is replaced
    // below.
    FileLibraryResult r = library().saveNew(record, "A progression with the name " +
                                                        inQuotes(name) + " already exists");
    if (r.success) r.message = "CP file " + inQuotes(name) + " saved successfully";
    return r;
}

FileLibraryResult CPFileStorage::saveOrOverwriteCPFile(const Json& record) {
    FileLibraryResult r = library().saveOrOverwrite(record);
    if (r.success)
        r.message = "CP file " + inQuotes(RecordLibrary::nameOf(record)) + " saved successfully";
    return r;
}

FileLibraryResult CPFileStorage::updateCPFile(const std::string& originalName, const Json& record,
                                              std::int64_t millis) {
    const std::string name = RecordLibrary::nameOf(record);
    FileLibraryResult r =
        library().replace(originalName, record, "CP file " + inQuotes(originalName) + " not found",
                          "A progression with the name " + inQuotes(name) + " already exists",
                          [millis](const Json& old, Json& updated) {
                              // The first time stamp stays; the edit is dated separately.
                              if (const Json* first = field(old, "timestamp"))
                                  updated["timestamp"] = *first;
                              updated["lastModified"] = isoTime(millis);
                          });
    if (r.success) r.message = "CP file " + inQuotes(name) + " updated successfully";
    return r;
}

FileLibraryResult CPFileStorage::duplicateCPFile(const Json& record, std::int64_t millis) {
    RecordLibrary files = library();
    std::vector<Json> list = files.records();
    const std::string name = RecordLibrary::nameOf(record);
    // Candidates are checked against the raw stored list, which is also the list written back.
    const auto taken = [&](const std::string& candidate) {
        return RecordLibrary::find(list, candidate) != list.end();
    };
    std::string copyName = name + " (Copy)";
    // Names run "X (Copy)", then "X (Copy 1)", "X (Copy 2)" and so on: with "X (Copy)" and "X
    // (Copy 1)" taken, the copy becomes "X (Copy 2)".
    for (int counter = 1; taken(copyName); ++counter)
        copyName = name + " (Copy " + std::to_string(counter) + ")";
    // The copy is made from the record passed in, not the stored one; it gets a fresh timestamp
    // but keeps any lastModified the source had.
    Json copy = record;
    copy["name"] = copyName;
    copy["timestamp"] = isoTime(millis);
    list.push_back(std::move(copy));
    FileLibraryResult r = files.write(list);
    if (r.success) {
        r.message = "CP file duplicated as " + inQuotes(copyName);
        r.newName = copyName;
    }
    return r;
}

FileLibraryResult CPFileStorage::deleteCPFile(const std::string& name) {
    RecordLibrary files = library();
    std::vector<Json> list = files.records();
    // Only the first match is erased.
    const auto it = RecordLibrary::find(list, name, true);
    if (it == list.end()) return failure("CP file " + inQuotes(name) + " not found");
    list.erase(it);
    FileLibraryResult r = files.write(list);
    if (r.success) r.message = "CP file " + inQuotes(name) + " deleted successfully";
    return r;
}

std::optional<std::string> CPFileStorage::validateCategoryName(const std::string& name) const {
    // Checks run on the trimmed name, and size() counts bytes, so a name with multi-byte
    // characters reaches the limit with fewer characters.
    const std::string trimmed = trimText(name);
    if (trimmed.empty()) return "Category name cannot be empty";
    if (trimmed.size() > kMaxCategoryNameLength)
        return "Category name cannot exceed " + std::to_string(kMaxCategoryNameLength) +
               " characters";
    // The list includes the default category, so a case variant such as "custom" is rejected. From
    // renameCategory it also includes the old name, so a rename that changes only letter case is
    // refused.
    for (const auto& c : getCPCategories())
        if (sameNameIgnoringCase(c, trimmed)) return "A category with this name already exists";
    return std::nullopt;
}

FileLibraryResult CPFileStorage::createCategory(const std::string& name, std::int64_t millis) {
    if (auto error = validateCategoryName(name)) return failure(*error);
    const std::string trimmed = trimText(name);
    RecordLibrary files = library();
    std::vector<Json> list = files.records();
    // A category exists only while a record names it, so creating one means adding a record: one
    // 4/4 measure of four empty beats, flagged isPlaceholder.
    Json placeholder = Json::object();
    placeholder["name"] = "Welcome to " + trimmed;
    placeholder["category"] = trimmed;
    placeholder["timestamp"] = isoTime(millis);
    placeholder["measures"] =
        Json::array({Json{{"id", 0},
                          {"slots", Json::array({Json{{"beat", 1}, {"chord", nullptr}},
                                                 Json{{"beat", 2}, {"chord", nullptr}},
                                                 Json{{"beat", 3}, {"chord", nullptr}},
                                                 Json{{"beat", 4}, {"chord", nullptr}}})}}});
    placeholder["timeSignature"] = "4/4";
    placeholder["tonalCenter"] = "C";
    placeholder["tempo"] = 120;
    placeholder["version"] = CP_FILE_VERSION;
    placeholder["isPlaceholder"] = true;
    list.push_back(std::move(placeholder));
    FileLibraryResult r = files.write(list);
    if (r.success)
        r.message = "Category " + inQuotes(trimmed) + " created successfully";
    else
        r.message = "Error creating category";
    return r;
}

FileLibraryResult CPFileStorage::eraseCategory(const std::string& name, std::int64_t millis) {
    // Records of an erased category move to the default category, so the default itself cannot be
    // erased.
    if (name == CP_DEFAULT_CATEGORY) return failure("Cannot delete the Custom category");
    RecordLibrary files = library();
    std::vector<Json> list = files.records();
    // Records are not deleted: each one in the category moves to the default category and gets a
    // new lastModified. The list is written even when nothing matched, so erasing an unused name
    // still reports success.
    for (auto& item : list) {
        if (item.is_object() && categoryOf(item) == name) {
            item["category"] = CP_DEFAULT_CATEGORY;
            item["lastModified"] = isoTime(millis);
        }
    }
    FileLibraryResult r = files.write(list);
    r.message = r.success ? "Category " + inQuotes(name) + " deleted successfully"
                          : "Error deleting category";
    return r;
}

FileLibraryResult CPFileStorage::renameCategory(const std::string& oldName,
                                                const std::string& newName, std::int64_t millis) {
    if (oldName == CP_DEFAULT_CATEGORY) return failure("Cannot rename the Custom category");
    // Validation comes before anything is written, so an invalid new name leaves the store
    // untouched.
    if (auto error = validateCategoryName(newName)) return failure(*error);
    const std::string trimmed = trimText(newName);
    RecordLibrary files = library();
    std::vector<Json> list = files.records();
    for (auto& item : list) {
        // oldName is matched exactly and untrimmed, while the new category is stored trimmed.
        if (item.is_object() && categoryOf(item) == oldName) {
            item["category"] = trimmed;
            item["lastModified"] = isoTime(millis);
        }
    }
    FileLibraryResult r = files.write(list);
    r.message = r.success ? "Category renamed to " + inQuotes(trimmed) : "Error renaming category";
    return r;
}

} // namespace quendel
