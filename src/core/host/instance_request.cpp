/*
 * Encodes and decodes the one-line JSON request {"open": [paths]} that passes file paths between
 * program instances. The encoder quietly drops paths it does not accept and caps the count. The
 * decoder is strict: any deviation rejects the whole line.
 */
#include "core/host/instance_request.h"

#include "core/util/json.h"

namespace quendel {

namespace {

constexpr const char* kOpenField = "open";
constexpr std::size_t kMaxRequestDepth = 2;

// A path is accepted when it is non-empty, starts with '/', stays within the byte limit and
// contains no NUL byte.
bool isAcceptedPath(const std::string& path) {
    return !path.empty() && path.size() <= kMaxInstanceRequestPathBytes && path.front() == '/' &&
           path.find('\0') == std::string::npos;
}

} // namespace

std::string encodeInstanceRequest(const std::vector<std::string>& paths) {
    Json open = Json::array();
    for (const auto& path : paths) {
        // The cap counts accepted paths only, so rejected entries do not use up places.
        if (open.size() == kMaxInstanceRequestPaths) break;
        if (isAcceptedPath(path)) open.push_back(path);
    }
    Json request = Json::object();
    request[kOpenField] = std::move(open);
    // Compact JSON escapes line breaks inside names, so the request stays one line.
    return request.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<std::vector<std::string>> decodeInstanceRequest(std::string_view line) {
    // Strips the single newline the encoder appends.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    const auto request =
        parseBoundedJson(line, kMaxInstanceRequestBytes, kMaxRequestDepth, nullptr);
    // The request must be an object with exactly one key, "open".
    if (!request || !request->is_object() || request->size() != 1 || !request->contains(kOpenField))
        return std::nullopt;
    const Json& open = (*request)[kOpenField];
    if (!open.is_array() || open.size() > kMaxInstanceRequestPaths) return std::nullopt;
    std::vector<std::string> paths;
    for (const auto& entry : open) {
        if (!entry.is_string()) return std::nullopt;
        std::string path = entry.get<std::string>();
        // A single bad entry rejects the whole request, unlike the encoder, which skips it.
        if (!isAcceptedPath(path)) return std::nullopt;
        paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace quendel
