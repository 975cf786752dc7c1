#pragma once

#include <nlohmann/json.hpp>

#include <optional>

namespace quendel {

// Every JSON value the program reads or writes keeps its key order: files written by the program
// come out in the documented field order, and fields of a read file that the program does not
// know are written back where they stood.
using Json = nlohmann::ordered_json;

// A JSON number that holds a whole value (1 and 1.0 alike) no larger than `limit` in magnitude;
// nothing for texts, fractions, infinities and larger numbers.
std::optional<long long> wholeNumber(const Json& value, long long limit);

} // namespace quendel
