// The anchor-pile table: cells from the anchor channels' readings, the heading on screen and
// on paper.
#include "tables/mz_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "grid/grid_print_scale.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/print_cell_text.h"
#include "platform/string_format.h"
#include "platform/sys_colors.h"
#include "record/settings_records.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// Builds a read-only grid with one fixed column of grade loads and, for each channel whose use is
// the anchor-pile value, two columns: the change of that channel's displacement over the grade
// (last reading minus first) and its last reading. FillTable gathers the anchor channels and their
// numbers into two parallel vectors, and PairNumber, DrawFixedCell and PrintColumnHeaders read
// them later, so both headers follow the last fill. The screen header is drawn cell by cell with
// raised edges. The paper header is ruled across the printable width, with column edges scaled
// from the screen widths and y running below zero.
constexpr unsigned kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr unsigned kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kPaperCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Bytes 0x81..0xFE open a two-byte GBK character; any other byte stands alone.
bool IsGbkLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

void Line(Dc& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// Text of several lines centred vertically in a part, whichever way y runs: DT_VCENTER
// centres single lines only, so the text is measured first.
void DrawLinesCentred(Dc& dc, std::string_view text, const Rect& part, unsigned format) {
    // The measuring rect starts at zero height so that DT_CALCRECT gives back the text's height;
    // abs keeps it positive where y runs downward. Example: a part from 100 to 160 with text 30
    // high gives an offset of 15 and a rect from 115 to 145; on paper, 0 to -60 gives -15 to -45.
    Rect measure{part.left, part.top, part.right, part.top};
    const int height = std::abs(dc.DrawText(text, &measure, format | DT_CALCRECT));
    const int sign = part.bottom < part.top ? -1 : 1;
    const int offset = std::max(0, (std::abs(part.bottom - part.top) - height) / 2);
    Rect rect{part.left, part.top + sign * offset, part.right, part.top + sign * (offset + height)};
    dc.DrawText(text, &rect, format);
}

void SetHighlightPen(Dc& dc) {
    dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT)});
}

void SetShadowPen(Dc& dc) {
    dc.SelectObject(LogPen{PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW)});
}

} // namespace

std::string AnchorPileNumber(const PROJECT_INFO& project, int channel) {
    // A channel out of range gives an empty number.
    if (channel < 0 || channel >= kChannelCount) {
        return {};
    }
    const std::string_view field = FieldText(project.anchorPileNo[channel]);
    // A lead byte whose second byte lies beyond the field is no character.
    std::size_t length = 0;
    while (length < field.size()) {
        const bool lead = IsGbkLead(static_cast<unsigned char>(field[length]));
        // Example: in a 5-byte field whose fifth byte is a lead byte, the loop stops at length 4,
        // so the cut character is dropped before conversion.
        if (lead && length + 1 >= field.size()) {
            break;
        }
        length += lead ? 2 : 1;
    }
    return GbkToUtf8(field.substr(0, length));
}

CMZTable::CMZTable(const TableContext& context) : CMyGrid(context) {}

bool CMZTable::Create(const Rect& rect, std::string_view title, GridParent* parent, unsigned id,
                      unsigned style) {
    if (!CreateReadOnly(rect, title, parent, id, style)) {
        return false;
    }
    SetRowCount(1);
    SetColumnCount(1);
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
    // The header row holds three lines: the anchor number in its top third, and a two-line label
    // below it.
    SetRowHeight(0, 3 * GetDefaultRowHeight() - 2);
    return true;
}

void CMZTable::FillTable() {
    CTarnDoc& doc = *GetDocument();
    doc.RecalcAverages();
    const PROJECT_INFO& project = doc.GetProjectInfo();
    // Both vectors are rebuilt together, so index k names the same anchor in each; channels no
    // longer in anchor use drop out.
    m_anchorChannels.clear();
    m_anchorNumbers.clear();
    for (int c = 0; c < kChannelCount; ++c) {
        if (project.channelUse[c] == kChannelAnchorPile) {
            m_anchorChannels.push_back(c);
            m_anchorNumbers.push_back(AnchorPileNumber(project, c));
        }
    }
    const int anchors = static_cast<int>(m_anchorChannels.size());
    const CTestData& data = doc.GetTestData();
    const int grades = data.GetGradeCount();
    const int loadGrades = data.GetLoadGradeCount();

    // Example: 2 anchors and 6 grades give 5 columns (loads, then two per anchor) and 7 rows
    // (header, then one per grade).
    SetColumnCount(2 * anchors + 1);
    SetRowCount(grades + 1);
    const int extra = 2 * GetMargin() + 1;
    SetColumnWidth(0, 7 * GetAverageCharWidth() + extra);
    for (int col = 1; col <= 2 * anchors; ++col) {
        SetColumnWidth(col, 8 * GetAverageCharWidth() + extra);
    }

    for (int g = 0; g < grades; ++g) {
        GRID_ITEM item;
        item.row = g + 1;
        item.col = 0;
        item.mask = GIF_TEXT | GIF_FORMAT;
        item.format = kCellFormat;
        item.text = StringPrintf("%d", data.GetGradeLoad(g));
        SetItem(&item);

        const int n = data.GetReadingCount(g);
        // These start zeroed, so a grade with no readings shows 0.00 in both of its cells.
        READING_REC first{};
        READING_REC last{};
        if (n > 0) {
            data.GetReading(first, g, 0);
            data.GetReading(last, g, n - 1);
        }
        // Grades before the load grade count take the loading colours, and the rest take the
        // unloading colours.
        const bool loading = g < loadGrades;
        for (int k = 0; k < anchors; ++k) {
            const int c = m_anchorChannels[static_cast<std::size_t>(k)];
            // Example: a first reading of 1.20 and a last of 3.45 give "   2.25" for the grade and
            // "  3.45" in total.
            const std::string texts[2] = {
                StringPrintf("%7.2f", last.displacement[c] - first.displacement[c]),
                StringPrintf("%6.2f", last.displacement[c]),
            };
            for (int i = 0; i < 2; ++i) {
                GRID_ITEM cell;
                cell.row = g + 1;
                // Anchor k owns columns 2k+1 (the grade) and 2k+2 (the total); row g+1 is grade g.
                cell.col = 2 * k + 1 + i;
                cell.mask = GIF_TEXT | GIF_FORMAT | GIF_FGCLR | GIF_BKCLR;
                cell.format = kCellFormat;
                cell.text = texts[i];
                cell.fgColor = loading ? m_crLoadingText : m_crUnloadingText;
                cell.bkColor = loading ? m_crLoadingBk : m_crUnloadingBk;
                SetItem(&cell);
            }
        }
    }
}

std::string CMZTable::PairNumber(int col) const {
    // Integer division truncates toward zero, so column 0 would also give k = 0; the col >= 1 test
    // keeps the loads column without a number. Column 4 gives k = 1.
    const auto k = static_cast<std::size_t>((col - 1) / 2);
    return col >= 1 && k < m_anchorNumbers.size() ? m_anchorNumbers[k] : std::string();
}

bool CMZTable::DrawFixedCell(Dc& dc, int row, int col, Rect rect, bool erase) {
    // Only the header row is drawn here; the loads column's other cells use the base drawing.
    if (row != 0) {
        return CMyGrid::DrawFixedCell(dc, row, col, rect, erase);
    }
    if (!GetAllowDraw()) {
        return false;
    }
    const CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    const int saved = dc.SaveDC();
    // On paper the cell's background is left unfilled.
    if (!dc.IsPrinting()) {
        dc.FillRect(rect, SolidBrush(GetFixedBkColor()));
    }
    dc.SetTextColor(cell->fgColor == CLR_DEFAULT ? GetFixedTextColor() : cell->fgColor);
    const LogFont* font = GetItemFont(row, col);
    dc.SelectObject(font != nullptr ? *font : GetFont());
    dc.SetBkMode(TRANSPARENT);

    // The corner has raised edges and a diagonal drawn twice, highlight one pixel off the shadow.
    // RestoreDC undoes the pen, font and colour chosen above before the early return.
    if (col == 0) {
        SetHighlightPen(dc);
        Line(dc, rect.right, rect.top, rect.left, rect.top);
        dc.LineTo(rect.left, rect.bottom);
        Line(dc, rect.left, rect.top + 1, rect.right - 1, rect.bottom);
        SetShadowPen(dc);
        Line(dc, rect.right, rect.top, rect.right, rect.bottom);
        dc.LineTo(rect.left, rect.bottom);
        Line(dc, rect.left, rect.top, rect.right, rect.bottom);
        dc.RestoreDC(saved);
        return true;
    }

    // The top third holds the number, and the lower two thirds hold the label.
    const int third = rect.top + rect.Height() / 3;
    const bool firstOfPair = col % 2 == 1;
    SetHighlightPen(dc);
    Line(dc, rect.right, rect.top, rect.left, rect.top);
    if (firstOfPair) {
        dc.LineTo(rect.left, rect.bottom);
    } else {
        SetShadowPen(dc);
        Line(dc, rect.right, rect.top, rect.right, rect.bottom);
    }
    SetShadowPen(dc);
    Line(dc, rect.left, third, rect.right, third);
    SetHighlightPen(dc);
    Line(dc, rect.left, third + 1, rect.right, third + 1);

    const Rect lower{rect.left, third, rect.right, rect.bottom};
    if (firstOfPair) {
        DrawLinesCentred(dc, "本级\n(mm)", lower, DT_CENTER);
    } else {
        DrawLinesCentred(dc, "累计\n(mm)", lower, DT_CENTER | DT_WORDBREAK);
    }

    // The number spans the pair; it never covers the loads' column.
    if (firstOfPair) {
        // Each cell of a pair widens its rect over the other column, so both cells centre the
        // number on the same span. The last column has no neighbour to add.
        if (col + 1 < GetColumnCount()) {
            rect.right += GetColumnWidth(col + 1);
        }
    } else {
        rect.left -= GetColumnWidth(col - 1);
    }
    const int fixedRight = GetFixedColumnWidth();
    // When the pair has scrolled partly under the fixed column, the clip starts at that column's
    // right edge.
    if (rect.left < fixedRight) {
        dc.IntersectClipRect(fixedRight, rect.top, rect.right + 1, rect.bottom + 1);
    }
    Rect upper{rect.left, rect.top, rect.right, third};
    dc.DrawText(PairNumber(col), &upper, kCentredLine);
    dc.RestoreDC(saved);
    return true;
}

void CMZTable::GetItemRect(Rect* rect, int grade, int /*reading*/) {
    if (rect == nullptr) {
        return;
    }
    *rect = Rect{};
    Rect cell;
    // If a cell rect can't be had, its corner stays as reset above.
    if (GetCellRect(grade + 1, 1, &cell)) {
        rect->left = cell.left;
        rect->top = cell.top;
    }
    // The last grade has no next row, and an unseen cell has no useful edge, so the client area's
    // corner is used instead.
    if (GetCellRect(grade + 2, GetColumnCount() - 1, &cell) &&
        IsCellVisible(grade + 2, GetColumnCount() - 1)) {
        rect->right = cell.right;
        rect->bottom = cell.bottom;
    } else {
        const Rect client = GetClientRect();
        rect->right = client.right;
        rect->bottom = client.bottom;
    }
}

int CMZTable::GetPrintRowCount() {
    // One column means the fill found no anchor channel.
    return GetColumnCount() <= 1 ? 0 : CMyGrid::GetPrintRowCount();
}

void CMZTable::PrintTitle(Dc* dc, CPrintInfo* /*info*/) {
    PrintTableTitle(dc, kMZTablePrintedTitle);
}

int CMZTable::PaperColumnEdge(int k) const {
    long long sum = 0;
    // The widths are summed as 64-bit and capped at the int maximum before scaling, so very wide
    // grids can't overflow. PaperColumnEdge(1) is the loads column's width on paper.
    for (int col = 0; col < k && col < GetColumnCount(); ++col) {
        sum += GetColumnWidth(col);
    }
    return ScaleToPaper(static_cast<int>(std::min<long long>(sum, 0x7FFFFFFF)), GetPrintableWidth(),
                        GetVirtualWidth());
}

void CMZTable::PrintColumnHeaders(Dc* dc, CPrintInfo* /*info*/) {
    if (dc == nullptr || m_pPageSetup == nullptr) {
        return;
    }
    const int width = GetPrintableWidth();
    const int height = m_pPageSetup->headingHeight;
    // Paper y runs below zero: the heading spans 0 to -height, and the number band ends one third
    // down.
    const int third = -height / 3;
    const int cols = GetColumnCount();

    // A null brush leaves the frame unfilled; the old brush goes back at once.
    const LogBrush brush = dc->SelectObject(NullBrush());
    dc->Rectangle(0, 0, width, -height);
    dc->SelectObject(brush);
    Line(*dc, 0, third, width, third);
    // The last column's right boundary is the frame.
    for (int k = 0; k + 1 < cols; ++k) {
        const int x = PaperColumnEdge(k + 1);
        // Example: with 5 columns, the edges after columns 0 and 2 run full height, and those
        // after columns 1 and 3 start at the third, so each number spans its pair.
        Line(*dc, x, k % 2 == 0 ? 0 : third, x, -height);
    }

    const int x1 = PaperColumnEdge(1);
    PrintCellText(dc, "锚桩编号", Rect{0, 0, x1, third}, kPaperCentred);
    // A load unit of 1 labels the loads in kPa; any other value labels them in kN.
    const bool kpa = GetDocument()->GetProjectInfo().loadUnit == 1;
    PrintCentredLines(dc, kpa ? "试桩荷载\n(kPa)" : "试桩荷载\n(kN)", Rect{0, third, x1, -height},
                      DT_CENTER);
    // col steps over the first column of each pair: 1 and 3 for two anchors.
    for (int col = 1; col + 1 < cols; col += 2) {
        const int left = PaperColumnEdge(col);
        const int middle = PaperColumnEdge(col + 1);
        const int right = PaperColumnEdge(col + 2);
        PrintCellText(dc, PairNumber(col), Rect{left, 0, right, third}, kPaperCentred);
        PrintCentredLines(dc, "本 级\n(mm)", Rect{left, third, middle, -height}, DT_CENTER);
        PrintCentredLines(dc, "累 计\n(mm)", Rect{middle, third, right, -height}, DT_CENTER);
    }
}

} // namespace kpx
