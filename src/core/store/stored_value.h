#pragma once

#include "core/store/key_value_store.h"
#include "core/util/json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quendel {

// A JSON value read from the store. A value that is present but cannot be read (damaged text,
// the wrong shape) is never written over unseen: its raw text is kept under a side key first.
struct StoredJson {
    std::optional<Json> value; // nothing when the key is absent or unreadable
    bool unreadable = false;
    std::string raw; // the stored text when unreadable
};

enum class StoredShape { List, Map };

// Reads a key expected to hold a JSON list or map; bounded like every outside text.
StoredJson readStoredJson(const KeyValueStore& store, const std::string& key, StoredShape shape);

// The side key an unreadable value is kept under: '<key>.unreadable.<time in milliseconds>'.
std::string unreadableSideKey(const std::string& key, std::int64_t millis);

// What a guarded write did: the store's outcome and, when an unreadable value was kept aside
// first, the warning to show once ("The saved … could not be read; it was kept as …").
struct GuardedWrite {
    StoreResult result;
    std::optional<std::string> warning;
};

// Writes `value` under `key`. When the value stored there now cannot be read as `shape`, its
// raw text is first copied to a side key; if even that fails nothing is written.
// `what` names the data for the warning ('Voice Leader library').
// The warning shown once when an unreadable value was kept under `sideKey`.
std::string keptAsideWarning(const std::string& what, const std::string& sideKey);

// Where warnings about kept-aside values go when the code that wrote them has no one to tell
// (the favourites are written from many places): the window installs a sink that shows them as
// warning toasts. Every warning is also logged.
void setStoreWarningSink(std::function<void(const std::string&)> sink);
void reportStoreWarning(const std::string& warning);

// `alongside` is written in the same transaction (a record kept aside by the caller).
GuardedWrite writeStoredJson(KeyValueStore& store, const std::string& key, StoredShape shape,
                             const Json& value, const std::string& what,
                             std::vector<StoreChange> alongside = {});

} // namespace quendel
