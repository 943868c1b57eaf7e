// Tab shapes, the pixel test of their regions, tab scrolling steps and the tab arrow buttons.
#include "grid/sheet_tabs.h"

#include <algorithm>

#include "platform/sys_colors.h"

namespace kpx {

std::array<Point, 4> TabOutline(int x, int w, int h) {
    return {{{x - 10, 0}, {x - 1, h - 1}, {x + w + 1, h - 1}, {x + w + 10, 0}}};
}

std::array<Point, 4> ActiveTabRegion(int x, int w, int h) {
    return {{{x - 9, 0}, {x, h - 1}, {x + w + 1, h - 1}, {x + w + 10, 0}}};
}

std::array<Point, 5> TabHitRegion(int x, int w, int h) {
    return {{{x - 10, 0}, {x - 1, h}, {x + w + 1, h}, {x + w + 5, h / 2}, {x + w + 1, 0}}};
}

Rect TabTextRect(int x, int w, int h) {
    return {x - 1, 0, x + w + 1, h};
}

bool PixelInPolygon(std::span<const Point> polygon, Point pixel) {
    // Doubled coordinates put the sample on odd values and the vertices on even ones, so the
    // sample never shares a row with a vertex; a sample on an edge belongs to the polygon on
    // the edge's right, so neighbours sharing an edge never both claim it.
    const long long px = 2LL * pixel.x + 1;
    const long long py = 2LL * pixel.y + 1;
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const long long ax = 2LL * polygon[j].x;
        const long long ay = 2LL * polygon[j].y;
        const long long bx = 2LL * polygon[i].x;
        const long long by = 2LL * polygon[i].y;
        if ((ay > py) == (by > py)) {
            continue;
        }
        // The sample lies left of the edge's crossing of its row.
        const long long lhs = (px - ax) * (by - ay);
        const long long rhs = (py - ay) * (bx - ax);
        if (by > ay ? lhs < rhs : lhs > rhs) {
            inside = !inside;
        }
    }
    return inside;
}

int StepTabOffset(int offset, int code, int totalTabsWidth) {
    int next = offset;
    if (code == SB_LINELEFT) {
        next = offset + kTabScrollStep;
    } else if (code == SB_LINERIGHT) {
        next = offset - kTabScrollStep;
    } else {
        return offset;
    }
    return next <= 0 && -next < totalTabsWidth ? next : offset;
}

Rect TabArrowRect(const Rect& bar, TabArrow arrow) {
    const int mid = bar.left + bar.Width() / 2;
    switch (arrow) {
    case TabArrow::Left:
        return {bar.left, bar.top, mid, bar.bottom};
    case TabArrow::Right:
        return {mid, bar.top, bar.right, bar.bottom};
    case TabArrow::None:
        break;
    }
    return {};
}

TabArrow TabArrowAt(const Rect& bar, Point p) {
    if (TabArrowRect(bar, TabArrow::Left).PtInRect(p)) {
        return TabArrow::Left;
    }
    if (TabArrowRect(bar, TabArrow::Right).PtInRect(p)) {
        return TabArrow::Right;
    }
    return TabArrow::None;
}

namespace {

// A solid triangle, one pixel column per step, tip towards the arrow's direction.
void DrawGlyph(Dc& dc, const Rect& button, bool left, int dx, int dy, COLORREF colour) {
    const int size = std::min(button.Width(), button.Height());
    const int k = std::max(1, (size - 4) / 4);
    const int cx = button.left + button.Width() / 2 + dx;
    const int cy = button.top + button.Height() / 2 + dy;
    const int tip = left ? cx - (k + 1) / 2 : cx + (k + 1) / 2 - 1;
    for (int i = 0; i <= k; ++i) {
        const int x = left ? tip + i : tip - i;
        dc.FillSolidRect(x, cy - i, 1, 2 * i + 1, colour);
    }
}

void DrawButton(Dc& dc, const Rect& button, bool left, bool enabled, bool pressed) {
    if (button.IsRectEmpty()) {
        return;
    }
    if (pressed && enabled) {
        dc.FillSolidRect(button, GetSysColor(COLOR_BTNFACE));
        dc.Draw3dRect(button, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        DrawGlyph(dc, button, left, 1, 1, GetSysColor(COLOR_BTNTEXT));
        return;
    }
    Rect r = button;
    dc.DrawEdge(&r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    if (enabled) {
        DrawGlyph(dc, button, left, 0, 0, GetSysColor(COLOR_BTNTEXT));
    } else {
        DrawGlyph(dc, button, left, 1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawGlyph(dc, button, left, 0, 0, GetSysColor(COLOR_BTNSHADOW));
    }
}

} // namespace

void DrawTabArrows(Dc& dc, const SheetScrollBar& bar, TabArrow pressed) {
    const Rect r = bar.GetWindowRect();
    if (!bar.IsWindowVisible() || r.IsRectEmpty()) {
        return;
    }
    const int saved = dc.SaveDC();
    DrawButton(dc, TabArrowRect(r, TabArrow::Left), true, bar.IsLeftArrowEnabled(),
               pressed == TabArrow::Left);
    DrawButton(dc, TabArrowRect(r, TabArrow::Right), false, bar.IsRightArrowEnabled(),
               pressed == TabArrow::Right);
    dc.RestoreDC(saved);
}

} // namespace kpx
