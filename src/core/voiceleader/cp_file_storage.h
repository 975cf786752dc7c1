#pragma once

#include "core/store/key_value_store.h"
#include "core/util/json.h"
#include "core/voiceleader/file_library_result.h"
#include "core/voiceleader/record_library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendel {

// The chord progression library: records in insertion order under 'savedProgressions'. Names
// are unique ignoring letter case. A category exists while some record names it ('Custom'
// always). Records are checked like imported files when read; an unreadable stored value lists
// as empty and is kept aside before the first write over it.

inline constexpr const char* CP_STORAGE_KEY = "savedProgressions";

class CPFileStorage {
public:
    explicit CPFileStorage(KeyValueStore& store) : store_(store) {}

    // Every record, filled in ('' description and author, no tags, category 'Custom').
    std::vector<Json> getSavedCPFiles() const;
    std::vector<Json> getCPFilesByCategory(const std::string& category) const;
    // 'Custom' and every category a record names, sorted by character code.
    std::vector<std::string> getCPCategories() const;

    FileLibraryResult saveCPFile(const Json& record);
    FileLibraryResult saveOrOverwriteCPFile(const Json& record);
    // Replaces the record named `originalName` in place, keeping its first `timestamp` and
    // setting `lastModified` to `millis`.
    FileLibraryResult updateCPFile(const std::string& originalName, const Json& record,
                                   std::int64_t millis);
    FileLibraryResult duplicateCPFile(const Json& record, std::int64_t millis);
    FileLibraryResult deleteCPFile(const std::string& name);

    // The progression menu's category management. Names are checked by validateCategoryName.
    FileLibraryResult createCategory(const std::string& name, std::int64_t millis);
    FileLibraryResult eraseCategory(const std::string& name, std::int64_t millis);
    FileLibraryResult renameCategory(const std::string& oldName, const std::string& newName,
                                     std::int64_t millis);
    // "Category name cannot be empty", "Category name cannot exceed 35 characters", "A category
    // with this name already exists" (ignoring case); nothing when the name is good.
    std::optional<std::string> validateCategoryName(const std::string& name) const;

private:
    RecordLibrary library() const;

    KeyValueStore& store_;
};

} // namespace quendel
