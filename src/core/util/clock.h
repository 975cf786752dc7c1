#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quendel {

// Wall-clock time in milliseconds since 1970 (used for `custom-` ids and metadata dates).
std::int64_t nowMillis();

// The given time as an ISO 8601 text in universal time with milliseconds,
// e.g. "2025-03-14T09:26:53.589Z".
std::string isoTime(std::int64_t millis);
std::string isoNow();

// The universal date of a time as 'YYYY-MM-DD'.
std::string isoDate(std::int64_t millis);

// Tests replace the clock; an empty function restores the system clock.
void setClockForTesting(std::function<std::int64_t()> clock);

} // namespace quendel
