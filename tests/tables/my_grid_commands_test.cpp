// The table base's cell states, the enabling of the table commands, the commands themselves
// with their questions and dialogs, and the cell they act on.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/command_ids.h"
#include "record/doc_save.h"
#include "record/update_hint.h"
#include "tables/table_texts.h"
#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

using test::TableRig;

// Every table command. EnabledCommands collects the ones the rig reports as enabled, so each case
// compares the whole set at once.
constexpr int kAllCommands[] = {ID_INSERT_GRADE,    ID_INSERT_READING, ID_DELETE_GRADE,
                                ID_DELETE_READING,  ID_ADD_FROM,       ID_MULTIPLY_FROM,
                                ID_CHANGE_INTERVAL, ID_ADD_UNLOADING};

// Works for any rig type that has Enabled(id).
template <typename Rig> std::set<int> EnabledCommands(Rig& rig) {
    std::set<int> on;
    for (int id : kAllCommands) {
        if (rig.Enabled(id)) {
            on.insert(id);
        }
    }
    return on;
}

// The loading table of a new test: column 1 is grade 0 (one reading), columns 2.. grades 1..10
// (two readings). The unloading table's column 1 is grade 11.
TEST(TableCellStateTest, ClassifiesCellsAndEnablesTheirCommands) {
    // One expected set per cell state. The interval command is in every set. The zero grade's
    // first reading allows add and multiply but not insert-reading or delete-grade, and only a
    // later reading also allows delete-reading.
    const std::set<int> always = {ID_CHANGE_INTERVAL};
    const std::set<int> grade = {ID_INSERT_GRADE, ID_CHANGE_INTERVAL};
    const std::set<int> noReading = {ID_INSERT_GRADE, ID_DELETE_GRADE, ID_CHANGE_INTERVAL};
    const std::set<int> first = {ID_INSERT_GRADE, ID_INSERT_READING, ID_DELETE_GRADE,
                                 ID_CHANGE_INTERVAL};
    const std::set<int> zeroFirst = {ID_INSERT_GRADE, ID_ADD_FROM, ID_MULTIPLY_FROM,
                                     ID_CHANGE_INTERVAL};
    const std::set<int> reading = {ID_INSERT_GRADE,   ID_INSERT_READING, ID_DELETE_GRADE,
                                   ID_DELETE_READING, ID_ADD_FROM,       ID_MULTIPLY_FROM,
                                   ID_CHANGE_INTERVAL};
    struct Case {
        bool loading;
        int row, col, state;
        std::set<int> enabled;
    };
    // In the loading table, column 1 is grade 0: row 1 is its first reading and rows 0 and 5 are
    // other grade 0 rows. In later columns, row 0 and rows past the last reading have no reading,
    // while row 1 is the first reading and row 2 a later one. Row 40 of the unloading table lies
    // past its readings.
    const Case cases[] = {
        {true, 3, 0, kCellTimeColumn, always},    {true, 1, 1, kCellZeroGradeFirst, zeroFirst},
        {true, 0, 1, kCellZeroGradeRow, grade},   {true, 5, 1, kCellZeroGradeRow, grade},
        {true, 0, 2, kCellNoReading, noReading},  {true, 1, 2, kCellFirstReading, first},
        {true, 2, 2, kCellReading, reading},      {true, 3, 2, kCellNoReading, noReading},
        {false, 0, 1, kCellNoReading, noReading}, {false, 1, 1, kCellFirstReading, first},
        {false, 2, 1, kCellReading, reading},     {false, 40, 1, kCellNoReading, noReading},
        {false, 2, 0, kCellTimeColumn, always},
    };
    TableRig<CLoadTable> load;
    TableRig<CUnloadTable> unload;
    for (const Case& c : cases) {
        const std::string where = std::string(c.loading ? "loading" : "unloading") + " (" +
                                  std::to_string(c.row) + "," + std::to_string(c.col) + ")";
        if (c.loading) {
            EXPECT_EQ(load.table.UpdateCellState(c.row, c.col), c.state) << where;
            EXPECT_EQ(EnabledCommands(load), c.enabled) << where;
        } else {
            EXPECT_EQ(unload.table.UpdateCellState(c.row, c.col), c.state) << where;
            // Add-unloading is off: the test has unloading grades.
            EXPECT_EQ(EnabledCommands(unload), c.enabled) << where;
        }
    }
}

// A fresh table starts in the time column state. Focusing (2, 3) classifies a reading and moves
// the acting cell there, and a focus of (-1, -1) goes back to the time column state, which turns
// insert-grade off.
TEST(TableCellStateTest, StartsInTheTimeColumnStateAndFollowsTheFocus) {
    TableRig<CLoadTable> rig;
    EXPECT_EQ(rig.table.GetCellState(), kCellTimeColumn);
    rig.table.SetFocusCell(2, 3);
    EXPECT_EQ(rig.table.GetCellState(), kCellReading);
    EXPECT_EQ(rig.table.GetActingCell(), CCellID(2, 3));
    rig.table.SetFocusCell(-1, -1);
    EXPECT_EQ(rig.table.GetCellState(), kCellTimeColumn);
    EXPECT_FALSE(rig.Enabled(ID_INSERT_GRADE));
}

// A table that is no detail table, as the summary and anchor-pile tables are.
class OtherTable : public CMyGrid {
public:
    using CMyGrid::CMyGrid;
};

// A table taken straight from CMyGrid stays in the time column state even with the focus in its
// body. Only the interval command is on, and add-unloading follows CanAddUnloading. Keys and
// commands leave the test unmodified and show no box.
TEST(TableCellStateTest, OtherTablesOfferOnlyTheIntervalAndUnloadingCommands) {
    test::DocRig rig;
    test::FakeGridParent parent;
    OtherTable table(rig.Context());
    // Created read-only, with the summary's title and id, as the pane does for such tables.
    ASSERT_TRUE(table.CreateReadOnly(Rect{0, 0, 300, 200}, "汇总表", &parent, 61447));
    EXPECT_FALSE(table.IsEditable());
    table.SetRowCount(20);
    table.SetColumnCount(6);
    table.SetFixedRowCount(1);
    table.SetFocusCell(2, 2);
    EXPECT_EQ(table.GetCellState(), kCellTimeColumn);
    for (int id : kAllCommands) {
        CommandState state;
        state.enabled = false;
        StateCmdUI ui(id, state);
        ASSERT_TRUE(table.OnUpdateCommand(ui));
        const bool expected = id == ID_CHANGE_INTERVAL ||
                              (id == ID_ADD_UNLOADING && CanAddUnloading(rig.doc.GetTestData()));
        EXPECT_EQ(state.enabled, expected) << id;
    }
    // The keys and the commands leave the test alone.
    const int grades = rig.doc.GetTestData().GetGradeCount();
    table.OnInsertKey();
    table.OnDeleteKey();
    for (int id : {ID_INSERT_GRADE, ID_DELETE_GRADE, ID_INSERT_READING, ID_DELETE_READING}) {
        table.OnCommand(id);
    }
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), grades);
    EXPECT_FALSE(rig.doc.IsModified());
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

// The focus is grade 2's first reading. Insert-grade takes the grade count from 16 to 17 and gives
// grade 3 a load of 200. It sends exactly one update, with kHintDataChanged and no object.
TEST(TableCommandTest, InsertGradeAndReadingChangeTheTestAndSendHintZero) {
    TableRig<CLoadTable> rig;
    rig.table.SetFocusCell(2, 3); // grade 2, reading 1
    ASSERT_TRUE(rig.table.OnCommand(ID_INSERT_GRADE));
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), 17);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(3), 200);
    EXPECT_TRUE(rig.doc.IsModified());
    ASSERT_EQ(rig.view.updates.size(), 1u);
    EXPECT_EQ(rig.view.updates[0].hint, kHintDataChanged);
    EXPECT_EQ(rig.view.updates[0].object, nullptr);

    // Insert-reading on grade 2 gives it three readings and sends a second update.
    rig.table.OnCommand(ID_INSERT_READING);
    EXPECT_EQ(rig.doc.GetTestData().GetReadingCount(2), 3);
    READING_REC last;
    rig.doc.GetTestData().GetReading(last, 2, 2);
    EXPECT_EQ(last.minutes, 15); // reading times recomputed: 0 + 5 + 10
    EXPECT_EQ(rig.view.updates.size(), 2u);
}

// A no answer still shows one warning with these text, caption and flags, and one beep of 0, but
// it changes nothing. A yes answer takes the grades from 16 to 15, and the grade after the deleted
// one moves down to index 2 with load 300.
TEST(TableCommandTest, DeleteGradeAsksFirst) {
    TableRig<CLoadTable> rig;
    rig.table.SetFocusCell(2, 3);
    rig.prompt.Answer(IDNO);
    rig.table.OnCommand(ID_DELETE_GRADE);
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, kMsgDeleteGrade);
    EXPECT_EQ(rig.prompt.Boxes()[0].caption, "警告");
    EXPECT_EQ(rig.prompt.Boxes()[0].flags, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(rig.prompt.Beeps(), std::vector<unsigned>{0});
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), 16);
    EXPECT_FALSE(rig.doc.IsModified());

    rig.prompt.Answer(IDYES);
    rig.table.OnCommand(ID_DELETE_GRADE);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), 15);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(2), 300);
    EXPECT_TRUE(rig.doc.IsModified());
    // Reclassified: column 3 now shows grade 3, still with a reading in row 2.
    EXPECT_EQ(rig.table.GetCellState(), kCellReading);
}

TEST(TableCommandTest, DeletingAGradesOnlyOwnReadingAsksTheLongerQuestionAndRemovesTheGrade) {
    TableRig<CLoadTable> rig;
    rig.AddReadings(4, 1); // grade 4 has three readings, grade 3 two
    // Column 5 is grade 4, which has three readings, so deleting its row 2 reading asks the plain
    // question and keeps 16 grades. Column 4 is grade 3, which gets the longer question and is
    // removed entirely.
    struct Case {
        int col;
        const char* question;
        int grades, readingsOfGrade4;
    };
    const Case cases[] = {
        {5, kMsgDeleteReading, 16, 2},
        {4, kMsgDeleteOnlyReading, 15, 2},
    };
    for (const Case& c : cases) {
        rig.table.SetFocusCell(2, c.col);
        rig.prompt.Answer(IDYES);
        rig.table.OnCommand(ID_DELETE_READING);
        EXPECT_EQ(rig.prompt.Boxes().back().text, c.question);
        EXPECT_EQ(rig.doc.GetTestData().GetGradeCount(), c.grades);
        // Index 4 is grade 4 while 16 grades remain. Once grade 3 is gone, the old grade 4 sits at
        // index 3, still with its two readings.
        EXPECT_EQ(rig.doc.GetTestData().GetReadingCount(c.grades == 16 ? 4 : 3),
                  c.readingsOfGrade4);
    }
    EXPECT_TRUE(rig.prompt.Unexpected().empty());
}

// The preset is minus the stored average, -1.234. The amount actually added is rounded to two
// decimals, -1.23, so 1.234 becomes 0.004 and grade 4's 2.0 becomes 0.77. Readings before the
// focus are untouched.
TEST(TableCommandTest, AddPresetsMinusTheAverageAndAddsTheRoundedValueFromTheReadingOn) {
    TableRig<CLoadTable> rig;
    rig.SetChannel(4, 1, 0, 2.0);
    // A reading whose stored average is 1.234 (as a file may hold it).
    READING_REC rec;
    rig.doc.GetTestData().GetReading(rec, 3, 1);
    rec.displacement[0] = 1.234;
    rec.average = 1.234;
    rig.doc.GetTestData().SetReading(rec, 3, 1);
    rig.table.SetFocusCell(2, 4); // grade 3, reading 1
    rig.dialogs.Answer(-1.234);   // the preset, confirmed
    rig.table.OnCommand(ID_ADD_FROM);
    ASSERT_EQ(rig.dialogs.Calls().size(), 1u);
    EXPECT_EQ(rig.dialogs.Calls()[0].dialog, "AddNum");
    EXPECT_DOUBLE_EQ(rig.dialogs.Calls()[0].preset, -1.234);
    rig.doc.GetTestData().GetReading(rec, 3, 1);
    EXPECT_NEAR(rec.displacement[0], 0.004, 1e-12); // -1.23 added
    EXPECT_DOUBLE_EQ(rig.Average(3, 1), 0.0);
    EXPECT_DOUBLE_EQ(rig.Average(4, 1), 0.77);
    EXPECT_DOUBLE_EQ(rig.Average(3, 0), 0.0); // before the reading: untouched
    EXPECT_TRUE(rig.doc.IsModified());

    // Cancel and a value that rounds to 0.00 change nothing.
    rig.doc.SetModifiedFlag(false);
    // No answer is scripted, so the dialog is cancelled. The next answer, 0.004, rounds to 0.00
    // and also changes nothing.
    rig.table.OnCommand(ID_ADD_FROM);
    rig.dialogs.Answer(0.004);
    rig.table.OnCommand(ID_ADD_FROM);
    EXPECT_FALSE(rig.doc.IsModified());
    EXPECT_DOUBLE_EQ(rig.Average(4, 1), 0.77);
}

// Multiplying by -1 from grade 3's first reading flips the averaged channel 0 from 1.5 to -1.5,
// leaves channel 1 at 4.0 and sets the average to -1.5. The preset is -1.0. A factor of 1.0 leaves
// the document unmodified.
TEST(TableCommandTest, MultiplyInvertsTheAveragedChannelsFromTheReadingOn) {
    TableRig<CLoadTable> rig;
    rig.SetChannel(3, 1, 0, 1.5);
    rig.SetChannel(3, 1, 1, 4.0); // not averaged: stays
    rig.table.SetFocusCell(2, 4);
    rig.dialogs.Answer(-1.0);
    rig.table.OnCommand(ID_MULTIPLY_FROM);
    EXPECT_DOUBLE_EQ(rig.dialogs.Calls()[0].preset, -1.0);
    READING_REC rec;
    rig.doc.GetTestData().GetReading(rec, 3, 1);
    EXPECT_DOUBLE_EQ(rec.displacement[0], -1.5);
    EXPECT_DOUBLE_EQ(rec.displacement[1], 4.0);
    EXPECT_DOUBLE_EQ(rec.average, -1.5);

    rig.doc.SetModifiedFlag(false);
    rig.dialogs.Answer(1.0);
    rig.table.OnCommand(ID_MULTIPLY_FROM);
    EXPECT_FALSE(rig.doc.IsModified());
}

// A result beyond a typed cell's bound is refused inside the dialog, which stays open for
// another value, and nothing changes, though the addend or factor alone lies within it.
TEST(TableCommandTest, AddAndMultiplyResultsStayWithinTheSettlementBound) {
    struct Case {
        const char* name;
        int command;
        double answer;
        int focusGrade; // reading 1 of it
        double result;  // its average after, NAN when refused
    };
    // The results that are accepted reach exactly 1e6 and -1e6, while 1.1e6, 1.8e6 and overflowing
    // values are refused. Grade 2 (2e6) lies before the focus and grade 4 (3e6) is already outside
    // the bound, and neither makes an edit fail.
    const Case cases[] = {
        {"1e300 added", ID_ADD_FROM, 1e300, 3, NAN},
        {"600000 added to 500000", ID_ADD_FROM, 600000, 6, NAN},
        {"500000 added to 500000", ID_ADD_FROM, 500000, 6, 1e6},
        {"900000 by 2", ID_MULTIPLY_FROM, 2.0, 5, NAN},
        {"by 1e300", ID_MULTIPLY_FROM, 1e300, 6, NAN},
        {"500000 by -2", ID_MULTIPLY_FROM, -2.0, 6, -1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A NaN result marks a case the dialog must refuse.
        const bool refused = std::isnan(c.result);
        TableRig<CLoadTable> rig;
        rig.SetChannel(2, 1, 0, 2e6); // before the focus: never looked at
        rig.SetChannel(3, 1, 0, 500000.0);
        rig.SetChannel(4, 1, 0, 3e6); // outside already: not held against the edit
        rig.SetChannel(5, 1, 0, 900000.0);
        rig.SetChannel(6, 1, 0, 500000.0);
        rig.doc.SetModifiedFlag(false);
        // A full copy taken before the command, so a refused edit can be checked reading by
        // reading.
        const CTestData before = rig.doc.GetTestData();
        // The grade's column is one past its index, and row 2 is its reading 1.
        rig.table.SetFocusCell(2, c.focusGrade + 1);
        rig.dialogs.Answer(c.answer);
        rig.table.OnCommand(c.command);
        EXPECT_TRUE(rig.prompt.Unexpected().empty());
        EXPECT_TRUE(rig.prompt.Boxes().empty());
        ASSERT_EQ(rig.dialogs.Calls().size(), 1u);
        if (!refused) {
            EXPECT_TRUE(rig.dialogs.Calls()[0].refused.empty());
            EXPECT_TRUE(rig.doc.IsModified());
            EXPECT_DOUBLE_EQ(rig.Average(c.focusGrade, 1), c.result);
            continue;
        }
        // Refused in the open dialog; the user then cancels it.
        EXPECT_EQ(rig.dialogs.Calls()[0].refused, std::vector<double>{c.answer});
        EXPECT_FALSE(rig.doc.IsModified());
        for (int g = 0; g < before.GetGradeCount(); ++g) {
            for (int r = 0; r < before.GetReadingCount(g); ++r) {
                READING_REC was, now;
                before.GetReading(was, g, r);
                rig.doc.GetTestData().GetReading(now, g, r);
                EXPECT_EQ(now.displacement[0], was.displacement[0]) << g << "," << r;
                EXPECT_EQ(now.average, was.average) << g << "," << r;
            }
        }
    }
}

// A reading-interval dialog that writes only the project's intervals.
class ProjectOnlyGapDialog : public ScriptedReadingEditDialogs {
public:
    // Writes only the project's load intervals. The test then requires that the command carry
    // index 3 into the document's m_TestHeader while index 1 keeps 5. A false return acts as a
    // cancel and must leave the document unmodified.
    bool ChangeGap(CTarnDoc& doc) override {
        if (!ok) {
            return false;
        }
        doc.GetProjectInfo().loadIntervals[3] = 20;
        return true;
    }
    bool ok = true;
};

TEST(TableCommandTest, IntervalChangesReachTheHeaderThatASavedFileKeeps) {
    TableRig<CLoadTable> rig;
    ProjectOnlyGapDialog gaps;
    TableContext context = rig.Context();
    context.dialogs = &gaps;
    CLoadTable table(context);
    // A separate table built on the same context, so that only the dialog differs from the rig's
    // table.
    table.OnCommand(ID_CHANGE_INTERVAL);
    EXPECT_EQ(rig.doc.m_TestHeader.loadIntervals[3], 20);
    EXPECT_EQ(rig.doc.m_TestHeader.loadIntervals[1], 5);
    EXPECT_TRUE(rig.doc.IsModified());
    EXPECT_EQ(rig.view.updates.back().hint, kHintDataChanged);

    rig.doc.SetModifiedFlag(false);
    gaps.ok = false;
    table.OnCommand(ID_CHANGE_INTERVAL);
    EXPECT_FALSE(rig.doc.IsModified());
}

// A new test has unloading grades, so add-unloading is off. Deleting grades 15 down to 11 from the
// top keeps each remaining index valid, and it turns the command on. Running it adds grades past
// the load grade count, marks the document modified and turns the command off again.
TEST(TableCommandTest, AddUnloadingRunsTheDocumentsCommandWhichMarksItModified) {
    TableRig<CLoadTable> rig;
    EXPECT_FALSE(rig.Enabled(ID_ADD_UNLOADING));
    for (int g = 15; g >= 11; --g) {
        rig.doc.GetTestData().DeleteGrade(g);
    }
    EXPECT_TRUE(rig.Enabled(ID_ADD_UNLOADING));
    rig.table.OnCommand(ID_ADD_UNLOADING);
    EXPECT_GT(rig.doc.GetTestData().GetGradeCount(), rig.doc.GetTestData().GetLoadGradeCount());
    EXPECT_TRUE(rig.doc.IsModified());
    EXPECT_FALSE(rig.Enabled(ID_ADD_UNLOADING));
}

// After arrow keys the tools menu acts on the focus, the cell the states came from, not on the
// cell the mouse last went down on.
TEST(TableActingCellTest, CommandsActOnTheCellLastClassified) {
    TableRig<CLoadTable> rig;
    // The click lands on grade 1, then the right arrow moves the focus to grade 2 while the click
    // cell stays at (2, 2). Delete-grade removes grade 2, so grade 1 keeps 100 and index 2 now
    // holds the next grade, at 300.
    rig.table.OnLButtonDown(0, rig.At(2, 2)); // grade 1
    rig.table.OnLButtonUp(0, rig.At(2, 2));
    rig.table.OnKeyDown(VK_RIGHT); // focus on grade 2
    EXPECT_EQ(rig.table.GetClickCell(), CCellID(2, 2));
    rig.prompt.Answer(IDYES);
    rig.table.OnCommand(ID_DELETE_GRADE);
    const CTestData& data = rig.doc.GetTestData();
    EXPECT_EQ(data.GetGradeLoad(1), 100);
    EXPECT_EQ(data.GetGradeLoad(2), 300);
}

// After the reading is deleted outside the table, the cell is checked again when it is enabled.
// Both commands are off, and running them shows no box or dialog and leaves grade 4 with two
// readings.
TEST(TableActingCellTest, ACellWhoseReadingHasGoneIsLeftAlone) {
    TableRig<CLoadTable> rig;
    rig.AddReadings(4, 1);
    rig.table.SetFocusCell(3, 5); // grade 4, reading 2
    EXPECT_TRUE(rig.Enabled(ID_DELETE_READING));
    rig.doc.GetTestData().DeleteReading(4, 2); // e.g. from another view
    EXPECT_FALSE(rig.Enabled(ID_DELETE_READING));
    EXPECT_FALSE(rig.Enabled(ID_ADD_FROM));
    rig.table.OnCommand(ID_DELETE_READING);
    rig.table.OnCommand(ID_ADD_FROM);
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    EXPECT_TRUE(rig.dialogs.Calls().empty());
    EXPECT_EQ(rig.doc.GetTestData().GetReadingCount(4), 2);
}

// A right click on a reading moves the focus there. It neither captures the mouse nor starts a
// mouse mode, and it raises the context menu once. A right click on a header keeps the focus and
// only makes (0, 6) the acting cell, so delete-grade removes grade 5 and the next grade moves down
// to index 5 with load 600.
TEST(TableActingCellTest, RightClickOnAReadingMovesTheFocusOnAHeaderOnlyClassifies) {
    TableRig<CLoadTable> rig;
    rig.table.SetFocusCell(2, 2);
    const Point reading = rig.window->ClientToScreen(rig.At(2, 4));
    rig.table.OnContextMenu(reading);
    EXPECT_EQ(rig.table.GetFocusCell(), CCellID(2, 4));
    EXPECT_EQ(rig.table.GetCellState(), kCellReading);
    EXPECT_FALSE(rig.window->captured);
    EXPECT_EQ(rig.table.GetMouseMode(), MOUSE_NOTHING);
    ASSERT_EQ(rig.listener.menus.size(), 1u);
    EXPECT_EQ(rig.listener.menus[0].id, IDR_TABLE_CONTEXT_MENU);

    const Point header = rig.window->ClientToScreen(rig.At(0, 6));
    rig.table.OnContextMenu(header);
    EXPECT_EQ(rig.table.GetFocusCell(), CCellID(2, 4));
    EXPECT_EQ(rig.table.GetActingCell(), CCellID(0, 6));
    EXPECT_EQ(rig.table.GetCellState(), kCellNoReading);
    rig.prompt.Answer(IDYES);
    rig.table.OnCommand(ID_DELETE_GRADE); // grade 5, the header's
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(5), 600);
}

// On the first reading of grade 2, delete is disabled, so the key shows no box, while insert adds
// a third reading. On that new reading, delete asks the plain question and removes it.
TEST(TableKeyTest, InsertAndDeleteKeysRunTheReadingCommandsOnTheFocus) {
    TableRig<CLoadTable> rig;
    rig.table.SetFocusCell(1, 3); // state 5: insert only
    rig.table.OnKeyDown(VK_DELETE);
    EXPECT_TRUE(rig.prompt.Boxes().empty());
    rig.table.OnKeyDown(VK_INSERT);
    EXPECT_EQ(rig.doc.GetTestData().GetReadingCount(2), 3);
    rig.table.SetFocusCell(3, 3); // the inserted reading, state 6
    rig.prompt.Answer(IDYES);
    rig.table.OnKeyDown(VK_DELETE);
    EXPECT_EQ(rig.prompt.Boxes().back().text, kMsgDeleteReading);
    EXPECT_EQ(rig.doc.GetTestData().GetReadingCount(2), 2);
}

// Letters, backspace, space and enter request no editor. A minus sign does, and it becomes the
// editor's first key.
TEST(TableKeyTest, OnlyDigitsSignPointAndClicksOpenTheEditor) {
    TableRig<CLoadTable> rig;
    rig.table.SetFocusCell(2, 3);
    for (unsigned key : {unsigned{'a'}, unsigned{VK_BACK}, unsigned{' '}, unsigned{VK_RETURN}}) {
        rig.table.OnChar(key);
    }
    EXPECT_TRUE(rig.window->requests.empty());
    rig.table.OnChar('-');
    ASSERT_EQ(rig.window->requests.size(), 1u);
    EXPECT_EQ(rig.window->requests[0].firstKey, unsigned{'-'});
}

// ShowTableMenu(true) and ShowTableMenu(false) ask the frame to show and then hide
// IDR_TABLE_TOOLS, in that order.
TEST(TableMenuTest, TheToolsPopupIsTheFramesMenu200) {
    TableRig<CLoadTable> rig;
    rig.table.ShowTableMenu(true);
    rig.table.ShowTableMenu(false);
    const std::vector<test::RecordingFrame::Call> expected = {{IDR_TABLE_TOOLS, true},
                                                              {IDR_TABLE_TOOLS, false}};
    EXPECT_EQ(rig.frame.menus, expected);
}

} // namespace
} // namespace kpx
