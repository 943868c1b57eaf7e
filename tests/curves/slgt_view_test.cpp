// The s-lgt view: a line per loading grade over its reading times, the time axis, the load
// labels, picking and dragging single readings by grade index, and deleting a reading.
#include "curves/slgt_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "curves/log_axes.h"
#include "platform/command_ids.h"
#include "record/update_hint.h"
#include "tests/curves/log_view_rig.h"

namespace kpx {
namespace {

using test::FillReadings;
using test::GradeReadings;
using test::SetSchedule;
using test::WholeNumberTexts;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class SlgtViewTest : public test::LogViewTest<Cs_lgt> {
protected:
    // A display scale of 1.0 fixes the zoom, so every layout-to-pixel mapping in these tests is
    // reproducible; ZoomTo is the only place that raises it, to 8.
    SlgtViewTest() { rig.doc.GetGraphSettings().displayScale = 1.0; }
    // Finds a drawn reading by view row and cell index, not by grade, and maps its stored layout
    // point through Pixel. Tests aim the pointer with it, so it must be called after a Paint that
    // laid the row out.
    Point CellPixel(int row, int column) const {
        const Cs_lgt::Cell& c = view.RowAt(row).cells[static_cast<std::size_t>(column)];
        return Pixel({c.x, c.y});
    }
    // Zoomed in and scrolled so that the cell is inside the window, a pixel well below 0.01 mm.
    Point ZoomTo(int row, int column) {
        // Paints once at the larger scale to learn where the cell now lies, scrolls, then paints
        // again because scrolling moves every pixel. Only the pixel from the second paint is where
        // the cell is drawn. At this zoom a 30-pixel drag changes a reading by only a small
        // amount.
        rig.doc.GetGraphSettings().displayScale = 8.0;
        Paint();
        const Point at = CellPixel(row, column);
        // Offsetting the scroll by 400 and 300 puts the cell that many pixels in from the window's
        // top left rather than at its corner, so a 30-pixel drag either way stays inside the
        // window.
        window.scroll = {at.x - 400, at.y - 300};
        Paint();
        return CellPixel(row, column);
    }
    // Reads the stored reading straight from the document's test data, so assertions check what
    // was written back, not what the view cached.
    READING_REC Reading(int g, int r) const {
        READING_REC rec{};
        rig.doc.GetTestData().GetReading(rec, g, r);
        return rec;
    }
    // The line segments drawn in the loading colour.
    static int CurveSegments(const RecordingDc& dc) {
        // Counts drawing-log entries that start with "Line " (rfind at 0 is a starts-with test)
        // and carry the loading colour 0000A0. Axis and grid lines in other colours are left out.
        return static_cast<int>(std::count_if(dc.Log().begin(), dc.Log().end(), [](const auto& l) {
            return l.rfind("Line ", 0) == 0 && l.find("0000A0") != std::string::npos;
        }));
    }
};

// Each axis label is parsed as an integer so it can be compared with ElementsAre on numbers. A
// label that is not numeric would make std::stoi throw, which fails the test.
std::vector<int> LabelTexts(const AxisMarks& m) {
    std::vector<int> out;
    for (const AxisLabel& l : m.labels)
        out.push_back(std::stoi(l.text));
    return out;
}

// Exercises ChooseTimeAxisMarks on its own, without the view. The points come from LogTimeToX with
// an axis length of 750 and an origin at 150, so the full scale lands at 900, as the later checks
// on 150 and 900 show.
TEST(TimeAxisMarks, RisingTimesGetTicksAndLabelsTheShortestOnlyItsLabel) {
    const LabelBand band{30, 0};
    // Estimates a label as 10 units a character, so "120" is 30 wide.
    const auto width = [](std::string_view t) { return static_cast<int>(t.size()) * 10; };
    const int lenX = 750;
    // Builds one GradePoint per minute value at its logarithmic x. A 0-minute value is included to
    // check that it gets neither a tick nor a label.
    auto at = [&](std::initializer_list<int> minutes) {
        std::vector<GradePoint> out;
        for (int m : minutes)
            out.push_back({LogTimeToX(m, lenX, 5, 240, 150), m});
        return out;
    };
    const std::vector<GradePoint> one = at({0, 5, 15, 30, 45, 60, 90, 120});
    // Here 0 is dropped, 5 sits on the origin and keeps only its label, and 240, the full scale,
    // is labelled even though no reading falls at 240.
    AxisMarks m = ChooseTimeAxisMarks(one, 5, 900, 240, band, width);
    EXPECT_THAT(LabelTexts(m), ElementsAre(5, 15, 30, 45, 60, 90, 120, 240));
    // The seven ticks are 15, 30, 45, 60, 90 and 120, plus the end at 900.
    EXPECT_EQ(m.ticks.size(), 7u); // 15 to 120 and the end; none at the origin
    EXPECT_THAT(m.ticks, Not(Contains(150)));
    EXPECT_EQ(m.ticks.back(), 900);

    // The same times in later grades add nothing; a longer one its tick.
    std::vector<GradePoint> three = one;
    // A repeat of the same times, as later grades read at the same minutes, must leave the tick
    // count unchanged.
    three.insert(three.end(), one.begin(), one.end());
    // Of 119 and 121 only one adds a tick, since 7 becomes 8: the time beyond every earlier one.
    const std::vector<GradePoint> longer = at({0, 5, 15, 30, 45, 60, 90, 120, 119, 121});
    three.insert(three.end(), longer.begin(), longer.end());
    EXPECT_EQ(ChooseTimeAxisMarks(three, 5, 900, 240, band, width).ticks.size(), 8u);

    // Crowded labels are left out; the full scale is always drawn, in place of any it overlaps.
    const auto wide = [](std::string_view t) { return static_cast<int>(t.size()) * 30; };
    // 6 starts 5 units after 5 ends, within a blank (30) of it.
    m = ChooseTimeAxisMarks(at({5, 6, 7, 200, 230}), 5, 900, 240, band, wide);
    EXPECT_THAT(LabelTexts(m), ElementsAre(5, 7, 240));
    // With no points at all, one label is still produced, the full scale.
    EXPECT_TRUE(ChooseTimeAxisMarks({}, 5, 900, 240, band, width).labels.size() == 1);
}

TEST_F(SlgtViewTest, TheLineStartsAtTheFirstTimeAfterTheGradesStart) {
    // Every grade read at 0, 5, 15 and 30 minutes; grade 0 once, at 0.
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 1.5}, {1, 800, 4, 3.0}});
    const auto dc = Paint();
    // Grade 0 still has a row of its own. Its single 0-minute reading draws nothing, so there are
    // three rows but points in only two of them.
    ASSERT_EQ(view.RowCount(), 3);
    const Cs_lgt::Row& row = view.RowAt(1);
    ASSERT_EQ(row.cells.size(), 4u);
    // Cell 0 is the 0-minute reading, which has no place on a logarithmic axis, so it is never
    // drawn.
    EXPECT_FALSE(row.cells[0].drawn);
    EXPECT_TRUE(row.cells[1].drawn);
    EXPECT_EQ(row.cells[1].x, view.Layout().origin.x); // 5 is the shortest time
    // Two segments a grade, three points; grade 0 has no point and no label.
    EXPECT_EQ(CurveSegments(*dc), 4);
    EXPECT_EQ(test::CountLines(*dc, "Ellipse"), 6);
    const std::vector<std::string> texts = dc->Texts();
    EXPECT_THAT(texts, Contains("400 kN"));
    EXPECT_THAT(texts, Contains("800 kN"));
    EXPECT_THAT(texts, Not(Contains("0 kN")));
    for (const char* t : {"s-lgt", "曲线", "t (min)", "s (mm)"})
        EXPECT_THAT(texts, Contains(t)) << t;
    // The last label is 60 although no reading falls there, so the axis ends beyond the longest
    // time read.
    EXPECT_THAT(WholeNumberTexts(*dc), ElementsAre("5", "15", "30", "60"));
    // The single fill is the background.
    EXPECT_EQ(test::CountLines(*dc, "Fill "), 1);
}

TEST_F(SlgtViewTest, TheFullScheduleGivesTheTimeAxisOfFiveToTwoHundredForty) {
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 200, 8, 1.0}, {1, 400, 8, 2.5}, {1, 600, 8, 4.0}});
    const auto dc = Paint();
    const std::vector<std::string> labels = WholeNumberTexts(*dc);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "5");
    EXPECT_EQ(labels.back(), "240");
    EXPECT_THAT(labels, Contains("120"));
    // With the fuller schedule each grade has seven drawn readings after its 0-minute one, so six
    // segments across each of the three loading grades.
    EXPECT_EQ(CurveSegments(*dc), 3 * 6);
}

TEST_F(SlgtViewTest, TheLoadLabelStandsRightOfTheLastPointAndLevelWithIt) {
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 1.5}});
    // A loadUnit of 1 switches the label unit from kN to kPa, the text searched for below.
    rig.doc.GetProjectInfo().loadUnit = 1;
    const auto dc = Paint();
    const Cs_lgt::Cell& last = view.RowAt(1).cells[3];
    const int r = view.Style().pointDiameter / 2;
    // The label's anchor is four point radii right of the last point, and half the mark font's
    // height off its centre in layout units, so the text is centred on the point.
    const Point expected = Pixel({last.x + 4 * r, last.y + view.Style().markFontHeight / 2});
    bool found = false;
    for (const RecordingDc::TextRun& run : dc->TextRuns()) {
        if (run.text == "400 kPa") {
            found = true;
            EXPECT_EQ((Point{run.x, run.y}), expected);
        }
    }
    EXPECT_TRUE(found);
}

// Grades that end close together would stack their load labels: every grade keeps its label
// and none overlaps another, the first grade's first of all, close together or far apart.
TEST_F(SlgtViewTest, EveryLoadLabelStandsAndNoneOverlapsAnother) {
    struct Case {
        int count;
        double step; // mm of settlement a grade
    };
    // Twenty-four grades 0.1 mm apart end almost level and would stack their labels; six grades 10
    // mm apart are far apart. The same checks must hold in both cases.
    for (const Case c : {Case{24, 0.1}, Case{6, 10.0}}) {
        std::vector<GradeReadings> grades{{1, 0, 1, 0.0}};
        for (int g = 1; g <= c.count; ++g)
            grades.push_back({1, 200 * g, 4, c.step * g});
        FillReadings(rig.doc, grades);
        const auto dc = Paint();
        std::vector<Rect> labels;
        std::vector<std::string> texts;
        for (const RecordingDc::TextRun& run : dc->TextRuns()) {
            // Only load labels end in " kN", so axis labels and the title are skipped.
            if (!run.text.ends_with(" kN"))
                continue;
            const Rect r = run.Cell();
            // Each new label's cell is checked against every earlier one, so any overlapping pair
            // fails whichever order the labels are drawn in.
            for (const Rect& other : labels)
                EXPECT_TRUE(r.Intersect(other).IsRectEmpty())
                    << c.step << " \"" << run.text << "\"";
            labels.push_back(r);
            texts.push_back(run.text);
        }
        ASSERT_FALSE(texts.empty()) << c.step;
        // The first label drawn is grade 1's: grade 0, at 0 kN, has none.
        EXPECT_EQ(texts.front(), "200 kN") << c.step;
        // Every loading grade keeps its label: none is dropped to avoid a crowd.
        EXPECT_EQ(texts.size(), static_cast<std::size_t>(c.count)) << c.step;
    }
}

TEST_F(SlgtViewTest, UpliftKeepsTheTimeAxisName) {
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, -1.5}});
    // A testDirection of 2 (uplift) renames the curve and the displacement axis but keeps the time
    // axis name.
    rig.doc.GetProjectInfo().testDirection = 2;
    const std::vector<std::string> texts = Paint()->Texts();
    EXPECT_THAT(texts, Contains("δ-lgt"));
    EXPECT_THAT(texts, Contains("t (min)"));
    EXPECT_THAT(texts, Contains("δ(mm)"));
    EXPECT_LT(view.Layout().origin.y, view.Layout().yDataEnd.y);
}

TEST_F(SlgtViewTest, TheReadoutShowsMinutesAndDisplacement) {
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 1.5}});
    Paint();
    Hover(CellPixel(1, 2));
    EXPECT_THAT(rig.frame.status.back(),
                ::testing::MatchesRegex("1[4-6]分钟  [ 0-9]{3}\\.[0-9]{2}mm"));
    // A point near the window's corner lies outside the plot, so the status text is cleared to
    // empty.
    Hover({2, 2});
    EXPECT_EQ(rig.frame.status.back(), "");
}

TEST_F(SlgtViewTest, OnlyDrawnReadingsAfterTheGradesStartArePicked) {
    // Intervals of 0 are allowed: reading 1 is at 0 minutes and has no point.
    SetSchedule(rig.doc, {0, 0, 5, 10});
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 6.0}});
    Paint();
    const Cs_lgt::Row& row = view.RowAt(1);
    ASSERT_FALSE(row.cells[1].drawn);
    Hover(CellPixel(1, 1));
    EXPECT_FALSE(view.IsHot());
    // An undrawn reading cannot be hot, so the delete item is disabled even with the pointer right
    // on its cell.
    EXPECT_FALSE(EnabledInMenuAt(CellPixel(1, 1), ID_DELETE_READING));
    Hover(CellPixel(1, 0));
    EXPECT_FALSE(view.IsHot());
    Hover(CellPixel(1, 2));
    ASSERT_TRUE(view.IsHot());
    EXPECT_EQ(view.HotGrade(), 1);
    EXPECT_EQ(view.HotReading(), 2);
    // The s-lgt view deletes readings, not grades.
    EXPECT_TRUE(EnabledInMenuAt(CellPixel(1, 2), ID_DELETE_READING));
    EXPECT_FALSE(EnabledInMenuAt(CellPixel(1, 2), ID_DELETE_GRADE));
}

TEST_F(SlgtViewTest, DraggingAReadingMovesOnlyThatReading) {
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 1.5}, {1, 800, 4, 3.0}});
    // Zooming in first means a 30-pixel drag changes a reading by a small amount rather than by a
    // whole axis step.
    const Point p = ZoomTo(1, 2);
    Hover(p);
    Press(p);
    DragTo({p.x, p.y + 30});
    // Dragging down 30 pixels raises the reading above its earlier 1.0 mm, so larger settlement is
    // drawn lower in this view.
    const double moved = Reading(1, 2).average;
    EXPECT_GT(moved, 1.0);
    // The dragged value is kept to hundredths: times 100 it is a whole number.
    EXPECT_DOUBLE_EQ(moved * 100, std::round(moved * 100));
    EXPECT_DOUBLE_EQ(Reading(1, 1).average, 0.5);
    EXPECT_DOUBLE_EQ(Reading(1, 3).average, 1.5);
    // The view's own row cache follows the document without another paint.
    EXPECT_DOUBLE_EQ(view.RowAt(1).cells[2].settlement, moved);
    // A single update goes out, its hint packing grade 1 and reading 2, and its object is the test
    // data, so other views can repaint just that reading.
    ASSERT_EQ(rig.spy.updates.size(), 1u);
    EXPECT_EQ(rig.spy.updates[0].hint, PackItemHint(1, 2));
    EXPECT_EQ(rig.spy.updates[0].object, &rig.doc.GetTestData());
    // While the drag is under way only parts of the window are invalidated; the release brings the
    // one whole repaint.
    EXPECT_FALSE(window.WholeRepaint());
    EXPECT_TRUE(rig.doc.IsModified());
    Release({p.x, p.y + 30});
    EXPECT_TRUE(window.WholeRepaint());
}

// Only the picked reading moves, so only its own channels count against the bound.
TEST_F(SlgtViewTest, MoveToTakesOnlyAReadingThatStaysWithinTheBound) {
    struct Case {
        double typed;
        bool taken;
    };
    // The accepted limit is ±1e6. Values just past it, and 1e300, are refused by the dialog and
    // leave the reading at 1.0.
    const std::vector<Case> cases = {
        {2.5, true},    {1e6, true},         {-1e6, true},
        {1e300, false}, {1000000.01, false}, {-1000000.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 1.5}, {1, 800, 4, 3.0}});
        // The modified flag is cleared at the start of each case, so IsModified shows whether this
        // case alone changed the document.
        rig.doc.SetModifiedFlag(false);
        Paint();
        const Point p = CellPixel(1, 2);
        Hover(p);
        ASSERT_TRUE(view.IsHot());
        // The scripted menu chooses "move to" and the scripted dialog types the value, so
        // OnContextMenu runs to completion without a user.
        window.menuAnswers = {ID_MOVE_TO};
        rig.dialogs.Answer(c.typed);
        view.OnContextMenu(window.ClientToScreen(p));
        ASSERT_FALSE(rig.dialogs.Calls().empty());
        // The dialog opens preset to the reading's current value, 1.0 mm.
        EXPECT_DOUBLE_EQ(rig.dialogs.Calls().back().preset, 1.0);
        // A refused value is recorded once in the dialog's refused list; an accepted one leaves
        // the list empty.
        EXPECT_EQ(rig.dialogs.Calls().back().refused.size(), c.taken ? 0u : 1u);
        EXPECT_DOUBLE_EQ(Reading(1, 2).average, c.taken ? c.typed : 1.0);
        EXPECT_DOUBLE_EQ(Reading(1, 1).average, 0.5);
        EXPECT_DOUBLE_EQ(Reading(1, 3).average, 1.5);
        EXPECT_EQ(rig.doc.IsModified(), c.taken);
    }
    // Refusals are handled inside the value dialog, so no message box is ever raised.
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

// Grade 1's last reading and grade 2's first hold the same value, as the next checks show, so
// dragging one moves both.
TEST_F(SlgtViewTest, DraggingAGradesLastReadingMovesTheNextStartAndItsLabel) {
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 1.5}, {1, 800, 4, 3.0}});
    const Point p = ZoomTo(1, 3);
    Hover(p);
    Press(p);
    // The invalidations from the press are cleared so that only the drag's repaint area is
    // checked.
    window.invalidated.clear();
    DragTo({p.x, p.y - 30});
    const double moved = Reading(1, 3).average;
    EXPECT_LT(moved, 1.5);
    EXPECT_DOUBLE_EQ(Reading(2, 0).average, moved);
    ASSERT_EQ(rig.spy.updates.size(), 2u);
    EXPECT_EQ(rig.spy.updates[0].hint, PackItemHint(1, 3));
    EXPECT_EQ(rig.spy.updates[1].hint, PackItemHint(2, 0));
    // The repainted area reaches past the load label on the right.
    ASSERT_EQ(window.invalidated.size(), 1u);
    const Rect r = window.invalidated[0];
    EXPECT_LE(r.left, p.x - 1);
    // The repainted area must reach right of the point by more than six radii scaled by 8/10, far
    // enough to cover the load label, which stands four radii right of the last point.
    EXPECT_GT(r.right, p.x + 6 * (view.Style().pointDiameter / 2) * 8 / 10);
    EXPECT_TRUE(r.PtInRect({p.x, p.y - 30}));
}

TEST_F(SlgtViewTest, AReloadingGradesReadingIsPickedAndDraggedByItsOwnIndex) {
    // Grades 3 and 4 unload; the rows are grades 0, 1, 2, 5 and 6.
    FillReadings(rig.doc, {{1, 0, 1, 0.0},
                           {1, 400, 4, 1.0},
                           {1, 800, 4, 3.0},
                           {0, 400, 3, 2.5},
                           {0, 0, 3, 1.5},
                           {1, 400, 4, 2.2},
                           {1, 800, 4, 5.0}});
    Paint();
    ASSERT_EQ(view.RowCount(), 5);
    EXPECT_EQ(view.RowAt(4).grade, 6);
    EXPECT_EQ(view.RowOfGrade(5), 3);
    // The pick is made by row 4, but the hot grade must come out as 6, the grade index in the
    // document.
    const Point p = ZoomTo(4, 2);
    Hover(p);
    ASSERT_TRUE(view.IsHot());
    EXPECT_EQ(view.HotGrade(), 6);
    // Reading(4, 2) is grade 4, an unloading grade. If the drag wrongly used the row index as the
    // grade, this value would change.
    const double before4 = Reading(4, 2).average;
    Press(p);
    DragTo({p.x, p.y + 30});
    EXPECT_GT(Reading(6, 2).average, 3.0 + 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(Reading(4, 2).average, before4);
    ASSERT_FALSE(rig.spy.updates.empty());
    // The first update's hint names grade 6, not row 4.
    EXPECT_EQ(rig.spy.updates[0].hint, PackItemHint(6, 2));
}

TEST_F(SlgtViewTest, DeletingAReadingAsksFirstAndTheOnlyReadingTakesItsGrade) {
    // Grade 2 has two readings, the first of them at 0 minutes. The view treats its other reading
    // as the grade's only one and asks the question held in `only`.
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 4, 1.5}, {1, 800, 2, 3.0}});
    Paint();
    // Repaints before every pick because an earlier deletion may have moved the cells.
    auto remove = [&](int row, int column, int answer) {
        Paint();
        const Point p = CellPixel(row, column);
        Hover(p);
        ASSERT_TRUE(view.IsHot());
        window.menuAnswers = {ID_DELETE_READING};
        rig.prompt.Answer(answer);
        view.OnContextMenu(window.ClientToScreen(p));
    };
    const CTestData& data = rig.doc.GetTestData();
    struct Case {
        int row, column, answer;
        const char* question;
        int grades, readings; // then, of grade 1
        bool modified;
    };
    const char* several = "您真的决定删除这个数据吗?";
    const char* only = "这是本级唯一的记录数据，删除此数据将会删掉这一级数据，\n您真的要删除吗?";
    const Case cases[] = {
        {1, 2, IDNO, several, 3, 4, false},
        {1, 2, IDYES, several, 3, 3, true},
        {2, 1, IDNO, only, 3, 3, true},
        {2, 1, IDYES, only, 2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == IDYES ? "yes" : "no");
        remove(c.row, c.column, c.answer);
        ASSERT_FALSE(rig.prompt.Boxes().empty());
        EXPECT_EQ(rig.prompt.Boxes().back().text, c.question);
        EXPECT_EQ(rig.prompt.Boxes().back().caption, "警告");
        EXPECT_EQ(data.GetGradeCount(), c.grades);
        EXPECT_EQ(data.GetReadingCount(1), c.readings);
        // Once the first deletion has set the modified flag, the later cases leave it set,
        // including the no answer in case 3.
        EXPECT_EQ(rig.doc.IsModified(), c.modified);
    }
    // Each of the four questions is also accompanied by a beep.
    EXPECT_EQ(rig.prompt.Beeps().size(), 4u);
    // Every scripted answer has been consumed, so no question went unasked.
    EXPECT_TRUE(rig.prompt.AllAnswersUsed());
}

TEST_F(SlgtViewTest, LongGradesAndManyGradesGrowTheRows) {
    // A grade of 150 readings, then 120 loading grades of 3.
    std::vector<GradeReadings> grades{{1, 0, 1, 0.0}, {1, 100, 150, 2.0}};
    for (int g = 2; g < 120; ++g)
        grades.push_back({1, g * 100, 3, g * 0.1});
    FillReadings(rig.doc, grades);
    const auto dc = Paint();
    // These 120 grades give only 99 rows.
    ASSERT_EQ(view.RowCount(), 99);
    EXPECT_EQ(view.RowAt(1).cells.size(), 150u);
    EXPECT_TRUE(view.RowAt(1).cells[149].drawn);
    // Grade 1 draws 149 points, all but its 0-minute reading. The other 97 drawn rows draw two
    // each, which gives the ellipse count.
    EXPECT_EQ(test::CountLines(*dc, "Ellipse"), 149 + 97 * 2);
    // The late readings crowd together; the first of them under the pointer is picked.
    Hover(CellPixel(1, 149));
    ASSERT_TRUE(view.IsHot());
    EXPECT_EQ(view.HotGrade(), 1);
    // At this zoom the late readings overlap, so the first reading under the pointer is picked,
    // somewhere past reading 100 rather than reading 149 itself.
    EXPECT_GT(view.HotReading(), 100);
}

TEST_F(SlgtViewTest, AnEmptyTestOrOneWithoutTimesDrawsBackgroundAndTitleOnly) {
    rig.doc.GetTestData().DeleteAllGrades();
    auto dc = Paint();
    // With no grades at all, the only texts drawn are the two title strings.
    EXPECT_THAT(dc->Texts(), ElementsAre("曲线", "s-lgt"));
    // Grade 1's single reading is at 0 minutes, so no grade has a drawable time and the view keeps
    // no rows.
    FillReadings(rig.doc, {{1, 0, 1, 0.0}, {1, 400, 1, 1.0}});
    dc = Paint();
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_EQ(test::CountLines(*dc, "Ellipse"), 0);
    Hover({300, 300});
    EXPECT_FALSE(view.IsHot());
}

} // namespace
} // namespace kpx
