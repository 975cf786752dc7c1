// Any bytes a later start (or anything else of the same user) sends to the running program.
// Nothing may crash, hang or exhaust memory; an accepted request names only absolute paths within
// the limits, and sent again it reads back the same.
#include "fuzz_support.h"

#include "core/host/instance_request.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void require(bool holds, const char* what) {
    quendel::fuzz::require(holds, "instance_request_fuzz", what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendel;
    quendel::fuzz::silenceLogs();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto paths = decodeInstanceRequest(text);
    if (!paths) return 0;
    require(paths->size() <= kMaxInstanceRequestPaths, "more paths than a request may hold");
    for (const auto& path : *paths) {
        require(!path.empty() && path.front() == '/', "a path that is not absolute");
        require(path.size() <= kMaxInstanceRequestPathBytes, "a path over the limit");
    }
    require(decodeInstanceRequest(encodeInstanceRequest(*paths)) == paths,
            "an accepted request does not read back the same");
    return 0;
}
