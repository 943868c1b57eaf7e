// Local-time views of the 64-bit second counts (seconds since 1970-01-01 00:00 UTC).
#include "platform/local_time.h"

#include <cerrno>
#include <ctime>
#include <limits>

namespace kpx {

std::int64_t CurrentTime() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::optional<LocalDateTime> ToLocal(std::int64_t seconds) {
    if (seconds < std::numeric_limits<std::time_t>::min() ||
        seconds > std::numeric_limits<std::time_t>::max())
        return std::nullopt;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return std::nullopt;
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.dayOfWeek = tm.tm_wday;
    return d;
}

std::optional<std::int64_t> FromLocal(int year, int month, int day, int hour, int minute,
                                      int second) {
    // Months beyond the year are carried into it first, in a width where no int overflows.
    const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
    const std::int64_t carry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    const std::int64_t fullYear = static_cast<std::int64_t>(year) + carry;
    // Far outside any test date; keeps tm_year from overflowing.
    if (fullYear < -100000 || fullYear > 100000)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = static_cast<int>(fullYear - 1900);
    tm.tm_mon = static_cast<int>(monthIndex - 12 * carry);
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && errno != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

} // namespace kpx
