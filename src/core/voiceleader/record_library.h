#pragma once

#include "core/store/key_value_store.h"
#include "core/util/json.h"
#include "core/voiceleader/file_library_result.h"

#include <functional>
#include <string>
#include <vector>

namespace quendel {

// A list of named records under one store key, as both file libraries keep them: records in
// insertion order, names unique ignoring letter case. Records are handled as they are stored
// (one that fails its reader's check stays stored unchanged); a stored value that cannot be
// read lists as empty and is kept aside before the first write over it.
class RecordLibrary {
public:
    // `what` names the data in the warning about a value kept aside ('Voice Leader library').
    RecordLibrary(KeyValueStore& store, std::string key, std::string what);

    std::vector<Json> records() const;
    // Writes the list; a failure's message is the store's reason.
    FileLibraryResult write(const std::vector<Json>& records);

    static std::string nameOf(const Json& record);
    // The first record whose name equals `name` ignoring letter case (exactly, when `exact`).
    static std::vector<Json>::iterator find(std::vector<Json>& records, const std::string& name,
                                            bool exact = false);

    // Appends the record unless its name is taken (then `isDuplicate` with `duplicateMessage`).
    FileLibraryResult saveNew(const Json& record, const std::string& duplicateMessage);
    // Replaces the record of the same name in place, else appends.
    FileLibraryResult saveOrOverwrite(const Json& record);
    // Replaces the record named exactly `originalName` in place by `record`, after checking
    // that no other record has the new name; `prepare` may adjust the new record from the old.
    FileLibraryResult
    replace(const std::string& originalName, Json record, const std::string& notFoundMessage,
            const std::string& clashMessage,
            const std::function<void(const Json& old, Json& updated)>& prepare = {});

private:
    KeyValueStore& store_;
    std::string key_;
    std::string what_;
};

} // namespace quendel
