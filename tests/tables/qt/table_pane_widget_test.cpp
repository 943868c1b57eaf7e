// The table pane widget: its tabs and the record tables on the real strip and grid windows,
// the preview window over the report, a cancelled print dialog, and a long run stopped
// from its progress.
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "grid/qt/sheet_strip_widget.h"
#include "grid/table_sheet.h"
#include "tables/change_table.h"
#include "tables/gather_table.h"
#include "tables/qt/report_page_view.h"
#include "tables/qt/report_printer.h"
#include "tables/source_table.h"
#include "tests/tables/qt/report_pdf_rig.h"

namespace kpx {
namespace {

using test::ReportPdfRig;

// Collects the tab titles in the order the strip lays them out, so a test can check both which
// tabs show and their sequence; with g_bExtendedDisplay set to 0 the same call gives one tab
// fewer.
std::vector<std::string> Tabs(TablePaneWidget& pane) {
    std::vector<std::string> titles;
    for (const CSheetsWnd::TabPlace& tab : pane.Strip()->Strip().LayoutTabs()) {
        titles.push_back(tab.title);
    }
    return titles;
}

// Calls act with the first top-level widget of type T as soon as one exists.
template <typename T> void WhenShown(std::function<void(T*)> act) {
    // The timer lives on the heap and frees itself with deleteLater, so it outlasts WhenShown's
    // return. The widget to catch appears only inside a blocking call made after WhenShown, and a
    // 20 ms poll running in that call's event loop finds it.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // The lambda holds act by value, so the std::function stays alive for as long as the
    // connection does.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(w)) {
                // Stopping before act runs means a tick that fires while act is running, for
                // example while it spins an event loop, cannot call act a second time.
                timer->stop();
                timer->deleteLater();
                act(found);
                return;
            }
        }
    });
    timer->start();
}

TEST(TablePaneWidgetTest, TheFileBringsTheRecordTablesBehindTheirTabs) {
    ReportPdfRig rig;
    TablePaneWidget& pane = *rig.pane;
    pane.show();
    QApplication::processEvents();
    CSourceTable* source = rig.View().GetSourceTable();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(rig.View().GetChangeTable(), nullptr);
    // Right after the file is read, the raw source table is the active sheet, and the gather
    // table's host stays hidden.
    EXPECT_EQ(pane.Strip()->ActiveSheet(), pane.HostOf(*source));
    EXPECT_TRUE(pane.HostOf(*source)->isVisible());
    EXPECT_FALSE(pane.HostOf(*rig.View().GetGatherTable())->isVisible());
    EXPECT_EQ(Tabs(pane), (std::vector<std::string>{"汇总表", "加载详测表", "卸载详测表",
                                                    "锚桩汇总表", "原始记录表", "修改记录表"}));
    // The global is read each time the tabs are laid out, so the very next Tabs call shows five
    // tabs with no other call in between.
    g_bExtendedDisplay = 0;
    EXPECT_EQ(Tabs(pane).size(), 5u);

    // The raw table as it shows, for a look.
    QApplication::processEvents();
    pane.grab().save(test::OutputPath(QStringLiteral("table_pane_raw.png")));
    // A click on a record picks its snapshot; the forms are told to reload.
    rig.doc.SetOrigin(kOriginTestFile);
    Rect cell;
    // GetCellRect gives the cell in viewport coordinates; clicking 3 pixels inside its top-left
    // corner lands in the cell and not on its border.
    ASSERT_TRUE(source->GetCellRect(3, 2, &cell));
    GridWidget* grid = QtGridParent::WidgetOf(*source);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 3, cell.top + 3));
    EXPECT_EQ(source->GetPickedCell().row, 3);
    EXPECT_EQ(rig.doc.m_TestHeader.stabilityChecks, 3);
    QApplication::processEvents();
    pane.grab().save(test::OutputPath(QStringLiteral("table_pane_picked.png")));

    // The summary request of the options dialog, and back.
    rig.View().ShowTable(kShowSummaryTable, 0);
    EXPECT_EQ(pane.Strip()->ActiveSheet(), pane.HostOf(*rig.View().GetGatherTable()));
    ASSERT_TRUE(rig.doc.ReadFileBytes(test::RecordTestFile()));
    EXPECT_EQ(rig.View().GetSourceTable(), source);
    EXPECT_EQ(pane.Strip()->ActiveSheet(), pane.HostOf(*source));
}

TEST(TablePaneWidgetTest, ThePreviewShowsTheReportsPages) {
    ReportPdfRig rig;
    // Format 4 prints page numbers in the form 第n页共m页, so the preview is drawn with that footer
    // and a total of 7.
    rig.doc.GetPageSetup().pageNumberFormat = 4;
    rig.doc.GetPageSetup().totalPages = 7;
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<ReportPreviewDialog> preview = MakeReportPreview(rig.View(), printer, nullptr);
    ASSERT_NE(preview, nullptr);
    // The rig's default page setup is A4, and MakeReportPreview carries it onto the printer before
    // any page is shown.
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    preview->resize(1100, 800);
    preview->show();
    QApplication::processEvents();
    preview->Pages().SetFit(ReportPageView::Fit::Page);
    // qWait lets the pending fit, page change and paint settle before the page count and current
    // page are read.
    preview->Pages().SetCurrentPage(5);
    QTest::qWait(100);
    EXPECT_EQ(preview->Pages().PageCount(), 7);
    EXPECT_EQ(preview->Pages().CurrentPage(), 5);
    preview->grab().save(test::OutputPath(QStringLiteral("report_preview.png")));
    preview->close();

    // Over the main window, whatever Qt's own size for it.
    QWidget main;
    main.setGeometry(40, 60, 1300, 900);
    // With a parent, the preview takes the parent's geometry exactly, here 1300 x 900 at (40, 60).
    const std::unique_ptr<ReportPreviewDialog> over = MakeReportPreview(rig.View(), printer, &main);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->geometry(), main.geometry());

    // Nothing to print: the box, and no window.
    rig.doc.GetPrintOptions().print.fill(0);
    rig.doc.GetPrintOptions().curveLayout = 0;
    rig.prompt.Answer(IDOK);
    EXPECT_EQ(MakeReportPreview(rig.View(), printer, nullptr), nullptr);
    EXPECT_EQ(rig.prompt.Boxes().size(), 1u);
}

TEST(TablePaneWidgetTest, ThePageSetupsPaperReachesThePrinter) {
    struct Case {
        int width, height, orientation;
        QPageSize::PageSizeId id;
        QPageLayout::Orientation orient;
        QSizeF millimetres;
    };
    // Paper sizes are in tenths of a millimetre: 2970 x 2100 with orientation 1 becomes A4
    // landscape, 2600 x 1840 stays a portrait custom size as given, and 1820 x 2570 maps to JIS
    // B5.
    const Case cases[] = {
        {2100, 2970, 0, QPageSize::A4, QPageLayout::Portrait, {210, 297}},
        {2970, 2100, 1, QPageSize::A4, QPageLayout::Landscape, {210, 297}},
        {2600, 1840, 1, QPageSize::Custom, QPageLayout::Portrait, {260, 184}},
        {1820, 2570, 0, QPageSize::JisB5, QPageLayout::Portrait, {182, 257}},
    };
    test::EnsurePaintingApp();
    for (const Case& c : cases) {
        PAGE_SETUP ps;
        ps.paperWidth = c.width;
        ps.paperHeight = c.height;
        ps.orientation = c.orientation;
        QPrinter printer(QPrinter::HighResolution);
        ApplyPageSetup(printer, ps);
        const QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.pageSize().id(), c.id) << c.width;
        EXPECT_EQ(layout.orientation(), c.orient) << c.width;
        const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
        EXPECT_NEAR(size.width(), c.millimetres.width(), 0.5) << c.width;
        EXPECT_NEAR(size.height(), c.millimetres.height(), 0.5) << c.width;
    }
}

TEST(TablePaneWidgetTest, ACancelledPrintDialogEndsTheRunSilently) {
    ReportPdfRig rig;
    // The watcher is set up first because DoFilePrint blocks in the dialog; rejecting it makes
    // DoFilePrint return false and show no message box.
    WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(rig.pane->DoFilePrint());
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

TEST(TablePaneWidgetTest, ALongRunShowsItsProgressAndStopsOnCancel) {
    // Ten loading and five unloading grades with 60 readings each give section 4 more than 20
    // pages, enough for a progress dialog.
    test::RecordFileShape longTest;
    longTest.loadingGrades = 10;
    longTest.unloadingGrades = 5;
    longTest.readingsPerGrade = 60;
    ReportPdfRig rig(longTest);
    rig.pane->show();
    CPrintInfo info;
    ASSERT_TRUE(rig.View().OnPreparePrinting(&info));
    EXPECT_GT(rig.View().GetSectionCount(4), 20);
    const QString pdf = test::OutputPath(QStringLiteral("report_cancelled.pdf"));
    QFile::remove(pdf);
    bool seen = false;
    // seen is captured by reference. This is sound because the callback runs inside
    // PrintReportToPdf's event loop, while this stack frame is still alive.
    WhenShown<QProgressDialog>([&seen](QProgressDialog* progress) {
        seen = true;
        EXPECT_EQ(progress->maximum() > 20, true);
        progress->cancel();
    });
    // After a cancel the run fails without a box, and the file is not left behind.
    EXPECT_FALSE(rig.pane->PrintReportToPdf(pdf));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
} // namespace kpx

namespace kpx {
namespace {

// The pane hands the detail tables' menu requests on, by mouse and by keyboard; the other
// tables show none.
TEST(TablePaneWidgetTest, TheDetailTablesAskTheFrameForTheirMenu) {
    test::ReportPdfRig rig;
    TablePaneWidget& pane = *rig.pane;
    std::vector<std::pair<int, Point>> asked;
    // Records every request the pane hands on: its menu id and its screen point.
    pane.SetContextMenuHandler([&](int menuId, Point screen) {
        asked.push_back({menuId, screen});
    });
    pane.resize(900, 500);
    pane.show();
    QApplication::processEvents();
    struct Case {
        CMyGrid* table;
        bool menu;
    } cases[] = {{rig.View().GetLoadTable(), true},
                 {rig.View().GetUnloadTable(), true},
                 {rig.View().GetGatherTable(), false}};
    for (const Case& c : cases) {
        ASSERT_NE(c.table, nullptr);
        pane.Strip()->ActivateSheet(pane.HostOf(*c.table));
        QApplication::processEvents();
        GridWidget* grid = QtGridParent::WidgetOf(*c.table);
        Rect cell;
        ASSERT_TRUE(c.table->GetCellRect(3, 2, &cell));
        const QPoint at(cell.left + 3, cell.top + 3);
        asked.clear();
        // One mouse request is sent straight to the viewport, then Shift+F10 is pressed. A detail
        // table should report both, in that order, while the gather table reports neither.
        QContextMenuEvent mouse(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &mouse);
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        if (!c.menu) {
            EXPECT_TRUE(asked.empty());
            continue;
        }
        ASSERT_EQ(asked.size(), 2u);
        // Both requests carry menu id 104. The mouse request keeps the clicked point mapped to the
        // screen.
        EXPECT_EQ(asked[0].first, 104);
        EXPECT_EQ(asked[0].second.x, grid->viewport()->mapToGlobal(at).x());
        // The keyboard's request: the client's top-left and (5, 5).
        const QPoint corner = grid->viewport()->mapToGlobal(QPoint(5, 5));
        EXPECT_EQ(asked[1].second.x, corner.x());
        EXPECT_EQ(asked[1].second.y, corner.y());
    }
}

} // namespace
} // namespace kpx
