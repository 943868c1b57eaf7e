// The scroll bar beside the tabs: its place and share, the splitter, the tab arrows' states,
// scroll forwarding and the table pane's switching.
#include <gtest/gtest.h>

#include "grid/table_sheet.h"
#include "platform/sys_colors.h"
#include "tests/grid/sheet_test_fakes.h"

namespace kpx {
namespace {

using test::EventLog;
using test::FakeSheet;

constexpr char kLoad[] = "加载详测表"; // 60 pixels wide, a tab advance of 71

// A 420-pixel parent whose sheets carry a 20-pixel vertical bar of their own, so the active
// sheet's client area ends at x = 400 of the strip.
template <class Strip> class BarTest : public ::testing::Test {
protected:
    void Create(int tabs, int width = 420) {
        parent.client = {0, 0, width, 300};
        for (int i = 0; i < tabs; ++i) {
            parent.Add(kLoad, &log)->ownScrollBarWidth = 20;
        }
        ASSERT_TRUE(strip.Create(&parent, &window, GetSysColor(COLOR_BTNFACE)));
        strip.RecalcLayout(&parent);
        if (tabs > 0) {
            strip.ActivateSheet(Sheet(0));
        }
    }
    FakeSheet* Sheet(int i) { return parent.sheets[static_cast<std::size_t>(i)].get(); }
    Rect Bar() { return strip.GetScrollBar()->GetWindowRect(); }

    EventLog log;
    test::FakeParent parent;
    test::FakeStripWindow window;
    Strip strip;
};

using MySheetTest = BarTest<CMySheet>;
using TableSheetTest = BarTest<CTableSheet>;

TEST_F(MySheetTest, ShareOfOneFifthPlacesBarSplitterAndTabsEdge) {
    Create(2);
    ASSERT_NE(strip.GetScrollBar(), nullptr);
    EXPECT_EQ(strip.GetScrollBar()->GetDlgCtrlID(), 1);
    EXPECT_FALSE(strip.GetScrollBar()->IsWindowVisible());

    strip.ShowScrollBar(true);
    EXPECT_EQ(Bar(), (Rect{320, 0, 400, 16}));
    EXPECT_EQ(strip.GetSplitterRect(), (Rect{315, 0, 320, 16}));
    EXPECT_EQ(strip.GetTabsRect().right, 315);
    EXPECT_EQ(strip.GetPaintRect(), (Rect{32, 0, 320, 16}));
    EXPECT_EQ(strip.OnSetCursor({317, 8}), SheetCursor::SizeWE);

    // Hidden, the tabs reach the end of the strip and there is no splitter.
    strip.ShowScrollBar(false);
    EXPECT_EQ(strip.GetTabsRect().right, 420);
    EXPECT_TRUE(strip.GetSplitterRect().IsRectEmpty());
    EXPECT_EQ(strip.GetPaintRect(), strip.GetTabsRect());
    for (int x = 0; x < 420; ++x) {
        ASSERT_NE(strip.OnSetCursor({x, 8}), SheetCursor::SizeWE) << x;
    }
}

TEST_F(MySheetTest, WithoutAnActiveSheetTheBarEndsAtTheStripsEnd) {
    Create(0);
    strip.ShowScrollBar(true);
    EXPECT_EQ(Bar(), (Rect{336, 0, 420, 16}));
}

TEST_F(TableSheetTest, DraggingTheSplitterSharesTheStripWithinTheBarsLimits) {
    Create(2);
    Sheet(0)->onUpdateScrollBars = [this] { strip.ShowScrollBar(true); };
    strip.ActivateSheet(Sheet(1));
    strip.ActivateSheet(Sheet(0));
    ASSERT_EQ(Bar().left, 320);

    strip.OnLButtonDown({317, 8});
    ASSERT_TRUE(strip.IsSplitterDragging());
    EXPECT_TRUE(window.captured);
    struct Case {
        int mouseX;
        int barLeft;
    } cases[] = {
        {210, 200}, // share 1/2 of the 400 the bar may use
        {105, 100}, // share 3/4
        {0, 37},    // far left: just right of the tab arrows and the splitter
        {-50, 37},  //
        {420, 364}, // far right: 36 pixels at least
        {5000, 364},
    };
    for (const Case& c : cases) {
        strip.OnMouseMove({c.mouseX, 8});
        EXPECT_EQ(Bar(), (Rect{c.barLeft, 0, 400, 16})) << c.mouseX;
        EXPECT_EQ(strip.GetTabsRect().right, c.barLeft - 5) << c.mouseX;
        EXPECT_EQ(strip.GetSplitterRect().left, c.barLeft - 5) << c.mouseX;
    }
    strip.OnLButtonUp({420, 8});
    EXPECT_FALSE(strip.IsSplitterDragging());
    EXPECT_FALSE(window.captured);
    strip.OnMouseMove({100, 8}); // no longer dragging
    EXPECT_EQ(Bar().left, 364);
}

TEST_F(MySheetTest, TabArrowsAreDisabledAtEitherEndOfTheTabs) {
    Create(6, 200); // 426 pixels of tabs in 168
    RecordingDc dc;
    strip.OnEraseBkgnd(dc);
    // Painted once; scrolling keeps the states current without another paint.
    struct Step {
        int rightPresses;
        bool left;
        bool right;
    } steps[] = {{0, false, true}, {25, true, true}, {1, true, false}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.rightPresses; ++i) {
            strip.OnKeyDown(VK_RIGHT);
        }
        EXPECT_EQ(strip.GetTabScrollBar().IsLeftArrowEnabled(), s.left) << strip.GetTabOffset();
        EXPECT_EQ(strip.GetTabScrollBar().IsRightArrowEnabled(), s.right) << strip.GetTabOffset();
    }
    EXPECT_EQ(strip.GetTabOffset(), -416);
    // A disabled arrow does not scroll.
    strip.OnTabArrowDown({20, 8});
    EXPECT_EQ(strip.GetTabOffset(), -416);
    EXPECT_EQ(strip.PressedTabArrow(), TabArrow::None);
}

TEST_F(MySheetTest, WithoutTabsBothArrowsAreDisabled) {
    Create(0);
    RecordingDc dc;
    strip.OnEraseBkgnd(dc);
    EXPECT_FALSE(strip.GetTabScrollBar().IsLeftArrowEnabled());
    EXPECT_FALSE(strip.GetTabScrollBar().IsRightArrowEnabled());
}

TEST_F(MySheetTest, TheBarsCodesReachTheActiveSheetUnchangedAndTheTabBarsDoNot) {
    Create(6, 200);
    SheetScrollBar* bar = strip.GetScrollBar();
    strip.OnHScroll(SB_THUMBTRACK, 77, bar);
    strip.OnHScroll(SB_LINERIGHT, 0, &strip.GetTabScrollBar());
    ASSERT_EQ(Sheet(0)->hscrolls.size(), 1u);
    EXPECT_EQ(Sheet(0)->hscrolls[0].code, SB_THUMBTRACK);
    EXPECT_EQ(Sheet(0)->hscrolls[0].pos, 77);
    EXPECT_EQ(Sheet(0)->hscrolls[0].bar, bar);
    EXPECT_EQ(strip.GetTabOffset(), -16);
    // The bar's own codes never move the tabs.
    strip.OnHScroll(SB_LINERIGHT, 0, bar);
    EXPECT_EQ(strip.GetTabOffset(), -16);

    Sheet(0)->ShowWindow(false); // nothing active: nowhere to send
    strip.OnHScroll(SB_LINELEFT, 0, bar);
    EXPECT_EQ(Sheet(0)->hscrolls.size(), 2u);
}

TEST_F(TableSheetTest, SwitchingTablesHandsTheBarToTheNewTableAtOnce) {
    Create(2);
    SheetScrollBar* bar = strip.GetScrollBar();
    Sheet(0)->onUpdateScrollBars = [&] { // wider than its window
        ScrollInfo info;
        info.mask = SIF_RANGE | SIF_PAGE;
        info.max = 999;
        info.page = 300;
        bar->SetScrollInfo(info);
        strip.ShowScrollBar(true);
    };
    Sheet(1)->onUpdateScrollBars = [&] { // fits
        bar->SetScrollRange(0, 0);
        strip.ShowScrollBar(false);
    };
    strip.ActivateSheet(Sheet(1));
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(strip.GetTabsRect().right, 420);

    strip.ActivateSheet(Sheet(0));
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(bar->GetScrollLimit(), 700);
    EXPECT_EQ(strip.GetTabsRect().right, 315);

    strip.ActivateSheet(Sheet(1));
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(strip.GetTabsRect().right, 420);
    EXPECT_EQ(Sheet(0)->scrollBarUpdates, 2); // once more at creation
    EXPECT_EQ(Sheet(1)->scrollBarUpdates, 2);
}

TEST_F(TableSheetTest, ResizingRedoesTheActiveTablesBarAndItsPlace) {
    Create(2);
    Sheet(0)->onUpdateScrollBars = [this] { strip.ShowScrollBar(true); };
    const int updates = Sheet(0)->scrollBarUpdates;
    parent.client = {0, 0, 620, 400};
    strip.OnParentSize();
    EXPECT_EQ(window.rect, (Rect{0, 384, 620, 400}));
    EXPECT_EQ(Sheet(1)->rect, (Rect{0, 0, 620, 384}));
    EXPECT_EQ(Sheet(0)->scrollBarUpdates, updates + 1);
    EXPECT_EQ(Bar(), (Rect{480, 0, 600, 16}));
    EXPECT_EQ(Sheet(1)->scrollBarUpdates, 0);
}

TEST_F(TableSheetTest, TheBarOfTheNewTableNeverCoversItsTab) {
    Create(6); // 426 pixels of tabs
    Sheet(5)->onUpdateScrollBars = [this] { strip.ShowScrollBar(true); };
    strip.ActivateSheet(Sheet(5));
    ASSERT_EQ(strip.GetTabsRect().right, 315);
    EXPECT_LE(strip.GetTabRect(Sheet(5)).right + 4, 315);
    EXPECT_EQ(strip.GetTabOffset(), -160);
}

TEST_F(TableSheetTest, ARelayoutToTheSameSizeLeavesTheTabsWhereTheyWere) {
    Create(6);
    Sheet(2)->onUpdateScrollBars = [this] { strip.ShowScrollBar(true); };
    strip.ActivateSheet(Sheet(2));
    for (int i = 0; i < 5; ++i) {
        strip.OnKeyDown(VK_RIGHT);
    }
    ASSERT_EQ(strip.GetTabOffset(), -80);
    // On its way the layout gives the tabs the whole strip before the bar takes its part.
    strip.OnParentSize();
    EXPECT_EQ(strip.GetTabsRect().right, 315);
    EXPECT_EQ(strip.GetTabOffset(), -80);
}

TEST_F(MySheetTest, AStripOfNoWidthKeepsItsShareWhenTheSplitterIsDragged) {
    parent.client = {0, 0, 0, 300};
    Create(1, 0);
    Sheet(0)->ownScrollBarWidth = 0;
    strip.ShowScrollBar(true);
    const Rect splitter = strip.GetSplitterRect();
    ASSERT_FALSE(splitter.IsRectEmpty());
    strip.OnLButtonDown({splitter.left, 8});
    ASSERT_TRUE(strip.IsSplitterDragging());
    strip.OnMouseMove({3, 8});
    EXPECT_EQ(strip.GetShare(), 0.2);
    EXPECT_EQ(Bar().Width(), 36);
}

} // namespace
} // namespace kpx
