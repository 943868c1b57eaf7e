// The logarithmic load and time axes of the s-lgQ and s-lgt curves: point mapping, the
// readout's inverse, the ticks and labels (chosen before anything is drawn) and the texts.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "curves/axis_labels.h"

namespace kpx {

// lg 1 at the origin, lg maxLoad at the data end. Loads of 0 or less, and every load when the
// full scale is 1 or less (an axis without extent), lie at the origin.
int LogLoadToX(int load, int axisLenX, int maxLoad, int originX);
// lg minTime at the origin, lg maxTime at the data end; 0 minutes or less at the origin, and
// every time when maxTime is not above minTime.
int LogTimeToX(int minutes, int axisLenX, int minTime, int maxTime, int originX);

// The readout's X value at the fraction p of the plot width, in single precision.
int LogLoadAtFraction(double p, int maxLoad);
int LogTimeAtFraction(double p, int minTime, int maxTime);

// "s-lgQ", "s-lgp" with kPa loads, "δ-lgU" for uplift.
std::string_view SlgqCurveName(bool uplift, bool kPa);
// "s-lgt", "δ-lgt" for uplift.
std::string_view SlgtCurveName(bool uplift);
// The time axis keeps its name for uplift tests.
inline constexpr std::string_view kTimeAxisName = "t (min)";
// "%d分钟  %6.2fmm".
std::string TimeReadout(int minutes, double settlement);
// The load after a grade's line: "%d kN" or "%d kPa".
std::string GradeLoadLabel(int load, bool kPa);

// The s-lgQ load axis over the prepared loading grades in order: a tick at every positive
// load; labels for grades 1 to 4 where clear of the one before; the last grade and grades at
// or past the data end always, in place of the labels they would overlap; then the full
// scale at the data end when it exceeds the last load.
AxisMarks ChooseLogLoadAxisMarks(std::span<const GradePoint> grades, int dataEndX, int maxLoad,
                                 const LabelBand& band, const TextWidth& width);

// The s-lgt time axis over the prepared reading times in walk order (GradePoint::load holds
// the minutes): only a time above every earlier one counts; it gets a tick unless it is the
// shortest time (the origin) and a label where clear; the full scale at the data end always,
// in place of the labels it would overlap.
AxisMarks ChooseTimeAxisMarks(std::span<const GradePoint> times, int minTime, int dataEndX,
                              int maxTime, const LabelBand& band, const TextWidth& width);

} // namespace kpx
