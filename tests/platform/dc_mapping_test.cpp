// Mapping modes, origins, extents, saved states and clip boxes of the device context.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/recording_dc.h"

namespace kpx {
namespace {

// A conversion case: a device of dpi pixels per inch, a mapping mode, two origins, and the logical
// point with the device pixel it must map to.
struct MapCase {
    const char* name;
    int dpi;
    int mode;
    Point windowOrg;
    Point viewportOrg;
    Point logical;
    Point device;
};

TEST(DcMapping, LogicalPointsMapToDevicePixels) {
    // MM_TEXT only moves by the origins: 15-10+100=105 and 25-20+200=205. Lometric at 96 dpi gives
    // -50*96/254 = -18.9, which rounds to -19, and y flips. With window origin (-60,80) at 600
    // dpi, 60*600/254 = 141.7 gives 142 and 80*600/254 = 188.98 gives 189. Twips give 1440 to 96,
    // and 720 to -48 with y up.
    const MapCase cases[] = {
        {"text with origins", 96, MM_TEXT, {10, 20}, {100, 200}, {15, 25}, {105, 205}},
        {"lometric at 254 dpi is 1:1 with y up", 254, MM_LOMETRIC, {}, {}, {100, -200}, {100, 200}},
        {"lometric at 96 dpi: an inch is 96 pixels",
         96,
         MM_LOMETRIC,
         {},
         {},
         {254, -254},
         {96, 96}},
        {"lometric rounds half away from zero", 96, MM_LOMETRIC, {}, {}, {-50, 50}, {-19, -19}},
        {"lometric with both origins",
         254,
         MM_LOMETRIC,
         {-30, 100},
         {50, 60},
         {-30, 100},
         {50, 60}},
        {"window origin moves the page corner",
         600,
         MM_LOMETRIC,
         {-60, 80},
         {},
         {0, 0},
         {142, 189}},
        {"himetric", 254, MM_HIMETRIC, {}, {}, {1000, -1000}, {100, 100}},
        {"twips", 96, MM_TWIPS, {}, {}, {1440, 720}, {96, -48}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDc dc(RecordingDc::Printer(c.dpi, 1000, 1000));
        dc.SetMapMode(c.mode);
        dc.SetWindowOrg(c.windowOrg);
        dc.SetViewportOrg(c.viewportOrg);
        Point p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p, c.device);
        dc.DPtoLP(&p);
        // A logical point may come back one unit off after rounding through the device, so
        // equality is not required.
        EXPECT_LE(std::abs(p.x - c.logical.x), 1);
        EXPECT_LE(std::abs(p.y - c.logical.y), 1);
    }
}

// Whichever of the two spaces is finer survives a round trip exactly; the coarser one comes
// back within one unit.
TEST(DcMapping, RoundTripsLoseAtMostOneUnitOfTheCoarserSpace) {
    for (int dpi : {96, 600}) {
        SCOPED_TRACE(dpi);
        RecordingDc dc(RecordingDc::Printer(dpi, 5000, 5000));
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetWindowOrg(-37, 55);
        dc.SetViewportOrg(13, -7);
        // Lometric has 254 units per inch. At 96 dpi the logical space is finer, so device to
        // logical to device is exact. At 600 dpi the device is finer, so the logical round trip is
        // exact instead.
        const bool logicalIsFiner = dpi < 254;
        for (int v = -700; v <= 700; v += 7) {
            // -v/2 truncates toward zero, which gives odd and negative y values as well as x.
            Point d{v, -v / 2};
            Point back = d;
            dc.DPtoLP(&back);
            dc.LPtoDP(&back);
            Point l{v, -v / 2};
            Point lback = l;
            dc.LPtoDP(&lback);
            dc.DPtoLP(&lback);
            if (logicalIsFiner) {
                EXPECT_EQ(back, d);
                EXPECT_LE(std::abs(lback.x - l.x), 1);
                EXPECT_LE(std::abs(lback.y - l.y), 1);
            } else {
                EXPECT_EQ(lback, l);
                EXPECT_LE(std::abs(back.x - d.x), 1);
                EXPECT_LE(std::abs(back.y - d.y), 1);
            }
        }
    }
}

TEST(DcMapping, RectanglesKeepTheirOrientationPerSpace) {
    RecordingDc dc(RecordingDc::Printer(254, 3000, 3000));
    dc.SetMapMode(MM_LOMETRIC);
    // At 254 dpi a lometric unit is one pixel. Only the y sign flips, so a page 2970 high
    // downwards becomes 2970 device pixels.
    Rect page{0, 0, 2100, -2970};
    dc.LPtoDP(&page);
    EXPECT_EQ(page, (Rect{0, 0, 2100, 2970}));
    dc.DPtoLP(&page);
    EXPECT_EQ(page, (Rect{0, 0, 2100, -2970}));
    Size s{100, 100};
    dc.LPtoDP(&s);
    EXPECT_EQ(s, (Size{100, 100})); // the y-up axis does not flip a length
    // A negative size (a page's extent downwards) keeps its sign both ways.
    Size down{-100, -2970};
    dc.LPtoDP(&down);
    EXPECT_EQ(down, (Size{-100, -2970}));
    dc.DPtoLP(&down);
    EXPECT_EQ(down, (Size{-100, -2970}));
}

TEST(DcMapping, ExtentsApplyOnlyToTheScalableModes) {
    RecordingDc dc;
    // Lometric has fixed extents, so SetWindowExt(10,10) is ignored and the extent reads 254 by
    // 254.
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetWindowExt(10, 10);
    EXPECT_EQ(dc.GetWindowExt(), (Size{254, 254}));

    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    // Anisotropic scales each axis on its own: 1000 logical maps to 500 in x and to -250 in y.
    dc.SetViewportExt(500, -250);
    Point p{1000, 1000};
    dc.LPtoDP(&p);
    EXPECT_EQ(p, (Point{500, -250}));

    // Isotropic keeps one unit equally long on both axes: the smaller scale wins.
    dc.SetMapMode(MM_ISOTROPIC);
    // The x scale would be 4 and the y scale 2. The smaller, 2, is used on both, so the viewport x
    // shrinks to 200 while y keeps -200 with its sign.
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(400, -200);
    EXPECT_EQ(dc.GetViewportExt(), (Size{200, -200}));
}

TEST(DcMapping, PenAndFontSizesFollowTheScale) {
    struct Case {
        int dpi;
        int width;
        int devicePixels;
    };
    // A width of 0 always gives one pixel, and thin pens never drop below one. At 96 dpi, 10 units
    // come to 3.78 pixels and give 4. At 600 dpi, 1 unit gives 2.36, so 2, and 3 units give 7.09,
    // so 7.
    for (Case c : {Case{96, 0, 1}, Case{96, 1, 1}, Case{96, 10, 4}, Case{600, 0, 1},
                   Case{600, 1, 2}, Case{600, 3, 7}}) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, width " << c.width);
        RecordingDc dc(RecordingDc::Printer(c.dpi, 100, 100));
        dc.SetMapMode(MM_LOMETRIC);
        EXPECT_EQ(dc.State().DevicePenWidth({PS_SOLID, c.width, 0}), c.devicePixels);
    }
    RecordingDc dc(RecordingDc::Printer(600, 100, 100));
    dc.SetMapMode(MM_LOMETRIC);
    // A font height scales like a length and keeps its sign: -36*600/254 gives -85 and 42 gives
    // 99. Height 0 stays 0.
    EXPECT_EQ(dc.State().DeviceFontHeight(MakeFont(-36, FW_NORMAL, "Times New Roman")), -85);
    EXPECT_EQ(dc.State().DeviceFontHeight(MakeFont(42, FW_NORMAL, "Times New Roman")), 99);
    EXPECT_EQ(dc.State().DeviceFontHeight(MakeFont(0, FW_NORMAL, "")), 0);
}

TEST(DcState, RestoreBringsBackTheWholeState) {
    RecordingDc dc;
    dc.SelectObject(LogPen{PS_DASH, 0, RGB(1, 2, 3)});
    // Save levels count from 1. Restoring a level brings back the state held when that level was
    // saved, here the dashed pen and the default mode.
    const int first = dc.SaveDC();
    EXPECT_EQ(first, 1);

    dc.SetMapMode(MM_LOMETRIC);
    dc.SetWindowOrg(5, 6);
    dc.SelectObject(LogPen{PS_SOLID, 7, RGB(9, 9, 9)});
    dc.SelectObject(MakeFont(-40, FW_BOLD, "宋体"));
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    dc.MoveTo(3, 4);
    dc.IntersectClipRect(0, 0, 10, -10);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetMapMode(MM_TEXT);

    // -1 restores the latest save, so level 2 brings lometric back. Restoring level 1 then drops
    // every later change, including the clip, whose box returns to the default 640 by 480 device.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    EXPECT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetWindowOrg(), (Point{}));
    EXPECT_EQ(dc.GetCurrentPen(), (LogPen{PS_DASH, 0, RGB(1, 2, 3)}));
    EXPECT_EQ(dc.GetCurrentFont().faceName, "System");
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{}));
    Rect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{0, 0, 640, 480}));

    // Restoring level 1 emptied the stack, so -1 fails. A new save starts again at 1, and level 2
    // does not exist.
    EXPECT_FALSE(dc.RestoreDC(-1)); // nothing saved any more
    EXPECT_EQ(dc.SaveDC(), 1);
    EXPECT_FALSE(dc.RestoreDC(2));
}

TEST(DcState, SelectionsReturnWhatTheyReplace) {
    RecordingDc dc;
    // Each selection returns the object it replaced. The defaults are a solid black pen of width 0
    // and a white brush.
    EXPECT_EQ(dc.SelectObject(LogPen{PS_DOT, 2, RGB(1, 1, 1)}),
              (LogPen{PS_SOLID, 0, RGB(0, 0, 0)}));
    EXPECT_EQ(dc.SelectObject(NullBrush()), SolidBrush(RGB(255, 255, 255)));
    dc.SelectStockObject(GRAY_BRUSH);
    EXPECT_EQ(dc.GetCurrentBrush(), SolidBrush(RGB(128, 128, 128)));
    dc.SelectStockObject(NULL_PEN);
    EXPECT_EQ(dc.GetCurrentPen().style, PS_NULL);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    // An unknown background mode returns 0 and leaves TRANSPARENT in place.
    EXPECT_EQ(dc.SetBkMode(7), 0); // rejected
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    // FillSolidRect leaves its colour behind as the background colour.
    dc.FillSolidRect(Rect{0, 0, 1, 1}, RGB(10, 20, 30));
    EXPECT_EQ(dc.GetBkColor(), RGB(10, 20, 30));
}

TEST(DcState, ClipBoxesAndRegionKinds) {
    RecordingDc dc(RecordingDc::Printer(254, 1000, 800));
    Rect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{0, 0, 1000, 800}));

    dc.SetMapMode(MM_LOMETRIC);
    // Clip rectangles are given in logical units here, with y up, and the box comes back the same
    // way. A hole leaves a complex region with unchanged bounds. A disjoint intersect empties the
    // region.
    EXPECT_EQ(dc.IntersectClipRect(100, -100, 500, -300), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (Rect{100, -100, 500, -300})); // logical, y up
    EXPECT_EQ(dc.ExcludeClipRect(200, -150, 300, -250), COMPLEXREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (Rect{100, -100, 500, -300}));
    EXPECT_EQ(dc.IntersectClipRect(600, -100, 700, -200), NULLREGION);
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);

    const Rect device{10, 10, 20, 20};
    // SelectClipRect takes device pixels. nullptr resets to the whole device, which in lometric at
    // 254 dpi reads back as (0,0,1000,-800).
    EXPECT_EQ(dc.SelectClipRect(&device), SIMPLEREGION);
    EXPECT_EQ(dc.SelectClipRect(nullptr), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (Rect{0, 0, 1000, -800}));
}

TEST(ClipRegion, SubtractAndIntersectCoverExactlyTheRightPixels) {
    // Rectangles are half-open. The notch reaches past the top and is cut by the later intersect,
    // so inside the base only x 15 to 17 at y 2 stay removed: 256 minus 25 for the hole minus 3
    // for the notch.
    ClipRegion region(Rect{0, 0, 20, 20});
    region.Subtract({5, 5, 10, 10});
    region.Subtract({15, -5, 25, 3});
    region.Intersect({2, 2, 18, 18});
    auto expected = [](Point p) {
        const bool inBase = p.x >= 2 && p.x < 18 && p.y >= 2 && p.y < 18;
        const bool inHole = p.x >= 5 && p.x < 10 && p.y >= 5 && p.y < 10;
        const bool inNotch = p.x >= 15 && p.y < 3;
        return inBase && !inHole && !inNotch;
    };
    for (int y = -2; y < 22; ++y) {
        for (int x = -2; x < 22; ++x) {
            EXPECT_EQ(region.Contains({x, y}), expected({x, y})) << x << "," << y;
        }
    }
    // Pieces never overlap, so their areas add up to the covered area.
    int area = 0;
    for (const Rect& r : region.Rects()) {
        area += r.Width() * r.Height();
    }
    EXPECT_EQ(area, 16 * 16 - 25 - 3);
    EXPECT_EQ(region.Bounds(), (Rect{2, 2, 18, 18}));
}

TEST(DcDevice, CapsDescribeThePrintedPage) {
    // The extra arguments are the physical offsets. The physical width is 4800 plus 75 on each
    // side, 4950. HORZSIZE is 4800/600 inches, 203.2 mm, truncated to 203.
    RecordingDc dc(RecordingDc::Printer(600, 4800, 6800, 75, 90));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4800);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 4950);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 90);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 203);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_FALSE(RecordingDc().IsPrinting());
}

} // namespace
} // namespace kpx
