// Where the s-lgt curve puts each grade's load label: every grade with a point keeps its
// label, none covering another.
#pragma once

#include <span>
#include <vector>

#include "platform/gdi_types.h"

namespace kpx {

// One grade's label: the points its line visits, in order, and the label's extent.
struct LoadLabelRequest {
    std::vector<Point> points;
    Size size;
};

// A label's box in logical units (y up: top > bottom); moved when it does not stand at its
// grade's last point.
struct LoadLabelPlace {
    Rect box;
    bool moved = false;
};

// The labels in grade order, each right of a point (left at x + gap, top at y + raise): at the
// last point; when that would overlap a label placed before, at the nearest earlier point of
// its own line where it is clear of the labels and covers no point of any line (closer than
// radius), else where it is clear of the labels; when no point is, stepped down or up from the
// last point by its height until clear. One place per request; a request without points gets
// an empty box.
std::vector<LoadLabelPlace> PlaceLoadLabels(std::span<const LoadLabelRequest> grades, int gap,
                                            int raise, int radius = 0);

} // namespace kpx
