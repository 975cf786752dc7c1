/*
 * Tests the one-line request that asks an already running instance to open files. Encoding then
 * decoding must return the sent absolute paths unchanged. Encoding drops paths that decoding would
 * refuse and caps their number. Decoding refuses any text that is not exactly a JSON object with a
 * single "open" array of acceptable path strings within the byte limits.
 */
#include "core/host/instance_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendel {
namespace {

using Paths = std::vector<std::string>;

// The cases include no paths at all, spaces, non-ASCII names, and names holding a line break, a
// quote and a backslash.
TEST(InstanceRequest, PathsComeBackAsSentOnOneLine) {
    const std::vector<Paths> cases = {
        {},
        {"/home/ann/song.vlead"},
        {"/tmp/with space/a.cprog", "/tmp/ünïcode/b.cop"},
        // A line break in a file name is escaped: the request stays one line.
        {"/tmp/two\nlines.favs", "/tmp/quote\"and\\slash.quendelbackup"},
    };
    for (const auto& paths : cases) {
        const std::string line = encodeInstanceRequest(paths);
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\n');
        // The only newline is the terminating one, so line breaks inside names must come out
        // escaped.
        EXPECT_EQ(line.find('\n'), line.size() - 1);
        EXPECT_EQ(decodeInstanceRequest(line), paths);
    }
}

TEST(InstanceRequest, EncodingLeavesOutWhatDecodingRefuses) {
    // The list is kMaxInstanceRequestPaths + 5 valid paths, preceded by a relative path, an empty
    // one, one with an embedded NUL (the explicit length 9 keeps the NUL) and one over the byte
    // limit. The decoded result is exactly the first kMaxInstanceRequestPaths valid paths: invalid
    // ones are dropped and the surplus is cut.
    Paths many(kMaxInstanceRequestPaths + 5, "/a.cop");
    many.insert(many.begin(), {"relative.cop", "", std::string("/nul\0.cop", 9),
                               "/" + std::string(kMaxInstanceRequestPathBytes, 'x')});
    const auto decoded = decodeInstanceRequest(encodeInstanceRequest(many));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, Paths(kMaxInstanceRequestPaths, "/a.cop"));
}

TEST(InstanceRequest, AnythingElseIsRefused) {
    const std::string tooMany = [] {
        std::string s = R"({"open":[)";
        // The loop runs i from 0 through kMaxInstanceRequestPaths inclusive, which makes one path
        // more than the limit.
        for (std::size_t i = 0; i <= kMaxInstanceRequestPaths; ++i)
            s += std::string(i ? "," : "") + R"("/a")";
        return s + "]}";
    }();
    // The refusals cover: empty text, a bare newline, plain words, a non-object top level, "open"
    // that is not an array, an extra key, a different key, a nested array, a number, a relative or
    // empty path, an escaped NUL, an over-long path, an invalid UTF-8 byte, too many paths, and a
    // valid request padded past kMaxInstanceRequestBytes.
    const std::vector<std::string> cases = {
        "",
        "\n",
        "open /a.cop\n",
        "[]",
        R"({"open":"/a.cop"})",
        R"({"open":["/a.cop"],"close":true})",
        R"({"raise":[]})",
        R"({"open":[["/a.cop"]]})",
        R"({"open":[1]})",
        R"({"open":["a.cop"]})",
        R"({"open":[""]})",
        R"({"open":["/a\u0000b"]})",
        "{\"open\":[\"/" + std::string(kMaxInstanceRequestPathBytes, 'x') + "\"]}",
        "{\"open\":[\"/a\xff\"]}",
        tooMany,
        "{\"open\":[]}" + std::string(kMaxInstanceRequestBytes, ' '),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_FALSE(decodeInstanceRequest(text));
    }
}

} // namespace
} // namespace quendel
