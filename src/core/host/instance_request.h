#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// What a later start of the program asks of the one already running on the same data folder:
// to come to the front and open the files named on its command line (none: only come to the
// front). Sent as one line of JSON, {"open": ["/absolute/path", ...]}, ended by a line break.
inline constexpr std::size_t kMaxInstanceRequestBytes = 256 * 1024;
inline constexpr std::size_t kMaxInstanceRequestPaths = 64;
inline constexpr std::size_t kMaxInstanceRequestPathBytes = 4096;

// The request's line, line break included. Paths beyond the limits are left out.
std::string encodeInstanceRequest(const std::vector<std::string>& paths);

// The paths of a request's line (with or without its line break); nothing for anything else: a
// text over the size limit, not JSON, with other fields, more paths than allowed, or a path that
// is not absolute, is too long or holds a NUL.
std::optional<std::vector<std::string>> decodeInstanceRequest(std::string_view line);

} // namespace quendel
