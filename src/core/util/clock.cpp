/*
 * Formats millisecond timestamps as ISO 8601 universal time by splitting them into whole days and
 * a time of day, turning the days into a civil date with integer arithmetic alone, and printing
 * both. nowMillis consults the replaceable clock first, so isoNow and every other caller see a
 * test clock as soon as one is set.
 */
#include "core/util/clock.h"

#include <chrono>
#include <cstdio>

namespace quendel {
namespace {

std::function<std::int64_t()>& testClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

struct Civil {
    int year;
    unsigned month, day;
};

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
Civil civilFromDays(std::int64_t z) {
    // Shifts the day count so years start in March, which puts the leap day last. Traced for z =
    // 0: era 4, doe 135080, yoe 369, doy 306, mp 10, so day 1, month 1 and year 1969 + 1 = 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

std::int64_t nowMillis() {
    if (testClock()) return testClock()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string isoTime(std::int64_t millis) {
    // Rounding toward minus infinity keeps the rest in [0, 86400000) before 1970: -1 gives day -1
    // and rest 86399999, printed as 1969-12-31T23:59:59.999Z.
    const std::int64_t days = floorDiv(millis, 86400000);
    const std::int64_t rest = millis - days * 86400000;
    const Civil c = civilFromDays(days);
    const int h = static_cast<int>(rest / 3600000);
    const int mi = static_cast<int>(rest / 60000 % 60);
    const int s = static_cast<int>(rest / 1000 % 60);
    const int ms = static_cast<int>(rest % 1000);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", c.year, c.month, c.day, h,
                  mi, s, ms);
    return buf;
}

std::string isoNow() {
    return isoTime(nowMillis());
}

std::string isoDate(std::int64_t millis) {
    return isoTime(millis).substr(0, 10);
}

void setClockForTesting(std::function<std::int64_t()> clock) {
    testClock() = std::move(clock);
}

} // namespace quendel
