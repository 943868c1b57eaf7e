// The raw-record table on paper: page count, page layout, the ten-row header block, the
// two-level column headers and the rows grouped by grade load and loading flag (0.1 mm, y up).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "grid/grid_print_scale.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "platform/print_cell_text.h"
#include "platform/string_format.h"
#include "record/settings_records.h"
#include "record/tarn_doc.h"
#include "tables/source_table.h"

namespace kpx {

namespace {

// Grid-cell texts are centred on one line, header-block texts are left-aligned on one line, and
// column headings may wrap over several centred lines.
constexpr unsigned kPaperText = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kBlockText = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kHeadText = DT_WORDBREAK | DT_CENTER;
// The header block's ten rows and the row after it.
constexpr int kHeaderBlockRows = 11;

// Reads a fixed-size character field through FieldText and converts it from GBK to UTF-8 for
// printing.
template <std::size_t N> std::string Text(const char (&field)[N]) {
    return GbkToUtf8(FieldText(field));
}

void Line(Dc* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

void Put(Dc* dc, std::string_view text, const Rect& rect, unsigned format) {
    PrintCellText(dc, text, rect, format);
}

// The number a cell's text starts with; 0 when it starts with none.
double LeadingNumber(const std::string& text) {
    // strtod parses the leading number of a cell's text, so "12.35abc" gives 12.35. Text with no
    // leading number, such as "--", gives 0, and so does an infinite or NaN result. Settlements
    // are then computed from plain numbers.
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end == begin || !std::isfinite(v) ? 0.0 : v;
}

// Lists the channels whose instrument use equals use, numbered from 1: channels 0 and 3 give "s1
// s4   ". Returns "无" when no channel has that use.
std::string ChannelList(const INSTRUMENT_INFO& info, int use) {
    std::string text;
    for (int c = 0; c < kChannelCount; ++c) {
        if (info.channelUse[c] == use) {
            text += StringPrintf("s%d   ", c + 1);
        }
    }
    return text.empty() ? "无" : text;
}

} // namespace

// Example with first = 5 and intervals {5,5,10,15,15,30,30,…}: entries 0 to 4 are listed without
// any check. At i = 5, intervals[5] equals intervals[6], so the text ends "30    ...  分". If no
// equal pair is found, all twelve intervals are listed.
std::string IntervalListText(const std::int32_t (&intervals)[12], int first) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += StringPrintf("%d    ", intervals[i]);
        // The i <= 10 bound keeps intervals[i + 1] inside the twelve entries. Equal pairs before
        // first never end the list.
        if (i >= first && i <= 10 && intervals[i] == intervals[i + 1]) {
            text += "...  分";
            break;
        }
    }
    return text;
}

// The footer is printed with the annotation option set to 0, and the option is then restored. The
// restore must follow the base call so that other tables and later pages still see the user's
// setting.
void PrintFooterOnEveryPage(CMyGrid& table, Dc* dc, CPrintInfo* info) {
    PRINT_OPTIONS& options = table.GetDocument()->GetPrintOptions();
    const int mode = options.annotation;
    options.annotation = 0;
    table.CMyGrid::PrintFooter(dc, info);
    options.annotation = mode;
}

// --- columns ---

void CSourceTable::ArrangeChannelColumns() {
    const CTarnDoc& doc = *GetDocument();
    const PROJECT_INFO& p = doc.GetProjectInfo();
    const std::vector<int> shown = ChannelsInUse(doc.GetInstrumentInfo());
    // Every slot past the printed count holds the last channel, and every grid offset defaults to
    // -1 ("not shown") until the loop below sets it.
    std::fill(std::begin(m_nPrintChannelOrder), std::end(m_nPrintChannelOrder), kChannelCount - 1);
    std::fill(std::begin(m_nGridChannelOffset), std::end(m_nGridChannelOffset), -1);
    bool listed[kChannelCount] = {};
    int taken = 0;
    // First pass: each channel the project uses, in channel order.
    for (int c = 0; c < kChannelCount; ++c) {
        if (p.channelUse[c] != kChannelUnused) {
            m_nPrintChannelOrder[taken++] = c;
            listed[c] = true;
        }
    }
    // At least four channels are printed. Example: the project uses only channels 2 and 9, so
    // taken is 2 and count is 4. Unused channels 0 and 1 are then added, and after sorting the
    // order is {0,1,2,9}.
    const int count = std::max(taken, 4);
    for (int c = 0; c < kChannelCount && taken < count; ++c) {
        if (!listed[c]) {
            m_nPrintChannelOrder[taken++] = c;
        }
    }
    m_nPrintChannelCount = count;
    // Sorting puts the padding channels into ascending channel order alongside the used ones on
    // paper.
    std::sort(m_nPrintChannelOrder, m_nPrintChannelOrder + count);
    // A printed channel shows the grid column that displays it, whatever the project's
    // channel use says since the file was read.
    for (int k = 0; k < count; ++k) {
        m_nGridChannelOffset[k] =
            GridChannelOffset(shown, m_nChannelColumns, m_nPrintChannelOrder[k]);
    }
}

int CSourceTable::GetGridChannelOffset(int k) const {
    return k >= 0 && k < kChannelCount ? m_nGridChannelOffset[k] : -1;
}

double CSourceTable::GetGradeFirstValue(std::span<const RAW_RECORD> records, int index,
                                        int column) const {
    // Record 0 and any index outside records have no earlier grade, so their base is 0.
    if (index <= 0 || static_cast<std::size_t>(index) >= records.size()) {
        return 0.0;
    }
    const int g = records[static_cast<std::size_t>(index)].gradeId;
    if (g == 1) {
        return 0.0;
    }
    int j = 0;
    // j stops at the first record whose grade id is not below g. Example: ids {1,1,2,2,3} with
    // index 4 give j = 4. CellText(4, column) is then the row of record 3, the last record of
    // grade 2.
    while (j < index && records[static_cast<std::size_t>(j)].gradeId < g) {
        ++j;
    }
    // Row j shows record j - 1, the last one before the grade; row 0 is the header.
    return LeadingNumber(CellText(j, column));
}

int CSourceTable::PaperX(int k) const {
    // Column boundary k is placed by ScaleToPaper over PaperColumns() slots, which is the printed
    // channels plus 8. Headings, texts and frame lines all use this one function, so they line up.
    return ScaleToPaper(k, GetPrintableWidth(), PaperColumns());
}

// --- pages ---

int CSourceTable::GetPageCount() {
    // The count needs the rows, not their texts: each page fills its own.
    FillRows(1, 0);
    CTarnDoc& doc = *GetDocument();
    m_pPageSetup = &doc.GetPageSetup();
    m_pPrintOptions = &doc.GetPrintOptions();
    m_nRowsPerPage = 0;
    m_nFirstPageRows = 0;
    m_nRowsAreaHeight = 0;
    // Only data rows are counted; the fixed heading row is excluded.
    const int data = GetRowCount() - GetFixedRowCount();
    PAGE_SETUP& ps = *m_pPageSetup;
    const int h = ps.rowHeight;
    // A zero result leaves m_nRowsPerPage and m_nFirstPageRows at 0, and PrintPage and PrintRows
    // then print nothing.
    if (data <= 0 || h <= 0 || GetRowHeight(GetFixedRowCount()) <= 0 || GetPrintableWidth() <= 0) {
        return 0;
    }
    const int heading = PrintedHeadingHeight();
    // The heading height is stored in the page setup because PrintColumnHeaders reads it from
    // there.
    ps.headingHeight = heading;
    // The computation is done in long long so that large page sizes cannot overflow. It is clamped
    // to int below.
    const long long body = static_cast<long long>(ps.paperHeight) -
                           static_cast<long long>(heading) * GetFixedRowCount() - ps.titleSpacing -
                           ps.titleHeight - ps.marginBottom - ps.marginTop - h;
    if (body <= 0) {
        return 0;
    }
    m_nRowsAreaHeight = static_cast<int>(std::min<long long>(body, 0x7FFFFFFF));
    const int perPage = CountThatFits(m_nRowsAreaHeight, h);
    if (perPage - kHeaderBlockRows <= 0) {
        return 0;
    }
    m_nRowsPerPage = perPage;
    // Example: 40 rows fit per page and there are 100 data rows. The first page takes 29 rows,
    // leaving 71, so the count is 1 plus the pages PagesFor gives for 71 rows at 40 per page.
    m_nFirstPageRows = perPage - kHeaderBlockRows;
    const int remaining = data - m_nFirstPageRows;
    return remaining <= 0 ? 1 : 1 + PagesFor(remaining, perPage);
}

void CSourceTable::PrintPage(Dc* dc, CPrintInfo* info) {
    if (dc == nullptr || info == nullptr) {
        return;
    }
    // Printing without an earlier page count computes it first, so the page setup pointers and the
    // row counts are set.
    if (m_pPageSetup == nullptr || m_pPrintOptions == nullptr) {
        GetPageCount();
    }
    const int page = info->m_nCurPage;
    if (m_nRowsPerPage < 1 || m_nFirstPageRows < 1 || page < 1) {
        return;
    }
    // Page 1 starts at row 0 and page n starts at (n - 2) × perPage + firstPageRows. With 40 and
    // 29, page 3 starts at row 69. The arithmetic is in long long so that a large page number
    // cannot overflow.
    const long long first =
        page == 1 ? 0 : static_cast<long long>(page - 2) * m_nRowsPerPage + m_nFirstPageRows;
    if (first >= GetPrintRowCount()) {
        return;
    }
    const int h = m_pPageSetup->rowHeight;
    // The header block stands on the first page only.
    if (page == 1) {
        // On page 1 the rows start below the eleven header-block rows, and their area shrinks by
        // the same height.
        PrintPageSteps(dc, info, static_cast<int>(first), kHeaderBlockRows * h,
                       m_nRowsAreaHeight - kHeaderBlockRows * h);
    } else {
        PrintPageSteps(dc, info, static_cast<int>(first), 0, m_nRowsAreaHeight);
    }
}

void CSourceTable::PrintTitle(Dc* dc, CPrintInfo* /*info*/) {
    PrintTableTitle(dc, kSourceTableTitle);
}

void CSourceTable::PrintFooter(Dc* dc, CPrintInfo* info) {
    PrintFooterOnEveryPage(*this, dc, info);
}

void CSourceTable::PrintHeaderBlock(Dc* dc, CPrintInfo* /*info*/) {
    if (dc == nullptr || m_pPageSetup == nullptr) {
        return;
    }
    const CTarnDoc& doc = *GetDocument();
    const PROJECT_INFO& p = doc.GetProjectInfo();
    const INSTRUMENT_INFO& ins = doc.GetInstrumentInfo();
    const TEST_HEADER& th = doc.m_TestHeader;
    const int h = m_pPageSetup->rowHeight;
    const int w = GetPrintableWidth();

    // Selecting the null brush makes the rectangle draw only its outline. The previous brush is
    // put back straight after.
    const LogBrush brush = dc->SelectObject(NullBrush());
    // y grows upward, so the ten block rows run from 0 down to -10h.
    dc->Rectangle(0, 0, w, -10 * h);
    dc->SelectObject(brush);
    for (int row = 1; row < 10; ++row) {
        Line(dc, 0, -row * h, w, -row * h);
    }
    // Cells of equal width from the left; a line after each but the last.
    auto cells = [&](int row, int cellWidth, std::initializer_list<std::string> texts) {
        const int top = -row * h;
        int x = 0;
        int k = 0;
        for (const std::string& text : texts) {
            Put(dc, text, Rect{x, top, x + cellWidth, top - h}, kBlockText);
            x += cellWidth;
            // A separating line follows every cell but the last, so a one-cell row has no inner
            // line.
            if (++k < static_cast<int>(texts.size())) {
                Line(dc, x, top, x, top - h);
            }
        }
    };
    const bool foundation = p.foundation != 0;
    // A load unit of 1 prints the maximum load in kPa; any other value prints it in kN.
    const bool kpa = p.loadUnit == 1;

    cells(0, 2 * w / 3,
          {StringPrintf("  工程名称：%s", Text(p.siteName).c_str()),
           StringPrintf(foundation ? "  试验点号：%s" : "  试验桩号：%s", Text(p.pileNo).c_str())});

    std::string date;
    // When the test date cannot be converted to local time, the time cell is printed with an empty
    // date.
    if (const std::optional<LocalDateTime> t = ToLocal(ins.testDate)) {
        date = StringPrintf("%04d-%02d-%02d  %02d:%02d", t->year, t->month, t->day, t->hour,
                            t->minute);
    }
    if (foundation) {
        cells(1, w / 3,
              {StringPrintf("  测试时间：%s", date.c_str()),
               StringPrintf("  压板面积：%4.2f ㎡", p.plateArea),
               StringPrintf("  置换率：%5.3f", p.replacementRatio)});
    } else {
        cells(1, w / 3,
              {StringPrintf("  测试时间：%s", date.c_str()),
               StringPrintf("  桩长：%5.1f m", p.pileLength),
               StringPrintf("  桩径：%d mm", p.pileDiameter)});
    }
    cells(2, 2 * w / 3,
          {StringPrintf("  GPS坐标信息：经度=%.6f, 纬度=%.6f", th.longitude, th.latitude),
           StringPrintf("  测试仪器编号：%s", Text(th.uploadNo).c_str())});
    cells(3, 2 * w / 3,
          {StringPrintf("  试验方法：%s", Text(th.testStandard).c_str()),
           StringPrintf(kpa ? "  最大预估载荷：%d kPa" : "  最大预估载荷：%d kN", ins.maxLoad)});

    const std::string jack = Text(ins.jackNo);
    std::string pressure;
    // A pressureCalc value outside 0 to 3 leaves the third cell of row 4 empty; the cell is still
    // drawn.
    switch (th.pressureCalc) {
    case 0:
        pressure = StringPrintf("  千斤顶内径：%d mm", ins.cylinderBore);
        break;
    case 1:
        pressure = StringPrintf("  率定表编号：%s", jack.c_str());
        break;
    case 2:
        pressure = StringPrintf("  率定方程：F(KN) = %.6f*P(Mpa)%+.6f", double(th.equationK),
                                double(th.equationB));
        break;
    case 3:
        pressure = StringPrintf("  回归方程：P(Mpa) = %.6f*F(KN)%+.6f", double(th.equationK),
                                double(th.equationB));
        break;
    default:
        break;
    }
    cells(4, w / 4,
          {StringPrintf("  千斤顶编号：%s", jack.c_str()),
           StringPrintf("  千斤顶数量：%d", ins.jackCount), pressure});

    cells(5, w / 2,
          {"  位移测试通道：" + ChannelList(ins, kChannelTestPile),
           "  锚桩位移监测通道：" + ChannelList(ins, kChannelAnchorPile)});
    std::string gauges = "  位移传感器编号：";
    // Gauge numbers are listed for every channel the instrument uses, whatever that use is.
    for (int c = 0; c < kChannelCount; ++c) {
        if (ins.channelUse[c] != kChannelUnused) {
            gauges += StringPrintf("%s    ", Text(ins.gaugeNo[c]).c_str());
        }
    }
    cells(6, w, {gauges});
    cells(7, w / 2,
          {StringPrintf("  压力传感器类型：%s", ins.pressurePair == 1 ? "油压" : "力"),
           StringPrintf("  压力传感器编号：%s", Text(ins.pressureSensorNo).c_str())});
    // Loading intervals may end early only from entry 7 onward, and unloading intervals (the next
    // line) from entry 5 onward.
    cells(8, w, {"  加载读数间隔：" + IntervalListText(ins.loadIntervals, 7)});
    cells(9, w, {"  卸载读数间隔：" + IntervalListText(ins.unloadIntervals, 5)});
}

void CSourceTable::PrintColumnHeaders(Dc* dc, CPrintInfo* /*info*/) {
    if (dc == nullptr || m_pPageSetup == nullptr) {
        return;
    }
    const int heading = m_pPageSetup->headingHeight;
    // The middle height splits the channel group: the group title goes above it and the "表 n"
    // labels go below.
    const int mid = -heading / 2;
    const int p = GetPrintChannelCount();
    const int columns = PaperColumns();
    const LogBrush brush = dc->SelectObject(NullBrush());
    dc->Rectangle(0, 0, GetPrintableWidth(), -heading);
    dc->SelectObject(brush);
    for (int k = 1; k < columns; ++k) {
        // Boundaries strictly inside the channel group start at mid, so the group title spans the
        // top half. Example: with p = 4, boundaries 6, 7 and 8 are half height.
        const bool insideChannels = k >= 6 && k <= p + 4;
        Line(dc, PaperX(k), insideChannels ? mid : 0, PaperX(k), -heading);
    }
    // This line under the group title spans from the first channel column to the settlement
    // column.
    Line(dc, PaperX(5), mid, PaperX(p + 5), mid);

    auto head = [&](int k, const std::string& text) {
        PrintCentredLines(dc, text, Rect{PaperX(k), 0, PaperX(k + 1), -heading}, kHeadText);
    };
    for (int k = 0; k <= 4; ++k) {
        head(k, GetItemText(0, k));
    }
    const bool uplift = GetDocument()->GetProjectInfo().testDirection == 2;
    // A test direction of 2 labels the settlement column as uplift; any other value labels it as
    // settlement.
    head(p + 5, uplift ? "本级\n上拔\n(mm)" : "本级\n沉降\n(mm)");
    head(p + 6, GetItemText(0, AverageColumn()));
    head(p + 7, GetItemText(0, RemarkColumn()));
    Put(dc, "实  测  读  数 (mm)", Rect{PaperX(5), 0, PaperX(p + 5), mid}, kPaperText);
    for (int k = 0; k < p; ++k) {
        Put(dc, StringPrintf("表 %d", GetPrintChannel(k) + 1),
            Rect{PaperX(5 + k), mid, PaperX(6 + k), -heading}, kPaperText);
    }
}

void CSourceTable::PrintRows(Dc* dc, CPrintInfo* /*info*/, int firstRow) {
    if (dc == nullptr || m_pPageSetup == nullptr || m_nRowsPerPage < 1 || firstRow < 0) {
        return;
    }
    const CTarnDoc& doc = *GetDocument();
    // Records are bounded by RecordCount, so a file that ended early cannot be read past its end.
    const std::span<const RAW_RECORD> records(doc.GetRawRecords().data(),
                                              static_cast<std::size_t>(RecordCount()));
    const INSTRUMENT_INFO& ins = doc.GetInstrumentInfo();
    const int h = m_pPageSetup->rowHeight;
    const int mode = GetGridLines();
    const bool across = mode == GVL_BOTH || mode == GVL_HORZ;
    const bool down = mode == GVL_BOTH || mode == GVL_VERT;
    const int p = GetPrintChannelCount();
    // Printed rows are bounded by the records held as well as by the print row count.
    const int data = std::min(GetPrintRowCount(), static_cast<int>(records.size()));
    // The first page holds fewer rows because the header block takes space above them.
    const int onPage = firstRow == 0 ? m_nFirstPageRows : m_nRowsPerPage;
    const int last =
        static_cast<int>(std::min<long long>(data, static_cast<long long>(firstRow) + onPage));
    // The base value depends on the grade id alone: found once per id on the page.
    std::map<int, double> baseOf;
    // Grid row r shows record r - 1 because row 0 is the heading, so this fills exactly the grid
    // rows printed on this page.
    FillRows(firstRow + 1, last);
    // The rows a grade cell of column 0 ends on, by their index on the page.
    std::vector<bool> endsSpan(static_cast<std::size_t>(std::max(0, last - firstRow)), false);

    // The texts first, then the frame in whole lines: one under each row and one down each
    // column boundary, the same pixels as a line round every cell in a tenth of the strokes
    // and without a pen change between a text and its lines. Each column's texts in one size.
    std::vector<PrintedCellText> texts;
    // All texts are collected first and drawn together by PrintCellTexts.
    for (int i = firstRow; i < last; ++i) {
        const RAW_RECORD& r = records[static_cast<std::size_t>(i)];
        const int j = i - firstRow;
        const int top = -(j * h);
        const int bottom = top - h;
        auto cell = [&](int k, const std::string& text) {
            texts.push_back({k, text, Rect{PaperX(k), top, PaperX(k + 1), bottom}});
        };

        // On paper the grade column groups by load and loading flag, never past the page.
        const RAW_RECORD* previous = i > 0 ? &records[static_cast<std::size_t>(i - 1)] : nullptr;
        // A new grade cell starts at the top of each page or where the target load or loading flag
        // changes. When j is 0 the check stops early, so previous is never read when it is null.
        if (j == 0 || previous->targetLoad != r.targetLoad || previous->loading != r.loading) {
            // The run is counted forward only to last, so a grade cell never crosses a page. Its
            // single text rectangle covers all span rows.
            int span = 1;
            while (i + span < last &&
                   records[static_cast<std::size_t>(i + span)].targetLoad == r.targetLoad &&
                   records[static_cast<std::size_t>(i + span)].loading == r.loading) {
                ++span;
            }
            endsSpan[static_cast<std::size_t>(j + span - 1)] = true;
            texts.push_back(
                {0, StringPrintf("%d", r.targetLoad), Rect{0, top, PaperX(1), top - span * h}});
        }

        // Each record is shown in the grid row one below its index, because row 0 is the heading.
        const int row = i + 1;
        for (int k = 1; k <= 4; ++k) {
            cell(k, GetItemText(row, k));
        }
        for (int k = 0; k < p; ++k) {
            const int channel = GetPrintChannel(k);
            const int offset = GetGridChannelOffset(k);
            // A printed channel that PrintsGridChannel rejects for its grid offset prints "--"
            // instead of a grid text.
            cell(5 + k,
                 PrintsGridChannel(ins, channel, offset) ? GetItemText(row, 5 + offset) : "--");
        }
        const std::string average = GetItemText(row, AverageColumn());
        // The base value is computed once per grade id on the page and reused for the grade's
        // later rows.
        auto base = baseOf.find(r.gradeId);
        if (base == baseOf.end()) {
            base = baseOf.emplace(r.gradeId, GetGradeFirstValue(records, i, AverageColumn())).first;
        }
        // Example: an average of "12.35" with a grade base of 10.20 prints "2.15".
        cell(p + 5, StringPrintf("%.2f", LeadingNumber(average) - base->second));
        cell(p + 6, average);
        cell(p + 7, GetItemText(row, RemarkColumn()));
    }
    PrintCellTexts(dc, texts, kPaperText);

    const int rows = last - firstRow;
    if (rows <= 0) {
        return;
    }
    const int end = PaperX(PaperColumns());
    for (int j = 0; j < rows; ++j) {
        const int bottom = -(j + 1) * h;
        // A grade cell is closed below whatever the grid lines are; the other cells only with
        // lines across.
        const bool closes = endsSpan[static_cast<std::size_t>(j)];
        // The line under a row starts at 0 when it closes a grade cell and otherwise at column 1.
        // It reaches the right edge only when grid lines run across; otherwise only column 0 is
        // closed.
        if (across || closes) {
            Line(dc, closes ? 0 : PaperX(1), bottom, across ? end : PaperX(1), bottom);
        }
    }
    const int bottom = -rows * h;
    // The left edge and the column-0/column-1 boundary are always drawn, so grade cells stay
    // closed. The remaining boundaries are drawn only when grid lines run down.
    Line(dc, 0, 0, 0, bottom);
    Line(dc, PaperX(1), 0, PaperX(1), bottom);
    if (down) {
        for (int k = 2; k <= PaperColumns(); ++k) {
            Line(dc, PaperX(k), 0, PaperX(k), bottom);
        }
    }
}

} // namespace kpx
