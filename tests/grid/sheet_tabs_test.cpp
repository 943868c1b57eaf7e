// Tab geometry without a strip: region pixels, neighbouring hit regions, scroll steps, arrows.
#include <gtest/gtest.h>

#include <vector>

#include "grid/sheet_tabs.h"

namespace kpx {
namespace {

TEST(SheetTabGeometry, PixelInPolygonPaintsWhatARegionFillPaints) {
    // A rectangle region holds its left and top edges, not its right and bottom ones.
    const Point box[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    int count = 0;
    for (int y = -1; y <= 4; ++y) {
        for (int x = -1; x <= 5; ++x) {
            const bool in = PixelInPolygon(box, {x, y});
            EXPECT_EQ(in, x >= 0 && x < 4 && y >= 0 && y < 3) << x << "," << y;
            count += in ? 1 : 0;
        }
    }
    EXPECT_EQ(count, 12);

    // A triangle: row y holds the pixels whose centres lie left of x = 8 - 2y.
    const Point tri[3] = {{0, 0}, {8, 0}, {0, 4}};
    for (int y = 0; y < 4; ++y) {
        int row = 0;
        for (int x = -1; x < 10; ++x) {
            row += PixelInPolygon(tri, {x, y}) ? 1 : 0;
        }
        EXPECT_EQ(row, 7 - 2 * y) << "row " << y;
    }
}

// Tabs laid out as the strip lays them: text widths, x advancing by w + 11.
std::vector<int> TabXs(const std::vector<int>& widths, int offset) {
    std::vector<int> xs;
    int x = offset + kFirstTabTextX;
    for (int w : widths) {
        xs.push_back(x);
        x += TabAdvance(w);
    }
    return xs;
}

int TabAt(const std::vector<int>& widths, const std::vector<int>& xs, int h, Point p) {
    int found = -1;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (PixelInPolygon(TabHitRegion(xs[i], widths[i], h), p)) {
            EXPECT_EQ(found, -1) << "pixel " << p.x << "," << p.y << " in two tabs";
            found = static_cast<int>(i);
        }
    }
    return found;
}

TEST(SheetTabGeometry, NeighbouringHitRegionsNeverShareAPixelAndHoldTheirText) {
    const std::vector<int> widths = {36, 60, 1, 84, 30};
    for (int h : {16, 17, 20}) {
        SCOPED_TRACE(h);
        const std::vector<int> xs = TabXs(widths, -7);
        for (int y = 0; y < h; ++y) {
            for (int x = -30; x < 400; ++x) {
                TabAt(widths, xs, h, {x, y}); // fails on a pixel claimed twice
            }
        }
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const Rect text = TabTextRect(xs[i], widths[i], h);
            for (int y = text.top; y < text.bottom; ++y) {
                for (int x = text.left; x < text.right; ++x) {
                    ASSERT_EQ(TabAt(widths, xs, h, {x, y}), static_cast<int>(i))
                        << "text pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(SheetTabGeometry, SlantedOverlapGoesToTheTabWhoseRegionHoldsIt) {
    // Two tabs: x0 = 9, w0 = 36, so the first tab's top right corner is at 55 and the second
    // tab's top left corner at 46; below the crossing the two leave a gap.
    const std::vector<int> widths = {36, 60};
    const std::vector<int> xs = TabXs(widths, 0);
    const int h = 16;
    struct Case {
        Point p;
        int tab;
    } cases[] = {
        {{44, 0}, 0},   // left of the second tab's slant
        {{48, 1}, 1},   // in the upper overlap: the second tab's
        {{53, 2}, 1},   // near the first tab's own corner, still the second's
        {{46, 14}, 0},  // low down, inside the first tab's narrow bottom
        {{51, 14}, -1}, // the gap between the two bottoms
        {{56, 14}, 1},  // inside the second tab's bottom
        {{-2, 8}, -1},  // left of everything
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabAt(widths, xs, h, c.p), c.tab) << c.p.x << "," << c.p.y;
    }
}

TEST(SheetTabGeometry, ScrollStepsKeepTheOffsetAtOrBelowZeroAndWithinTheTabs) {
    struct Case {
        int offset;
        int code;
        int total;
        int expected;
    } cases[] = {
        {0, SB_LINELEFT, 100, 0},       // never positive
        {0, SB_LINERIGHT, 100, -16},    //
        {-80, SB_LINERIGHT, 100, -96},  // 96 < 100
        {-96, SB_LINERIGHT, 100, -96},  // 112 is not below 100
        {-16, SB_LINELEFT, 100, 0},     //
        {-32, SB_LINELEFT, 100, -16},   //
        {0, SB_LINERIGHT, 16, 0},       // magnitude must be below the total
        {0, SB_LINERIGHT, 0, 0},        // no tabs
        {-32, SB_PAGERIGHT, 100, -32},  // other codes do nothing
        {-32, SB_THUMBTRACK, 100, -32}, //
        {-32, SB_ENDSCROLL, 100, -32},  //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepTabOffset(c.offset, c.code, c.total), c.expected)
            << c.offset << " code " << c.code << " total " << c.total;
    }
}

TEST(SheetTabGeometry, TabArrowButtonsSplitTheBarInHalves) {
    const Rect bar{0, 0, 32, 16};
    EXPECT_EQ(TabArrowAt(bar, {0, 0}), TabArrow::Left);
    EXPECT_EQ(TabArrowAt(bar, {15, 15}), TabArrow::Left);
    EXPECT_EQ(TabArrowAt(bar, {16, 0}), TabArrow::Right);
    EXPECT_EQ(TabArrowAt(bar, {31, 15}), TabArrow::Right);
    EXPECT_EQ(TabArrowAt(bar, {32, 5}), TabArrow::None);
    EXPECT_EQ(TabArrowAt(bar, {5, 16}), TabArrow::None);
    EXPECT_EQ(TabArrowAt(Rect{}, {0, 0}), TabArrow::None);
}

} // namespace
} // namespace kpx
