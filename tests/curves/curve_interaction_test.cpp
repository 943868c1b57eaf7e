// The pointer's phases over a Q-s view, the context menu and the curve commands, on a real
// document with scripted dialogs and a recording frame.
#include "curves/qs_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/command_ids.h"
#include "platform/recording_dc.h"
#include "record/update_hint.h"
#include "tests/curves/curve_rig.h"

namespace kpx {
namespace {

using test::FillTest;
using test::FourGrades;

class CurveInteractionTest : public test::CurveViewTest<CQ_s> {
protected:
    CurveInteractionTest() {
        FillTest(rig.doc, FourGrades());
        Paint();
    }

    Point PointPixel(int grade) const { return Pixel(view.PointOf(grade)); }
    double Settlement(int g) const { return rig.doc.GetTestData().GetGradeSettlement(g); }
};

TEST_F(CurveInteractionTest, HoverShowsTheReadoutAndTheResizeCursorOnAPoint) {
    Point p = PointPixel(2);
    Hover(p);
    EXPECT_EQ(view.Phase(), PointerPhase::Hot);
    EXPECT_EQ(view.HotGrade(), 2);
    EXPECT_EQ(window.cursor, CurveCursor::SizeNS);
    ASSERT_FALSE(rig.frame.status.empty());
    const std::string readout = rig.frame.status.back();
    EXPECT_THAT(readout, ::testing::MatchesRegex("(5[89][0-9]|60[0-9])kN    [23]\\.[0-9][0-9]mm"));
    // Off the points: the arrow; outside the plot: an empty readout.
    Hover({p.x + 40, p.y});
    EXPECT_EQ(view.Phase(), PointerPhase::Idle);
    EXPECT_EQ(window.cursor, CurveCursor::Arrow);
    Hover({2, 2});
    EXPECT_EQ(rig.frame.status.back(), "");
    EXPECT_FALSE(rig.doc.IsModified());
}

TEST_F(CurveInteractionTest, DraggingMovesTheGradeByTheRoundedChangeAndTellsTheViews) {
    // Zoomed in and scrolled to the point: a pixel is less than half a hundredth of a mm, so
    // the start pixel reads back as the start value.
    rig.doc.GetGraphSettings().displayScale = 8.0;
    window.scroll = {1800, 900};
    Paint();
    const Point p = PointPixel(2);
    ASSERT_TRUE(window.client.PtInRect(p));
    Hover(p);
    Press(p);
    EXPECT_EQ(view.Phase(), PointerPhase::Dragging);
    DragTo({p.x, p.y + 20});
    const double moved = Settlement(2);
    EXPECT_GT(moved, 3.0);
    // Rounded to 0.01 mm, every reading of the grade moved, and the next grade's start too.
    EXPECT_DOUBLE_EQ(moved * 100, std::round(moved * 100));
    READING_REC next{};
    rig.doc.GetTestData().GetReading(next, 3, 0);
    EXPECT_DOUBLE_EQ(next.average, moved);
    EXPECT_TRUE(rig.doc.IsModified());
    // Both point hints, with the test data: the grade, then the next grade's first reading.
    CTestData* data = &rig.doc.GetTestData();
    ASSERT_EQ(rig.spy.updates.size(), 2u);
    EXPECT_EQ(rig.spy.updates[0].hint, PackItemHint(2, kWholeGrade));
    EXPECT_EQ(rig.spy.updates[1].hint, PackItemHint(3, 0));
    for (const auto& u : rig.spy.updates) {
        EXPECT_EQ(u.object, data);
        EXPECT_EQ(u.sender, &view);
    }
    // The point and its neighbours were repainted, not the whole view.
    EXPECT_FALSE(window.WholeRepaint());

    // Back to the start: the settlement is restored (there is no undo).
    DragTo(p);
    EXPECT_DOUBLE_EQ(Settlement(2), 3.0);
    Release(p);
    EXPECT_EQ(view.Phase(), PointerPhase::Idle);
    EXPECT_TRUE(window.WholeRepaint());
}

TEST_F(CurveInteractionTest, AChangeBelowHalfAHundredthSendsNothing) {
    rig.doc.GetGraphSettings().displayScale = 8.0;
    Paint();
    const Point p = PointPixel(0);
    Hover(p);
    Press(p);
    // The point's own pixel reads back a little off the point: 1 unit, 0.0017 mm at this scale.
    RecordingDc dc(RecordingDc::Screen(window.client.Width(), window.client.Height()));
    dc.SetMapMode(MM_LOMETRIC);
    Point logical = p;
    dc.DPtoLP(&logical);
    const double off =
        DisplacementAtY(logical.y, view.Axis(), view.Layout().yDataEnd.y - view.Layout().origin.y,
                        view.Layout().origin.y);
    ASSERT_GT(std::fabs(off), 0.0);
    ASSERT_LT(std::fabs(off), 0.005);
    DragTo(p);
    EXPECT_DOUBLE_EQ(Settlement(0), 0.0);
    EXPECT_TRUE(rig.spy.updates.empty());
    EXPECT_FALSE(rig.doc.IsModified());
}

TEST_F(CurveInteractionTest, ASweepWithTheButtonHeldEditsNothing) {
    const Point p = PointPixel(2);
    const Point away{p.x + 60, p.y - 60};
    Hover(away);
    Press(away);
    EXPECT_EQ(view.Phase(), PointerPhase::Idle);
    DragTo(p); // onto the point with the button held
    DragTo({p.x, p.y + 30});
    DragTo({p.x, p.y + 60});
    EXPECT_DOUBLE_EQ(Settlement(2), 3.0);
    EXPECT_FALSE(rig.doc.IsModified());
    EXPECT_TRUE(rig.spy.updates.empty());
}

TEST_F(CurveInteractionTest, NoAveragedChannelInUseMeansNoDragAndNoMove) {
    rig.doc.GetProjectInfo().averaged[0] = 0;
    const Point p = PointPixel(2);
    Hover(p);
    Press(p);
    DragTo({p.x, p.y + 20});
    DragTo({p.x, p.y + 25});
    READING_REC r{};
    rig.doc.GetTestData().GetReading(r, 2, 1);
    EXPECT_DOUBLE_EQ(r.displacement[0], 3.0);
    EXPECT_FALSE(rig.doc.IsModified());
    Release(p);

    Hover(p);
    window.menuAnswers = {ID_MOVE_TO};
    rig.dialogs.Answer(5.0);
    view.OnContextMenu(window.ClientToScreen(p));
    rig.doc.GetTestData().GetReading(r, 2, 1);
    EXPECT_DOUBLE_EQ(r.displacement[0], 3.0);
    EXPECT_FALSE(rig.doc.IsModified());
}

TEST_F(CurveInteractionTest, DraggingStopsAtTheEndOfTheDisplacementAxis) {
    const Point p = PointPixel(3);
    Hover(p);
    Press(p);
    DragTo({p.x, window.client.bottom + 500});
    EXPECT_DOUBLE_EQ(Settlement(3), 10.0); // start + range
}

TEST_F(CurveInteractionTest, ZoomStepsAndFit) {
    // Fitted in 800 × 600 px: 2.117 across.
    view.OnCommand(ID_ZOOM_IN);
    EXPECT_THAT(rig.pane.scales, ::testing::ElementsAre(3.0));
    EXPECT_EQ(window.scrollSizes.back(), (Size{1134, 1134}));
    Paint();
    view.OnCommand(ID_ZOOM_OUT);
    EXPECT_EQ(rig.pane.scales.back(), 2.0);
    Paint();
    view.OnCommand(ID_ZOOM_OUT);
    EXPECT_EQ(rig.pane.scales.back(), 1.5);
    // Fit comes from the menu and goes to the main frame.
    window.menuAnswers = {ID_FIT_WINDOW};
    view.OnContextMenu({-1, -1});
    EXPECT_THAT(window.forwarded, ::testing::ElementsAre(ID_FIT_WINDOW));
    EXPECT_EQ(window.menuPositions.back(), (Point{1005, 105})); // the keyboard's place

    CommandState in, out;
    rig.doc.GetGraphSettings().displayScale = 8.0;
    Paint();
    StateCmdUI inUi(ID_ZOOM_IN, in), outUi(ID_ZOOM_OUT, out);
    view.OnUpdateCommand(inUi);
    view.OnUpdateCommand(outUi);
    EXPECT_FALSE(in.enabled);
    EXPECT_TRUE(out.enabled);
}

TEST_F(CurveInteractionTest, TheMenuPointServesOnlyTheCommandChosenFromItsMenu) {
    const Point p = PointPixel(2);
    CommandState del;
    window.whileMenuOpen = [&] {
        StateCmdUI ui(ID_DELETE_GRADE, del);
        view.OnUpdateCommand(ui);
    };
    Hover(p);
    view.OnContextMenu(window.ClientToScreen(p)); // closed without a command
    EXPECT_TRUE(del.enabled);
    EXPECT_FALSE(view.IsMenuPoint());
    EXPECT_FALSE(view.IsHot());
    // Now the point items are off, and the command does nothing.
    StateCmdUI ui(ID_DELETE_GRADE, del);
    view.OnUpdateCommand(ui);
    EXPECT_FALSE(del.enabled);
    view.OnCommand(ID_DELETE_GRADE);
    EXPECT_TRUE(rig.prompt.Boxes().empty());

    // Grade 0 cannot be deleted or get a new load.
    Hover(PointPixel(0));
    CommandState load;
    window.whileMenuOpen = [&] {
        StateCmdUI a(ID_DELETE_GRADE, del), b(ID_CHANGE_LOAD, load);
        view.OnUpdateCommand(a);
        view.OnUpdateCommand(b);
    };
    view.OnContextMenu({-1, -1});
    EXPECT_FALSE(del.enabled);
    EXPECT_FALSE(load.enabled);
}

TEST_F(CurveInteractionTest, DeleteGradeAsksAndNoChangesNothing) {
    const Point p = PointPixel(2);
    Hover(p);
    window.menuAnswers = {ID_DELETE_GRADE};
    rig.prompt.Answer(IDNO);
    view.OnContextMenu(window.ClientToScreen(p));
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, "您真的决定删除这一级数据吗?");
    EXPECT_EQ(rig.prompt.Boxes()[0].caption, "警告");
    EXPECT_EQ(rig.prompt.Boxes()[0].flags, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(rig.prompt.Beeps().size(), 1u);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), 4);
    EXPECT_FALSE(rig.doc.IsModified());
    EXPECT_FALSE(view.IsMenuPoint());

    Hover(p);
    window.menuAnswers = {ID_DELETE_GRADE};
    rig.prompt.Answer(IDYES);
    view.OnContextMenu(window.ClientToScreen(p));
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), 3);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(2), 800);
    EXPECT_TRUE(rig.doc.IsModified());
    ASSERT_FALSE(rig.spy.updates.empty());
    EXPECT_EQ(rig.spy.updates.back().hint, kHintDataChanged);
    EXPECT_EQ(rig.spy.updates.back().object, nullptr);
}

TEST_F(CurveInteractionTest, EachCancelChangesNothing) {
    const Point p = PointPixel(2);
    for (const int id : {ID_CHANGE_LOAD, ID_MOVE_TO}) {
        Hover(p);
        window.menuAnswers = {id};
        view.OnContextMenu(window.ClientToScreen(p)); // unscripted dialogs cancel
        EXPECT_FALSE(view.IsMenuPoint());
    }
    view.OnCommand(ID_CURVE_SHIFT);
    view.OnCommand(ID_CURVE_MARK);
    view.OnCommand(ID_SET_COORDINATES);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(2), 600);
    EXPECT_DOUBLE_EQ(Settlement(2), 3.0);
    EXPECT_EQ(rig.doc.GetMarkCount(), 0);
    EXPECT_EQ(rig.doc.GetProjectInfo().manualAxes, 0);
    EXPECT_FALSE(rig.doc.IsModified());
    EXPECT_TRUE(rig.spy.updates.empty());
    ASSERT_EQ(rig.dialogs.Calls().size(), 3u);
    EXPECT_EQ(rig.dialogs.Calls()[0].preset, 600);
    EXPECT_EQ(rig.dialogs.Calls()[0].unit, "kN");
    EXPECT_DOUBLE_EQ(rig.dialogs.Calls()[1].preset, 3.0);
    EXPECT_DOUBLE_EQ(rig.dialogs.Calls()[2].preset, -0.0);
}

TEST_F(CurveInteractionTest, ChangeLoadMoveToAndShiftEditTheDocument) {
    const Point p = PointPixel(2);
    Hover(p);
    window.menuAnswers = {ID_CHANGE_LOAD};
    rig.dialogs.Answer(650);
    view.OnContextMenu(window.ClientToScreen(p));
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(2), 650);
    READING_REC first{};
    rig.doc.GetTestData().GetReading(first, 2, 0);
    EXPECT_EQ(first.load, 650);

    Hover(p);
    window.menuAnswers = {ID_MOVE_TO};
    rig.dialogs.Answer(4.126);
    view.OnContextMenu(window.ClientToScreen(p));
    EXPECT_DOUBLE_EQ(Settlement(2), 4.13);

    rig.dialogs.Answer(0.5);
    view.OnCommand(ID_CURVE_SHIFT);
    EXPECT_DOUBLE_EQ(Settlement(0), 0.5);
    EXPECT_DOUBLE_EQ(Settlement(3), 8.5);

    view.OnCommand(ID_CURVE_INVERT);
    EXPECT_DOUBLE_EQ(Settlement(3), -8.5);
    EXPECT_TRUE(rig.doc.IsModified());
}

// The dialog holds back a shift that would carry a reading past the bound, as it holds back
// one typed past it, so the user can retype; cancelled then, nothing changes.
TEST_F(CurveInteractionTest, AShiftPastTheSettlementBoundIsRefusedAndChangesNothing) {
    const double last = Settlement(3);
    rig.doc.SetModifiedFlag(false);
    rig.dialogs.Answer(1e6);
    view.OnCommand(ID_CURVE_SHIFT);
    ASSERT_EQ(rig.dialogs.Calls().size(), 1u);
    EXPECT_THAT(rig.dialogs.Calls()[0].refused, ::testing::ElementsAre(1e6));
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    EXPECT_DOUBLE_EQ(Settlement(3), last);
    EXPECT_FALSE(rig.doc.IsModified());

    // Retyped within it, the shift is taken.
    rig.dialogs.Answer(1e6);
    rig.dialogs.Answer(999992.0);
    view.OnCommand(ID_CURVE_SHIFT);
    EXPECT_DOUBLE_EQ(Settlement(3), 1e6);
    EXPECT_TRUE(rig.doc.IsModified());
}

// Grade 2 is picked: its readings at 1.5 mm (repeating grade 1) and 3 mm both move, so a new
// settlement is taken only when both stay within +-1,000,000 mm.
TEST_F(CurveInteractionTest, MoveToTakesOnlyASettlementThatKeepsTheGradeWithinTheBound) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double typed;
        bool taken;
        double settlement; // of grade 2 when taken
    };
    const std::vector<Case> cases = {
        {4.126, true, 4.13},
        {1e6, true, 1e6},
        {-999998.5, true, -999998.5}, // its first reading lands on -1,000,000
        {1e300, false, 0},
        {-1e300, false, 0},
        {1000000.01, false, 0},
        {-1e6, false, 0}, // the first reading would end at -1,000,001.5
        {kInf, false, 0},
        {-kInf, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FillTest(rig.doc, FourGrades());
        rig.doc.SetModifiedFlag(false);
        Paint();
        Hover(PointPixel(2));
        window.menuAnswers = {ID_MOVE_TO};
        rig.dialogs.Answer(c.typed);
        view.OnContextMenu(window.ClientToScreen(PointPixel(2)));
        ASSERT_FALSE(rig.dialogs.Calls().empty());
        const auto& call = rig.dialogs.Calls().back();
        EXPECT_EQ(call.dialog, "Moveto");
        EXPECT_DOUBLE_EQ(call.preset, 3.0);
        EXPECT_EQ(call.refused.size(), c.taken ? 0u : 1u);
        EXPECT_DOUBLE_EQ(Settlement(2), c.taken ? c.settlement : 3.0);
        EXPECT_EQ(rig.doc.IsModified(), c.taken);
        for (int r = 0; r < 2; ++r) {
            READING_REC reading{};
            rig.doc.GetTestData().GetReading(reading, 2, r);
            EXPECT_LE(std::fabs(reading.displacement[0]), kMaxSettlement);
        }
        EXPECT_FALSE(view.IsMenuPoint());
    }
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

// A dialog that lets a refused value through still changes nothing: the command shows the
// bound's message itself.
TEST_F(CurveInteractionTest, AValueNoDialogCheckedIsRefusedByTheCommandWithTheMessage) {
    class Unchecked : public ScriptedReadingEditDialogs {
    public:
        double AddNum(double preset, const ResultCheck&) override {
            return ScriptedReadingEditDialogs::AddNum(preset);
        }
        double Moveto(double preset, const ResultCheck&) override {
            return ScriptedReadingEditDialogs::Moveto(preset);
        }
    };
    Unchecked dialogs;
    CurveContext context = rig.context;
    context.dialogs = &dialogs;
    CQ_s unchecked(context);
    unchecked.SetWindow(&window);
    RecordingDc dc(RecordingDc::Screen(window.client.Width(), window.client.Height()));
    unchecked.Paint(dc);
    rig.doc.SetModifiedFlag(false);
    rig.prompt.Answer(IDOK);
    rig.prompt.Answer(IDOK);

    dialogs.Answer(1e300);
    unchecked.OnCommand(ID_CURVE_SHIFT);
    const Point p = Pixel(unchecked.PointOf(2));
    unchecked.OnSetCursor(p);
    ASSERT_TRUE(unchecked.IsHot());
    window.menuAnswers = {ID_MOVE_TO};
    dialogs.Answer(1e300);
    unchecked.OnContextMenu(window.ClientToScreen(p));
    ASSERT_EQ(rig.prompt.Boxes().size(), 2u);
    for (const auto& box : rig.prompt.Boxes()) {
        EXPECT_EQ(box.text, "请输入一个 -1000000 至 1000000 之间的数字。");
        EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    }
    EXPECT_DOUBLE_EQ(Settlement(0), 0.0);
    EXPECT_DOUBLE_EQ(Settlement(2), 3.0);
    EXPECT_FALSE(rig.doc.IsModified());
}

// Manual axes typed far past the bound: a drag to the axis's end stops at the bound, and one
// that would carry the grade's other reading past it moves nothing.
TEST_F(CurveInteractionTest, DraggingAlongAxesBeyondTheBoundStopsAtIt) {
    struct Case {
        const char* name;
        double yMin, yMax;
        int dy; // far past the axis's end, in pixels
        double settlement;
    };
    const std::vector<Case> cases = {
        {"down to +1e300", 0.0, 1e300, 3000, 1e6},
        {"up to -1e300", -1e300, 10.0, -3000, 3.0}, // 1.5 mm would end at -1,000,001.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillTest(rig.doc, FourGrades());
        PROJECT_INFO& info = rig.doc.GetProjectInfo();
        info.manualAxes = 1;
        info.loadAxisMax = 1000;
        info.settleAxisMin = c.yMin;
        info.settleAxisMax = c.yMax;
        Paint();
        const Point p = PointPixel(2);
        Hover(p);
        ASSERT_EQ(view.HotGrade(), 2);
        Press(p);
        DragTo({p.x, p.y + c.dy});
        Release({p.x, p.y + c.dy});
        EXPECT_DOUBLE_EQ(Settlement(2), c.settlement);
        READING_REC first{};
        rig.doc.GetTestData().GetReading(first, 2, 0);
        EXPECT_LE(std::fabs(first.displacement[0]), kMaxSettlement);
    }
}

TEST_F(CurveInteractionTest, AnyDocumentUpdateEndsTheMenuPoint) {
    Hover(PointPixel(2));
    window.whileMenuOpen = [&] {
        EXPECT_TRUE(view.IsMenuPoint());
        rig.doc.UpdateAllViews(nullptr, kHintDataChanged);
        EXPECT_FALSE(view.IsMenuPoint());
    };
    window.menuAnswers = {ID_DELETE_GRADE};
    view.OnContextMenu({-1, -1});
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

TEST_F(CurveInteractionTest, MarksCoordinatesStyleAndMenuSwap) {
    rig.curveDialogs.AnswerMark(500, 2.25);
    view.OnCommand(ID_CURVE_MARK);
    ASSERT_EQ(rig.doc.GetMarkCount(), 1);
    EXPECT_EQ(rig.doc.GetMarks()[0].load, 500);
    for (int i = 1; i < kMaxMarks; ++i)
        rig.doc.AddMark(i, 0.0);
    CommandState mark, clear;
    StateCmdUI markUi(ID_CURVE_MARK, mark), clearUi(ID_CLEAR_MARKS, clear);
    view.OnUpdateCommand(markUi);
    view.OnUpdateCommand(clearUi);
    EXPECT_FALSE(mark.enabled);
    EXPECT_TRUE(clear.enabled);
    view.OnCommand(ID_CURVE_MARK); // does nothing at 20
    EXPECT_EQ(rig.curveDialogs.shown.size(), 1u);
    view.OnCommand(ID_CLEAR_MARKS);
    EXPECT_EQ(rig.doc.GetMarkCount(), 0);

    CoordValues accepted;
    accepted.axisMode = kAxisManual;
    accepted.xMax = 1000;
    accepted.yMax = 12.0;
    accepted.yMin = -1.0;
    accepted.yDirection = kYDown;
    rig.curveDialogs.AnswerCoordinates(accepted);
    view.OnCommand(ID_SET_COORDINATES);
    const CoordValues& preset = rig.curveDialogs.coordPresets.back();
    EXPECT_EQ(preset.xMax, 800);
    EXPECT_DOUBLE_EQ(preset.yMax, 10.0);
    EXPECT_DOUBLE_EQ(preset.yMin, 0.0);
    EXPECT_EQ(rig.doc.GetProjectInfo().loadAxisMax, 1000);
    EXPECT_EQ(rig.doc.m_TestHeader.settleAxisMin, -1.0);
    EXPECT_EQ(rig.doc.GetProjectInfo().testDirection, 1);

    view.OnCommand(ID_CURVE_STYLE);
    EXPECT_THAT(rig.frame.optionPages, ::testing::ElementsAre(1));
    view.OnActivateView(true);
    EXPECT_EQ(rig.frame.paneMenus.back(), (std::pair<int, bool>{IDR_CURVE_TOOLS, true}));
}

} // namespace
} // namespace kpx
