#pragma once

#include "core/util/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The id of a favourite chord shape: the chord type and the pedal, lever and mechanism
// combination (each sorted as text), with the interval filters and colour states that modify it.
// Root and fret are not part of it, so one favourite matches its shape in every key and at every
// fret. Ids are stored in files and must come out the same on every installation:
// the record {"chordType":…,"pedalCombo":[…],"leverCombo":[…],"mecCombo":[…],
// "intervalFilters":[…],"colorStates":{…}} written as compact JSON, encoded in Base64 byte per
// character, with everything but letters and digits removed. A text that cannot be encoded
// (a character above U+00FF) gives "fallback_{millis}_{nine random base-36 characters}".
std::string generateFavoriteId(const std::string& chordType,
                               const std::vector<std::string>& pedalCombo,
                               const std::vector<std::string>& leverCombo,
                               const std::vector<std::string>& mecCombo,
                               const Json& intervalFilters = Json(),
                               const Json& colorStates = Json());

// Compact JSON text as a web page's JSON writer produces it: object keys that are whole numbers
// come first in ascending order, then the other keys in their order; whole-valued numbers are
// written without a fraction. Nothing when the value holds text that is not UTF-8.
std::optional<std::string> compactJsonText(const Json& value);

// Base64 of a UTF-8 text taken one byte per character; nothing when a character is above U+00FF.
std::optional<std::string> latin1Base64(std::string_view utf8);

} // namespace quendel
