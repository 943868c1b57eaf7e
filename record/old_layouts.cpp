// Conversions from the older instrument record and header layouts found in older files.
#include <cstring>

#include "platform/byte_order.h"
#include "platform/fixed_field.h"
#include "record/raw_record.h"
#include "record/test_header.h"

namespace kpx {

namespace {

// The fixed-width text field of width bytes at offset, as FieldText reads it.
std::string_view TextAt(const std::uint8_t* buf, std::size_t offset, std::size_t width) {
    return FieldText(reinterpret_cast<const char*>(buf + offset), width);
}

} // namespace

// Every field is read little-endian at a fixed offset: eight 32-bit ints at 0 to 28, two doubles
// at 32 and 40, then one double per channel 8 bytes apart from 48 (channel 3 at 48 + 24 = 72).
// Fields of the record not named here keep what they held before the call.
void RAW_RECORD::FromOld(std::span<const std::uint8_t, kOldRawRecordSize> old) {
    const std::uint8_t* p = old.data();
    time = ReadLE<std::int32_t>(p + 0);
    kind = ReadLE<std::int32_t>(p + 4);
    loading = ReadLE<std::int32_t>(p + 8);
    gradeId = ReadLE<std::int32_t>(p + 12);
    readingIndex = ReadLE<std::int32_t>(p + 16);
    targetLoad = ReadLE<std::int32_t>(p + 20);
    load1 = ReadLE<std::int32_t>(p + 24);
    load2 = ReadLE<std::int32_t>(p + 28);
    pressure1 = ReadLE<double>(p + 32);
    pressure2 = ReadLE<double>(p + 40);
    for (int c = 0; c < kChannelCount; ++c)
        displacement[c] = ReadLE<double>(p + 48 + 8 * c);
}

// Only the signature, date and site name go through the text fields. The rest is copied byte for
// byte, so the two layouts must agree byte for byte on everything copied.
void TEST_HEADER::From0826(std::span<const std::uint8_t, kHeaderSizeC> c) {
    const std::uint8_t* p = c.data();
    CopyToField(signature, TextAt(p, 0, 14));
    testDate = ReadLE<std::int32_t>(p + 16);
    CopyToField(siteName, TextAt(p, 20, 65));
    // Layout C lacks the upper half of the settlement axis maximum and everything after 1239.
    std::uint8_t* h = BytesOf(*this);
    // Layout C lies 4 bytes earlier from here on: its bytes 85 to 1031 become the header's 89 to
    // 1035.
    std::memcpy(h + 89, p + 85, 1036 - 89);
    // C's bytes 1032 to 1231 become the header's 1040 to 1239. The header's 1036 to 1039 and
    // everything past 1239 keep their earlier values, which is why the preview initialises the
    // header before calling this.
    std::memcpy(h + 1040, p + 1032, 1240 - 1040);
}

// Layout B keeps nearly every field, even bytes and shorts, in a 4-byte little-endian slot. The
// helpers read the 32-bit value and narrow it, so u8 keeps the low 8 bits (a slot holding 300
// gives 44) and i16 the low 16.
void TEST_HEADER::FromOldHeader(std::span<const std::uint8_t, kHeaderSizeB> b) {
    const std::uint8_t* p = b.data();
    auto i32 = [p](std::size_t offset) { return ReadLE<std::int32_t>(p + offset); };
    auto u8 = [&i32](std::size_t offset) { return static_cast<std::uint8_t>(i32(offset)); };
    auto i16 = [&i32](std::size_t offset) { return static_cast<std::int16_t>(i32(offset)); };
    auto f32 = [p](std::size_t offset) { return ReadLE<float>(p + offset); };
    auto f64 = [p](std::size_t offset) { return ReadLE<double>(p + offset); };

    CopyToField(signature, TextAt(p, 0, 14));
    testDate = i32(16);
    CopyToField(siteName, TextAt(p, 20, 65));
    CopyToField(serialNo, TextAt(p, 85, 25));
    CopyToField(pileNo, TextAt(p, 110, 25));
    pileLength = f32(136);
    pileDiameter = i32(140);
    plateArea = f32(144);
    replacementRatio = f32(148);
    objectKind = u8(152);
    loadUnit = u8(156);
    pileSection = u8(160);
    for (int c = 0; c < kChannelCount; ++c)
        averaged[c] = u8(164 + 4 * c);
    pressureCalc = u8(228);
    // Layout B has no slot for this field; it is cleared rather than left as it was.
    reserved176 = 0;
    cylinderBore = i32(232);
    jackCount = u8(236);
    for (int c = 0; c < kChannelCount; ++c) {
        channelEnabled[c] = u8(240 + 4 * c);
        channelUse[c] = u8(304 + 4 * c);
        channelDirection[c] = u8(368 + 4 * c);
    }
    CopyToField(jackNo, TextAt(p, 432, 32));
    for (int c = 0; c < kChannelCount; ++c)
        CopyToField(gaugeNo[c], TextAt(p, 464 + 32 * c, 32));
    CopyToField(instrumentNo, TextAt(p, 1014, 12));
    CopyToField(testStandard, TextAt(p, 1026, 65));
    firstLoadMultiple = u8(1092);
    loadGradeCount = u8(1096);
    stabilityJudging = u8(1100);
    stabilityChecks = u8(1104);
    stabilityInterval = i16(1108);
    stabilityCriterion = f32(1112);
    unloadMinutes = i16(1116);
    unloadGradeCount = u8(1120);
    // Twelve slots each: loading at 1124 to 1168, unloading at 1172 to 1216. Each slot is narrowed
    // to an unsigned 16-bit value, so a slot holding -1 becomes 65535.
    for (int i = 0; i < 12; ++i) {
        loadIntervals[i] = static_cast<std::uint16_t>(i32(1124 + 4 * i));
        unloadIntervals[i] = static_cast<std::uint16_t>(i32(1172 + 4 * i));
    }
    maxLoad = i32(1220);
    limitMaxSettlement = f32(1224);
    limitMaxUplift = f32(1228);
    limitUneven = f32(1232);
    alarmExtension = f32(1236);
    alarmShortening = f32(1240);
    rule1On = u8(1244);
    rule2On = u8(1248);
    ratio1 = i16(1252);
    ratio2 = i16(1256);
    testMode = u8(1260);
    maxPressurisingTime = i32(1264);
    loadReplenish = u8(1268);
    dispSensorType = u8(1272);
    replenishBy = u8(1276);
    loadSensorType = u8(1280);
    loadDropKn = f32(1284);
    loadDropPercent = f32(1288);
    pressureFullRange = i16(1292);
    uploadMode = u8(1296);
    // The slot at 1300 is not read.
    testDirection = i32(1304);
    manualAxes = i32(1308);
    loadAxisMax = i32(1312);
    // From here the doubles take 8-byte slots.
    settleAxisMin = f64(1320);
    settleAxisMax = f64(1328);
    longitude = f64(1336);
    latitude = f64(1344);
    settingsSize = i32(1352);
    lastUnloadHold = i32(1356);
    equationK = f32(1360);
    equationB = f32(1364);
    stationTestId = i32(1368);
    testType = u8(1372);

    // Layout B has no instrument control values; the instrument's reserved words start unset.
    std::memset(BytesOf(*this) + 1080, 0, 1099 - 1080);
    for (auto& v : reserved1100)
        v = -1;
    for (auto& v : reserved1140)
        v = -1;
}

} // namespace kpx
