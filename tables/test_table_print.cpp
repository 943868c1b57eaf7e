// The detail tables on paper: one row per reading with the time in the grade, the cumulative
// time, each gauge, the grade's increment and the cumulative average.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "grid/grid_print_scale.h"
#include "platform/print_cell_text.h"
#include "record/reading_average.h"
#include "record/settings_records.h"
#include "record/tarn_doc.h"
#include "tables/detail_row_texts.h"
#include "tables/test_table.h"

namespace kpx {

namespace {

// Every printed header and row text uses this format: centred both ways on one line, with no
// ellipsis.
constexpr unsigned kCellText = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

void Text(Dc* dc, std::string_view text, const Rect& rect) {
    PrintCellText(dc, text, rect, kCellText);
}

void Line(Dc* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

} // namespace

std::vector<CTestTable::PrintedRow> CTestTable::PrintedRows() const {
    const CTarnDoc& doc = *GetDocument();
    const std::vector<int> grades = ColumnGrades();
    // The start position is clamped to the list size, so an over-large FirstPrintedColumnGrade
    // gives an empty span rather than an out-of-range subspan.
    const std::size_t first =
        std::min(grades.size(), static_cast<std::size_t>(FirstPrintedColumnGrade()));
    return DetailReadings(doc.GetTestData(), std::span<const int>(grades).subspan(first),
                          doc.GetPrintOptions().zeroMinuteRows != 0);
}

std::vector<int> CTestTable::PrintedRowsKey() const {
    const CTarnDoc& doc = *GetDocument();
    const CTestData& data = doc.GetTestData();
    // Take the zero-minute option on, first position 1, grade 0 with 5 readings and grade 2 with 3
    // readings. The key is then {1,1,0,5,2,3}.
    std::vector<int> key{doc.GetPrintOptions().zeroMinuteRows != 0 ? 1 : 0,
                         FirstPrintedColumnGrade()};
    for (const int g : ColumnGrades()) {
        key.push_back(g);
        key.push_back(data.GetReadingCount(g));
    }
    return key;
}

const std::vector<CTestTable::PrintedRow>& CTestTable::CachedPrintedRows() {
    // A page count and every page of a run ask for the sequence; it is built again only
    // when the grades, their reading counts or the zero-minute option have changed.
    std::vector<int> key = PrintedRowsKey();
    // The rows are rebuilt on the first call or when the key differs. An edit that leaves grades
    // and reading counts alone, such as a new settlement, keeps the cached rows. PrintRows still
    // reads each page's values through DetailRowBuilder.
    if (!m_printedRowsBuilt || key != m_printedRowsKey) {
        m_printedRows = PrintedRows();
        m_printedRowsKey = std::move(key);
        m_printedRowsBuilt = true;
    }
    return m_printedRows;
}

int CTestTable::GetPrintRowCount() {
    // The page count and PrintRows read the same cache, so both see the same number of rows.
    return static_cast<int>(CachedPrintedRows().size());
}

double CTestTable::GetPrintDisplacement(int k) const {
    // An index outside the channel array yields 0.0 instead of reading past it.
    return k >= 0 && k < kChannelCount ? m_dPrintDisplacement[k] : 0.0;
}

double CTestTable::CalcReadingAverage(int grade, int reading) {
    const CTarnDoc& doc = *GetDocument();
    const PROJECT_INFO& p = doc.GetProjectInfo();
    READING_REC rec;
    doc.GetTestData().GetReading(rec, grade, reading);
    for (int k = 0; k < kChannelCount; ++k) {
        // GetPrintChannel(k) maps printed position k to a stored channel, and all kChannelCount
        // positions are filled.
        m_dPrintDisplacement[k] = rec.displacement[GetPrintChannel(k)];
    }
    // The average the screen shows; with no channel in it nothing settles, and it is 0.00.
    m_dPrintAverage = ReadingAverage(rec.displacement, AverageChannels(p));
    return m_dPrintAverage;
}

std::vector<int> CTestTable::PrintChannels() const {
    std::vector<int> channels;
    for (int k = 0; k < GetPrintChannelCount(); ++k) {
        channels.push_back(GetPrintChannel(k));
    }
    return channels;
}

int CTestTable::GaugeColumns() const {
    return GetPrintChannelCount();
}

void CTestTable::PrintColumnHeaders(Dc* dc, CPrintInfo* /*info*/) {
    if (dc == nullptr || m_pPageSetup == nullptr) {
        return;
    }
    const int width = GetPrintableWidth();
    const int heading = m_pPageSetup->headingHeight;
    // The heading band runs from y 0 down to -heading in negative coordinates; half splits it into
    // a title line and a sub-title line.
    const int half = -(heading / 2);
    const DetailColumns columns{GaugeColumns()};
    const int p = columns.gauges;
    const int n = columns.Count();
    // x(k) maps column boundary k of the n columns onto the printable width through ScaleToPaper.
    auto x = [&](int k) { return ScaleToPaper(k, width, n); };
    const int gauges = columns.Gauge(0);
    const int increment = columns.Increment();
    const int average = columns.Average();

    // A null brush keeps the outer rectangle hollow, and the previous brush is selected back
    // afterwards.
    const LogBrush brush = dc->SelectObject(NullBrush());
    dc->Rectangle(0, 0, width, -heading);
    dc->SelectObject(brush);
    // Full-height lines separate the groups: load, observation time, gauge readings, and average.
    for (int k : {DetailColumns::kMinutes, gauges, increment}) {
        Line(dc, x(k), 0, x(k), -heading);
    }
    // Half-height lines split the lower title line into the sub-columns of each group.
    Line(dc, x(DetailColumns::kTotalMinutes), half, x(DetailColumns::kTotalMinutes), -heading);
    for (int k = 1; k < p; ++k) {
        Line(dc, x(columns.Gauge(k)), half, x(columns.Gauge(k)), -heading);
    }
    Line(dc, x(average), half, x(average), -heading);
    Line(dc, x(DetailColumns::kMinutes), half, width, half);

    const bool kpa = GetDocument()->GetProjectInfo().loadUnit == 1;
    // testDirection 2 selects the uplift title for the average group; any other value selects the
    // settlement title.
    const bool uplift = GetDocument()->GetProjectInfo().testDirection == 2;
    const int minutes = DetailColumns::kMinutes;
    const int total = DetailColumns::kTotalMinutes;
    Text(dc, "荷 载", Rect{0, 0, x(minutes), half});
    Text(dc, kpa ? "(kPa)" : "(kN)", Rect{0, half, x(minutes), -heading});
    Text(dc, "观测时间(分)", Rect{x(minutes), 0, x(gauges), half});
    Text(dc, "本级", Rect{x(minutes), half, x(total), -heading});
    Text(dc, "累计", Rect{x(total), half, x(gauges), -heading});
    Text(dc, "读    数  (mm)", Rect{x(gauges), 0, x(increment), half});
    for (int k = 0; k < p; ++k) {
        char label[32];
        // Gauge labels count channels from 1, so channel index 0 prints as gauge 1.
        std::snprintf(label, sizeof label, "表 %d", GetPrintChannel(k) + 1);
        Text(dc, label, Rect{x(columns.Gauge(k)), half, x(columns.Gauge(k) + 1), -heading});
    }
    Text(dc, uplift ? "平均上拔(mm)" : "平均沉降(mm)", Rect{x(increment), 0, width, half});
    Text(dc, "本级", Rect{x(increment), half, x(average), -heading});
    Text(dc, "累计", Rect{x(average), half, width, -heading});
}

void CTestTable::PrintRows(Dc* dc, CPrintInfo* /*info*/, int firstRow) {
    // Nothing is printed without a page setup or a positive rows-per-page value, or for a negative
    // first row.
    if (dc == nullptr || m_pPageSetup == nullptr || m_nRowsPerPage < 1 || firstRow < 0) {
        return;
    }
    const CTarnDoc& doc = *GetDocument();
    const std::vector<PrintedRow>& rows = CachedPrintedRows();
    const int h = m_pPageSetup->rowHeight;
    const int width = GetPrintableWidth();
    const int count = static_cast<int>(rows.size());
    // Take 45 rows, 20 rows per page and first row 40: min(20, 5) gives 5 rows on this page. The
    // 64-bit arithmetic keeps count minus firstRow from overflowing.
    const int shown = static_cast<int>(
        std::min<long long>(m_nRowsPerPage, std::max<long long>(0, count - 1LL * firstRow)));
    if (shown <= 0) {
        return;
    }
    // The cumulative minutes count every grade of the test before the row's.
    const DetailRowBuilder builder(doc.GetTestData(), doc.GetProjectInfo(), PrintChannels(),
                                   DetailNumbers::kPadded, 0);
    const DetailColumns columns = builder.Columns();
    const int n = columns.Count();
    // n columns need n+1 boundaries; every text rectangle and frame line is placed on these.
    std::vector<int> x(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        x[static_cast<std::size_t>(k)] = ScaleToPaper(k, width, n);
    }
    // Rows the page's grade cells end on, by their index on the page.
    std::vector<bool> endsGrade(static_cast<std::size_t>(m_nRowsPerPage), false);

    // The texts first, each column in one size, then the frame in whole lines.
    std::vector<PrintedCellText> texts;
    for (int j = 0; j < shown; ++j) {
        const int i = firstRow + j;
        const PrintedRow& row = rows[static_cast<std::size_t>(i)];
        const int top = -(j * h);
        const int bottom = -((j + 1) * h);
        // A grade cell starts on the page's first row and wherever the grade changes. A grade
        // split across pages therefore gets its load printed again on the next page.
        if (j == 0 || rows[static_cast<std::size_t>(i - 1)].grade != row.grade) {
            // The load cell runs from x=0 to x[kLoad+1], the load column's right edge.
            PrintGradeCell(texts, endsGrade, row.grade, row.reading, j, x[DetailColumns::kLoad + 1],
                           h);
        }
        auto cell = [&](int k, std::string text) {
            const auto at = static_cast<std::size_t>(k);
            texts.push_back({k, std::move(text), Rect{x[at], top, x[at + 1], bottom}});
        };
        DetailRowTexts rowTexts = builder.Texts(row);
        cell(DetailColumns::kMinutes, std::move(rowTexts.minutes));
        cell(DetailColumns::kTotalMinutes, std::move(rowTexts.totalMinutes));
        for (int k = 0; k < columns.gauges; ++k) {
            cell(columns.Gauge(k), std::move(rowTexts.gauges[static_cast<std::size_t>(k)]));
        }
        cell(columns.Increment(), std::move(rowTexts.increment));
        cell(columns.Average(), std::move(rowTexts.average));
    }
    PrintCellTexts(dc, texts, kCellText);
    PrintRowsFrame(dc, x, shown, endsGrade);
}

void CTestTable::PrintRowsFrame(Dc* dc, const std::vector<int>& x, int rows,
                                const std::vector<bool>& endsGrade) {
    // The lines a line round every cell would draw, in one stroke a row and a column
    // boundary: the grade cells' left edges always, the rest by the grid-line mode.
    const int mode = GetGridLines();
    // The grid-line mode decides the inner lines: GVL_HORZ or GVL_BOTH draws row lines, and
    // GVL_VERT or GVL_BOTH draws column lines.
    const bool across = mode == GVL_HORZ || mode == GVL_BOTH;
    const bool down = mode == GVL_VERT || mode == GVL_BOTH;
    const int h = m_pPageSetup->rowHeight;
    const int n = static_cast<int>(x.size()) - 1;
    // After the loop this holds one past the last page row on which a grade cell ends; the left
    // edges run down that far.
    int gradeCellsEnd = 0;
    for (int j = 0; j < static_cast<int>(endsGrade.size()); ++j) {
        const bool ends = endsGrade[static_cast<std::size_t>(j)];
        gradeCellsEnd = ends ? j + 1 : gradeCellsEnd;
        const int bottom = -((j + 1) * h);
        // Where a grade cell ends, the line starts at x=0; otherwise it starts at x[1], so merged
        // load cells are not crossed. Below the shown rows, only the load column's bottom is
        // drawn.
        if (across && (j < rows || ends)) {
            Line(dc, ends ? 0 : x[1], bottom, j < rows ? x[n] : x[1], bottom);
        }
    }
    // The page's left edge is drawn whatever the grid-line mode.
    Line(dc, 0, 0, 0, -(gradeCellsEnd * h));
    if (down) {
        Line(dc, x[1], 0, x[1], -(gradeCellsEnd * h));
        for (int k = 2; k <= n; ++k) {
            // The other column boundaries stop at the last shown row.
            Line(dc, x[k], 0, x[k], -(rows * h));
        }
    }
}

int CTestTable::GradeCellSpan(int grade, int reading, int rowOnPage) const {
    // The grade's remaining printed rows, cut at the page's last row.
    const int remaining = GetDocument()->GetTestData().GetReadingCount(grade) - reading;
    // A grade with 12 readings, starting at reading 4 on page row 15 of 20, has 8 remaining rows
    // but room for 5, so the span is 5. The span is at least 1 so the row it ends on stays on the
    // page.
    return std::max(1, std::min(remaining, m_nRowsPerPage - rowOnPage));
}

void CTestTable::PrintGradeCell(std::vector<PrintedCellText>& texts, std::vector<bool>& endsGrade,
                                int grade, int reading, int rowOnPage, int colWidth,
                                int rowHeight) {
    const int span = GradeCellSpan(grade, reading, rowOnPage);
    char load[32];
    std::snprintf(load, sizeof load, "%d", GetDocument()->GetTestData().GetGradeLoad(grade));
    texts.push_back(
        {0, load, Rect{0, -(rowOnPage * rowHeight), colWidth, -((rowOnPage + span) * rowHeight)}});
    // The span never exceeds m_nRowsPerPage minus rowOnPage, so this index stays below endsGrade's
    // size of m_nRowsPerPage.
    endsGrade[static_cast<std::size_t>(rowOnPage + span - 1)] = true;
}

} // namespace kpx
