// Curve boxes on printed pages, the curve sections of the report, export names and sizes.
#include "curves/print_placement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kpx {
namespace {

using ::testing::ElementsAre;

// The default page setup, turned to landscape by swapping paper width and height; the margins and
// row height stay the same, so the hand-checked numbers below rest on those defaults.
PAGE_SETUP A4(bool landscape) {
    PAGE_SETUP p;
    if (landscape)
        std::swap(p.paperWidth, p.paperHeight);
    return p;
}

// Only the layout and aspect are set. Every other option keeps its default, and that matters: the
// default header height decides the top of the area, as the shorter-header case in the first test
// shows.
PRINT_OPTIONS Options(int layout, int aspect) {
    PRINT_OPTIONS o;
    o.curveLayout = layout;
    o.curveAspect = aspect;
    return o;
}

// The area inside the margins and under the header, y down.
Rect Area(const PAGE_SETUP& p, const PRINT_OPTIONS& o) {
    // The top edge is pushed down by the header rows times the row height. This rect is y-down,
    // while CurvePrintRect returns y negated.
    return {p.marginLeft, p.marginTop + CurvePageHeaderRows(o) * p.rowHeight,
            p.paperWidth - p.marginRight, p.paperHeight - p.marginBottom};
}

// The box sits inside the area inset by 10 on the left, top and bottom and 20 on the right. Aspect
// 0 is 3 high by 2 wide. Full page: the inset is 1570 wide by 2310 high, so the height limits the
// width to 2310 / 1.5 = 1540, centred at 1045 as 275..1815.
TEST(CurvePrintRect, HandCheckedBoxesOnA4Portrait) {
    const PAGE_SETUP page = A4(false);
    // Area 250..1850 × 490..2820; inset 260..1830 × 500..2810.
    EXPECT_EQ(CurvePrintRect(page, Options(0, 0), kQsViewId), (Rect{275, -500, 1815, -2810}));
    // Square: 1570 by 1570, centred in the 2310 inset height. The top is 500 + (2310 − 1570) / 2 =
    // 870 and the bottom is 2440.
    EXPECT_EQ(CurvePrintRect(page, Options(0, 1), kQsViewId), (Rect{260, -870, 1830, -2440}));
    // Upper-left quarter: 250..1050 × 490..1655, 3 : 2 limited by the height.
    EXPECT_EQ(CurvePrintRect(page, Options(3, 0), kQsViewId), (Rect{264, -500, 1026, -1644}));
    // With simpleSummary 0 the header has fewer rows. The inset becomes centred at 1595, and a
    // 1570-wide box 2355 high then spans 417.5..2772.5, rounded to 418 and 2772.
    PRINT_OPTIONS two = Options(0, 0);
    two.simpleSummary = 0;
    // A shorter header: 3 : 2 is then limited by the width (1570 × 2355), centred at 1595.
    EXPECT_EQ(CurvePrintRect(page, two, kQsViewId), (Rect{260, -418, 1830, -2772}));
}

// This checks both orientations, layouts 0 to 4, both aspects and all three views. Each box keeps
// the insets and its shape. Curves placed on one page must not overlap.
TEST(CurvePrintRect, EveryLayoutAndAspectKeepsItsShapeInsideItsPart) {
    for (const bool landscape : {false, true}) {
        for (int layout = 0; layout <= 4; ++layout) {
            for (const int aspect : {0, 1}) {
                const PAGE_SETUP page = A4(landscape);
                const PRINT_OPTIONS o = Options(layout, aspect);
                const Rect area = Area(page, o);
                std::vector<Rect> boxes;
                for (const int view : {kQsViewId, kSlgtViewId, kSlgQViewId}) {
                    const Rect r = CurvePrintRect(page, o, view);
                    // CurvePrintRect gives y negated, so the signs are flipped to compare with the
                    // y-down area.
                    const Rect down{r.left, -r.top, r.right, -r.bottom};
                    SCOPED_TRACE(testing::Message()
                                 << "landscape " << landscape << " layout " << layout << " aspect "
                                 << aspect << " view " << view);
                    EXPECT_GE(down.left, area.left + 10);
                    EXPECT_LE(down.right, area.right - 20);
                    EXPECT_GE(down.top, area.top + 10);
                    EXPECT_LE(down.bottom, area.bottom - 10);
                    // The height over the width: 1.5 for aspect 0 and 1.0 for aspect 1, within a
                    // hundredth to allow for rounding to whole units.
                    const double shape = static_cast<double>(down.Height()) / down.Width();
                    EXPECT_NEAR(shape, aspect == 1 ? 1.0 : 1.5, 0.01);
                    boxes.push_back(down);
                }
                // Curves that share a page do not overlap.
                auto apart = [](const Rect& a, const Rect& b) {
                    // Two boxes are apart when one lies wholly to a side of the other or wholly
                    // above or below it; touching edges count as apart.
                    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                           b.bottom <= a.top;
                };
                // Layout 1 shares a page between Q-s and s-lgt, layout 2 between s-lgt and s-lgQ,
                // and layout 3 among all three. This matches the CurveStartsPage table below;
                // layout 0 shares no page.
                if (layout == 1) {
                    EXPECT_TRUE(apart(boxes[0], boxes[1]));
                }
                if (layout == 2) {
                    EXPECT_TRUE(apart(boxes[1], boxes[2]));
                }
                if (layout == 3) {
                    EXPECT_TRUE(apart(boxes[0], boxes[1]));
                    EXPECT_TRUE(apart(boxes[0], boxes[2]));
                    EXPECT_TRUE(apart(boxes[1], boxes[2]));
                }
            }
        }
    }
}

TEST(CurvePrintRect, PartsFollowTheOrientation) {
    // Portrait layout 3: Q-s top-left, s-lgt top-right, s-lgQ bottom-left.
    const PAGE_SETUP portrait = A4(false);
    const Rect qs = CurvePrintRect(portrait, Options(3, 0), kQsViewId);
    const Rect lgt = CurvePrintRect(portrait, Options(3, 0), kSlgtViewId);
    const Rect lgq = CurvePrintRect(portrait, Options(3, 0), kSlgQViewId);
    EXPECT_LT(qs.right, lgt.left);
    EXPECT_EQ(qs.top, lgt.top);
    EXPECT_GT(qs.bottom, lgq.top);
    EXPECT_EQ(qs.left, lgq.left);
    // Landscape layout 1: Q-s left half, s-lgt right half, s-lgQ the whole area.
    const PAGE_SETUP landscape = A4(true);
    const Rect left = CurvePrintRect(landscape, Options(1, 1), kQsViewId);
    const Rect right = CurvePrintRect(landscape, Options(1, 1), kSlgtViewId);
    EXPECT_LT(left.right, 1485);
    EXPECT_GT(right.left, 1485);
    EXPECT_EQ(left.top, right.top);
    // Landscape layout 3: three thirds side by side.
    const Rect t0 = CurvePrintRect(landscape, Options(3, 0), kQsViewId);
    const Rect t1 = CurvePrintRect(landscape, Options(3, 0), kSlgtViewId);
    const Rect t2 = CurvePrintRect(landscape, Options(3, 0), kSlgQViewId);
    EXPECT_LT(t0.right, t1.left);
    EXPECT_LT(t1.right, t2.left);
}

TEST(CurveSections, WhichCurvesOpenAndFillEachPage) {
    // In these cases the views are listed as Q-s, s-lgt, s-lgQ, and a section or layout number
    // outside those expected yields a count of 0.
    EXPECT_THAT(CurvesOfSection(6, 3).views, ElementsAre(kQsViewId, kSlgtViewId, kSlgQViewId));
    EXPECT_EQ(CurvesOfSection(6, 1).count, 2);
    EXPECT_EQ(CurvesOfSection(7, 2).count, 2);
    EXPECT_EQ(CurvesOfSection(7, 2).views[1], kSlgQViewId);
    EXPECT_EQ(CurvesOfSection(8, 1).views[0], kSlgQViewId);
    EXPECT_EQ(CurvesOfSection(7, 3).count, 0);
    EXPECT_EQ(CurvesOfSection(6, 9).count, 0);
    EXPECT_EQ(CurvesOfSection(2, 0).count, 0);
    // Q-s opens a new page under every layout.
    for (int layout = 0; layout <= 3; ++layout)
        EXPECT_TRUE(CurveStartsPage(kQsViewId, layout));
    // s-lgQ opens a page in layouts 0 and 1, and s-lgt in layouts 0 and 2. Layout 3 keeps both on
    // the page Q-s opened.
    EXPECT_THAT(
        (std::vector<bool>{CurveStartsPage(kSlgQViewId, 0), CurveStartsPage(kSlgQViewId, 1),
                           CurveStartsPage(kSlgQViewId, 2), CurveStartsPage(kSlgQViewId, 3),
                           CurveStartsPage(kSlgtViewId, 0), CurveStartsPage(kSlgtViewId, 1),
                           CurveStartsPage(kSlgtViewId, 2), CurveStartsPage(kSlgtViewId, 3)}),
        ElementsAre(true, true, false, false, true, false, true, false));
}

// The last dot of the file name is cut together with what follows it. A dot in a folder name
// stays, and a name with no extension keeps its whole text before the suffix and ".WMF" are added.
TEST(ExportName, OnlyTheFileNamesExtensionIsCut) {
    struct Case {
        const char* path;
        int view;
        const char* name;
    };
    const Case cases[] = {
        {"D:\\data\\P1.KPX", kQsViewId, "D:\\data\\P1_Qs.WMF"},
        {"D:\\data\\P1.KPX", kSlgtViewId, "D:\\data\\P1_slgt.WMF"},
        {"/home/u/tests.2024/P7", kSlgQViewId, "/home/u/tests.2024/P7_slgQ.WMF"},
        {"/home/u/a.b.KPX2", kQsViewId, "/home/u/a.b_Qs.WMF"},
        {"新文件.KPX", kQsViewId, "新文件_Qs.WMF"},
        {"无标题", kQsViewId, "无标题_Qs.WMF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportFileName(c.path, ExportSuffix(c.view)), c.name);
}

// With the base 1000 by 1000, the height is always 2000 and the width is 2000 divided by the
// factor: 1.5 gives 1333 after truncation and 0.5 gives 4000. A zero or negative factor falls back
// to a square. zoomY is −2 in every case.
TEST(ExportName, PictureSizeFollowsTheAspect) {
    struct Case {
        double factor;
        int width, height;
    };
    const Case cases[] = {{1.5, 1333, 2000},
                          {1.0, 2000, 2000},
                          {0.5, 4000, 2000},
                          {0.0, 2000, 2000},
                          {-1.0, 2000, 2000}};
    for (const Case& c : cases) {
        const PictureScale p = ExportPictureScale(c.factor, 1000, 1000);
        EXPECT_EQ(p.width, c.width) << c.factor;
        EXPECT_EQ(p.height, c.height) << c.factor;
        EXPECT_EQ(p.zoomY, -2.0);
    }
}

} // namespace
} // namespace kpx
