// The options dialog from the main window: each of its four openers and its start group, the
// focused field finished first, and OK reaching the table pane with the extended display in
// force at once.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "curves/down_view.h"
#include "curves/qt/curve_pane_widget.h"
#include "curves/qt/curve_widget.h"
#include "grid/qt/grid_widget.h"
#include "grid/qt/inplace_edit_widget.h"
#include "grid/qt/sheet_strip_widget.h"
#include "options/general_page.h"
#include "options/qt/option_dialog_widget.h"
#include "platform/command_ids.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "tables/change_table.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/qt/table_pane_widget.h"
#include "tests/shell/qt/frame_rig.h"

namespace kpx {
namespace {

using test::FocusCurve;
using test::FrameRig;

// What the dialog showed when it came up.
struct Shown {
    QString caption;
    QString item; // the tree's selected item
    // The field starts as kNoItem and is always overwritten from the dialog's logic.
    OptionItemId selected = kNoItem;
    bool expanded = false;
    bool previewEnabled = true;
};

// Once the options dialog is the modal window: what it shows, then act on it (Cancel when no
// act is given).
void WhenOptionsShown(std::optional<Shown>& shown,
                      std::function<void(COptionDialogWidget&)> act = {}) {
    // A zero-delay shot runs in the first pass of an event loop, here the dialog's modal loop
    // inside Execute. It captures shown by reference, so shown must outlive that call. An ASSERT
    // inside the lambda leaves only the lambda.
    QTimer::singleShot(0, [&shown, act] {
        auto* dialog = qobject_cast<COptionDialogWidget*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Shown s;
        s.caption = dialog->windowTitle();
        // Without a current tree item, item stays empty and expanded stays false.
        if (QTreeWidgetItem* item = dialog->Tree()->currentItem()) {
            s.item = item->text(0);
            s.expanded = item->isExpanded();
        }
        s.selected = dialog->Logic().SelectedItem();
        s.previewEnabled = dialog->PreviewButton()->isEnabled();
        // Shown is filled before acting, so the caller sees what came up even if the act fails.
        shown = s;
        if (act) {
            act(*dialog);
        } else {
            // The Cancel click ends the modal loop, which lets Execute return to the test.
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        }
    });
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // Returning false passes every event on, so counting never stops the widget from painting.
        return false;
    }
    int paints = 0;
};

bool HasTab(SheetStripWidget& strip, std::string_view title) {
    for (const CSheetsWnd::TabPlace& tab : strip.Strip().LayoutTabs()) {
        if (tab.title == title) {
            return true;
        }
    }
    return false;
}

class FrameOptionsTest : public ::testing::Test {
protected:
    // saved is declared before rig, so the flag is captured before the rig starts. It is restored
    // in the destructor body, which runs before the rig itself is destroyed.
    FrameOptionsTest() : saved(g_bExtendedDisplay) {
        EXPECT_TRUE(rig.app->OpenDocumentFile(rig.File("t.RWB", test::ReadableTestFile())));
        rig.Show();
    }
    ~FrameOptionsTest() override {
        // The modified flag is cleared before the rig's members are torn down.
        rig.Doc().SetModifiedFlag(false);
        g_bExtendedDisplay = saved;
    }

    int saved;
    FrameRig rig;
};

TEST_F(FrameOptionsTest, EachOpenerShowsItsStartGroup) {
    struct Case {
        const char* name;
        int command;
        bool fromCurve; // the curve view's own command, through the frame
        const char* item;
        OptionItemId selected;
        bool expanded;
    };
    // The curve-style case focuses the curve first. That focus is never moved back, so the
    // page-setup and print-setup cases also run with the curve focused.
    const Case cases[] = {
        {"options", ID_OPTIONS, false, "常规", kItemGeneral, false},
        {"curve style", ID_CURVE_STYLE, true, "图形样式", kItemGraphGroup, true},
        {"page setup", ID_PAGE_SETUP, false, "页面设置", kItemPageGroup, true},
        {"print setup", ID_PRINT_OPTIONS, false, "打印选项", kItemPrintGroup, true},
    };
    CMainFrame& frame = rig.Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromCurve) {
            FocusCurve(frame);
            ASSERT_EQ(frame.ActiveCommandTarget(), frame.GetCurvePane()->View().GetActiveView());
        }
        // The menu item is enabled.
        CommandState state;
        // The command is updated through the router the way a menu would be, and the result lands
        // in state.
        StateCmdUI ui(c.command, state);
        frame.Router().Update(ui);
        EXPECT_TRUE(state.enabled);

        std::optional<Shown> shown;
        WhenOptionsShown(shown);
        // Execute returns only after the dialog is cancelled, by which point the timer has filled
        // shown.
        EXPECT_TRUE(frame.Router().Execute(c.command));
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->caption, QStringLiteral("选项"));
        EXPECT_EQ(shown->item, QString::fromUtf8(c.item));
        EXPECT_EQ(shown->selected, c.selected);
        EXPECT_EQ(shown->expanded, c.expanded);
        EXPECT_FALSE(shown->previewEnabled);
        // Nothing modal may remain after Cancel.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    EXPECT_FALSE(rig.Doc().IsModified());
}

TEST_F(FrameOptionsTest, TheFocusedCellFinishesBeforeTheDialogOpens) {
    CMainFrame& frame = rig.Frame();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    GridWidget* grid = test::StartTypingInLoadTable(frame);
    ASSERT_NE(grid->Editor(), nullptr);
    // Added to the "4" typed by StartTypingInLoadTable, the editor holds 4.567 and nothing has
    // been committed yet.
    QTest::keyClicks(grid->Editor(), ".567");

    std::optional<double> seen;
    std::optional<Shown> shown;
    WhenOptionsShown(shown, [this, &seen](COptionDialogWidget& dialog) {
        READING_REC reading{};
        // This is the same cell the typing helper focused, read from the document while the dialog
        // is up, so it shows whether the edit was committed first.
        if (rig.Doc().GetTestData().GetReading(reading, 2, 1)) {
            seen = reading.average;
        }
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(frame.Router().Execute(ID_OPTIONS));
    ASSERT_TRUE(seen.has_value());
    EXPECT_DOUBLE_EQ(*seen, 4.57);
    // The committed edit leaves the document modified, unlike the untouched cases elsewhere.
    EXPECT_TRUE(rig.Doc().IsModified());
}

TEST_F(FrameOptionsTest, OkBringsTheSummaryForwardAndTheExtendedDisplayTakesEffectAtOnce) {
    CMainFrame& frame = rig.Frame();
    TablePaneWidget& pane = *frame.GetTablePane();
    CLeftView& tables = pane.View();
    SheetStripWidget& strip = *pane.Strip();
    ASSERT_NE(tables.GetChangeTable(), nullptr);
    QWidget* summary = pane.HostOf(*tables.GetGatherTable());
    // The display starts off, and the steps below rely on their order: the first turns it on, the
    // second turns it off.
    g_bExtendedDisplay = 0;
    PaintCounter painted(&strip);

    // On from the loading table; off again with the summary already in front.
    struct Step {
        const char* name;
        int before;
        bool loadTableInFront;
        bool tabAfter;
    };
    // Only the first step brings the loading table forward. OK in that step puts the summary in
    // front, so the second step starts with the summary already showing.
    const Step steps[] = {
        {"on", 0, true, true},
        {"off", 1, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(g_bExtendedDisplay, s.before);
        if (s.loadTableInFront) {
            strip.Strip().ActivateSheet(pane.SheetOf(*tables.GetLoadTable()));
            EXPECT_NE(strip.ActiveSheet(), summary);
        }
        EXPECT_EQ(HasTab(strip, kChangeTableTitle), s.before != 0);
        QApplication::processEvents();
        // The counter is reset after pending events are processed, so earlier paints are not
        // counted.
        painted.paints = 0;

        std::optional<Shown> shown;
        WhenOptionsShown(shown, [](COptionDialogWidget& dialog) {
            auto* box =
                dialog.findChild<QCheckBox*>(QString::number(CGeneralInfoDialog::kExtendedCheck));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isVisible());
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(frame.Router().Execute(ID_OPTIONS));
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(g_bExtendedDisplay, s.tabAfter ? 1 : 0);
        EXPECT_EQ(strip.ActiveSheet(), summary);
        EXPECT_EQ(HasTab(strip, kChangeTableTitle), s.tabAfter);
        // The strip repaints without waiting for anything else.
        QApplication::processEvents();
        EXPECT_GT(painted.paints, 0);
    }
    // The request alone repaints the strip, also with the summary in front and no window
    // activated (the dialog's closing repaints the frame on most styles anyway).
    g_bExtendedDisplay = 1;
    QApplication::processEvents();
    painted.paints = 0;
    // The table message alone, with the flag set directly and no dialog, must return 1 and still
    // lead to a strip repaint.
    EXPECT_EQ(frame.OnTableMessage(kShowSummaryTable, 0), 1);
    QApplication::processEvents();
    EXPECT_GT(painted.paints, 0);
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

} // namespace
} // namespace kpx
