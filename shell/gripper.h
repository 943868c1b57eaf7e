// The toolbars' gripper: two raised lines at the bar's leading edge.
#pragma once

#include "platform/gdi_types.h"

namespace kpx {

class Dc;

inline constexpr int kToolBarBorder = 2; // every border of the program's toolbars

// bar is the bar's rectangle from the origin. Horizontal: two lines 2 pixels wide at
// x = left + 2 and left + 5 from top + border to bottom - border; vertical: the same across.
// Highlight on the top and left edges, shadow on the bottom and right.
void DrawGripper(Dc& dc, const Rect& bar, bool horizontal, int border = kToolBarBorder);

} // namespace kpx
