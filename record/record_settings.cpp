// The per-record settings snapshot taken from the header and from its older layout.
#include "record/record_settings.h"

#include "platform/byte_order.h"
#include "record/test_header.h"

namespace kpx {

// The pad bytes are never written here, so they keep whatever this snapshot held before.
void RECORD_SETTINGS::FromTestHeader(const TEST_HEADER& h) {
    stabilityJudging = h.stabilityJudging;
    stabilityChecks = h.stabilityChecks;
    unloadGradeCount = h.unloadGradeCount;
    stabilityInterval = h.stabilityInterval;
    stabilityCriterion = h.stabilityCriterion;
    unloadMinutes = h.unloadMinutes;
    limits[0] = h.limitMaxSettlement;
    limits[1] = h.limitMaxUplift;
    limits[2] = h.limitUneven;
    limits[3] = h.alarmExtension;
    limits[4] = h.alarmShortening;
    rule1On = h.rule1On;
    rule2On = h.rule2On;
    ratio1 = h.ratio1;
    ratio2 = h.ratio2;
    testMode = h.testMode;
    loadReplenish = h.loadReplenish;
    replenishBy = h.replenishBy;
    maxPressurisingTime = h.maxPressurisingTime;
    loadDropKn = h.loadDropKn;
    loadDropPercent = h.loadDropPercent;
    lastUnloadHold = h.lastUnloadHold;
    control1080 = h.control1080;
    control1082 = h.control1082;
}

void RECORD_SETTINGS::FromOld(std::span<const std::uint8_t, kOldSettingsSize> old) {
    const std::uint8_t* p = old.data();
    // Every field of the older snapshot is read little-endian at a fixed offset, each one 4 bytes
    // wide.
    auto i32 = [p](std::size_t offset) { return ReadLE<std::int32_t>(p + offset); };
    auto f32 = [p](std::size_t offset) { return ReadLE<float>(p + offset); };

    // A narrowing cast keeps only the low bytes: a stored 0x101 becomes 1 in the 8-bit field.
    stabilityJudging = static_cast<std::uint8_t>(i32(0));
    stabilityChecks = static_cast<std::uint8_t>(i32(4));
    stabilityInterval = static_cast<std::int16_t>(i32(8));
    stabilityCriterion = f32(12);
    unloadMinutes = static_cast<std::int16_t>(i32(16));
    unloadGradeCount = static_cast<std::uint8_t>(i32(20));
    // The five limits sit at offsets 24, 28, 32, 36 and 40, in the same order as the limits array.
    for (int i = 0; i < 5; ++i)
        limits[i] = f32(24 + 4 * i);
    rule1On = static_cast<std::uint8_t>(i32(44));
    rule2On = static_cast<std::uint8_t>(i32(48));
    ratio1 = static_cast<std::int16_t>(i32(52));
    ratio2 = static_cast<std::int16_t>(i32(56));
    testMode = static_cast<std::uint8_t>(i32(60));
    // In the older layout maxPressurisingTime at 64 comes before loadReplenish at 68, which is not
    // the order of this struct's fields.
    maxPressurisingTime = i32(64);
    loadReplenish = static_cast<std::uint8_t>(i32(68));
    replenishBy = static_cast<std::uint8_t>(i32(72));
    loadDropKn = f32(76);
    loadDropPercent = f32(80);
    // Offsets 84 and 88 are not read; lastUnloadHold at 92 is the last 4-byte field within the 96
    // bytes.
    lastUnloadHold = i32(92);
    // The older instrument kept no control values.
    control1080 = 0;
    control1082 = 0;
}

} // namespace kpx
