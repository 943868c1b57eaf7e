// The page thumbnail of the options dialog.
#include "options/preview_thumbnail.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/dc.h"
#include "platform/sys_colors.h"

namespace kpx {

namespace {

// a * b / c in 64 bits, truncating toward zero; the callers never pass c = 0.
int MulTrunc(int a, int b, int c) {
    // Widening to 64 bits keeps a*b from overflowing when record sizes are multiplied by pixel
    // sizes.
    return static_cast<int>(static_cast<std::int64_t>(a) * b / c);
}

void Line(Dc& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// The quarter of the ellipse centred on the icon's bottom-left corner, from its bottom-right
// corner up to its top-left corner, as a polyline.
void QuarterEllipse(Dc& dc, const Rect& icon) {
    // Angle 0 gives (left + a, bottom), the bottom-right corner; angle pi/2 gives (left, bottom -
    // b), the top-left corner; 17 points make 16 segments.
    constexpr int kSegments = 16;
    const double a = icon.Width();
    const double b = icon.Height();
    std::vector<Point> points;
    points.reserve(kSegments + 1);
    for (int i = 0; i <= kSegments; ++i) {
        const double t = (M_PI / 2) * i / kSegments;
        points.push_back({icon.left + static_cast<int>(std::lround(a * std::cos(t))),
                          icon.bottom - static_cast<int>(std::lround(b * std::sin(t)))});
    }
    dc.Polyline(points.data(), static_cast<int>(points.size()));
}

} // namespace

// The icon is fitted into the cell less 6 by 8 pixels: aspect 1 makes it square, any other value 2
// wide to 3 high, cut to the cell's width when too wide. E.g. a 30 x 90 cell with aspect 1: width
// 90 exceeds 30, so it becomes 30 x 30.
void DrawCurveIcon(Dc& dc, Rect cell, CurveIcon icon, int aspect) {
    cell.DeflateRect(6, 8);
    int height = cell.Height();
    int width = aspect == 1 ? height : height * 2 / 3;
    if (width > cell.Width()) {
        width = cell.Width();
        height = aspect == 1 ? width : width * 3 / 2;
    }
    const int cx = (cell.left + cell.right) / 2;
    const int cy = (cell.top + cell.bottom) / 2;
    const Rect r{cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};

    // Every icon kind starts with its left and top edges.
    dc.MoveTo(r.left, r.bottom);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    switch (icon) {
    case CurveIcon::Qs:
        QuarterEllipse(dc, r);
        Line(dc, r.left, (r.top + r.bottom) / 2, r.right, r.bottom);
        break;
    case CurveIcon::Slgt:
        // Four lines at 1/6 to 4/6 of the height, the i-th dropping i pixels and stopping 4 short
        // of the right edge.
        for (int i = 1; i <= 4; ++i) {
            const int y = r.top + r.Height() * i / 6;
            Line(dc, r.left, y, r.right - 4, y + i);
        }
        break;
    case CurveIcon::SlgQ:
        QuarterEllipse(dc, r);
        break;
    }
}

// The area is inset unevenly, 30 left, 20 top, 10 right and 6 bottom, before the sunken frame and
// the shadow-coloured fill.
void DrawPagePreview(Dc& dc, Rect area, const PAGE_SETUP& setup, const PRINT_OPTIONS& options) {
    area.left += 30;
    area.top += 20;
    area.right -= 10;
    area.bottom -= 6;
    Rect frame = area;
    dc.DrawEdge(&frame, EDGE_SUNKEN, BF_RECT);
    Rect inner = area;
    inner.DeflateRect(2, 2);
    dc.FillRect(inner, SolidBrush(GetSysColor(COLOR_BTNSHADOW)));

    const int W = setup.paperWidth;
    const int H = setup.paperHeight;
    // A zero or negative paper size leaves only the frame, which also keeps every MulTrunc divisor
    // below nonzero.
    if (W <= 0 || H <= 0) {
        return;
    }
    Rect paper = inner;
    paper.DeflateRect(6, 6);
    const int pw = paper.Width();
    const int ah = paper.Height();
    // ph is the height the full width would need at the paper's ratio. E.g. 200 px across, record
    // 2100 x 2970: ph = 282; with only 150 px of height, the width loses (282-150)*2100/2970/2 =
    // 46 px on each side.
    const int ph = MulTrunc(pw, H, W);
    if (ph < ah) {
        const int loss = (ah - ph) / 2;
        paper.top += loss;
        paper.bottom -= loss;
    } else {
        const int loss = MulTrunc(ph - ah, W, H) / 2;
        paper.left += loss;
        paper.right -= loss;
    }

    // The shadow is filled first, offset 4 px, so the paper fill covers all of it but its right
    // and bottom strips.
    Rect shadow = paper;
    shadow.OffsetRect(4, 4);
    dc.FillRect(shadow, SolidBrush(GetSysColor(COLOR_3DDKSHADOW)));
    dc.FillRect(paper, SolidBrush(GetSysColor(COLOR_WINDOW)));

    // Margins as large as the paper put the text block outside it: nothing leaves the frame.
    const int saved = dc.SaveDC();
    // The clip is removed by RestoreDC at the end, after the pen and brush are put back.
    dc.IntersectClipRect(inner);
    const LogPen oldPen = dc.SelectObject(LogPen{PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT)});
    // A null brush makes Rectangle draw only the block's outline.
    const LogBrush oldBrush = dc.SelectObject(NullBrush());

    const int paperW = paper.Width();
    const int paperH = paper.Height();
    // Each margin is scaled separately across and down, by the paper's pixel size over its record
    // size.
    Rect block{paper.left + MulTrunc(setup.marginLeft, paperW, W),
               paper.top + MulTrunc(setup.marginTop, paperH, H),
               paper.right - MulTrunc(setup.marginRight, paperW, W),
               paper.bottom - MulTrunc(setup.marginBottom, paperH, H)};
    // r, the thumbnail row height, scales rowHeight by the block's pixel height over the record
    // height.
    const int r = MulTrunc(block.Height(), setup.rowHeight, H);
    dc.Rectangle(block);

    // A simple summary gives n = 5 bands, otherwise 3; row 0 is split at two thirds, row 1 into
    // thirds, and rows 2 and 3 of a simple summary into 13 columns.
    const bool simple = options.simpleSummary != 0;
    const int n = simple ? 5 : 3;
    const int bw = block.Width();
    for (int i = 1; i <= n - 1; ++i) {
        Line(dc, block.left, block.top + i * r, block.right, block.top + i * r);
    }
    Line(dc, block.left + bw * 2 / 3, block.top, block.left + bw * 2 / 3, block.top + r);
    for (int k = 1; k <= 2; ++k) {
        const int x = block.left + bw * k / 3;
        Line(dc, x, block.top + r, x, block.top + 2 * r);
    }
    if (simple) {
        for (int k = 1; k <= 12; ++k) {
            const int x = block.left + bw * k / 13;
            Line(dc, x, block.top + 2 * r, x, block.top + 4 * r);
        }
    }

    // The curves take the block below its last row line; the longer side of that area decides
    // whether halves are stacked or side by side.
    const Rect curves{block.left, block.top + (n - 1) * r, block.right, block.bottom};
    const int cx = (curves.left + curves.right) / 2;
    const int cy = (curves.top + curves.bottom) / 2;
    const bool tall = curves.Height() > curves.Width();
    const int aspect = options.curveAspect;
    const Rect firstHalf = tall ? Rect{curves.left, curves.top, curves.right, cy}
                                : Rect{curves.left, curves.top, cx, curves.bottom};
    const Rect secondHalf = tall ? Rect{curves.left, cy, curves.right, curves.bottom}
                                 : Rect{cx, curves.top, curves.right, curves.bottom};
    // Layouts 0 to 3 draw one, two, two and three icons; any other value draws none.
    switch (options.curveLayout) {
    case 0:
        DrawCurveIcon(dc, curves, CurveIcon::Qs, aspect);
        break;
    case 1:
        DrawCurveIcon(dc, firstHalf, CurveIcon::Qs, aspect);
        DrawCurveIcon(dc, secondHalf, CurveIcon::Slgt, aspect);
        break;
    case 2:
        DrawCurveIcon(dc, firstHalf, CurveIcon::Slgt, aspect);
        DrawCurveIcon(dc, secondHalf, CurveIcon::SlgQ, aspect);
        break;
    case 3:
        if (tall) {
            DrawCurveIcon(dc, {curves.left, curves.top, cx, cy}, CurveIcon::Qs, aspect);
            DrawCurveIcon(dc, {cx, curves.top, curves.right, cy}, CurveIcon::Slgt, aspect);
            DrawCurveIcon(dc, {curves.left, cy, cx, curves.bottom}, CurveIcon::SlgQ, aspect);
        } else {
            const int x1 = curves.left + curves.Width() / 3;
            const int x2 = curves.left + curves.Width() * 2 / 3;
            DrawCurveIcon(dc, {curves.left, curves.top, x1, curves.bottom}, CurveIcon::Qs, aspect);
            DrawCurveIcon(dc, {x1, curves.top, x2, curves.bottom}, CurveIcon::Slgt, aspect);
            DrawCurveIcon(dc, {x2, curves.top, curves.right, curves.bottom}, CurveIcon::SlgQ,
                          aspect);
        }
        break;
    default:
        break;
    }

    // Mode 1 draws no mark; otherwise a 3-pixel square marks the position, indexed bottom right,
    // bottom left, bottom middle, then the same three at the top. A position outside 0..5 draws
    // nothing.
    if (setup.pageNumberMode != 1) {
        const int middle = (block.left + block.right) / 2 - 2;
        const Point corners[6] = {
            {block.right - 4, block.bottom + 4}, {block.left, block.bottom + 4},
            {middle, block.bottom + 4},          {block.right - 4, block.top - 7},
            {block.left, block.top - 7},         {middle, block.top - 7}};
        const int position = setup.pageNumberPosition;
        if (position >= 0 && position < 6) {
            const Point p = corners[position];
            dc.FillRect({p.x, p.y, p.x + 3, p.y + 3}, SolidBrush(GetSysColor(COLOR_WINDOWTEXT)));
        }
    }
    // Header and footer each show as one line just above or just below the block.
    if (setup.printHeader) {
        Line(dc, block.left, block.top - 3, block.right, block.top - 3);
    }
    if (setup.printFooter) {
        Line(dc, block.left, block.bottom + 2, block.right, block.bottom + 2);
    }

    // Pen and brush are put back before RestoreDC drops the clip.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.RestoreDC(saved);
}

} // namespace kpx
