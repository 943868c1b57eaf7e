// The geometry of the trapezoid sheet tabs and of the little tab scroll arrows.
#pragma once

#include <array>
#include <span>

#include "grid/sheet_scroll_bar.h"
#include "platform/dc.h"

namespace kpx {

// Tab-area coordinates: x is where a tab's text starts, w the text's width, h the height of
// the tabs rectangle.
constexpr int kFirstTabTextX = 9;
constexpr int kTabAdvanceExtra = 11; // a tab advances x by w + 11
constexpr int kTabScrollStep = 16;

constexpr int TabAdvance(int w) {
    return w + kTabAdvanceExtra;
}

// Wide at the top edge, where the tab meets the sheet above.
std::array<Point, 4> TabOutline(int x, int w, int h);
std::array<Point, 4> ActiveTabRegion(int x, int w, int h);
std::array<Point, 5> TabHitRegion(int x, int w, int h);
Rect TabTextRect(int x, int w, int h);

// Whether the pixel lies in the polygon, sampled at its centre (the pixels a region fill
// paints), with the alternate rule.
bool PixelInPolygon(std::span<const Point> polygon, Point pixel);

// The offset after a line step of the tab scroll bar, or the same offset when the step is
// refused: only 0 or negative offsets whose magnitude is below the total width are taken.
int StepTabOffset(int offset, int code, int totalTabsWidth);

// The tab scroll bar: two square arrow buttons side by side.
enum class TabArrow { None, Left, Right };
TabArrow TabArrowAt(const Rect& bar, Point p);
Rect TabArrowRect(const Rect& bar, TabArrow arrow);
// Raised buttons with black triangles, grey and etched when disabled, flat when pressed.
void DrawTabArrows(Dc& dc, const SheetScrollBar& bar, TabArrow pressed);

} // namespace kpx
