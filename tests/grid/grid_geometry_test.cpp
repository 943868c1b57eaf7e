// The grid's geometry and scrolling rules: visible ranges, the hit test, cell rectangles,
// scroll maxima and pages, and the position after each scroll code.
#include <gtest/gtest.h>

#include "grid/grid.h"
#include "tests/grid/grid_fake_window.h"

namespace kpx {
namespace {

using test::GridRig;

// 100 x 10 cells of 20 x 50 under one fixed row and column, in a 300 x 200 client area:
// 1980 scrollable pixels down (180 visible), 450 across (250 visible).
GridRig TallRig() {
    return GridRig(100, 10, 1, 1);
}

TEST(GridScrollBars, MaximaPagesAndRanges) {
    GridRig rig(100, 10, 1, 1);
    EXPECT_EQ(rig.grid->GetScrollMax(SB_VERT), 1979);
    EXPECT_EQ(rig.grid->GetScrollMax(SB_HORZ), 449);
    ScrollInfo v;
    rig.grid->ScrollBar(SB_VERT).GetScrollInfo(&v, SIF_ALL);
    EXPECT_EQ(v.min, 0);
    EXPECT_EQ(v.max, 1979);
    EXPECT_EQ(v.page, 180u);
    // The last position shows the last row at the bottom edge.
    EXPECT_EQ(rig.grid->ScrollBar(SB_VERT).GetScrollLimit(), 1800);
    EXPECT_EQ(rig.grid->ScrollBar(SB_HORZ).GetScrollLimit(), 200);

    struct Case {
        int rows;
        int expectedMax;
    };
    // 9 scrollable rows fill the 180 visible pixels exactly; one more is 20 too many.
    for (const Case c : {Case{5, 0}, Case{10, 0}, Case{11, 199}}) {
        GridRig small(c.rows, 3, 1, 1);
        EXPECT_EQ(small.grid->GetScrollMax(SB_VERT), c.expectedMax) << c.rows;
    }
}

TEST(GridScrollBars, UnchangedWhenNothingCanScroll) {
    GridRig rig(100, 10, 1, 1);
    // Fixed rows filling the client height leave no scrollable area.
    rig.grid->SetFixedRowCount(10);
    rig.grid->SetRowCount(200);
    rig.grid->ResetScrollBars();
    EXPECT_EQ(rig.grid->GetScrollMax(SB_VERT), 1979);

    // No scrollable column: the wholly visible range is invalid.
    GridRig noColumns(100, 2, 1, 2);
    const int before = noColumns.grid->GetScrollMax(SB_VERT);
    noColumns.grid->SetRowCount(300);
    noColumns.grid->ResetScrollBars();
    EXPECT_EQ(noColumns.grid->GetScrollMax(SB_VERT), before);
}

TEST(GridScrollBars, VerticalCodesMoveThePositionByTheirRules) {
    struct Case {
        const char* name;
        int start;
        int code;
        int track;
        int expected;
        bool repaint;
    };
    const Case cases[] = {
        {"line down", 0, SB_LINEDOWN, 0, 20, true},
        {"line down at the end", 1800, SB_LINEDOWN, 0, 1800, false},
        {"line up", 40, SB_LINEUP, 0, 20, true},
        {"line up from inside a row", 10, SB_LINEUP, 0, 0, true},
        {"line up at the top", 0, SB_LINEUP, 0, 0, false},
        {"page down", 0, SB_PAGEDOWN, 0, 180, true},
        {"page down near the end", 1700, SB_PAGEDOWN, 0, 1800, true},
        {"page up", 500, SB_PAGEUP, 0, 320, true},
        {"page up near the top", 100, SB_PAGEUP, 0, 0, true},
        {"page up at the top", 0, SB_PAGEUP, 0, 0, false},
        {"top", 500, SB_TOP, 0, 0, true},
        {"bottom", 0, SB_BOTTOM, 0, 1800, true},
        {"bottom at the bottom", 1800, SB_BOTTOM, 0, 1800, true},
        {"thumb track", 0, SB_THUMBTRACK, 35, 35, true},
        {"thumb position", 0, SB_THUMBPOSITION, 500, 500, true},
        {"end scroll", 60, SB_ENDSCROLL, 0, 60, false},
    };
    for (const Case& c : cases) {
        GridRig rig = TallRig();
        rig.grid->SetScrollPos32(SB_VERT, c.start);
        rig.grid->ScrollBar(SB_VERT).SetTrackPos(c.track);
        rig.window->invalidations = 0;
        rig.grid->OnVScroll(c.code);
        EXPECT_EQ(rig.Pos(SB_VERT), c.expected) << c.name;
        EXPECT_EQ(rig.window->invalidations > 0, c.repaint) << c.name;
    }
}

TEST(GridScrollBars, ThumbInsideAColumnShowsItsRightNeighbour) {
    GridRig rig = TallRig();
    rig.grid->ScrollBar(SB_HORZ).SetTrackPos(60); // inside column 2 (50..99 past the header)
    rig.grid->OnHScroll(SB_THUMBTRACK);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().col, 3);
    rig.grid->ScrollBar(SB_VERT).SetTrackPos(20); // exactly at row 2
    rig.grid->OnVScroll(SB_THUMBTRACK);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell().row, 2);
}

TEST(GridScrollBars, LineLeftAtTheFirstScrollableColumnDoesNothing) {
    // One wide scrollable column: the top-left column stays the first at any position. (The
    // grid itself gives such a column no range, as it is wider than the window; a bar shared
    // with a sheet may.)
    GridRig rig(5, 2, 1, 1);
    rig.grid->SetColumnWidth(1, 1000);
    rig.grid->ScrollBar(SB_HORZ).SetScrollRange(0, 999);
    rig.grid->SetScrollPos32(SB_HORZ, 100);
    rig.window->invalidations = 0;
    rig.grid->OnHScroll(SB_LINELEFT);
    EXPECT_EQ(rig.Pos(SB_HORZ), 100);
    EXPECT_EQ(rig.window->invalidations, 0);
    rig.grid->OnHScroll(SB_PAGELEFT);
    EXPECT_EQ(rig.Pos(SB_HORZ), 0);
}

TEST(GridScrollBars, ScrollingTakesTheFocusOnlyInAVisibleGrid) {
    GridRig rig = TallRig();
    rig.grid->OnVScroll(SB_LINEDOWN);
    EXPECT_TRUE(rig.window->HasFocus());

    GridRig hidden = TallRig();
    hidden.window->visible = false;
    hidden.grid->OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(hidden.window->focusTaken, 0);
    EXPECT_EQ(hidden.Pos(SB_VERT), 20);
}

TEST(GridGeometry, TopLeftAndVisibleRanges) {
    GridRig rig = TallRig();
    Rect area;
    EXPECT_EQ(rig.grid->GetVisibleNonFixedCellRange(&area), CCellRange(1, 1, 9, 5));
    EXPECT_EQ(area, (Rect{0, 0, 300, 200}));
    EXPECT_EQ(rig.grid->GetUnobstructedNonFixedCellRange(), CCellRange(1, 1, 9, 5));

    // A cut-off last row and column count as visible, not as unobstructed.
    rig.window->client = Rect{0, 0, 290, 190};
    EXPECT_EQ(rig.grid->GetVisibleNonFixedCellRange(&area), CCellRange(1, 1, 9, 5));
    EXPECT_EQ(area, (Rect{0, 0, 290, 190}));
    EXPECT_EQ(rig.grid->GetUnobstructedNonFixedCellRange(), CCellRange(1, 1, 8, 4));

    rig.grid->SetScrollPos32(SB_VERT, 1800);
    rig.grid->SetScrollPos32(SB_HORZ, 200);
    EXPECT_EQ(rig.grid->GetTopleftNonFixedCell(), CCellID(91, 5));
    EXPECT_EQ(rig.grid->GetVisibleNonFixedCellRange().GetMaxRow(), 99);

    // A grid narrower than its window ends its area at the last column.
    GridRig narrow(3, 4, 1, 1);
    narrow.grid->GetVisibleNonFixedCellRange(&area);
    EXPECT_EQ(area, (Rect{0, 0, 200, 60}));
}

TEST(GridGeometry, HitTest) {
    GridRig rig(10, 4, 1, 1); // 200 pixels wide in a 300-pixel client area
    struct Case {
        Point point;
        bool allowFixed;
        CCellID expected;
    };
    const Case cases[] = {
        {{10, 10}, true, {0, 0}},    {{60, 30}, true, {1, 1}},   {{49, 19}, true, {0, 0}},
        {{50, 20}, true, {1, 1}},    {{199, 199}, true, {9, 3}}, {{250, 30}, true, {1, -1}},
        {{10, 10}, false, {-1, -1}}, {{-1, 5}, true, {0, -1}},   {{60, 5}, true, {0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.grid->GetCellFromPt(c.point, c.allowFixed), c.expected)
            << c.point.x << "," << c.point.y;
    }
    rig.grid->SetRowCount(30);
    rig.grid->ResetScrollBars();
    rig.grid->SetScrollPos32(SB_VERT, 40);
    EXPECT_EQ(rig.grid->GetCellFromPt({60, 30}), CCellID(3, 1));
}

TEST(GridGeometry, CellOriginsAndInclusiveRectangles) {
    GridRig rig = TallRig();
    Rect r;
    ASSERT_TRUE(rig.grid->GetCellRect(1, 1, &r));
    EXPECT_EQ(r, (Rect{50, 20, 99, 39}));
    ASSERT_TRUE(rig.grid->GetCellRect(0, 0, &r));
    EXPECT_EQ(r, (Rect{0, 0, 49, 19}));

    rig.grid->SetScrollPos32(SB_VERT, 40);
    EXPECT_FALSE(rig.grid->GetCellRect(1, 1, &r)); // scrolled out at the top
    ASSERT_TRUE(rig.grid->GetCellRect(3, 0, &r));  // header column of a shown row
    EXPECT_EQ(r, (Rect{0, 20, 49, 39}));
    ASSERT_TRUE(rig.grid->GetCellRect(0, 2, &r)); // header row keeps its place
    EXPECT_EQ(r, (Rect{100, 0, 149, 19}));
    EXPECT_FALSE(rig.grid->GetCellRect(100, 1, &r));
}

TEST(GridGeometry, VisibilityCountsACellCutAtTheEdge) {
    GridRig rig = TallRig();
    rig.window->client = Rect{0, 0, 280, 190};
    EXPECT_TRUE(rig.grid->IsCellVisible(9, 5));  // starts at (250, 180), cut off
    EXPECT_FALSE(rig.grid->IsCellVisible(1, 6)); // starts at x = 300
    EXPECT_FALSE(rig.grid->IsCellVisible(CCellID()));
    rig.grid->SetScrollPos32(SB_VERT, 20);
    EXPECT_FALSE(rig.grid->IsCellVisible(1, 1));
    EXPECT_TRUE(rig.grid->IsCellVisible(0, 1));

    CGrid windowless(3, 3, 0, 0);
    EXPECT_FALSE(windowless.IsCellVisible(0, 0));
}

TEST(GridGeometry, EnsureVisibleScrollsByLines) {
    GridRig rig = TallRig();
    rig.grid->EnsureVisible(50, 8);
    EXPECT_EQ(rig.Pos(SB_HORZ), 150);
    EXPECT_EQ(rig.Pos(SB_VERT), 820);
    Rect r;
    ASSERT_TRUE(rig.grid->GetCellRect(50, 8, &r));
    EXPECT_EQ(r, (Rect{250, 180, 299, 199}));

    // Back up and left.
    rig.grid->EnsureVisible(2, 1);
    EXPECT_EQ(rig.Pos(SB_HORZ), 0);
    EXPECT_TRUE(rig.grid->IsCellVisible(2, 1));

    // A cell only partly shown at the bottom costs one more line.
    rig.window->client = Rect{0, 0, 300, 190};
    rig.grid->SetScrollPos32(SB_VERT, 0);
    rig.grid->EnsureVisible(9, 1);
    EXPECT_EQ(rig.Pos(SB_VERT), 20);
}

} // namespace
} // namespace kpx
