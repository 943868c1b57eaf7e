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
int RasterizeLine(Point a, Point b, std::span<const int> dashes, int phase,
                  const std::function<void(const PixelRun&)>& emit);

} // namespace kpx
