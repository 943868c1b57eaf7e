// The mark, coordinates, export and channel dialogs' values and checks, without windows.
#include "curves/channel_setup_values.h"
#include "curves/coord_dialog_values.h"
#include "curves/export_dialog_values.h"
#include "curves/marked_dialog_values.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "record/tarn_doc.h"
#include "tests/record/grade_rows.h"

namespace kpx {
namespace {

using test::Grades;

// Loads 0, 100, 200 with settlements 0.00, 1.00, 3.00, then one unloading grade.
CTestData Curve() {
    // The first field separates loading grades (1) from unloading ones (0).
    return Grades({{1, 0, 0.0}, {1, 100, 1.0}, {1, 200, 3.0}, {0, 100, 2.5}});
}

TEST(MarkInterpolation, ByLoadSettlementAndRatio) {
    const LoadingCurve c = LoadingCurve::Of(Curve());
    ASSERT_EQ(c.loads.size(), 3u); // the unloading grade takes no part

    // 150 is halfway from 100 to 200, so s = 1.0 + 0.5 × 2.0 = 2.0, and 2.0 / 150 = 0.01333 is
    // kept to three decimals as 0.013.
    MarkPoint p = MarkAtLoad(c, 150);
    EXPECT_TRUE(p.found);
    EXPECT_DOUBLE_EQ(p.settlement, 2.0);
    EXPECT_DOUBLE_EQ(p.ratio, 0.013);
    p = MarkAtLoad(c, 0);
    EXPECT_TRUE(p.found);
    EXPECT_DOUBLE_EQ(p.ratio, 0.0); // no division by a zero load
    // 250 is past the largest load, 200, so nothing is extrapolated.
    EXPECT_FALSE(MarkAtLoad(c, 250).found);

    // 2.5 lies three quarters of the way from 1.0 to 3.0, which gives load 100 + 75 = 175 and
    // ratio 2.5 / 175 = 0.0143, kept as 0.014.
    p = MarkAtSettlement(c, 2.5);
    EXPECT_TRUE(p.found);
    EXPECT_EQ(p.load, 175);
    EXPECT_DOUBLE_EQ(p.ratio, 0.014);
    EXPECT_FALSE(MarkAtSettlement(c, 3.5).found);

    // From the top pair down: s from 3.00 in steps of 0.01 until s / q rounds to 0.013.
    p = MarkAtRatio(c, 0.013);
    EXPECT_TRUE(p.found);
    // The search stops once s / q rounds to the target, so the quotient itself may be off by up to
    // half a thousandth.
    EXPECT_NEAR(p.settlement / p.load, 0.013, 0.0005);
    // s / q is 0.010 at load 100 and 0.015 at 200, so 0.013 is met on the top pair.
    EXPECT_GE(p.load, 100);
    EXPECT_LE(p.load, 200);
    EXPECT_FALSE(MarkAtRatio(c, 5.0).found);
}

TEST(MarkInterpolation, RatioSearchSkipsZeroLoadsAndStaysBounded) {
    // The first pair passes through load 0 at s = 0: no division by it.
    LoadingCurve c{{0, 100}, {0.0, 1.0}};
    // Here s = q / 100, so every point with a nonzero load has ratio 0.01.
    EXPECT_TRUE(MarkAtRatio(c, 0.01).found);
    // A damaged curve with a settlement of a billion mm ends quickly without a point.
    c = {{0, 100, 200}, {0.0, 1.0e9, -1.0e9}};
    // Steps of 0.01 mm through a billion millimetres would number about 1e11; the five seconds
    // check that the search gives up long before that.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(MarkAtRatio(c, 0.123).found);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(MarkedDialog, TypingComputesOnlyFromNumbersAndFreeMarksAreChecked) {
    const CTestData data = Curve();
    MarkedDialogValues v(data);
    EXPECT_TRUE(v.LoadTyped("150"));
    EXPECT_TRUE(v.valid);
    // The text is six characters wide with two decimals, so 2.0 shows as "  2.00".
    EXPECT_EQ(v.SettlementText(), "  2.00");
    EXPECT_EQ(v.RatioText(), "0.013");
    // Half typed: nothing is computed, the last point stays.
    for (const char* text : {"", "-", " "})
        EXPECT_FALSE(v.LoadTyped(text));
    EXPECT_EQ(v.load, 150);
    EXPECT_TRUE(v.valid);

    EXPECT_TRUE(v.LoadTyped("0"));
    EXPECT_EQ(v.RatioText(), "0.000");
    // 300 parses, so the call succeeds, but it is past the largest load: the point turns invalid,
    // shows a zero settlement and OK refuses it.
    EXPECT_TRUE(v.LoadTyped("300"));
    EXPECT_FALSE(v.valid);
    EXPECT_EQ(v.SettlementText(), "  0.00");
    EXPECT_FALSE(v.CheckOnOk());

    EXPECT_TRUE(v.SettlementTyped("2.5"));
    EXPECT_EQ(v.LoadText(), "175");
    EXPECT_EQ(v.RatioText(), "0.014");

    // A free mark is typed, not interpolated, and OK only checks the ranges: loads up to 200 and
    // settlements 0.00 to 3.00, with 3.0 itself accepted.
    v.markType = kMarkFree;
    v.load = 180;
    v.settlement = 3.0;
    EXPECT_TRUE(v.CheckOnOk());
    v.settlement = -0.01; // below the smallest average
    EXPECT_FALSE(v.CheckOnOk());
    v.settlement = 1.0;
    v.load = 201; // above the largest load
    EXPECT_FALSE(v.CheckOnOk());

    // By ratio, only the ratio edit is open, and the free mark opens the other two instead.
    const auto e = MarkedDialogValues::EnabledEdits(kMarkByRatio);
    EXPECT_FALSE(e.load);
    EXPECT_FALSE(e.settlement);
    EXPECT_TRUE(e.ratio);
    const auto f = MarkedDialogValues::EnabledEdits(kMarkFree);
    EXPECT_TRUE(f.load && f.settlement && !f.ratio);
}

TEST(CoordDialog, RefusalsOfEachLimitAndOnOk) {
    // The data span loads 0 to 600 and settlements -0.5 to 8.7.
    const CTestData data = Grades({{1, 0, -0.5}, {1, 600, 8.7}});
    const DataExtremes e = DataExtremes::Of(data);
    CoordValues v;
    v.axisMode = kAxisManual;
    v.xMax = 500;
    v.yMax = 10.0;
    v.yMin = -1.0;
    // 500 would cut off load 600, and the field check and the OK check give the same message.
    EXPECT_EQ(CheckCoordField(kCoordXMax, v, e), kCoordXMaxBelowLoad);
    EXPECT_EQ(CheckCoordOnOk(v, e).message, kCoordXMaxBelowLoad);
    // A limit equal to the largest load passes; only limits strictly below it are refused.
    v.xMax = 600;
    EXPECT_TRUE(CheckCoordField(kCoordXMax, v, e).empty());
    v.yMax = 8.0;
    EXPECT_EQ(CheckCoordField(kCoordYMax, v, e), kCoordYMaxBelowData);
    v.yMax = 10.0;
    v.yMin = 0.0;
    EXPECT_EQ(CheckCoordField(kCoordYMin, v, e), kCoordYMinAboveData);
    const CoordRefusal r = CheckCoordOnOk(v, e);
    EXPECT_EQ(r.message, kCoordYMinAboveData);
    EXPECT_EQ(r.field, kCoordYMin);
    v.yMin = -1.0;
    EXPECT_TRUE(CheckCoordOnOk(v, e).message.empty());

    // Limits that pass the data checks but cannot scale a curve.
    const DataExtremes empty;
    CoordValues flat;
    flat.axisMode = kAxisManual;
    // Default values and extremes give the data checks nothing to refuse. The scaling checks then
    // refuse a load limit that is not positive, and, once it is 100, settlement limits whose
    // maximum is not above their minimum.
    EXPECT_EQ(CheckCoordOnOk(flat, empty).message, kCoordXMaxNotPositive);
    flat.xMax = 100;
    EXPECT_EQ(CheckCoordOnOk(flat, empty).message, kCoordYMaxNotAboveMin);
    // Automatic axes check nothing.
    flat.axisMode = kAxisAuto;
    flat.xMax = -5;
    EXPECT_TRUE(CheckCoordOnOk(flat, e).message.empty());
}

TEST(CoordDialog, DirectionPresetOnlyForUpliftAndWrittenOnlyWhenChanged) {
    // Of these four directions, only 2 presets upward.
    for (const int direction : {0, 1, 2, 7}) {
        CTarnDoc doc;
        doc.GetProjectInfo().testDirection = direction;
        doc.m_TestHeader.testDirection = direction;
        const CoordValues preset = CoordPresets(doc, 800, 10.0, 0.0, false);
        EXPECT_EQ(preset.yDirection, direction == 2 ? kYUp : kYDown) << direction;
        EXPECT_EQ(preset.unit, "kN");
        // Only the axis mode and the load limit change, so the direction is not rewritten, not
        // even 7, which showed as downward.
        CoordValues accepted = preset;
        accepted.axisMode = kAxisManual;
        accepted.xMax = 1000;
        ApplyCoordinates(doc, accepted, preset);
        // Unchanged: the direction stays whatever it was, in both records.
        EXPECT_EQ(doc.GetProjectInfo().testDirection, direction);
        EXPECT_EQ(doc.m_TestHeader.testDirection, direction);
        EXPECT_EQ(doc.GetProjectInfo().manualAxes, 1);
        EXPECT_EQ(doc.m_TestHeader.loadAxisMax, 1000);
        EXPECT_EQ(doc.m_TestHeader.settleAxisMax, 10.0);
    }
    CTarnDoc doc;
    const CoordValues preset = CoordPresets(doc, 800, 10.0, 0.0, true);
    EXPECT_EQ(preset.unit, "kPa");
    CoordValues up = preset;
    // Upward differs from the preset, so 2 goes into both records.
    up.yDirection = kYUp;
    ApplyCoordinates(doc, up, preset);
    EXPECT_EQ(doc.GetProjectInfo().testDirection, 2);
    EXPECT_EQ(doc.m_TestHeader.testDirection, 2);
    EXPECT_EQ(doc.m_TestHeader.manualAxes, 0);
}

TEST(ExportDialog, SpinArrowsStepByTenWithinTheRange) {
    struct Case {
        unsigned ratio;
        int delta;
        unsigned after;
    };
    // The position is ratio / 10, truncated, moved by delta, times ten and held within 10 to 1000.
    // 155 sits at 15, giving 160 up and 140 down, and 990 moved up 5 steps stops at 1000.
    const Case cases[] = {{150, 1, 160}, {150, -1, 140}, {1000, 1, 1000}, {10, -1, 10},
                          {155, 1, 160}, {155, -1, 140}, {15, -1, 10},    {990, 5, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(ExportRatioAfterSpin(c.ratio, c.delta), c.after) << c.ratio << " " << c.delta;
    EXPECT_EQ(ExportSpinPosition(155), 15);
    EXPECT_EQ(ExportSpinPosition(1000), 100);
    EXPECT_DOUBLE_EQ(ExportFactor(150), 1.5);
}

TEST(ChannelSetup, RowsAndWhatOkWrites) {
    PROJECT_INFO info;
    info.channelUse[0] = 1;
    info.channelUse[1] = 2;
    info.channelUse[2] = 9; // damaged: shown as unused
    info.averaged[0] = info.averaged[3] = 1;
    std::strcpy(info.anchorPileNo[1], "A1");
    // Index 14 has no row, so ApplyChannelRows must leave it alone.
    info.channelUse[14] = 2;
    auto rows = ChannelRowsOf(info);
    EXPECT_EQ(rows[1].use, 2);
    EXPECT_EQ(rows[1].anchor, "A1");
    EXPECT_EQ(rows[2].use, 0);
    EXPECT_TRUE(AnchorEditable(rows[1].use));
    EXPECT_FALSE(AnchorEditable(rows[0].use));

    // An unused channel loses its averaged flag on OK.
    rows[0].use = 0;
    rows[3].use = 0;
    rows[1].anchor = "锚桩一二三四五六七"; // 18 GBK bytes
    ApplyChannelRows(info, rows);
    EXPECT_EQ(info.averaged[0], 0);
    EXPECT_EQ(info.averaged[3], 0);
    EXPECT_EQ(info.channelUse[14], 2);                 // beyond the twelve rows
    EXPECT_EQ(std::strlen(info.anchorPileNo[1]), 14u); // 7 characters: no half character
    EXPECT_EQ(ChannelRowsOf(info)[1].anchor, "锚桩一二三四五");
}

} // namespace
} // namespace kpx
