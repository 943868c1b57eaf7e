// Bresenham with run merging.
#include "platform/line_raster.h"

#include <cstdlib>

namespace kpx {

int RasterizeLine(Point a, Point b, std::span<const int> dashes, int phase,
                  const std::function<void(const PixelRun&)>& emit) {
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

    const int dx = std::abs(b.x - a.x);
    const int dy = std::abs(b.y - a.y);
    const int sx = b.x >= a.x ? 1 : -1;
    const int sy = b.y >= a.y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int steps = xMajor ? dx : dy;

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
    int err = 0; // scaled by 2: error of the minor coordinate
    for (int i = 0; i < steps; ++i) {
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
    return phase;
}

} // namespace kpx
