// Wide styled lines as parallel strokes.
#include "curves/wide_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "curves/curve_scale.h"
#include "platform/dc.h"
#include "platform/dc_types.h"
#include "platform/line_raster.h"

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

double DeviceWidth(const Dc& dc, int width) {
    // A long multiple keeps the fraction that one width alone would round away.
    constexpr int kMany = 1000;
    Size size{width * kMany, 0};
    dc.LPtoDP(&size);
    return static_cast<double>(std::abs(size.cx)) / kMany;
}

namespace {

Point Along(Point a, Point b, double t) {
    return {TruncToInt(a.x + (b.x - a.x) * t + (b.x >= a.x ? 0.5 : -0.5)),
            TruncToInt(a.y + (b.y - a.y) * t + (b.y >= a.y ? 0.5 : -0.5))};
}

// The pen's pattern along from..to, each dash as the strokes of the width (deviceWidth in
// device pixels).
void DrawDashes(Dc& dc, Point from, Point to, int width, long deviceWidth,
                std::span<const int> pattern) {
    Point a = from;
    Point b = to;
    dc.LPtoDP(&a);
    dc.LPtoDP(&b);
    const double length =
        std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    if (length <= 0.0)
        return;
    // Printers draw the screen's pattern at its length on paper.
    const double unit = dc.IsPrinting() ? dc.GetDeviceCaps(LOGPIXELSX) / 96.0 : 1.0;
    // Only the dashes that can show are made: whole periods before the visible part are
    // stepped over, so a far end costs no more than a near one.
    Rect box;
    dc.GetClipBox(&box);
    dc.LPtoDP(&box);
    box = box.Normalized();
    const int reach = static_cast<int>(deviceWidth) + 2;
    box.InflateRect(reach, reach);
    double t0 = 0.0;
    double t1 = 1.0;
    if (!SegmentWithin(a.x, a.y, b.x, b.y, box, t0, t1))
        return;
    double period = 0.0;
    for (int piece : pattern)
        period += std::max(piece * unit, 1.0);
    const double periods = std::floor(t0 * length / period);
    double at = periods * period;
    const double stop = t1 * length;
    for (std::size_t i = static_cast<std::size_t>(periods) * pattern.size(); at < stop; ++i) {
        const double piece = pattern[i % pattern.size()] * unit;
        if (i % 2 == 0) {
            const Point p = Along(from, to, at / length);
            const Point q = Along(from, to, std::min(at + piece, length) / length);
            if (dc.IsPrinting()) {
                // Vector strokes: one of the width, not hairlines a fraction of it apart.
                const LogPen thin =
                    dc.SelectObject(LogPen{PS_SOLID, width, dc.GetCurrentPen().color});
                dc.MoveTo(p);
                dc.LineTo(q);
                dc.SelectObject(thin);
            } else {
                for (const Stroke& s : StyledWideStrokes(p, q, width)) {
                    dc.MoveTo(s.first);
                    dc.LineTo(s.second);
                }
            }
        }
        at += std::max(piece, 1.0);
    }
}

} // namespace

void DrawWideLine(Dc& dc, int x, int y, int width) {
    const LogPen pen = dc.GetCurrentPen();
    const std::span<const int> pattern = DashPattern(pen.style);
    const int style = pen.style & PS_STYLE_MASK;
    if (style == PS_SOLID || (pattern.empty() && style != PS_NULL)) {
        const LogPen old = dc.SelectObject(LogPen{pen.style, width, pen.color});
        dc.LineTo(x, y);
        dc.SelectObject(old);
        return;
    }
    // A width of one device pixel is the pen's own line, as the solid pen of that width is
    // one pixel too: strokes would round onto the same pixels or the next, each with a
    // pattern of its own.
    const long deviceWidth =
        width <= 1 || pattern.empty() ? 0 : std::lround(DeviceWidth(dc, width));
    if (deviceWidth <= 1) {
        dc.LineTo(x, y);
        return;
    }
    const Point from = dc.GetCurrentPosition();
    const Point to{x, y};
    if (from == to)
        return;
    const LogPen old = dc.SelectObject(LogPen{PS_SOLID, 0, pen.color});
    DrawDashes(dc, from, to, width, deviceWidth, pattern);
    dc.SelectObject(old);
    const int h = width / 2;
    for (const Point end : {from, to})
        dc.Ellipse(end.x - h, end.y + h, end.x - h + width, end.y - h - 1);
    dc.MoveTo(to);
}

} // namespace kpx
