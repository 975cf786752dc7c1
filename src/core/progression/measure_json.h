#pragma once

#include "core/progression/measure.h"
#include "core/util/json.h"

#include <optional>
#include <string>
#include <vector>

namespace quendel {

// The grid's JSON form: measures {id, slots: [{beat, chord: {root, type} or null}]}.
Json toJson(const ChordInSlot& chord);
Json toJson(const Measure& measure);
Json toJson(const std::vector<Measure>& measures);

// Readers answer nothing (with a reason) when the value does not have the record's shape.
// A measure may hold at most kMaxSlotsPerMeasure slots.
inline constexpr std::size_t kMaxSlotsPerMeasure = 16;
std::optional<ChordInSlot> chordInSlotFromJson(const Json& value, std::string* error = nullptr);
std::optional<Measure> measureFromJson(const Json& value, std::string* error = nullptr);
std::optional<std::vector<Measure>> measuresFromJson(const Json& value, std::size_t maxMeasures,
                                                     std::string* error = nullptr);

} // namespace quendel
