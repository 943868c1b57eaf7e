// A header whose every field that a form edits holds a value of its own.
#pragma once

#include <string>

#include "forms/form_text.h"
#include "record/test_header.h"

namespace kpx::test {

// A header whose every form field holds a value of its own, inside the forms' ranges and in
// the precision the forms show.
inline TEST_HEADER DistinctHeader() {
    // The header is zeroed first, then InitTestHeader fills in the defaults, and the assignments
    // below overwrite them.
    TEST_HEADER h{};
    InitTestHeader(h);
    h.testDate = 1690000000;
    Utf8ToField(h.siteName, "南京某工地三期");
    Utf8ToField(h.serialNo, "LS-01");
    Utf8ToField(h.pileNo, "试桩7#");
    h.pileLength = 23.5f;
    h.pileDiameter = 1200;
    h.plateArea = 0.5f;
    h.replacementRatio = 0.125f;
    h.objectKind = 1;
    h.loadUnit = 0;
    h.pileSection = 1;
    for (int c = 0; c < 16; ++c) {
        // The moduli give each of the four channel arrays its own on/off pattern across the 16
        // channels. Averaging is on for channels 0, 3, 6 and so on, enabling for the even
        // channels, use for 0, 1, 4, 5 and so on, and direction for 0, 1, 5, 6, 10, 11 and 15, so
        // storing one array into another changes bytes.
        h.averaged[c] = c % 3 == 0;
        h.channelEnabled[c] = c % 2 == 0;
        h.channelUse[c] = c % 4 < 2;
        h.channelDirection[c] = c % 5 < 2;
        // The gauge numbers run from "G100" to "G115".
        Utf8ToField(h.gaugeNo[c], "G" + std::to_string(100 + c));
    }
    h.pressureCalc = 2;
    h.cylinderBore = 320;
    h.jackCount = 4;
    Utf8ToField(h.jackNo, "千斤顶-9");
    Utf8ToField(h.instrumentNo, "INS-77");
    Utf8ToField(h.uploadNo, "UP-88");
    Utf8ToField(h.testStandard, "DB42/269-2003 单桩竖向抗拔静载试验(湖北省)");
    h.firstLoadMultiple = 1;
    h.loadGradeCount = 12;
    h.stabilityJudging = 1;
    h.stabilityChecks = 3;
    h.stabilityInterval = 45;
    h.stabilityCriterion = 0.05f;
    h.unloadMinutes = 40;
    h.unloadGradeCount = 6;
    for (int i = 0; i < 12; ++i) {
        // Load intervals run from 0 to 77 in steps of 7, and unload intervals run from 60000 to
        // 60011. Both stay within the 0 to 65535 that the interval edits accept.
        h.loadIntervals[i] = static_cast<std::uint16_t>(i * 7);
        h.unloadIntervals[i] = static_cast<std::uint16_t>(60000 + i);
    }
    h.maxLoad = 8800;
    h.limitMaxSettlement = 41.5f;
    h.limitMaxUplift = 11.25f;
    h.limitUneven = 6.5f;
    h.alarmExtension = 44.75f;
    h.alarmShortening = 4.5f;
    h.rule1On = 0;
    h.rule2On = 1;
    h.ratio1 = 7;
    h.ratio2 = 3;
    h.testMode = 1;
    h.maxPressurisingTime = 1500;
    h.loadReplenish = 0;
    h.dispSensorType = 1;
    h.replenishBy = 1;
    // This 0 differs from the 1 that the load control form always writes, so that commit's change
    // can be seen.
    h.loadSensorType = 0;
    h.loadDropKn = 33.5f;
    h.loadDropPercent = 12.5f;
    h.pressureFullRange = 2500;
    h.uploadMode = 3;
    h.testDirection = 2;
    h.longitude = 118.796877;
    h.latitude = 32.060255;
    h.lastUnloadHold = 240;
    h.equationK = 0.0123f;
    h.equationB = 0.5f;
    h.testType = 1;
    h.stabilityStart = 90;
    Utf8ToField(h.pressureSensorNo, "PS-5");
    return h;
}

} // namespace kpx::test
