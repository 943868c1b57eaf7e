// A line of any width that keeps the selected pen's dash style.
#pragma once

#include <utility>
#include <vector>

#include "platform/gdi_types.h"

namespace kpx {

class Dc;

using Stroke = std::pair<Point, Point>;

// The one-pixel strokes that make a styled line of width > 1 from a to b: width parallel
// strokes for a level or upright line, otherwise as many as the width covers across the
// line. None for a zero-length line.
std::vector<Stroke> StyledWideStrokes(Point a, Point b, int width);

// From the current position to (x, y). A solid pen is drawn once at the width; a styled pen
// of width ≤ 1 once as it is; a wider styled pen as parallel strokes with round ends in the
// selected brush. The current position ends at (x, y), except after a zero-length styled line.
void DrawWideLine(Dc& dc, int x, int y, int width);

} // namespace kpx
