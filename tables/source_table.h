// CSourceTable: the raw-record table "原始记录表": one read-only row per instrument record,
// the grade's load merged over its rows, early records and record kinds marked, a click that
// puts the record's parameter snapshot back into the test header, and the paper form with
// the ten-row header block.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/instrument_info.h"
#include "record/raw_record.h"
#include "tables/my_grid.h"
#include "tables/record_channel_columns.h"

namespace kpx {

inline constexpr std::string_view kSourceTableTitle = "原始记录表";
inline constexpr unsigned IDC_SOURCE_TABLE = 61454;

// Orange (RGB(232, 116, 0)): the text of the channel columns.
inline constexpr COLORREF kChannelTextColour = 0x0074E8;

// The records a table may show: the count the instrument names, but never more than the
// document holds (a file that ended early holds fewer).
int HeldCount(std::int32_t count, std::size_t held);

// The raised header cell that both record tables draw their fixed cells (and the picked row)
// with: text centred in both directions, highlight above and left, shadow below and right.
bool DrawRaisedCell(const CGrid& grid, Dc& dc, int row, int col, Rect rect, bool erase);

// The record tables' footer: "试验：" and "校核：" on every page, whatever the annotation
// option says.
void PrintFooterOnEveryPage(CMyGrid& table, Dc* dc, CPrintInfo* info);

// The header block's reading intervals: "%d    " for each; where an interval k
// (first <= k <= 10) equals the next one, "...  分" follows it and the list ends. The Word
// report's parameter block shows the same list.
std::string IntervalListText(const std::int32_t (&intervals)[12], int first);

class CSourceTable : public CMyGrid {
public:
    explicit CSourceTable(const TableContext& context);

    std::string_view GetRuntimeClassName() const override { return "CSourceTable"; }

    // Columns for a number of channel columns (0 to 16): the leading five, the channels, the
    // average and the remark; one fixed row three lines high, no fixed column.
    void SetupColumns(int channels);
    // The header row from the load unit, the direction and the channel list.
    void SetColumnHeaders();
    int GetChannelColumnCount() const { return m_nChannelColumns; }
    int AverageColumn() const { return 5 + m_nChannelColumns; }
    int RemarkColumn() const { return 6 + m_nChannelColumns; }

    // The printed channel order from the project's channel use (at least four columns), and
    // for each printed channel the grid's channel column that shows it.
    void ArrangeChannelColumns() override;
    // The offset (from column 5) of the grid column that shows the k-th printed channel; -1
    // when the grid shows that channel nowhere.
    int GetGridChannelOffset(int k) const;
    // The value the printed this-grade settlement of record index is measured from: the
    // number at the start of the column's text in the row before the grade began; 0 for the
    // first record and for grade id 1.
    double GetGradeFirstValue(std::span<const RAW_RECORD> records, int index, int column) const;

    CCellID GetPickedCell() const { return m_pickedCell; }
    // The merged grade cell for a cell of column 0: the rows of the run of equal grade ids
    // that holds the row, from the first of them on screen; drawn once per paint, so the
    // rectangle is empty when the run has been drawn since the last fill. Other columns give
    // their plain cell. False when the cell is not on screen.
    bool GetMergedGradeRect(Rect* rect, int row, int col);
    // Where the horizontal line under a row starts: past column 0 while the next row's record
    // belongs to the same grade.
    int GetRowLineStartX(int row) const;

    // --- overrides of CGrid, in its order ---
    void PrintPage(Dc* dc, CPrintInfo* info) override;
    void OnDraw(Dc& dc) override;
    bool DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase = false) override;
    bool DrawCell(Dc& dc, int row, int col, Rect rect, bool erase = false) override;
    // Picks the record under the point and puts its snapshot into the test header.
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnLButtonDblClk(unsigned /*flags*/, Point /*point*/) override {}
    // A row read outside the rows in view is filled when it is made.
    void OnRowCellsMade(int row) override;

    // --- overrides of CMyGrid ---
    // Fills every row: for readers of the whole table (exports). The screen fills the rows in
    // view only, and the printed pages their own rows.
    void FillTable() override;
    // Sets the row count and the headers, fills the grid rows first..last (clipped to the
    // records) and gives back the cells an earlier fill made outside them.
    void FillRows(int first, int last);
    // The texts a fill puts into a cell or into each cell of a data row, made from the
    // document without the grid's cells: readers of the whole table need no cell per record.
    std::string CellText(int row, int col) const;
    std::vector<std::string> RowTexts(int row) const;
    void PrintTitle(Dc* dc, CPrintInfo* info) override;
    void PrintHeaderBlock(Dc* dc, CPrintInfo* info) override;
    void PrintColumnHeaders(Dc* dc, CPrintInfo* info) override;
    void PrintRows(Dc* dc, CPrintInfo* info, int firstRow) override;
    void PrintFooter(Dc* dc, CPrintInfo* info) override;
    // The first page gives eleven rows to the header block; 0 when it keeps none.
    int GetPageCount() override;

    // Rows of the first printed page; 0 before a page count.
    int GetFirstPageRows() const { return m_nFirstPageRows; }
    // The records shown: the instrument's count, bounded by the records held.
    int RecordCount() const;

private:
    struct FillScope;
    FillScope MakeFillScope() const;
    void FillRow(const FillScope& scope, GRID_ITEM& item, int row);
    // Calls put(column, text, text colour) for each cell of record index's row.
    template <typename Put>
    void ForEachRecordCell(const FillScope& scope, int index, Put&& put) const;
    // The row count, the scroll range and the rows in view.
    void FillForPaint();

    // Printed column boundary k (0..C) on the printable width.
    int PaperX(int k) const;
    int PaperColumns() const { return GetPrintChannelCount() + 8; }
    // The first row of a run of equal grade ids.
    int RunStart(int row) const;
    int RunEnd(int row) const;

    CCellID m_pickedCell;
    int m_nChannelColumns = kChannelCount;
    COLORREF m_crChannelText = kChannelTextColour;
    int m_nGridChannelOffset[kChannelCount];
    int m_nFirstPageRows = 0;
    // The runs of column 0 drawn since the last fill, by their first row.
    std::set<int> m_drawnRuns;
    // The grid rows the last fill made, and rows made since by readers outside them.
    int m_filledFirst = 1;
    int m_filledLast = 0;
    std::vector<int> m_readRows;
    bool m_filling = false;
};

} // namespace kpx
