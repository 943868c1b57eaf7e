// Local-time views of the 64-bit second counts (seconds since 1970-01-01 00:00 UTC).
#pragma once

#include <cstdint>
#include <optional>

namespace kpx {

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4; // 0 = Sunday
};

std::int64_t CurrentTime();

// Empty when the count lies outside what the C library can represent.
std::optional<LocalDateTime> ToLocal(std::int64_t seconds);

// The second count of a local date and time; fields out of their range are carried over
// (month 13 is January of the next year). Empty when no such time exists.
std::optional<std::int64_t> FromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0);

} // namespace kpx
