// The detail tables' cells as the fill writes them, the one grade list behind each table, the
// corner cell, the paint and the item rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tables/table_rig.h"

namespace kpx {
namespace {

using test::TableRig;

// Draw flags that every filled cell must carry; Look checks each cell it reads against them, so
// every assertion made through Look also checks the cell's format.
constexpr unsigned kFillFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// The three parts of a cell that the tests compare, copied out so that no cell pointer is kept
// past the read.
struct CellLook {
    std::string text;
    COLORREF fg;
    COLORREF bk;
};

// Reads one cell and, along the way, expects it to exist and to carry kFillFormat, reporting the
// row and column on a mismatch.
template <typename Table> CellLook Look(Table& table, int row, int col) {
    const CGridCell* cell = table.GetCell(row, col);
    EXPECT_NE(cell, nullptr);
    EXPECT_EQ(cell->format, kFillFormat) << row << "," << col;
    return {cell->text, cell->fgColor, cell->bkColor};
}

TEST(DetailTableFillTest, LoadingTableShowsTheLoadingGradesWithTheirColours) {
    TableRig<CLoadTable> rig;
    // Column c shows grade c-1, and row r shows reading r-1, so this value is read back below at
    // row 2 of column 4 (grade 3).
    rig.SetChannel(3, 1, 0, 12.5);
    rig.table.FillTable();
    CLoadTable& t = rig.table;
    // One header row plus 100 time rows; row 100 is checked below.
    EXPECT_EQ(t.GetRowCount(), 101);
    // The time column plus one column for each of grades 0 to 10.
    EXPECT_EQ(t.GetColumnCount(), 12); // grades 0 to 10
    // Column widths from a 6-pixel character and a 2-pixel margin; the header row.
    EXPECT_EQ(t.GetColumnWidth(0), 65);
    EXPECT_EQ(t.GetColumnWidth(5), 53);
    // The header row is three default rows tall, less 2 pixels.
    EXPECT_EQ(t.GetRowHeight(0), 3 * t.GetDefaultRowHeight() - 2);

    // Each header cell holds its grade's load: column 1 is grade 0 and column 4 is grade 3.
    EXPECT_EQ(Look(t, 0, 1).text, "0");
    EXPECT_EQ(Look(t, 0, 4).text, "300");
    EXPECT_EQ(Look(t, 0, 4).fg, kLoadingTextColour);
    EXPECT_EQ(Look(t, 0, 4).bk, CLR_DEFAULT);
    // The schedule: the cumulative loading intervals 0, 5, 10, 15, 15, 15, 30 ... 30.
    const char* times[] = {"0", "5", "15", "30", "45", "60", "90", "120"};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(Look(t, r, 0).text, times[r - 1]) << r;
    }
    // Row 8 is 120, and each later row adds 30: 150, 180, 210, 240 at row 12, and 270 at row 13.
    EXPECT_EQ(Look(t, 13, 0).text, "270"); // beyond the twelfth interval it repeats
    // Row 12 is 240, so row 100 is 240 + 30 × (100 - 12) = 2880.
    EXPECT_EQ(Look(t, 100, 0).text, std::to_string(240 + 30 * 88));

    struct Case {
        int row, col;
        std::string text;
        COLORREF fg, bk;
    };
    // Readings are printed six characters wide with two decimals. An empty cell takes
    // kEmptyCellColour for both its text and its background. A grade's first row takes the
    // first-reading text colour.
    const Case cases[] = {
        {1, 1, "  0.00", kLoadingTextColour, kLoadingBkColour}, // the zero grade's own reading
        {2, 1, "", kEmptyCellColour, kEmptyCellColour},         // beyond its only reading
        {1, 4, "  0.00", kFirstReadingTextColour, kLoadingBkColour},
        {2, 4, " 12.50", kLoadingTextColour, kLoadingBkColour},
        {3, 4, "", kEmptyCellColour, kEmptyCellColour},
        {1, 5, " 12.50", kFirstReadingTextColour, kLoadingBkColour}, // copy of grade 3's last
    };
    rig.doc.RecalcReadingTimes();
    // The table is filled again after the document recalculates its reading times, so the cases
    // check this second fill.
    t.FillTable();
    for (const Case& c : cases) {
        const CellLook look = Look(t, c.row, c.col);
        EXPECT_EQ(look.text, c.text) << c.row << "," << c.col;
        EXPECT_EQ(look.fg, c.fg) << c.row << "," << c.col;
        EXPECT_EQ(look.bk, c.bk) << c.row << "," << c.col;
    }
}

TEST(DetailTableFillTest, UnloadingTableShowsTheOtherGradesInRed) {
    TableRig<CUnloadTable> rig;
    CUnloadTable& t = rig.table;
    // No FillTable call comes before these reads; the cells checked are those present once the rig
    // is built. Grades 11 to 15 plus the time column give 6 columns.
    EXPECT_EQ(t.GetColumnCount(), 6); // grades 11 to 15
    // Loads fall by 200 from grade 11 to grade 15.
    const char* loads[] = {"800", "600", "400", "200", "0"};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(Look(t, 0, c).text, loads[c - 1]);
        EXPECT_EQ(Look(t, 0, c).fg, kUnloadingTextColour);
    }
    const char* times[] = {"0", "15", "30", "60", "240", "420"};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(Look(t, r, 0).text, times[r - 1]);
    }
    EXPECT_EQ(Look(t, 1, 1).fg, kFirstReadingTextColour);
    EXPECT_EQ(Look(t, 1, 1).bk, kUnloadingBkColour);
    EXPECT_EQ(Look(t, 2, 1).fg, kUnloadingTextColour);
    EXPECT_EQ(Look(t, 2, 1).bk, kUnloadingBkColour);
    // Grade 11 has two readings, so row 3 of its column is empty.
    EXPECT_EQ(Look(t, 3, 1).bk, kEmptyCellColour);
}

// A loading grade after an unloading one (grade 12 made loading): each table shows, edits,
// locates and prints by one list of document grades.
TEST(DetailTableFillTest, OneGradeListForFillEditItemsAndPrinting) {
    TableRig<CUnloadTable> rig;
    COneGradeData* grade12 = rig.doc.GetTestData().GetGrade(12);
    // Marking every reading of grade 12 as loading takes it out of the unloading table's grade
    // list.
    for (int r = 0; r < grade12->GetSize(); ++r) {
        (*grade12)[r].loading = 1;
    }
    CUnloadTable& t = rig.table;
    t.FillTable();
    // With grade 12 gone, column 2 now maps to grade 13.
    EXPECT_EQ(t.ColumnGrades(), (std::vector<int>{11, 13, 14, 15}));
    EXPECT_EQ(Look(t, 0, 2).text, "400");
    // Typing into column 2's header edits grade 13 and leaves grade 12 at 600, so the edit follows
    // the same list as the fill.
    ASSERT_TRUE(rig.Type(0, 2, "450"));
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(13), 450);
    EXPECT_EQ(rig.doc.GetTestData().GetGradeLoad(12), 600);

    Rect r;
    // Grade 12 has no cell here, so its item rectangle is null. Grade 13's reading 1 lands on row
    // 2, column 2.
    t.GetItemRect(&r, 12, 1);
    EXPECT_TRUE(r.IsRectNull());
    t.GetItemRect(&r, 13, 1);
    Rect cell;
    ASSERT_TRUE(t.GetCellRect(2, 2, &cell));
    EXPECT_EQ(r, cell);

    // Printing uses the same list, so grade 12 has no printed row.
    const std::vector<CTestTable::PrintedRow> printed = t.PrintedRows();
    EXPECT_TRUE(std::none_of(printed.begin(), printed.end(),
                             [](const CTestTable::PrintedRow& p) { return p.grade == 12; }));

    TableRig<CLoadTable> load;
    COneGradeData* g12 = load.doc.GetTestData().GetGrade(12);
    for (int i = 0; i < g12->GetSize(); ++i) {
        (*g12)[i].loading = 1;
    }
    load.table.FillTable();
    // In the loading table, grade 12 becomes a thirteenth column after grade 10 and shows its load
    // of 600.
    EXPECT_EQ(load.table.GetColumnCount(), 13);
    EXPECT_EQ(Look(load.table, 0, 12).text, "600");
}

TEST(DetailTableFillTest, WholeGradeItemsSpanTheGradesRowsThatShow) {
    TableRig<CLoadTable> rig;
    rig.AddReadings(2, 3); // five readings
    rig.table.FillTable();
    Rect whole, first, last;
    // A reading of 0xFFFF stands for the whole grade. Its rectangle runs from the grade's first
    // row to its last, here rows 1 to 5 of column 3 (grade 2).
    rig.table.GetItemRect(&whole, 2, 0xFFFF);
    ASSERT_TRUE(rig.table.GetCellRect(1, 3, &first));
    ASSERT_TRUE(rig.table.GetCellRect(5, 3, &last));
    EXPECT_EQ(whole, (Rect{first.left, first.top, last.right, last.bottom}));

    // The pane's repaint of a dragged point: only that item, its last pixel included.
    rig.window->invalidated.clear();
    // The hint packs the grade into the high 16 bits and the reading into the low 16 bits. The
    // repainted rectangle is one pixel larger on the right and bottom so that the item's last
    // pixel is included.
    rig.table.InvalidateItem((2u << 16) | 0xFFFFu);
    ASSERT_EQ(rig.window->invalidated.size(), 1u);
    EXPECT_EQ(rig.window->invalidated[0],
              (Rect{first.left, first.top, last.right + 1, last.bottom + 1}));
    // Grade 12 is an unloading grade here, so nothing more is invalidated and the count stays at
    // 1.
    rig.table.InvalidateItem(12u << 16); // an unloading grade: not in this table
    EXPECT_EQ(rig.window->invalidated.size(), 1u);
}

TEST(DetailTableDrawTest, ThePaintRefillsAndTheCornerCarriesTheDiagonalHeader) {
    TableRig<CLoadTable> rig;
    rig.doc.GetProjectInfo().loadUnit = 1;
    rig.SetChannel(2, 1, 0, 7.25);
    // The table is drawn without any FillTable call, so the value 7.25 can only appear if the
    // paint refills the table.
    RecordingDc dc(RecordingDc::Screen(600, 400));
    rig.table.OnDraw(dc);
    const std::vector<std::string> texts = dc.Texts();
    auto drawn = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(drawn("  7.25"));
    EXPECT_TRUE(drawn("荷载"));
    EXPECT_TRUE(drawn("(kPa)"));
    EXPECT_TRUE(drawn("时间"));
    EXPECT_TRUE(drawn("(min)"));
    // The etched diagonal from the corner's top-left towards its bottom-right.
    Rect corner;
    ASSERT_TRUE(rig.table.GetCellRect(0, 0, &corner));
    // The log line must begin with the corner's full diagonal; rfind(diagonal, 0) == 0 is a
    // starts-with test.
    const std::string diagonal = "Line (" + std::to_string(corner.left) + "," +
                                 std::to_string(corner.top) + ")-(" + std::to_string(corner.right) +
                                 "," + std::to_string(corner.bottom) + ")";
    EXPECT_TRUE(std::any_of(dc.Log().begin(), dc.Log().end(),
                            [&](const std::string& line) { return line.rfind(diagonal, 0) == 0; }));
}

} // namespace
} // namespace kpx
