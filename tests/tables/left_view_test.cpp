// The table pane: its tabs in order with their ids, the record tables made on demand and
// reused, the eight table commands and their updates handled by the active table, the
// document's updates repainting the active table, and the tools popup on activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_ids.h"
#include "record/update_hint.h"
#include "tables/change_table.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/source_table.h"
#include "tests/tables/pane_rig.h"
#include "tests/tables/record_files.h"

namespace kpx {
namespace {

using test::ExtendedDisplay;
using test::PaneRig;
using Titles = std::vector<std::string>;

constexpr int kTableCommands[] = {ID_INSERT_GRADE,   ID_INSERT_READING, ID_DELETE_GRADE,
                                  ID_DELETE_READING, ID_MULTIPLY_FROM,  ID_CHANGE_INTERVAL,
                                  ID_ADD_FROM,       ID_ADD_UNLOADING};

// After Create the four fixed tabs exist in this order with these ids, the summary tab is on top
// and is also the active table, and both record tables stay null until the frame asks for them.
TEST(LeftViewCreateTest, FourFixedTablesInTabOrderWithTheSummaryShown) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    EXPECT_EQ(rig.window.Titles(), (Titles{"汇总表", "加载详测表", "卸载详测表", "锚桩汇总表"}));
    EXPECT_EQ(rig.window.ids, (std::vector<unsigned>{61447, 61451, 61452, 61456}));
    EXPECT_EQ(rig.window.ActiveTitle(), "汇总表");
    EXPECT_EQ(rig.pane->GetActiveTable(), rig.pane->GetGatherTable());
    // The tab colour is the button face.
    EXPECT_EQ(rig.window.tabColour, RGB(212, 208, 200));
    EXPECT_EQ(rig.pane->GetSourceTable(), nullptr);
    EXPECT_EQ(rig.pane->GetChangeTable(), nullptr);
}

// Each of the three failures makes OnCreate return -1: a window that refuses the sheet, a window
// that refuses the tables, and a null window. After a failure there is no active table, ShowTable
// builds nothing and OnCommand reports the command as unhandled, so no caller may assume the
// tables exist.
TEST(LeftViewCreateTest, AWindowThatCannotHoldTheSheetOrTheTablesFailsTheCreation) {
    {
        PaneRig rig;
        rig.window.refuseSheet = true;
        EXPECT_EQ(rig.pane->OnCreate(&rig.window), -1);
        EXPECT_EQ(rig.pane->GetActiveTable(), nullptr);
        // Requests and commands then do nothing.
        rig.pane->ShowTable(kShowRawTable, 2);
        EXPECT_EQ(rig.pane->GetSourceTable(), nullptr);
        EXPECT_FALSE(rig.pane->OnCommand(ID_INSERT_GRADE));
    }
    {
        PaneRig rig;
        rig.window.refuseTables = true;
        EXPECT_EQ(rig.pane->OnCreate(&rig.window), -1);
    }
    PaneRig rig;
    EXPECT_EQ(rig.pane->OnCreate(nullptr), -1);
}

// The raw request builds the source table with the channel column count it is given, makes it
// read-only and brings it to the top. The modification request builds the change table but leaves
// the raw tab on top. Both new tabs go after the four fixed ones, and each gets its own id.
TEST(LeftViewCreateTest, TheFramesRequestsMakeTheRecordTablesOnceAndReuseThem) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    rig.pane->ShowTable(kShowRawTable, 2);
    CSourceTable* source = rig.pane->GetSourceTable();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(rig.window.ActiveTitle(), "原始记录表");
    EXPECT_EQ(source->GetChannelColumnCount(), 2);
    EXPECT_FALSE(source->IsEditable());

    rig.pane->ShowTable(kShowModificationTable, 2);
    CChangeTable* change = rig.pane->GetChangeTable();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(rig.window.ActiveTitle(), "原始记录表");
    EXPECT_FALSE(change->IsEditable());
    EXPECT_EQ(rig.window.Titles(), (Titles{"汇总表", "加载详测表", "卸载详测表", "锚桩汇总表",
                                           "原始记录表", "修改记录表"}));
    // The sixth tab, ids.back(), is the modification table, and the fifth, ids[4], is the raw
    // table.
    EXPECT_EQ(rig.window.ids.back(), 61455u);
    EXPECT_EQ(rig.window.ids[4], 61454u);

    // The summary goes back on top first, so the later raw request shows that it raises the raw
    // tab again.
    rig.pane->ShowTable(kShowSummaryTable, 0);
    EXPECT_EQ(rig.window.ActiveTitle(), "汇总表");
    // A later file resets only the columns.
    rig.pane->ShowTable(kShowRawTable, 5);
    rig.pane->ShowTable(kShowModificationTable, 4);
    EXPECT_EQ(rig.pane->GetSourceTable(), source);
    EXPECT_EQ(rig.pane->GetChangeTable(), change);
    EXPECT_EQ(source->GetChannelColumnCount(), 5);
    EXPECT_EQ(change->GetChannelColumnCount(), 4);
    // There are still six sheets, so the second pair of requests reused the tables and added no
    // tabs.
    EXPECT_EQ(rig.window.sheets.size(), 6u);
    EXPECT_EQ(rig.window.ActiveTitle(), "原始记录表");
    // Requests the frame does not know do nothing.
    rig.pane->ShowTable(2, 0);
    EXPECT_EQ(rig.window.ActiveTitle(), "原始记录表");
}

// Reading the record test file makes the document send the frame two requests, raw and then
// modification, each with three channel columns. The raw tab ends up on top.
TEST(LeftViewCreateTest, OpeningInstrumentFilesShowsTheRawRecordsAndReusesTheTables) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    const std::vector<std::uint8_t> file = test::RecordTestFile();
    ASSERT_TRUE(rig.doc.ReadFileBytes(file));
    EXPECT_EQ(rig.paneFrame.requests,
              (std::vector<std::pair<int, int>>{{kShowRawTable, 3}, {kShowModificationTable, 3}}));
    EXPECT_EQ(rig.window.ActiveTitle(), "原始记录表");
    CSourceTable* source = rig.pane->GetSourceTable();
    ASSERT_NE(source, nullptr);
    source->FillTable();
    // Row 0 holds the column headings, as the text at (0, 7) shows, and 18 rows follow it.
    EXPECT_EQ(source->GetRowCount(), 1 + 18);
    EXPECT_EQ(source->GetItemText(0, 7), "位移\n通道\n3(mm)");

    // The modification-record tab shows only with the extended display.
    CTableSheet& sheet = *rig.window.sheet;
    // Collects the titles of the tabs that LayoutTabs places. This list can be shorter than
    // window.Titles(), because the layout may hide a tab.
    auto tabs = [&] {
        Titles titles;
        for (const CSheetsWnd::TabPlace& tab : sheet.LayoutTabs()) {
            titles.push_back(tab.title);
        }
        return titles;
    };
    EXPECT_EQ(tabs(), (Titles{"汇总表", "加载详测表", "卸载详测表", "锚桩汇总表", "原始记录表"}));
    {
        // ExtendedDisplay is scoped, so the setting lasts only for this block and the earlier
        // check sees it off.
        ExtendedDisplay on(true);
        EXPECT_EQ(tabs().back(), "修改记录表");
    }

    // The summary is shown before the second read, so the raw tab returning to the top proves that
    // the read raised it. Six sheets and the same source pointer show that nothing was built
    // again.
    rig.pane->ShowSummaryTable();
    ASSERT_TRUE(rig.doc.ReadFileBytes(file));
    EXPECT_EQ(rig.window.ActiveTitle(), "原始记录表");
    EXPECT_EQ(rig.pane->GetSourceTable(), source);
    EXPECT_EQ(rig.window.sheets.size(), 6u);
}

// --- commands ---

TEST(LeftViewCommandTest, TheEightTableCommandsAndTheirUpdatesStopAtTheActiveTable) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    // kTableCommands must list every command the pane forwards. Each one has to pass both
    // IsTableCommand and HasCommand.
    for (const int id : kTableCommands) {
        EXPECT_TRUE(IsTableCommand(id)) << id;
        EXPECT_TRUE(rig.pane->HasCommand(id)) << id;
    }
    // These ids are not table commands. The pane neither claims them, handles them nor answers
    // their update, so they stay with other handlers.
    for (const int id :
         {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_RESTORE_FROM_RAW, ID_CHANGE_LOAD}) {
        EXPECT_FALSE(rig.pane->HasCommand(id)) << id;
        EXPECT_FALSE(rig.pane->OnCommand(id)) << id;
        CommandState state;
        StateCmdUI ui(id, state);
        EXPECT_FALSE(rig.pane->OnUpdateCommand(ui)) << id;
    }
    // The summary table on top: its (the table base's) update handlers answer. It classifies
    // no cell, so only the interval and add-unloading commands can act there.
    struct Case {
        int id;
        bool enabled;
    };
    // With the summary on top, add-unloading is off here as well, so every command in this list
    // ends up disabled while its update still counts as handled.
    const Case cases[] = {{ID_INSERT_GRADE, false},  {ID_INSERT_READING, false},
                          {ID_DELETE_GRADE, false},  {ID_DELETE_READING, false},
                          {ID_MULTIPLY_FROM, false}, {ID_ADD_FROM, false},
                          {ID_ADD_UNLOADING, false}};
    for (const Case& c : cases) {
        CommandState state;
        StateCmdUI ui(c.id, state);
        EXPECT_TRUE(rig.pane->OnUpdateCommand(ui)) << c.id;
        EXPECT_EQ(state.enabled, c.enabled) << c.id;
    }
    // The interval command has no update handler in the table, and still stops there.
    CommandState interval;
    // The sentinel text proves the update leaves the text alone. CommandState's default enabled
    // value stays as it is, and this check shows it is true.
    interval.text = "untouched";
    StateCmdUI ui(ID_CHANGE_INTERVAL, interval);
    EXPECT_TRUE(rig.pane->OnUpdateCommand(ui));
    EXPECT_TRUE(interval.enabled);
    EXPECT_EQ(interval.text, "untouched");

    // Insert grade on the summary table does nothing to the document, and counts as handled.
    const int grades = rig.doc.GetTestData().GetGradeCount();
    // Handled means the update list stays empty and the grade count does not change.
    EXPECT_TRUE(rig.pane->OnCommand(ID_INSERT_GRADE));
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), grades);
    EXPECT_TRUE(rig.view.updates.empty());
}

// Activating the load table's sheet makes it the active table. Classifying (2, 2) enables
// insert-reading, and the pane's command then adds exactly one reading to grade 1 and marks the
// document modified.
TEST(LeftViewCommandTest, ACommandActsOnTheTableOnTop) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    CLoadTable& load = *rig.pane->GetLoadTable();
    rig.window.sheet->ActivateSheet(rig.window.SheetOf(load));
    ASSERT_EQ(rig.pane->GetActiveTable(), &load);
    load.FillTable();
    load.UpdateCellState(2, 2); // grade 1, its second reading
    CommandState state;
    state.enabled = false;
    StateCmdUI ui(ID_INSERT_READING, state);
    EXPECT_TRUE(rig.pane->OnUpdateCommand(ui));
    EXPECT_TRUE(state.enabled);
    const int readings = rig.doc.GetTestData().GetReadingCount(1);
    EXPECT_TRUE(rig.pane->OnCommand(ID_INSERT_READING));
    EXPECT_EQ(rig.doc.GetTestData().GetReadingCount(1), readings + 1);
    EXPECT_TRUE(rig.doc.IsModified());
}

// --- updates ---

TEST(LeftViewUpdateTest, AnItemWithTheTestDataRepaintsThatItemAndAnythingElseTheWholeTable) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    CLoadTable& load = *rig.pane->GetLoadTable();
    rig.window.sheet->ActivateSheet(rig.window.SheetOf(load));
    load.FillTable();
    test::FakeGridWindow* loadWindow = rig.window.WindowOf(&load);
    test::FakeGridWindow* gatherWindow = rig.window.WindowOf(rig.pane->GetGatherTable());
    // Recorded before any update, so the last check can show that the summary table behind the
    // load table got no invalidation.
    const int gatherBefore = gatherWindow->invalidations;

    // A dragged point of grade 2: that grade's column range.
    loadWindow->invalidated.clear();
    loadWindow->wholeInvalidated = false;
    // An item hint whose object is the document's own test data repaints only grade 2's rectangle
    // from GetItemRect. That rectangle is grown by one on the right and bottom edges, and the
    // whole table is not invalidated.
    rig.doc.UpdateAllViews(nullptr, PackItemHint(2, kWholeGrade), &rig.doc.GetTestData());
    Rect expected;
    load.GetItemRect(&expected, 2, kWholeGrade);
    ASSERT_FALSE(expected.IsRectNull());
    ASSERT_EQ(loadWindow->invalidated.size(), 1u);
    EXPECT_EQ(loadWindow->invalidated[0],
              (Rect{expected.left, expected.top, expected.right + 1, expected.bottom + 1}));
    EXPECT_FALSE(loadWindow->wholeInvalidated);

    // An edited cell (no object), a plain hint, the pick's reload, a foreign object: all whole.
    int foreign = 0;
    struct Case {
        std::intptr_t hint;
        void* object;
    };
    // None of these pairs an item hint with the document's test data. In each case the pane falls
    // back to invalidating the whole active table and no single rectangle.
    const Case cases[] = {{PackItemHint(2, 1), nullptr},
                          {kHintDataChanged, nullptr},
                          {kHintReloadForms, nullptr},
                          {PackItemHint(2, 1), &foreign}};
    for (const Case& c : cases) {
        loadWindow->invalidated.clear();
        loadWindow->wholeInvalidated = false;
        rig.doc.UpdateAllViews(nullptr, c.hint, c.object);
        EXPECT_TRUE(loadWindow->wholeInvalidated) << c.hint;
        EXPECT_TRUE(loadWindow->invalidated.empty()) << c.hint;
    }
    // The tables behind it are left alone.
    EXPECT_EQ(gatherWindow->invalidations, gatherBefore);
}

// Activation before Create finds no table and sends nothing. Once the tables exist, activation and
// deactivation ask the frame to show and then hide menu 200, which must match IDR_TABLE_TOOLS in
// the table test.
TEST(LeftViewUpdateTest, ActivationSwapsTheTableToolsPopup) {
    PaneRig rig;
    rig.pane->OnActivateView(true); // no table yet
    EXPECT_TRUE(rig.paneFrame.menus.empty());
    ASSERT_TRUE(rig.Create());
    rig.pane->OnActivateView(true);
    rig.pane->OnActivateView(false);
    EXPECT_EQ(rig.paneFrame.menus,
              (std::vector<test::RecordingFrame::Call>{{200, true}, {200, false}}));
}

// Resetting the pane destroys every table window it made, the raw table included. The frame's pane
// pointer is cleared first, so the final update checks that the document no longer reaches the
// destroyed pane.
TEST(LeftViewUpdateTest, TheTablesGoWithThePane) {
    PaneRig rig;
    ASSERT_TRUE(rig.Create());
    rig.pane->ShowTable(kShowRawTable, 1);
    rig.pane.reset();
    rig.paneFrame.pane = nullptr;
    for (const auto& window : rig.window.windows) {
        EXPECT_TRUE(window->destroyed);
    }
    // The document no longer tells it anything.
    rig.doc.UpdateAllViews(nullptr, kHintDataChanged, nullptr);
}

} // namespace
} // namespace kpx
