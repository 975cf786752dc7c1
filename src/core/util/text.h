#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// ASCII lower case: note, chord and scale names are plain ASCII.
std::string toLowerAscii(std::string_view text);

inline bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

// The number of characters of a UTF-8 text (code points; a stray byte counts as one).
std::size_t characterCount(std::string_view text);
// The text cut after `maxCharacters` characters, never inside a character.
std::string cutToCharacters(std::string_view text, std::size_t maxCharacters);
// Whether the text holds a line break (or another control character that breaks a line).
bool hasLineBreak(std::string_view text);
// The text cut after `maxCharacters` characters with "…" when anything was cut: long stored text
// (from an older version or a damaged store) is laid out this way, so it can never stall a view.
std::string elideText(std::string_view text, std::size_t maxCharacters);
// The text with line breaks and tabs turned into blanks, for fields of one line.
std::string onOneLine(std::string text);

// A count with its noun, singular for one: "1 chord", "3 chords".
std::string counted(long long count, std::string_view one, std::string_view many);

// Control ids run together ("P1P2"), as the ids of results and entries spell them.
std::string concatenated(const std::vector<std::string>& ids);

} // namespace quendel
