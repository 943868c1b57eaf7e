// The Q-s view in its Qt window, driven by synthetic mouse events over a real document.
#include "curves/qt/curve_widget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "curves/qs_view.h"
#include "platform/command_ids.h"
#include "platform/recording_dc.h"
#include "record/update_hint.h"
#include "tests/curves/curve_rig.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

using test::CurveRig;
using test::FillTest;
using test::FourGrades;

class CurveWidgetTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the comma expression makes sure the painting
    // application exists before the rig, the view and the widget are built; `app` just holds the
    // 0.
    CurveWidgetTest() : app((test::EnsurePaintingApp(), 0)), view(rig.context), widget(view) {
        FillTest(rig.doc, FourGrades());
        widget.resize(800, 600);
        widget.show();
        widget.grab(); // one paint prepares the points
    }

    // This runs after every test, so any test fails if the rig's prompt recorded a box that no
    // answer was scripted for.
    ~CurveWidgetTest() override { EXPECT_TRUE(rig.prompt.Unexpected().empty()); }

    QWidget* Viewport() { return widget.viewport(); }

    // This rebuilds the mapping that painting uses: MM_LOMETRIC logical units, with the viewport
    // origin moved back by the scroll position. A grade's logical point then becomes a viewport
    // pixel. The grab comes first so the point reflects any scale or scroll change the test made.
    QPoint PointPixel(int grade) {
        widget.grab();
        const Point scroll = widget.GetScrollPosition();
        const Rect client = widget.GetClientRect();
        RecordingDc dc(RecordingDc::Screen(client.Width(), client.Height()));
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        Point p = view.PointOf(grade);
        dc.LPtoDP(&p);
        return {p.x, p.y};
    }

    // Events go to the viewport, not the widget, because a scroll area receives mouse input there.
    // The global position is derived from the local one so both agree.
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(pos), Viewport()->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &e);
    }
    // Qt move events carry no single button, so `buttons` alone says what is held; drags pass
    // Qt::LeftButton.
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, buttons);
    }
    void Press(QPoint p) { Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void Release(QPoint p) { Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }

    // The next context menu picks the command, after noting the items' states.
    void PickFromMenu(int id) {
        // This replaces running the menu. It records each non-separator action's enabled state,
        // keyed by the command id in its data, then returns `id` as though the user chose it.
        widget.SetMenuRunner([this, id](QMenu& menu, const QPoint&) {
            // Cleared so `states` reflects only the latest menu shown.
            states.clear();
            for (QAction* a : menu.actions())
                if (!a->isSeparator())
                    states[a->data().toInt()] = a->isEnabled();
            return id;
        });
    }
    void ContextMenu(QPoint at) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, Viewport()->mapToGlobal(at));
        QApplication::sendEvent(Viewport(), &e);
    }

    double Settlement(int g) const { return rig.doc.GetTestData().GetGradeSettlement(g); }

    int app;
    CurveRig rig;
    CQ_s view;
    CurveWidget widget;
    std::map<int, bool> states;
};

// The readout pattern allows 390–409 kN and 1.40–1.59 mm, leaving room for pixel rounding of the
// hovered point. Only the 46-pixel step is checked, and it must leave the point's zone and restore
// the arrow.
TEST_F(CurveWidgetTest, HoverShowsTheReadoutAndTheVerticalResizeCursor) {
    const QPoint p = PointPixel(1);
    Move(p);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::SizeVerCursor);
    ASSERT_FALSE(rig.frame.status.empty());
    EXPECT_THAT(rig.frame.status.back(),
                ::testing::MatchesRegex("(39[0-9]|40[0-9])kN    1\\.[45][0-9]mm"));
    Move(p + QPoint(45, 0));
    Move(p + QPoint(46, 0));
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CurveWidgetTest, PressAndDragMovesTheGradeAndBackRestoresIt) {
    // Scale 8 enlarges the curve beyond the window. RecalcScrollSizes must follow so the scroll
    // bars get a range before setValue. The ASSERT confirms grade 2 still lands inside the
    // viewport.
    rig.doc.GetGraphSettings().displayScale = 8.0;
    view.RecalcScrollSizes();
    widget.horizontalScrollBar()->setValue(1800);
    widget.verticalScrollBar()->setValue(900);
    const QPoint p = PointPixel(2);
    ASSERT_TRUE(Viewport()->rect().contains(p));
    Move(p);
    Press(p);
    // A 25-pixel drag down raises grade 2 from 3.0 to above 3.05 mm. It sends two hints on the
    // test data: grade 2 as a whole, then item 0 of grade 3.
    Move(p + QPoint(0, 25), Qt::LeftButton);
    const double moved = Settlement(2);
    EXPECT_GT(moved, 3.05);
    EXPECT_TRUE(rig.doc.IsModified());
    CTestData* data = &rig.doc.GetTestData();
    ASSERT_EQ(rig.spy.updates.size(), 2u);
    EXPECT_EQ(rig.spy.updates[0].hint, PackItemHint(2, kWholeGrade));
    EXPECT_EQ(rig.spy.updates[1].hint, PackItemHint(3, 0));
    EXPECT_EQ(rig.spy.updates[0].object, data);
    EXPECT_EQ(rig.spy.updates[1].object, data);

    // Dragging back to the press point, before release, restores exactly 3.0.
    Move(p, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(Settlement(2), 3.0);
    Release(p);
    EXPECT_EQ(view.Phase(), PointerPhase::Idle);

    // Less than half a hundredth of a millimetre: nothing is sent.
    rig.spy.updates.clear();
    // This is a press and a move with zero displacement.
    Move(p);
    Press(p);
    Move(p, Qt::LeftButton);
    EXPECT_TRUE(rig.spy.updates.empty());
    Release(p);
}

// The press starts 60 pixels away from the point, so sweeping over the point and down with the
// button held must not pick it up.
TEST_F(CurveWidgetTest, ASweepWithTheButtonHeldEditsNothing) {
    const QPoint p = PointPixel(2);
    Move(p + QPoint(60, -60));
    Press(p + QPoint(60, -60));
    Move(p, Qt::LeftButton);
    Move(p + QPoint(0, 30), Qt::LeftButton);
    Release(p + QPoint(0, 30));
    EXPECT_DOUBLE_EQ(Settlement(2), 3.0);
    EXPECT_FALSE(rig.doc.IsModified());
}

// Each menu pick records the pane's scale. Zoom in goes from 2.0 to 3.0 and opens scroll ranges;
// zoom out returns to 2.0.
TEST_F(CurveWidgetTest, ZoomInOutAndFitSetTheScaleAndTheScrollRange) {
    PickFromMenu(ID_ZOOM_IN);
    ContextMenu({400, 300});
    EXPECT_THAT(rig.pane.scales, ::testing::ElementsAre(3.0));
    EXPECT_GT(widget.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(widget.verticalScrollBar()->maximum(), 0);
    widget.grab();
    PickFromMenu(ID_ZOOM_OUT);
    ContextMenu({400, 300});
    EXPECT_EQ(rig.pane.scales.back(), 2.0);

    // Fit belongs to the main frame; here it comes back as a forwarded command.
    int forwarded = 0;
    // The handler plays the main frame's part by setting zoom 0.0. That is recorded as the scale,
    // and both scroll ranges collapse to zero.
    QObject::connect(&widget, &CurveWidget::commandForwarded, [&](int id) {
        forwarded = id;
        view.SetZoom(0.0);
    });
    PickFromMenu(ID_FIT_WINDOW);
    ContextMenu({400, 300});
    EXPECT_EQ(forwarded, ID_FIT_WINDOW);
    EXPECT_EQ(rig.pane.scales.back(), 0.0);
    EXPECT_EQ(widget.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(widget.verticalScrollBar()->maximum(), 0);
}

TEST_F(CurveWidgetTest, TheMenuOffersThePointCommandsOnlyOverAPoint) {
    const QPoint p = PointPixel(2);
    Move(p);
    // Id 0 is passed so the menu is only inspected; the states are what this part checks.
    PickFromMenu(0);
    ContextMenu(p);
    EXPECT_TRUE(states.at(ID_DELETE_GRADE));
    EXPECT_TRUE(states.at(ID_MOVE_TO));
    EXPECT_FALSE(states.at(ID_DELETE_READING));
    EXPECT_TRUE(states.at(ID_CURVE_MARK));
    EXPECT_FALSE(states.at(ID_CLEAR_MARKS));
    EXPECT_EQ(states.size(), 14u);

    // The second move to the window's corner leaves the point, so the menu there disables delete
    // and picking it shows no question.
    Move({5, 5});
    Move({6, 5});
    PickFromMenu(ID_DELETE_GRADE);
    ContextMenu({6, 5});
    EXPECT_FALSE(states.at(ID_DELETE_GRADE));
    EXPECT_TRUE(rig.prompt.Boxes().empty());

    // The delete question's No changes nothing.
    Move(p);
    // The scripted No answers the single expected question; the document keeps its 4 grades and
    // stays unmodified.
    rig.prompt.Answer(IDNO);
    PickFromMenu(ID_DELETE_GRADE);
    ContextMenu(p);
    EXPECT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), 4);
    EXPECT_FALSE(rig.doc.IsModified());
}

TEST_F(CurveWidgetTest, ScreenshotsOfTheLoadCurveForms) {
    // A mark with a visible symbol is added so every screenshot also shows a mark.
    rig.doc.GetGraphSettings().style.markSymbol = 1;
    rig.doc.AddMark(600, 3.0);
    struct Form {
        const char* name;
        int unit;
        int direction;
    };
    for (const Form f :
         {Form{"curve_qs.png", 0, 1}, Form{"curve_ps.png", 1, 1}, Form{"curve_ud.png", 0, 2}}) {
        rig.doc.GetProjectInfo().loadUnit = f.unit;
        rig.doc.GetProjectInfo().testDirection = f.direction;
        const QImage shot = widget.grab().toImage();
        EXPECT_TRUE(shot.save(QDir(KPX_TEST_OUTPUT_DIR).filePath(f.name)));
        // Something besides the background was drawn in the title's colour (dark blue).
        bool title = false;
        // Only the top 60 rows are scanned, for any pixel with blue above 100 and red below 80.
        for (int y = 0; y < 60 && !title; ++y)
            for (int x = 0; x < shot.width() && !title; ++x)
                title = shot.pixelColor(x, y).blue() > 100 && shot.pixelColor(x, y).red() < 80;
        EXPECT_TRUE(title) << f.name;
    }
}

} // namespace
} // namespace kpx
