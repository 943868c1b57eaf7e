// The detail tables on screen: creation, the fill from the document, the header clicks, the
// diagonal corner cell, the edit gate and the item rectangles.
#include "tables/test_table.h"

#include <algorithm>
#include <cstdio>

#include "platform/sys_colors.h"
#include "record/reading_average.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// FillTable writes every cell with this format: centred on one line, and cut with an ellipsis when
// too wide.
constexpr unsigned kFillFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// The union of two inclusive cell rectangles; an all-zero rectangle is none.
Rect Unite(const Rect& a, const Rect& b) {
    // Only a is tested, because GetItemRect starts from an all-zero rectangle and unites only
    // cells that GetCellRect returned.
    if (a.IsRectNull()) {
        return b;
    }
    // For example, a={10,20,50,40} and b={10,60,50,80} give {10,20,50,80}, which also covers the
    // rows between them.
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

CTestTable::CTestTable(const TableContext& context) : CMyGrid(context) {}

bool CTestTable::Create(const Rect& rect, std::string_view title, GridParent* parent, unsigned id,
                        unsigned style) {
    // If the base creation fails, the grid is left unconfigured and false is returned.
    if (!CGrid::Create(rect, title, parent, id, style)) {
        return false;
    }
    SetEditable(true);
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
    // The header row is three default rows high minus 2, leaving room for the two-line corner
    // labels that DrawFixedCell puts top right and in the lower half.
    SetRowHeight(0, 3 * GetDefaultRowHeight() - 2);
    return true;
}

const std::int32_t* CTestTable::Intervals() const {
    const PROJECT_INFO& p = GetDocument()->GetProjectInfo();
    // This returns the project's own array, so the schedule written by EditSchedule is what
    // FillTable and AppendReadings read through it.
    return IsLoadingSide() ? p.loadIntervals : p.unloadIntervals;
}

void CTestTable::OnDraw(Dc& dc) {
    DrawFilled(dc);
}

void CTestTable::FillTable() {
    CTarnDoc& doc = *GetDocument();
    // The averages are recalculated before the data is read, so the reading cells show current
    // values.
    doc.RecalcAverages();
    const CTestData& data = doc.GetTestData();
    const std::vector<int> grades = ColumnGrades();
    const bool loading = IsLoadingSide();
    const COLORREF text = loading ? m_crLoadingText : m_crUnloadingText;
    const COLORREF background = loading ? m_crLoadingBk : m_crUnloadingBk;

    // The table has a header plus 100 reading rows, so a grade with more than 100 readings shows
    // only its first 100.
    SetRowCount(kDetailTableRows);
    SetColumnCount(1 + static_cast<int>(grades.size()));
    const int margins = 2 * GetMargin() + 1;
    SetColumnWidth(0, 10 * GetAverageCharWidth() + margins);
    for (int c = 1; c < GetColumnCount(); ++c) {
        SetColumnWidth(c, 8 * GetAverageCharWidth() + margins);
    }

    GRID_ITEM item;
    item.format = kFillFormat;
    auto put = [&](int row, int col, const char* cellText) {
        item.row = row;
        item.col = col;
        item.text = cellText;
        SetItem(&item);
    };
    char buf[64];

    // The schedule: cumulative minutes, intervals beyond the twelfth repeating it.
    item.mask = GIF_TEXT | GIF_FORMAT;
    const std::int32_t* intervals = Intervals();
    // A long long keeps the running sum of 32-bit intervals over 100 rows from overflowing.
    long long minutes = 0;
    for (int r = 1; r < kDetailTableRows; ++r) {
        // Row r adds intervals[min(r-1,11)]. With intervals[11]=60, rows 12, 13 and 14 each step
        // on by 60 minutes.
        minutes += intervals[std::min(r - 1, 11)];
        std::snprintf(buf, sizeof buf, "%lld", minutes);
        put(r, 0, buf);
    }

    for (int c = 1; c < GetColumnCount(); ++c) {
        const int g = grades[static_cast<std::size_t>(c - 1)];
        const COneGradeData* grade = data.GetGrade(g);
        // A missing grade is handled like one with no readings: an empty load header and only
        // empty-coloured cells.
        const int n = grade != nullptr ? grade->GetSize() : 0;

        item.mask = GIF_TEXT | GIF_FORMAT | GIF_FGCLR;
        item.fgColor = text;
        if (n > 0) {
            // The header shows the first reading's load; EditLoad sets the same load on every
            // reading of the grade.
            std::snprintf(buf, sizeof buf, "%d", (*grade)[0].load);
        } else {
            buf[0] = '\0';
        }
        put(0, c, buf);

        item.mask = GIF_TEXT | GIF_FORMAT | GIF_FGCLR | GIF_BKCLR;
        const bool zeroGradeColumn = c == 1 && HasZeroGradeColumn();
        for (int r = 1; r < kDetailTableRows; ++r) {
            // Rows past the grade's reading count get the empty colour as both text and
            // background, and their text is set to empty.
            if (r > n) {
                item.fgColor = m_crEmptyCell;
                item.bkColor = m_crEmptyCell;
                put(r, c, "");
                continue;
            }
            // Row 1 of an ordinary grade gets the first-reading colour, marking the cell
            // OnEditCell refuses. The zero-load column's row 1 stays editable and keeps the normal
            // colour.
            item.fgColor = (r == 1 && !zeroGradeColumn) ? m_crFirstReadingText : text;
            item.bkColor = background;
            // For example, 12.5 prints as " 12.50", padded to six characters.
            std::snprintf(buf, sizeof buf, "%6.2f", (*grade)[r - 1].average);
            put(r, c, buf);
        }
    }
}

void CTestTable::OnLButtonDblClk(unsigned /*flags*/, Point point) {
    // A double-click opens the editor only while the grid is in no mouse mode, and it passes
    // through the same OnEditCell gate as a typed edit.
    if (m_MouseMode != MOUSE_NOTHING) {
        return;
    }
    const CCellID cell = GetCellFromPt(point, true);
    if (IsValid(cell)) {
        OnEditCell(cell.row, cell.col, VK_LBUTTON);
    }
}

void CTestTable::OnFixedColumnClick(CCellID& cell) {
    // A header click clears the focus cell, then asks OnEditCell. That admits only schedule rows
    // 2..12 in column 0 and the load row of grade columns.
    SetFocusCell(-1, -1);
    OnEditCell(cell.row, cell.col, VK_LBUTTON);
}

void CTestTable::OnFixedRowClick(CCellID& cell) {
    SetFocusCell(-1, -1);
    OnEditCell(cell.row, cell.col, VK_LBUTTON);
}

bool CTestTable::DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase) {
    if (!CMyGrid::DrawFixedCell(dc, row, col, rect, erase)) {
        return false;
    }
    // Every fixed cell other than the corner is done once the base drawing has succeeded.
    if (row != 0 || col != 0) {
        return true;
    }
    const CGridCell* cell = GetCell(0, 0);
    // SaveDC and RestoreDC bracket the colour, font, pen and background-mode changes below, so
    // later cells draw with the DC as it was.
    const int saved = dc.SaveDC();
    dc.SetTextColor(cell->fgColor == CLR_DEFAULT ? GetTextColor() : cell->fgColor);
    LogFont font = *GetItemFont(0, 0);
    // The corner label turns semibold while the current cell lies in the header row or the header
    // column.
    if (m_idCurrentCell.row == 0 || m_idCurrentCell.col == 0) {
        font.weight = FW_SEMIBOLD;
    }
    dc.SelectObject(font);
    // A highlight line drawn one pixel lower sits beside the shadow line that runs corner to
    // corner, giving a two-tone diagonal.
    dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT)});
    dc.MoveTo(rect.left, rect.top + 1);
    dc.LineTo(rect.right - 1, rect.bottom);
    dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW)});
    dc.MoveTo(rect.left, rect.top);
    dc.LineTo(rect.right, rect.bottom);

    rect.DeflateRect(GetMargin(), GetMargin());
    dc.SetBkMode(TRANSPARENT);
    // loadUnit 1 labels loads in kPa; any other value labels them in kN.
    const bool kpa = GetDocument()->GetProjectInfo().loadUnit == 1;
    Rect loads = rect;
    // The load label is right-aligned from the top, above the diagonal; the time label starts at
    // the vertical middle and is left-aligned, below it.
    dc.DrawText(kpa ? "荷载\n(kPa)" : "荷载\n(kN)", &loads, DT_RIGHT | DT_WORDBREAK);
    Rect times = rect;
    times.top = (rect.top + rect.bottom) / 2;
    dc.DrawText("时间\n(min)", &times, DT_LEFT | DT_WORDBREAK);
    dc.RestoreDC(saved);
    return true;
}

bool CTestTable::OnEditCell(int row, int col, unsigned key) {
    // Without a channel in the average a typed settlement could not become it, as a dragged
    // curve point cannot; the whole table stays closed then.
    if (AverageChannels(GetDocument()->GetProjectInfo()).Empty()) {
        return false;
    }
    // The corner cell is never editable.
    if (row == 0 && col == 0) {
        return false;
    }
    bool admitted = false;
    if (col == 0) {
        // Only schedule rows 2..12 are open, the same range EditSchedule accepts; row 1's time and
        // the rows past 12 are not.
        admitted = row >= 2 && row <= 12;
    } else if (col == 1 && HasZeroGradeColumn()) {
        // The zero-load grade: its initial reading only; its load stays 0.
        admitted = row == 1;
    } else {
        // Row 1 repeats the previous grade's last reading.
        admitted = row != 1;
    }
    // Only an admitted cell reaches the base's key filter.
    return admitted && CMyGrid::OnEditCell(row, col, key);
}

void CTestTable::GetItemRect(Rect* rect, int grade, int reading) {
    if (rect == nullptr) {
        return;
    }
    *rect = Rect{};
    const std::vector<int> grades = ColumnGrades();
    const auto at = std::find(grades.begin(), grades.end(), grade);
    if (at == grades.end()) {
        return;
    }
    // The column is 1 plus the grade's position in ColumnGrades, matching FillTable; a grade at
    // position 2 lives in column 3.
    const int col = 1 + static_cast<int>(at - grades.begin());
    Rect cell;
    // 0xFFFF selects the grade's whole column of shown readings rather than a single reading.
    if (reading == 0xFFFF) {
        const int n =
            std::min(GetDocument()->GetTestData().GetReadingCount(grade), kDetailTableRows - 1);
        // From the first row that shows, when the grade's first rows are scrolled away.
        const int first = std::max(1, GetTopleftNonFixedCell().row);
        // If the top visible row is 40 and the grade has 30 readings, n=30 is below 40 and the
        // rectangle stays zero. With 60 readings, rows 40 through 60 are united.
        if (n < first) {
            return;
        }
        if (GetCellRect(first, col, &cell)) {
            *rect = cell;
        }
        if (GetCellRect(n, col, &cell)) {
            *rect = Unite(*rect, cell);
        }
        return;
    }
    // Reading r lives in row r+1, so a negative reading or one beyond row 100 gives nothing.
    if (reading >= 0 && reading + 1 < kDetailTableRows && GetCellRect(reading + 1, col, &cell)) {
        *rect = cell;
    }
}

} // namespace kpx
