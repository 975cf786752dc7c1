/*
 * Checks splitSocialLinks, which cuts a text into an ordered run of text, link and handle pieces.
 * The pieces helper writes each piece in a compact form, so a whole split compares as one vector
 * of strings.
 */
#include "core/copedent/social_links.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

using Kind = SocialPiece::Kind;

// Pieces written compactly: "T:text", "L:text>url", "H:text".
std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> out;
    // Every Kind value has a branch, so each returned piece yields exactly one string.
    for (const auto& p : splitSocialLinks(text)) {
        switch (p.kind) {
        case Kind::Text:
            out.push_back("T:" + p.text);
            break;
        case Kind::Link:
            out.push_back("L:" + p.text + ">" + p.url);
            break;
        case Kind::Handle:
            out.push_back("H:" + p.text);
            break;
        }
    }
    return out;
}

using P = std::vector<std::string>;

TEST(SocialLinks, FindsAddressesDomainsAndHandles) {
    const std::pair<const char*, P> cases[] = {
        {"", P{}},
        {"no links here", P{"T:no links here"}},
        {"Site: www.example.com and @steel_guy",
         P{"T:Site: ", "L:www.example.com>https://www.example.com", "T: and ", "H:@steel_guy"}},
        {"https://a.b/c?d=1, http://x",
         P{"L:https://a.b/c?d=1,>https://a.b/c?d=1,", "T: ", "L:http://x>http://x"}},
        {"youtube.com/steel", P{"L:youtube.com>https://youtube.com", "T:/steel"}},
        {"my-site.co.uk.", P{"L:my-site.co.uk>https://my-site.co.uk", "T:."}},
        {"v1.2 x.y", P{"T:v1.2 x.y"}},
        {"mail me@example.com", P{"T:mail me", "H:@example", "T:.com"}},
        {"httpbin.org", P{"L:httpbin.org>https://httpbin.org"}},
        {"@ alone", P{"T:@ alone"}},
        {"Ünï www.ä.de", P{"T:Ünï ", "L:www.ä.de>https://www.ä.de"}},
        {"<script>x.io</script>", P{"T:<script>", "L:x.io>https://x.io", "T:</script>"}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(pieces(text), expected) << text;
}

TEST(SocialLinks, LongTextsWithoutLinksAreCutQuickly) {
    // Two million letters with no link, followed by a domain. The result must be one text piece
    // and one link; the test asserts only the pieces.
    const std::string text(2'000'000, 'a');
    const auto result = splitSocialLinks(text + " www.x.org");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1].url, "https://www.x.org");
}

} // namespace
} // namespace quendel
