// The table base: context, cell states, the edit filter, the shared horizontal bar, item
// invalidation and the tools popup.
#include "tables/my_grid.h"

#include <algorithm>
#include <cmath>

#include "grid/sheets_with_bar.h"
#include "platform/command_ids.h"
#include "platform/data_exchange.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"

namespace kpx {

CMyGrid::CMyGrid(const TableContext& context) : CGrid(0, 0, 0, 0), m_context(context) {
    // Every slot of the print order starts as the last channel, the same value GetPrintChannel
    // returns for an index out of range, until ArrangeChannelColumns writes the real order.
    std::fill(std::begin(m_nPrintChannelOrder), std::end(m_nPrintChannelOrder), kChannelCount - 1);
    // The out-of-memory box of Create goes where the table's other boxes go.
    SetPrompt(&GetPrompt());
    // Binds the table commands and their update handlers to this object before the window exists.
    BuildCommands();
}

CMyGrid::~CMyGrid() = default;

Prompt& CMyGrid::GetPrompt() const {
    return m_context.prompt != nullptr ? *m_context.prompt : m_context.doc.GetPrompt();
}

Frame& CMyGrid::GetFrame() const {
    return m_context.frame != nullptr ? *m_context.frame : m_context.doc.GetFrame();
}

bool CMyGrid::CreateReadOnly(const Rect& rect, std::string_view title, GridParent* parent,
                             unsigned id, unsigned style) {
    // A failed Create leaves editing as it was and reports false to the caller.
    if (!Create(rect, title, parent, id, style)) {
        return false;
    }
    SetEditable(false);
    return true;
}

// --- cell states ---

bool CMyGrid::IsDetailTable() const {
    // Detail tables are recognised by their control id; derived tables can override this, as
    // CLoadTable overrides HasZeroGradeColumn instead of relying on the id.
    return GetDlgCtrlID() == IDC_LOAD_DETAIL_TABLE || GetDlgCtrlID() == IDC_UNLOAD_DETAIL_TABLE;
}

bool CMyGrid::HasZeroGradeColumn() const {
    return GetDlgCtrlID() == IDC_LOAD_DETAIL_TABLE;
}

int CMyGrid::GradeOfColumn(int col) const {
    // Column 0 is the time column and holds no grade; column c shows ColumnGrades()[c - 1].
    // Example: grades {0, 1, 2}, column 3 gives grade 2 and column 4 gives -1.
    if (col < 1) {
        return -1;
    }
    // The list is rebuilt from the derived table on every call, so it follows the document as it
    // is now.
    const std::vector<int> grades = ColumnGrades();
    const auto index = static_cast<std::size_t>(col - 1);
    return index < grades.size() ? grades[index] : -1;
}

int CMyGrid::ClassifyCell(int row, int col) const {
    // Non-detail tables, a negative row (no cell) and column 0 all give state 1.
    if (!IsDetailTable() || row < 0 || col <= 0) {
        return kCellTimeColumn;
    }
    // In the loading table column 1 is the zero-load grade whatever its readings: row 1 is its
    // initial reading (state 4), and any other row, the load row 0 included, is state 3.
    if (col == 1 && HasZeroGradeColumn()) {
        return row == 1 ? kCellZeroGradeFirst : kCellZeroGradeRow;
    }
    const int grade = GradeOfColumn(col);
    // A column without a grade counts as having no readings. Row 1 is state 5 regardless of n, and
    // row 0, the load, always falls to state 2. Example: n = 3, rows 2 and 3 are state 6 and row 4
    // is state 2.
    const int n = grade >= 0 ? m_context.doc.GetTestData().GetReadingCount(grade) : 0;
    if (row == 1) {
        return kCellFirstReading;
    }
    if (row >= 2 && row <= n) {
        return kCellReading;
    }
    return kCellNoReading;
}

int CMyGrid::UpdateCellState(int row, int col) {
    // A negative row or column clears the acting cell, so ActingTarget then refuses every cell
    // command.
    m_actingCell = (row >= 0 && col >= 0) ? CCellID(row, col) : CCellID();
    // The stored state serves GetCellState; commands check the cell again against the document
    // through ActingTarget before acting.
    m_nCellState = ClassifyCell(row, col);
    return m_nCellState;
}

// --- overrides of CGrid ---

void CMyGrid::OnInsertKey() {
    // Insert works on the focus cell: its state is refreshed from the document first, then the
    // command runs as if chosen from the context menu on that cell.
    if (!IsDetailTable() || !IsValid(m_idCurrentCell)) {
        return;
    }
    const int state = UpdateCellState(m_idCurrentCell.row, m_idCurrentCell.col);
    if (state == kCellFirstReading || state == kCellReading) {
        m_LeftClickDownCell = m_idCurrentCell;
        OnCommand(ID_INSERT_READING);
    }
}

void CMyGrid::OnDeleteKey() {
    if (!IsDetailTable() || !IsValid(m_idCurrentCell)) {
        return;
    }
    // Delete acts only on a grade's own reading (state 6); row 1, the copied reading, is never
    // deleted this way.
    if (UpdateCellState(m_idCurrentCell.row, m_idCurrentCell.col) == kCellReading) {
        m_LeftClickDownCell = m_idCurrentCell;
        OnCommand(ID_DELETE_READING);
    }
}

void CMyGrid::OnContextMenu(Point screen) {
    if (!IsDetailTable()) {
        return;
    }
    if (screen == Point{-1, -1}) {
        // Asked for by the keyboard: the menu acts on the focus cell.
        UpdateCellState(m_idCurrentCell.row, m_idCurrentCell.col);
        CGrid::OnContextMenu(screen);
        return;
    }
    GridWindow* window = Window();
    // Without a window the screen point is used as it stands.
    const Point point = window != nullptr ? window->ScreenToClient(screen) : screen;
    m_LeftClickDownPoint = point;
    // The menu's cell is the one under the pointer; a point on no cell shows no menu.
    m_LeftClickDownCell = GetCellFromPt(point, true);
    if (!IsValid(m_LeftClickDownCell)) {
        return;
    }
    const CCellID cell = m_LeftClickDownCell;
    // The mouse mode is cleared before and after the simulated left click, so no drag or selection
    // is in progress when the menu opens.
    m_MouseMode = MOUSE_NOTHING;
    // Fixed header cells get no simulated click, so the focus stays where it was, but they are
    // still classified for the menu.
    if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) {
        // As a left click, so the focus moves there; the right button never releases the
        // capture that the click takes.
        const bool hadCapture = window != nullptr && window->HasCapture();
        OnLButtonDown(0, point);
        m_MouseMode = MOUSE_NOTHING;
        if (window != nullptr && !hadCapture && window->HasCapture()) {
            window->ReleaseCapture();
        }
    }
    // Classified after the click, which may have moved the focus and reclassified the new focus
    // cell through SetFocusCell.
    UpdateCellState(cell.row, cell.col);
    CGrid::OnContextMenu(screen);
}

CCellID CMyGrid::SetFocusCell(CCellID cell) {
    // Every focus change reclassifies the new focus cell so menu updates see its state; losing the
    // focus gives state 1 and clears the acting cell.
    const CCellID old = CGrid::SetFocusCell(cell);
    if (IsValid(m_idCurrentCell)) {
        UpdateCellState(m_idCurrentCell.row, m_idCurrentCell.col);
    } else {
        UpdateCellState(-1, -1);
    }
    return old;
}

bool CMyGrid::OnEditCell(int row, int col, unsigned key) {
    // Any other key, a letter or Enter for example, leaves the cell closed and reports false.
    const bool opens = (key >= '0' && key <= '9') || key == '-' || key == '.' || key == VK_LBUTTON;
    if (!opens) {
        return false;
    }
    return CGrid::OnEditCell(row, col, key);
}

void CMyGrid::CreateInPlaceEditControl(const Rect& rect, unsigned style, unsigned id, int row,
                                       int col, const std::string& text, unsigned key) {
    // Remembers where the editor opened and with what text, so TypedNumber can tell an untouched
    // close from an edit.
    m_editCell = CCellID(row, col);
    m_editStartText = text;
    CGrid::CreateInPlaceEditControl(rect, style, id, row, col, text, key);
}

std::optional<double> CMyGrid::TypedNumber(int row, int col, const std::string& text) {
    // The remembered cell and text are cleared on every call, so only the first call after an edit
    // can see the text as unchanged.
    const bool started = m_editCell == CCellID(row, col);
    const bool unchanged = started && text == m_editStartText;
    m_editCell = CCellID();
    m_editStartText.clear();
    // Example: opened on "12.5" and closed on "12.5" gives nothing; closed on "12.50" parses to
    // 12.5, since only the texts are compared.
    if (unchanged) {
        return std::nullopt;
    }
    const FieldResult<double> parsed = ParseDoubleField(text);
    // Infinite and NaN results are refused like text that is no number.
    if (!parsed.ok() || !std::isfinite(*parsed.value)) {
        GetPrompt().MessageBox(kMsgEnterNumber, {}, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    return parsed.value;
}

// --- the shared horizontal bar ---

SheetScrollBar* CMyGrid::SharedBar() const {
    return m_context.sheet != nullptr ? m_context.sheet->GetScrollBar() : nullptr;
}

bool CMyGrid::IsActiveSheet() const {
    // With no sheet or no sheet window set, the table counts as active and drives the shared bar
    // itself.
    return m_sheetSelf == nullptr || m_context.sheet == nullptr ||
           m_context.sheet->GetActiveSheet() == m_sheetSelf;
}

bool CMyGrid::NeedHScroll() const {
    return GetClientRect().Width() < GetVirtualWidth();
}

void CMyGrid::UpdateScrollBars() {
    if (SharedBar() == nullptr) {
        CGrid::UpdateScrollBars();
        return;
    }
    // Whether a bar is needed is read before the ranges are reset; only the active sheet shows or
    // hides the shared bar, so a table not in view leaves it alone.
    const bool need = NeedHScroll();
    ResetScrollBars();
    if (IsActiveSheet()) {
        m_context.sheet->ShowScrollBar(need);
    }
}

void CMyGrid::ResetScrollBars() {
    SheetScrollBar* shared = SharedBar();
    if (shared == nullptr) {
        CGrid::ResetScrollBars();
        return;
    }
    // Nothing is computed while drawing is off or before the window exists.
    if (!m_bAllowDraw || !IsWindow()) {
        return;
    }
    const Rect client = GetClientRect();
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    Rect scrollable = client;
    scrollable.left += fixedWidth;
    scrollable.top += fixedHeight;
    // When the fixed rows and columns fill the client area or no non-fixed cell is unobstructed,
    // the previous ranges are kept.
    if (scrollable.IsRectEmpty() || !IsValid(GetUnobstructedNonFixedCellRange())) {
        return;
    }
    const int scrollHeight = GetVirtualHeight() - fixedHeight;
    const int scrollWidth = GetVirtualWidth() - fixedWidth;
    const int pageHeight = client.Height() - fixedHeight;
    const int pageWidth = client.Width() - fixedWidth;
    // A range is set only when the content is longer than the page. Example: virtual height 500,
    // fixed 20, client 300: scroll height 480 against a page of 280 gives a maximum of 479; a page
    // of 480 or more gives 0.
    m_nVScrollMax = pageHeight < scrollHeight ? scrollHeight - 1 : 0;
    m_nHScrollMax = pageWidth < scrollWidth ? scrollWidth - 1 : 0;

    SheetScrollBar& vert = ScrollBar(SB_VERT);
    vert.SetScrollRange(0, m_nVScrollMax, false);
    // The table's own window shows no horizontal bar.
    ScrollBar(SB_HORZ).SetScrollRange(0, 0, false);
    ScrollInfo page;
    page.mask = SIF_PAGE;
    page.page = static_cast<unsigned>(pageHeight);
    vert.SetScrollInfo(page, true);

    if (IsActiveSheet()) {
        shared->SetScrollRange(0, m_nHScrollMax, false);
        page.page = static_cast<unsigned>(pageWidth);
        shared->SetScrollInfo(page, true);
        // The bar takes this table's position back, whichever table had it before.
        shared->SetScrollPos(m_nHScrollPos, true);
        // The bar may clamp the position, so the stored copy is read back from it.
        m_nHScrollPos = shared->GetScrollPos();
    } else {
        // An inactive table clamps its own position to the last start at which a page still fits.
        // Example: maximum 999 and page width 400 give a limit of 600.
        const int limit = m_nHScrollMax > 0 ? std::max(0, m_nHScrollMax - (pageWidth - 1)) : 0;
        m_nHScrollPos = std::clamp(m_nHScrollPos, 0, limit);
    }
}

int CMyGrid::GetScrollPos32(int bar, bool track) const {
    SheetScrollBar* shared = SharedBar();
    if (bar != SB_HORZ || shared == nullptr) {
        return CGrid::GetScrollPos32(bar, track);
    }
    // An inactive table reports its own position, not the bar's, which belongs to the active
    // table.
    if (!IsActiveSheet()) {
        return m_nHScrollPos;
    }
    ScrollInfo info;
    // A failed query reads as position 0.
    if (!shared->GetScrollInfo(&info, track ? SIF_TRACKPOS : SIF_POS)) {
        return 0;
    }
    return track ? info.trackPos : info.pos;
}

bool CMyGrid::SetScrollPos32(int bar, int pos, bool redraw) {
    SheetScrollBar* shared = SharedBar();
    if (bar != SB_HORZ || shared == nullptr) {
        return CGrid::SetScrollPos32(bar, pos, redraw);
    }
    if (IsActiveSheet()) {
        ScrollInfo info;
        info.mask = SIF_POS;
        info.pos = pos;
        // The value kept is the one SetScrollInfo returns, so the table remembers the bar's own
        // position.
        m_nHScrollPos = shared->SetScrollInfo(info, redraw);
    } else {
        const int pageWidth = GetClientRect().Width() - GetFixedColumnWidth();
        const int limit = m_nHScrollMax > 0 ? std::max(0, m_nHScrollMax - (pageWidth - 1)) : 0;
        m_nHScrollPos = std::clamp(pos, 0, limit);
    }
    return true;
}

// --- items, the tools popup, drawing ---

void CMyGrid::InvalidateItem(std::uint32_t packed) {
    Rect rect;
    // The high 16 bits are the grade and the low 16 the reading: 0x00030002 is grade 3, reading 2,
    // and 0x0003FFFF the whole of grade 3.
    GetItemRect(&rect, static_cast<int>(packed >> 16), static_cast<int>(packed & 0xFFFFu));
    // The base GetItemRect gives an empty rectangle, so tables that do not override it invalidate
    // nothing here.
    if (Window() == nullptr || !GetAllowDraw() || rect.IsRectNull()) {
        return;
    }
    // Cell rectangles include their last pixel.
    rect.right += 1;
    rect.bottom += 1;
    Window()->Invalidate(&rect);
}

void CMyGrid::GetItemRect(Rect* rect, int /*grade*/, int /*reading*/) {
    if (rect != nullptr) {
        *rect = Rect{};
    }
}

void CMyGrid::ShowTableMenu(bool show) {
    GetFrame().ShowPaneMenu(IDR_TABLE_TOOLS, show);
}

void CMyGrid::DrawFilled(Dc& dc) {
    // The table is refilled from the document before the ranges are set, so the bars match the
    // rows just filled.
    FillTable();
    UpdateScrollBars();
    CGrid::OnDraw(dc);
}

void CMyGrid::DrawFilledWithRowLines(Dc& dc, int mergedCol, const std::function<int(int)>& startX) {
    FillTable();
    UpdateScrollBars();
    DrawWithRowLines(dc, mergedCol, startX);
}

void CMyGrid::DrawWithRowLines(Dc& dc, int mergedCol, const std::function<int(int)>& startX) {
    const int mode = GetGridLines();
    // Horizontal lines are left out of the grid's own pass and drawn afterwards, so they can start
    // past the merged cells; the mode is restored right after.
    SetGridLines(mode == GVL_BOTH || mode == GVL_VERT ? GVL_VERT : GVL_NONE);
    CGrid::OnDraw(dc);
    SetGridLines(mode);
    if (mode != GVL_HORZ && mode != GVL_BOTH) {
        return;
    }
    Rect area;
    const CCellRange visible = GetVisibleNonFixedCellRange(&area);
    const CCellID topLeft = GetTopleftNonFixedCell();
    if (!IsValid(topLeft)) {
        return;
    }
    const int saved = dc.SaveDC();
    dc.SelectObject(LogPen{PS_SOLID, 0, GetGridColor()});
    // startX is used only while the merged column is the leftmost non-fixed column in view;
    // otherwise lines start at the fixed columns' right edge.
    const bool mergedShown = topLeft.col == mergedCol;
    // y adds up row heights from the bottom of the fixed rows, and each line goes on its row's
    // last pixel. Example: fixed height 20 and a row of 18 put the first line at y = 37.
    int y = GetFixedRowHeight();
    for (int row = topLeft.row; row <= visible.maxRow; ++row) {
        y += GetRowHeight(row);
        const int x = mergedShown ? startX(row) : GetFixedColumnWidth();
        dc.MoveTo(x, y - 1);
        dc.LineTo(area.right, y - 1);
    }
    dc.RestoreDC(saved);
}

} // namespace kpx
