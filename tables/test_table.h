// CTestTable: the common base of the loading and unloading detail tables: one column per
// grade of its grade list, one row per scheduled reading, typed corrections, and the
// transposed paper form with one row per reading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/detail_row_texts.h"
#include "tables/my_grid.h"

namespace kpx {

struct PrintedCellText;

// Rows of the screen table: the header row and 100 reading rows.
inline constexpr int kDetailTableRows = 101;

class CTestTable : public CMyGrid {
public:
    // One printed row: a reading of a grade.
    using PrintedRow = DetailReading;

    explicit CTestTable(const TableContext& context);

    std::string_view GetRuntimeClassName() const override { return "CTestTable"; }

    // Creates the editable grid window with one fixed row and column and the header height.
    bool Create(const Rect& rect, std::string_view title, GridParent* parent, unsigned id,
                unsigned style = WS_CHILD);

    bool IsDetailTable() const override { return true; }

    // --- overrides of CGrid ---
    // Fill, scroll bars, the grid's drawing (CMyGrid::DrawFilled, which the summary and
    // anchor-pile tables use too).
    void OnDraw(Dc& dc) override;
    void OnLButtonDblClk(unsigned flags, Point point) override;
    void OnFixedColumnClick(CCellID& cell) override;
    void OnFixedRowClick(CCellID& cell) override;
    // The base drawing, and the diagonal header in the corner cell.
    bool DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase = false) override;
    // The edit gate, then the table base's key filter.
    bool OnEditCell(int row, int col, unsigned key) override;
    // Applies a typed schedule time, grade load or settlement.
    void OnEndEditCell(int row, int col, std::string text) override;

    // --- overrides of CMyGrid ---
    void FillTable() override;
    int GetPrintRowCount() override;
    void GetItemRect(Rect* rect, int grade, int reading) override;
    void PrintColumnHeaders(Dc* dc, CPrintInfo* info) override;
    void PrintRows(Dc* dc, CPrintInfo* info, int firstRow) override;

    // The print work fields for one reading: the displacements in printed-column order and
    // the average of the channels that are averaged and in use (0.00 when none is). Returns
    // the average.
    double CalcReadingAverage(int grade, int reading);
    double GetPrintDisplacement(int k) const;
    double GetPrintAverage() const { return m_dPrintAverage; }
    // The printed gauges' channels in order, as the last ArrangeChannelColumns put them.
    std::vector<int> PrintChannels() const;

    // The merged load cell of a grade on paper, from the page row where it starts over the
    // grade's remaining printed rows, cut at the page's last row: its load joins the page's
    // texts, drawn a column in one size, and the row it ends on is marked for the frame.
    void PrintGradeCell(std::vector<PrintedCellText>& texts, std::vector<bool>& endsGrade,
                        int grade, int reading, int rowOnPage, int colWidth, int rowHeight);

    // The printed sequence, whose length is the printed row count.
    std::vector<PrintedRow> PrintedRows() const;
    // The reading-time interval list of the table (loading or unloading) in PROJECT_INFO.
    const std::int32_t* Intervals() const;

protected:
    // The loading table: loading intervals, "加载" texts.
    virtual bool IsLoadingSide() const = 0;
    // The position in the grade list of the first printed grade (the loading table does not
    // print the zero-load grade).
    virtual int FirstPrintedColumnGrade() const = 0;

private:
    bool EditSchedule(int row, double value);
    bool EditLoad(int grade, double value);
    bool EditReading(int grade, int reading, double value);
    bool AppendReadings(int grade, int row, double value);
    void RefuseSchedule(const std::string& text);
    int GaugeColumns() const;
    // The rows' frame as whole lines: x holds the column boundaries, endsGrade the page rows
    // on which a grade cell ends.
    void PrintRowsFrame(Dc* dc, const std::vector<int>& x, int rows,
                        const std::vector<bool>& endsGrade);
    // The rows a grade cell drawn on rowOnPage spans.
    int GradeCellSpan(int grade, int reading, int rowOnPage) const;
    // What the printed sequence is built from: the zero-minute option, the first printed
    // grade, and each grade of the list with its reading count.
    std::vector<int> PrintedRowsKey() const;
    // The printed sequence, kept for the pages of a print run while its key holds.
    const std::vector<PrintedRow>& CachedPrintedRows();

    double m_dPrintDisplacement[kChannelCount] = {};
    double m_dPrintAverage = 0.0;
    std::vector<PrintedRow> m_printedRows;
    std::vector<int> m_printedRowsKey;
    bool m_printedRowsBuilt = false;
};

} // namespace kpx
