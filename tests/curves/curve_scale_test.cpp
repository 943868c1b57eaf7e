// Axis ranges, point mapping, zoom steps and layout scaling, without a window.
#include "curves/curve_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "record/project_info.h"

namespace kpx {
namespace {

// One row of the automatic-range table: the two averages in, then the axis start and range
// expected back.
struct RangeCase {
    double maxAverage, minAverage;
    double start, range;
};

TEST(CurveScale, AutomaticRangeAndZeroOnALabelledDivision) {
    const RangeCase cases[] = {
        {3.2, 0.0, 0.0, 4},     // whole millimetres below 5
        {10.0, 0.0, 0.0, 10},   // an exact multiple of 5 stays
        {12.3, 0.0, 0.0, 15},   // next multiple of 5
        {0.0, 0.0, 0.0, 1},     // at least 1
        {8.7, -0.5, -1.0, 10},  // zero on the second labelled division
        {0.4, -3.0, -3.2, 4},   // n = 8 is the first that fits
        {0.0, -2.3, -2.3, 3},   // pure heave: no zero adjustment
        {4.9, -0.05, -1.0, 10}, // nothing fits at 5: the range grows by 5
    };
    // The averages are streamed with each failure so that a failing row of the table can be
    // identified.
    for (const RangeCase& c : cases) {
        const DisplacementAxis axis = AutoDisplacementAxis(c.maxAverage, c.minAverage);
        EXPECT_DOUBLE_EQ(axis.start, c.start) << c.maxAverage << " " << c.minAverage;
        EXPECT_DOUBLE_EQ(axis.range, c.range) << c.maxAverage << " " << c.minAverage;
    }
}

// Infinities, NaN and values near the edge of double range must still give an axis that can be
// drawn. Its start and range must be finite, the range must be positive, and the start must not
// lie above zero.
TEST(CurveScale, DamagedAveragesEndTheSearchWithAFiniteAxis) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double pairs[][2] = {{inf, -inf},  {1e300, -1e300}, {nan, nan},
                               {1e18, -3.0}, {2.0, -1e18},    {inf, 0.0}};
    for (const auto& p : pairs) {
        const DisplacementAxis axis = AutoDisplacementAxis(p[0], p[1]);
        EXPECT_TRUE(std::isfinite(axis.start) && std::isfinite(axis.range)) << p[0] << " " << p[1];
        EXPECT_GT(axis.range, 0.0);
        EXPECT_LE(axis.start, 0.0);
    }
}

// A manual axis counts as usable only with a positive load maximum and a settlement minimum
// strictly below its maximum, and both settlement bounds must be finite. Equal bounds, reversed
// bounds, infinity and NaN are all refused.
TEST(CurveScale, ManualAxesAreUsedOnlyWhenTheyCanScale) {
    struct Case {
        int xMax;
        double yMin, yMax;
        bool usable;
    };
    const Case cases[] = {
        {1000, 0.0, 40.0, true},
        {1000, -5.0, 5.0, true},
        {0, 0.0, 40.0, false},
        {-10, 0.0, 40.0, false},
        {1000, 40.0, 40.0, false},
        {1000, 50.0, 40.0, false},
        {1000, 0.0, std::numeric_limits<double>::infinity(), false},
        {1000, std::numeric_limits<double>::quiet_NaN(), 40.0, false},
    };
    for (const Case& c : cases) {
        // manualAxes is switched on in every row, so only the bounds decide the result.
        PROJECT_INFO info;
        info.manualAxes = 1;
        info.loadAxisMax = c.xMax;
        info.settleAxisMin = c.yMin;
        info.settleAxisMax = c.yMax;
        EXPECT_EQ(ManualAxesUsable(info), c.usable) << c.xMax << " " << c.yMin << " " << c.yMax;
    }
}

TEST(CurveScale, LoadsMapToTheAxisInIntegerArithmetic) {
    // Scale 1: origin 150, data end 900, full scale 800.
    const int loads[] = {0, 400, 600, 800};
    const int xs[] = {150, 525, 712, 900};
    // The arguments are the load, a data length of 750 (900 − 150), a full scale of 800 and the
    // origin 150. For 600 the exact position is 150 + 600 × 750 / 800 = 712.5, and integer
    // arithmetic gives 712.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LoadToX(loads[i], 750, 800, 150), xs[i]);
    // Neither a huge load nor a zero full scale overflows or divides by zero.
    EXPECT_GT(LoadToX(2'000'000'000, 30000, 1, 150), 0);
    // A zero full scale gives the origin rather than a division by zero.
    EXPECT_EQ(LoadToX(500, 750, 0, 150), 150);
}

// The axis starts at −1 and spans 10, over a length of −2000 from the origin −400. A settlement of
// 4.0 is 0.5 of the way along, so −400 + 0.5 × −2000 = −1400. DisplacementAtY reverses the same
// mapping.
TEST(CurveScale, SettlementsMapAndReadBackAlongTheAxis) {
    const DisplacementAxis axis{-1.0, 10.0};
    // Screen-like: the axis grows downwards (negative length).
    EXPECT_EQ(SettlementToY(-1.0, axis, -2000, -400), -400);
    EXPECT_EQ(SettlementToY(9.0, axis, -2000, -400), -2400);
    EXPECT_EQ(SettlementToY(4.0, axis, -2000, -400), -1400);
    EXPECT_DOUBLE_EQ(DisplacementAtY(-1400, axis, -2000, -400), 4.0);
    EXPECT_DOUBLE_EQ(DisplacementAtY(-2400, axis, -2000, -400), 9.0);
    // Damaged values stay bounded.
    const int far = SettlementToY(1e300, axis, -2000, -400);
    EXPECT_LT(far, -400);
    EXPECT_GT(far, -(1 << 27));
    // NaN maps to the origin.
    EXPECT_EQ(SettlementToY(std::numeric_limits<double>::quiet_NaN(), axis, -2000, -400), -400);
}

// Each row gives the next table step inwards and outwards, or none. Zoom-in tops out at 8.0 and
// zoom-out bottoms out at 0.5. A factor of 150 or 0.00005 gets no step either way, while 50 and
// 100 still zoom out to 8.
TEST(CurveScale, ZoomStepsUpAndDownTheTable) {
    struct Case {
        double zoom;
        std::optional<double> in, out;
    };
    const Case cases[] = {
        {0.37, 0.5, std::nullopt},
        {0.5, 1.0, std::nullopt},
        {1.2, 1.5, 1.0},
        {1.5, 2.0, 1.0},
        {2.5, 3.0, 2.0},
        {8.0, std::nullopt, 4.0},
        {50.0, std::nullopt, 8.0},
        {100.0, std::nullopt, 8.0},
        {150.0, std::nullopt, std::nullopt},
        {0.00005, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomInStep(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(ZoomOutStep(c.zoom), c.out) << c.zoom;
    }
    // The limits are strict: 7.99 can still zoom in, but 8.0 cannot.
    EXPECT_TRUE(CanZoomIn(7.99));
    EXPECT_FALSE(CanZoomIn(8.0));
    EXPECT_TRUE(CanZoomOut(0.51));
    EXPECT_FALSE(CanZoomOut(0.5));
}

// Positions scale by each axis's own factor: the origin at 150 becomes 300 across and −150 down.
// The point diameter of 15 stays the same under 2.0/−1.0 and under 1.0/−3.0, while the mark font
// grows with the vertical factor, to 90 under −3.0.
TEST(CurveScale, StretchedFitScalesEachAxisAndKeepsPointsRound) {
    CURVE_LAYOUT l;
    CURVE_STYLE s;
    // A window wider than tall: 2.0 across, 1.0 down.
    ScaleCurveLayout(l, 2.0, -1.0, false, false, 1000);
    ScaleCurveStyle(s, 2.0, -1.0, false);
    EXPECT_EQ(l.origin, (Point{300, -150}));
    EXPECT_EQ(l.xDataEnd, (Point{1800, -150}));
    EXPECT_EQ(l.yDataEnd, (Point{300, -900}));
    EXPECT_EQ(l.majorTick, 16);
    EXPECT_EQ(l.labelFontHeight, 30);
    EXPECT_EQ(l.axisLineWidth, 2);
    // The smaller factor sizes the points; the mark font follows the vertical one.
    EXPECT_EQ(s.pointDiameter, 15);
    EXPECT_EQ(s.markFontHeight, 30);
    EXPECT_EQ(s.loadLineWidth, 2);

    CURVE_STYLE tall;
    ScaleCurveStyle(tall, 1.0, -3.0, false);
    EXPECT_EQ(tall.pointDiameter, 15);
    EXPECT_EQ(tall.markFontHeight, 90);
}

// When printing, positions still scale: the origin x is 150 × 1.5 = 225. The label and title fonts
// (30, 60), the line widths (1) and the point diameter (15) stay fixed whatever the factors.
TEST(CurveScale, PrintingKeepsFontsAndWidthsInTenthsOfAMillimetre) {
    CURVE_LAYOUT l;
    CURVE_STYLE s;
    ScaleCurveLayout(l, 1.5, -2.25, true, false, 1000);
    ScaleCurveStyle(s, 1.5, -2.25, true);
    EXPECT_EQ(l.origin, (Point{225, -338})); // 150 × −2.25 − 0.5 = −338.0 truncated
    EXPECT_EQ(l.majorTick, 36);
    EXPECT_EQ(l.labelFontHeight, 30);
    EXPECT_EQ(l.titleFontHeight, 60);
    EXPECT_EQ(l.axisLineWidth, 1);
    EXPECT_EQ(s.pointDiameter, 15);
    EXPECT_EQ(s.loadLineWidth, 1);
}

// For uplift the load axis moves to near the bottom (origin y −950) and the displacement axis
// points upwards to −110. The arrow tip follows that axis end.
TEST(CurveScale, UpliftMirrorsTheAxesUnderTheTitle) {
    CURVE_LAYOUT l;
    ScaleCurveLayout(l, 1.0, -1.0, false, true, 1000);
    // a = −1000 + (−100): the load axis near the bottom, the displacement axis pointing up.
    EXPECT_EQ(l.origin, (Point{150, -950}));
    EXPECT_EQ(l.yAxisEnd, (Point{150, -110}));
    EXPECT_EQ(l.yDataEnd, (Point{150, -200}));
    EXPECT_EQ(l.xAxisEnd, (Point{990, -950}));
    EXPECT_EQ(l.yArrow[2], (Point{150, -110}));
    // The titles are not mirrored.
    EXPECT_EQ(l.suffixRect, (Rect{550, -10, 600, -100}));
}

// Every colour listed must become black, and the background white.
TEST(CurveScale, MonochromeIsBlackOnWhite) {
    CURVE_LAYOUT l;
    CURVE_STYLE s;
    MakeMonochrome(l, s);
    EXPECT_EQ(l.backColor, RGB(255, 255, 255));
    for (COLORREF c : {l.axisColor, l.labelColor, l.titleColor, s.loadColor, s.unloadColor,
                       s.markLineColor, s.pointColor, s.markValueColor})
        EXPECT_EQ(c, RGB(0, 0, 0));
}

} // namespace
} // namespace kpx
