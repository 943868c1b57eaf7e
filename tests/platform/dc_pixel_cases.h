// Pixel rules every raster Dc backend must follow, as one table run against each of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dc.h"
#include "platform/sys_colors.h"

namespace kpx::test {

// Each case draws on a white 40 x 30 device at 96 dpi and names pixels that must end up
// with a colour.
struct PixelCase {
    // Shown by SCOPED_TRACE in CheckPixelCases, so a failed pixel check names the case it came
    // from.
    std::string name;
    std::function<void(Dc&)> draw;
    // Device pixel coordinates with the colour each must hold once draw, and the optional finish
    // callback, have run; pixels not listed are not checked.
    std::vector<std::pair<Point, COLORREF>> expect;
};

// Size of the device each case assumes; AnEmptyClipRegionHidesEverything fills exactly
// (0,0)-(40,30) to cover all of it.
constexpr int kPixelWidth = 40;
constexpr int kPixelHeight = 30;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Half-intensity green, not RGB(0,255,0), so a backend must keep the brush colour exactly to pass.
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// The table is rebuilt on each call, so the system colours read below follow whatever scheme is
// current when CheckPixelCases runs.
inline std::vector<PixelCase> PixelCases() {
    std::vector<PixelCase> cases;

    // Each line paints its start pixel and stops one short of its end: the right line covers x
    // 5..14, the left one 15 down to 6, the vertical one y 20 down to 11, and the diagonal steps
    // (30,2),(29,3)...(25,7) without (24,8).
    cases.push_back({"LineToExcludesTheEndPointInEveryDirection",
                     [](Dc& dc) {
                         dc.MoveTo(5, 5);
                         dc.LineTo(15, 5); // right
                         dc.MoveTo(15, 8);
                         dc.LineTo(5, 8); // left
                         dc.MoveTo(20, 20);
                         dc.LineTo(20, 10); // up
                         dc.MoveTo(30, 2);
                         dc.LineTo(24, 8); // down-left diagonal
                         dc.MoveTo(26, 20);
                         dc.LineTo(36, 24); // shallow slope
                     },
                     {{{5, 5}, kBlack},
                      {{14, 5}, kBlack},
                      {{15, 5}, kWhite},
                      {{15, 8}, kBlack},
                      {{6, 8}, kBlack},
                      {{5, 8}, kWhite},
                      {{20, 20}, kBlack},
                      {{20, 11}, kBlack},
                      {{20, 10}, kWhite},
                      {{30, 2}, kBlack},
                      {{25, 7}, kBlack},
                      {{24, 8}, kWhite},
                      {{26, 20}, kBlack},
                      {{36, 24}, kWhite}}});

    // A fill of {2,2,10,6} covers x 2..9 and y 2..5; FillRect with a brush keeps the same rule as
    // FillSolidRect.
    cases.push_back({"FillsExcludeTheRightAndBottomEdges",
                     [](Dc& dc) {
                         dc.FillSolidRect(Rect{2, 2, 10, 6}, kRed);
                         dc.FillRect(Rect{20, 2, 30, 6}, SolidBrush(kGreen));
                     },
                     {{{2, 2}, kRed},
                      {{9, 5}, kRed},
                      {{10, 5}, kWhite},
                      {{9, 6}, kWhite},
                      {{1, 2}, kWhite},
                      {{20, 2}, kGreen},
                      {{29, 5}, kGreen},
                      {{30, 5}, kWhite},
                      {{29, 6}, kWhite}}});

    // With the default black pen the outline of (2,2,12,10) runs on x 2..11 and y 2..9, and the
    // selected green brush fills inside it.
    cases.push_back({"RectangleOutlineStaysInsideRightMinusOne",
                     [](Dc& dc) {
                         dc.SelectObject(SolidBrush(kGreen));
                         dc.Rectangle(2, 2, 12, 10);
                         // The green brush stays selected, so the second rectangle fills x 20..28
                         // and y 2..8 with no outline.
                         dc.SelectStockObject(NULL_PEN);
                         dc.Rectangle(20, 2, 30, 10);
                     },
                     {{{2, 2}, kBlack},
                      {{11, 9}, kBlack},
                      {{11, 2}, kBlack},
                      {{2, 9}, kBlack},
                      {{12, 9}, kWhite},
                      {{11, 10}, kWhite},
                      {{5, 5}, kGreen},
                      // A null pen makes the filled area one pixel smaller.
                      {{20, 2}, kGreen},
                      {{28, 8}, kGreen},
                      {{29, 8}, kWhite},
                      {{28, 9}, kWhite}}});

    // Under MM_LOMETRIC one unit is 0.1 mm and y grows upwards; at 96 dpi y = -50 maps to 50 × 96
    // / 254 = 18.9, so row 19, and y = -30 gives 11.3, so row 11.
    cases.push_back({"ThinPensStayOnePixelUnderMetricMapping",
                     [](Dc& dc) {
                         dc.SetMapMode(MM_LOMETRIC);
                         dc.MoveTo(0, -50); // 0 wide: device row 19
                         dc.LineTo(1000, -50);
                         dc.SelectObject(LogPen{PS_SOLID, 1, kBlack}); // 0.1 mm rounds to 0
                         dc.MoveTo(0, -30);                            // row 11
                         dc.LineTo(1000, -30);
                     },
                     {{{5, 19}, kBlack},
                      {{5, 18}, kWhite},
                      {{5, 20}, kWhite},
                      {{5, 11}, kBlack},
                      {{5, 10}, kWhite},
                      {{5, 12}, kWhite}}});

    // A one-pixel dash is 18 pixels on and 6 off (x 0..17 black, 18..23 gap, 24 starts the next
    // dash); a dot is 3 on and 3 off (0..2, gap 3..5, 6 on).
    cases.push_back({"DashAndDotPatternsInDevicePixels",
                     [](Dc& dc) {
                         dc.SetBkMode(TRANSPARENT);
                         dc.SelectObject(LogPen{PS_DASH, 0, kBlack});
                         dc.MoveTo(0, 3);
                         dc.LineTo(40, 3);
                         dc.SelectObject(LogPen{PS_DOT, 0, kBlack});
                         dc.MoveTo(0, 6);
                         dc.LineTo(40, 6);
                         // Opaque mode paints the gaps in the background colour.
                         dc.SetBkMode(OPAQUE);
                         dc.SetBkColor(kYellow);
                         dc.SelectObject(LogPen{PS_DASH, 0, kBlack});
                         dc.MoveTo(0, 9);
                         dc.LineTo(40, 9);
                     },
                     {{{0, 3}, kBlack},
                      {{17, 3}, kBlack},
                      {{18, 3}, kWhite},
                      {{23, 3}, kWhite},
                      {{24, 3}, kBlack},
                      {{2, 6}, kBlack},
                      {{3, 6}, kWhite},
                      {{5, 6}, kWhite},
                      {{6, 6}, kBlack},
                      {{17, 9}, kBlack},
                      {{18, 9}, kYellow},
                      {{24, 9}, kBlack}}});

    // The second segment goes on from pixel 10 of the pattern instead of restarting; a restart
    // would make x 18 the ninth pixel of a new dash and black.
    cases.push_back({"DashesContinueAcrossConnectedLines",
                     [](Dc& dc) {
                         dc.SetBkMode(TRANSPARENT);
                         dc.SelectObject(LogPen{PS_DASH, 0, kBlack});
                         dc.MoveTo(0, 3);
                         dc.LineTo(10, 3);
                         dc.LineTo(20, 3); // pixels 18 and 19 are the pattern's gap
                     },
                     {{{17, 3}, kBlack}, {{18, 3}, kWhite}, {{19, 3}, kWhite}}});

    // Pixels 20 and 21 fall in the gap of a one-pixel dash pattern, so black there shows the
    // 3-wide pen is drawn solid; row 14 lies outside the pen's width.
    cases.push_back({"StyledPensWiderThanAPixelAreSolid",
                     [](Dc& dc) {
                         dc.SelectObject(LogPen{PS_DASH, 3, kBlack});
                         dc.MoveTo(2, 10);
                         dc.LineTo(36, 10);
                     },
                     {{{20, 10}, kBlack}, {{21, 10}, kBlack}, {{20, 14}, kWhite}}});

    // A filled area that the pixel rules shrink to nothing paints no pixel at all, not even
    // beside the shape.
    cases.push_back({"ShapesWithoutAreaPaintNothing",
                     [](Dc& dc) {
                         // With no pen the fill loses its right column and bottom row, so
                         // (10,5,11,10) and the one-pixel-high ellipse (30,5,35,6) shrink to
                         // nothing; the checks include neighbours such as (4,5) and (14,4) to
                         // catch stray pixels.
                         dc.SelectStockObject(NULL_PEN);
                         dc.SelectObject(SolidBrush(kRed));
                         dc.Rectangle(5, 5, 5, 10);   // no width
                         dc.Rectangle(10, 5, 11, 10); // one pixel less: none
                         dc.Rectangle(15, 5, 20, 5);  // no height
                         dc.Ellipse(25, 5, 25, 10);
                         dc.Ellipse(30, 5, 35, 6);
                     },
                     {{{4, 5}, kWhite},
                      {{5, 5}, kWhite},
                      {{9, 5}, kWhite},
                      {{10, 5}, kWhite},
                      {{14, 4}, kWhite},
                      {{15, 4}, kWhite},
                      {{17, 4}, kWhite},
                      {{24, 5}, kWhite},
                      {{24, 7}, kWhite},
                      {{32, 4}, kWhite},
                      {{32, 5}, kWhite}}});

    // Read here, outside the lambda, because the expected colours are data while DrawEdge picks
    // its own colours when the case runs.
    const COLORREF face = GetSysColor(COLOR_3DLIGHT);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    cases.push_back({"RaisedAndSunkenEdges",
                     [](Dc& dc) {
                         // The raised edge puts the 3D light colour on the outer top and left, the
                         // highlight just inside, the dark shadow on the outer bottom and right
                         // and the button shadow just inside; no fill is asked for, so (10,6)
                         // stays white.
                         Rect raised{2, 2, 20, 12};
                         dc.DrawEdge(&raised, EDGE_RAISED, BF_RECT);
                         // A sunken edge reverses the order: shadow outermost at the top, dark
                         // shadow inside it, highlight outermost at the bottom and the 3D light
                         // colour inside it.
                         Rect sunken{22, 2, 38, 12};
                         dc.DrawEdge(&sunken, EDGE_SUNKEN, BF_RECT);
                     },
                     {{{10, 2}, face},
                      {{2, 6}, face},
                      {{10, 3}, light},
                      {{3, 6}, light},
                      {{10, 11}, dark},
                      {{19, 6}, dark},
                      {{10, 10}, shadow},
                      {{18, 6}, shadow},
                      {{19, 2}, dark}, // bottom and right own the corners
                      {{2, 11}, dark},
                      {{10, 6}, kWhite},
                      {{30, 2}, shadow},
                      {{30, 3}, dark},
                      {{30, 11}, light},
                      {{30, 10}, face}}});

    cases.push_back({"ClippingAndSavedStates",
                     [](Dc& dc) {
                         // The clip becomes x and y 5..14 with a hole at 8..9; the fill uses the
                         // x, y, width, height form, so (0,0,20,20) reaches every clipped pixel.
                         const int saved = dc.SaveDC();
                         dc.IntersectClipRect(5, 5, 15, 15);
                         dc.ExcludeClipRect(8, 8, 10, 10);
                         dc.FillSolidRect(0, 0, 20, 20, kRed);
                         // Restoring the saved state drops both clip changes, which the green fill
                         // at (30,20) outside the old clip proves.
                         dc.RestoreDC(saved);
                         dc.FillSolidRect(30, 20, 5, 5, kGreen); // clip gone again
                     },
                     {{{5, 5}, kRed},
                      {{14, 14}, kRed},
                      {{15, 14}, kWhite},
                      {{4, 5}, kWhite},
                      {{8, 8}, kWhite},
                      {{9, 9}, kWhite},
                      {{10, 10}, kRed},
                      {{30, 20}, kGreen}}});

    // The two rectangles do not overlap, so their intersection is empty and neither the
    // full-device fill nor the line may paint a single pixel.
    cases.push_back({"AnEmptyClipRegionHidesEverything",
                     [](Dc& dc) {
                         dc.IntersectClipRect(0, 0, 5, 5);
                         dc.IntersectClipRect(10, 10, 20, 20);
                         dc.FillSolidRect(0, 0, 40, 30, kRed);
                         dc.MoveTo(0, 15);
                         dc.LineTo(40, 15);
                     },
                     {{{2, 2}, kWhite}, {{15, 15}, kWhite}, {{30, 25}, kWhite}}});

    // Device = logical - window origin + viewport origin, so (100,100) lands on (10,20) and the 3
    // × 2 fill covers x 10..12, y 20..21.
    cases.push_back({"OriginsMoveTheDrawing",
                     [](Dc& dc) {
                         dc.SetWindowOrg(100, 100);
                         dc.SetViewportOrg(10, 20);
                         dc.FillSolidRect(100, 100, 3, 2, kRed); // device (10, 20)
                     },
                     {{{10, 20}, kRed}, {{12, 21}, kRed}, {{13, 21}, kWhite}, {{9, 20}, kWhite}}});

    cases.push_back({"DoubleBufferCopiesBack",
                     [](Dc& dc) {
                         // A buffer for the area (20, 10)-(30, 20), drawn in the target's
                         // coordinates through its window origin.
                         auto mem = dc.CreateCompatibleDc(10, 10);
                         // A failing ASSERT returns from this lambda only; the case then still
                         // runs its pixel checks.
                         ASSERT_NE(mem, nullptr);
                         // With this window origin logical (22,12) lands on buffer pixel (2,2),
                         // and the BitBlt source (20,10) is buffer pixel (0,0), copied to target
                         // (20,10).
                         mem->SetWindowOrg(20, 10);
                         mem->FillSolidRect(22, 12, 4, 4, kRed);
                         dc.BitBlt(20, 10, 10, 10, *mem, 20, 10);
                     },
                     {{{22, 12}, kRed}, {{25, 15}, kRed}, {{26, 15}, kWhite}, {{21, 12}, kWhite}}});

    return cases;
}

// Runs every case on a fresh device made by make, reading pixels back with pixel.
inline void CheckPixelCases(const std::function<std::unique_ptr<Dc>()>& make,
                            const std::function<COLORREF(Dc&, int, int)>& pixel,
                            const std::function<void(Dc&)>& finish = {}) {
    // Each case gets its own device from make, so state such as selected objects, clipping or
    // origins never carries from one case to the next.
    for (const PixelCase& c : PixelCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Dc> dc = make();
        c.draw(*dc);
        // An empty std::function is skipped; when given, finish runs after drawing and before any
        // pixel is read back.
        if (finish) {
            finish(*dc);
        }
        for (const auto& [p, color] : c.expect) {
            // The streamed point tells which expected pixel failed within the traced case.
            EXPECT_EQ(pixel(*dc, p.x, p.y), color) << "pixel (" << p.x << "," << p.y << ")";
        }
    }
}

} // namespace kpx::test
