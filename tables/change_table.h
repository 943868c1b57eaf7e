// CChangeTable: the modification-record table "修改记录表": for every reading modified on
// the instrument its record before, at and after the change, groups of three rows parted by
// an empty row; read-only, and printed in pages that start at a group.
#pragma once

#include <string_view>

#include "tables/my_grid.h"

namespace kpx {

inline constexpr std::string_view kChangeTableTitle = "修改记录表";
inline constexpr unsigned IDC_CHANGE_TABLE = 61455;

// Rows per printed page made a multiple of four, so that pages start at a group: a remainder
// of 1 or 2 is dropped, one of 3 rounded up (the page's last row is then an unprinted
// separator). 0 or less: no page.
int ChangeRowsPerPage(int baseRows);

class CChangeTable : public CMyGrid {
public:
    explicit CChangeTable(const TableContext& context);

    std::string_view GetRuntimeClassName() const override { return "CChangeTable"; }

    // Columns for a number of channel columns (0 to 16): labels, grade load, measured load,
    // oil pressure, time, the channels and the average; one fixed row and column.
    void SetupColumns(int channels);
    void SetColumnHeaders();
    int GetChannelColumnCount() const { return m_nChannelColumns; }
    int AverageColumn() const { return 5 + m_nChannelColumns; }

    // The whole triples held: the instrument's count, bounded by the records held, over 3.
    int GroupCount() const;
    // Past column 1 under the first two rows of a group, so the grade load stands in one
    // tall cell.
    int GetRowLineStartX(int row) const;

    // --- overrides of CGrid ---
    void OnDraw(Dc& dc) override;
    bool DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase = false) override;
    void OnLButtonDown(unsigned /*flags*/, Point /*point*/) override {}
    void OnLButtonDblClk(unsigned /*flags*/, Point /*point*/) override {}

    // --- overrides of CMyGrid ---
    void FillTable() override;
    void PrintTitle(Dc* dc, CPrintInfo* info) override;
    void PrintColumnHeaders(Dc* dc, CPrintInfo* info) override;
    void PrintRows(Dc* dc, CPrintInfo* info, int firstRow) override;
    void PrintFooter(Dc* dc, CPrintInfo* info) override;
    int GetPageCount() override;

private:
    int PaperX(int k) const;
    int PaperColumns() const { return GetPrintChannelCount() + 7; }

    int m_nChannelColumns = kChannelCount;
};

} // namespace kpx
