// Wide styled lines as parallel strokes.
#include "curves/wide_line.h"

#include <cmath>
#include <cstdlib>

#include "curves/curve_scale.h"
#include "platform/dc.h"

namespace kpx {

std::vector<Stroke> StyledWideStrokes(Point a, Point b, int width) {
    std::vector<Stroke> strokes;
    const int h = width / 2;
    if (a == b)
        return strokes;
    if (a.y == b.y) {
        for (int k = 0; k < width; ++k)
            strokes.push_back({{a.x, b.y - h + k}, {b.x, b.y - h + k}});
        return strokes;
    }
    if (a.x == b.x) {
        for (int k = 0; k < width; ++k)
            strokes.push_back({{b.x - h + k, a.y}, {b.x - h + k, b.y}});
        return strokes;
    }
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (std::fabs(dx) >= std::fabs(dy)) {
        const int n = TruncToInt(width * std::fabs(dx) / length + 0.5);
        for (int k = -n / 2; k < -n / 2 + n; ++k) {
            const double shift = -k * dy / dx;
            strokes.push_back({{TruncToInt(a.x + shift + 0.5), a.y + k},
                               {TruncToInt(b.x + shift + 0.5), b.y + k}});
        }
    } else {
        const int n = TruncToInt(width * std::fabs(dy) / length + 0.5);
        for (int k = -n / 2; k < -n / 2 + n; ++k) {
            const double shift = -k * dx / dy;
            strokes.push_back({{a.x + k, TruncToInt(a.y + shift - 0.5)},
                               {b.x + k, TruncToInt(b.y + shift - 0.5)}});
        }
    }
    return strokes;
}

void DrawWideLine(Dc& dc, int x, int y, int width) {
    const LogPen pen = dc.GetCurrentPen();
    if ((pen.style & PS_STYLE_MASK) == PS_SOLID) {
        const LogPen old = dc.SelectObject(LogPen{pen.style, width, pen.color});
        dc.LineTo(x, y);
        dc.SelectObject(old);
        return;
    }
    if (width <= 1) {
        dc.LineTo(x, y);
        return;
    }
    const Point from = dc.GetCurrentPosition();
    const Point to{x, y};
    if (from == to)
        return;
    for (const Stroke& s : StyledWideStrokes(from, to, width)) {
        dc.MoveTo(s.first);
        dc.LineTo(s.second);
    }
    const int h = width / 2;
    for (const Point end : {from, to})
        dc.Ellipse(end.x - h, end.y + h, end.x - h + width, end.y - h - 1);
    dc.MoveTo(to);
}

} // namespace kpx
