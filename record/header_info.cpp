// The project and instrument views of the test header, and their way back into it.
#include <cstring>

#include "platform/fixed_field.h"
#include "record/instrument_info.h"
#include "record/project_info.h"
#include "record/test_header.h"

namespace kpx {

namespace {

// Only an enabled byte of exactly 1 switches a channel on; any use byte but 1 is an anchor.
std::int32_t ChannelUseOf(std::uint8_t enabled, std::uint8_t use) {
    // Only an enabled byte of exactly 1 turns a channel on, so enabled 2 with use 1 still reads as
    // unused. Among enabled channels, use 1 gives a test pile and any other use byte, such as 0 or
    // 7, gives an anchor pile.
    if (enabled != 1)
        return kChannelUnused;
    return use == 1 ? kChannelTestPile : kChannelAnchorPile;
}

// A disabled channel keeps its use byte so that switching it on again restores it.
void SetChannelUse(std::int32_t c, std::uint8_t& enabled, std::uint8_t& use) {
    // This undoes ChannelUseOf. A test pile becomes enabled 1 and use 1, and an anchor pile
    // becomes 1 and 0. Unused sets enabled to 0 and leaves use as it was. Any value other than
    // kChannelUnused or kChannelTestPile is written as an anchor.
    enabled = c != kChannelUnused ? 1 : 0;
    if (enabled)
        use = c == kChannelTestPile ? 1 : 0;
}

} // namespace

// Header fields are copied one for one, and the narrower header types widen. The channel columns
// are derived last, from the enabled and use byte pairs, by ToProjectChannels.
void TEST_HEADER::ToProjectInfo(PROJECT_INFO& info) const {
    CopyField(info.siteName, siteName);
    CopyField(info.pileNo, pileNo);
    info.testDate = testDate;
    info.foundation = objectKind;
    info.pileDiameter = pileDiameter;
    info.loadUnit = loadUnit;
    info.plateArea = plateArea;
    info.replacementRatio = replacementRatio;
    info.pileLength = pileLength;
    info.testDirection = testDirection;
    info.manualAxes = manualAxes;
    info.loadAxisMax = loadAxisMax;
    info.settleAxisMin = settleAxisMin;
    info.settleAxisMax = settleAxisMax;
    for (int i = 0; i < 12; ++i) {
        info.loadIntervals[i] = loadIntervals[i];
        info.unloadIntervals[i] = unloadIntervals[i];
    }
    ToProjectChannels(info);
}

void TEST_HEADER::ToProjectChannels(PROJECT_INFO& info) const {
    for (int c = 0; c < kChannelCount; ++c) {
        info.channelUse[c] = ChannelUseOf(channelEnabled[c], channelUse[c]);
        // The averaged flag is copied as it stands, whatever the enabled byte, so a disabled
        // channel keeps its flag.
        info.averaged[c] = averaged[c];
    }
}

// This is the inverse of ToProjectInfo. Doubles narrow to float, and intervals are cast to uint16,
// which keeps only the low 16 bits: 70000 becomes 4464.
void TEST_HEADER::FromProjectInfo(const PROJECT_INFO& info) {
    CopyField(siteName, info.siteName);
    CopyField(pileNo, info.pileNo);
    testDate = info.testDate;
    objectKind = static_cast<std::uint8_t>(info.foundation);
    pileDiameter = info.pileDiameter;
    loadUnit = static_cast<std::uint8_t>(info.loadUnit);
    plateArea = static_cast<float>(info.plateArea);
    replacementRatio = static_cast<float>(info.replacementRatio);
    pileLength = static_cast<float>(info.pileLength);
    testDirection = info.testDirection;
    manualAxes = info.manualAxes;
    loadAxisMax = info.loadAxisMax;
    settleAxisMin = info.settleAxisMin;
    settleAxisMax = info.settleAxisMax;
    for (int i = 0; i < 12; ++i) {
        loadIntervals[i] = static_cast<std::uint16_t>(info.loadIntervals[i]);
        unloadIntervals[i] = static_cast<std::uint16_t>(info.unloadIntervals[i]);
    }
    for (int c = 0; c < kChannelCount; ++c) {
        // When the project marks a channel unused, the header's use byte is kept, so switching it
        // on again brings back its old pile kind.
        SetChannelUse(info.channelUse[c], channelEnabled[c], channelUse[c]);
        averaged[c] = static_cast<std::uint8_t>(info.averaged[c]);
    }
}

// The signature is always "MROVA" and the test type code is always 4, whatever the header holds.
void TEST_HEADER::ToInstrumentInfo(INSTRUMENT_INFO& info) const {
    CopyToField(info.signature, "MROVA");
    CopyField(info.instrumentNo, instrumentNo);
    info.testDate = testDate;
    info.testTypeCode = 4;
    info.maxLoad = maxLoad;
    info.loadGradeCount = loadGradeCount;
    info.firstLoadMultiple = firstLoadMultiple;
    for (int i = 0; i < 12; ++i) {
        info.loadIntervals[i] = loadIntervals[i];
        info.unloadIntervals[i] = unloadIntervals[i];
    }
    ToInstrumentChannels(info);
    // pressurePair is 1 only for a loadSensorType of exactly 1, and forceSensor is its complement,
    // so exactly one of the two is 1. A loadSensorType of 0 or 2 gives a force sensor.
    info.pressurePair = loadSensorType == 1 ? 1 : 0;
    info.forceSensor = 1 - info.pressurePair;
    info.cylinderBore = cylinderBore;
    info.jackCount = jackCount;
    info.limitMaxSettlement = limitMaxSettlement;
    info.limitMaxUplift = limitMaxUplift;
    // The instrument pads its numbers with spaces.
    CopyToField(info.jackNo, TrimRight(FieldText(jackNo)));
    // The pressure sensor number is copied byte for byte, untrimmed, unlike the jack and gauge
    // numbers. The assert keeps both widths equal, so the copy fills the field exactly.
    static_assert(sizeof info.pressureSensorNo == sizeof pressureSensorNo);
    std::memcpy(info.pressureSensorNo, pressureSensorNo, sizeof pressureSensorNo);
}

void TEST_HEADER::ToInstrumentChannels(INSTRUMENT_INFO& info) const {
    for (int c = 0; c < kChannelCount; ++c) {
        info.channelUse[c] = ChannelUseOf(channelEnabled[c], channelUse[c]);
        // Trimmed like the jack's number.
        CopyToField(info.gaugeNo[c], TrimRight(FieldText(gaugeNo[c])));
    }
}

// The signature is rewritten as "MROVA" whatever info holds. The instrument number, the sensor
// numbers, pressurePair, forceSensor and testTypeCode are not written back. The jack and gauge
// numbers go back in their trimmed form.
void TEST_HEADER::FromInstrumentInfo(const INSTRUMENT_INFO& info) {
    CopyToField(signature, "MROVA");
    CopyField(jackNo, info.jackNo);
    testDate = info.testDate;
    maxLoad = info.maxLoad;
    loadGradeCount = static_cast<std::uint8_t>(info.loadGradeCount);
    firstLoadMultiple = static_cast<std::uint8_t>(info.firstLoadMultiple);
    for (int c = 0; c < kChannelCount; ++c) {
        SetChannelUse(info.channelUse[c], channelEnabled[c], channelUse[c]);
        CopyField(gaugeNo[c], info.gaugeNo[c]);
    }
    for (int i = 0; i < 12; ++i) {
        loadIntervals[i] = static_cast<std::uint16_t>(info.loadIntervals[i]);
        unloadIntervals[i] = static_cast<std::uint16_t>(info.unloadIntervals[i]);
    }
    cylinderBore = info.cylinderBore;
    jackCount = static_cast<std::uint8_t>(info.jackCount);
    limitMaxSettlement = static_cast<float>(info.limitMaxSettlement);
    limitMaxUplift = static_cast<float>(info.limitMaxUplift);
}

} // namespace kpx
