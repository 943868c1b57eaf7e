// The main window as a whole: its sizes kept through a close and a new start, the command
// chain of the active view, the frame's table message, the bars and the close.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "curves/down_view.h"
#include "curves/image_view.h"
#include "curves/qt/curve_pane_widget.h"
#include "curves/qt/curve_widget.h"
#include "curves/qt/qt_reading_edit_dialogs.h"
#include "grid/qt/grid_widget.h"
#include "grid/qt/inplace_edit_widget.h"
#include "grid/qt/sheet_strip_widget.h"
#include "grid/table_sheet.h"
#include "platform/command_ids.h"
#include "platform/qt/qt_command_binder.h"
#include "record/tarn_doc.h"
#include "shell/frame_placement.h"
#include "shell/qt/main_frame_status.h"
#include "shell/qt/zoom_combo.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/qt/table_pane_widget.h"
#include "tables/source_table.h"
#include "tests/shell/qt/frame_rig.h"

namespace kpx {
namespace {

using test::FocusCurve;
using test::FrameRig;

// The nine profile keys the frame stores under kMainFrameSection. The close test reads each one
// back with a sentinel default, so a key that was never written shows up as that sentinel.
constexpr const char* kNineKeys[] = {"状态",       "顶",         "左",         "底",        "右",
                                     "左边窗口宽", "左边窗口高", "右上窗口宽", "右上窗口高"};

// Focuses a table's grid the way a click would, then drains the event queue so the frame's active
// command target has followed the focus before the caller checks it. It asserts first that the
// grid has a widget.
void FocusTable(const CGrid& table) {
    GridWidget* grid = QtGridParent::WidgetOf(table);
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// The first loading reading's average as the tables show it.
double FirstSettlement(CTarnDoc& doc) {
    // Grade 1 is what the invert test compares before and after ID_CURVE_INVERT. A zero here would
    // make the sign check pass trivially, so the caller asserts it is nonzero.
    return doc.GetTestData().GetGradeSettlement(1);
}

// Two rigs share one profile. The first is resized, has both splitters dragged and is moved, then
// closed. The second is built from the first and must reproduce the measured geometry and both
// pane sizes exactly.
TEST(MainFrameTest, SizesLastThroughACloseAndANewStart) {
    FrameRig first;
    ASSERT_TRUE(first.started);
    first.Show();
    CMainFrame& frame = first.Frame();
    // A first start: the curve pane 700 wide in a window of at least 1200, the table 370 high.
    ASSERT_GE(frame.width(), 1200);
    EXPECT_EQ(frame.GetCurvePane()->width(), 700);
    EXPECT_EQ(frame.GetTablePane()->height(), 370);

    // The right column and the parameter pane take a change of the window's size.
    frame.resize(frame.width() + 120, frame.height() + 80);
    QApplication::processEvents();
    // After growing the window by 120 by 80, the curve pane still measures 700 and the table pane
    // 370. The added width and height therefore went to the other panes.
    EXPECT_EQ(frame.GetCurvePane()->width(), 700);
    EXPECT_EQ(frame.GetTablePane()->height(), 370);

    // The user drags both splitters, moves the window, and closes it.
    frame.OuterSplitter()->setSizes({640, frame.width() - 640});
    frame.InnerSplitter()->setSizes({300, frame.height()});
    frame.move(frame.x() + 30, frame.y() + 20);
    QApplication::processEvents();
    const QRect placed = frame.geometry();
    const int curveWidth = frame.GetCurvePane()->width();
    const int tableHeight = frame.GetTablePane()->height();
    EXPECT_TRUE(frame.close());

    // A new start on the same profile opens exactly there, with the same panes.
    FrameRig second({}, &first);
    ASSERT_TRUE(second.started);
    second.Show();
    EXPECT_EQ(second.Frame().geometry(), placed);
    EXPECT_EQ(second.Frame().GetCurvePane()->width(), curveWidth);
    EXPECT_EQ(second.Frame().GetTablePane()->height(), tableHeight);
}

// A short window (a small screen, or scale 2) still leaves the parameter forms their room.
TEST(MainFrameTest, TheTablePaneYieldsRoomToTheFormsInAShortWindow) {
    // Each case is a stored table height, the window height and the expected fitted height. 370
    // stays 370 in windows of 885 and 640. In a 465 window it drops to 172, and a stored 200 drops
    // to 172 as well, while 150 is already below that and stays. In a 300 window the result is
    // 100.
    struct Case {
        int stored, window, expected;
    } cases[] = {{370, 885, 370}, {370, 640, 370}, {370, 465, 172},
                 {370, 300, 100}, {200, 465, 172}, {150, 465, 150}};
    for (const Case& c : cases) {
        EXPECT_EQ(CMainFrame::FittedTableHeight(c.stored, c.window), c.expected)
            << c.stored << " in " << c.window;
    }
}

// The document is modified and the save question is answered Cancel, so close() returns false and
// the window stays visible. Even so, every one of the nine keys is present afterwards, and the
// left pane width equals the curve pane's width.
TEST(MainFrameTest, CloseWritesTheNineKeysAlsoWhenTheSaveQuestionIsCancelled) {
    FrameRig rig;
    rig.Show();
    rig.Doc().SetModifiedFlag(true);
    rig.prompt.Answer(IDCANCEL);
    EXPECT_FALSE(rig.Frame().close());
    EXPECT_TRUE(rig.Frame().isVisible());
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_NE(rig.prompt.Boxes()[0].text.find("是否保存"), std::string::npos);
    const auto stored = rig.Reread();
    for (const char* key : kNineKeys) {
        EXPECT_NE(stored->GetInt(kMainFrameSection, key, -12345), -12345) << key;
    }
    EXPECT_EQ(stored->GetInt(kMainFrameSection, "左边窗口宽", 0),
              rig.Frame().GetCurvePane()->width());
    // Clears the flag set above so the document does not finish the test modified; the other tests
    // that change the document end the same way.
    rig.Doc().SetModifiedFlag(false);
}

// With the gather table focused, the table view is the active target, yet ID_CURVE_INVERT still
// reaches the curve page. It negates grade 1's settlement (2.5 would become -2.5) and marks the
// document modified, without moving the focus.
TEST(MainFrameTest, CurveCommandsWithATableFocusedReachTheVisibleCurvePage) {
    FrameRig rig;
    ASSERT_TRUE(rig.app->OpenDocumentFile(rig.File("t.RWB", test::ReadableTestFile())));
    rig.Show();
    CMainFrame& frame = rig.Frame();
    FocusTable(*frame.GetTablePane()->View().GetGatherTable());
    EXPECT_EQ(frame.ActiveCommandTarget(), &frame.GetTablePane()->View());

    const double before = FirstSettlement(rig.Doc());
    ASSERT_NE(before, 0.0);
    EXPECT_TRUE(frame.Router().Execute(ID_CURVE_INVERT));
    EXPECT_DOUBLE_EQ(FirstSettlement(rig.Doc()), -before);
    EXPECT_TRUE(rig.Doc().IsModified());
    // The table keeps the focus and stays the active view.
    EXPECT_EQ(frame.ActiveCommandTarget(), &frame.GetTablePane()->View());
    rig.Doc().SetModifiedFlag(false);
}

TEST(MainFrameTest, TheIntervalCommandGoesToTheActiveTableElseToTheFrame) {
    FrameRig rig;
    ASSERT_TRUE(rig.app->OpenDocumentFile(rig.File("t.RWB", test::ReadableTestFile())));
    EXPECT_FALSE(rig.Doc().IsModified());
    rig.Show();
    CMainFrame& frame = rig.Frame();
    EXPECT_FALSE(rig.Doc().IsModified());
    int shown = 0;
    // Replaces the modal run so no dialog blocks the test. Each showing is counted and rejected,
    // which also leaves the document unchanged.
    frame.ReadingDialogs().SetRunner([&shown](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    });

    // The load table's view claims ID_CHANGE_INTERVAL itself; the first Execute is answered there.
    FocusTable(*frame.GetTablePane()->View().GetLoadTable());

    ASSERT_EQ(frame.ActiveCommandTarget(), &frame.GetTablePane()->View());
    EXPECT_TRUE(frame.ActiveCommandTarget()->HasCommand(ID_CHANGE_INTERVAL));
    EXPECT_TRUE(frame.Router().Execute(ID_CHANGE_INTERVAL));
    EXPECT_EQ(shown, 1);

    // From a curve page nothing claims it before the frame, which shows the same dialog.
    FocusCurve(frame);
    // The curve page does not have the command, so the router falls through to the frame. The same
    // runner sees a second dialog, which brings shown to 2.
    CmdTarget* curve = frame.ActiveCommandTarget();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve, frame.GetCurvePane()->View().GetActiveView());
    EXPECT_FALSE(curve->HasCommand(ID_CHANGE_INTERVAL));
    EXPECT_TRUE(frame.HasCommand(ID_CHANGE_INTERVAL));
    EXPECT_TRUE(frame.Router().Execute(ID_CHANGE_INTERVAL));
    EXPECT_EQ(shown, 2);
    rig.Doc().SetModifiedFlag(false);
}

TEST(MainFrameTest, PrintFromTheCurvePaneRunsTheTablePanesPrintDialog) {
    FrameRig rig;
    ASSERT_TRUE(rig.app->OpenDocumentFile(rig.File("t.RWB", test::ReadableTestFile())));
    rig.Show();
    FocusCurve(rig.Frame());
    bool dialogShown = false;
    // Rejects the print dialog as soon as it appears, so Execute returns. No message box may
    // appear along the way.
    test::WhenShown<QPrintDialog>([&dialogShown](QPrintDialog* dialog) {
        dialogShown = true;
        dialog->reject();
    });
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_PRINT));
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

TEST(MainFrameTest, SaveTakesTheValueStillInACellsEditor) {
    FrameRig rig;
    const std::string path = rig.File("edit.RWB", test::ReadableTestFile());
    ASSERT_TRUE(rig.app->OpenDocumentFile(path));
    rig.Show();
    CMainFrame& frame = rig.Frame();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // The typed ".567" is still only in the in-place editor, which holds the focus, when the save
    // command runs.
    GridWidget* grid = test::StartTypingInLoadTable(frame);
    InPlaceEditWidget* editor = grid->Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, ".567");
    ASSERT_EQ(QApplication::focusWidget(), editor);

    // Saving an instrument file writes an analysis file, after the question and the dialog.
    rig.prompt.Answer(IDYES);
    rig.files.Answer(rig.dir.filePath("edit.KPX").toStdString());
    EXPECT_TRUE(frame.Router().Execute(ID_FILE_SAVE));
    EXPECT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_TRUE(rig.files.AllAnswersUsed());
    EXPECT_FALSE(rig.Doc().IsModified());
    // A separate document reads the written file, so the check does not depend on the rig's
    // in-memory state. Reading (2,1) averaging 4.57 shows the editor's text was committed before
    // writing.
    CTarnDoc reread;
    ASSERT_TRUE(reread.ReadFromPath(rig.dir.filePath("edit.KPX").toStdString()));
    READING_REC reading{};
    ASSERT_TRUE(reread.GetTestData().GetReading(reading, 2, 1));
    EXPECT_DOUBLE_EQ(reading.average, 4.57);
    // The table has the focus back.
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST(MainFrameTest, TheTableMessageActsOnOneThreeAndFourOnly) {
    FrameRig rig;
    rig.Show();
    CMainFrame& frame = rig.Frame();
    CLeftView& tables = frame.GetTablePane()->View();
    SheetStripWidget* strip = frame.GetTablePane()->Strip();
    const std::size_t tabs = strip->Strip().LayoutTabs().size();
    QWidget* shown = strip->ActiveSheet();
    // wParam values 2, 5, 0 and -1 are all answered with 1 but change nothing: no source table is
    // created, and the tab count and active sheet stay the same.
    for (const int wParam : {2, 5, 0, -1}) {
        EXPECT_EQ(frame.OnTableMessage(wParam, 4), 1) << wParam;
        EXPECT_EQ(tables.GetSourceTable(), nullptr) << wParam;
        EXPECT_EQ(strip->Strip().LayoutTabs().size(), tabs) << wParam;
        EXPECT_EQ(strip->ActiveSheet(), shown) << wParam;
    }
    // kShowRawTable creates the source table and brings its host sheet forward. kShowSummaryTable
    // then works even with lParam 0.
    EXPECT_EQ(frame.OnTableMessage(kShowRawTable, 4), 1);
    ASSERT_NE(tables.GetSourceTable(), nullptr);
    EXPECT_EQ(strip->ActiveSheet(), frame.GetTablePane()->HostOf(*tables.GetSourceTable()));
    EXPECT_EQ(frame.OnTableMessage(kShowSummaryTable, 0), 1);
    EXPECT_EQ(strip->ActiveSheet(), frame.GetTablePane()->HostOf(*tables.GetGatherTable()));
}

TEST(MainFrameTest, TheToolbarCommandTurnsEachBarOver) {
    FrameRig rig;
    rig.Show();
    CMainFrame& frame = rig.Frame();
    ASSERT_NE(frame.FileToolBar(), nullptr);
    ASSERT_NE(frame.CurveToolBar(), nullptr);
    // Both bars on one row at the top, the zoom box on the second.
    EXPECT_EQ(frame.toolBarArea(frame.FileToolBar()), Qt::TopToolBarArea);
    EXPECT_EQ(frame.FileToolBar()->y(), frame.CurveToolBar()->y());
    EXPECT_LT(frame.FileToolBar()->x(), frame.CurveToolBar()->x());
    EXPECT_TRUE(frame.CurveToolBar()->isAncestorOf(frame.ZoomBox()));

    // The curve bar is hidden first so the two bars start in opposite states. Each ID_VIEW_TOOLBAR
    // then flips both bars independently: the file bar hides and the curve bar shows, and the
    // second run turns them back.
    frame.CurveToolBar()->hide();
    EXPECT_TRUE(frame.Router().Execute(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(frame.FileToolBar()->isHidden());
    EXPECT_FALSE(frame.CurveToolBar()->isHidden());
    EXPECT_TRUE(frame.Router().Execute(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(frame.FileToolBar()->isHidden());
    EXPECT_TRUE(frame.CurveToolBar()->isHidden());
    // The check follows the first bar.
    QAction* item = frame.Binder().MenuAction(ID_VIEW_TOOLBAR);
    ASSERT_NE(item, nullptr);
    // StateCmdUI collects whatever the update handlers set into state. A check of 1 matches the
    // file bar being visible at that point.
    CommandState state;
    StateCmdUI ui(ID_VIEW_TOOLBAR, state);
    frame.Router().Update(ui);
    EXPECT_EQ(state.check, 1);
}

TEST(MainFrameTest, TheStatusBarHasTheReadoutAndTheLockIndicators) {
    FrameRig rig;
    rig.Show();
    MainStatusBar* bar = rig.Frame().StatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->ReadoutPane()->width(), kReadoutPaneWidth);
    // Pane 1 takes the readout text, and pane 2, the lock pane, stays empty until Caps Lock is on.
    rig.Frame().SetStatusText(1, "Q=400 s=1.25");
    EXPECT_EQ(bar->PaneText(1), QStringLiteral("Q=400 s=1.25"));
    EXPECT_TRUE(bar->PaneText(2).isEmpty());

    // What the key events report: X11 gives the state before the event.
    struct Case {
        int key;
        unsigned native;
        bool caps;
        bool num;
    };
    // Because the state reported is the one before the event, a lock key's own press inverts its
    // bit. CapsLock sent with the caps bit set reports caps off, and NumLock sent with no bits
    // reports num on; other keys report the bits as given.
    const Case cases[] = {
        {Qt::Key_A, kNativeCapsBit, true, false},
        {Qt::Key_A, kNativeCapsBit | kNativeNumBit, true, true},
        {Qt::Key_CapsLock, kNativeCapsBit | kNativeNumBit, false, true},
        {Qt::Key_NumLock, 0, false, true},
        {Qt::Key_B, 0, false, false},
    };
    QWidget* target = rig.Frame().GetTablePane();
    target->setFocus();
    QApplication::processEvents();
    // If no widget took the focus, the key events go to the table pane itself.
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : target;
    for (const Case& c : cases) {
        // c.native is passed as the native modifiers, which is where the lock bits are read from.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, 38, 38, c.native);
        QApplication::sendEvent(focus, &press);
        EXPECT_EQ(bar->Locks().caps, c.caps) << c.key << " " << c.native;
        EXPECT_EQ(bar->Locks().num, c.num) << c.key << " " << c.native;
    }
    // After the last case (Key_B with no bits) both locks are off and pane 2 is empty. A single
    // press carrying the caps bit fills it.
    EXPECT_EQ(bar->PaneText(2), QString());
    QKeyEvent caps(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 38, kNativeCapsBit);
    QApplication::sendEvent(focus, &caps);
    EXPECT_EQ(bar->PaneText(2), QStringLiteral("大写"));
}

TEST(MainFrameTest, ZoomBoxChoicesReachTheCurvePaneAndItsScaleComesBackSilently) {
    FrameRig rig;
    rig.Show();
    CMainFrame& frame = rig.Frame();
    ASSERT_NE(frame.ZoomBox(), nullptr);
    frame.ZoomBox()->setCurrentIndex(2); // the user's "150%"
    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
    // Index 2 then sets displayScale to 1.5.
    emit frame.ZoomBox()->activated(2);
    EXPECT_DOUBLE_EQ(rig.Doc().GetGraphSettings().displayScale, 1.5);
    // Fit to window stores a displayScale of 0, and the box moves to index 7 without its own
    // choice being re-applied.
    EXPECT_TRUE(frame.Router().Execute(ID_FIT_WINDOW));
    EXPECT_DOUBLE_EQ(rig.Doc().GetGraphSettings().displayScale, 0.0);
    EXPECT_EQ(frame.ZoomBox()->currentIndex(), 7);
}

} // namespace
} // namespace kpx
