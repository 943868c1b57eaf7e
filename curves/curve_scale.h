// Curve scales without a window: axis ranges, point mapping, zoom steps and layout scaling.
#pragma once

#include <optional>

#include "platform/gdi_types.h"
#include "record/settings_records.h"

namespace kpx {

class CTestData;
struct PROJECT_INFO;

// The displacement axis: the value at the origin and the span of its 50 divisions (mm).
struct DisplacementAxis {
    double start = 0.0;
    double range = 1.0;
    friend bool operator==(const DisplacementAxis&, const DisplacementAxis&) = default;
};

// Averages beyond this (mm) can only come from a damaged file; the automatic scale treats
// them as this, so its search stays short and its truncations cannot overflow.
inline constexpr double kLargestScaledDisplacement = 1.0e5;

// The automatic axis for the largest and smallest average: whole millimetres below 5, then
// multiples of 5, with zero on a labelled division when both signs are present.
DisplacementAxis AutoDisplacementAxis(double maxAverage, double minAverage);

// Manual axes that can scale a curve: a positive, finite load maximum and finite settlement
// limits with the maximum above the minimum. Others fall back to the automatic scale.
bool ManualAxesUsable(const PROJECT_INFO& info);

// Loading-grade reading times: twice the longest and the shortest positive (100000 when none).
struct TimeSpan {
    int maxTime = 0;
    int minTime = 100000;
};
TimeSpan LoadingTimeSpan(const CTestData& data);

// The value truncated toward zero, saturated to int; NaN gives 0.
int TruncToInt(double v);

// load × axisLenX / maxLoad + originX in 64-bit integers, saturated; the origin for maxLoad ≤ 0.
int LoadToX(long long load, int axisLenX, int maxLoad, int originX);
// truncate((s − start) × axisLenY / range) + originY, saturated; the origin for a zero range.
int SettlementToY(double s, const DisplacementAxis& axis, int axisLenY, int originY);
// The displacement at logical y: start − (originY − y) × range / axisLenY.
double DisplacementAtY(int y, const DisplacementAxis& axis, int axisLenY, int originY);

// Layout lengths to device units, rounded half away from zero for positive lengths.
int ScaleLayoutX(int v, double zoomX);
int ScaleLayoutY(int v, double zoomY);

// The display scales the zoom commands step to; nothing at the end of the table.
std::optional<double> ZoomInStep(double zoomX);
std::optional<double> ZoomOutStep(double zoomX);
bool CanZoomIn(double zoomX);
bool CanZoomOut(double zoomX);

// The layout in device units. printing keeps fonts and line widths in layout units (their
// size on paper); uplift mirrors the points and arrows vertically under the title.
void ScaleCurveLayout(CURVE_LAYOUT& layout, double zoomX, double zoomY, bool printing, bool uplift,
                      int layoutHeight);
void ScaleCurveStyle(CURVE_STYLE& style, double zoomX, double zoomY, bool printing);
// Moves the displacement axis, and with it the plot's left edge, right by room (device
// units) so that the axis numbers fit left of it; the load axis keeps at least a tenth of its
// length. Returns the room taken.
int MakeRoomLeftOfPlot(CURVE_LAYOUT& layout, int room);
// Black on white, for the printer and the black-and-white export.
void MakeMonochrome(CURVE_LAYOUT& layout, CURVE_STYLE& style);

} // namespace kpx
