#include "core/store/stored_value.h"

#include "core/util/clock.h"
#include "core/util/log.h"

namespace quendel {

namespace {

// Store values are the program's own libraries; these bounds only keep a damaged or planted
// value from exhausting memory.
constexpr std::size_t kMaxStoredValueBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxStoredValueDepth = 64;

bool hasShape(const Json& value, StoredShape shape) {
    return shape == StoredShape::List ? value.is_array() : value.is_object();
}

} // namespace

StoredJson readStoredJson(const KeyValueStore& store, const std::string& key, StoredShape shape) {
    StoredJson out;
    auto stored = store.get(key);
    if (!stored) return out;
    auto parsed = parseBoundedJson(*stored, kMaxStoredValueBytes, kMaxStoredValueDepth);
    if (!parsed || !hasShape(*parsed, shape)) {
        out.unreadable = true;
        out.raw = std::move(*stored);
        return out;
    }
    out.value = std::move(*parsed);
    return out;
}

std::string unreadableSideKey(const std::string& key, std::int64_t millis) {
    return key + ".unreadable." + std::to_string(millis);
}

GuardedWrite writeStoredJson(KeyValueStore& store, const std::string& key, StoredShape shape,
                             const Json& value, const std::string& what) {
    GuardedWrite out;
    const StoredJson current = readStoredJson(store, key, shape);
    if (current.unreadable) {
        const std::string side = unreadableSideKey(key, nowMillis());
        if (auto kept = store.set(side, current.raw); !kept.success) {
            out.result = kept;
            return out;
        }
        logMessage("Kept the unreadable value of " + key + " as " + side);
        out.warning = "The saved " + what + " could not be read; it was kept as \"" + side +
                      "\" and a new one was started.";
    }
    std::string text;
    try {
        text = value.dump();
    } catch (const Json::exception& e) {
        out.result = {false, e.what()};
        return out;
    }
    out.result = store.set(key, text);
    return out;
}

} // namespace quendel
