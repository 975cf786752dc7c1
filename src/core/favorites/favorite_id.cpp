/*
 * Builds the stable text id of a favourite chord. A record of its type, sorted control lists,
 * filters and colour states is written as compact JSON, with the key order and number form a web
 * page's writer uses. That text is encoded as Base64 one byte per character and stripped to
 * letters and digits. When the JSON or the Base64 step fails, the failure is logged and a
 * timestamped random id is used instead.
 */
#include "core/favorites/favorite_id.h"

#include "core/util/clock.h"
#include "core/util/log.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace quendel {
namespace {

// A key a web page's objects keep in numeric order: a canonical whole number below 2^32 - 1.
std::optional<unsigned long long> arrayIndexKey(const std::string& key) {
    // A key longer than ten digits cannot be below 2^32 - 1, and a leading zero (except '0'
    // itself) is not canonical, so '007' stays a named key.
    if (key.empty() || key.size() > 10) return std::nullopt;
    if (key.size() > 1 && key[0] == '0') return std::nullopt;
    unsigned long long n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned long long>(c - '0');
    }
    if (n >= 4294967295ULL) return std::nullopt;
    return n;
}

Json inWebOrder(const Json& value) {
    if (value.is_object()) {
        std::vector<std::pair<unsigned long long, std::string>> numeric;
        std::vector<std::string> named;
        for (const auto& [key, _] : value.items()) {
            if (auto n = arrayIndexKey(key))
                numeric.emplace_back(*n, key);
            else
                named.push_back(key);
        }
        // Numeric keys are sorted by value, so '10' follows '9' instead of coming before it as
        // text would; named keys keep their iteration order after them.
        std::sort(numeric.begin(), numeric.end());
        Json out = Json::object();
        for (const auto& [_, key] : numeric)
            out[key] = inWebOrder(value.at(key));
        for (const auto& key : named)
            out[key] = inWebOrder(value.at(key));
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& v : value)
            out.push_back(inWebOrder(v));
        return out;
    }
    // A float with a whole value below 2^53 in size is written as an integer (3.0 as 3), and a NaN
    // or infinity becomes null, matching how a web page's writer prints them.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return Json(static_cast<long long>(d));
        if (!std::isfinite(d)) return Json(nullptr);
    }
    return value;
}

std::string fallbackId() {
    // The generator is seeded once per process and shared by all later calls.
    static std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<int> pick(0, 35);
    std::string tail;
    for (int i = 0; i < 9; ++i)
        tail += digits[pick(random)];
    return "fallback_" + std::to_string(nowMillis()) + "_" + tail;
}

Json sortedList(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return Json(ids);
}

} // namespace

std::optional<std::string> compactJsonText(const Json& value) {
    try {
        // A JSON error, such as text that is not UTF-8, gives nothing so the caller can fall back.
        return inWebOrder(value).dump();
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> latin1Base64(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // Lead bytes C2 and C3 with one continuation byte cover exactly U+0080 to U+00FF; for
            // example 'é' (C3 A9) becomes the single byte E9.
            const int cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            bytes += static_cast<char>(cp);
            i += 2;
        } else {
            return std::nullopt; // above U+00FF, or not UTF-8
        }
    }
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Each group of up to three bytes gives four characters, and a short last group is padded
        // with '='. Example: two bytes give three characters and one '='.
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += n > 1 ? table[(v >> 6) & 63] : '=';
        out += n > 2 ? table[v & 63] : '=';
    }
    return out;
}

std::string generateFavoriteId(const std::string& chordType,
                               const std::vector<std::string>& pedalCombo,
                               const std::vector<std::string>& leverCombo,
                               const std::vector<std::string>& mecCombo,
                               const Json& intervalFilters, const Json& colorStates) {
    Json record = Json::object();
    record["chordType"] = chordType;
    record["pedalCombo"] = sortedList(pedalCombo);
    record["leverCombo"] = sortedList(leverCombo);
    record["mecCombo"] = sortedList(mecCombo);
    // A null filter list or colour-state record is written as an empty list or record, so passing
    // nothing and passing an empty value give the same id.
    record["intervalFilters"] = intervalFilters.is_null() ? Json::array() : intervalFilters;
    record["colorStates"] = colorStates.is_null() ? Json::object() : colorStates;
    const auto text = compactJsonText(record);
    const auto encoded = text ? latin1Base64(*text) : std::nullopt;
    // Encoding fails only when the text holds a character above U+00FF or the JSON could not be
    // written.
    if (!encoded) {
        logMessage("FavoriteChordStorage: Could not encode the favourite id of " + chordType +
                   "; using a fallback id");
        return fallbackId();
    }
    std::string id;
    // Only letters and digits are kept, so '+', '/' and the '=' padding are dropped from the id.
    for (char c : *encoded)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) id += c;
    return id;
}

} // namespace quendel
