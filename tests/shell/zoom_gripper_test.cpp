// The zoom box's factors and selection, and the gripper's pixels.
#include <gtest/gtest.h>

#include "platform/recording_dc.h"
#include "platform/sys_colors.h"
#include "shell/gripper.h"
#include "shell/zoom_box.h"

namespace kpx {
namespace {

TEST(ZoomBox, FactorsOfEntries) {
    // The fit entry and the empty string both give 0, and a leading blank does not stop " 75%"
    // from giving 0.75.
    const std::pair<const char*, double> cases[] = {{"50%", 0.5},  {"100%", 1},     {"150%", 1.5},
                                                    {"800%", 8},   {"适合窗口", 0}, {"", 0},
                                                    {" 75%", 0.75}};
    for (const auto& [entry, factor] : cases)
        EXPECT_DOUBLE_EQ(ZoomFactorOf(entry), factor) << entry;
}

TEST(ZoomBox, GetZoom) {
    ZoomBox box;
    // A new box selects the fit entry, whose zoom is 0.
    EXPECT_EQ(box.Selection(), kZoomFitEntry);
    EXPECT_EQ(box.GetZoom(), 0);
    // Entry 6 is 800%, so the zoom is 8.
    box.Select(6);
    EXPECT_EQ(box.GetZoom(), 8);
    box.Select(-1);
    EXPECT_EQ(box.Selection(), -1);
    EXPECT_EQ(box.GetZoom(), 0);
    // Past the last entry the selection stays -1.
    box.Select(8);
    EXPECT_EQ(box.Selection(), -1);
}

TEST(ZoomBox, SetZoomMatchesExactly) {
    ZoomBox box;
    EXPECT_TRUE(box.SetZoom(1.5));
    EXPECT_EQ(box.Selection(), 2);
    // Matching is exact: 1.2 and a value off by 1e-7 both return false and leave entry 2 selected.
    EXPECT_FALSE(box.SetZoom(1.2));
    EXPECT_EQ(box.Selection(), 2);
    EXPECT_FALSE(box.SetZoom(1.5000001));
    EXPECT_EQ(box.Selection(), 2);
    EXPECT_TRUE(box.SetZoom(0));
    EXPECT_EQ(box.Selection(), kZoomFitEntry);
    EXPECT_TRUE(box.SetZoom(4));
    EXPECT_EQ(box.Selection(), 5);
}

TEST(Gripper, TwoRaisedLinesInsideTheBorders) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The canvas colour marks every pixel DrawGripper leaves unpainted.
    const COLORREF blank = RGB(1, 2, 3);
    {
        RecordingDc dc(RecordingDc::Screen(40, 30));
        dc.EnableCanvas(blank);
        // Horizontal: two lines at x 2 and 5, light at y 2 and 22, shadow one pixel to the right
        // at y 3 and at the foot at y 23, with y 1 and 24 left blank as the border.
        DrawGripper(dc, Rect{0, 0, 40, 26}, true);
        for (const int x : {2, 5}) {
            EXPECT_EQ(dc.Pixel(x, 2), light) << x;
            EXPECT_EQ(dc.Pixel(x, 22), light) << x;
            EXPECT_EQ(dc.Pixel(x + 1, 3), shadow) << x;
            EXPECT_EQ(dc.Pixel(x, 23), shadow) << x;
            EXPECT_EQ(dc.Pixel(x, 1), blank) << x;
            EXPECT_EQ(dc.Pixel(x, 24), blank) << x;
        }
        // The columns just past each line's shadow stay blank.
        EXPECT_EQ(dc.Pixel(4, 10), blank);
        EXPECT_EQ(dc.Pixel(7, 10), blank);
    }
    {
        RecordingDc dc(RecordingDc::Screen(30, 40));
        dc.EnableCanvas(blank);
        // Vertical: the same pattern turned, with the lines at y 2 and 5.
        DrawGripper(dc, Rect{0, 0, 26, 40}, false);
        for (const int y : {2, 5}) {
            EXPECT_EQ(dc.Pixel(2, y), light) << y;
            EXPECT_EQ(dc.Pixel(3, y + 1), shadow) << y;
            EXPECT_EQ(dc.Pixel(1, y), blank) << y;
            EXPECT_EQ(dc.Pixel(24, y), blank) << y;
        }
    }
}

} // namespace
} // namespace kpx
