// One reading of a load grade: 152 bytes, written to analysis files as raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kpx {

inline constexpr int kChannelCount = 16;

struct READING_REC {
    std::int32_t grade = 0;                  // index of the grade that holds the reading
    std::int32_t loading = 0;                // 1 loading, 0 unloading
    std::int32_t load = 0;                   // kN, or kPa when the project's load unit is kPa
    std::int32_t minutes = 0;                // since the grade began
    double displacement[kChannelCount] = {}; // mm
    double average = 0.0;                    // of the averaged channels, mm, to 0.01
};

static_assert(sizeof(READING_REC) == 152);
static_assert(offsetof(READING_REC, grade) == 0);
static_assert(offsetof(READING_REC, loading) == 4);
static_assert(offsetof(READING_REC, load) == 8);
static_assert(offsetof(READING_REC, minutes) == 12);
static_assert(offsetof(READING_REC, displacement) == 16);
static_assert(offsetof(READING_REC, average) == 144);

} // namespace kpx
