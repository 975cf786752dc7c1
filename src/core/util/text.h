#pragma once

#include <string>
#include <string_view>

namespace quendel {

// ASCII lower case: note, chord and scale names are plain ASCII.
std::string toLowerAscii(std::string_view text);

inline bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

} // namespace quendel
