// The summary table: cells from the document, the two-level heading on screen and on paper,
// and the closing line of the printed table.
#include "tables/gather_table.h"

#include <algorithm>
#include <cstdio>

#include "grid/grid_print_scale.h"
#include "platform/print_cell_text.h"
#include "platform/string_format.h"
#include "platform/sys_colors.h"
#include "record/rounding.h"
#include "record/settings_records.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// Drops the leading spaces that the "%6.2f" width pads with, so the centred cell text is not
// pushed right; an empty or all-space string gives an empty string. Example: "  1.50" becomes
// "1.50".
std::string TrimLeft(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Body cells are centred on one line and cut with an ellipsis when the text is wider than the
// column.
constexpr unsigned kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
// Heading texts on screen are centred on one line with no ellipsis, so a narrow column clips
// rather than abbreviates a label.
constexpr unsigned kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// The printed heading uses the same flags, kept as its own constant so paper and screen can
// differ.
constexpr unsigned kPaperCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// These labels are shared by the screen heading and the printed heading; the time, settlement and
// uplift labels sit over the upper half of a column pair.
constexpr char kHeadNumber[] = "序号";
constexpr char kHeadLoad[] = "荷 载";
constexpr char kHeadTime[] = "历  时 (min)";
constexpr char kHeadSettlement[] = "沉  降 (mm)";
constexpr char kHeadUplift[] = "上  拔 (mm)";
constexpr char kHeadGrade[] = "本 级";
constexpr char kHeadTotal[] = "累 计";
constexpr char kUnitKn[] = "(kN)";
constexpr char kUnitKpa[] = "(kPa)";

// An etched line: the shadow, and a highlight copy one pixel below (horizontal) or to the
// right (vertical).
void EtchedLine(Dc& dc, Point from, Point to) {
    // A line whose ends share y counts as horizontal and gets its highlight one pixel lower; any
    // other line is treated as vertical and gets its highlight one pixel to the right.
    const bool horizontal = from.y == to.y;
    dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW)});
    dc.MoveTo(from);
    dc.LineTo(to);
    const int dx = horizontal ? 0 : 1;
    const int dy = horizontal ? 1 : 0;
    dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT)});
    dc.MoveTo(from.x + dx, from.y + dy);
    dc.LineTo(to.x + dx, to.y + dy);
}

// The rectangle is taken by value and its address passed on, so the caller's rectangle stays as it
// was whatever DrawText does with the pointer.
void DrawTextIn(Dc& dc, std::string_view text, Rect rect, unsigned format) {
    dc.DrawText(text, &rect, format);
}

// Draws a plain segment with whatever pen is currently selected.
void Line(Dc& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

} // namespace

CGatherTable::CGatherTable(const TableContext& context) : CMyGrid(context) {}

bool CGatherTable::CreateTable(const Rect& rect, std::string_view title, GridParent* parent,
                               unsigned id, unsigned style) {
    // When the read-only window cannot be made, nothing else is set up and creation fails.
    if (!CreateReadOnly(rect, title, parent, id, style)) {
        return false;
    }
    SetColumnCount(kColumns);
    // The only row at first is the fixed heading row; FillTable adds one row per grade below it.
    SetRowCount(1);
    SetFixedRowCount(1);
    SetFixedColumnCount(0);
    // The heading row is three default rows tall less two pixels, leaving room for the upper and
    // lower label levels.
    SetRowHeight(0, 3 * GetDefaultRowHeight() - 2);
    // Each column is a number of average character widths plus both margins and one pixel for the
    // grid line. With 7-pixel characters and a margin of 3, column 0 is 7*7 + 7 = 56 pixels.
    const int extra = 2 * GetMargin() + 1;
    const int chars[kColumns] = {7, 10, 10, 10, 12, 12};
    for (int col = 0; col < kColumns; ++col) {
        SetColumnWidth(col, chars[col] * GetAverageCharWidth() + extra);
    }
    return true;
}

bool CGatherTable::IsUplift() const {
    // True only when testDirection is 2; it chooses the uplift labels over the settlement labels
    // on screen, on paper and in the closing line.
    return GetDocument()->GetProjectInfo().testDirection == 2;
}

bool CGatherTable::IsKpa() const {
    // A loadUnit of 1 shows the load unit as kPa; any other value shows kN.
    return GetDocument()->GetProjectInfo().loadUnit == 1;
}

void CGatherTable::FillTable() {
    CTarnDoc& doc = *GetDocument();
    // The averages are recalculated first so that the grade settlements read below are current.
    doc.RecalcAverages();
    const CTestData& data = doc.GetTestData();
    const int grades = data.GetGradeCount();
    const int loadGrades = data.GetLoadGradeCount();
    // Puts back the six columns if the count was changed elsewhere.
    if (GetColumnCount() != kColumns) {
        SetColumnCount(kColumns);
    }
    // One row per grade below the heading; with zero grades only the heading row remains.
    SetRowCount(grades + 1);

    // The cumulative minutes are summed in long long, so many long grades cannot overflow the int
    // per-grade times.
    long long totalMinutes = 0;
    double previousTotal = 0.0;
    for (int g = 0; g < grades; ++g) {
        const int minutes = data.GetGradeTime(g);
        totalMinutes += minutes;
        const double settlement = data.GetGradeSettlement(g);
        // The grade step is measured from the previous row's rounded total, not its raw
        // settlement, so each step is taken from the figure the row above shows. The long double
        // cast keeps the subtraction at extended precision before rounding.
        const double total = RoundDisplacement(settlement);
        const double step = RoundDisplacement(static_cast<long double>(settlement) - previousTotal);
        // The rounded total is kept for the next grade's step.
        previousTotal = total;

        // In column order: the grade index counted from 0, the load, the grade minutes, the
        // running minutes, the grade step and the cumulative settlement.
        const std::string texts[kColumns] = {
            StringPrintf("%d", g),
            StringPrintf("%d", data.GetGradeLoad(g)),
            StringPrintf("%d", minutes),
            StringPrintf("%lld", totalMinutes),
            TrimLeft(StringPrintf("%6.2f", step)),
            TrimLeft(StringPrintf("%6.2f", total)),
        };
        // Grades before loadGrades are loading grades and the rest are unloading grades; each kind
        // gets its own text and background colour.
        const bool loading = g < loadGrades;
        for (int col = 0; col < kColumns; ++col) {
            GRID_ITEM item;
            item.row = g + 1;
            item.col = col;
            // The mask limits SetItem to the text, format and the two colours set here.
            item.mask = GIF_TEXT | GIF_FORMAT | GIF_FGCLR | GIF_BKCLR;
            item.text = texts[col];
            item.format = kCellFormat;
            item.fgColor = loading ? m_crLoadingText : m_crUnloadingText;
            item.bkColor = loading ? m_crLoadingBk : m_crUnloadingBk;
            SetItem(&item);
        }
    }
}

bool CGatherTable::DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase) {
    // Only the heading-row cells of the six columns are drawn here; any other cell goes to the
    // base grid.
    if (row != 0 || col < 0 || col >= kColumns) {
        return CMyGrid::DrawFixedCell(dc, row, col, rect, erase);
    }
    // Nothing is painted and false is returned while drawing is suspended or when the cell does
    // not exist.
    if (!GetAllowDraw()) {
        return false;
    }
    const CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    // Saving the DC state lets RestoreDC at the end undo the font, pens, text colour and
    // background mode chosen below.
    const int saved = dc.SaveDC();
    // On paper no background is filled. On screen the cell's own colour wins, and the fixed colour
    // is used only when erase is requested.
    if (!dc.IsPrinting()) {
        if (cell->bkColor != CLR_DEFAULT) {
            dc.FillRect(rect, SolidBrush(cell->bkColor));
        } else if (erase) {
            dc.FillRect(rect, SolidBrush(GetFixedBkColor()));
        }
    }
    dc.SetTextColor(cell->fgColor == CLR_DEFAULT ? GetFixedTextColor() : cell->fgColor);

    // The heading cell in the focus cell's column is drawn with kFocusHeaderWeight. Because this
    // is row 0, the row test matches only when the focus is in the heading row.
    const CCellID focus = GetFocusCell();
    const bool focusLine = focus.row == row || focus.col == col;
    const LogFont* cellFont = GetItemFont(row, col);
    LogFont font = cellFont != nullptr ? *cellFont : GetFont();
    if (focusLine) {
        font.weight = kFocusHeaderWeight;
    }
    dc.SelectObject(font);

    // Columns 2-3 and 4-5 share their upper half: each draws it across the pair.
    const Rect own = rect;
    // innerEdge is the x of the vertical divider between the paired columns; it stays 0 for
    // columns 0 and 1, which never draw a divider.
    int innerEdge = 0;
    // The left member of a pair widens to the right by its partner's width, and the right member
    // widens to the left. Example: column 4 at 300..400 with column 5 100 wide becomes 300..500,
    // and so does column 5 at 400..500.
    if (col == 2 || col == 4) {
        innerEdge = rect.right;
        rect.right += GetColumnWidth(col + 1);
    } else if (col == 3 || col == 5) {
        // The pair's divider is the last pixel of the left column, whichever cell draws it.
        innerEdge = rect.left - 1;
        rect.left -= GetColumnWidth(col - 1);
    }
    // mid splits the widened rectangle into the upper shared label half and the lower per-column
    // half.
    const int mid = rect.top + rect.Height() / 2;

    // Without a focus in this column, the cell gets flat borders, and columns 2-5 also get an
    // etched line across the pair at mid plus the divider below mid. With the focus in this
    // column, one raised edge goes around the widened rectangle and the split lines are left out.
    if (!(IsValid(focus) && focusLine)) {
        if (col >= 2) {
            EtchedLine(dc, {rect.left, mid}, {rect.right, mid});
            EtchedLine(dc, {innerEdge, mid}, {innerEdge, rect.bottom});
        }
        // The highlight on the top and left edges and the shadow on the right and bottom edges
        // give the raised look.
        dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT)});
        dc.MoveTo(rect.right, rect.top);
        dc.LineTo(rect.left, rect.top);
        dc.LineTo(rect.left, rect.bottom);
        dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW)});
        dc.MoveTo(rect.right, rect.top);
        dc.LineTo(rect.right, rect.bottom);
        dc.LineTo(rect.left, rect.bottom);
    } else {
        Rect edge = rect;
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
    }
    // The text area shrinks by a pixel on each side and then moves one pixel right and down.
    rect.DeflateRect(1, 1);
    rect.OffsetRect(1, 1);

    // A transparent background keeps the text from painting over the fill and the etched lines.
    dc.SetBkMode(TRANSPARENT);
    // upper spans the widened pair so a shared label centres across both columns. lower uses the
    // cell's own left and right, so each column gets its own lower label.
    const Rect upper{rect.left, rect.top, rect.right, mid};
    const Rect lower{own.left, mid, own.right, rect.bottom};
    switch (col) {
    case 0:
        // Column 0 has a single label over the full height.
        DrawTextIn(dc, kHeadNumber, rect, kCentredLine);
        break;
    case 1:
        DrawTextIn(dc, kHeadLoad, upper, kCentredLine);
        if (IsKpa()) {
            DrawTextIn(dc, kUnitKpa, lower, kCentredLine);
        } else {
            // The kN unit sits three pixels lower, laid out from the top with word breaks instead
            // of being centred vertically.
            DrawTextIn(dc, kUnitKn, Rect{lower.left, lower.top + 3, lower.right, lower.bottom},
                       DT_CENTER | DT_WORDBREAK);
        }
        break;
    default:
        // Columns 2 and 3 carry the time label, and 4 and 5 the settlement or uplift label. Both
        // cells of a pair draw the same text over the same widened rectangle, so they match
        // whichever one is repainted.
        DrawTextIn(dc, col <= 3 ? kHeadTime : (IsUplift() ? kHeadUplift : kHeadSettlement), upper,
                   kCentredLine);
        // Even columns (2, 4) are labelled as the grade's own values and odd columns (3, 5) as
        // cumulative values.
        DrawTextIn(dc, col % 2 == 0 ? kHeadGrade : kHeadTotal, lower, kCentredLine);
        break;
    }
    dc.RestoreDC(saved);
    return true;
}

// The result is the union of the grade's two settlement cells, columns 4 and 5 of row grade + 1.
// It stays an empty Rect when GetCellRect gives neither cell.
void CGatherTable::GetItemRect(Rect* rect, int grade, int /*reading*/) {
    if (rect == nullptr) {
        return;
    }
    *rect = Rect{};
    bool any = false;
    for (int col = 4; col <= 5; ++col) {
        Rect cell;
        if (!GetCellRect(grade + 1, col, &cell)) {
            continue;
        }
        // The first cell found seeds the union, so the empty starting rectangle never widens it.
        if (!any) {
            *rect = cell;
            any = true;
        } else {
            rect->left = std::min(rect->left, cell.left);
            rect->top = std::min(rect->top, cell.top);
            rect->right = std::max(rect->right, cell.right);
            rect->bottom = std::max(rect->bottom, cell.bottom);
        }
    }
}

// The grade rows plus one for the closing line that PrintRows adds. Example: 8 grades print as 9
// rows; no grades gives 0, so nothing prints.
int CGatherTable::GetPrintRowCount() {
    const int gradeRows = GetRowCount() - GetFixedRowCount();
    return gradeRows <= 0 ? 0 : gradeRows + 1;
}

void CGatherTable::PrintTitle(Dc* dc, CPrintInfo* /*info*/) {
    PrintTableTitle(dc, kGatherTableTitle);
}

// Adds the screen widths of the columns before k and scales the sum from the virtual width to the
// printable width; k = 0 gives 0.
int CGatherTable::PaperColumnEdge(int k) const {
    int sum = 0;
    for (int col = 0; col < k && col < GetColumnCount(); ++col) {
        sum += GetColumnWidth(col);
    }
    return ScaleToPaper(sum, GetPrintableWidth(), GetVirtualWidth());
}

// On paper y runs negative downwards, so the heading spans 0 to -height and half is its middle
// line. Example: height 120 gives half = -60.
void CGatherTable::PrintColumnHeaders(Dc* dc, CPrintInfo* /*info*/) {
    if (dc == nullptr || m_pPageSetup == nullptr) {
        return;
    }
    const int width = GetPrintableWidth();
    const int height = m_pPageSetup->headingHeight;
    const int half = -height / 2;
    int x[kColumns + 1];
    for (int k = 0; k <= kColumns; ++k) {
        x[k] = PaperColumnEdge(k);
    }

    // A hollow brush makes Rectangle draw only the outline; the previous brush is then put back.
    const LogBrush brush = dc->SelectObject(NullBrush());
    dc->Rectangle(0, 0, width, -height);
    dc->SelectObject(brush);
    // Full-height dividers at x1, x2 and x4 close off the number column, the load column and the
    // two pairs. x3 and x5 divide only the lower half, and the middle line runs from x2 to the
    // right edge, so the number and load columns are not split by a line.
    for (const int k : {1, 2, 4}) {
        Line(*dc, x[k], 0, x[k], -height);
    }
    for (const int k : {3, 5}) {
        Line(*dc, x[k], half, x[k], -height);
    }
    Line(*dc, x[2], half, width, half);

    PrintCellText(dc, "序 号", Rect{0, 0, x[1], -height}, kPaperCentred);
    PrintCellText(dc, kHeadLoad, Rect{x[1], 0, x[2], half}, kPaperCentred);
    PrintCellText(dc, IsKpa() ? kUnitKpa : kUnitKn, Rect{x[1], half, x[2], -height}, kPaperCentred);
    PrintCellText(dc, kHeadTime, Rect{x[2], 0, x[4], half}, kPaperCentred);
    PrintCellText(dc, IsUplift() ? kHeadUplift : kHeadSettlement, Rect{x[4], 0, x[6], half},
                  kPaperCentred);
    // The lower labels of columns 2-5 alternate between grade and cumulative, as on screen.
    for (int k = 2; k <= 5; ++k) {
        PrintCellText(dc, k % 2 == 0 ? kHeadGrade : kHeadTotal, Rect{x[k], half, x[k + 1], -height},
                      kPaperCentred);
    }
}

std::array<std::string, 3> CGatherTable::ClosingLineTexts() const {
    const CTarnDoc& doc = *GetDocument();
    const CTestData& data = doc.GetTestData();
    const int grades = data.GetGradeCount();
    const int loadGrades = data.GetLoadGradeCount();
    const double maximum = data.GetGradeSettlement(loadGrades - 1);
    std::array<std::string, 3> texts;
    texts[0] =
        StringPrintf(IsUplift() ? "  最大上拔量: %6.2f mm" : "  最大沉降量: %6.2f mm", maximum);
    if (grades > loadGrades) {
        const double rebound = maximum - data.GetGradeSettlement(grades - 1);
        const double ratio = maximum == 0.0 ? 0.0 : rebound / maximum * 100.0;
        texts[1] = StringPrintf("最大回弹量: %6.2f mm", rebound);
        texts[2] = StringPrintf("回弹率: %5.2f%%", ratio);
    } else {
        texts[1] = "最大回弹量:";
        texts[2] = "回弹率:";
    }
    return texts;
}

void CGatherTable::PrintRows(Dc* dc, CPrintInfo* info, int firstRow) {
    // The base class prints this page's grade rows first; the closing line goes after them only on
    // the page where the grades end.
    CMyGrid::PrintRows(dc, info, firstRow);
    if (dc == nullptr || m_pPageSetup == nullptr || m_nRowsPerPage < 1) {
        return;
    }
    const int gradeRows = GetRowCount() - GetFixedRowCount();
    // onPage is the line position just after the last grade on this page. Example: 12 grades,
    // firstRow 10 and 5 rows per page give 2, so the line goes below the two remaining grades. A
    // negative value or one past the page means another page.
    const int onPage = gradeRows - firstRow;
    if (onPage < 0 || onPage >= m_nRowsPerPage) {
        return;
    }
    const int h = m_pPageSetup->rowHeight;
    const int width = GetPrintableWidth();
    // Row y positions are negative multiples of the row height. Example: h = 50 and onPage = 2
    // give top -100 and bottom -150.
    const int top = -onPage * h;
    const int bottom = -(onPage + 1) * h;
    // Only the left, bottom and right sides are drawn; the top of this line is the bottom of the
    // row above.
    dc->MoveTo(0, top - 1);
    dc->LineTo(0, bottom);
    dc->LineTo(width, bottom);
    dc->LineTo(width, top);

    const std::array<std::string, 3> texts = ClosingLineTexts();
    // Each text gets 38 of every 100 units of width from the left, and the third is clipped at the
    // right edge. Example: width 1000 gives 0-380, 380-760 and 760-1000.
    const int part = ScaleToPaper(38, width, 100);
    for (int i = 0; i < 3; ++i) {
        PrintCellText(dc, texts[static_cast<std::size_t>(i)],
                      Rect{i * part, top, std::min((i + 1) * part, width), bottom},
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

} // namespace kpx
