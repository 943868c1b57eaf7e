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
// whose width comes to at most one device pixel (which a scaled screen draws as one physical
// pixel, as it does the solid pen) once as it is; a wider styled pen dash by dash, so that
// its strokes keep one dash phase: on screens each dash as parallel strokes of a solid
// one-pixel pen, on paper as one stroke of a solid pen of the width; round ends in the
// selected brush. The current position ends at (x, y), except after a zero-length styled
// line.
void DrawWideLine(Dc& dc, int x, int y, int width);

// The device pixels a logical width covers on the context, with its fraction.
double DeviceWidth(const Dc& dc, int width);

} // namespace kpx
