// CGatherTable: the summary table "汇总表": one read-only row per grade with its load, its
// duration, the cumulative time and the grade and cumulative settlement; on paper a closing
// line with the maximum settlement, the rebound and the rebound ratio.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tables/my_grid.h"

namespace kpx {

inline constexpr std::string_view kGatherTableTitle = "汇总表";
inline constexpr unsigned IDC_GATHER_TABLE = 61447;

class CGatherTable : public CMyGrid {
public:
    // The six columns: number, load, grade time, cumulative time, grade and cumulative
    // settlement.
    static constexpr int kColumns = 6;

    explicit CGatherTable(const TableContext& context);

    std::string_view GetRuntimeClassName() const override { return "CGatherTable"; }

    // The read-only grid window with its six columns, the header row and the widths.
    bool CreateTable(const Rect& rect, std::string_view title, GridParent* parent,
                     unsigned id = IDC_GATHER_TABLE, unsigned style = WS_CHILD);

    // --- overrides of CGrid ---
    void OnDraw(Dc& dc) override { DrawFilled(dc); }
    // The two-level heading, columns 2-3 and 4-5 sharing their upper half.
    bool DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase = false) override;
    // Clicks neither move the focus nor select.
    void OnLButtonDown(unsigned /*flags*/, Point /*point*/) override {}

    // --- overrides of CMyGrid ---
    void FillTable() override;
    // The grade's settlement cells; the reading is ignored.
    void GetItemRect(Rect* rect, int grade, int reading) override;
    // The grade rows and the closing line; 0 without grades.
    int GetPrintRowCount() override;
    void PrintTitle(Dc* dc, CPrintInfo* info) override;
    void PrintColumnHeaders(Dc* dc, CPrintInfo* info) override;
    void PrintRows(Dc* dc, CPrintInfo* info, int firstRow) override;

    // The three texts of the closing line, from the document as it is now.
    std::array<std::string, 3> ClosingLineTexts() const;

private:
    // Screen column boundary k (0..6) scaled to the printable width.
    int PaperColumnEdge(int k) const;
    bool IsUplift() const;
    bool IsKpa() const;
};

} // namespace kpx
