/*
 * Reads and writes JSON lists and maps in the key-value store without dropping a stored value it
 * cannot read. readStoredJson parses within size and depth bounds and flags text that fails to
 * parse or has the wrong shape. writeStoredJson uses that flag to copy such text to a time-stamped
 * side key in the same batch as the new value, and returns the warning to show. Warnings with no
 * caller to show them go through reportStoreWarning, which logs them and passes them to the sink
 * the window installs.
 */
#include "core/store/stored_value.h"

#include "core/util/clock.h"
#include "core/util/log.h"

namespace quendel {

namespace {

// Store values are the program's own libraries; these bounds only keep a damaged or planted
// value from exhausting memory.
constexpr std::size_t kMaxStoredValueBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxStoredValueDepth = 64;

// List requires a JSON array and Map a JSON object; a stored number or string fails either shape.
bool hasShape(const Json& value, StoredShape shape) {
    return shape == StoredShape::List ? value.is_array() : value.is_object();
}

} // namespace

StoredJson readStoredJson(const KeyValueStore& store, const std::string& key, StoredShape shape) {
    StoredJson out;
    auto stored = store.get(key);
    // An absent key does not count as unreadable: value is empty and unreadable stays false, so a
    // later write keeps no side copy.
    if (!stored) return out;
    auto parsed = parseBoundedJson(*stored, kMaxStoredValueBytes, kMaxStoredValueDepth);
    // A parse failure and a wrong shape are handled alike: the raw text is kept so writeStoredJson
    // can copy it aside.
    if (!parsed || !hasShape(*parsed, shape)) {
        out.unreadable = true;
        out.raw = std::move(*stored);
        return out;
    }
    out.value = std::move(*parsed);
    return out;
}

std::string keptAsideWarning(const std::string& what, const std::string& sideKey) {
    return "The saved " + what + " could not be read; it was kept as \"" + sideKey +
           "\" and a new one was started.";
}

namespace {
// A function-local static is built on first use, so the sink exists whenever a warning arrives. It
// stays empty, and warnings are only logged, until setStoreWarningSink runs.
std::function<void(const std::string&)>& warningSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
} // namespace

void setStoreWarningSink(std::function<void(const std::string&)> sink) {
    warningSink() = std::move(sink);
}

void reportStoreWarning(const std::string& warning) {
    logMessage(warning);
    if (warningSink()) warningSink()(warning);
}

// For key "favourites" and millis 12345 this gives "favourites.unreadable.12345".
std::string unreadableSideKey(const std::string& key, std::int64_t millis) {
    return key + ".unreadable." + std::to_string(millis);
}

GuardedWrite writeStoredJson(KeyValueStore& store, const std::string& key, StoredShape shape,
                             const Json& value, const std::string& what,
                             std::vector<StoreChange> alongside) {
    GuardedWrite out;
    // Reading first lets an unreadable current value be noticed and copied; a readable or absent
    // one is simply replaced.
    const StoredJson current = readStoredJson(store, key, shape);
    std::string text;
    // dump() can throw on a value it cannot serialise; that failure is returned before the store
    // is touched.
    try {
        text = value.dump();
    } catch (const Json::exception& e) {
        out.result = {false, e.what()};
        return out;
    }
    std::vector<StoreChange> changes = std::move(alongside);
    std::string side;
    if (current.unreadable) {
        side = unreadableSideKey(key, nowMillis());
        // The side copy goes after the caller's alongside changes and before the new value.
        // Because apply is all-or-nothing, the new value never lands without the copy.
        changes.push_back({side, current.raw});
    }
    changes.push_back({key, std::move(text)});
    // The copy and the new value are written together or not at all.
    out.result = store.apply(changes);
    // The warning is made only when the batch succeeded, since a failed batch kept nothing aside.
    if (out.result.success && current.unreadable) {
        logMessage("Kept the unreadable value of " + key + " as " + side);
        out.warning = keptAsideWarning(what, side);
    }
    return out;
}

} // namespace quendel
