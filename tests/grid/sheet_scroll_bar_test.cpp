// The shared scroll bar keeps page and position within the range as the system's bar does.
#include <gtest/gtest.h>

#include "grid/sheet_scroll_bar.h"

namespace kpx {
namespace {

TEST(SheetScrollBarState, PageAndPositionStayWithinTheRange) {
    struct Case {
        int min, max;
        unsigned page;
        int pos;
        unsigned wantPage;
        int wantPos;
        int wantLimit;
    } cases[] = {
        {0, 99, 20, 50, 20, 50, 80}, // inside
        {0, 99, 20, 95, 20, 80, 80}, // beyond the last page
        {0, 99, 0, 99, 0, 99, 99},   // no page: the maximum itself
        {0, 99, 1, 99, 1, 99, 99},   // a page of one is no restriction
        {0, 99, 500, 10, 100, 0, 0}, // page larger than the range
        {10, 20, 5, 3, 5, 10, 16},   // below the minimum
        {0, 0, 30, 7, 1, 0, 0},      // a one-position range
        {5, 2, 3, 9, 0, 5, 5},       // an inverted range pins everything at the minimum
    };
    for (const Case& c : cases) {
        SheetScrollBar bar;
        ScrollInfo in;
        in.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
        in.min = c.min;
        in.max = c.max;
        in.page = c.page;
        in.pos = c.pos;
        EXPECT_EQ(bar.SetScrollInfo(in), c.wantPos);
        ScrollInfo out;
        ASSERT_TRUE(bar.GetScrollInfo(&out));
        EXPECT_EQ(out.page, c.wantPage) << c.min << ".." << c.max << " page " << c.page;
        EXPECT_EQ(out.pos, c.wantPos) << c.min << ".." << c.max << " pos " << c.pos;
        EXPECT_EQ(bar.GetScrollLimit(), c.wantLimit);
    }
}

TEST(SheetScrollBarState, ShrinkingTheRangePullsThePositionBackAndSetPosReturnsTheOldOne) {
    SheetScrollBar bar;
    bar.SetScrollRange(0, 500);
    EXPECT_EQ(bar.SetScrollPos(400), 0);
    EXPECT_EQ(bar.SetScrollPos(450), 400);
    bar.SetScrollRange(0, 100);
    EXPECT_EQ(bar.GetScrollPos(), 100);
    bar.SetTrackPos(1000);
    EXPECT_EQ(bar.GetTrackPos(), 100);
    // Setting the page alone re-checks the position.
    ScrollInfo page;
    page.mask = SIF_PAGE;
    page.page = 50;
    bar.SetScrollInfo(page);
    EXPECT_EQ(bar.GetScrollPos(), 51);
}

TEST(SheetScrollBarState, ArrowStateIsReplacedByEachCallAndObserversHearEveryChange) {
    struct Counter : ScrollBarObserver {
        int calls = 0;
        void OnScrollBarChanged(const SheetScrollBar&) override { ++calls; }
    } counter;
    SheetScrollBar bar;
    bar.SetObserver(&counter);
    bar.EnableScrollBar(ESB_DISABLE_LEFT);
    bar.EnableScrollBar(ESB_DISABLE_RIGHT);
    EXPECT_TRUE(bar.IsLeftArrowEnabled());
    EXPECT_FALSE(bar.IsRightArrowEnabled());
    bar.EnableScrollBar(ESB_DISABLE_BOTH);
    EXPECT_FALSE(bar.IsLeftArrowEnabled());
    bar.ShowWindow(true);
    bar.ShowWindow(true); // no change, no call
    bar.MoveWindow({1, 2, 3, 4});
    bar.SetScrollRange(0, 9);
    bar.SetScrollPos(3);
    EXPECT_EQ(counter.calls, 7);
    EXPECT_FALSE(bar.IsCreated());
    bar.Create(1, false, {});
    EXPECT_TRUE(bar.IsCreated());
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetDlgCtrlID(), 1);
}

} // namespace
} // namespace kpx
