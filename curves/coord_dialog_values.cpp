// The coordinates dialog's checks and write-back.
#include "curves/coord_dialog_values.h"

#include <cmath>

#include "record/tarn_doc.h"

namespace kpx {

CoordValues CoordPresets(const CTarnDoc& doc, int xMax, double yMax, double yMin, bool kPa) {
    const PROJECT_INFO& info = doc.GetProjectInfo();
    CoordValues v;
    v.xMax = xMax;
    v.yMax = yMax;
    v.yMin = yMin;
    // Any non-zero manualAxes means manual; only testDirection 2 means up, every other value reads
    // as down.
    v.axisMode = info.manualAxes != 0 ? kAxisManual : kAxisAuto;
    v.yDirection = info.testDirection == 2 ? kYUp : kYDown;
    v.unit = kPa ? "kPa" : "kN";
    return v;
}

DataExtremes DataExtremes::Of(const CTestData& data) {
    DataExtremes e;
    // GetExtremes fills the three fields through its output arguments.
    data.GetExtremes(e.maxAbsLoad, e.maxAverage, e.minAverage);
    return e;
}

std::string_view CheckCoordField(int field, const CoordValues& v, const DataExtremes& e) {
    // Each limit must reach the data: equality is accepted, so xMax equal to the largest absolute
    // load passes. An unknown field index is always accepted.
    switch (field) {
    case kCoordXMax:
        return v.xMax < e.maxAbsLoad ? kCoordXMaxBelowLoad : std::string_view{};
    case kCoordYMax:
        return e.maxAverage > v.yMax ? kCoordYMaxBelowData : std::string_view{};
    case kCoordYMin:
        return e.minAverage < v.yMin ? kCoordYMinAboveData : std::string_view{};
    default:
        return {};
    }
}

CoordRefusal CheckCoordOnOk(const CoordValues& v, const DataExtremes& e) {
    if (v.axisMode != kAxisManual)
        return {};
    // The per-field checks come first, so xMax 0 with a largest load of 500 reports the below-load
    // message; only when the data allow it does the not-positive message appear.
    for (int field : {kCoordXMax, kCoordYMax, kCoordYMin}) {
        const std::string_view refusal = CheckCoordField(field, v, e);
        if (!refusal.empty())
            return {refusal, field};
    }
    if (v.xMax <= 0)
        return {kCoordXMaxNotPositive, kCoordXMax};
    // The negated comparison is also true when either limit is NaN, and isfinite refuses
    // infinities, so only finite limits with yMax above yMin pass.
    if (!(v.yMax > v.yMin) || !std::isfinite(v.yMax) || !std::isfinite(v.yMin))
        return {kCoordYMaxNotAboveMin, kCoordYMax};
    return {};
}

void ApplyCoordinates(CTarnDoc& doc, const CoordValues& accepted, const CoordValues& preset) {
    PROJECT_INFO& info = doc.GetProjectInfo();
    TEST_HEADER& header = doc.m_TestHeader;
    // Each chained assignment writes the same value into the project and into the header.
    info.manualAxes = header.manualAxes = accepted.axisMode == kAxisManual ? 1 : 0;
    // Written only when changed: an unchanged dialog leaves a stored direction other than 1 or 2
    // as it was, since rewriting it would turn it into 1.
    if (accepted.yDirection != preset.yDirection)
        info.testDirection = header.testDirection = accepted.yDirection == kYUp ? 2 : 1;
    info.loadAxisMax = header.loadAxisMax = accepted.xMax;
    info.settleAxisMax = header.settleAxisMax = accepted.yMax;
    info.settleAxisMin = header.settleAxisMin = accepted.yMin;
}

} // namespace kpx
