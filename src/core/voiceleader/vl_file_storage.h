#pragma once

#include "core/copedent/copedent.h"
#include "core/store/key_value_store.h"
#include "core/util/json.h"
#include "core/voiceleader/file_library_result.h"
#include "core/voiceleader/record_library.h"

#include <optional>
#include <string>
#include <vector>

namespace quendel {

// The Voice Leader file library in the store: the records in insertion order under
// 'savedVLFiles', the user's categories in creation order under 'customVLCategories'. Names are
// unique ignoring letter case. Every record read from the store passes the same check as an
// imported file; a stored value that cannot be read lists as empty and is kept aside (never
// dropped) before the first write over it.

inline constexpr const char* kSavedVLFilesKey = "savedVLFiles";
inline constexpr const char* kCustomVLCategoriesKey = "customVLCategories";

// 'User Arrangements', 'Songs', 'Exercises', 'Experiments', 'Templates'.
const std::vector<std::string>& defaultVLCategories();

// The advice of a full store for saves and deletes.
inline constexpr const char* kVLSaveQuotaAdvice =
    "Try reducing the number of chords or use the Export VL function instead.";
inline constexpr const char* kVLDeleteQuotaAdvice =
    "Unable to complete deletion due to storage constraints.";

class VLFileStorage {
public:
    explicit VLFileStorage(KeyValueStore& store) : store_(store) {}

    // The checked records in stored order (records that fail the check are left out).
    std::vector<Json> getSavedVLFiles() const;
    // Those whose `arrangement.copedentId` equals the id.
    std::vector<Json> getSavedVLFilesByCopedent(const std::string& copedentId) const;
    std::optional<Json> findVLFile(const std::string& name) const;

    FileLibraryResult saveVLFileToStorage(const Json& record);
    FileLibraryResult saveOrOverwriteVLFileToStorage(const Json& record);
    // Replaces the record named `originalName` in place by `record` (new information, new
    // time stamp). A new name that another record has, letter case ignored, is refused with
    // "A file with the name "…" already exists" and nothing changes.
    FileLibraryResult updateVLFileInStorage(const std::string& originalName, const Json& record);
    FileLibraryResult deleteVLFileFromStorage(const std::string& name);
    FileLibraryResult duplicateVLFile(const std::string& name, std::int64_t millis);

    std::vector<std::string> getCustomCategories() const;
    // Defaults, the user's and any other category a stored file names, sorted by character code.
    std::vector<std::string> getAllCategories() const;
    FileLibraryResult addCustomCategory(const std::string& name);
    FileLibraryResult deleteCustomCategory(const std::string& name);

    // A copedent id among the defaults, then the user's copedents (given by the caller, who
    // holds them read).
    struct CopedentLookup {
        bool exists = false;
        std::optional<Copedent> copedent;
        bool isDefault = false;
    };
    static CopedentLookup checkCopedentExists(const std::string& id,
                                              const std::vector<Copedent>& customCopedents);

private:
    RecordLibrary library() const;
    // A store refusing the write for lack of space is told with the operation's advice.
    static FileLibraryResult withQuotaAdvice(FileLibraryResult result, const std::string& advice);

    KeyValueStore& store_;
};

// Case-insensitive comparison of names (ASCII letters fold; other characters compare as they are).
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace quendel
