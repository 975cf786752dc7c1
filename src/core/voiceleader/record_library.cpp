/*
 * Keeps a list of JSON records under one store key, and reads and writes that list whole. Each
 * save reads the current list through records(), edits a copy in memory and passes the whole list
 * to write(), so no list is held between calls. A record's name comes from its string 'name'
 * field. Lookups ignore letter case unless an exact match is asked for.
 */
#include "core/voiceleader/record_library.h"

#include "core/store/stored_value.h"
#include "core/voiceleader/progression_file.h"
#include "core/voiceleader/vl_file_storage.h"

#include <algorithm>

namespace quendel {

RecordLibrary::RecordLibrary(KeyValueStore& store, std::string key, std::string what)
    : store_(store), key_(std::move(key)), what_(std::move(what)) {}

std::vector<Json> RecordLibrary::records() const {
    const StoredJson stored = readStoredJson(store_, key_, StoredShape::List);
    // When the stored value has no content the list is empty, so a save on it starts from nothing.
    return stored.value ? stored.value->get<std::vector<Json>>() : std::vector<Json>{};
}

FileLibraryResult RecordLibrary::write(const std::vector<Json>& records) {
    FileLibraryResult r;
    const GuardedWrite write =
        writeStoredJson(store_, key_, StoredShape::List, Json(records), what_);
    r.warning = write.warning;
    r.success = write.result.success;
    // Only a failure carries a message; the store's warning is passed on whether the write
    // succeeds or not.
    if (!r.success) r.message = write.result.error;
    return r;
}

std::string RecordLibrary::nameOf(const Json& record) {
    const Json* name = field(record, "name");
    // A record without a string 'name' gets the empty name, so find treats all such records as
    // having the same name.
    return name && name->is_string() ? name->get<std::string>() : std::string();
}

std::vector<Json>::iterator RecordLibrary::find(std::vector<Json>& records, const std::string& name,
                                                bool exact) {
    return std::find_if(records.begin(), records.end(), [&](const Json& record) {
        return exact ? nameOf(record) == name : sameNameIgnoringCase(nameOf(record), name);
    });
}

FileLibraryResult RecordLibrary::saveNew(const Json& record, const std::string& duplicateMessage) {
    std::vector<Json> list = records();
    // The check ignores letter case, so a stored 'Blues' blocks saving 'blues', and nothing is
    // written.
    if (find(list, nameOf(record)) != list.end()) {
        FileLibraryResult r;
        r.message = duplicateMessage;
        r.isDuplicate = true;
        return r;
    }
    list.push_back(record);
    return write(list);
}

FileLibraryResult RecordLibrary::saveOrOverwrite(const Json& record) {
    std::vector<Json> list = records();
    // The match ignores case, so the record keeps its position while its stored name can change
    // case, for example 'blues' overwriting 'Blues'.
    if (const auto it = find(list, nameOf(record)); it != list.end())
        *it = record;
    else
        list.push_back(record);
    return write(list);
}

FileLibraryResult RecordLibrary::replace(const std::string& originalName, Json record,
                                         const std::string& notFoundMessage,
                                         const std::string& clashMessage,
                                         const std::function<void(const Json&, Json&)>& prepare) {
    FileLibraryResult r;
    std::vector<Json> list = records();
    // The old record is found by its exact name, but the clash scan below ignores case and skips
    // that record itself, so a rename that only changes letter case is accepted.
    const auto it = find(list, originalName, true);
    if (it == list.end()) {
        r.message = notFoundMessage;
        return r;
    }
    const std::string name = nameOf(record);
    for (auto other = list.begin(); other != list.end(); ++other) {
        if (other != it && sameNameIgnoringCase(nameOf(*other), name)) {
            r.message = clashMessage;
            return r;
        }
    }
    // prepare runs only after both checks pass, and it sees the old record while that record is
    // still in the list.
    if (prepare) prepare(*it, record);
    *it = std::move(record);
    return write(list);
}

} // namespace quendel
