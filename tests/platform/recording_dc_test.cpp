// The recording backend: the shared pixel rules on its canvas, and what its log reports.
#include "platform/recording_dc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "tests/platform/dc_pixel_cases.h"

namespace kpx {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each shared pixel case gets a fresh Dc from the first lambda and reads its pixels through the
// second, so the two lambdas must agree on the concrete type.
TEST(RecordingDc, FollowsThePixelRules) {
    test::CheckPixelCases(
        [] {
            auto dc = std::make_unique<RecordingDc>(
                RecordingDc::Screen(test::kPixelWidth, test::kPixelHeight));
            // The cases read drawn pixels back through Pixel, so the canvas is switched on before
            // any case draws.
            dc->EnableCanvas();
            return dc;
        },
        [](Dc& dc, int x, int y) { return static_cast<RecordingDc&>(dc).Pixel(x, y); });
}

TEST(RecordingDc, LogsDeviceGeometryOfAPrintedPage) {
    // MM_LOMETRIC units are 0.1 mm with y upward, so at 600 per inch one unit is 600 / 254, about
    // 2.362 device pixels; every number in the expected log follows from that scale and the window
    // origin.
    RecordingDc dc(RecordingDc::Printer(600, 4800, 6800));
    dc.SetMapMode(MM_LOMETRIC);
    // Device x is (x + 250) * 2.362 and device y is (150 - y) * 2.362: the corner (0, 0) lands at
    // (590.6, 354.3), logged as (591, 354), and (1000, -500) at (2952.8, 1535.4), logged as (2953,
    // 1535).
    dc.SetWindowOrg(-250, 150); // the page's margins
    // A width of 3 units is 3 * 2.362 = 7.09, so the logged pen is 7 pixels wide.
    dc.SelectObject(LogPen{PS_SOLID, 3, RGB(0, 0, 0)});
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(0, 0, 1000, -500);
    // A zero-width pen is logged as one pixel wide.
    dc.SelectObject(LogPen{PS_DASHDOT, 0, RGB(255, 0, 0)});
    dc.MoveTo(0, -100);
    dc.LineTo(100, -100);
    const Point arrow[4] = {{950, 145}, {950, 155}, {990, 150}, {950, 145}};
    dc.SelectObject(SolidBrush(RGB(0, 0, 255)));
    dc.SetPolyFillMode(WINDING);
    // Only the first three of the four points are passed, so the logged polygon has three
    // vertices; (950, 145) maps to (1200 * 2.362, 5 * 2.362), that is (2835, 12).
    dc.Polygon(arrow, 3);
    EXPECT_THAT(dc.Log(),
                ElementsAre("Rectangle [591,354,2953,1535) pen=solid/7/#000000 brush=null",
                            "Line (591,591)-(827,591) pen=dashdot/1/#FF0000",
                            "Polygon (2835,12),(2835,-12),(2929,0) pen=dashdot/1/#FF0000 "
                            "brush=#0000FF mode=winding"));
}

// One line per call, state calls included, so that a drawing can be compared call by call.
TEST(RecordingDc, LogsStateCallsWhenAsked) {
    RecordingDc dc;
    // Without this only drawing calls reach the log, as the test above shows: its SetMapMode and
    // SelectObject calls leave no line.
    dc.LogStateCalls(true);
    dc.SaveDC();
    dc.SelectObject(LogPen{PS_DOT, 0, RGB(255, 0, 0)});
    dc.SetBkMode(TRANSPARENT);
    // TA_RIGHT (0x2) ORed with TA_BOTTOM (0x8) gives the logged 0xA.
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.MoveTo(1, 2);
    // The line entry repeats its pen even though the SelectPen entry already named it, so each
    // drawing line can be read on its own.
    dc.LineTo(5, 2);
    dc.RestoreDC(-1);
    EXPECT_THAT(dc.Log(), ElementsAre("SaveDC", "SelectPen dot/1/#FF0000", "SetBkMode transparent",
                                      "SetTextAlign 0xA", "MoveTo (1,2)",
                                      "Line (1,2)-(5,2) pen=dot/1/#FF0000", "RestoreDC"));
}

TEST(RecordingDc, DrawEdgeAdjustsByTheBordersDrawn) {
    RecordingDc dc;
    Rect r{10, 10, 50, 30};
    // EDGE_RAISED draws two borders, so BF_ADJUST moves every side in by 2: 10 becomes 12 and 50
    // becomes 48.
    dc.DrawEdge(&r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r, (Rect{12, 12, 48, 28}));
    r = {10, 10, 50, 30};
    // BDR_SUNKENOUTER is a single border and only the top and left are drawn, so only those two
    // sides move in, by 1.
    dc.DrawEdge(&r, BDR_SUNKENOUTER, BF_TOP | BF_LEFT | BF_ADJUST);
    EXPECT_EQ(r, (Rect{11, 11, 50, 30}));
}

TEST(RecordingDc, EdgeMiddleAndFlatStyles) {
    // Eight border strips and the middle make nine fills; the middle comes last, inset by the two
    // borders on each side, so {0, 0, 10, 10} becomes {2, 2, 8, 8}.
    const auto fills = EdgeFills({0, 0, 10, 10}, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_FLAT);
    ASSERT_EQ(fills.size(), 9u);
    EXPECT_EQ(fills[0].color, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(fills[4].color, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(fills[8].rect, (Rect{2, 2, 8, 8}));
    EXPECT_EQ(fills[8].color, GetSysColor(COLOR_BTNFACE));
}

TEST(RecordingDc, TextMetricFollowsTheFontHeightAtAnyMapping) {
    RecordingDc dc(RecordingDc::Printer(600, 1000, 1000));
    dc.SetMapMode(MM_LOMETRIC);
    // A height of -36 units is 36 * 600 / 254 = 85.04, so 85 pixels.
    dc.SelectObject(MakeFont(-36, FW_NORMAL, "Times New Roman")); // 85 pixels
    TextMetric tm;
    dc.GetTextMetrics(&tm);
    // The metrics come back in logical units: the height is the font's 36 and the average width
    // half of it.
    EXPECT_EQ(tm.height, 36);
    EXPECT_EQ(tm.aveCharWidth, 18);
    // A character is 43 pixels, half of 85 rounded, so three make 129, and 129 * 254 / 600 = 54.6
    // rounds to 55 units.
    EXPECT_EQ(dc.GetTextExtent("Q-s").cx, 55); // 3 x 43 pixels
    dc.TextOut(0, 0, "Q-s");
    // The log gives the text's box in device pixels, not in logical units.
    EXPECT_THAT(dc.Log().back(), HasSubstr("w=129 h=85"));
}

// The runs carry what the log line shows, a quote in the text included, and go with the log.
TEST(RecordingDc, TextRunsFollowTheLog) {
    struct Case {
        const char* what;
        unsigned options;
        Rect rect;
        const char* text;
        std::optional<Rect> clip;
        bool cut;
    };
    const Case cases[] = {
        {"plain", 0, {}, "abc", std::nullopt, false},
        {"a quote inside", 0, {}, "12\" w=3", std::nullopt, false},
        {"clipped, whole", ETO_CLIPPED, {0, 0, 100, 40}, "abc", Rect{0, 0, 100, 40}, false},
        {"clipped, cut", ETO_CLIPPED, {0, 0, 20, 10}, "abc", Rect{0, 0, 20, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDc dc;
        dc.SetTextColor(RGB(0, 128, 0));
        // The rectangle is passed only with options, so the plain cases show that a null rectangle
        // leaves the run without a clip.
        dc.ExtTextOut(5, 6, c.options, c.options == 0 ? nullptr : &c.rect, c.text);
        ASSERT_EQ(dc.TextRuns().size(), 1u);
        const RecordingDc::TextRun& run = dc.TextRuns()[0];
        EXPECT_EQ(run.text, c.text);
        EXPECT_THAT(dc.Texts(), ElementsAre(c.text));
        // The expected prefix quotes the text as it is, so the case with an embedded quote checks
        // that nothing is escaped.
        const std::string at = "Text (5,6) \"" + std::string(c.text) +
                               "\" w=" + std::to_string(run.width) +
                               " h=" + std::to_string(run.height) + " color=#008000";
        // rfind at position 0 matches only a prefix, leaving whatever the line holds after the
        // colour unchecked.
        EXPECT_EQ(dc.Log().back().rfind(at, 0), 0u) << dc.Log().back();
        // With no font selected a cell is 8 pixels a character and 16 high: "abc" at (5, 6) gives
        // {5, 6, 29, 22}.
        EXPECT_EQ(run.Cell(), (Rect{5, 6, 5 + 8 * int(std::strlen(c.text)), 22}));
        EXPECT_EQ(run.color, RGB(0, 128, 0));
        EXPECT_EQ(run.clip, c.clip);
        EXPECT_EQ(run.Cut(), c.cut);
        // A cut run shows its cell clipped: {5, 6, 29, 22} within {0, 0, 20, 10} leaves {5, 6, 20,
        // 10}; the 100 by 40 clip of the whole case holds the cell, so nothing is cut.
        EXPECT_EQ(run.Shown(), c.cut ? (Rect{5, 6, 20, 10}) : run.Cell());
        // Clearing the log drops the runs too, so runs and log lines stay in step.
        dc.ClearLog();
        EXPECT_TRUE(dc.TextRuns().empty());
    }
}

TEST(SysColors, ClassicSchemeValues) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_3DLIGHT), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // Indexes outside the table give 0 rather than failing.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(99), 0u);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    // RGB puts red in the low byte and blue in the third.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}

} // namespace
} // namespace kpx
