// The main window's placement and pane sizes, and the faults of the old reading of them.
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "shell/frame_placement.h"

namespace kpx {
namespace {

// The work area is 1920 x 1040 at the origin, 40 pixels short of the 1080-pixel screen height, and
// the screens list keeps its default.
ScreenMetrics Screen1920() {
    ScreenMetrics m;
    m.workArea = Rect{0, 0, 1920, 1040};
    m.screenWidth = 1920;
    m.screenHeight = 1080;
    return m;
}

// The arguments go top, left, bottom, right, the order of the profile keys. Rect takes left, top,
// right, bottom, so callers must not swap them.
void StorePlacement(MemoryProfile& p, int show, int top, int left, int bottom, int right) {
    p.WriteInt(kMainFrameSection, "状态", show);
    p.WriteInt(kMainFrameSection, "顶", top);
    p.WriteInt(kMainFrameSection, "左", left);
    p.WriteInt(kMainFrameSection, "底", bottom);
    p.WriteInt(kMainFrameSection, "右", right);
}

TEST(FramePlacement, NeedsAllFiveKeys) {
    MemoryProfile p;
    // An empty profile gives no restored placement, and the four keys written below still give
    // none.
    EXPECT_FALSE(ReadFramePlacement(p, Screen1920()).restored);
    p.WriteInt(kMainFrameSection, "状态", 1);
    p.WriteInt(kMainFrameSection, "顶", 10);
    p.WriteInt(kMainFrameSection, "左", 10);
    p.WriteInt(kMainFrameSection, "底", 500);
    EXPECT_FALSE(ReadFramePlacement(p, Screen1920()).restored);
    p.WriteInt(kMainFrameSection, "右", 700);
    EXPECT_TRUE(ReadFramePlacement(p, Screen1920()).restored);
}

TEST(FramePlacement, ShowCommandNeverHides) {
    // Stored values 2 and 3 keep the minimized and maximized commands. Every other value,
    // including 0, 5, 99 and -7, comes back as SW_SHOWNORMAL.
    const std::pair<int, int> cases[] = {
        {0, SW_SHOWNORMAL}, {1, SW_SHOWNORMAL},  {2, SW_SHOWMINIMIZED}, {3, SW_SHOWMAXIMIZED},
        {5, SW_SHOWNORMAL}, {99, SW_SHOWNORMAL}, {-7, SW_SHOWNORMAL}};
    for (const auto& [stored, shown] : cases) {
        MemoryProfile p;
        StorePlacement(p, stored, 10, 20, 610, 820);
        const FramePlacement got = ReadFramePlacement(p, Screen1920());
        EXPECT_TRUE(got.restored) << stored;
        EXPECT_EQ(got.showCommand, shown) << stored;
    }
}

TEST(FramePlacement, EmptyRectangleKeepsDefaultSize) {
    // Each case has zero or negative size. {top 10, left 500, bottom 600, right 500} is 0 wide,
    // right 400 makes it -100 wide, and top 600 or 700 over bottom 600 gives a height of 0 or
    // -100. The placement is still restored with its show command, but hasRect stays false.
    const int cases[][4] = {
        {10, 500, 600, 500}, {10, 500, 600, 400}, {600, 20, 600, 820}, {700, 20, 600, 820}};
    for (const auto& c : cases) {
        MemoryProfile p;
        StorePlacement(p, 3, c[0], c[1], c[2], c[3]);
        const FramePlacement got = ReadFramePlacement(p, Screen1920());
        EXPECT_TRUE(got.restored);
        EXPECT_FALSE(got.hasRect) << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
        EXPECT_EQ(got.showCommand, SW_SHOWMAXIMIZED);
    }
}

TEST(FramePlacement, RectangleIsRelativeToWorkArea) {
    ScreenMetrics m = Screen1920();
    m.workArea = Rect{48, 32, 1920, 1080};
    MemoryProfile p;
    // The stored numbers are offsets from the work area. Left 20 + 48 = 68 and top 10 + 32 = 42,
    // while the size, 820 - 20 by 610 - 10, is kept at 800 x 600.
    StorePlacement(p, 1, 10, 20, 610, 820);
    const FramePlacement got = ReadFramePlacement(p, m);
    ASSERT_TRUE(got.hasRect);
    EXPECT_EQ(got.rect.left, 68);
    EXPECT_EQ(got.rect.top, 42);
    EXPECT_EQ(got.rect.Width(), 800);
    EXPECT_EQ(got.rect.Height(), 600);
}

TEST(FramePlacement, ClampsKeepTheWindowReachable) {
    struct Case {
        int top, left;
        int wantLeft, wantTop;
    };
    // The edges come from the screen, not the work area: top 3000 ends at 1080 - 32, not 1040 -
    // 32. In the left -3000 case the top of 100 is also reset to 0.
    const Case cases[] = {
        // Beyond the right or bottom edge: pulled back to an icon's size from it.
        {100, 5000, 1920 - 32, 100},
        {3000, 100, 100, 1080 - 32},
        // Partly off to the left or top, still showing: left alone.
        {-100, -500, -500, -100},
        // Off every screen to the left or above: onto the work area.
        {100, -3000, 0, 0},
        {-2000, 100, 0, 0},
    };
    for (const Case& c : cases) {
        MemoryProfile p;
        // Right and bottom follow from the top-left corner, so every case stores 800 x 600, and
        // the clamp must move the window without resizing it.
        StorePlacement(p, 1, c.top, c.left, c.top + 600, c.left + 800);
        const FramePlacement got = ReadFramePlacement(p, Screen1920());
        ASSERT_TRUE(got.hasRect);
        EXPECT_EQ(got.rect.left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(got.rect.top, c.wantTop) << c.left << "," << c.top;
        EXPECT_EQ(got.rect.Width(), 800);
        EXPECT_EQ(got.rect.Height(), 600);
    }
}

TEST(FramePlacement, SecondScreenOnTheLeftKeepsItsWindow) {
    ScreenMetrics m = Screen1920();
    // The second screen spans x from -1280 to 0. A window at left -1200 lies on it and stays there
    // instead of being pulled onto the primary work area.
    m.screens = {Rect{0, 0, 1920, 1080}, Rect{-1280, 0, 0, 1024}};
    MemoryProfile p;
    StorePlacement(p, 1, 100, -1200, 700, -400);
    const FramePlacement got = ReadFramePlacement(p, m);
    ASSERT_TRUE(got.hasRect);
    EXPECT_EQ(got.rect.left, -1200);
}

TEST(FramePlacement, WrittenStateReadsBackInPlace) {
    ScreenMetrics m = Screen1920();
    m.workArea = Rect{0, 27, 1920, 1080};
    MemoryProfile p;
    FrameState s;
    s.showCommand = SW_SHOWMAXIMIZED;
    s.normalRect = Rect{133, 77, 1133, 877};
    s.curveWidth = 512;
    s.curveHeight = 640;
    s.tableWidth = 488;
    s.tableHeight = 300;
    // With the work area starting at y 27, a top of 77 is written as 50, the inverse of the offset
    // that ReadFramePlacement adds back.
    WriteFrameState(p, s, m);
    for (const char* key :
         {"状态", "顶", "左", "底", "右", "左边窗口宽", "左边窗口高", "右上窗口宽", "右上窗口高"})
        EXPECT_TRUE(p.Has(kMainFrameSection, key)) << key;
    EXPECT_EQ(p.GetInt(kMainFrameSection, "顶", 0), 50);

    const FramePlacement got = ReadFramePlacement(p, m);
    EXPECT_EQ(got.showCommand, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(got.hasRect);
    EXPECT_EQ(got.rect.left, 133);
    EXPECT_EQ(got.rect.top, 77);
    EXPECT_EQ(got.rect.right, 1133);
    EXPECT_EQ(got.rect.bottom, 877);
    const PaneSizes panes = ReadPaneSizes(p, 1000);
    // For a 1000-pixel window the limit is 1000 - 500 = 500, so 512 drops to 500. At 1400 the
    // limit is 900 and 512 stands.
    EXPECT_EQ(panes.curveWidth, 500); // clamped to the window less 500
    EXPECT_EQ(ReadPaneSizes(p, 1400).curveWidth, 512);
    EXPECT_EQ(panes.curveHeight, 640);
    EXPECT_EQ(panes.tableWidth, 488);
    EXPECT_EQ(panes.tableHeight, 300);
}

TEST(PaneSizes, FirstStartDefaults) {
    MemoryProfile p;
    // With nothing stored, a 1200 window gives curve width 700 and table height 370, and the other
    // two sizes are 0.
    const PaneSizes s = ReadPaneSizes(p, 1200);
    EXPECT_EQ(s.curveWidth, 700);
    EXPECT_EQ(s.curveHeight, 0);
    EXPECT_EQ(s.tableWidth, 0);
    EXPECT_EQ(s.tableHeight, 370);
}

TEST(PaneSizes, CurveWidthClamp) {
    struct Case {
        int stored, window, want;
    };
    // The cases fix the rule. A value at or above window less 500 becomes that limit (900 in 1300
    // gives 800, 250 in 700 gives 200). Otherwise a value under 300 becomes 300, even above the
    // limit (199 in 700 gives 300). A negative limit ends at 0.
    const Case cases[] = {
        {250, 1300, 300},
        {900, 1300, 800},
        {800, 1300, 800},
        {799, 1300, 799},
        {200, 700, 200},
        {250, 700, 200},
        {199, 700, 300},
        {150, 700, 300},
        // Under 500 pixels the old rule gave a negative width.
        {700, 400, 0},
        {200, 450, 0},
        {700, 0, 0},
    };
    for (const Case& c : cases) {
        MemoryProfile p;
        p.WriteInt(kMainFrameSection, "左边窗口宽", c.stored);
        EXPECT_EQ(ReadPaneSizes(p, c.window).curveWidth, c.want) << c.stored << " in " << c.window;
    }
}

TEST(PaneSizes, TableHeightAtLeast100) {
    // Any stored height under 100, zero and negatives included, reads as 100. Without a stored
    // value the first-start default is 370 instead.
    const std::pair<int, int> cases[] = {{50, 100}, {100, 100}, {101, 101}, {-5, 100}, {0, 100}};
    for (const auto& [stored, want] : cases) {
        MemoryProfile p;
        p.WriteInt(kMainFrameSection, "右上窗口高", stored);
        EXPECT_EQ(ReadPaneSizes(p, 1300).tableHeight, want) << stored;
    }
}

TEST(FramePlacement, TheDefaultWindowFitsTheWorkAreaWithItsFrame) {
    // Title bar and borders of the window manager round the client area.
    const FrameMargins frame{4, 30, 4, 4};
    struct Case {
        const char* name;
        Rect workArea;
        Rect client;
    };
    // First case: the frame is 1288 x 894, centred with (1920 - 1288) / 2 = 316 and (1040 - 894) /
    // 2 = 73. Laptop: the height is 768 - 34 = 734 and the x is (1366 - 1288) / 2 = 39. Third
    // case: 1067 - 8 = 1059 by 637 - 34 = 603, placed at the work area's top of 30. Fourth: 792 x
    // 436.
    const Case cases[] = {
        // Room for everything: 1280 x 860, the frame centred.
        {"1920 x 1040", {0, 0, 1920, 1040}, {316 + 4, 73 + 30, 316 + 4 + 1280, 73 + 30 + 860}},
        // A laptop: the width fits, the height gives way to the frame.
        {"1366 x 768", {0, 0, 1366, 768}, {39 + 4, 30, 39 + 4 + 1280, 30 + 734}},
        // 1600 x 1000 at scale 1.5 and 2, a panel on top.
        {"1067 x 637", {0, 30, 1067, 667}, {4, 30 + 30, 4 + 1059, 30 + 30 + 603}},
        {"800 x 470", {0, 30, 800, 500}, {4, 60, 796, 60 + 436}},
    };
    for (const Case& c : cases) {
        const Rect client = DefaultClientRect(c.workArea, frame);
        EXPECT_EQ(client.left, c.client.left) << c.name;
        EXPECT_EQ(client.top, c.client.top) << c.name;
        EXPECT_EQ(client.right, c.client.right) << c.name;
        EXPECT_EQ(client.bottom, c.client.bottom) << c.name;
        // The whole frame on the work area.
        EXPECT_GE(client.left - frame.left, c.workArea.left) << c.name;
        EXPECT_GE(client.top - frame.top, c.workArea.top) << c.name;
        EXPECT_LE(client.right + frame.right, c.workArea.right) << c.name;
        EXPECT_LE(client.bottom + frame.bottom, c.workArea.bottom) << c.name;
    }
    // A work area smaller than the frame itself still gives a window.
    const Rect tiny = DefaultClientRect({0, 0, 6, 20}, frame);
    EXPECT_EQ(tiny.Width(), 1);
    EXPECT_EQ(tiny.Height(), 1);
}

} // namespace
} // namespace kpx
