// The raw-record table on screen: columns, the fill from the document, the merged grade cells
// and row lines, the raised picked row and the pick of a record's snapshot.
#include "tables/source_table.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/local_time.h"
#include "platform/sys_colors.h"
#include "record/globals.h"
#include "record/reading_average.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

namespace {

// Headers leave out VCENTER and SINGLELINE because they are several lines; DrawRaisedCell centres
// them vertically itself.
constexpr unsigned kHeaderFormat = DT_CENTER | DT_END_ELLIPSIS;
constexpr unsigned kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// The cell texts are written many times a second while a long table scrolls: to_chars gives
// the digits printf's "%W.2f" and "%d" give, without its cost, into the caller's string.
void PutFixed2(std::string& out, double v, int width) {
    // The largest double has 309 integer digits, and the sign, point and 2 decimals still fit.
    char buf[400]; // the widest double in fixed notation
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
    const auto n = static_cast<int>(end - buf);
    // The text is left-padded with spaces up to width, and a longer number is not cut. Example:
    // 3.5 with width 6 gives "  3.50".
    out.assign(static_cast<std::size_t>(std::max(0, width - n)), ' ');
    out.append(buf, end);
}

template <typename Int> void PutInteger(std::string& out, Int v) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.assign(buf, end);
}

void PutTwoDigits(std::string& out, int v) {
    // Only the tens and units digits are written, so 7 gives "07". The digits are appended to out,
    // not replacing it.
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// t - previous in seconds, held at the ends of the 64-bit range when garbage times would
// overflow it.
std::int64_t SecondsBetween(std::int64_t t, std::int64_t previous) {
    std::int64_t d = 0;
    // __builtin_sub_overflow is a GCC/Clang builtin that reports overflow. A negative previous can
    // only overflow upward, so it gives the maximum; otherwise the result is the minimum.
    if (__builtin_sub_overflow(t, previous, &d)) {
        return previous < 0 ? std::numeric_limits<std::int64_t>::max()
                            : std::numeric_limits<std::int64_t>::min();
    }
    return d;
}

void PutClock(std::string& out, std::int64_t seconds) {
    out.clear();
    // A time that ToLocal cannot convert leaves the cell empty.
    if (const std::optional<LocalDateTime> t = ToLocal(seconds)) {
        PutTwoDigits(out, t->hour);
        out.push_back(':');
        PutTwoDigits(out, t->minute);
    }
}

const char* RemarkText(const RAW_RECORD& r, bool early, bool extended) {
    // In the extended display the remark names the record's kind, and any other kind shows the
    // early mark when it is early. Otherwise a marked record gets a single space and the rest get
    // nothing.
    if (extended) {
        switch (r.kind) {
        case kRawModified:
            return "修改过";
        case kRawResumed:
            return "恢复试验";
        case kRawGaugeReset:
            return "调表";
        case kRawCommError:
            return "通讯错误";
        default:
            return early ? "提前记录" : "";
        }
    }
    const bool marked =
        r.kind == kRawResumed || r.kind == kRawGaugeReset || r.kind == kRawCommError || early;
    return marked ? " " : "";
}

} // namespace

int HeldCount(std::int32_t count, std::size_t held) {
    // The instrument's count is held to the records actually held, and a count of 0 or less gives
    // 0. Example: count 120 with 100 held gives 100.
    if (count <= 0) {
        return 0;
    }
    return static_cast<int>(std::min(static_cast<std::size_t>(count), held));
}

CSourceTable::CSourceTable(const TableContext& context) : CMyGrid(context) {
    // A test may hold 100k records; the paint builds only the rows in view.
    SetRowsOnDemand(true);
    // Every entry starts at -1, the value GridChannelOffset uses for a channel no column shows.
    std::fill(std::begin(m_nGridChannelOffset), std::end(m_nGridChannelOffset), -1);
}

int CSourceTable::RecordCount() const {
    const CTarnDoc& doc = *GetDocument();
    return HeldCount(doc.GetInstrumentInfo().rawCount, doc.GetRawRecords().size());
}

void CSourceTable::SetupColumns(int channels) {
    // The channel count is held to 0..kChannelCount. The 7 other columns are the five leading ones
    // (0-4), the average and the remark.
    m_nChannelColumns = std::clamp(channels, 0, kChannelCount);
    SetColumnCount(m_nChannelColumns + 7);
    SetFixedRowCount(1);
    SetFixedColumnCount(0);
    // The header row is three rows high, for the three-line headers.
    SetRowHeight(0, 3 * GetDefaultRowHeight() - 2);
    const int avg = GetAverageCharWidth();
    const int margins = 2 * GetMargin() + 1;
    SetColumnWidth(0, 7 * avg + margins);
    // Every column from 1 up to the one before the remark is 8 characters wide, including the
    // channel and average columns.
    for (int c = 1; c <= RemarkColumn() - 1; ++c) {
        SetColumnWidth(c, 8 * avg + margins);
    }
    SetColumnWidth(RemarkColumn(), 10 * avg + margins);
    SetColumnHeaders();
}

void CSourceTable::SetColumnHeaders() {
    const CTarnDoc& doc = *GetDocument();
    const PROJECT_INFO& p = doc.GetProjectInfo();
    const bool kpa = p.loadUnit == 1;
    GRID_ITEM item;
    item.mask = GIF_TEXT | GIF_FORMAT;
    item.format = kHeaderFormat;
    item.row = 0;
    // One item is reused for every header; put only changes its column and text.
    auto put = [&](int col, std::string text) {
        item.col = col;
        item.text = std::move(text);
        SetItem(&item);
    };
    put(0, kpa ? "本级\n荷载\n(kPa)" : "本级\n荷载\n(kN)");
    put(1, kpa ? "实测\n荷载\n(kPa)" : "实测\n荷载\n(kN)");
    put(2, "实测\n油压\n(MPa)");
    put(3, "记录\n时间\n时:分");
    put(4, "实际\n间隔\n(分)");
    // Headers and cells come from one channel list, so a reading never stands under
    // another channel's header.
    const std::vector<int> channels = ChannelsInUse(doc.GetInstrumentInfo());
    // Columns past the channels in use get empty headers, since RecordChannelHeader gives empty
    // there.
    for (int k = 0; k < m_nChannelColumns; ++k) {
        put(5 + k, RecordChannelHeader(channels, k));
    }
    put(AverageColumn(), std::string(RecordAverageHeader(p)));
    put(RemarkColumn(), "\n备注\n");
}

// What every row of one fill shares.
struct CSourceTable::FillScope {
    const INSTRUMENT_INFO* info = nullptr;
    const std::vector<RAW_RECORD>* records = nullptr;
    std::vector<int> channels;
    // The number of channel columns that actually have a channel to show: the columns set up or
    // the channels in use, whichever is fewer.
    int shown = 0;
    bool extended = false;
    // pressurePair 1 picks load1 and pressure1; any other value picks load2 and pressure2.
    bool pair1 = false;
    ChannelSet testPile; // the average's, as the instrument took it
};

CSourceTable::FillScope CSourceTable::MakeFillScope() const {
    FillScope scope;
    const CTarnDoc& doc = *GetDocument();
    scope.info = &doc.GetInstrumentInfo();
    scope.records = &doc.GetRawRecords();
    scope.channels = ChannelsInUse(*scope.info);
    scope.shown = std::min(m_nChannelColumns, static_cast<int>(scope.channels.size()));
    scope.extended = g_bExtendedDisplay != 0;
    scope.pair1 = scope.info->pressurePair == 1;
    scope.testPile = InstrumentTestPileChannels(*scope.info);
    return scope;
}

// FillRow and RowTexts both build a record's cells through this one routine, so the text set on
// screen and the text read back always agree. put gets the column, text and colour, and out is
// reused, so put must copy the text it keeps.
template <typename Put>
void CSourceTable::ForEachRecordCell(const FillScope& scope, int index, Put&& put) const {
    const std::vector<RAW_RECORD>& records = *scope.records;
    const INSTRUMENT_INFO& info = *scope.info;
    const RAW_RECORD& r = records[static_cast<std::size_t>(index)];
    // Modified records in the extended display are drawn in black instead of the table's colours.
    const bool modified = scope.extended && r.kind == kRawModified;
    const COLORREF text = modified ? RGB(0, 0, 0) : m_crLoadingText;
    const COLORREF channelText = modified ? RGB(0, 0, 0) : m_crChannelText;
    std::string out;

    PutInteger(out, r.targetLoad);
    // The target load keeps the loading text colour, even on a modified record.
    put(0, out, m_crLoadingText);
    PutInteger(out, scope.pair1 ? r.load1 : r.load2);
    put(1, out, text);
    PutFixed2(out, scope.pair1 ? r.pressure1 : r.pressure2, 5);
    put(2, out, text);
    PutClock(out, r.time);
    put(3, out, text);

    bool early = false;
    if (index == 0) {
        // The first record has interval 0 and is never early.
        out.assign("0");
        put(4, out, text);
    } else {
        // The interval is in whole minutes, truncated. Example: 9:00:00 to 9:14:50 is 890 s, which
        // gives 14.
        const std::int64_t minutes =
            SecondsBetween(r.time, records[static_cast<std::size_t>(index - 1)].time) / 60;
        // The reading index is kept in 0..11 before it indexes the interval tables.
        const int at = std::clamp(r.readingIndex, 0, 11);
        // A loading record compares against the load intervals and an unloading one against the
        // unload intervals. Any other loading value is never early. Example: 14 minutes against a
        // required 15 is early, so it is drawn in the unloading text colour.
        if (r.loading == 1) {
            early = minutes < info.loadIntervals[at];
        } else if (r.loading == 0) {
            early = minutes < info.unloadIntervals[at];
        }
        PutInteger(out, minutes);
        put(4, out, early ? m_crUnloadingText : text);
    }

    for (int k = 0; k < scope.shown; ++k) {
        PutFixed2(out, r.displacement[scope.channels[static_cast<std::size_t>(k)]], 6);
        put(5 + k, out, channelText);
    }
    // Columns past the shown channels are set empty, so no earlier text stays in them.
    out.clear();
    for (int k = scope.shown; k < m_nChannelColumns; ++k) {
        put(5 + k, out, channelText);
    }
    // The average is taken over the instrument's test-pile channels, not over the shown columns.
    PutFixed2(out, ReadingAverage(r.displacement, scope.testPile), 6);
    put(AverageColumn(), out, text);
    out.assign(RemarkText(r, early, scope.extended));
    put(RemarkColumn(), out, text);
}

void CSourceTable::FillTable() {
    FillRows(1, RecordCount());
}

void CSourceTable::FillRows(int first, int last) {
    // m_filling makes OnRowCellsMade ignore the rows that this fill's own SetItem calls create.
    m_filling = true;
    // The merged grade runs are forgotten, so each run is drawn once again in this paint.
    m_drawnRuns.clear();
    const int count = RecordCount();
    // The count includes the header row. The headers are set again on every fill, so a changed
    // unit or test direction shows at once.
    SetRowCount(count + 1);
    SetColumnHeaders();
    // The range is held to the records. A first past last fills nothing but still releases the old
    // rows.
    first = std::max(first, 1);
    last = std::min(last, count);

    // Rows an earlier fill or a reader made and this fill does not show go back to unmade: a
    // long table holds the cells of the rows in view only.
    auto release = [&](int row) {
        // Rows at or past the current row count are skipped, since a shrunk table no longer has
        // them.
        if ((row < first || row > last) && row < GetRowCount()) {
            ReleaseRowCells(row);
        }
    };
    for (int row = m_filledFirst; row <= m_filledLast; ++row) {
        release(row);
    }
    for (const int row : m_readRows) {
        release(row);
    }
    m_readRows.clear();
    // The range is kept so the next fill can release these rows.
    m_filledFirst = first;
    m_filledLast = last;

    if (first <= last) {
        const FillScope scope = MakeFillScope();
        GRID_ITEM item;
        for (int row = first; row <= last; ++row) {
            FillRow(scope, item, row);
        }
    }
    m_filling = false;
}

void CSourceTable::FillRow(const FillScope& scope, GRID_ITEM& item, int row) {
    const int i = row - 1;
    item.mask = GIF_TEXT | GIF_FORMAT | GIF_FGCLR | GIF_BKCLR;
    item.format = kCellFormat;
    item.row = row;
    // The background alternates by the parity of the grade id: even uses the loading colour and
    // odd the unloading colour.
    item.bkColor = ((*scope.records)[static_cast<std::size_t>(i)].gradeId % 2 == 0)
                       ? m_crLoadingBk
                       : m_crUnloadingBk;
    ForEachRecordCell(scope, i, [&](int col, const std::string& text, COLORREF colour) {
        item.col = col;
        item.text = text;
        item.fgColor = colour;
        SetItem(&item);
    });
}

void CSourceTable::OnRowCellsMade(int row) {
    // This refills a row whose cells the grid makes outside a fill. The row is recorded in
    // m_readRows so the next fill can release it again.
    if (m_filling || row < 1 || row > RecordCount() || GetDocument() == nullptr) {
        return;
    }
    m_readRows.push_back(row);
    GRID_ITEM item;
    FillRow(MakeFillScope(), item, row);
}

void CSourceTable::FillForPaint() {
    // The row count and scroll bars are updated first, so the visible range matches the current
    // number of records.
    SetRowCount(RecordCount() + 1);
    UpdateScrollBars();
    const CCellRange visible = GetVisibleNonFixedCellRange();
    FillRows(visible.minRow, visible.maxRow);
}

std::string CSourceTable::CellText(int row, int col) const {
    if (row == 0) {
        // The header row comes from the grid. Data rows are rebuilt from the document, so a row
        // with no cells made still reads.
        return GetItemText(0, col);
    }
    std::vector<std::string> texts = RowTexts(row);
    const auto at = static_cast<std::size_t>(col);
    return col >= 0 && at < texts.size() ? std::move(texts[at]) : std::string();
}

std::vector<std::string> CSourceTable::RowTexts(int row) const {
    const int index = row - 1;
    if (index < 0 || index >= RecordCount()) {
        return {};
    }
    // The vector has one slot per column, up to the remark.
    std::vector<std::string> texts(static_cast<std::size_t>(RemarkColumn() + 1));
    ForEachRecordCell(MakeFillScope(), index, [&](int col, const std::string& text, COLORREF) {
        texts[static_cast<std::size_t>(col)] = text;
    });
    return texts;
}

// --- merged grade cells and row lines ---

int CSourceTable::RunStart(int row) const {
    const std::vector<RAW_RECORD>& records = GetDocument()->GetRawRecords();
    // Row r shows record r - 1. The walk moves up while the previous record has the same grade.
    // Example: grades 3, 3, 4, 4, 4 in rows 1-5 give RunStart(5) = 3.
    while (row > 1 && records[static_cast<std::size_t>(row - 2)].gradeId ==
                          records[static_cast<std::size_t>(row - 1)].gradeId) {
        --row;
    }
    return row;
}

int CSourceTable::RunEnd(int row) const {
    const std::vector<RAW_RECORD>& records = GetDocument()->GetRawRecords();
    // The run's end is bounded by both the grid's rows and the records held.
    const int last = std::min(GetRowCount() - 1, RecordCount());
    while (row < last && records[static_cast<std::size_t>(row)].gradeId ==
                             records[static_cast<std::size_t>(row - 1)].gradeId) {
        ++row;
    }
    return row;
}

bool CSourceTable::GetMergedGradeRect(Rect* rect, int row, int col) {
    if (rect == nullptr) {
        return false;
    }
    *rect = Rect{};
    if (col != 0 || row < 1 || row > RecordCount() || row >= GetRowCount()) {
        return GetCellRect(row, col, rect);
    }
    const int start = RunStart(row);
    // Only the first visible cell of a run draws it. Later cells of the same run return true with
    // a null rect, which DrawCell takes as nothing to draw.
    if (!m_drawnRuns.insert(start).second) {
        return true; // drawn already in this paint
    }
    // A run that began above the view starts at the top visible row.
    const int first = std::max(start, GetTopleftNonFixedCell().row);
    const int last = RunEnd(row);
    Rect top;
    if (!GetCellRect(first, 0, &top)) {
        return false;
    }
    // The merged rect adds the heights of rows first + 1 through last below the first cell.
    int bottom = top.bottom;
    for (int r = first + 1; r <= last; ++r) {
        bottom += GetRowHeight(r);
    }
    *rect = Rect{top.left, top.top, top.right, bottom};
    return true;
}

int CSourceTable::GetRowLineStartX(int row) const {
    const int fixed = GetFixedColumnWidth();
    const int count = std::min(GetRowCount() - 1, RecordCount());
    // The last record and the header row get a full-width line.
    if (row < 1 || row >= count) {
        return fixed;
    }
    const std::vector<RAW_RECORD>& records = GetDocument()->GetRawRecords();
    const bool sameGrade = records[static_cast<std::size_t>(row - 1)].gradeId ==
                           records[static_cast<std::size_t>(row)].gradeId;
    // When the next record has the same grade, the line starts past column 0, leaving the merged
    // cell whole.
    return sameGrade ? fixed + GetColumnWidth(0) : fixed;
}

// --- drawing ---

bool DrawRaisedCell(const CGrid& grid, Dc& dc, int row, int col, Rect rect, bool erase) {
    if (!grid.GetAllowDraw()) {
        return false;
    }
    const CGridCell* cell = grid.GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    const std::string text = grid.GetItemText(row, col);
    const int saved = dc.SaveDC();
    // The background is filled only on screen, and only when the cell has its own colour or erase
    // is asked.
    if (!dc.IsPrinting() && (cell->bkColor != CLR_DEFAULT || erase)) {
        const COLORREF bk = cell->bkColor == CLR_DEFAULT ? grid.GetFixedBkColor() : cell->bkColor;
        dc.FillRect(rect, SolidBrush(bk));
    }
    dc.SetTextColor(cell->fgColor == CLR_DEFAULT ? grid.GetFixedTextColor() : cell->fgColor);
    dc.SetBkMode(TRANSPARENT);
    const LogFont* font = grid.GetItemFont(row, col);
    dc.SelectObject(font != nullptr ? *font : grid.GetFont());
    // Light top and left edges and shadowed right and bottom edges make the cell look raised.
    dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT)});
    dc.MoveTo(rect.right, rect.top);
    dc.LineTo(rect.left, rect.top);
    dc.LineTo(rect.left, rect.bottom);
    dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW)});
    dc.MoveTo(rect.right, rect.top);
    dc.LineTo(rect.right, rect.bottom);
    dc.LineTo(rect.left, rect.bottom);

    // Multi-line headers stand centred in both directions.
    Rect measure = rect;
    // DT_CALCRECT only measures the text. abs covers a negative height from a mapping mode with y
    // upward.
    const int height = std::abs(dc.DrawText(text, &measure, cell->format | DT_CALCRECT));
    Rect place = rect;
    // Example: a cell 60 high with text 40 high puts the text 10 below the cell's top.
    place.top = rect.top + (rect.Height() - height) / 2;
    place.bottom = place.top + height;
    dc.DrawText(text, &place, cell->format);
    dc.RestoreDC(saved);
    return true;
}

bool CSourceTable::DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase) {
    return DrawRaisedCell(*this, dc, row, col, rect, erase);
}

bool CSourceTable::DrawCell(Dc& dc, int row, int col, Rect rect, bool erase) {
    if (col != 0) {
        return CMyGrid::DrawCell(dc, row, col, rect, erase);
    }
    Rect merged;
    // This returns false when the run was already drawn in this paint or the rect is null.
    if (!GetMergedGradeRect(&merged, row, col) || merged.IsRectNull()) {
        return false;
    }
    return CMyGrid::DrawCell(dc, row, col, merged, erase);
}

void CSourceTable::OnDraw(Dc& dc) {
    // The visible rows are filled before drawing, so their cells exist.
    FillForPaint();
    // The horizontal lines leave out the inside of the merged grade cells.
    DrawWithRowLines(dc, 0, [this](int row) { return GetRowLineStartX(row); });

    // The picked row stands raised like a header.
    const CCellRange visible = GetVisibleNonFixedCellRange();
    const CCellID topLeft = GetTopleftNonFixedCell();
    const int picked = m_pickedCell.row;
    // Only the rows in view are filled; the picked row is raised when it is one of them.
    if (picked >= std::max(1, topLeft.row) && picked <= visible.maxRow) {
        // The raised row starts at column 1 at the earliest, so the merged grade cell in column 0
        // keeps its normal look.
        for (int col = std::max(1, topLeft.col); col <= visible.maxCol; ++col) {
            Rect rect;
            if (GetCellRect(picked, col, &rect)) {
                DrawFixedCell(dc, picked, col, rect, true);
            }
        }
    }
}

// --- the pick ---

void CSourceTable::OnLButtonDown(unsigned /*flags*/, Point point) {
    CTarnDoc& doc = *GetDocument();
    // Only tests read with their raw records carry snapshots.
    if (doc.GetOrigin() != kOriginTestFile && doc.GetOrigin() != kOriginAnalysisRaw) {
        return;
    }
    // The pick is stored before the checks, so a click that fails them still moves the raised row
    // but loads nothing.
    m_pickedCell = GetCellFromPt(point, true);
    const int index = m_pickedCell.row - 1;
    if (!IsValid(m_pickedCell) || index < 0 || index >= RecordCount() ||
        static_cast<std::size_t>(index) >= doc.GetRecordSettings().size()) {
        return;
    }
    // The record's settings are loaded into the test header, then every view reloads with the
    // reload-forms hint.
    doc.m_TestHeader.FromRecordSettings(doc.GetRecordSettings()[static_cast<std::size_t>(index)]);
    doc.UpdateAllViews(nullptr, kHintReloadForms, nullptr);
}

} // namespace kpx
