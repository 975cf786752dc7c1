#include "core/copedent/social_links.h"

namespace quendel {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isDomainChar(char c) {
    return isAsciiLetter(c) || isDigit(c) || c == '.' || c == '-';
}
bool isHandleChar(char c) {
    return isAsciiLetter(c) || isDigit(c) || c == '_';
}

// Length in bytes of the blank that starts at `i`, 0 when there is none. Besides the ASCII
// blanks this knows the Unicode spaces that people paste from web pages.
std::size_t blankAt(std::string_view t, std::size_t i) {
    const auto u = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const char c = t[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return 1;
    if (u(i) == 0xC2 && i + 1 < t.size() && u(i + 1) == 0xA0) return 2; // no-break space
    if (i + 2 < t.size()) {
        const unsigned a = u(i), b = u(i + 1), d = u(i + 2);
        if (a == 0xE1 && b == 0x9A && d == 0x80) return 3; // U+1680
        if (a == 0xE2 && b == 0x80 && (d <= 0x8A || d == 0xA8 || d == 0xA9 || d == 0xAF))
            return 3;                                      // U+2000-200A etc.
        if (a == 0xE2 && b == 0x81 && d == 0x9F) return 3; // U+205F
        if (a == 0xE3 && b == 0x80 && d == 0x80) return 3; // U+3000
        if (a == 0xEF && b == 0xBB && d == 0xBF) return 3; // U+FEFF
    }
    return 0;
}

// End of a run of non-blank characters starting at `i` (at least one), or `i` when none.
std::size_t nonBlankRun(std::string_view t, std::size_t i) {
    std::size_t j = i;
    while (j < t.size() && blankAt(t, j) == 0)
        ++j;
    return j;
}

bool startsWith(std::string_view t, std::size_t i, std::string_view prefix) {
    return t.substr(i, prefix.size()) == prefix;
}

// The end of a match starting at `i`, 0 when nothing matches there. `noDomainBefore` remembers
// where a run of domain characters without a domain ending stops, so that long runs are not
// searched again from every place inside them.
std::size_t matchAt(std::string_view t, std::size_t i, SocialPiece::Kind& kind,
                    std::size_t& noDomainBefore) {
    kind = SocialPiece::Kind::Link;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWith(t, i, scheme)) {
            const std::size_t end = nonBlankRun(t, i + scheme.size());
            if (end > i + scheme.size()) return end;
        }
    }
    if (startsWith(t, i, "www.")) {
        const std::size_t end = nonBlankRun(t, i + 4);
        if (end > i + 4) return end;
    }
    // A bare domain: the longest run of domain characters, cut back to its last '.' that is
    // followed by two letters or more.
    if (i >= noDomainBefore) {
        std::size_t runEnd = i;
        while (runEnd < t.size() && isDomainChar(t[runEnd]))
            ++runEnd;
        for (std::size_t dot = runEnd; dot-- > i + 1;) {
            if (t[dot] != '.') continue;
            std::size_t end = dot + 1;
            while (end < t.size() && isAsciiLetter(t[end]))
                ++end;
            if (end - dot - 1 >= 2) return end;
        }
        noDomainBefore = runEnd;
    }
    if (t[i] == '@') {
        std::size_t end = i + 1;
        while (end < t.size() && isHandleChar(t[end]))
            ++end;
        if (end > i + 1) {
            kind = SocialPiece::Kind::Handle;
            return end;
        }
    }
    return 0;
}

} // namespace

std::vector<SocialPiece> splitSocialLinks(std::string_view text) {
    std::vector<SocialPiece> pieces;
    std::size_t plainStart = 0;
    std::size_t i = 0;
    std::size_t noDomainBefore = 0;
    while (i < text.size()) {
        SocialPiece::Kind kind;
        const std::size_t end = matchAt(text, i, kind, noDomainBefore);
        if (end == 0) {
            ++i;
            continue;
        }
        if (i > plainStart)
            pieces.push_back({SocialPiece::Kind::Text,
                              std::string(text.substr(plainStart, i - plainStart)),
                              {}});
        SocialPiece piece{kind, std::string(text.substr(i, end - i)), {}};
        if (kind == SocialPiece::Kind::Link) {
            const bool hasScheme =
                piece.text.rfind("http://", 0) == 0 || piece.text.rfind("https://", 0) == 0;
            piece.url = hasScheme ? piece.text : "https://" + piece.text;
        }
        pieces.push_back(std::move(piece));
        i = plainStart = end;
    }
    if (plainStart < text.size())
        pieces.push_back({SocialPiece::Kind::Text, std::string(text.substr(plainStart)), {}});
    return pieces;
}

} // namespace quendel
