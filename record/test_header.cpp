// Defaults of a new test header, its settings snapshot, and the oldest header layout.
#include "record/test_header.h"

#include <cstring>

#include "platform/byte_order.h"
#include "platform/fixed_field.h"
#include "platform/local_time.h"
#include "record/record_settings.h"

namespace kpx {

namespace {

constexpr std::size_t kKeptTail = 6; // the header's last bytes, carried as they are

// Reads the width-byte text field that starts at offset in buf.
std::string_view TextAt(std::span<const std::uint8_t> buf, std::size_t offset, std::size_t width) {
    return FieldText(reinterpret_cast<const char*>(buf.data() + offset), width);
}

} // namespace

void InitTestHeader(TEST_HEADER& header) {
    TEST_HEADER fresh; // every field zero

    // Padding and the tail are never interpreted, so they keep what the record held.
    std::memcpy(fresh.pad14, header.pad14, sizeof fresh.pad14);
    // Every padding field is copied. The last six bytes of reserved1182 are copied too; everything
    // else in fresh stays zero.
    fresh.pad139 = header.pad139;
    std::memcpy(fresh.pad177, header.pad177, sizeof fresh.pad177);
    std::memcpy(fresh.pad898, header.pad898, sizeof fresh.pad898);
    fresh.pad907 = header.pad907;
    fresh.pad987 = header.pad987;
    std::memcpy(fresh.pad1020, header.pad1020, sizeof fresh.pad1020);
    fresh.pad1077 = header.pad1077;
    fresh.pad1099 = header.pad1099;
    fresh.pad1173 = header.pad1173;
    std::memcpy(fresh.pad1178, header.pad1178, sizeof fresh.pad1178);
    // 458 - 6 = 452, so header bytes 1634 to 1639 are carried over.
    constexpr std::size_t tail = sizeof fresh.reserved1182 - kKeptTail;
    std::memcpy(fresh.reserved1182 + tail, header.reserved1182 + tail, kKeptTail);

    fresh.testDate = CurrentTime();
    fresh.dispSensorType = 1;
    fresh.uploadMode = 1;
    // The value 5 is the default this code gives reserved1007.
    fresh.reserved1007 = 5;
    fresh.lastUnloadHold = 180;
    fresh.testType = 1;
    // The last four of the twenty reserved1100 entries start at -1.
    for (int i = 16; i < 20; ++i)
        fresh.reserved1100[i] = -1;
    // Not 0: the reader resets it before an upload can start.
    fresh.uploadedCount = 50;

    // The header is replaced as a whole, so any field not set above ends up zero.
    header = fresh;
}

// Only these fields change; the rest of the header keeps its values. The five limits map, in
// order, onto settlement, uplift, uneven, extension alarm and shortening alarm.
void TEST_HEADER::FromRecordSettings(const RECORD_SETTINGS& s) {
    stabilityJudging = s.stabilityJudging;
    stabilityChecks = s.stabilityChecks;
    unloadGradeCount = s.unloadGradeCount;
    stabilityInterval = s.stabilityInterval;
    stabilityCriterion = s.stabilityCriterion;
    unloadMinutes = s.unloadMinutes;
    limitMaxSettlement = s.limits[0];
    limitMaxUplift = s.limits[1];
    limitUneven = s.limits[2];
    alarmExtension = s.limits[3];
    alarmShortening = s.limits[4];
    rule1On = s.rule1On;
    rule2On = s.rule2On;
    ratio1 = s.ratio1;
    ratio2 = s.ratio2;
    testMode = s.testMode;
    loadReplenish = s.loadReplenish;
    replenishBy = s.replenishBy;
    maxPressurisingTime = s.maxPressurisingTime;
    loadDropKn = s.loadDropKn;
    loadDropPercent = s.loadDropPercent;
    lastUnloadHold = s.lastUnloadHold;
    control1080 = s.control1080;
    control1082 = s.control1082;
}

void InitHeaderA(std::span<std::uint8_t, kHeaderSizeA> a) {
    // All 1864 bytes are zeroed first, so a file that ends early leaves zeros behind.
    std::memset(a.data(), 0, a.size());
    CopyToField(reinterpret_cast<char*>(a.data()), 14, "MROVA");
    // Layout A stores the date in 32 bits.
    WriteLE<std::int32_t>(a.data() + 16, static_cast<std::int32_t>(CurrentTime()));
    // Offsets 1288, 1292 and 1348 get 1, 1 and 180.
    WriteLE<std::int32_t>(a.data() + 1288, 1);
    WriteLE<std::int32_t>(a.data() + 1292, 1);
    WriteLE<std::int32_t>(a.data() + 1348, 180);
}

void HeaderAToB(std::span<const std::uint8_t, kHeaderSizeA> a,
                std::span<std::uint8_t, kHeaderSizeB> b) {
    // Bytes 0 to 82 are copied unchanged.
    std::memcpy(b.data(), a.data(), 83);
    // The text at A's offset 85, 17 bytes wide, goes into a 25-byte field at B's offset 85.
    CopyToField(reinterpret_cast<char*>(b.data() + 85), 25, TextAt(a, 85, 17));
    // A's bytes 100 to 1855 land 8 bytes later, at B's 108 to 1863. That is 1756 bytes, reaching
    // B's last byte.
    std::memcpy(b.data() + 108, a.data() + 100, 1856 - 100);
}

} // namespace kpx
