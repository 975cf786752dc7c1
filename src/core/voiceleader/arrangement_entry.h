#pragma once

#include "core/progression/measure.h"
#include "core/util/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quendel {

// The string states a player set on one chord: 'string' + id -> false for a chord tone muted,
// true for a non-chord tone switched on. Kept in the order they were set.
class ColorButtonStates {
public:
    std::optional<bool> get(const std::string& key) const;
    void set(const std::string& key, bool value);
    bool erase(const std::string& key);
    bool empty() const { return states_.empty(); }
    const std::vector<std::pair<std::string, bool>>& items() const { return states_; }
    bool operator==(const ColorButtonStates&) const = default;

    static std::string keyFor(int stringId) { return "string" + std::to_string(stringId); }

private:
    std::vector<std::pair<std::string, bool>> states_;
};

struct EntryCustomizations {
    std::optional<ColorButtonStates> colorButtonStates;
    Json extra = Json::object(); // further fields of a read file, kept as they are
    bool operator==(const EntryCustomizations&) const = default;
};

// Which voicing of its chord's pools one grid chord plays: the pool ('A', 'B' or 'C') and the
// fret. The voicing itself is always looked up again in the pool.
struct ArrangementEntry {
    int measureIndex = 0;
    int slotIndex = 0;
    ChordInSlot chord;
    std::string poolReference; // the chord's type
    std::optional<std::string> poolIdentifier;
    int fret = 0;
    EntryCustomizations customizations;
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> updatedAt;
    std::optional<std::string> lastOperation;
    std::optional<std::string> lastDirection;
    std::optional<bool> isPlaceholder;
    std::optional<std::int64_t> syncedAt;
    std::optional<std::int64_t> migratedAt;
    std::optional<int> poolIndex; // legacy; never chooses a voicing
    Json extra = Json::object();  // further fields of a read file

    Position position() const { return {measureIndex, slotIndex}; }
    // Puts the entry on the primary pool.
    void usePoolA() { poolIdentifier.emplace(1, 'A'); }
    // The pool, 'A' when none is named.
    std::string pool() const { return poolIdentifier.value_or("A"); }
    const ColorButtonStates* colorStates() const {
        return customizations.colorButtonStates ? &*customizations.colorButtonStates : nullptr;
    }
    bool operator==(const ArrangementEntry&) const = default;
};

using Arrangement = std::vector<ArrangementEntry>;

// The entries sorted by measure, then slot: the order in which progression indexes count.
Arrangement inArrangementOrder(Arrangement entries);

Json toJson(const ArrangementEntry& entry);
Json toJson(const Arrangement& entries);
// Reads an entry; answers nothing (with a reason) when a field has the wrong shape.
std::optional<ArrangementEntry> arrangementEntryFromJson(const Json& value,
                                                         std::string* error = nullptr);

} // namespace quendel
