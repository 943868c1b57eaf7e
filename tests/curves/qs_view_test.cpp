// The Q-s view drawn through a recording Dc: points, axes, labels, marks, empty and large tests.
#include "curves/qs_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/recording_dc.h"
#include "tests/curves/curve_rig.h"

namespace kpx {
namespace {

using test::CountLines;
using test::CurveGrade;
using test::FillTest;
using test::FourGrades;
using ::testing::Contains;
using ::testing::Not;

using QsViewTest = test::CurveViewTest<CQ_s>;

// With the loads labelled 0 to 800, x runs from 150 at the origin to 900, which is 750 units for
// 800 kN. So 400 kN lands at 525, and 600 kN at 712.5, kept as 712.
TEST_F(QsViewTest, PointsSitOnTheLoadAndDisplacementScales) {
    FillTest(rig.doc, FourGrades());
    rig.doc.GetGraphSettings().displayScale = 1.0;
    Paint();
    ASSERT_EQ(view.PreparedCount(), 4);
    const int xs[] = {150, 525, 712, 900};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.PointOf(i).x, xs[i]) << i;
    // Up to 8 mm: range 10 from 0, 75 units a millimetre, downwards from the origin at −150.
    EXPECT_EQ(view.Axis(), (DisplacementAxis{0.0, 10.0}));
    // At 75 units a millimetre, 112 units is just under 1.5 mm. The last point's 600 units are its
    // 8 mm.
    EXPECT_EQ(view.PointOf(1).y, -150 - 112);
    EXPECT_EQ(view.PointOf(3).y, -150 - 600);
    EXPECT_EQ(view.MaxLoad(), 800);
}

// The displacement labels are six characters wide with two decimals, so the point sits at index 3
// for both "  0.00" and " 10.00". A range of 10 gives the labels 0 to 10, eleven in all.
TEST_F(QsViewTest, AxesTitleAndLabelsAreDrawnWithoutCoveringAnything) {
    FillTest(rig.doc, FourGrades());
    const auto dc = Paint();
    const std::vector<std::string> texts = dc->Texts();
    for (const char* t :
         {"0", "400", "600", "800", "Q (kN)", "s (mm)", "Q-s", "曲线", "  0.00", " 10.00"})
        EXPECT_THAT(texts, Contains(t)) << t;
    // Eleven displacement labels, one per labelled division.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.size() == 6 && t[3] == '.'; }),
              11);
    // The background is the one fill: nothing is painted over in the background colour.
    EXPECT_EQ(CountLines(*dc, "Fill "), 1);
    // There is one ellipse per prepared point.
    EXPECT_EQ(CountLines(*dc, "Ellipse"), 4);
}

// loadUnit 1 renames the load to p in kPa, and testDirection 2 then switches the names to U and δ,
// keeping kPa.
TEST_F(QsViewTest, KpaAndUpliftChangeTheNames) {
    FillTest(rig.doc, FourGrades());
    rig.doc.GetProjectInfo().loadUnit = 1;
    std::vector<std::string> texts = Paint()->Texts();
    EXPECT_THAT(texts, Contains("p-s"));
    EXPECT_THAT(texts, Contains("p (kPa)"));
    rig.doc.GetProjectInfo().testDirection = 2;
    texts = Paint()->Texts();
    EXPECT_THAT(texts, Contains("U-δ"));
    EXPECT_THAT(texts, Contains("U (kPa)"));
    EXPECT_THAT(texts, Contains("δ(mm)"));
    // Mirrored: the load axis lies below the title band, near the bottom.
    EXPECT_LT(view.Layout().origin.y, view.Layout().yDataEnd.y);
}

// With no grades, only the two title texts are drawn, in this order, over the background fill. No
// axis or grid line appears.
TEST_F(QsViewTest, AnEmptyTestDrawsBackgroundAndTitleOnly) {
    rig.doc.GetTestData().DeleteAllGrades();
    const auto dc = Paint();
    EXPECT_THAT(dc->Texts(), ::testing::ElementsAre("曲线", "Q-s"));
    EXPECT_EQ(CountLines(*dc, "Fill "), 1);
    EXPECT_EQ(CountLines(*dc, "Line"), 0);
}

// The 120 grades carry loads 0 to 1190. Only grades 0 to 98 (up to 980 kN) are prepared and drawn,
// yet the load scale still reaches the last grade's 1190.
TEST_F(QsViewTest, OnlyTheFirst99GradesArePreparedAndLabelled) {
    std::vector<CurveGrade> grades;
    for (int g = 0; g < 120; ++g)
        grades.push_back({1, g * 10, g * 0.1});
    FillTest(rig.doc, grades);
    const auto dc = Paint();
    EXPECT_EQ(view.PreparedCount(), 99);
    EXPECT_EQ(CountLines(*dc, "Ellipse"), 99);
    // The full scale (1190) is labelled at the end; no label comes from beyond grade 98.
    const std::vector<std::string> texts = dc->Texts();
    EXPECT_THAT(texts, Contains("1190"));
    // A "1000" label could only come from grade 100, which lies beyond the prepared points.
    EXPECT_THAT(texts, Not(Contains("1000")));
}

// Manual axes are used when they make sense. A load maximum of 1600 with settlement −2 to 20 gives
// an axis starting at −2 with a range of 22.
TEST_F(QsViewTest, UnusableManualAxesFallBackToTheAutomaticScale) {
    FillTest(rig.doc, FourGrades());
    PROJECT_INFO& p = rig.doc.GetProjectInfo();
    p.manualAxes = 1;
    p.loadAxisMax = 1600;
    p.settleAxisMin = -2.0;
    p.settleAxisMax = 20.0;
    Paint();
    EXPECT_EQ(view.MaxLoad(), 1600);
    EXPECT_EQ(view.Axis(), (DisplacementAxis{-2.0, 22.0}));
    // Each broken setting on its own makes the view fall back to the automatic 800 kN and 0..10
    // mm: a zero load maximum, a settlement maximum below the minimum, or an infinite maximum.
    for (const auto& broken : {std::pair{0, 20.0}, std::pair{1600, -2.0},
                               std::pair{1600, std::numeric_limits<double>::infinity()}}) {
        p.loadAxisMax = broken.first;
        p.settleAxisMax = broken.second;
        Paint();
        EXPECT_EQ(view.MaxLoad(), 800);
        EXPECT_EQ(view.Axis(), (DisplacementAxis{0.0, 10.0}));
    }
}

// Averages of ±1e300 must still give a positive, finite axis, and all three points are still
// drawn.
TEST_F(QsViewTest, DamagedAveragesStillDrawAFiniteScale) {
    FillTest(rig.doc, {{1, 0, 0.0}, {1, 400, 1.0e300}, {1, 800, -1.0e300}});
    const auto dc = Paint();
    EXPECT_GT(view.Axis().range, 0.0);
    EXPECT_TRUE(std::isfinite(view.Axis().start));
    EXPECT_EQ(CountLines(*dc, "Ellipse"), 3);
}

// Symbol style 2 labels a mark with its load and settlement. The mark at 5000 kN lies past the 800
// kN scale, so neither it nor its label is drawn.
TEST_F(QsViewTest, MarksWithSymbolsAndMarksOutsideThePlot) {
    FillTest(rig.doc, FourGrades());
    rig.doc.GetGraphSettings().style.markSymbol = 2;
    rig.doc.AddMark(600, 3.0);
    rig.doc.AddMark(5000, 3.0); // beyond the load scale: not drawn
    const std::vector<std::string> texts = Paint()->Texts();
    EXPECT_THAT(texts, Contains(" =  600 kN"));
    EXPECT_THAT(texts, Contains("  =  3.00 mm"));
    EXPECT_THAT(texts, Contains(" f"));
    EXPECT_THAT(texts, Contains("sp, k"));
    EXPECT_THAT(texts, Contains("s"));
    EXPECT_THAT(texts, Not(Contains(" = 5000 kN")));
}

// Before any display scale is set here, the view stretches to the 900 by 450 client, and the
// scroll range it records is empty. A display scale of 2 then sets a range of 756 by 756.
TEST_F(QsViewTest, FitToWindowStretchesAndAScaleSetsTheScrollRange) {
    FillTest(rig.doc, FourGrades());
    window.client = {0, 0, 900, 450};
    Paint();
    // 900 px is 2381 units across, 450 px 1191 down.
    EXPECT_NEAR(view.ZoomX(), 2.381, 0.001);
    EXPECT_NEAR(view.ZoomY(), -1.191, 0.001);
    view.RecalcScrollSizes();
    EXPECT_EQ(window.scrollSizes.back(), (Size{0, 0}));
    rig.doc.GetGraphSettings().displayScale = 2.0;
    view.RecalcScrollSizes();
    EXPECT_EQ(window.scrollSizes.back(), (Size{756, 756}));
}

} // namespace
} // namespace kpx
