// The curve pane on Qt over a real document, driven by synthetic mouse and key events: tab
// choice and the active view, point menus, drags and deletes on s-lgt, the display scale,
// retitling, the fourth menu against the table pane, keyboard zoom and tab keys, and
// screenshots of every tab for each kind of test.
#include "curves/qt/curve_pane_widget.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "curves/image_sheet.h"
#include "curves/qs_view.h"
#include "curves/qt/curve_widget.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "grid/qt/sheet_strip_widget.h"
#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/recording_dc.h"
#include "record/update_hint.h"
#include "tables/gather_table.h"
#include "tables/qt/table_pane_widget.h"
#include "tests/curves/curve_rig.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

// The main window as far as the panes see it: the fourth menu, the zoom box, the status
// bar's readout and the active view, which the fourth menu's commands go to.
class StandInFrame : public NullFrame {
public:
    int fourthMenu = 0; // 0 none, else the popup's menu id
    std::vector<double> zoomTexts;
    std::vector<std::string> status;
    CmdTarget* active = nullptr;

    // Showing records the id. Hiding clears it only when that same menu is the one shown, so a
    // pane hiding its own menu after another pane showed a menu does not blank the other's.
    void ShowPaneMenu(int menuId, bool show) override {
        if (show)
            fourthMenu = menuId;
        else if (fourthMenu == menuId)
            fourthMenu = 0;
    }
    void SetZoomText(double factor) override { zoomTexts.push_back(factor); }
    void SetActiveCommandTarget(CmdTarget* target) override { active = target; }
    // Only status pane 1 is kept.
    void SetStatusText(int pane, std::string_view text) override {
        if (pane == 1)
            status.emplace_back(text);
    }
    // A command from the main menu: the active view first.
    bool Command(int id) { return active != nullptr && active->OnCommand(id); }
};

// Grade 0 one reading; later grades their first reading repeating the grade before, then
// their own (channel 1, the one averaged channel).
void FillReadings(CTarnDoc& doc, const std::vector<std::pair<int, std::vector<double>>>& grades) {
    CTestData& data = doc.GetTestData();
    // The test is rebuilt from nothing, dropping all grades first.
    data.DeleteAllGrades();
    for (std::size_t g = 0; g < grades.size(); ++g) {
        auto grade = std::make_unique<COneGradeData>();
        // A new record for each grade, so its repeat reading carries this grade's load and a zero
        // displacement.
        READING_REC r{};
        r.grade = static_cast<int>(g);
        r.loading = 1;
        r.load = grades[g].first;
        if (g > 0)
            grade->Add(r); // filled from the grade before by the times' recomputation
        // Each own reading reuses r with only displacement[0] changed.
        for (double s : grades[g].second) {
            r.displacement[0] = s;
            grade->Add(r);
        }
        data.AddTail(std::move(grade));
    }
    // Both recomputations run once every grade is in, times first and then averages.
    doc.RecalcReadingTimes();
    doc.RecalcAverages();
}

// Loads 0 .. 800; grade 1 has five readings, grade 3 only its repeat and one of its own.
void FillStandardTest(CTarnDoc& doc) {
    // Readings per grade: grade 0 has one, grade 1 five (index 0 the repeat, index 4 being 1.5),
    // grade 2 four and grade 3 two. Grade 3's reading 1 is therefore its only own reading.
    FillReadings(doc,
                 {{0, {0.0}}, {400, {0.8, 1.1, 1.3, 1.5}}, {600, {2.0, 2.6, 3.0}}, {800, {5.0}}});
}

class CurvePaneTest : public ::testing::Test {
protected:
    CurvePaneTest() : app((test::EnsurePaintingApp(), 0)), context(doc), tables(doc) {
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        context.frame = &frame;
        context.prompt = &prompt;
        context.dialogs = &dialogs;
        context.curveDialogs = &curveDialogs;
        context.fileDialogs = &fileDialogs;
        tables.frame = &frame;
        tables.prompt = &prompt;
        tables.dialogs = &dialogs;
        FillStandardTest(doc);
        // Narrower and lower than a curve at 200 %.
        window.resize(1100, 500);
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new CurvePaneWidget(context, &window);
        // The minimum holds the curve pane at 700 × 500 even with the table pane beside it.
        pane->setMinimumSize(700, 500);
        layout->addWidget(pane);
        table = new TablePaneWidget(tables, &window);
        layout->addWidget(table);
        // The frame activates the table pane when the focus goes there.
        QObject::connect(qApp, &QApplication::focusChanged, &window,
                         [this](QWidget*, QWidget* now) {
                             if (now != nullptr && table->isAncestorOf(now))
                                 table->View().OnActivateView(true);
                         });
        // The spy is added before the first UpdateAllViews, so tests can clear and read its
        // updates.
        doc.AddView(&spy);
        window.show();
        window.activateWindow();
        // Kept rather than asserted; the tests that need keyboard focus assert it themselves.
        active = QTest::qWaitForWindowActive(&window);
        // One update and an event pass, so the pages are laid out and shown before a test starts.
        doc.UpdateAllViews(nullptr);
        QApplication::processEvents();
    }

    ~CurvePaneTest() override {
        // Disconnected first, so a focus change while the widgets are torn down does not call into
        // the table pane.
        QObject::disconnect(qApp, nullptr, &window, nullptr);
        EXPECT_TRUE(prompt.Unexpected().empty());
        doc.RemoveView(&spy);
    }

    CDownView& View() { return pane->View(); }
    CImageSheet& Sheet() { return *View().GetSheet(); }
    SheetStripWidget& Strip() { return *pane->Strip(); }
    CurveWidget& Page(const CImage& view) { return *pane->PageOf(view); }

    void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
        // The event goes straight to the widget through sendEvent, with its global position mapped
        // from the local one.
        QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void ClickTab(int page) {
        // A point inside the tab's rectangle at the strip's mid-height, pressed and released like
        // a click, then an event pass for the page switch.
        const Rect r = Sheet().GetTabRect(View().GetPage(page));
        const QPoint at((r.left + 13 + r.right - 6) / 2, Strip().height() / 2);
        Mouse(&Strip(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(&Strip(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }

    // A logical point of a view in its window's pixels.
    QPoint Pixel(CurveWidget& page, Point logical) {
        const Point scroll = page.GetScrollPosition();
        const Rect client = page.GetClientRect();
        // A screen recording DC the size of the client area, in MM_LOMETRIC with its viewport
        // origin moved back by the scroll position, turns the logical point into the pixel where
        // it shows.
        RecordingDc dc(RecordingDc::Screen(client.Width(), client.Height()));
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        dc.LPtoDP(&logical);
        return {logical.x, logical.y};
    }
    QPoint QsPoint(int grade) {
        // grab() paints the page first, so the point asked for is the one just drawn.
        Page(*View().GetQs()).grab();
        return Pixel(Page(*View().GetQs()), View().GetQs()->PointOf(grade));
    }
    QPoint SlgtPoint(int grade, int reading) {
        Cs_lgt& view = *View().GetSlgt();
        Page(view).grab();
        // A negative row means the grade has no row: the EXPECT fails and an empty point is
        // returned instead of indexing.
        const int row = view.RowOfGrade(grade);
        EXPECT_GE(row, 0);
        if (row < 0)
            return {};
        // at() throws for a reading past the row's cells; a cell that was not drawn fails the
        // EXPECT below.
        const Cs_lgt::Cell& cell = view.RowAt(row).cells.at(static_cast<std::size_t>(reading));
        EXPECT_TRUE(cell.drawn);
        return Pixel(Page(view), {cell.x, cell.y});
    }
    void Move(CurveWidget& page, QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
        Mouse(page.viewport(), QEvent::MouseMove, p, Qt::NoButton, buttons);
    }
    // The next context menu answers with the command, after noting the items' states.
    void PickFromMenu(CurveWidget& page, int id) {
        // Replaces running the menu: it records each non-separator action's enabled state under
        // the command id in its data and answers id without showing anything. The tests pass 0
        // when they only want the states.
        page.SetMenuRunner([this, id](QMenu& menu, const QPoint&) {
            states.clear();
            for (QAction* a : menu.actions())
                if (!a->isSeparator())
                    states[a->data().toInt()] = a->isEnabled();
            return id;
        });
    }
    void ContextMenu(CurveWidget& page, QPoint at) {
        // A mouse-reason context menu at the point, sent to the viewport as a right click would
        // be.
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, page.viewport()->mapToGlobal(at));
        QApplication::sendEvent(page.viewport(), &e);
    }
    double Reading(int g, int r) {
        READING_REC rec{};
        // displacement[0] is the channel the readings are filled into.
        doc.GetTestData().GetReading(rec, g, r);
        return rec.displacement[0];
    }

    int app;
    CTarnDoc doc;
    ScriptedPrompt prompt;
    StandInFrame frame;
    ScriptedReadingEditDialogs dialogs;
    ScriptedCurveDialogs curveDialogs;
    ScriptedFileDialogs fileDialogs;
    CurveContext context;
    TableContext tables;
    test::SpyView spy;
    QWidget window;
    CurvePaneWidget* pane = nullptr;
    TablePaneWidget* table = nullptr;
    bool active = false;
    std::map<int, bool> states;
};

TEST_F(CurvePaneTest, ThePagesSitBelowTheStripInTabOrderWithQsInFront) {
    ASSERT_TRUE(pane->IsCreated());
    // The strip spans the pane's width at a scroll thumb's height; each of the three pages fills
    // the rest below it, and only the first, Q-s, is visible.
    EXPECT_EQ(Strip().geometry(), QRect(0, 0, pane->width(), Strip().GetScrollThumbHeight()));
    const int ids[] = {61458, 61449, 61450};
    for (int i = 0; i < 3; ++i) {
        CurveWidget& page = Page(*View().GetPageView(i));
        EXPECT_EQ(page.property("kpxControlId").toInt(), ids[i]);
        EXPECT_EQ(page.geometry(),
                  QRect(0, Strip().height(), pane->width(), pane->height() - Strip().height()));
        EXPECT_EQ(page.isVisible(), i == 0) << i;
    }
    EXPECT_EQ(View().GetActiveView(), View().GetQs());
}

TEST_F(CurvePaneTest, ClickingTheSlgtTabMakesItTheActiveViewAndItsMenuDeletesReadings) {
    ASSERT_TRUE(active);
    // The click makes s-lgt the frame's active target, shows the curve-tools menu, swaps the
    // visible page and moves the focus to it.
    ClickTab(1);
    Cs_lgt& slgt = *View().GetSlgt();
    EXPECT_EQ(frame.active, &slgt);
    EXPECT_EQ(frame.fourthMenu, IDR_CURVE_TOOLS);
    EXPECT_TRUE(Page(slgt).isVisible());
    EXPECT_FALSE(Page(*View().GetQs()).isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Page(slgt));

    // Grade 1's reading 2 is an own reading in the middle of its grade.
    const QPoint p = SlgtPoint(1, 2);
    Move(Page(slgt), p);
    PickFromMenu(Page(slgt), 0);
    ContextMenu(Page(slgt), p);
    // On s-lgt a point offers reading deletion and not grade deletion; on Q-s, with one point per
    // grade, it is the other way round.
    EXPECT_TRUE(states.at(ID_DELETE_READING));
    EXPECT_FALSE(states.at(ID_DELETE_GRADE));

    ClickTab(0);
    CQ_s& qs = *View().GetQs();
    EXPECT_EQ(frame.active, &qs);
    const QPoint q = QsPoint(2);
    Move(Page(qs), q);
    PickFromMenu(Page(qs), 0);
    ContextMenu(Page(qs), q);
    EXPECT_FALSE(states.at(ID_DELETE_READING));
    EXPECT_TRUE(states.at(ID_DELETE_GRADE));
}

TEST_F(CurvePaneTest, DraggingAGradesLastReadingTellsBothGradesAndTheNextFirstFollows) {
    ClickTab(1);
    CurveWidget& page = Page(*View().GetSlgt());
    // Reading 4 is grade 1's last, 1.5; grade 2's reading 0 repeats it.
    const QPoint p = SlgtPoint(1, 4);
    spy.updates.clear();
    Move(page, p);
    Mouse(page.viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    // 30 pixels down with the button held.
    Move(page, p + QPoint(0, 30), Qt::LeftButton);
    Mouse(page.viewport(), QEvent::MouseButtonRelease, p + QPoint(0, 30), Qt::LeftButton,
          Qt::NoButton);
    // Further down the page is more settlement, so the value grows past 1.5. The repeat in grade 2
    // takes the same value, and reading 3 is untouched.
    EXPECT_GT(Reading(1, 4), 1.5);
    EXPECT_DOUBLE_EQ(Reading(2, 0), Reading(1, 4));
    EXPECT_DOUBLE_EQ(Reading(1, 3), 1.3);
    ASSERT_GE(spy.updates.size(), 2u);
    // The dragged reading's update comes first and the repeat's second, both with the test data as
    // their object.
    EXPECT_EQ(spy.updates[0].hint, PackItemHint(1, 4));
    EXPECT_EQ(spy.updates[1].hint, PackItemHint(2, 0));
    EXPECT_EQ(spy.updates[0].object, &doc.GetTestData());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CurvePaneTest, DeletingTheOnlyOwnReadingOfAGradeAsksAndRemovesTheGrade) {
    ClickTab(1);
    CurveWidget& page = Page(*View().GetSlgt());
    // Grade 3 holds its repeat and reading 1, so reading 1 is its only own reading.
    const QPoint p = SlgtPoint(3, 1);
    Move(page, p);
    // Yes is scripted for the question the delete asks.
    prompt.Answer(IDYES);
    PickFromMenu(page, ID_DELETE_READING);
    ContextMenu(page, p);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text,
              "这是本级唯一的记录数据，删除此数据将会删掉这一级数据，\n您真的要删除吗?");
    // Four grades less the whole of grade 3.
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 3);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CurvePaneTest, TheZoomBoxsScaleDrawsWithScrollBarsAndFitStoresZero) {
    CQ_s& qs = *View().GetQs();
    // The scale goes into the graph settings and into the frame's zoom text.
    View().SetDisplayScale(2.0);
    EXPECT_EQ(doc.GetGraphSettings().displayScale, 2.0);
    EXPECT_EQ(frame.zoomTexts.back(), 2.0);
    Page(qs).grab();
    EXPECT_DOUBLE_EQ(qs.ZoomX(), 2.0);
    // Both scroll bars of the Q-s page get a range.
    EXPECT_GT(Page(qs).horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(Page(qs).verticalScrollBar()->maximum(), 0);
    // A page shown later has its bars too.
    ClickTab(2);
    CurveWidget& slgq = Page(*View().GetSlgQ());
    slgq.grab();
    EXPECT_DOUBLE_EQ(View().GetSlgQ()->ZoomX(), 2.0);
    EXPECT_GT(slgq.verticalScrollBar()->maximum(), 0);

    // Scale 0.0 is stored as is and fits the page, leaving both bars without a range.
    View().SetDisplayScale(0.0);
    EXPECT_EQ(doc.GetGraphSettings().displayScale, 0.0);
    EXPECT_EQ(frame.zoomTexts.back(), 0.0);
    slgq.grab();
    EXPECT_EQ(slgq.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(slgq.verticalScrollBar()->maximum(), 0);
}

TEST_F(CurvePaneTest, UpliftAndKPaRetitleTheTabs) {
    auto tabs = [this] {
        std::vector<std::string> titles;
        for (const CSheetsWnd::TabPlace& tab : Sheet().LayoutTabs())
            titles.push_back(tab.title);
        return titles;
    };
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Q-s曲线", "s-lgt曲线", "s-lgQ曲线"}));
    // testDirection 2 switches every title to the uplift names; the tabs retitle on
    // UpdateAllViews.
    doc.GetProjectInfo().testDirection = 2;
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(tabs(), (std::vector<std::string>{"U-δ曲线", "δ-lgt曲线", "δ-lgU曲线"}));
    doc.GetProjectInfo().testDirection = 1;
    // Back to direction 1, and loadUnit 1 turns the load letter into p.
    doc.GetProjectInfo().loadUnit = 1;
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(tabs(), (std::vector<std::string>{"p-s曲线", "s-lgt曲线", "s-lgp曲线"}));
}

TEST_F(CurvePaneTest, TheTablePaneAndBackSwapTheFourthMenu) {
    ASSERT_TRUE(active);
    ClickTab(0);
    EXPECT_EQ(frame.fourthMenu, IDR_CURVE_TOOLS);
    // The first child widget of the gather table's host takes the focus, as a mouse press would
    // give it.
    QWidget* grid = table->HostOf(*table->View().GetGatherTable())->findChild<QWidget*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // The focusChanged connection activates the table view, which shows its own fourth menu.
    EXPECT_EQ(frame.fourthMenu, IDR_TABLE_TOOLS);
    Page(*View().GetQs()).setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Back on the Q-s page, the curve-tools menu returns and Q-s is the active view again.
    EXPECT_EQ(frame.fourthMenu, IDR_CURVE_TOOLS);
    EXPECT_EQ(frame.active, View().GetQs());
}

TEST_F(CurvePaneTest, MenusAndDialogsOpenedFromAPageLeaveTheCurveToolsMenu) {
    ASSERT_TRUE(active);
    ClickTab(0);
    CurveWidget& page = Page(*View().GetQs());
    ASSERT_EQ(QApplication::focusWidget(), &page);
    ASSERT_EQ(frame.fourthMenu, IDR_CURVE_TOOLS);

    // A dropdown or context menu has the keyboard while it is open.
    QMenu menu;
    menu.addAction(QStringLiteral("项"));
    menu.popup(page.mapToGlobal(QPoint(20, 20)));
    QApplication::processEvents();
    menu.setFocus(Qt::PopupFocusReason);
    QApplication::processEvents();
    // The popup taking the focus does not count as leaving the pane.
    EXPECT_EQ(frame.fourthMenu, IDR_CURVE_TOOLS);
    menu.close();
    QApplication::processEvents();

    // A dialog's field has it while the dialog is up.
    QDialog dialog(&window);
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Neither does a dialog's field; closing the dialog and reactivating the window keeps both the
    // menu and the active view.
    EXPECT_EQ(frame.fourthMenu, IDR_CURVE_TOOLS);
    dialog.close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    EXPECT_EQ(frame.fourthMenu, IDR_CURVE_TOOLS);
    EXPECT_EQ(frame.active, View().GetQs());
}

TEST_F(CurvePaneTest, EveryViewZoomsFromTheKeyboard) {
    ASSERT_TRUE(active);
    for (int i = 0; i < 3; ++i) {
        // Scale 0 fits each page before its zoom, so the fitted factor is the baseline.
        doc.GetGraphSettings().displayScale = 0.0;
        // The last menu took the activation with it.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ClickTab(i);
        CImage& view = *View().GetPageView(i);
        CurveWidget& page = Page(view);
        ASSERT_EQ(QApplication::focusWidget(), &page) << i;
        page.grab();
        const double fitted = view.ZoomX();
        // The menu key, then the item's letter.
        int chosen = 0;
        // The runner pops the menu up and presses Z, the item's letter; the id of the triggered
        // action is what the runner answers.
        page.SetMenuRunner([&chosen](QMenu& menu, const QPoint& at) {
            QObject::connect(&menu, &QMenu::triggered,
                             [&chosen](QAction* a) { chosen = a->data().toInt(); });
            menu.popup(at);
            QTest::keyClick(&menu, Qt::Key_Z);
            return chosen;
        });
        // A keyboard-reason context menu at the viewport's origin, as the menu key sends it.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(),
                              page.viewport()->mapToGlobal(QPoint()));
        QApplication::sendEvent(page.viewport(), &key);
        EXPECT_EQ(chosen, ID_ZOOM_IN) << i;
        const double in = doc.GetGraphSettings().displayScale;
        // Zooming in stores a larger scale than the fitted one, sends it to the frame, and the
        // page then draws at it.
        EXPECT_GT(in, fitted) << i;
        EXPECT_EQ(frame.zoomTexts.back(), in);
        page.grab();
        EXPECT_DOUBLE_EQ(view.ZoomX(), in) << i;
        // The curve-tools menu's item goes to the active view.
        EXPECT_TRUE(frame.Command(ID_ZOOM_OUT)) << i;
        EXPECT_LT(doc.GetGraphSettings().displayScale, in) << i;
    }
}

TEST_F(CurvePaneTest, ArrowKeysOnTheStripScrollTheTabs) {
    ASSERT_TRUE(active);
    ClickTab(1);
    // A click beside the tabs gives the strip the keyboard; the pane stays active.
    const QPoint beside(Strip().width() - 20, Strip().height() / 2);
    Mouse(&Strip(), QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton);
    Mouse(&Strip(), QEvent::MouseButtonRelease, beside, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(QApplication::focusWidget(), &Strip());
    EXPECT_EQ(frame.fourthMenu, IDR_CURVE_TOOLS);
    QTest::keyClick(&Strip(), Qt::Key_Right);
    // One Right moves the tabs 16 pixels to the left and enables the left arrow.
    EXPECT_EQ(Sheet().GetTabOffset(), -16);
    EXPECT_TRUE(Sheet().GetTabScrollBar().IsLeftArrowEnabled());
    QTest::keyClick(&Strip(), Qt::Key_Left);
    // Two Lefts from −16 stop at 0, so the second one has nowhere to go.
    QTest::keyClick(&Strip(), Qt::Key_Left);
    EXPECT_EQ(Sheet().GetTabOffset(), 0);
    EXPECT_FALSE(Sheet().GetTabScrollBar().IsLeftArrowEnabled());
}

TEST_F(CurvePaneTest, ScreenshotsOfEveryTabForEachKindOfTest) {
    QDir dir(KPX_TEST_OUTPUT_DIR);
    dir.mkpath("pane_shots");
    struct Kind {
        const char* name;
        int direction;
        int unit;
    };
    // Compression, uplift and kPa as the direction and unit pairs used by the retitling test.
    for (const Kind k : {Kind{"compression", 1, 0}, Kind{"uplift", 2, 0}, Kind{"kpa", 1, 1}}) {
        doc.GetProjectInfo().testDirection = k.direction;
        doc.GetProjectInfo().loadUnit = k.unit;
        doc.UpdateAllViews(nullptr);
        for (int i = 0; i < 3; ++i) {
            ClickTab(i);
            // The whole pane, strip and page together, grabbed after each tab click.
            const QImage shot = pane->grab().toImage();
            const QString file =
                dir.filePath(QString("pane_shots/pane_%1_%2.png").arg(k.name).arg(i));
            EXPECT_TRUE(shot.save(file)) << file.toStdString();
            // The strip's left part four times as large, for a look at the tabs.
            const QImage strip = shot.copy(0, 0, 300, Strip().height() + 4);
            EXPECT_TRUE(
                strip.scaled(strip.size() * 4)
                    .save(dir.filePath(QString("pane_shots/strip_%1_%2.png").arg(k.name).arg(i))));
            // The active tab stands open: the strip's lower edge under it has the page's
            // colour, and the page below is drawn.
            const Rect tab = Sheet().GetTabRect(View().GetPage(i));
            const int h = Strip().height();
            EXPECT_EQ(shot.pixelColor((tab.left + tab.right) / 2, h - 1), QColor(Qt::white))
                << k.name << i;
            EXPECT_NE(shot.pixelColor(tab.right + 40, h - 1), QColor(Qt::white)) << k.name << i;
        }
    }
}

} // namespace
} // namespace kpx
