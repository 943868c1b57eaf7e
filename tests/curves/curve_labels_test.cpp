// Load-axis ticks and labels, first-step ticks, the curve texts and wide styled lines.
#include "curves/axis_labels.h"
#include "curves/curve_texts.h"
#include "curves/log_axes.h"
#include "curves/wide_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/recording_dc.h"

namespace kpx {
namespace {

using ::testing::ElementsAre;

// Every character 10 units wide.
int Width(std::string_view text) {
    return static_cast<int>(text.size()) * 10;
}

std::vector<std::string> Texts(const AxisMarks& m) {
    std::vector<std::string> out;
    for (const AxisLabel& l : m.labels)
        out.push_back(l.text);
    return out;
}

constexpr LabelBand kBand{46, 16};

TEST(LoadAxisMarks, EveryGradeTickedAndLabelledWhenThereIsRoom) {
    const GradePoint grades[] = {{150, 0}, {525, 400}, {712, 600}, {900, 800}};
    const AxisMarks m = ChooseLoadAxisMarks(grades, 900, 800, kBand, Width);
    EXPECT_THAT(m.ticks, ElementsAre(525, 712, 900)); // no tick at zero load
    EXPECT_THAT(Texts(m), ElementsAre("0", "400", "600", "800"));
    EXPECT_EQ(m.labels[1].rect, (Rect{510, 46, 540, 16})); // centred on its x
}

TEST(LoadAxisMarks, CrowdedLabelsAreLeftOutAndTheLastTakesThePlaceItOverlaps) {
    // Labels 40 wide, a blank 10: 1050 keeps a blank from 1000; 1075 overlaps it and is left
    // out; 1125 at the data end overlaps 1100, which is taken out rather than painted over.
    const GradePoint grades[] = {{150, 0},    {800, 1000}, {850, 1050},
                                 {870, 1075}, {900, 1100}, {910, 1125}};
    const AxisMarks m = ChooseLoadAxisMarks(grades, 910, 1125, kBand, Width);
    EXPECT_THAT(Texts(m), ElementsAre("0", "1000", "1050", "1125"));
    EXPECT_EQ(m.ticks.size(), 5u);
}

TEST(LoadAxisMarks, LabelsKeepABlankBetweenThem) {
    // "600" ends at 615; "1200" starting within a blank of it would read "6001200".
    struct Case {
        int x1200;
        bool shown;
    };
    for (const Case c : {Case{645, true}, Case{644, false}, Case{636, false}}) {
        SCOPED_TRACE(c.x1200);
        const GradePoint grades[] = {{400, 0}, {600, 600}, {c.x1200, 1200}, {900, 1800}};
        AxisMarks m = ChooseLoadAxisMarks(grades, 900, 1800, kBand, Width);
        EXPECT_EQ(Texts(m).size(), c.shown ? 4u : 3u);
        m = ChooseLogLoadAxisMarks(grades, 900, 1800, kBand, Width); // zero unlabelled
        EXPECT_EQ(Texts(m).size(), c.shown ? 3u : 2u);
        for (std::size_t i = 1; i < m.labels.size(); ++i)
            EXPECT_GE(m.labels[i].rect.left, m.labels[i - 1].rect.right + Width(" "));
    }
}

TEST(LoadAxisMarks, AManualFullScaleIsLabelledAtTheDataEnd) {
    const GradePoint grades[] = {{150, 0}, {337, 400}, {525, 800}};
    AxisMarks m = ChooseLoadAxisMarks(grades, 900, 1600, kBand, Width);
    EXPECT_THAT(Texts(m), ElementsAre("0", "400", "800", "1600"));
    EXPECT_EQ(m.ticks.back(), 900);
    // Crowding the last grade: the full scale replaces it.
    const GradePoint close[] = {{150, 0}, {880, 1500}};
    m = ChooseLoadAxisMarks(close, 900, 1600, kBand, Width);
    EXPECT_THAT(Texts(m), ElementsAre("0", "1600"));
    // No loading grade at all: the full scale alone.
    m = ChooseLoadAxisMarks({}, 900, 1600, kBand, Width);
    EXPECT_THAT(Texts(m), ElementsAre("1600"));
}

TEST(FirstStepTicks, OneOrTwoTicksInsideALongFirstStep) {
    struct Case {
        std::vector<int> loads, xs;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {{0, 400, 600, 800}, {150, 525, 712, 900}, {337}}, // 400 > 300 but not > 500
        {{0, 600, 700}, {150, 793, 900}, {364, 578}},      // 600 > 250
        {{0, 200, 400, 600}, {150, 400, 650, 900}, {}},    // equal steps
        {{0, 400}, {150, 900}, {}},                        // fewer than 3 grades
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstStepTicks(c.loads, c.xs, 150), c.ticks);
}

TEST(CurveTexts, MarkLabelsWithAndWithoutSymbol) {
    MarkTexts t = MakeMarkTexts(1200, 12.34, 0, false);
    EXPECT_EQ(t.load, " 1200 kN");
    EXPECT_EQ(t.settlement, " 12.34 mm");
    EXPECT_FALSE(t.withSymbol);

    t = MakeMarkTexts(1200, 12.34, 2, false);
    EXPECT_EQ(t.symbol, " f");
    EXPECT_EQ(t.subscript, "sp, k");
    EXPECT_EQ(t.load, " = 1200 kN");
    EXPECT_EQ(t.settlement, "  = 12.34 mm");

    t = MakeMarkTexts(300, 4.5, 4, true);
    EXPECT_EQ(t.symbol, " R");
    EXPECT_EQ(t.subscript, "");
    EXPECT_EQ(t.load, " =  300 kPa");
    // An index from a damaged profile reads as no symbol.
    EXPECT_FALSE(MakeMarkTexts(1, 1, 9, false).withSymbol);
}

TEST(CurveTexts, NamesReadoutAndDisplacementLabels) {
    EXPECT_EQ(QsCurveName(false, false), "Q-s");
    EXPECT_EQ(QsCurveName(false, true), "p-s");
    EXPECT_EQ(QsCurveName(true, true), "U-δ");
    EXPECT_EQ(LoadAxisName(true, false), "U (kN)");
    EXPECT_EQ(LoadAxisName(false, true), "p (kPa)");
    EXPECT_EQ(DisplacementAxisName(true), "δ(mm)");
    EXPECT_EQ(LoadReadout(525, 3.456, false), "525kN    3.46mm");
    EXPECT_EQ(LoadReadout(80, -0.5, true), "80kPa   -0.50mm");
    EXPECT_EQ(DisplacementLabel(5, -1.0, 10.0), "  0.00");
    EXPECT_EQ(DisplacementLabel(50, -3.2, 4.0), "  0.80");
}

TEST(WideLine, StyledWideLinesAreParallelStrokes) {
    using S = Stroke;
    // Level and upright lines: width strokes from −h.
    EXPECT_THAT(StyledWideStrokes({0, 10}, {50, 10}, 3),
                ElementsAre(S{{0, 9}, {50, 9}}, S{{0, 10}, {50, 10}}, S{{0, 11}, {50, 11}}));
    EXPECT_THAT(StyledWideStrokes({10, 0}, {10, -40}, 2),
                ElementsAre(S{{9, 0}, {9, -40}}, S{{10, 0}, {10, -40}}));
    // Mostly across: n = 3 × 40 / 50 + 0.5 → 2 strokes, shifted up and across.
    EXPECT_THAT(StyledWideStrokes({0, 0}, {40, 30}, 3),
                ElementsAre(S{{1, -1}, {41, 29}}, S{{0, 0}, {40, 30}}));
    // Mostly down.
    EXPECT_THAT(StyledWideStrokes({0, 0}, {10, -40}, 2),
                ElementsAre(S{{-1, 0}, {9, -40}}, S{{0, 0}, {10, -40}}));
    EXPECT_TRUE(StyledWideStrokes({5, 5}, {5, 5}, 4).empty());
}

TEST(WideLine, SolidPensWidenAndStyledPensGetRoundEnds) {
    RecordingDc dc;
    dc.SelectObject(LogPen{PS_SOLID, 0, RGB(0, 0, 160)});
    dc.MoveTo(10, 10);
    DrawWideLine(dc, 100, 10, 3);
    EXPECT_EQ(dc.GetCurrentPen().width, 0); // the wide pen was taken out again
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{100, 10}));
    ASSERT_EQ(dc.Log().size(), 1u);

    dc.ClearLog();
    dc.SelectObject(LogPen{PS_DOT, 0, 0});
    DrawWideLine(dc, 200, 10, 1); // thin: one line as it is
    EXPECT_EQ(dc.Log().size(), 1u);

    dc.ClearLog();
    DrawWideLine(dc, 300, 10, 3);
    int lines = 0, ellipses = 0;
    for (const std::string& entry : dc.Log()) {
        lines += entry.rfind("Line", 0) == 0;
        ellipses += entry.rfind("Ellipse", 0) == 0;
    }
    EXPECT_EQ(lines, 17 * 3); // dots 3 on, 3 off over 100 pixels, three strokes each
    EXPECT_EQ(ellipses, 2);
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{300, 10}));
    EXPECT_EQ(dc.GetCurrentPen().style, PS_DOT);

    dc.ClearLog();
    DrawWideLine(dc, 300, 10, 3); // zero length: nothing
    EXPECT_TRUE(dc.Log().empty());
}

TEST(WideLine, WideStyledLinesKeepOneDashPhaseAcrossTheirStrokes) {
    RecordingDc dc(RecordingDc::Screen(200, 200));
    dc.EnableCanvas(RGB(255, 255, 255));
    dc.SelectObject(LogPen{PS_DOT, 0, RGB(0, 0, 0)});
    dc.SelectObject(LogBrush{BS_NULL, 0});
    dc.MoveTo(20, 20);
    DrawWideLine(dc, 140, 80, 3);
    // Every stroke is a solid dash; the strokes of one dash start side by side.
    for (const std::string& entry : dc.Log()) {
        if (entry.rfind("Line", 0) == 0) {
            EXPECT_NE(entry.find("pen=solid/1/"), std::string::npos) << entry;
        }
    }
    // Between the dots a gap crosses the whole width: no stroke fills another's gap.
    int gaps = 0;
    for (int x = 30; x < 130; ++x) {
        const int y = 20 + (x - 20) / 2;
        bool anyInk = false;
        for (int dy = -2; dy <= 2; ++dy)
            anyInk = anyInk || dc.Pixel(x, y + dy) == RGB(0, 0, 0);
        gaps += anyInk ? 0 : 1;
    }
    EXPECT_GT(gaps, 10);
}

TEST(WideLine, AWidthWithinOnePixelIsThePensOwnLine) {
    // 0.2 mm at 96 dpi is under a pixel: one dotted line, whatever the direction.
    RecordingDc dc(RecordingDc::Screen(400, 400));
    dc.SetMapMode(MM_LOMETRIC);
    EXPECT_NEAR(DeviceWidth(dc, 2), 2 * 96 / 254.0, 0.01);
    dc.SelectObject(LogPen{PS_DOT, 0, 0});
    for (const Point to : {Point{500, -100}, Point{100, -600}, Point{400, -400}}) {
        dc.ClearLog();
        dc.MoveTo(100, -100);
        DrawWideLine(dc, to.x, to.y, 2);
        ASSERT_EQ(dc.Log().size(), 1u);
        EXPECT_NE(dc.Log()[0].find("pen=dot/1/"), std::string::npos);
    }
    EXPECT_NEAR(DeviceWidth(dc, 10), 10 * 96 / 254.0, 0.01);
}

TEST(WideLine, OnPaperEachDashIsOneStrokeOfTheWidth) {
    // 0.5 mm at 300 dpi: dots of 3 × 300 / 96 printer dots, each one stroke 6 dots wide.
    RecordingDc dc(RecordingDc::Printer(300, 2480, 3508));
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectObject(LogPen{PS_DOT, 0, 0});
    dc.MoveTo(100, -100);
    DrawWideLine(dc, 400, -100, 5);
    int lines = 0;
    for (const std::string& entry : dc.Log()) {
        if (entry.rfind("Line", 0) != 0)
            continue;
        ++lines;
        EXPECT_NE(entry.find("pen=solid/6/"), std::string::npos) << entry;
    }
    // 300 units are 354 dots: 19 periods of 18.75 dots, each dash a single stroke.
    EXPECT_EQ(lines, 19);
    EXPECT_EQ(dc.GetCurrentPen().style, PS_DOT);
}

} // namespace
} // namespace kpx
