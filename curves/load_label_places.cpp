// Where the s-lgt curve puts each grade's load label.
#include "curves/load_label_places.h"

#include <algorithm>
#include <cstdlib>

namespace kpx {

namespace {

Rect BoxAt(Point p, Size size, int gap, int raise) {
    const int left = p.x + gap;
    const int top = p.y + raise;
    // Bottom lies below top by the label height whatever the sign of cy, so the box stays y up. A
    // point at y 50 with raise 10 and height 12 gives top 60 and bottom 48.
    return Rect{left, top, left + size.cx, top - std::abs(size.cy)};
}

bool Covers(const std::vector<LoadLabelPlace>& placed, const Rect& box) {
    const Rect b = box.Normalized();
    return std::any_of(placed.begin(), placed.end(), [&](const LoadLabelPlace& p) {
        return !b.Intersect(p.box.Normalized()).IsRectEmpty();
    });
}

bool CoversPoint(std::span<const LoadLabelRequest> grades, const Rect& box, int radius) {
    Rect b = box.Normalized();
    b.InflateRect(radius, radius);
    for (const LoadLabelRequest& grade : grades)
        for (const Point& p : grade.points)
            if (p.x > b.left && p.x < b.right && p.y > b.top && p.y < b.bottom)
                return true;
    return false;
}

} // namespace

std::vector<LoadLabelPlace> PlaceLoadLabels(std::span<const LoadLabelRequest> grades, int gap,
                                            int raise, int radius) {
    std::vector<LoadLabelPlace> places;
    places.reserve(grades.size());
    for (const LoadLabelRequest& grade : grades) {
        // An empty box overlaps nothing.
        if (grade.points.empty()) {
            // The empty entry keeps places index-aligned with grades. Its empty box never
            // intersects anything, so it blocks no later label.
            places.push_back({});
            continue;
        }
        LoadLabelPlace place{BoxAt(grade.points.back(), grade.size, gap, raise), false};
        if (Covers(places, place.box)) {
            place.moved = true;
            bool clear = false;
            // Better over a stretch of line than over another grade's reading.
            for (const bool spareThePoints : {true, false}) {
                // The search starts one before the last point and walks back toward the first. A
                // single-point line goes straight to stepping, and once a box is found the second
                // pass tries nothing.
                for (auto p = grade.points.rbegin() + 1; p != grade.points.rend() && !clear; ++p) {
                    const Rect box = BoxAt(*p, grade.size, gap, raise);
                    if (!Covers(places, box) &&
                        !(spareThePoints && CoversPoint(grades, box, radius))) {
                        place.box = box;
                        clear = true;
                    }
                }
            }
            // Every placed box blocks at most two steps on either side, so a clear step
            // is found within twice their count.
            const Rect last = place.box;
            const int step = std::max(1, std::abs(grade.size.cy));
            const int steps = 2 * static_cast<int>(places.size()) + 1;
            for (int k = 1; k <= steps && !clear; ++k) {
                // At each distance it tries down first, since y is up, then up. For a label 12
                // high, k 1 tries 12 below and then 12 above, and k 2 tries 24 below and 24 above.
                for (const int dy : {-k * step, k * step}) {
                    Rect box = last;
                    box.OffsetRect(0, dy);
                    if (!Covers(places, box)) {
                        place.box = box;
                        clear = true;
                        break;
                    }
                }
            }
        }
        places.push_back(place);
    }
    return places;
}

} // namespace kpx
