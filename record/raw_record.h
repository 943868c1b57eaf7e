// One record taken by the instrument (184 bytes); modification records share the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "record/reading_rec.h"

namespace kpx {

inline constexpr std::size_t kOldRawRecordSize = 176;

enum RawRecordKind : std::int32_t {
    kRawNormal = 0,
    kRawModified = 1, // three modification records (before, at, after) belong to it
    kRawResumed = 2,
    kRawGaugeReset = 3,
    kRawCommError = 4,
};

struct RAW_RECORD {
    std::int64_t time = 0;
    std::int32_t kind = 0;
    std::int32_t loading = 0; // 1 loading, 0 unloading
    std::int32_t gradeId = 0; // a new grade starts wherever it differs from the record before
    std::int32_t readingIndex = 0;
    std::int32_t targetLoad = 0;
    std::int32_t load1 = 0; // measured load, first pair
    std::int32_t load2 = 0; // measured load, second pair
    std::uint8_t pad36[4] = {};
    double pressure1 = 0.0;
    double pressure2 = 0.0;
    double displacement[kChannelCount] = {}; // mm

    // From the older 176-byte record: the time sign-extended, every other field copied; the
    // padding keeps what this record held.
    void FromOld(std::span<const std::uint8_t, kOldRawRecordSize> old);
};

static_assert(sizeof(RAW_RECORD) == 184);
static_assert(offsetof(RAW_RECORD, time) == 0);
static_assert(offsetof(RAW_RECORD, kind) == 8);
static_assert(offsetof(RAW_RECORD, loading) == 12);
static_assert(offsetof(RAW_RECORD, gradeId) == 16);
static_assert(offsetof(RAW_RECORD, readingIndex) == 20);
static_assert(offsetof(RAW_RECORD, targetLoad) == 24);
static_assert(offsetof(RAW_RECORD, load1) == 28);
static_assert(offsetof(RAW_RECORD, load2) == 32);
static_assert(offsetof(RAW_RECORD, pad36) == 36);
static_assert(offsetof(RAW_RECORD, pressure1) == 40);
static_assert(offsetof(RAW_RECORD, pressure2) == 48);
static_assert(offsetof(RAW_RECORD, displacement) == 56);

} // namespace kpx
