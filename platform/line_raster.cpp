// Bresenham with run merging.
#include "platform/line_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kpx {

namespace {

using Wide = __int128; // products of lengths near 2^32 with steps near 2^32

// The minor-axis offset after i steps: the loop's error stays in (-major, major], so it is
// the one m with 2 * major * m in [2 * minor * i - major, 2 * minor * i + major).
long long MinorAt(long long i, long long major, long long minor) {
    if (major == 0)
        return 0;
    const Wide p = Wide(2) * minor * i - major;
    const Wide q = Wide(2) * major;
    return static_cast<long long>(p >= 0 ? (p + q - 1) / q : -((-p) / q));
}

// The first step in [lo, hi) whose minor offset reaches m (hi when none does).
long long FirstStepReaching(long long m, long long lo, long long hi, long long major,
                            long long minor) {
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (MinorAt(mid, major, minor) >= m)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Steps i with start + dir * i in [lo, hi).
void StepsWithin(long long start, int dir, long long lo, long long hi, long long& first,
                 long long& end) {
    if (dir > 0) {
        first = std::max(first, lo - start);
        end = std::min(end, hi - start);
    } else {
        first = std::max(first, start - hi + 1);
        end = std::min(end, start - lo + 1);
    }
}

} // namespace

int RasterizeLine(Point a, Point b, std::span<const int> dashes, int phase,
                  const std::function<void(const PixelRun&)>& emit, const Rect* clip) {
    int period = 0;
    for (int d : dashes) {
        period += d;
    }
    if (period > 0) {
        phase %= period;
    }
    auto inkAt = [&](int p) {
        for (std::size_t k = 0; k < dashes.size(); ++k) {
            if (p < dashes[k]) {
                return k % 2 == 0;
            }
            p -= dashes[k];
        }
        return true;
    };

    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = std::llabs(static_cast<long long>(b.y) - a.y);
    const int sx = b.x >= a.x ? 1 : -1;
    const int sy = b.y >= a.y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long steps = xMajor ? dx : dy;
    const long long major = steps;
    const long long minor = xMajor ? dy : dx;
    // The pattern after the whole line, whatever part of it is walked.
    const int phaseAfter =
        period > 0 ? static_cast<int>((static_cast<long long>(phase) + steps) % period) : phase;

    // Only the steps whose pixels lie in the clip are walked; a line inside it is walked whole.
    long long first = 0;
    long long end = steps;
    if (clip != nullptr && steps > 0 &&
        !(std::min(a.x, b.x) >= clip->left && std::max(a.x, b.x) < clip->right &&
          std::min(a.y, b.y) >= clip->top && std::max(a.y, b.y) < clip->bottom)) {
        const int majorDir = xMajor ? sx : sy;
        const int minorDir = xMajor ? sy : sx;
        const long long majorStart = xMajor ? a.x : a.y;
        const long long minorStart = xMajor ? a.y : a.x;
        const long long minorLo = xMajor ? clip->top : clip->left;
        const long long minorHi = xMajor ? clip->bottom : clip->right;
        StepsWithin(majorStart, majorDir, xMajor ? clip->left : clip->top,
                    xMajor ? clip->right : clip->bottom, first, end);
        // The minor offset never falls, so its pixels in the clip are one run of steps.
        long long mLo = 0;
        long long mHi = 0;
        if (minorDir > 0) {
            mLo = minorLo - minorStart;
            mHi = minorHi - minorStart;
        } else {
            mLo = minorStart - minorHi + 1;
            mHi = minorStart - minorLo + 1;
        }
        if (first < end) {
            const long long lo = FirstStepReaching(mLo, first, end, major, minor);
            const long long hi = FirstStepReaching(mHi, lo, end, major, minor);
            first = lo;
            end = hi;
        }
        if (first >= end) {
            return phaseAfter;
        }
    }

    PixelRun run;
    bool open = false;
    auto flush = [&]() {
        if (!open) {
            return;
        }
        // Runs are reported from their top-left pixel whichever way the line goes.
        if (run.horizontal && sx < 0) {
            run.x -= run.length - 1;
        } else if (!run.horizontal && sy < 0) {
            run.y -= run.length - 1;
        }
        emit(run);
        open = false;
    };

    int x = a.x;
    int y = a.y;
    long long err = 0; // scaled by 2: error of the minor coordinate
    if (first > 0) {
        // Started inside the line: where, and with what error, the walk from a would be.
        const long long m0 = MinorAt(first, major, minor);
        x = static_cast<int>(a.x + sx * (xMajor ? first : m0));
        y = static_cast<int>(a.y + sy * (xMajor ? m0 : first));
        err = static_cast<long long>(Wide(2) * minor * first - Wide(2) * major * m0);
        if (period > 0) {
            phase = static_cast<int>((static_cast<long long>(phase) + first) % period);
        }
    }
    for (long long i = first; i < end; ++i) {
        const bool ink = period == 0 || inkAt(phase);
        const int rowOrCol = xMajor ? y : x;
        const int prevRowOrCol = xMajor ? run.y : run.x;
        if (open && run.ink == ink && rowOrCol == prevRowOrCol) {
            ++run.length;
        } else {
            flush();
            run = {x, y, 1, xMajor, ink};
            open = true;
        }
        if (period > 0) {
            phase = (phase + 1) % period;
        }
        // Step along the major axis; the minor axis moves when the error passes half a pixel.
        if (xMajor) {
            x += sx;
            err += 2 * dy;
            if (err > dx) {
                y += sy;
                err -= 2 * dx;
            }
        } else {
            y += sy;
            err += 2 * dx;
            if (err > dy) {
                x += sx;
                err -= 2 * dy;
            }
        }
    }
    flush();
    return phaseAfter;
}

bool SegmentWithin(double ax, double ay, double bx, double by, const Rect& box, double& t0,
                   double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double dx = bx - ax;
    const double dy = by - ay;
    // Liang-Barsky: each edge moves one end of the parameter range.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - box.left, box.right - ax, ay - box.top, box.bottom - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
    }
    return t0 <= t1;
}

bool ClipSegment(Point& a, Point& b, const Rect& box) {
    const auto inside = [&box](Point p) {
        return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    };
    if (inside(a) && inside(b))
        return true;
    double t0 = 0.0;
    double t1 = 1.0;
    if (!SegmentWithin(a.x, a.y, b.x, b.y, box, t0, t1))
        return false;
    const double ax = a.x;
    const double ay = a.y;
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const auto at = [&](double t) {
        const double x = std::clamp(std::round(ax + dx * t), double(box.left), double(box.right));
        const double y = std::clamp(std::round(ay + dy * t), double(box.top), double(box.bottom));
        return Point{static_cast<int>(x), static_cast<int>(y)};
    };
    const Point from = t0 > 0.0 ? at(t0) : a;
    const Point to = t1 < 1.0 ? at(t1) : b;
    a = from;
    b = to;
    return true;
}

} // namespace kpx
