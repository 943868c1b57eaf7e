// Curve scales without a window.
#include "curves/curve_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "record/project_info.h"
#include "record/test_data.h"

namespace kpx {

namespace {

// Mapped points stay far inside what any device transformation can hold.
constexpr long long kCoordLimit = 1LL << 26;

int ClampCoord(long long v) {
    // Every mapped coordinate is held within ±2^26 logical units.
    return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit));
}

double Bounded(double v, double lo, double hi) {
    // NaN maps to 0 here, because std::clamp would pass a NaN through unchanged.
    if (std::isnan(v))
        return 0.0;
    return std::clamp(v, lo, hi);
}

} // namespace

int TruncToInt(double v) {
    // Truncates toward zero, saturating at the int limits and giving 0 for NaN, so no out-of-range
    // conversion happens.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

DisplacementAxis AutoDisplacementAxis(double maxAverage, double minAverage) {
    const double a = Bounded(maxAverage, 0.0, kLargestScaledDisplacement);
    DisplacementAxis axis;
    axis.start = Bounded(minAverage, -kLargestScaledDisplacement, 0.0);
    const double d = a - axis.start;
    // Ranges below 5 round up to the next whole unit and larger ones to the next multiple of 5: d
    // 3.2 gives 4, d 12.3 gives 15. The 0.0001 keeps exact values from growing, so d 10 gives 10,
    // not 15.
    if (d < 5)
        axis.range = std::trunc(d - 0.0001) + 1;
    else
        axis.range = std::trunc((d - 0.0001) / 5 + 1) * 5;

    // With data on both sides of zero the start moves to a whole tenth of the range below zero.
    // Example: start -2 and a 12.3 give range 15, where no n fits; range 20 then fits at n 2,
    // start -4, with 16 above zero.
    if (axis.start < 0 && a > 0) {
        // Terminates: once the range exceeds ten times both extremes, n = 1 fits.
        for (;;) {
            for (int n = 1; n <= 9; ++n) {
                if (-n * axis.range / 10 < axis.start && (10 - n) * axis.range / 10 > a) {
                    axis.start = -n * axis.range / 10;
                    return axis;
                }
            }
            // The range grows by 1 while below 5 and by 5 from then on.
            axis.range += axis.range < 5 ? 1 : 5;
        }
    }
    return axis;
}

bool ManualAxesUsable(const PROJECT_INFO& info) {
    // Manual limits are used only when the load limit is positive and the settlement limits are
    // finite and ordered.
    return info.loadAxisMax > 0 && std::isfinite(info.settleAxisMin) &&
           std::isfinite(info.settleAxisMax) && info.settleAxisMax > info.settleAxisMin;
}

TimeSpan LoadingTimeSpan(const CTestData& data) {
    TimeSpan span;
    for (int g = 0; g < data.GetGradeCount(); ++g) {
        const COneGradeData* grade = data.GetGrade(g);
        // Only grades whose first reading is a loading reading (loading == 1) count; empty or
        // missing grades are skipped.
        if (grade == nullptr || grade->GetSize() == 0 || (*grade)[0].loading != 1)
            continue;
        for (int r = 0; r < grade->GetSize(); ++r) {
            const int minutes = (*grade)[r].minutes;
            span.maxTime = std::max(span.maxTime, minutes);
            // Readings at minute 0 can raise the maximum but never become the minimum time.
            if (minutes >= 1)
                span.minTime = std::min(span.minTime, minutes);
        }
    }
    // The latest loading minute is doubled, saturating at INT_MAX instead of overflowing.
    span.maxTime = span.maxTime > INT_MAX / 2 ? INT_MAX : span.maxTime * 2;
    return span;
}

int LoadToX(long long load, int axisLenX, int maxLoad, int originX) {
    // With no positive maximum every load maps to the origin, which avoids dividing by zero.
    if (maxLoad <= 0)
        return originX;
    // The product is in long long: load 500 on a 1000-unit axis with maximum 2000 maps to originX
    // + 250.
    return ClampCoord(load * axisLenX / maxLoad + originX);
}

int SettlementToY(double s, const DisplacementAxis& axis, int axisLenY, int originY) {
    // A zero, NaN or infinite range maps every value to the origin.
    if (!(axis.range != 0.0) || !std::isfinite(axis.range))
        return originY;
    const double offset =
        Bounded((s - axis.start) * axisLenY / axis.range, -static_cast<double>(kCoordLimit),
                static_cast<double>(kCoordLimit));
    return ClampCoord(static_cast<long long>(offset) + originY);
}

double DisplacementAtY(int y, const DisplacementAxis& axis, int axisLenY, int originY) {
    // The inverse of SettlementToY; a zero-length axis returns its start instead of dividing by
    // zero.
    if (axisLenY == 0)
        return axis.start;
    return axis.start - static_cast<double>(originY - y) * axis.range / axisLenY;
}

int ScaleLayoutX(int v, double zoomX) {
    // Conversion truncates toward zero, so adding 0.5 rounds a positive product to the nearest
    // integer; ScaleLayoutY subtracts 0.5 so a negative product rounds the same way.
    return TruncToInt(v * zoomX + 0.5);
}

int ScaleLayoutY(int v, double zoomY) {
    return TruncToInt(v * zoomY - 0.5);
}

std::optional<double> ZoomInStep(double zoomX) {
    // Returns the next step above the current zoom: 1.2 gives 1.5. At 8 or more, or below 0.0001,
    // there is no step.
    static constexpr double kSteps[] = {0.0001, 0.5, 1, 1.5, 2, 3, 4, 8};
    for (int i = 0; i < 7; ++i) {
        if (kSteps[i] <= zoomX && zoomX < kSteps[i + 1])
            return kSteps[i + 1];
    }
    return std::nullopt;
}

std::optional<double> ZoomOutStep(double zoomX) {
    // Returns the next step below: 1.2 gives 1. At 0.5 or less, or above 100, there is no step.
    static constexpr double kSteps[] = {0.5, 1, 1.5, 2, 3, 4, 8, 100};
    for (int i = 0; i < 7; ++i) {
        if (kSteps[i] < zoomX && zoomX <= kSteps[i + 1])
            return kSteps[i];
    }
    return std::nullopt;
}

bool CanZoomIn(double zoomX) {
    // These bounds match the step tables: zoom-in stops at 8, zoom-out at 0.5.
    return zoomX < 8;
}

bool CanZoomOut(double zoomX) {
    return zoomX > 0.5;
}

void ScaleCurveLayout(CURVE_LAYOUT& l, double zoomX, double zoomY, bool printing, bool uplift,
                      int layoutHeight) {
    auto point = [&](Point& p) {
        p.x = ScaleLayoutX(p.x, zoomX);
        p.y = ScaleLayoutY(p.y, zoomY);
    };
    auto rect = [&](Rect& r) {
        r.left = ScaleLayoutX(r.left, zoomX);
        r.right = ScaleLayoutX(r.right, zoomX);
        r.top = ScaleLayoutY(r.top, zoomY);
        r.bottom = ScaleLayoutY(r.bottom, zoomY);
    };
    for (Point* p : {&l.origin, &l.yAxisEnd, &l.xAxisEnd, &l.yDataEnd, &l.xDataEnd})
        point(*p);
    for (Point& p : l.xArrow)
        point(p);
    for (Point& p : l.yArrow)
        point(p);
    rect(l.nameRect);
    rect(l.suffixRect);
    // Tick lengths and font heights go through the Y scale and are negated afterwards.
    l.majorTick = -ScaleLayoutY(l.majorTick, zoomY);
    l.minorTick = -ScaleLayoutY(l.minorTick, zoomY);
    // When printing, line widths and font heights keep their unscaled values; only positions and
    // tick lengths are scaled.
    if (!printing) {
        l.axisLineWidth = ScaleLayoutX(l.axisLineWidth, zoomX);
        l.labelFontHeight = -ScaleLayoutY(l.labelFontHeight, zoomY);
        l.titleFontHeight = -ScaleLayoutY(l.titleFontHeight, zoomY);
    }
    // This runs after scaling, so the mirror line a is built from scaled values. Each axis point's
    // y becomes a - y; nameRect and suffixRect are not mirrored.
    if (uplift) {
        // The title stays on top; the load axis goes to the bottom.
        const int a = ScaleLayoutY(layoutHeight, zoomY) + l.suffixRect.bottom;
        for (Point* p : {&l.origin, &l.yAxisEnd, &l.xAxisEnd, &l.yDataEnd, &l.xDataEnd})
            p->y = a - p->y;
        for (Point& p : l.xArrow)
            p.y = a - p.y;
        for (Point& p : l.yArrow)
            p.y = a - p.y;
    }
}

void ScaleCurveStyle(CURVE_STYLE& s, double zoomX, double zoomY, bool printing) {
    // Print styles stay unscaled.
    if (printing)
        return;
    // The point diameter uses whichever axis zooms less (zoomX against -zoomY), so a point never
    // grows more than either axis.
    s.pointDiameter = zoomX < -zoomY ? ScaleLayoutX(s.pointDiameter, zoomX)
                                     : -ScaleLayoutY(s.pointDiameter, zoomY);
    s.markFontHeight = -ScaleLayoutY(s.markFontHeight, zoomY);
    s.loadLineWidth = ScaleLayoutX(s.loadLineWidth, zoomX);
    s.unloadLineWidth = ScaleLayoutX(s.unloadLineWidth, zoomX);
    s.markLineWidth = ScaleLayoutX(s.markLineWidth, zoomX);
}

int MakeRoomLeftOfPlot(CURVE_LAYOUT& l, int room) {
    const int length = l.xDataEnd.x - l.origin.x;
    // Room is limited to 0..length - length/10: a 1000-unit data length allows at most 900.
    room = std::clamp(room, 0, std::max(0, length - length / 10));
    // Only the origin and the y-axis points and arrow move right; the x-axis ends and arrow stay,
    // so the plot narrows by the room returned.
    for (Point* p : {&l.origin, &l.yAxisEnd, &l.yDataEnd})
        p->x += room;
    for (Point& p : l.yArrow)
        p.x += room;
    return room;
}

void MakeMonochrome(CURVE_LAYOUT& l, CURVE_STYLE& s) {
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    // Background white; axes, labels, title, curves, marks and points all black.
    l.backColor = RGB(255, 255, 255);
    l.axisColor = l.labelColor = l.titleColor = kBlack;
    s.loadColor = s.unloadColor = s.markLineColor = s.pointColor = s.markValueColor = kBlack;
}

} // namespace kpx
