// The 68-byte snapshot of the header's control and limit settings stored with each raw record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kpx {

struct TEST_HEADER;

// The older snapshot is read into a buffer of at least this size before its conversion.
inline constexpr std::size_t kOldSettingsSize = 96;

struct RECORD_SETTINGS {
    std::uint8_t stabilityJudging = 0; // header 894
    std::uint8_t stabilityChecks = 0;  // 895
    std::uint8_t unloadGradeCount = 0; // 906
    std::uint8_t pad3 = 0;
    std::int16_t stabilityInterval = 0; // 896
    std::uint8_t pad6[2] = {};
    float stabilityCriterion = 0.0f; // 900
    std::int16_t unloadMinutes = 0;  // 904
    std::uint8_t pad14[2] = {};
    float limits[5] = {};           // 960 to 976
    std::uint8_t rule1On = 0;       // 980
    std::uint8_t rule2On = 0;       // 981
    std::int16_t ratio1 = 0;        // 982
    std::int16_t ratio2 = 0;        // 984
    std::uint8_t testMode = 0;      // 986
    std::uint8_t loadReplenish = 0; // 992
    std::uint8_t replenishBy = 0;   // 994
    std::uint8_t pad45[3] = {};
    std::int32_t maxPressurisingTime = 0; // 988
    float loadDropKn = 0.0f;              // 996
    float loadDropPercent = 0.0f;         // 1000
    std::int32_t lastUnloadHold = 0;      // 1060
    std::int16_t control1080 = 0;         // 1080
    std::uint8_t control1082 = 0;         // 1082
    std::uint8_t pad67 = 0;

    void FromTestHeader(const TEST_HEADER& header);
    // From the older snapshot of consecutive 4-byte fields; the two control values become 0.
    void FromOld(std::span<const std::uint8_t, kOldSettingsSize> old);
};

static_assert(sizeof(RECORD_SETTINGS) == 68);
static_assert(offsetof(RECORD_SETTINGS, stabilityInterval) == 4);
static_assert(offsetof(RECORD_SETTINGS, stabilityCriterion) == 8);
static_assert(offsetof(RECORD_SETTINGS, unloadMinutes) == 12);
static_assert(offsetof(RECORD_SETTINGS, limits) == 16);
static_assert(offsetof(RECORD_SETTINGS, rule1On) == 36);
static_assert(offsetof(RECORD_SETTINGS, ratio1) == 38);
static_assert(offsetof(RECORD_SETTINGS, ratio2) == 40);
static_assert(offsetof(RECORD_SETTINGS, testMode) == 42);
static_assert(offsetof(RECORD_SETTINGS, loadReplenish) == 43);
static_assert(offsetof(RECORD_SETTINGS, replenishBy) == 44);
static_assert(offsetof(RECORD_SETTINGS, maxPressurisingTime) == 48);
static_assert(offsetof(RECORD_SETTINGS, loadDropKn) == 52);
static_assert(offsetof(RECORD_SETTINGS, loadDropPercent) == 56);
static_assert(offsetof(RECORD_SETTINGS, lastUnloadHold) == 60);
static_assert(offsetof(RECORD_SETTINGS, control1080) == 64);
static_assert(offsetof(RECORD_SETTINGS, control1082) == 66);

} // namespace kpx
