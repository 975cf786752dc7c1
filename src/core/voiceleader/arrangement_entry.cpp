/*
 * Keeps a chord's per-string button states in the order they were set, sorts arrangement entries
 * by grid position, and converts entries to and from JSON. Reading is strict about position,
 * chord, fret and pool name, and fails with a reason when one of them is wrong. Any other field
 * whose shape does not match, and any unknown field, goes into `extra` unchanged; toJson writes
 * `extra` back, so a read-then-write keeps those fields. Customization fields other than the
 * button states are kept the same way, in their own `extra`.
 */
#include "core/voiceleader/arrangement_entry.h"

#include "core/progression/measure_json.h"

#include <algorithm>

namespace quendel {

// Linear search; each key appears at most once because set overwrites an existing pair.
std::optional<bool> ColorButtonStates::get(const std::string& key) const {
    for (const auto& [k, v] : states_)
        if (k == key) return v;
    return std::nullopt;
}

void ColorButtonStates::set(const std::string& key, bool value) {
    // An existing key keeps its place, and a new key is appended, so items() stays in first-set
    // order.
    for (auto& [k, v] : states_)
        if (k == key) {
            v = value;
            return;
        }
    states_.emplace_back(key, value);
}

bool ColorButtonStates::erase(const std::string& key) {
    // std::erase_if returns the number of pairs removed, so the result is true only when the key
    // was there.
    return std::erase_if(states_, [&](const auto& item) { return item.first == key; }) > 0;
}

Arrangement inArrangementOrder(Arrangement entries) {
    // Stable, so entries at the same position keep the order they arrived in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ArrangementEntry& a, const ArrangementEntry& b) {
                         return a.position() < b.position();
                     });
    return entries;
}

namespace {

// Writes the reason only when the caller passed somewhere to put it.
template <class T> std::optional<T> fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Caps handed to wholeNumber: one million for indexes, 10^18 for timestamps, which still fits in
// int64.
constexpr long long kMaxIndex = 1'000'000;
constexpr long long kMaxTime = 1'000'000'000'000'000LL;

} // namespace

Json toJson(const ArrangementEntry& entry) {
    Json out = Json::object();
    out["measureIndex"] = entry.measureIndex;
    out["slotIndex"] = entry.slotIndex;
    out["chord"] = toJson(entry.chord);
    out["poolReference"] = entry.poolReference;
    if (entry.poolIdentifier) out["poolIdentifier"] = *entry.poolIdentifier;
    out["fret"] = entry.fret;
    // The customizations object is always written, even when it is empty.
    Json customizations = Json::object();
    if (const auto* states = entry.colorStates()) {
        Json s = Json::object();
        for (const auto& [key, value] : states->items())
            s[key] = value;
        customizations["colorButtonStates"] = std::move(s);
    }
    for (const auto& [key, value] : entry.customizations.extra.items())
        customizations[key] = value;
    out["customizations"] = std::move(customizations);
    out["createdAt"] = entry.createdAt;
    if (entry.updatedAt) out["updatedAt"] = *entry.updatedAt;
    if (entry.lastOperation) out["lastOperation"] = *entry.lastOperation;
    if (entry.lastDirection) out["lastDirection"] = *entry.lastDirection;
    if (entry.isPlaceholder) out["isPlaceholder"] = *entry.isPlaceholder;
    if (entry.syncedAt) out["syncedAt"] = *entry.syncedAt;
    if (entry.migratedAt) out["migratedAt"] = *entry.migratedAt;
    if (entry.poolIndex) out["poolIndex"] = *entry.poolIndex;
    // Written last, so a field kept in `extra` because of a wrong shape (for example, a text
    // createdAt) replaces the default written above under the same key.
    for (const auto& [key, value] : entry.extra.items())
        out[key] = value;
    return out;
}

Json toJson(const Arrangement& entries) {
    Json out = Json::array();
    // Keeps the vector's order; callers wanting grid order sort it first with inArrangementOrder.
    for (const auto& entry : entries)
        out.push_back(toJson(entry));
    return out;
}

std::optional<ArrangementEntry> arrangementEntryFromJson(const Json& value, std::string* error) {
    if (!value.is_object()) return fail<ArrangementEntry>(error, "an entry is not a record");
    ArrangementEntry entry;
    // A missing index, one wholeNumber rejects, or a negative one all give nothing; both indexes
    // are required.
    const auto index = [&](const char* name) -> std::optional<long long> {
        const auto it = value.find(name);
        if (it == value.end()) return std::nullopt;
        const auto number = wholeNumber(*it, kMaxIndex);
        return number && *number >= 0 ? number : std::nullopt;
    };
    const auto measureIndex = index("measureIndex");
    const auto slotIndex = index("slotIndex");
    if (!measureIndex || !slotIndex)
        return fail<ArrangementEntry>(error, "an entry has no valid position");
    entry.measureIndex = static_cast<int>(*measureIndex);
    entry.slotIndex = static_cast<int>(*slotIndex);
    const auto chord = value.find("chord");
    if (chord == value.end()) return fail<ArrangementEntry>(error, "an entry has no chord");
    // chordInSlotFromJson fills `error` itself, so only nullopt is passed on.
    auto readChord = chordInSlotFromJson(*chord, error);
    if (!readChord) return std::nullopt;
    entry.chord = std::move(*readChord);
    // The chord type is the default; a string "poolReference" in the record replaces it in the
    // loop below.
    entry.poolReference = entry.chord.type;
    const auto fret = value.find("fret");
    // A missing fret means 0. A present one must be whole, non-negative and at most 24, so 25
    // fails the entry.
    const auto fretNumber =
        fret == value.end() ? std::optional<long long>(0) : wholeNumber(*fret, 24);
    if (!fretNumber || *fretNumber < 0)
        return fail<ArrangementEntry>(error, "an entry's fret is not between 0 and 24");
    entry.fret = static_cast<int>(*fretNumber);

    // Turns a timestamp into int64, or into nothing when it is not whole or exceeds the cap.
    const auto time = [&](const Json& v) -> std::optional<std::int64_t> {
        const auto number = wholeNumber(v, kMaxTime);
        return number ? std::optional<std::int64_t>(*number) : std::nullopt;
    };
    for (const auto& [key, v] : value.items()) {
        // These four keys are already read; skipping them keeps them out of `extra`.
        if (key == "measureIndex" || key == "slotIndex" || key == "chord" || key == "fret") {
            continue;
        } else if (key == "poolReference" && v.is_string()) {
            entry.poolReference = v.get<std::string>();
        } else if (key == "poolIdentifier" && v.is_string()) {
            const auto pool = v.get<std::string>();
            // Any pool other than "A", "B" or "C" fails the entry; a pool that is not text goes to
            // `extra` instead.
            if (pool != "A" && pool != "B" && pool != "C")
                return fail<ArrangementEntry>(error, "an entry names an unknown pool");
            entry.poolIdentifier = pool;
        } else if (key == "customizations" && v.is_object()) {
            for (const auto& [ckey, cvalue] : v.items()) {
                if (ckey == "colorButtonStates" && cvalue.is_object()) {
                    ColorButtonStates states;
                    for (const auto& [skey, svalue] : cvalue.items())
                        if (svalue.is_boolean()) states.set(skey, svalue.get<bool>());
                    entry.customizations.colorButtonStates = std::move(states);
                } else {
                    entry.customizations.extra[ckey] = cvalue;
                }
            }
        } else if (key == "createdAt" && time(v)) {
            entry.createdAt = *time(v);
        } else if (key == "updatedAt" && time(v)) {
            entry.updatedAt = time(v);
        } else if (key == "syncedAt" && time(v)) {
            entry.syncedAt = time(v);
        } else if (key == "migratedAt" && time(v)) {
            entry.migratedAt = time(v);
        } else if (key == "lastOperation" && v.is_string()) {
            entry.lastOperation = v.get<std::string>();
        } else if (key == "lastDirection" && v.is_string()) {
            entry.lastDirection = v.get<std::string>();
        } else if (key == "isPlaceholder" && v.is_boolean()) {
            entry.isPlaceholder = v.get<bool>();
        } else if (key == "poolIndex" && wholeNumber(v, kMaxIndex)) {
            entry.poolIndex = static_cast<int>(*wholeNumber(v, kMaxIndex));
        } else {
            entry.extra[key] = v;
        }
    }
    return entry;
}

} // namespace quendel
