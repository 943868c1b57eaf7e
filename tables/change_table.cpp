// The modification-record table: columns, the fill in groups of three, the row lines that
// leave the grade load one tall cell, and its paper form.
#include "tables/change_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "grid/grid_print_scale.h"
#include "platform/local_time.h"
#include "platform/print_cell_text.h"
#include "platform/string_format.h"
#include "record/reading_average.h"
#include "record/tarn_doc.h"
#include "tables/source_table.h"

namespace kpx {

namespace {

// Header text is not single-line, so the '\n' in the headers breaks them into three lines. Cells
// are single-line, centred, and end in an ellipsis when cut.
constexpr unsigned kHeaderFormat = DT_CENTER | DT_END_ELLIPSIS;
constexpr unsigned kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr unsigned kPaperText = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kHeadText = DT_WORDBREAK | DT_CENTER;

// Indexed by row % 4. Rows 1 to 3 of each group get the before, at and after labels, and the
// separator row (remainder 0) gets none.
constexpr const char* kRowLabels[4] = {"", "修改前的记录", "修改时的记录", "修改后的记录"};

void Line(Dc* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

void Put(Dc* dc, std::string_view text, const Rect& rect, unsigned format) {
    PrintCellText(dc, text, rect, format);
}

} // namespace

// Traces: 21 gives 20, 22 gives 20, 23 gives 24, 24 stays 24. Small bases 1 and 2 give 0. A
// negative base has a negative remainder in C++, falls to the default and is returned unchanged,
// and GetPageCount then treats it as no page.
int ChangeRowsPerPage(int baseRows) {
    switch (baseRows % 4) {
    case 1:
        return baseRows - 1;
    case 2:
        return baseRows - 2;
    case 3:
        return baseRows + 1;
    default:
        return baseRows;
    }
}

CChangeTable::CChangeTable(const TableContext& context) : CMyGrid(context) {}

// Integer division drops a partial triple: 7 records held make 2 groups.
int CChangeTable::GroupCount() const {
    const CTarnDoc& doc = *GetDocument();
    return HeldCount(doc.GetInstrumentInfo().modCount, doc.GetModificationRecords().size()) / 3;
}

// Column layout: 0 labels, 1 grade load, 2 measured load, 3 pressure, 4 time, 5 onward the
// channels, then the average at 5 + n. The header row is about three default rows tall for the
// three-line headers.
void CChangeTable::SetupColumns(int channels) {
    m_nChannelColumns = std::clamp(channels, 0, kChannelCount);
    SetColumnCount(m_nChannelColumns + 6);
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
    SetRowHeight(0, 3 * GetDefaultRowHeight() - 2);
    const int avg = GetAverageCharWidth();
    const int margins = 2 * GetMargin() + 1;
    SetColumnWidth(0, 15 * avg + margins);
    // Covers the grade load, measured load, pressure, time and every channel column, each about 8
    // average characters wide.
    for (int c = 1; c < AverageColumn(); ++c) {
        SetColumnWidth(c, 8 * avg + margins);
    }
    SetColumnWidth(AverageColumn(), GetDefaultColumnWidth());
    SetColumnHeaders();
}

void CChangeTable::SetColumnHeaders() {
    const CTarnDoc& doc = *GetDocument();
    GRID_ITEM item;
    item.mask = GIF_TEXT | GIF_FORMAT;
    item.format = kHeaderFormat;
    item.row = 0;
    // One item is reused: row, mask and format stay fixed, and only the column and text change per
    // call.
    auto put = [&](int col, std::string text) {
        item.col = col;
        item.text = std::move(text);
        SetItem(&item);
    };
    put(0, "");
    // The headers say kN whatever the load unit.
    put(1, "本级\n荷载\n(kN)");
    put(2, "实测\n荷载\n(kN)");
    put(3, "实测\n油压\n(MPa)");
    put(4, "记录\n时间\n时:分");
    const std::vector<int> channels = ChannelsInUse(doc.GetInstrumentInfo());
    for (int k = 0; k < m_nChannelColumns; ++k) {
        put(5 + k, RecordChannelHeader(channels, k));
    }
    put(AverageColumn(), std::string(RecordAverageHeader(doc.GetProjectInfo())));
}

// Row r shows record 3 * (r / 4) + r % 4 - 1. Row 6, for example, shows record 4. This requires
// GroupCount not to exceed the records held. With no group the table keeps just the header row.
void CChangeTable::FillTable() {
    const CTarnDoc& doc = *GetDocument();
    const INSTRUMENT_INFO& info = doc.GetInstrumentInfo();
    const std::vector<RAW_RECORD>& records = doc.GetModificationRecords();
    const int groups = GroupCount();
    // A pressurePair of 1 takes load1 and pressure1. Any other value takes the second pair.
    const bool pair1 = info.pressurePair == 1;
    const std::vector<int> channels = ChannelsInUse(info);
    // Channel columns beyond the channels in use are blanked below, not filled with stale values.
    const int shown = std::min(m_nChannelColumns, static_cast<int>(channels.size()));
    // The channels on the test pile, as the raw-record table averages them.
    const ChannelSet testPile = InstrumentTestPileChannels(info);

    SetRowCount(groups > 0 ? 4 * groups : 1);
    // The headers are rewritten on each fill because they read the current instrument channels and
    // project info.
    SetColumnHeaders();

    GRID_ITEM item;
    item.format = kCellFormat;
    int k = 0;
    for (int r = 1; r < GetRowCount(); ++r) {
        const bool separator = r % 4 == 0;
        item.row = r;
        auto put = [&](int col, std::string text) {
            item.col = col;
            item.text = std::move(text);
            item.mask = GIF_TEXT | GIF_FORMAT;
            if (col >= 1) {
                item.mask |= GIF_FGCLR | GIF_BKCLR;
                // Columns 1 to 4 use the loading text colour, while channels and the average use
                // the unloading colour. Separator rows get the empty-cell background.
                item.fgColor = col <= 4 ? m_crLoadingText : m_crUnloadingText;
                item.bkColor = separator ? m_crEmptyCell : m_crLoadingBk;
            }
            SetItem(&item);
        };
        put(0, kRowLabels[r % 4]);
        if (separator) {
            for (int col = 1; col < GetColumnCount(); ++col) {
                put(col, "");
            }
            continue;
        }
        const RAW_RECORD& rec = records[static_cast<std::size_t>(k)];
        // Only the middle record of a triple (k % 3 == 1) shows the grade load. Row drawing then
        // lets that one value stand in a cell three rows tall.
        put(1, k % 3 == 1 ? StringPrintf("%d", rec.targetLoad) : std::string());
        put(2, StringPrintf("%d", pair1 ? rec.load1 : rec.load2));
        put(3, StringPrintf("%5.2f", pair1 ? rec.pressure1 : rec.pressure2));
        const std::optional<LocalDateTime> t = ToLocal(rec.time);
        // The time is left blank when the record's time cannot be converted to local time.
        put(4, t ? StringPrintf("%02d:%02d", t->hour, t->minute) : std::string());
        for (int c = 0; c < shown; ++c) {
            put(5 + c,
                StringPrintf("%6.2f", rec.displacement[channels[static_cast<std::size_t>(c)]]));
        }
        for (int c = shown; c < m_nChannelColumns; ++c) {
            put(5 + c, "");
        }
        // The average always uses the test-pile channels, whichever channel columns are shown.
        put(AverageColumn(), StringPrintf("%6.2f", ReadingAverage(rec.displacement, testPile)));
        ++k;
    }
}

// Rows with remainder 1 and 2 start their bottom line past column 1, so column 1 has no line
// inside a group. Rows with remainder 3 and separators draw full width.
int CChangeTable::GetRowLineStartX(int row) const {
    const int fixed = GetFixedColumnWidth();
    return row % 4 == 1 || row % 4 == 2 ? fixed + GetColumnWidth(1) : fixed;
}

bool CChangeTable::DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase) {
    return DrawRaisedCell(*this, dc, row, col, rect, erase);
}

void CChangeTable::OnDraw(Dc& dc) {
    DrawFilledWithRowLines(dc, 1, [this](int row) { return GetRowLineStartX(row); });
}

// --- paper ---

int CChangeTable::GetPageCount() {
    // The base call computes m_nRowsPerPage first, so it must run before the adjustment below.
    if (CMyGrid::GetPageCount() == 0) {
        return 0;
    }
    m_nRowsPerPage = ChangeRowsPerPage(m_nRowsPerPage);
    if (m_nRowsPerPage <= 0) {
        m_nRowsPerPage = 0;
        return 0;
    }
    return PagesFor(GetPrintRowCount(), m_nRowsPerPage);
}

// Paper has p + 7 units: 0 to 1 the grade load, 1 to 3 the label, 3 to 6 the measured load,
// pressure and time, 6 to p + 6 the channels, and p + 6 to p + 7 the average.
int CChangeTable::PaperX(int k) const {
    return ScaleToPaper(k, GetPrintableWidth(), PaperColumns());
}

void CChangeTable::PrintTitle(Dc* dc, CPrintInfo* /*info*/) {
    PrintTableTitle(dc, kChangeTableTitle);
}

void CChangeTable::PrintFooter(Dc* dc, CPrintInfo* info) {
    PrintFooterOnEveryPage(*this, dc, info);
}

void CChangeTable::PrintColumnHeaders(Dc* dc, CPrintInfo* /*info*/) {
    if (dc == nullptr || m_pPageSetup == nullptr) {
        return;
    }
    const int heading = m_pPageSetup->headingHeight;
    const int mid = -heading / 2;
    const int p = GetPrintChannelCount();
    // Drawing with the null brush makes Rectangle outline the heading without filling it. The old
    // brush is restored afterwards.
    const LogBrush brush = dc->SelectObject(NullBrush());
    dc->Rectangle(0, 0, GetPrintableWidth(), -heading);
    dc->SelectObject(brush);
    // With p = 4, the inner channel lines at 7, 8 and 9 start at mid, below the shared "实测读数"
    // caption. All other lines run the full height.
    for (int k = 1; k < PaperColumns(); ++k) {
        if (k == 2) {
            continue; // inside the label cell
        }
        const bool insideChannels = k >= 7 && k <= p + 5;
        Line(dc, PaperX(k), insideChannels ? mid : 0, PaperX(k), -heading);
    }
    Line(dc, PaperX(6), mid, PaperX(p + 6), mid);

    auto head = [&](int k, const std::string& text, int dropped) {
        PrintCentredLines(dc, text, Rect{PaperX(k), -dropped, PaperX(k + 1), -heading}, kHeadText);
    };
    head(0, GetItemText(0, 1), 0);
    for (int k = 3; k <= 5; ++k) {
        head(k, GetItemText(0, k - 1), 3);
    }
    head(p + 6, GetItemText(0, AverageColumn()), 0);
    Put(dc, "实  测  读  数 (mm)", Rect{PaperX(6), 0, PaperX(p + 6), mid}, kPaperText);
    for (int k = 0; k < p; ++k) {
        Put(dc, StringPrintf("表 %d", GetPrintChannel(k) + 1),
            Rect{PaperX(6 + k), mid, PaperX(7 + k), -heading}, kPaperText);
    }
}

// Drawing goes downward from y 0 in negative units. Row firstRow + 1 + j skips header row 0. When
// firstRow is a multiple of four, as pages from ChangeRowsPerPage make it, j % 4 == 3 falls
// exactly on a grid separator row.
void CChangeTable::PrintRows(Dc* dc, CPrintInfo* /*info*/, int firstRow) {
    if (dc == nullptr || m_pPageSetup == nullptr || m_nRowsPerPage < 1 || firstRow < 0) {
        return;
    }
    const CTarnDoc& doc = *GetDocument();
    const INSTRUMENT_INFO& ins = doc.GetInstrumentInfo();
    const std::vector<int> shown = ChannelsInUse(ins);
    const int h = m_pPageSetup->rowHeight;
    const int w = GetPrintableWidth();
    const int mode = GetGridLines();
    const bool across = mode == GVL_BOTH || mode == GVL_HORZ;
    const bool down = mode == GVL_BOTH || mode == GVL_VERT;
    const int p = GetPrintChannelCount();
    const int lastDataRow = GetRowCount() - 1;
    // Each column in one size, whichever of its cells needs the smallest.
    std::vector<PrintedCellText> texts;
    constexpr int kLoadColumn = 1;
    constexpr int kTimeColumn = 2;

    for (int j = 0; j < m_nRowsPerPage; ++j) {
        const int row = firstRow + 1 + j;
        if (row > lastDataRow) {
            break;
        }
        const int top = -(j * h);
        const int bottom = top - h;
        // A separator gets only its side borders and bottom line. As the page's last row it is not
        // drawn at all.
        if (j % 4 == 3) {
            if (j == m_nRowsPerPage - 1) {
                break;
            }
            Line(dc, 0, top, 0, bottom);
            Line(dc, 0, bottom, w, bottom);
            Line(dc, w, top, w, bottom);
            continue;
        }
        if (j % 4 == 1) {
            // The grade load in one cell over the group's three rows.
            const Rect tall{0, top + h, PaperX(1), bottom - h};
            Line(dc, 0, tall.top, 0, tall.bottom);
            Line(dc, 0, tall.bottom, PaperX(1), tall.bottom);
            Line(dc, PaperX(1), tall.top, PaperX(1), tall.bottom);
            texts.push_back({kLoadColumn, GetItemText(row, 1), tall});
        }
        // The label and its lines are always drawn. The data cells below draw lines only as the
        // grid-line mode allows.
        texts.push_back(
            {kTimeColumn, GetItemText(row, 0), Rect{PaperX(1), top, PaperX(3), bottom}});
        Line(dc, PaperX(1), bottom, PaperX(3), bottom);
        Line(dc, PaperX(3), top, PaperX(3), bottom);
        auto cell = [&](int k, const std::string& text) {
            texts.push_back({k, text, Rect{PaperX(k), top, PaperX(k + 1), bottom}});
            if (across) {
                Line(dc, PaperX(k), bottom, PaperX(k + 1), bottom);
            }
            if (down) {
                Line(dc, PaperX(k + 1), top, PaperX(k + 1), bottom);
            }
        };
        for (int k = 3; k <= 5; ++k) {
            cell(k, GetItemText(row, k - 1));
        }
        for (int k = 0; k < p; ++k) {
            // The printed order is the table base's (averaged channels first), not the
            // raw-record table's, so the grid column is looked up here.
            const int channel = GetPrintChannel(k);
            const int offset = GridChannelOffset(shown, m_nChannelColumns, channel);
            cell(6 + k,
                 PrintsGridChannel(ins, channel, offset) ? GetItemText(row, 5 + offset) : "--");
        }
        cell(p + 6, GetItemText(row, AverageColumn()));
    }
    // Everything is printed in one call once the page's texts are collected, so each column's size
    // can be chosen from all its cells.
    PrintCellTexts(dc, texts, kPaperText);
}

} // namespace kpx
