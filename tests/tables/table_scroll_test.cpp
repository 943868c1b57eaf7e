// The horizontal scroll bar that the tables share with the table pane's sheet window.
#include <gtest/gtest.h>

#include "grid/table_sheet.h"
#include "platform/sys_colors.h"
#include "tests/grid/sheet_test_fakes.h"
#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

// The pane's two detail tables behind the strip, each in a 300 x 400 window: the loading
// table is 648 pixels wide (65 + 11 x 53), the unloading table 330.
struct SharedBarRig : test::DocRig {
    SharedBarRig() : load(Context(&strip)), unload(Context(&strip)) {
        sheetParent.client = {0, 0, 320, 420};
        loadSheet = sheetParent.Add("加载详测表", &log);
        unloadSheet = sheetParent.Add("卸载详测表", &log);
        EXPECT_TRUE(strip.Create(&sheetParent, &stripWindow, GetSysColor(COLOR_BTNFACE)));
        // The pane hands the strip's requests to the tables.
        loadSheet->onUpdateScrollBars = [this] { load.UpdateScrollBars(); };
        unloadSheet->onUpdateScrollBars = [this] { unload.UpdateScrollBars(); };
        load.SetSheetWindow(loadSheet);
        unload.SetSheetWindow(unloadSheet);
        EXPECT_TRUE(
            load.Create(Rect{0, 0, 300, 400}, "加载详测表", &parent, IDC_LOAD_DETAIL_TABLE));
        EXPECT_TRUE(
            unload.Create(Rect{0, 0, 300, 400}, "卸载详测表", &parent, IDC_UNLOAD_DETAIL_TABLE));
        loadWindow = parent.windows[0].get();
        load.FillTable();
        unload.FillTable();
        strip.ActivateSheet(loadSheet);
    }
    SheetScrollBar& Bar() { return *strip.GetScrollBar(); }
    int BarMax() {
        int min = 0;
        int max = 0;
        Bar().GetScrollRange(&min, &max);
        return max;
    }

    test::EventLog log;
    test::FakeParent sheetParent;
    test::FakeStripWindow stripWindow;
    CTableSheet strip;
    test::FakeGridParent parent;
    CLoadTable load;
    CUnloadTable unload;
    test::FakeSheet* loadSheet = nullptr;
    test::FakeSheet* unloadSheet = nullptr;
    test::FakeGridWindow* loadWindow = nullptr;
};

TEST(SharedScrollBarTest, ANarrowTableShowsTheSheetsBarAndAWideWindowHidesIt) {
    SharedBarRig rig;
    EXPECT_TRUE(rig.Bar().IsWindowVisible());
    EXPECT_EQ(rig.BarMax(), 648 - 65 - 1);
    int min = 0;
    int max = 0;
    rig.load.ScrollBar(SB_HORZ).GetScrollRange(&min, &max);
    EXPECT_EQ(max, 0); // the table's own window shows no horizontal bar

    rig.loadWindow->client = {0, 0, 1000, 400};
    rig.load.UpdateScrollBars();
    EXPECT_FALSE(rig.Bar().IsWindowVisible());
    EXPECT_EQ(rig.BarMax(), 0);
}

TEST(SharedScrollBarTest, ScrollingMovesTheSheetsBarAndTheTable) {
    SharedBarRig rig;
    rig.load.OnHScroll(SB_LINERIGHT);
    EXPECT_EQ(rig.Bar().GetScrollPos(), 53);
    EXPECT_EQ(rig.load.GetScrollPos32(SB_HORZ), 53);
    EXPECT_EQ(rig.load.GetTopleftNonFixedCell().col, 2);
    rig.load.OnHScroll(SB_THUMBTRACK); // a drag: the bar's track position
    EXPECT_EQ(rig.Bar().GetScrollPos(), 0);
    rig.Bar().SetTrackPos(200);
    rig.load.OnHScroll(SB_THUMBTRACK);
    EXPECT_EQ(rig.Bar().GetScrollPos(), 200);
}

TEST(SharedScrollBarTest, OnlyTheActiveTableWritesTheBarAndEachKeepsItsPosition) {
    SharedBarRig rig;
    rig.load.OnHScroll(SB_LINERIGHT);
    // A paint of the hidden table leaves the bar as the active table set it.
    rig.unload.UpdateScrollBars();
    rig.unload.OnHScroll(SB_LINERIGHT);
    EXPECT_EQ(rig.BarMax(), 648 - 65 - 1);
    EXPECT_EQ(rig.Bar().GetScrollPos(), 53);
    // Its own position, within its own limit: 264 - (235 - 1).
    EXPECT_EQ(rig.unload.GetScrollPos32(SB_HORZ), 30);

    rig.strip.ActivateSheet(rig.unloadSheet);
    EXPECT_EQ(rig.BarMax(), 330 - 65 - 1);
    EXPECT_EQ(rig.Bar().GetScrollPos(), 30);
    rig.unload.OnHScroll(SB_LEFT);
    EXPECT_EQ(rig.Bar().GetScrollPos(), 0);

    rig.strip.ActivateSheet(rig.loadSheet);
    EXPECT_EQ(rig.BarMax(), 648 - 65 - 1);
    EXPECT_EQ(rig.Bar().GetScrollPos(), 53);
    EXPECT_EQ(rig.load.GetTopleftNonFixedCell().col, 2);
}

} // namespace
} // namespace kpx
