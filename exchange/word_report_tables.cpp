// The report's summary table and detailed table.
#include <algorithm>
#include <vector>

#include "exchange/word_office.h"
#include "exchange/word_report_format.h"
#include "exchange/word_report_texts.h"
#include "record/rounding.h"
#include "record/tarn_doc.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"

namespace kpx {

namespace {

// Appends text to the cell's range.
void Put(word::Table& t, int row, int col, std::string_view text) {
    t.Cell(row, col).Range().InsertAfter(text);
}

// One shown row of the detailed table.
struct DetailRow {
    int grade = 0;
    int reading = 0;
};

// Grade 0 is not shown; grade 1 shows its 0-minute reading, later grades only with the
// 0-minute-rows option.
std::vector<DetailRow> DetailRows(const CTarnDoc& doc) {
    const CTestData& data = doc.GetTestData();
    const bool zeroMinuteRows = doc.GetPrintOptions().zeroMinuteRows != 0;
    std::vector<DetailRow> rows;
    for (int g = 1; g < data.GetGradeCount(); ++g) {
        // Grade 1 with 4 readings gives readings 0-3; a later grade with 4 readings gives 1-3
        // unless the 0-minute-rows option is on.
        for (int r = (g == 1 || zeroMinuteRows) ? 0 : 1; r < data.GetReadingCount(g); ++r) {
            rows.push_back({g, r});
        }
    }
    return rows;
}

} // namespace

// The shown rows plus the two header rows, the same count WriteDetailTable gives AddTable.
int DetailTableRows(const CTarnDoc& doc) {
    return static_cast<int>(DetailRows(doc).size()) + 2;
}

void CWordOffice::WriteSummaryHeader(int rowCount) {
    const CNumericScope c;
    const PROJECT_INFO& p = m_doc.GetProjectInfo();
    // At least two header rows and the closing row. The table pointer and row count are kept for
    // WriteSummaryBody, which must come after this call.
    m_nSummaryRows = std::max(rowCount, 3);
    word::Table& t = AddTable(m_nSummaryRows, 6);
    m_pSummaryTable = &t;

    t.Cell(1, 1).Select();
    m_pSelection->MoveDown(word::Unit::Line, 1, word::Extend::Extend);
    m_pSelection->Rows().SetHeadingFormat(word::kTrue);

    Put(t, 1, 1, "序 号");
    Put(t, 1, 2, p.loadUnit == 1 ? "荷 载\n kPa" : "荷 载\n(kN)");
    Put(t, 1, 3, "历 时(min)");
    // Row 1 gets text only in cells 1, 2, 3 and 5; cells 4 and 6 are merged into 3 and 5 below.
    Put(t, 1, 5, p.testDirection == 2 ? "上拔(mm)" : "沉降10(mm)");
    for (const int col : {3, 5}) {
        Put(t, 2, col, "本 级");
        Put(t, 2, col + 1, "累 计");
    }
    // Right to left, so the cells still to merge keep their numbers.
    MergeAcross(t, 1, 5, 2);
    MergeAcross(t, 1, 3, 2);
    MergeDown(t, 1, 2, 2);
    MergeDown(t, 1, 1, 2);
}

void CWordOffice::WriteSummaryBody(CGatherTable& summary) {
    // Without a preceding WriteSummaryHeader there is no table to fill, so nothing is written.
    if (m_pSummaryTable == nullptr) {
        return;
    }
    const CNumericScope c;
    word::Table& t = *m_pSummaryTable;
    const int last = m_nSummaryRows;
    // Data rows stop before the closing row. Seven table rows hold at most 4 summary rows, taken
    // from rows 1-4 of the summary.
    const int rows = std::min(summary.GetRowCount() - 1, last - 3);
    for (int i = 1; i <= rows; ++i) {
        for (int col = 0; col < CGatherTable::kColumns; ++col) {
            Put(t, i + 2, col + 1, summary.GetItemText(i, col));
        }
    }
    // The last row becomes one cell for the closing text, which is typed at the selection after
    // the merge.
    MergeAcross(t, last, 1, CGatherTable::kColumns);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignJustify);
    m_pSelection->TypeText(SummaryClosingText(m_doc));
    LeaveTable(t, last, 1);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignJustify);
    // Cleared so a second body call without a new header writes nothing.
    m_pSummaryTable = nullptr;
}

void CWordOffice::WriteDetailTable(CLoadTable& table) {
    const CNumericScope c;
    const CTestData& data = m_doc.GetTestData();
    const PROJECT_INFO& p = m_doc.GetProjectInfo();
    table.ArrangeChannelColumns();
    const int v = table.GetPrintChannelCount();
    // Load, this-grade time, cumulative time, v readings, this-grade and average displacement.
    const int columns = v + 5;
    // Sized by the rows shown, whatever grade 0 holds.
    const std::vector<DetailRow> rows = DetailRows(m_doc);
    const int shown = static_cast<int>(rows.size());
    word::Table& t = AddTable(shown + 2, columns);

    t.Cell(1, 1).Select();
    m_pSelection->MoveDown(word::Unit::Line, 1, word::Extend::Extend);
    m_pSelection->Rows().SetHeadingFormat(word::kTrue);
    Put(t, 1, 1, p.loadUnit == 1 ? "荷 载\n kPa" : "荷 载(kN)");
    Put(t, 1, 2, "观测时间(min)");
    Put(t, 1, 4, "读 数 (mm)");
    Put(t, 1, v + 4, p.testDirection == 2 ? "平均上拔(mm)" : "平均沉降(mm)");
    for (const int col : {2, v + 4}) {
        Put(t, 2, col, "本 级");
        Put(t, 2, col + 1, "累 计");
    }
    for (int k = 0; k < v; ++k) {
        Put(t, 2, 4 + k, ReportFormat("表%2d", table.GetPrintChannel(k) + 1));
    }

    // The grades' blocks of rows: first table row and count.
    std::vector<std::pair<int, int>> blocks;
    // A negative grade time counts as 0. With grade times 60 and 60, a reading at 30 minutes in
    // grade 3 shows 150.
    long long before = 0; // grade times of grades 1 .. g - 1
    int timesOf = 1;
    for (int i = 0; i < shown; ++i) {
        const DetailRow& row = rows[static_cast<std::size_t>(i)];
        const int at = i + 3;
        // Times are added lazily as the rows reach later grades, since rows come in grade order.
        for (; timesOf < row.grade; ++timesOf) {
            before += std::max(0, data.GetGradeTime(timesOf));
        }
        // A new block starts at each new grade; the load is written in its first row, and the
        // block is merged down in column 1 later.
        if (i == 0 || rows[static_cast<std::size_t>(i - 1)].grade != row.grade) {
            blocks.emplace_back(at, 0);
            Put(t, at, 1, ReportFormat("%d", data.GetGradeLoad(row.grade)));
        }
        ++blocks.back().second;
        READING_REC rec;
        data.GetReading(rec, row.grade, row.reading);
        Put(t, at, 2, ReportFormat("%d", rec.minutes));
        Put(t, at, 3, ReportFormat("%lld", before + rec.minutes));
        const double first = table.CalcReadingAverage(row.grade, 0);
        const double average = table.CalcReadingAverage(row.grade, row.reading);
        for (int k = 0; k < v; ++k) {
            const bool averaged = p.averaged[table.GetPrintChannel(k)] != 0;
            Put(t, at, 4 + k,
                averaged ? ReportFormat("%.2f", table.GetPrintDisplacement(k)) : "--");
        }
        // The 0-minute reading's step is 0. Otherwise the step is the reading's average less the
        // grade's first average, rounded: 3.40 against 1.15 gives 2.25.
        const double step =
            row.reading == 0 ? 0.0 : RoundDisplacement(static_cast<long double>(average) - first);
        Put(t, at, v + 4, ReportFormat("%.2f", step));
        Put(t, at, v + 5, ReportFormat("%.2f", average));
    }
    // With no rows shown there is no data block to select.
    if (shown > 0) {
        SelectBlock(t, 3, 1, columns, shown);
        m_pSelection->Cells().SetVerticalAlignment(word::kCellAlignCenter);
    }
    for (const auto& [first, count] : blocks) {
        MergeDown(t, first, 1, count);
    }
    // Right to left, so the cells still to merge keep their numbers.
    MergeAcross(t, 1, v + 4, 2);
    MergeAcross(t, 1, 4, v);
    MergeAcross(t, 1, 2, 2);
    MergeDown(t, 1, 1, 2);
    // Leaves from the last grade block's first row; with no blocks, from row 1.
    LeaveTable(t, blocks.empty() ? 1 : blocks.back().first, 1);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignJustify);
}

} // namespace kpx
