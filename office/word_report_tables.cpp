// The report's summary table and detailed table.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "office/word_office.h"
#include "office/word_report_format.h"
#include "office/word_report_layout.h"
#include "office/word_report_texts.h"
#include "record/tarn_doc.h"
#include "tables/detail_row_texts.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"

namespace kpx {

namespace {

// Appends the text to the cell's range; each caller writes a cell once, so this sets the cell's
// text.
void Put(word::Table& t, int row, int col, std::string_view text) {
    t.Cell(row, col).Range().InsertAfter(text);
}

// The detailed table shows the loading and the unloading grades in one table, where the
// printed pages have a table for each; grade 0 is not shown, grade 1 from its 0-minute
// reading.
std::vector<DetailReading> DetailRows(const CTarnDoc& doc) {
    // The grades shown run from 1 up to the last grade; with one grade or none the list is empty
    // and so is the table's body.
    const CTestData& data = doc.GetTestData();
    std::vector<int> grades;
    for (int g = 1; g < data.GetGradeCount(); ++g) {
        grades.push_back(g);
    }
    // The print option's zero-minute rows setting decides whether each grade's 0-minute reading is
    // among the rows.
    return DetailReadings(data, grades, doc.GetPrintOptions().zeroMinuteRows != 0);
}

// The detailed table's texts, its two header rows first; a grade's load in its first row.
struct DetailTexts {
    int columns = 0;
    std::vector<std::vector<std::string>> rows;
    // Each grade's first table row (1-based) and row count.
    std::vector<std::pair<int, int>> blocks;
    // The captions over two or more columns.
    std::vector<ColumnSpan> spans;

    // Each column's widest text, the captions across columns left to the spans.
    std::vector<double> Ems() const {
        // Every row holds `columns` texts, so each row can be indexed by any column here.
        std::vector<double> ems(static_cast<std::size_t>(columns), 0.0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t col = 0; col < ems.size(); ++col) {
                // Row 0 counts only for column 0, whose caption stands over that column alone; the
                // other captions in row 0 reach the widths through `spans`, while the headings in
                // row 1 count everywhere.
                if (r > 0 || col == 0) {
                    ems[col] = std::max(ems[col], TextEms(rows[r][col]));
                }
            }
        }
        return ems;
    }
};

DetailTexts MakeDetailTexts(const CTarnDoc& doc, CLoadTable& table) {
    const CTestData& data = doc.GetTestData();
    const PROJECT_INFO& p = doc.GetProjectInfo();
    // The builder takes `table.PrintChannels()`, so the channel columns are arranged before it is
    // made.
    table.ArrangeChannelColumns();
    // Unlike the printed pages, the cumulative minutes leave out grade 0's time.
    const DetailRowBuilder builder(data, p, table.PrintChannels(), DetailNumbers::kPlain, 1);
    const DetailColumns columns = builder.Columns();
    DetailTexts texts;
    texts.columns = columns.Count();
    const auto width = static_cast<std::size_t>(texts.columns);
    const auto at = [](int col) { return static_cast<std::size_t>(col); };
    const int minutes = DetailColumns::kMinutes;
    const int increment = columns.Increment();

    // Cells left empty here stay blank, since WriteDetailTable writes only non-empty texts.
    std::vector<std::string> caption(width);
    std::vector<std::string> heading(width);
    caption[at(DetailColumns::kLoad)] = p.loadUnit == 1 ? "荷 载\n kPa" : "荷 载(kN)";
    caption[at(minutes)] = "观测时间(min)";
    caption[at(columns.Gauge(0))] = "读 数 (mm)";
    caption[at(increment)] = p.testDirection == 2 ? "平均上拔(mm)" : "平均沉降(mm)";
    // Each of these captions stands over two columns: its own, headed "本 级", and the next one,
    // headed "累 计".
    for (const int col : {minutes, increment}) {
        heading[at(col)] = "本 级";
        heading[at(col + 1)] = "累 计";
    }
    for (int k = 0; k < columns.gauges; ++k) {
        heading[at(columns.Gauge(k))] = ReportFormat("表%2d", table.GetPrintChannel(k) + 1);
    }
    // The three captions over several columns: the minutes over two, the readings over every gauge
    // and the mean settlement over two; FitColumns widens those columns evenly when a caption is
    // wider than they are together.
    texts.spans = {
        {at(minutes), 2, TextEms(caption[at(minutes)])},
        {at(columns.Gauge(0)), at(columns.gauges), TextEms(caption[at(columns.Gauge(0))])},
        {at(increment), 2, TextEms(caption[at(increment)])}};
    // With the two header rows already in `rows`, `rows.size() + 1` is the next table row counted
    // from 1. The first reading starts its block at table row 3.
    texts.rows = {caption, heading};

    // Sized by the rows shown, whatever grade 0 holds.
    const std::vector<DetailReading> shown = DetailRows(doc);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const DetailReading& row = shown[i];
        std::vector<std::string> cells(width);
        // A grade's first reading opens a new block and alone carries the load text, so merging
        // the block down keeps one load.
        if (i == 0 || shown[i - 1].grade != row.grade) {
            texts.blocks.emplace_back(static_cast<int>(texts.rows.size()) + 1, 0);
            cells[at(DetailColumns::kLoad)] = ReportFormat("%d", data.GetGradeLoad(row.grade));
        }
        // The first reading always opens a block, so `back()` exists here.
        ++texts.blocks.back().second;
        DetailRowTexts rowTexts = builder.Texts(row);
        cells[at(minutes)] = std::move(rowTexts.minutes);
        cells[at(DetailColumns::kTotalMinutes)] = std::move(rowTexts.totalMinutes);
        for (int k = 0; k < columns.gauges; ++k) {
            cells[at(columns.Gauge(k))] = std::move(rowTexts.gauges[at(k)]);
        }
        cells[at(increment)] = std::move(rowTexts.increment);
        cells[at(columns.Average())] = std::move(rowTexts.average);
        texts.rows.push_back(std::move(cells));
    }
    return texts;
}

} // namespace

// The readings plus the two header rows, the same count MakeDetailTexts gives, without arranging a
// table.
int DetailTableRows(const CTarnDoc& doc) {
    return static_cast<int>(DetailRows(doc).size()) + 2;
}

// At least three rows: two header rows and the closing row. The table is kept for
// WriteSummaryBody, which must come after this.
void CWordOffice::WriteSummaryHeader(int rowCount) {
    const CNumericScope c;
    const PROJECT_INFO& p = m_doc.GetProjectInfo();
    m_nSummaryRows = std::max(rowCount, 3);
    word::Table& t = AddTable(m_nSummaryRows, 6);
    m_pSummaryTable = &t;

    // The two header rows are marked as heading rows, so they repeat on each page the table runs
    // to.
    t.Cell(1, 1).Select();
    m_pSelection->MoveDown(word::Unit::Line, 1, word::Extend::Extend);
    m_pSelection->Rows().SetHeadingFormat(word::kTrue);

    Put(t, 1, 1, "序 号");
    Put(t, 1, 2, p.loadUnit == 1 ? "荷 载\n kPa" : "荷 载\n(kN)");
    Put(t, 1, 3, "历 时(min)");
    Put(t, 1, 5, p.testDirection == 2 ? "上拔(mm)" : "沉降(mm)");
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

// Without a header written first there is no table, and nothing is done. The pointer is cleared at
// the end, so a second call also does nothing.
void CWordOffice::WriteSummaryBody(CGatherTable& summary) {
    if (m_pSummaryTable == nullptr) {
        return;
    }
    const CNumericScope c;
    word::Table& t = *m_pSummaryTable;
    const int last = m_nSummaryRows;
    // Summary rows from 1 on go to table rows 3 and down, at most as many as leave the last row
    // free. With 10 table rows, up to 7 rows fill table rows 3 to 9.
    const int rows = std::min(summary.GetRowCount() - 1, last - 3);
    for (int i = 1; i <= rows; ++i) {
        for (int col = 0; col < CGatherTable::kColumns; ++col) {
            Put(t, i + 2, col + 1, summary.GetItemText(i, col));
        }
    }
    // The last row becomes one merged cell for the closing text.
    MergeAcross(t, last, 1, CGatherTable::kColumns);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignJustify);
    m_pSelection->TypeText(SummaryClosingText(m_doc));
    LeaveTable(t, last, 1);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignJustify);
    m_pSummaryTable = nullptr;
}

// Measured in portrait; the table and the answer are kept for WriteDetailTable, which uses them
// once.
bool CWordOffice::DetailTableNeedsLandscape(CLoadTable& table) {
    const CNumericScope c;
    const DetailTexts texts = MakeDetailTexts(m_doc, table);
    const bool landscape = !FitWideTable(texts.Ems(), texts.spans, false).fits;
    m_detailPrepared = {&table, landscape};
    return landscape;
}

void CWordOffice::WriteDetailTable(CLoadTable& table) {
    const CNumericScope c;
    // Without a measurement for this very table, the table is laid out for portrait.
    const bool landscape = m_detailPrepared.table == &table && m_detailPrepared.landscape;
    m_detailPrepared = {};
    // Built again, which arranges the table's channel columns again.
    const DetailTexts texts = MakeDetailTexts(m_doc, table);
    const int rows = static_cast<int>(texts.rows.size());
    const int columns = texts.columns;
    // The gauge count is the column count less that of a layout with no gauges; from it, `named`
    // gives the gauges' and the mean settlement's positions.
    const DetailColumns named{columns - DetailColumns{0}.Count()};
    word::Table& t = AddTable(rows, columns);

    t.Cell(1, 1).Select();
    m_pSelection->MoveDown(word::Unit::Line, 1, word::Extend::Extend);
    m_pSelection->Rows().SetHeadingFormat(word::kTrue);
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string>& row = texts.rows[static_cast<std::size_t>(r)];
        for (int col = 0; col < columns; ++col) {
            if (!row[static_cast<std::size_t>(col)].empty()) {
                Put(t, r + 1, col + 1, row[static_cast<std::size_t>(col)]);
            }
        }
    }
    // Every column as wide as its widest text, at the size at which all fit across the page.
    FitWideTableColumns(t, rows, FitWideTable(texts.Ems(), texts.spans, landscape));
    // Only the body rows are centred vertically, and only when there are any.
    if (rows > 2) {
        SelectBlock(t, 3, 1, columns, rows - 2);
        m_pSelection->Cells().SetVerticalAlignment(word::kCellAlignCenter);
    }
    for (const auto& [first, count] : texts.blocks) {
        MergeDown(t, first, 1, count);
    }
    // Word counts columns from 1.
    MergeAcross(t, 1, named.Increment() + 1, 2);
    MergeAcross(t, 1, named.Gauge(0) + 1, named.gauges);
    MergeAcross(t, 1, DetailColumns::kMinutes + 1, 2);
    MergeDown(t, 1, DetailColumns::kLoad + 1, 2);
    // Leaves the table from the last grade's first row, or from row 1 when no readings are shown.
    LeaveTable(t, texts.blocks.empty() ? 1 : texts.blocks.back().first, 1);
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignJustify);
}

} // namespace kpx
