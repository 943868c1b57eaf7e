// One-pixel lines as runs of pixels: end point excluded, dash patterns applied.
#pragma once

#include <functional>
#include <span>

#include "platform/gdi_types.h"

namespace kpx {

// Consecutive pixels of one line on one row (horizontal) or one column.
struct PixelRun {
    int x = 0;
    int y = 0;
    int length = 0;
    bool horizontal = true;
    bool ink = true; // false: a gap of a dashed line

    Rect Bounds() const {
        return horizontal ? Rect{x, y, x + length, y + 1} : Rect{x, y, x + 1, y + length};
    }
};

// Walks the line from a to b, b excluded, in Bresenham order from a. dashes are on/off
// lengths in pixels (empty: solid); phase is the position within the pattern at a. Returns
// the phase after the last pixel, so that a connected line can continue the pattern.
// With a clip only the pixels inside it are walked and emitted (runs cut at its edges),
// the same pixels and pattern as the whole walk gives there, at a cost bounded by the clip.
int RasterizeLine(Point a, Point b, std::span<const int> dashes, int phase,
                  const std::function<void(const PixelRun&)>& emit, const Rect* clip = nullptr);

// The part of the segment from a to b inside box (edges included) as fractions t0 <= t1 of
// its way from a; false when it misses the box.
bool SegmentWithin(double ax, double ay, double bx, double by, const Rect& box, double& t0,
                   double& t1);

// Cuts the segment from a to b to its part inside box (edges included); an end that is cut
// moves to the nearest whole point of the cut within the box, an end inside stays exact.
// False when the segment misses the box.
bool ClipSegment(Point& a, Point& b, const Rect& box);

} // namespace kpx
