// The grid's data model: counts, sizes, items, cells, the font and colours.
#include <gtest/gtest.h>

#include "grid/grid.h"
#include "platform/prompt.h"
#include "platform/sys_colors.h"
#include "tests/grid/grid_fake_window.h"

namespace kpx {
namespace {

using test::FakeGridParent;
using test::GridRig;

// The constructor takes the row count, column count, fixed rows and fixed columns, in that order.
TEST(GridModel, ConstructionDefaultsAndCounts) {
    CGrid grid(3, 4, 1, 2);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 2);
    // Before any font: rows 30 high, columns of width 0, no margin.
    EXPECT_EQ(grid.GetRowHeight(2), 30);
    EXPECT_EQ(grid.GetColumnWidth(3), 0);
    EXPECT_EQ(grid.GetMargin(), 0);
    EXPECT_EQ(grid.GetTextColor(), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(grid.GetTextBkColor(), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(grid.GetBkColor(), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(grid.GetFixedBkColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(grid.GetGridColor(), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(grid.GetGridLines(), GVL_BOTH);
    EXPECT_TRUE(grid.IsEditable());
    EXPECT_FALSE(grid.IsSelectionEnabled());
    EXPECT_TRUE(grid.GetHandleTabKey());
    // Both the grid and each new cell start with CGrid::MessageFont(), as the cell's font check
    // below confirms.
    EXPECT_EQ(grid.GetFont(), CGrid::MessageFont());
    // A default CCellID stands for no focus.
    EXPECT_EQ(grid.GetFocusCell(), CCellID());

    const CGridCell* cell = grid.GetCell(2, 3);
    ASSERT_NE(cell, nullptr);
    // A fresh cell has state 0 and image -1, and both its colours are CLR_DEFAULT rather than
    // fixed colours.
    EXPECT_EQ(cell->state, 0u);
    EXPECT_EQ(cell->image, -1);
    EXPECT_EQ(cell->bkColor, CLR_DEFAULT);
    EXPECT_EQ(cell->fgColor, CLR_DEFAULT);
    EXPECT_EQ(cell->font, CGrid::MessageFont());
}

// Create measures the font and then overwrites every size, even the 99 set before. The row height
// is font height + leading + 5 = 12 + 0 + 5 = 17. The column width is 12 average characters + 5 =
// 12 * 6 + 5 = 77.
TEST(GridModel, CreateAppliesTheFontAndDefaultsEverySize) {
    FakeGridParent parent;
    CGrid grid(2, 2, 0, 0);
    grid.SetRowHeight(0, 99);
    ASSERT_TRUE(grid.Create(Rect{0, 0, 200, 100}, "grid", &parent, 7));
    // The recording metric of the 12-pixel message font: height 12, no leading, width 6.
    EXPECT_EQ(grid.GetAverageCharWidth(), 6);
    EXPECT_EQ(grid.GetMargin(), 2);
    EXPECT_EQ(grid.GetDefaultRowHeight(), 12 + 0 + 5);
    EXPECT_EQ(grid.GetDefaultColumnWidth(), 12 * 6 + 5);
    EXPECT_EQ(grid.GetRowHeight(0), 17);
    EXPECT_EQ(grid.GetColumnWidth(1), 77);
    EXPECT_EQ(grid.GetDlgCtrlID(), 7u);

    // New rows and columns take the font's sizes; existing ones keep theirs.
    grid.SetRowHeight(0, 40);
    // A 20-pixel font measures 10 wide. New rows get 20 + 5 = 25 and new columns get 12 * 10 + 5 =
    // 125, while row 0 keeps the 40 just set.
    grid.SetFont(MakeFont(-20, FW_NORMAL, "宋体"));
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetRowHeight(0), 40);
    EXPECT_EQ(grid.GetRowHeight(2), 25);
    EXPECT_EQ(grid.GetColumnWidth(2), 12 * 10 + 5);
    EXPECT_EQ(grid.GetCell(0, 0)->font.height, -20);

    // When the parent refuses the window, Create returns false and the grid is left without a
    // window.
    FakeGridParent refusing;
    refusing.refuse = true;
    CGrid other;
    EXPECT_FALSE(other.Create(Rect{0, 0, 10, 10}, "x", &refusing, 1));
    EXPECT_FALSE(other.IsWindow());
}

TEST(GridModel, DestructionDestroysTheWindow) {
    FakeGridParent parent;
    {
        CGrid grid(1, 1, 0, 0);
        grid.Create(Rect{0, 0, 10, 10}, "x", &parent, 1);
    }
    // The parent records each window it makes, so the one made by Create can be checked after the
    // grid's destructor has run.
    EXPECT_TRUE(parent.windows.back()->destroyed);
}

TEST(GridModel, ShrinkingClampsFixedCountsAndClearsTheFocus) {
    CGrid grid(10, 6, 3, 2);
    grid.SetFocusCell(8, 4);
    ASSERT_EQ(grid.GetFocusCell(), CCellID(8, 4));
    // Eight rows leave rows 0..7, so the focus at row 8 no longer exists and is cleared.
    grid.SetRowCount(8); // the focus row goes
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    // A row count below the fixed count pulls the fixed count down with it: 3 fixed rows become 2.
    grid.SetRowCount(2); // below the fixed rows
    EXPECT_EQ(grid.GetFixedRowCount(), 2);
    grid.SetColumnCount(1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(grid.GetCell(1, 1), nullptr);

    // Raising the fixed count grows the grid and clears a focus that becomes fixed.
    grid.SetRowCount(6);
    grid.SetColumnCount(3);
    grid.SetFocusCell(3, 2);
    // Four fixed rows make row 3 fixed, so the focus at (3, 2) is cleared. Five fixed columns
    // raise the column count from 3 to 5.
    grid.SetFixedRowCount(4);
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    grid.SetFixedColumnCount(5);
    EXPECT_EQ(grid.GetColumnCount(), 5);
}

// Added rows copy each cell's format from the row above, except in column 0, which starts at 0. A
// new column has no formatted cell above it, so it stays 0.
TEST(GridModel, NewRowsInheritTheFormatFromAboveExceptColumnZero) {
    CGrid grid(1, 3, 0, 0);
    for (int c = 0; c < 3; ++c) {
        GRID_ITEM item;
        item.row = 0;
        item.col = c;
        item.mask = GIF_FORMAT;
        item.format = DT_CENTER | DT_SINGLELINE;
        grid.SetItem(&item);
    }
    grid.SetRowCount(4);
    EXPECT_EQ(grid.GetItemFormat(3, 0), 0u);
    EXPECT_EQ(grid.GetItemFormat(3, 1), DT_CENTER | DT_SINGLELINE);
    EXPECT_EQ(grid.GetItemFormat(3, 2), DT_CENTER | DT_SINGLELINE);
    // New columns copy from the cell above in their own column.
    grid.SetColumnCount(4);
    EXPECT_EQ(grid.GetItemFormat(3, 3), 0u);
}

// With rows on demand, a row's cells are made only when first read or written, one row at a time.
// Releasing a row frees its cells and takes them out of the selected set. Its neighbour (50001)
// keeps its text.
TEST(GridModel, RowsOnDemandAreMadeWhenReadAndReleasedWithoutLosingTheirNeighbours) {
    CGrid grid(1, 3, 1, 0);
    grid.SetRowsOnDemand(true);
    grid.SetRowCount(100000);
    EXPECT_FALSE(grid.RowCellsMade(50000));
    EXPECT_EQ(grid.GetItemText(50000, 1), "");
    EXPECT_TRUE(grid.RowCellsMade(50000));
    EXPECT_FALSE(grid.RowCellsMade(49999)) << "a row is made alone, not with the rows above";
    grid.SetItemText(50001, 2, "kept");
    grid.SetItemState(50000, 1, GIS_SELECTED);
    EXPECT_EQ(grid.GetSelectedCount(), 1u);
    grid.ReleaseRowCells(50000);
    EXPECT_FALSE(grid.RowCellsMade(50000));
    EXPECT_EQ(grid.GetSelectedCount(), 0u) << "a released cell leaves the selection";
    EXPECT_EQ(grid.GetItemText(50001, 2), "kept");

    // Columns added and removed reach the made rows; unmade rows get them when made.
    grid.SetColumnCount(5);
    EXPECT_EQ(grid.GetItemText(50001, 2), "kept");
    ASSERT_NE(grid.GetCell(50001, 4), nullptr);
    ASSERT_NE(grid.GetCell(70000, 4), nullptr);
    grid.SetColumnCount(2);
    EXPECT_EQ(grid.GetCell(50001, 2), nullptr);
    grid.SetRowCount(10);
    EXPECT_FALSE(grid.RowCellsMade(9));
    // A row made after shrinking takes the grid's current font.
    EXPECT_EQ(grid.GetCell(9, 1)->font, grid.GetFont());

    // Without rows on demand every row is made at once and a release keeps it.
    CGrid whole(5, 2, 0, 0);
    EXPECT_TRUE(whole.RowCellsMade(4));
    whole.SetItemText(4, 1, "x");
    whole.ReleaseRowCells(4);
    EXPECT_EQ(whole.GetItemText(4, 1), "x");
}

// An out-of-range index reads as -1 and is refused as a write, and a negative height is refused
// too. A height of 0 is accepted.
TEST(GridModel, SizesRefuseOutOfRangeAndNegative) {
    CGrid grid(3, 3, 1, 1);
    EXPECT_EQ(grid.GetRowHeight(3), -1);
    EXPECT_EQ(grid.GetColumnWidth(-1), -1);
    EXPECT_FALSE(grid.SetRowHeight(3, 10));
    EXPECT_FALSE(grid.SetRowHeight(0, -1));
    EXPECT_FALSE(grid.SetColumnWidth(3, 10));
    EXPECT_TRUE(grid.SetRowHeight(0, 0));
    for (int c = 0; c < 3; ++c) {
        grid.SetColumnWidth(c, 10 * (c + 1));
    }
    EXPECT_EQ(grid.GetFixedRowHeight(), 0);
    // The fixed width is column 0 alone, 10. The virtual width is 10 + 20 + 30 = 60. The virtual
    // height is 0 + 30 + 30 = 60, with rows 1 and 2 still at the 30 fallback.
    EXPECT_EQ(grid.GetFixedColumnWidth(), 10);
    EXPECT_EQ(grid.GetVirtualWidth(), 60);
    EXPECT_EQ(grid.GetVirtualHeight(), 60);

    // A default-constructed grid has no rows or columns, so both sums are 0.
    CGrid empty;
    EXPECT_EQ(empty.GetVirtualWidth(), 0);
    EXPECT_EQ(empty.GetVirtualHeight(), 0);
}

// SetItem copies only the fields whose mask bit is set. Here that is text and format: the
// background keeps RGB(1, 2, 3) and the state stays 0.
TEST(GridModel, SetItemCopiesOnlyMaskedFieldsAndGetItemReadsThem) {
    CGrid grid(2, 2, 0, 0);
    grid.SetItemBkColour(1, 1, RGB(1, 2, 3));
    GRID_ITEM in;
    in.row = 1;
    in.col = 1;
    in.mask = GIF_TEXT | GIF_FORMAT | 0x100; // bits above the low byte are ignored
    in.text = "1.25";
    in.format = DT_RIGHT;
    in.bkColor = RGB(9, 9, 9);
    in.state = GIS_READONLY;
    ASSERT_TRUE(grid.SetItem(&in));
    const CGridCell* cell = grid.GetCell(1, 1);
    EXPECT_EQ(cell->text, "1.25");
    EXPECT_EQ(cell->format, DT_RIGHT);
    EXPECT_EQ(cell->bkColor, RGB(1, 2, 3));
    EXPECT_EQ(cell->state, 0u);

    GRID_ITEM out;
    out.row = 1;
    out.col = 1;
    // GetItem also writes only the masked fields, so the unmasked format keeps the 77 put in by
    // the caller.
    out.mask = GIF_TEXT | GIF_BKCLR | GIF_PARAM;
    out.format = 77;
    ASSERT_TRUE(grid.GetItem(&out));
    EXPECT_EQ(out.text, "1.25");
    EXPECT_EQ(out.bkColor, RGB(1, 2, 3));
    EXPECT_EQ(out.format, 77u);

    // Row 2 is outside a 2-row grid, so the write fails, as do a null item and column -1.
    in.row = 2;
    EXPECT_FALSE(grid.SetItem(&in));
    EXPECT_FALSE(grid.SetItem(nullptr));
    EXPECT_FALSE(grid.GetItem(nullptr));
    out.col = -1;
    EXPECT_FALSE(grid.GetItem(&out));
}

// Reads of a missing cell give empty text, 0 or nullptr, and writes to one return false.
TEST(GridModel, MissingCellsGiveNeutralAnswers) {
    CGrid grid(1, 1, 0, 0);
    EXPECT_EQ(grid.GetCell(1, 0), nullptr);
    EXPECT_EQ(grid.GetItemText(0, 1), "");
    EXPECT_EQ(grid.GetItemState(-1, 0), 0u);
    EXPECT_EQ(grid.GetItemFormat(5, 5), 0u);
    EXPECT_EQ(grid.GetItemFont(1, 1), nullptr);
    EXPECT_FALSE(grid.SetItemText(1, 0, "x"));
    EXPECT_FALSE(grid.SetItemState(1, 0, 0));
    EXPECT_FALSE(grid.SetItemBkColour(1, 0, 0));
    EXPECT_FALSE(grid.SetItemFgColour(1, 0, 0));
    const LogFont f;
    EXPECT_FALSE(grid.SetItemFont(1, 0, &f));
    // A null font is refused even for a cell that exists. Null text is accepted and stored as
    // empty text.
    EXPECT_FALSE(grid.SetItemFont(0, 0, nullptr));
    EXPECT_TRUE(grid.SetItemText(0, 0, static_cast<const char*>(nullptr)));
    EXPECT_EQ(grid.GetItemText(0, 0), "");
}

// SetItemState adds a cell to the selected set or drops it as GIS_SELECTED comes and goes. Other
// state bits such as GIS_READONLY have no effect on the set.
TEST(GridModel, SelectedStateKeepsTheSelectedSetInStep) {
    CGrid grid(3, 3, 0, 0);
    grid.SetItemState(1, 2, GIS_SELECTED | GIS_READONLY);
    grid.SetItemState(2, 2, GIS_SELECTED);
    EXPECT_EQ(grid.GetSelectedCount(), 2u);
    grid.SetItemState(1, 2, GIS_READONLY);
    EXPECT_EQ(grid.GetSelectedCount(), 1u);
    // SetItem stores a state unchanged and leaves the set alone.
    GRID_ITEM item;
    item.row = 0;
    item.col = 0;
    item.mask = GIF_STATE;
    item.state = GIS_SELECTED;
    // SetItem writes the state straight into the cell, so the count stays 1 even though (0, 0) now
    // holds GIS_SELECTED.
    grid.SetItem(&item);
    EXPECT_EQ(grid.GetSelectedCount(), 1u);
    // Emptying a cell (shrinking) drops it from the set.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
}

// A cell is editable only while it lacks GIS_READONLY and the whole grid is editable.
TEST(GridModel, EditableUnlessReadOnlyOrGridLocked) {
    CGrid grid(2, 2, 0, 0);
    grid.SetItemState(0, 1, GIS_READONLY);
    EXPECT_TRUE(grid.IsCellEditable(0, 0));
    EXPECT_FALSE(grid.IsCellEditable(0, 1));
    grid.SetEditable(false);
    EXPECT_FALSE(grid.IsCellEditable(0, 0));
}

// A range is valid when its minimums are at least 0, its maximums are below the row and column
// counts (4 and 3 here), and each minimum is no greater than its maximum. So a range reaching row
// 4 or column 3 fails, as do {2, 0, 1, 2} and any range with -1.
TEST(GridModel, ValidityOfCellsAndRanges) {
    CGrid grid(4, 3, 1, 1);
    struct Case {
        CCellRange range;
        bool valid;
    };
    const Case cases[] = {
        {{0, 0, 3, 2}, true},  {{1, 1, 1, 1}, true},      {{0, 0, 4, 2}, false},
        {{0, 0, 3, 3}, false}, {{2, 0, 1, 2}, false},     {{-1, 0, 3, 2}, false},
        {{0, 2, 3, 1}, false}, {{-1, -1, -1, -1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.IsValid(c.range), c.valid) << c.range.minRow << "," << c.range.minCol << ","
                                                  << c.range.maxRow << "," << c.range.maxCol;
    }
    EXPECT_TRUE(grid.IsValid(3, 2));
    // The default CCellID, the no-focus value, is not a valid cell.
    EXPECT_FALSE(grid.IsValid(CCellID()));
}

TEST(GridModel, DeleteAllItemsEmptiesEverything) {
    GridRig rig(5, 4, 1, 1);
    rig.grid->SetFocusCell(2, 2);
    // DeleteAllItems also zeroes the fixed counts and the focus, so the virtual height drops to 0.
    ASSERT_TRUE(rig.grid->DeleteAllItems());
    EXPECT_EQ(rig.grid->GetRowCount(), 0);
    EXPECT_EQ(rig.grid->GetColumnCount(), 0);
    EXPECT_EQ(rig.grid->GetFixedRowCount(), 0);
    EXPECT_EQ(rig.grid->GetFixedColumnCount(), 0);
    EXPECT_EQ(rig.grid->GetFocusCell(), CCellID());
    EXPECT_EQ(rig.grid->GetVirtualHeight(), 0);
}

// Colours set explicitly survive OnSysColorChange. Colours never changed are read again from the
// system.
TEST(GridModel, ColoursFollowTheSystemOnlyWhileUnchanged) {
    CGrid grid;
    grid.SetTextColor(RGB(1, 1, 1));
    grid.SetGridColor(RGB(2, 2, 2));
    grid.OnSysColorChange();
    EXPECT_EQ(grid.GetTextColor(), RGB(1, 1, 1));
    EXPECT_EQ(grid.GetGridColor(), RGB(2, 2, 2));
    EXPECT_EQ(grid.GetFixedBkColor(), GetSysColor(COLOR_BTNFACE));
}

TEST(GridModel, FontThatCannotBeMeasuredKeepsTheMetrics) {
    GridRig rig(2, 2, 0, 0);
    rig.window->measurable = false;
    // The font cannot be measured here, so SetFont returns false. It still stores the new font
    // (height -30), but the sizes stay at the old font's 17.
    EXPECT_FALSE(rig.grid->SetFont(MakeFont(-30, FW_BOLD, "Arial")));
    EXPECT_EQ(rig.grid->GetDefaultRowHeight(), 17);
    EXPECT_EQ(rig.grid->GetFont().height, -30);
}

} // namespace
} // namespace kpx
