// The shapes of tabs on a strip along the top of its pages: the bottom strip's tabs mirrored,
// wide at the lower edge where they meet the pages.
#pragma once

#include <array>

#include "platform/dc.h"

namespace kpx {

// Tab-area coordinates: x is where a tab's text starts, w the text's width, h the strip's
// height.
std::array<Point, 4> TopTabOutline(int x, int w, int h);
std::array<Point, 4> TopActiveTabRegion(int x, int w, int h);
// Neighbours share their borders, so a point belongs to one tab only.
std::array<Point, 5> TopTabHitRegion(int x, int w, int h);

} // namespace kpx
