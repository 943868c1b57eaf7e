// The rules of the print option pages: curve checks forced by the layout, the zero-minute
// switch of a report title, the annotation group's title.
#pragma once

#include <array>
#include <string>

namespace kpx {

// Q-s, s-lgt and s-lgQ, in the order of their check boxes.
inline constexpr int kCurveCheckCount = 3;

// The curve checks a layout ticks and disables; the others stay enabled and unchanged. A
// layout outside 0..3 forces none.
std::array<bool, kCurveCheckCount> ForcedCurveChecks(int layout);

// The "加卸0分钟" switch that choosing a report title sets: 1 for the composite-foundation
// titles, 0 for the others.
int ZeroMinuteRowsForTitle(int titleIndex);

// The annotation group box's title: the annotation between ASCII quotation marks, then "标注:".
std::string AnnotationGroupTitle();

} // namespace kpx
