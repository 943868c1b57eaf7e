// The 1640-byte test header of the data files, also the document's test-parameter record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "record/reading_rec.h"

namespace kpx {

struct PROJECT_INFO;
struct INSTRUMENT_INFO;
struct RECORD_SETTINGS;

inline constexpr std::size_t kHeaderSizeA = 1864; // files up to 2013.0411
inline constexpr std::size_t kHeaderSizeB = 1864; // after 2013.0411, before 2013.0826
inline constexpr std::size_t kHeaderSizeC = 1632; // exactly 2013.0826

// The largest interval the header's 16-bit fields hold, in minutes.
inline constexpr std::int32_t kMaxStoredInterval = 65535;

struct TEST_HEADER {
    char signature[14] = {}; // "MROVA"
    std::uint8_t pad14[2] = {};
    std::int64_t testDate = 0;
    char siteName[65] = {};
    char serialNo[25] = {};
    char pileNo[25] = {}; // point number for a foundation test
    std::uint8_t pad139 = 0;
    float pileLength = 0.0f;       // m
    std::int32_t pileDiameter = 0; // mm
    float plateArea = 0.0f;        // m², also the kN-kPa factor
    float replacementRatio = 0.0f;
    std::uint8_t objectKind = 0;  // 0 pile, 1 foundation
    std::uint8_t loadUnit = 0;    // 0 kN, 1 kPa
    std::uint8_t pileSection = 0; // 0 round, 1 square
    std::uint8_t averaged[kChannelCount] = {};
    std::uint8_t pressureCalc = 0; // 0 bore, 1 table, 2 calibration eq., 3 regression eq.
    std::uint8_t reserved176 = 0;
    std::uint8_t pad177[3] = {};
    std::int32_t cylinderBore = 0; // mm
    std::uint8_t jackCount = 0;
    std::uint8_t channelEnabled[kChannelCount] = {};
    std::uint8_t channelUse[kChannelCount] = {};       // 1 test pile, 0 anchor pile
    std::uint8_t channelDirection[kChannelCount] = {}; // 0 extension, 1 shortening
    char jackNo[32] = {};                              // or calibration-table number
    char gaugeNo[kChannelCount][32] = {};
    char instrumentNo[16] = {};
    char uploadNo[16] = {};
    std::uint8_t reserved809[18] = {};
    char testStandard[65] = {};
    std::uint8_t firstLoadMultiple = 0;
    std::uint8_t loadGradeCount = 0;
    std::uint8_t stabilityJudging = 0; // 0 yes, 1 no
    std::uint8_t stabilityChecks = 0;
    std::int16_t stabilityInterval = 0; // minutes between checks
    std::uint8_t pad898[2] = {};
    float stabilityCriterion = 0.0f; // mm
    std::int16_t unloadMinutes = 0;  // per unloading grade
    std::uint8_t unloadGradeCount = 0;
    std::uint8_t pad907 = 0;
    std::uint16_t loadIntervals[12] = {};   // minutes
    std::uint16_t unloadIntervals[12] = {}; // minutes
    std::int32_t maxLoad = 0;
    float limitMaxSettlement = 0.0f;
    float limitMaxUplift = 0.0f;
    float limitUneven = 0.0f;
    float alarmExtension = 0.0f;
    float alarmShortening = 0.0f;
    std::uint8_t rule1On = 0;
    std::uint8_t rule2On = 0;
    std::int16_t ratio1 = 0;
    std::int16_t ratio2 = 0;
    std::uint8_t testMode = 0; // 0 automatic, 1 manual
    std::uint8_t pad987 = 0;
    std::int32_t maxPressurisingTime = 0; // s
    std::uint8_t loadReplenish = 0;       // 0 yes, 1 no
    std::uint8_t dispSensorType = 0;      // 0 frequency, 1 capacitive grid
    std::uint8_t replenishBy = 0;         // 0 value, 1 percentage
    std::uint8_t loadSensorType = 0;      // 0 force, 1 oil pressure
    float loadDropKn = 0.0f;
    float loadDropPercent = 0.0f;
    std::int16_t pressureFullRange = 0; // MPa
    std::uint8_t uploadMode = 0;        // position in the upload-mode list (1 = off)
    std::uint8_t reserved1007 = 0;
    std::int32_t testDirection = 0; // 1 compression, 2 uplift
    std::int32_t manualAxes = 0;
    std::int32_t loadAxisMax = 0;
    std::uint8_t pad1020[4] = {};
    double settleAxisMin = 0.0;
    double settleAxisMax = 0.0;
    double longitude = 0.0;
    double latitude = 0.0;
    std::int32_t settingsSize = 0;   // bytes of the snapshot after each raw record in files
    std::int32_t lastUnloadHold = 0; // minutes
    float equationK = 0.0f;
    float equationB = 0.0f;
    std::int32_t stationTestId = 0;
    std::uint8_t testType = 0; // 0 compression, 1 uplift, 2 horizontal
    std::uint8_t pad1077 = 0;
    std::int16_t stabilityStart = 0; // minutes
    std::int16_t control1080 = 0;
    std::uint8_t control1082 = 0;
    char pressureSensorNo[16] = {};
    std::uint8_t pad1099 = 0;
    std::int16_t reserved1100[20] = {};
    std::int16_t reserved1140[16] = {};
    std::uint8_t reserved1172 = 0;
    std::uint8_t pad1173 = 0;
    std::int16_t reserved1174 = 0;
    std::int16_t uploadedCount = 0; // raw records already uploaded to the station
    std::uint8_t pad1178[2] = {};
    std::uint8_t subKindCode = 0;
    std::uint8_t methodFlag = 0;
    std::uint8_t reserved1182[458] = {};

    void FromRecordSettings(const RECORD_SETTINGS& settings);
    void ToProjectInfo(PROJECT_INFO& info) const;
    // The channel part of ToProjectInfo: use and averaged flags of the sixteen channels.
    void ToProjectChannels(PROJECT_INFO& info) const;
    void FromProjectInfo(const PROJECT_INFO& info);
    void ToInstrumentInfo(INSTRUMENT_INFO& info) const;
    // The channel part of ToInstrumentInfo: use and gauge numbers of the sixteen channels.
    void ToInstrumentChannels(INSTRUMENT_INFO& info) const;
    void FromInstrumentInfo(const INSTRUMENT_INFO& info);
    // Header layout C; bytes 1036 to 1039 and 1240 to 1639 keep what this header held.
    void From0826(std::span<const std::uint8_t, kHeaderSizeC> c);
    // Header layout B, field by field; fields it does not name keep what this header held.
    void FromOldHeader(std::span<const std::uint8_t, kHeaderSizeB> b);
};

// Defaults of a new header; padding and the last six bytes keep what the record held.
void InitTestHeader(TEST_HEADER& header);

// What a layout A buffer holds before the file is read into it (matters when the file ends
// early).
void InitHeaderA(std::span<std::uint8_t, kHeaderSizeA> a);
// Layout A moved into layout B; bytes of B that A does not fill keep what b held.
void HeaderAToB(std::span<const std::uint8_t, kHeaderSizeA> a,
                std::span<std::uint8_t, kHeaderSizeB> b);

static_assert(sizeof(TEST_HEADER) == 1640);
static_assert(offsetof(TEST_HEADER, testDate) == 16);
static_assert(offsetof(TEST_HEADER, siteName) == 24);
static_assert(offsetof(TEST_HEADER, serialNo) == 89);
static_assert(offsetof(TEST_HEADER, pileNo) == 114);
static_assert(offsetof(TEST_HEADER, pileLength) == 140);
static_assert(offsetof(TEST_HEADER, pileDiameter) == 144);
static_assert(offsetof(TEST_HEADER, plateArea) == 148);
static_assert(offsetof(TEST_HEADER, replacementRatio) == 152);
static_assert(offsetof(TEST_HEADER, objectKind) == 156);
static_assert(offsetof(TEST_HEADER, loadUnit) == 157);
static_assert(offsetof(TEST_HEADER, pileSection) == 158);
static_assert(offsetof(TEST_HEADER, averaged) == 159);
static_assert(offsetof(TEST_HEADER, pressureCalc) == 175);
static_assert(offsetof(TEST_HEADER, reserved176) == 176);
static_assert(offsetof(TEST_HEADER, cylinderBore) == 180);
static_assert(offsetof(TEST_HEADER, jackCount) == 184);
static_assert(offsetof(TEST_HEADER, channelEnabled) == 185);
static_assert(offsetof(TEST_HEADER, channelUse) == 201);
static_assert(offsetof(TEST_HEADER, channelDirection) == 217);
static_assert(offsetof(TEST_HEADER, jackNo) == 233);
static_assert(offsetof(TEST_HEADER, gaugeNo) == 265);
static_assert(offsetof(TEST_HEADER, instrumentNo) == 777);
static_assert(offsetof(TEST_HEADER, uploadNo) == 793);
static_assert(offsetof(TEST_HEADER, reserved809) == 809);
static_assert(offsetof(TEST_HEADER, testStandard) == 827);
static_assert(offsetof(TEST_HEADER, firstLoadMultiple) == 892);
static_assert(offsetof(TEST_HEADER, loadGradeCount) == 893);
static_assert(offsetof(TEST_HEADER, stabilityJudging) == 894);
static_assert(offsetof(TEST_HEADER, stabilityChecks) == 895);
static_assert(offsetof(TEST_HEADER, stabilityInterval) == 896);
static_assert(offsetof(TEST_HEADER, stabilityCriterion) == 900);
static_assert(offsetof(TEST_HEADER, unloadMinutes) == 904);
static_assert(offsetof(TEST_HEADER, unloadGradeCount) == 906);
static_assert(offsetof(TEST_HEADER, loadIntervals) == 908);
static_assert(offsetof(TEST_HEADER, unloadIntervals) == 932);
static_assert(offsetof(TEST_HEADER, maxLoad) == 956);
static_assert(offsetof(TEST_HEADER, limitMaxSettlement) == 960);
static_assert(offsetof(TEST_HEADER, limitMaxUplift) == 964);
static_assert(offsetof(TEST_HEADER, limitUneven) == 968);
static_assert(offsetof(TEST_HEADER, alarmExtension) == 972);
static_assert(offsetof(TEST_HEADER, alarmShortening) == 976);
static_assert(offsetof(TEST_HEADER, rule1On) == 980);
static_assert(offsetof(TEST_HEADER, rule2On) == 981);
static_assert(offsetof(TEST_HEADER, ratio1) == 982);
static_assert(offsetof(TEST_HEADER, ratio2) == 984);
static_assert(offsetof(TEST_HEADER, testMode) == 986);
static_assert(offsetof(TEST_HEADER, maxPressurisingTime) == 988);
static_assert(offsetof(TEST_HEADER, loadReplenish) == 992);
static_assert(offsetof(TEST_HEADER, dispSensorType) == 993);
static_assert(offsetof(TEST_HEADER, replenishBy) == 994);
static_assert(offsetof(TEST_HEADER, loadSensorType) == 995);
static_assert(offsetof(TEST_HEADER, loadDropKn) == 996);
static_assert(offsetof(TEST_HEADER, loadDropPercent) == 1000);
static_assert(offsetof(TEST_HEADER, pressureFullRange) == 1004);
static_assert(offsetof(TEST_HEADER, uploadMode) == 1006);
static_assert(offsetof(TEST_HEADER, reserved1007) == 1007);
static_assert(offsetof(TEST_HEADER, testDirection) == 1008);
static_assert(offsetof(TEST_HEADER, manualAxes) == 1012);
static_assert(offsetof(TEST_HEADER, loadAxisMax) == 1016);
static_assert(offsetof(TEST_HEADER, settleAxisMin) == 1024);
static_assert(offsetof(TEST_HEADER, settleAxisMax) == 1032);
static_assert(offsetof(TEST_HEADER, longitude) == 1040);
static_assert(offsetof(TEST_HEADER, latitude) == 1048);
static_assert(offsetof(TEST_HEADER, settingsSize) == 1056);
static_assert(offsetof(TEST_HEADER, lastUnloadHold) == 1060);
static_assert(offsetof(TEST_HEADER, equationK) == 1064);
static_assert(offsetof(TEST_HEADER, equationB) == 1068);
static_assert(offsetof(TEST_HEADER, stationTestId) == 1072);
static_assert(offsetof(TEST_HEADER, testType) == 1076);
static_assert(offsetof(TEST_HEADER, stabilityStart) == 1078);
static_assert(offsetof(TEST_HEADER, control1080) == 1080);
static_assert(offsetof(TEST_HEADER, control1082) == 1082);
static_assert(offsetof(TEST_HEADER, pressureSensorNo) == 1083);
static_assert(offsetof(TEST_HEADER, reserved1100) == 1100);
static_assert(offsetof(TEST_HEADER, reserved1140) == 1140);
static_assert(offsetof(TEST_HEADER, reserved1172) == 1172);
static_assert(offsetof(TEST_HEADER, reserved1174) == 1174);
static_assert(offsetof(TEST_HEADER, uploadedCount) == 1176);
static_assert(offsetof(TEST_HEADER, subKindCode) == 1180);
static_assert(offsetof(TEST_HEADER, methodFlag) == 1181);
static_assert(offsetof(TEST_HEADER, reserved1182) == 1182);

} // namespace kpx
