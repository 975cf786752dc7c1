#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// One piece of a social-media text: plain text, a web address to open, or a handle ('@name'),
// which is shown highlighted but is not a link.
struct SocialPiece {
    enum class Kind { Text, Link, Handle };
    Kind kind = Kind::Text;
    std::string text; // as written
    std::string url;  // links only: the address to open
};

// Cuts a text at its web addresses and handles. Tried in this order at each place: "http://" or
// "https://" with what follows up to a blank; "www." likewise; a bare domain name (letters,
// digits, '.' and '-' ending in '.' and at least two letters); '@' and a name. Addresses without
// a scheme open as "https://".
std::vector<SocialPiece> splitSocialLinks(std::string_view text);

} // namespace quendel
