// Tab shapes of the top strip.
#include "curves/top_tabs.h"

namespace kpx {

std::array<Point, 4> TopTabOutline(int x, int w, int h) {
    return {{{x - 1, 0}, {x - 10, h - 1}, {x + w + 10, h - 1}, {x + w + 1, 0}}};
}

std::array<Point, 4> TopActiveTabRegion(int x, int w, int h) {
    return {{{x, 1}, {x - 9, h}, {x + w + 10, h}, {x + w + 1, 1}}};
}

// The right side meets the lower edge at x + w + 1 and bulges only to x + w + 5 at half height,
// where the outline slants out to x + w + 10.
std::array<Point, 5> TopTabHitRegion(int x, int w, int h) {
    return {{{x - 1, 0}, {x - 10, h}, {x + w + 1, h}, {x + w + 5, h - h / 2}, {x + w + 1, 0}}};
}

} // namespace kpx
