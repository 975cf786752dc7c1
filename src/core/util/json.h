#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quendel {

// Every JSON value the program reads or writes keeps its key order: files written by the program
// come out in the documented field order, and fields of a read file that the program does not
// know are written back where they stood.
using Json = nlohmann::ordered_json;

// A JSON number that holds a whole value (1 and 1.0 alike) no larger than `limit` in magnitude;
// nothing for texts, fractions, infinities and larger numbers.
std::optional<long long> wholeNumber(const Json& value, long long limit);

// Parses outside text only when it is at most `maxBytes` long and nests at most `maxDepth`
// levels; nothing (with a reason) otherwise or when the text is not JSON.
std::optional<Json> parseBoundedJson(std::string_view text, std::size_t maxBytes,
                                     std::size_t maxDepth, std::string* error = nullptr);

} // namespace quendel
