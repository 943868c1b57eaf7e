// The acquisition as the instrument recorded it; filled by the readers only (memory only).
#pragma once

#include <cstddef>
#include <cstdint>

#include "record/reading_rec.h"

namespace kpx {

struct INSTRUMENT_INFO {
    char signature[64] = {}; // "MROVA", or "HOBVEX" for an old instrument file
    char instrumentNo[16] = {};
    std::int64_t testDate = 0;
    std::int32_t testTypeCode = 0; // 4 for every file read through the header
    std::int32_t rawCount = 0;     // R
    std::int32_t modCount = 0;     // E, three per modified raw record
    std::int32_t maxLoad = 0;
    std::int32_t loadGradeCount = 0;
    std::int32_t firstLoadMultiple = 0;
    std::int32_t loadIntervals[12] = {};
    std::int32_t unloadIntervals[12] = {};
    std::int32_t channelUse[kChannelCount] = {}; // 0 unused, 1 test pile, 2 anchor pile
    std::int32_t pressurePair = 0;               // 1 when the load sensor is oil pressure
    std::int32_t forceSensor = 0;                // 1 - pressurePair
    std::int32_t cylinderBore = 0;
    std::int32_t jackCount = 0;
    double limitMaxSettlement = 0.0;
    double limitMaxUplift = 0.0;
    char jackNo[32] = {};
    char gaugeNo[kChannelCount][32] = {};
    char pressureSensorNo[16] = {};
    char forceSensorNo[16] = {}; // old files only
};

static_assert(sizeof(INSTRUMENT_INFO) == 880);
static_assert(offsetof(INSTRUMENT_INFO, testDate) == 80);
static_assert(offsetof(INSTRUMENT_INFO, loadIntervals) == 112);
static_assert(offsetof(INSTRUMENT_INFO, limitMaxSettlement) == 288);
static_assert(offsetof(INSTRUMENT_INFO, jackNo) == 304);
static_assert(offsetof(INSTRUMENT_INFO, forceSensorNo) == 864);

} // namespace kpx
