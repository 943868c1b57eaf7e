// The line rasteriser cut to a clip: the same pixels and pattern as the whole walk, at a cost
// bounded by the clip however far the ends lie.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <utility>

#include "platform/line_raster.h"

namespace kpx {
namespace {

// Pixel -> ink, from the runs a walk emits.
using Pixels = std::map<std::pair<int, int>, bool>;

struct Walk {
    Pixels pixels;
    long long emitted = 0; // pixels emitted, each run counted by its length
    int phase = 0;
};

Walk Rasterize(Point a, Point b, std::span<const int> dashes, int phase, const Rect* clip) {
    Walk w;
    w.phase = RasterizeLine(
        a, b, dashes, phase,
        [&](const PixelRun& r) {
            w.emitted += r.length;
            for (int k = 0; k < r.length; ++k) {
                const int x = r.horizontal ? r.x + k : r.x;
                const int y = r.horizontal ? r.y : r.y + k;
                w.pixels[{x, y}] = r.ink;
            }
        },
        clip);
    return w;
}

Pixels Inside(const Pixels& all, const Rect& clip) {
    Pixels in;
    for (const auto& [p, ink] : all)
        if (clip.PtInRect({p.first, p.second}))
            in[p] = ink;
    return in;
}

constexpr std::array<int, 2> kDash{18, 6};
constexpr std::array<int, 6> kDashDotDot{9, 3, 3, 3, 3, 3};

TEST(LineRaster, ClippedWalkGivesTheWholeWalksPixelsInsideTheClip) {
    const Rect clip{10, -5, 70, 40};
    struct Case {
        Point a, b;
        std::span<const int> dashes;
        int phase;
    };
    const Case cases[] = {
        {{-3000, 17}, {4000, 23}, {}, 0},          // shallow, both ends out
        {{-3000, 23}, {4000, 17}, kDash, 5},       // falling, dashed, phase carried in
        {{40, -2500}, {31, 3100}, kDashDotDot, 0}, // steep
        {{3000, 3000}, {-2000, -2000}, kDash, 0},  // diagonal, leftwards and up
        {{20, 10}, {5000, 1300}, kDash, 11},       // starts inside
        {{-800, 39}, {65, 39}, {}, 0},             // horizontal on the last row, ends inside
        {{69, -1000}, {69, 1000}, kDashDotDot, 2}, // vertical on the last column
        {{-500, -500}, {-100, 2000}, {}, 0},       // misses the clip
        {{0, 0}, {9, 44}, kDash, 0},               // passes the corner
        {{30, 20}, {50, 30}, kDash, 0},            // wholly inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y);
        const Walk whole = Rasterize(c.a, c.b, c.dashes, c.phase, nullptr);
        const Walk cut = Rasterize(c.a, c.b, c.dashes, c.phase, &clip);
        EXPECT_EQ(cut.pixels, Inside(whole.pixels, clip));
        EXPECT_EQ(cut.emitted, static_cast<long long>(cut.pixels.size())); // nothing outside
        EXPECT_EQ(cut.phase, whole.phase); // a joined line goes on with the same pattern
    }
}

TEST(LineRaster, FarEndsCostNoMoreThanTheClip) {
    const Rect clip{0, 0, 120, 90};
    const Point ends[][2] = {
        {{-1000000000, -449999980}, {1000000000, 450000020}},
        {{-2147483647, 45}, {2147483647, 46}},
        {{60, -2147483647}, {61, 2147483647}},
        {{2147483647, 2147483647}, {-2147483647, -2147483647}},
    };
    for (const auto& e : ends) {
        const Walk cut = Rasterize(e[0], e[1], kDash, 0, &clip);
        EXPECT_GT(cut.emitted, 0);
        EXPECT_LE(cut.emitted, clip.Width() + clip.Height());
        for (const auto& [p, ink] : cut.pixels)
            EXPECT_TRUE(clip.PtInRect({p.first, p.second}));
    }
}

TEST(LineRaster, SegmentWithinGivesThePartInsideTheBox) {
    const Rect box{0, 0, 100, 50};
    struct Case {
        double ax, ay, bx, by;
        bool hits;
        double t0, t1;
    };
    const Case cases[] = {
        {10, 10, 90, 40, true, 0.0, 1.0}, // inside
        {-100, 25, 200, 25, true, 1.0 / 3, 2.0 / 3},
        {50, -50, 50, 150, true, 0.25, 0.5},
        {-10, -10, -1, 60, false, 0, 0}, // left of the box
        {-1e9, 20, 1e9, 20, true, 0.5, 0.5 + 50e-9},
        {120, 60, 120, 60, false, 0, 0}, // a point outside
    };
    for (const Case& c : cases) {
        double t0 = -1;
        double t1 = -1;
        ASSERT_EQ(SegmentWithin(c.ax, c.ay, c.bx, c.by, box, t0, t1), c.hits) << c.ax;
        if (c.hits) {
            EXPECT_NEAR(t0, c.t0, 1e-12) << c.ax;
            EXPECT_NEAR(t1, c.t1, 1e-12) << c.ax;
        }
    }
}

} // namespace
} // namespace kpx
