/*
 * Small text helpers that handle UTF-8 by byte pattern: each byte that is not a continuation byte
 * (10xxxxxx) starts a character, so counting and cutting work without decoding.
 */
#include "core/util/text.h"

#include <algorithm>

#include <cctype>

namespace quendel {

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace {
bool isContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
bool breaksLine(char c) {
    return c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return !isContinuationByte(static_cast<unsigned char>(c));
    }));
}

// Stops at the lead byte of the first character past the limit, so the last kept character keeps
// its continuation bytes: cutting "aéb" to 2 gives "aé", three bytes.
std::string cutToCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuationByte(static_cast<unsigned char>(text[i]))) continue;
        if (seen == maxCharacters) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

std::string elideText(std::string_view text, std::size_t maxCharacters) {
    std::string cut = cutToCharacters(text, maxCharacters);
    // The byte sizes differ only when something was cut, so a text within the limit gets no
    // ellipsis.
    if (cut.size() < text.size()) cut += "\u2026";
    return cut;
}

bool hasLineBreak(std::string_view text) {
    return std::any_of(text.begin(), text.end(), breaksLine);
}

std::string onOneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return breaksLine(c) || c == '\t'; }, ' ');
    return text;
}

std::string counted(long long count, std::string_view one, std::string_view many) {
    // Only exactly one takes the singular: 0 gives "0 chords".
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string concatenated(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids)
        out += id;
    return out;
}

} // namespace quendel
