// The s-lgQ view: the log load axis and its labels, loading grades only, the zero-load entry,
// picking and dragging by grade index (also after a reloading), and degenerate scales.
#include "curves/slgq_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "curves/log_axes.h"
#include "platform/command_ids.h"
#include "record/update_hint.h"
#include "tests/curves/log_view_rig.h"

namespace kpx {
namespace {

using test::CurveGrade;
using test::FillTest;
using test::WholeNumberTexts;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class SlgqViewTest : public test::LogViewTest<Cs_lgQ> {
protected:
    SlgqViewTest() { rig.doc.GetGraphSettings().displayScale = 1.0; }
    Point EntryPixel(int k) const { return Pixel({view.EntryAt(k).x, view.EntryAt(k).y}); }
};

// Grade 0 at zero load, then loads 100 to 1000.
std::vector<CurveGrade> TenLoadingGrades() {
    std::vector<CurveGrade> grades{{1, 0, 0.0}};
    for (int i = 1; i <= 10; ++i)
        grades.push_back({1, i * 100, i * i * 0.1});
    return grades;
}

TEST(LogAxes, LoadAndTimeMappingAndTheirReadouts) {
    struct Load {
        int load, maxLoad, x;
    };
    // lg 1 at the origin (150), lg 1000 at 900; nothing divides by a full scale of 1 or less.
    for (const Load c : {Load{1, 1000, 150}, Load{10, 1000, 400}, Load{100, 1000, 650},
                         Load{1000, 1000, 900}, Load{0, 1000, 150}, Load{-5, 1000, 150},
                         Load{1, 1, 150}, Load{500, 1, 150}, Load{500, 0, 150}})
        EXPECT_EQ(LogLoadToX(c.load, 750, c.maxLoad, 150), c.x) << c.load << " " << c.maxLoad;
    struct Time {
        int minutes, minTime, maxTime, x;
    };
    for (const Time c : {Time{5, 5, 500, 150}, Time{500, 5, 500, 900}, Time{0, 5, 500, 150},
                         Time{50, 5, 5, 150}, Time{50, 0, 500, 150}})
        EXPECT_EQ(LogTimeToX(c.minutes, 750, c.minTime, c.maxTime, 150), c.x) << c.minutes;
    // Truncated, as every mapping: the middle of the decades may fall a unit short.
    EXPECT_NEAR(LogTimeToX(50, 750, 5, 500, 150), 525, 1);

    EXPECT_EQ(LogLoadAtFraction(0.0, 1000), 1);
    EXPECT_EQ(LogLoadAtFraction(0.5, 10000), 100);
    EXPECT_EQ(LogLoadAtFraction(1.0, 1000), 1000);
    EXPECT_EQ(LogLoadAtFraction(0.5, 0), 0);
    EXPECT_EQ(LogTimeAtFraction(0.0, 5, 500), 5);
    EXPECT_EQ(LogTimeAtFraction(0.5, 10, 1000), 100);
    EXPECT_EQ(TimeReadout(15, 3.456), "15分钟    3.46mm");
    EXPECT_EQ(GradeLoadLabel(1200, false), "1200 kN");
    EXPECT_EQ(GradeLoadLabel(80, true), "80 kPa");
}

TEST(LogAxes, LoadLabelsFirstFourGradesTheLastAndTheFullScaleKeptApart) {
    const LabelBand band{30, 0};
    const auto width = [](std::string_view t) { return static_cast<int>(t.size()) * 10; };
    auto texts = [](const AxisMarks& m) {
        std::vector<std::string> out;
        for (const AxisLabel& l : m.labels)
            out.push_back(l.text);
        return out;
    };
    // The zero-load grade has neither tick nor label; grades past the fourth only at the end.
    std::vector<GradePoint> g{{150, 0},   {500, 100}, {575, 200}, {619, 300},
                              {660, 400}, {685, 500}, {866, 900}, {900, 1000}};
    AxisMarks m = ChooseLogLoadAxisMarks(g, 900, 1000, band, width);
    EXPECT_THAT(texts(m), ElementsAre("100", "200", "300", "400", "1000"));
    EXPECT_EQ(m.ticks.size(), 7u);
    // A full scale above the last load takes the place of the labels it would overlap.
    m = ChooseLogLoadAxisMarks(g, 905, 1010, band, width);
    EXPECT_THAT(texts(m), ElementsAre("100", "200", "300", "400", "1010"));
    EXPECT_EQ(m.ticks.back(), 905);
    // A crowded start: a label touching the one before is left out.
    g = {{150, 0}, {500, 100}, {520, 110}, {560, 130}, {900, 1000}};
    EXPECT_THAT(texts(ChooseLogLoadAxisMarks(g, 900, 1000, band, width)),
                ElementsAre("100", "130", "1000"));
    for (const auto& marks : {m, ChooseLogLoadAxisMarks(g, 900, 1000, band, width)})
        for (std::size_t i = 1; i < marks.labels.size(); ++i)
            EXPECT_GT(marks.labels[i].rect.left, marks.labels[i - 1].rect.right);
    // A test of the zero-load grade only still labels its one entry.
    EXPECT_THAT(texts(ChooseLogLoadAxisMarks({{{150, 0}}}, 900, 0, band, width)), ElementsAre("0"));
}

TEST_F(SlgqViewTest, LoadsOneHundredToAThousandAreLabelledAtTheStartAndTheEnd) {
    FillTest(rig.doc, TenLoadingGrades());
    // Fitted to a wide window the first four labels stand apart (at scale 1 they touch).
    rig.doc.GetGraphSettings().displayScale = 0.0;
    window.client = {0, 0, 1600, 600};
    const auto dc = Paint();
    ASSERT_EQ(view.EntryCount(), 11);
    const CURVE_LAYOUT& l = view.Layout();
    EXPECT_EQ(view.EntryAt(1).x, l.origin.x + (l.xDataEnd.x - l.origin.x) * 2 / 3);
    EXPECT_EQ(view.EntryAt(10).x, l.xDataEnd.x);
    EXPECT_THAT(WholeNumberTexts(*dc), ElementsAre("100", "200", "300", "400", "1000"));
    const std::vector<std::string> texts = dc->Texts();
    for (const char* t : {"s-lgQ", "曲线", "Q (kN)", "s (mm)"})
        EXPECT_THAT(texts, Contains(t)) << t;
    // Ten points (the zero-load grade has none), one background fill and nothing painted over.
    EXPECT_EQ(test::CountLines(*dc, "Ellipse"), 10);
    EXPECT_EQ(test::CountLines(*dc, "Fill "), 1);
}

TEST_F(SlgqViewTest, UnloadingGradesAndMarksAreNotDrawn) {
    FillTest(rig.doc, {{1, 0, 0.0}, {1, 400, 1.5}, {1, 800, 4.0}, {0, 400, 3.5}, {0, 0, 2.0}});
    rig.doc.AddMark(400, 1.5);
    const auto dc = Paint();
    ASSERT_EQ(view.EntryCount(), 3);
    EXPECT_EQ(view.EntryAt(2).grade, 2);
    EXPECT_EQ(test::CountLines(*dc, "Ellipse"), 2);
    // No mark texts.
    EXPECT_THAT(dc->Texts(), Not(Contains("  400 kN")));
}

TEST_F(SlgqViewTest, TheZeroLoadEntryStartsTheLineWithoutAPointAndIsNeverPicked) {
    FillTest(rig.doc, {{1, 0, 0.8}, {1, 400, 1.5}, {1, 800, 4.0}});
    Paint();
    EXPECT_EQ(view.EntryAt(0).x, view.Layout().origin.x);
    EXPECT_EQ(view.EntryAt(0).y,
              SettlementToY(0.8, view.Axis(), view.Layout().yDataEnd.y - view.Layout().origin.y,
                            view.Layout().origin.y));
    Hover(EntryPixel(0));
    EXPECT_FALSE(view.IsHot());
    Hover(EntryPixel(1));
    EXPECT_TRUE(view.IsHot());
    EXPECT_EQ(view.HotGrade(), 1);
}

TEST_F(SlgqViewTest, TitlesForKpaAndUplift) {
    FillTest(rig.doc, TenLoadingGrades());
    rig.doc.GetProjectInfo().loadUnit = 1;
    EXPECT_THAT(Paint()->Texts(), Contains("s-lgp"));
    EXPECT_THAT(Paint()->Texts(), Contains("p (kPa)"));
    rig.doc.GetProjectInfo().testDirection = 2;
    const std::vector<std::string> texts = Paint()->Texts();
    EXPECT_THAT(texts, Contains("δ-lgU"));
    EXPECT_THAT(texts, Contains("U (kPa)"));
    EXPECT_THAT(texts, Contains("δ(mm)"));
}

TEST_F(SlgqViewTest, AFullScaleOfOneOrLessPutsEveryPointAtTheOrigin) {
    FillTest(rig.doc, {{1, 0, 0.0}, {1, 1, 0.5}, {1, 1, 1.0}});
    auto dc = Paint();
    ASSERT_EQ(view.EntryCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(view.EntryAt(k).x, view.Layout().origin.x) << k;
    // Manual axes of 1 kN with loads far beyond.
    FillTest(rig.doc, TenLoadingGrades());
    PROJECT_INFO& p = rig.doc.GetProjectInfo();
    p.manualAxes = 1;
    p.loadAxisMax = 1;
    p.settleAxisMin = 0.0;
    p.settleAxisMax = 20.0;
    dc = Paint();
    for (int k = 0; k < view.EntryCount(); ++k)
        EXPECT_EQ(view.EntryAt(k).x, view.Layout().origin.x) << k;
    Hover(EntryPixel(3));
    EXPECT_THAT(rig.frame.status.back(), ::testing::StartsWith("1kN"));
}

TEST_F(SlgqViewTest, OnlyLoadingGradesAmongTheFirst99AreEntries) {
    std::vector<CurveGrade> grades;
    for (int g = 0; g < 130; ++g)
        grades.push_back({1, g * 10, g * 0.1});
    FillTest(rig.doc, grades);
    const auto dc = Paint();
    ASSERT_EQ(view.EntryCount(), 99);
    EXPECT_EQ(view.EntryAt(98).grade, 98);
    EXPECT_EQ(test::CountLines(*dc, "Ellipse"), 98);
    // The full scale takes the place of the last prepared grade's label (980) it overlaps.
    const std::vector<std::string> labels = WholeNumberTexts(*dc);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_LE(labels.size(), 5u);
    EXPECT_EQ(labels.front(), "10");
    EXPECT_EQ(labels.back(), "1290");
    EXPECT_THAT(labels, Not(Contains("980")));
}

TEST_F(SlgqViewTest, TheReadoutShowsTheLoadOnTheLogScale) {
    FillTest(rig.doc, TenLoadingGrades());
    Paint();
    // The middle of the plot: 10 ^ (lg 1000 / 2) ≈ 31.
    const Point left = Pixel({view.Layout().origin.x, -300});
    const Point right = Pixel({view.Layout().xDataEnd.x, -300});
    Hover({(left.x + right.x) / 2, left.y});
    EXPECT_THAT(rig.frame.status.back(),
                ::testing::MatchesRegex("3[0-2]kN  [ 0-9]{3}\\.[0-9]{2}mm"));
    rig.doc.GetProjectInfo().loadUnit = 1;
    Paint();
    Hover(EntryPixel(10));
    EXPECT_THAT(rig.frame.status.back(), ::testing::MatchesRegex("(9[0-9][0-9]|1000)kPa .*mm"));
}

// Grades 3 and 4 unload, 5 to 7 load again: the entries are grades 0, 1, 2, 5, 6, 7.
std::vector<CurveGrade> WithReloading() {
    return {{1, 0, 0.0}, {1, 400, 1.0}, {1, 800, 3.0}, {0, 400, 2.5},
            {0, 0, 1.5}, {1, 400, 2.0}, {1, 800, 5.0}, {1, 1200, 9.0}};
}

TEST_F(SlgqViewTest, AReloadingGradeIsPickedAndDraggedByItsOwnIndex) {
    FillTest(rig.doc, WithReloading());
    rig.doc.GetGraphSettings().displayScale = 4.0;
    Paint();
    ASSERT_EQ(view.EntryCount(), 6);
    EXPECT_EQ(view.EntryOfGrade(6), 4);
    // Scrolled so that the entry of grade 6 is inside the window.
    const Point logical{view.EntryAt(4).x, view.EntryAt(4).y};
    Point at = Pixel(logical);
    window.scroll = {at.x - 400, at.y - 300};
    Paint();
    at = EntryPixel(4);
    ASSERT_TRUE(window.client.PtInRect(at));
    Hover(at);
    ASSERT_TRUE(view.IsHot());
    EXPECT_EQ(view.HotGrade(), 6);
    Press(at);
    DragTo({at.x, at.y + 40});
    const CTestData& data = rig.doc.GetTestData();
    EXPECT_GT(data.GetGradeSettlement(6), 5.0);
    EXPECT_DOUBLE_EQ(data.GetGradeSettlement(4), 1.5); // the grade at entry position 4
    EXPECT_DOUBLE_EQ(view.EntryAt(4).settlement, data.GetGradeSettlement(6));
    ASSERT_EQ(rig.spy.updates.size(), 2u);
    EXPECT_EQ(rig.spy.updates[0].hint, PackItemHint(6, kWholeGrade));
    EXPECT_EQ(rig.spy.updates[1].hint, PackItemHint(7, 0));
    EXPECT_FALSE(window.WholeRepaint());
    EXPECT_TRUE(rig.doc.IsModified());
    Release({at.x, at.y + 40});
    EXPECT_TRUE(window.WholeRepaint());
}

TEST_F(SlgqViewTest, TheMenuOffersGradeCommandsForTheGradePicked) {
    FillTest(rig.doc, WithReloading());
    Paint();
    EXPECT_TRUE(EnabledInMenuAt(EntryPixel(5), ID_DELETE_GRADE));
    EXPECT_FALSE(EnabledInMenuAt(EntryPixel(5), ID_DELETE_READING));
    // Deleting removes grade 7, not the grade at entry position 5.
    Hover(EntryPixel(5));
    window.menuAnswers = {ID_DELETE_GRADE};
    rig.prompt.Answer(IDYES);
    view.OnContextMenu(window.ClientToScreen(EntryPixel(5)));
    const CTestData& data = rig.doc.GetTestData();
    ASSERT_EQ(data.GetGradeCount(), 7);
    EXPECT_EQ(data.GetGradeLoad(5), 400);
    EXPECT_EQ(data.GetGradeLoad(6), 800);
    EXPECT_EQ(rig.prompt.Boxes().back().text, "您真的决定删除这一级数据吗?");
}

} // namespace
} // namespace kpx
