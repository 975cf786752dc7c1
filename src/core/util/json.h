#pragma once

#include <nlohmann/json.hpp>

namespace quendel {

// Every JSON value the program reads or writes keeps its key order: files written by the program
// come out in the documented field order, and fields of a read file that the program does not
// know are written back where they stood.
using Json = nlohmann::ordered_json;

} // namespace quendel
