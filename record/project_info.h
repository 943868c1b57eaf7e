// Project and analysis parameters derived from the header when a file is read (memory only).
#pragma once

#include <cstddef>
#include <cstdint>

#include "record/reading_rec.h"

namespace kpx {

enum ChannelUse : std::int32_t { kChannelUnused = 0, kChannelTestPile = 1, kChannelAnchorPile = 2 };

struct PROJECT_INFO {
    char siteName[64] = {};
    char pileNo[64] = {}; // point number for a foundation test
    std::int64_t testDate = 0;
    std::int32_t foundation = 0; // 1 foundation test
    std::int32_t pileDiameter = 0;
    std::int32_t loadUnit = 0; // 0 kN, 1 kPa
    double plateArea = 1.0;
    double replacementRatio = 1.0;
    double pileLength = 0.0;
    std::int32_t testDirection = 1; // 1 compression, 2 uplift
    std::int32_t manualAxes = 0;
    std::int32_t loadAxisMax = 0;
    double settleAxisMin = 0.0;
    double settleAxisMax = 0.0;
    std::int32_t loadIntervals[12] = {0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30};
    std::int32_t unloadIntervals[12] = {0, 15, 15, 30, 180, 180, 180, 180, 180, 180, 180, 180};
    std::int32_t channelUse[kChannelCount] = {kChannelTestPile};
    std::int32_t averaged[kChannelCount] = {1};
    char anchorPileNo[kChannelCount][16] = {};
};

static_assert(sizeof(PROJECT_INFO) == 688);
static_assert(offsetof(PROJECT_INFO, testDate) == 128);
static_assert(offsetof(PROJECT_INFO, plateArea) == 152);
static_assert(offsetof(PROJECT_INFO, loadIntervals) == 208);
static_assert(offsetof(PROJECT_INFO, anchorPileNo) == 432);

} // namespace kpx
