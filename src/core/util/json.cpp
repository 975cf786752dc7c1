#include "core/util/json.h"

#include <cmath>

namespace quendel {

std::optional<long long> wholeNumber(const Json& value, long long limit) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(limit)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<long long>();
        if (n < -limit || n > limit) return std::nullopt;
        return n;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= double(limit))
            return static_cast<long long>(d);
    }
    return std::nullopt;
}

} // namespace quendel
