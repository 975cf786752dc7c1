/*
 * Reads JSON numbers as whole values within a bound. Parses outside text only after checking its
 * size and its bracket nesting, so oversized or deeply nested input is refused with a reason
 * before the library parser sees it.
 */
#include "core/util/json.h"

#include <cmath>

namespace quendel {

std::optional<long long> wholeNumber(const Json& value, long long limit) {
    // Unsigned is tested first because the library also reports unsigned numbers as integers, and
    // it stores parsed non-negative integers as unsigned.
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(limit)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<long long>();
        if (n < -limit || n > limit) return std::nullopt;
        return n;
    }
    if (value.is_number_float()) {
        // A float counts when it has no fraction: 3.0 gives 3, while 2.5 and infinity give
        // nothing.
        const double d = value.get<double>();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= double(limit))
            return static_cast<long long>(d);
    }
    return std::nullopt;
}

std::optional<Json> parseBoundedJson(std::string_view text, std::size_t maxBytes,
                                     std::size_t maxDepth, std::string* error) {
    const auto refuse = [&](const char* reason) -> std::optional<Json> {
        if (error) *error = reason;
        return std::nullopt;
    };
    if (text.size() > maxBytes) return refuse("the file is too large");
    // Nesting is measured before parsing, so a deeply nested text never reaches the parser.
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets inside strings are skipped, and escapes are tracked so that \" does not end a
    // string. With maxDepth 2, [[1]] passes and [[[1]]] is refused at its third '['.
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return refuse("the file nests too deeply");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    // With exceptions off, a malformed text comes back as a discarded value rather than throwing.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return refuse("the file is not JSON");
    return value;
}

} // namespace quendel
