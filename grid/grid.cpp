// The grid's data model: construction and creation, counts, sizes, items, the font and colours.
#include "grid/grid.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/prompt.h"
#include "platform/sys_colors.h"

namespace kpx {

// Each colour starts from the system colour. The m_crWindowText, m_crWindowColour, m_cr3DFace and
// m_crShadow snapshots let OnSysColorChange tell default colours from colours the caller has set.
CGrid::CGrid(int rows, int cols, int fixedRows, int fixedCols)
    : m_crTextColour(GetSysColor(COLOR_WINDOWTEXT)), m_crTextBkColour(GetSysColor(COLOR_WINDOW)),
      m_crBkColour(GetSysColor(COLOR_BTNSHADOW)),
      m_crFixedTextColour(GetSysColor(COLOR_WINDOWTEXT)),
      m_crFixedBkColour(GetSysColor(COLOR_BTNFACE)), m_crGridColour(GetSysColor(COLOR_3DLIGHT)),
      m_crWindowText(GetSysColor(COLOR_WINDOWTEXT)), m_crWindowColour(GetSysColor(COLOR_WINDOW)),
      m_cr3DFace(GetSysColor(COLOR_BTNFACE)), m_crShadow(GetSysColor(COLOR_BTNSHADOW)),
      m_Logfont(MessageFont()) {
    // The scroll bars report changes through OnScrollBarChanged. The destructor clears the
    // observers again.
    m_horzBar.SetObserver(this);
    m_vertBar.SetObserver(this);
    // Before Create there is no window, so these calls neither measure nor redraw. Rows are set
    // before fixed rows so that the fixed counts fit.
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
}

CGrid::~CGrid() {
    DeleteAllItems();
    // The window pointer is cleared before DestroyWindow, so any grid call made during destruction
    // finds no window and returns early.
    if (GridWindow* window = m_window) {
        m_window = nullptr;
        window->DestroyWindow();
    }
    m_horzBar.SetObserver(nullptr);
    m_vertBar.SetObserver(nullptr);
}

LogFont CGrid::MessageFont() {
    return MakeFont(-12, FW_NORMAL, "宋体", GB2312_CHARSET);
}

bool CGrid::Create(const Rect& rect, std::string_view windowName, GridParent* parent, unsigned id,
                   unsigned style) {
    // A grid whose window already exists cannot be created a second time.
    if (parent == nullptr || m_window != nullptr) {
        return false;
    }
    m_window = parent->CreateGridWindow(*this, rect, windowName, id, style);
    if (m_window == nullptr) {
        return false;
    }
    m_id = id;
    m_windowName = std::string(windowName);
    // SetFont measures the default cell height and width from the new window. The size arrays are
    // refilled after it, so any heights or widths set before Create are replaced by those
    // defaults.
    SetFont(m_Logfont);
    try {
        m_arRowHeights.assign(static_cast<std::size_t>(m_nRows),
                              static_cast<unsigned>(m_nDefCellHeight));
        m_arColWidths.assign(static_cast<std::size_t>(m_nCols),
                             static_cast<unsigned>(m_nDefCellWidth));
    } catch (const std::bad_alloc&) {
        if (m_prompt != nullptr) {
            m_prompt->MessageBox(kGridOutOfMemoryText, {}, MB_OK | MB_ICONEXCLAMATION);
        }
        return false;
    }
    ResetScrollBars();
    return true;
}

Rect CGrid::GetClientRect() const {
    return m_window != nullptr ? m_window->GetClientRect() : Rect{};
}

void CGrid::InvalidateAll() {
    if (m_window != nullptr && m_bAllowDraw) {
        m_window->Invalidate(nullptr);
    }
}

void CGrid::OnScrollBarChanged(const SheetScrollBar& bar) {
    if (m_window != nullptr) {
        m_window->OnScrollBarChanged(&bar == &m_vertBar ? SB_VERT : SB_HORZ, bar);
    }
}

// --- counts ---

bool CGrid::SetRowCount(int rows) {
    // A negative count becomes 0. An unchanged count returns at once, without redrawing.
    rows = std::max(rows, 0);
    if (rows == m_nRows) {
        return true;
    }
    // Fixed rows never outnumber rows: shrinking below them lowers the fixed count as well.
    if (rows < m_nFixedRows) {
        m_nFixedRows = rows;
    }
    if (m_idCurrentCell.row >= rows) {
        SetFocusCell(-1, -1);
    }
    const int oldRows = m_nRows;
    // When shrinking from 5 rows to 3, EmptyRows(3, 5) clears the state of rows 3 and 4 before
    // resize drops them. When growing, first is at least last, so the call does nothing.
    EmptyRows(rows, oldRows);
    m_nRows = rows;
    m_RowData.resize(static_cast<std::size_t>(rows));
    m_arRowHeights.resize(static_cast<std::size_t>(rows));
    // New rows take the default height. In on-demand mode their cells wait for the first GetCell.
    for (int row = oldRows; row < rows; ++row) {
        m_arRowHeights[static_cast<std::size_t>(row)] = static_cast<unsigned>(m_nDefCellHeight);
        if (!m_bRowsOnDemand) {
            MakeRowCells(row);
        }
    }
    if (m_window != nullptr && m_bAllowDraw) {
        ResetScrollBars();
        InvalidateAll();
    }
    return true;
}

bool CGrid::SetColumnCount(int cols) {
    cols = std::max(cols, 0);
    if (cols == m_nCols) {
        return true;
    }
    if (cols < m_nFixedCols) {
        m_nFixedCols = cols;
    }
    if (m_idCurrentCell.col >= cols) {
        SetFocusCell(-1, -1);
    }
    const int oldCols = m_nCols;
    // MadeCell empties only cells that exist, so removing columns never builds unmade rows.
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = cols; col < oldCols; ++col) {
            if (CGridCell* cell = MadeCell(row, col)) {
                EmptyCell(cell, row, col);
            }
        }
    }
    // The count is updated before CreateCell runs, because CreateCell copies a format only for
    // columns below m_nCols.
    m_nCols = cols;
    m_arColWidths.resize(static_cast<std::size_t>(cols));
    for (int col = oldCols; col < cols; ++col) {
        m_arColWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(m_nDefCellWidth);
    }
    for (int row = 0; row < m_nRows; ++row) {
        auto& cells = m_RowData[static_cast<std::size_t>(row)];
        if (cells.empty() && m_bRowsOnDemand) {
            continue; // an unmade row gets its columns when it is made
        }
        const int had = static_cast<int>(cells.size());
        cells.resize(static_cast<std::size_t>(cols));
        for (int col = had; col < cols; ++col) {
            cells[static_cast<std::size_t>(col)] = CreateCell(row, col);
        }
    }
    if (m_window != nullptr && m_bAllowDraw) {
        ResetScrollBars();
        InvalidateAll();
    }
    return true;
}

bool CGrid::SetFixedRowCount(int fixedRows) {
    fixedRows = std::max(fixedRows, 0);
    if (fixedRows > m_nRows) {
        SetRowCount(fixedRows);
    }
    // Fixed rows cannot hold the focus. A focus in them, or no focus at all, is cleared.
    if (m_idCurrentCell.row < fixedRows) {
        SetFocusCell(-1, -1);
    }
    m_nFixedRows = fixedRows;
    InvalidateAll();
    return true;
}

bool CGrid::SetFixedColumnCount(int fixedCols) {
    fixedCols = std::max(fixedCols, 0);
    if (fixedCols > m_nCols) {
        SetColumnCount(fixedCols);
    }
    if (m_idCurrentCell.col < fixedCols) {
        SetFocusCell(-1, -1);
    }
    m_nFixedCols = fixedCols;
    InvalidateAll();
    return true;
}

// --- sizes ---

int CGrid::GetRowHeight(int row) const {
    if (row < 0 || row >= m_nRows) {
        return -1;
    }
    return static_cast<int>(m_arRowHeights[static_cast<std::size_t>(row)]);
}

int CGrid::GetColumnWidth(int col) const {
    if (col < 0 || col >= m_nCols) {
        return -1;
    }
    return static_cast<int>(m_arColWidths[static_cast<std::size_t>(col)]);
}

bool CGrid::SetRowHeight(int row, int height) {
    if (row < 0 || row >= m_nRows || height < 0) {
        return false;
    }
    m_arRowHeights[static_cast<std::size_t>(row)] = static_cast<unsigned>(height);
    return true;
}

bool CGrid::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= m_nCols || width < 0) {
        return false;
    }
    m_arColWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(width);
    return true;
}

int CGrid::GetFixedRowHeight() const {
    int height = 0;
    // Sums the heights of the fixed rows. The fixed count never exceeds the row count, so
    // GetRowHeight never adds its -1 here.
    for (int row = 0; row < m_nFixedRows; ++row) {
        height += GetRowHeight(row);
    }
    return height;
}

int CGrid::GetFixedColumnWidth() const {
    int width = 0;
    for (int col = 0; col < m_nFixedCols; ++col) {
        width += GetColumnWidth(col);
    }
    return width;
}

int CGrid::GetVirtualWidth() const {
    int width = 0;
    // Sums every column, fixed ones included. Widths of 30, 89 and 89 give 208.
    for (unsigned w : m_arColWidths) {
        width += static_cast<int>(w);
    }
    return width;
}

int CGrid::GetVirtualHeight() const {
    int height = 0;
    for (unsigned h : m_arRowHeights) {
        height += static_cast<int>(h);
    }
    return height;
}

// --- font and colours ---

bool CGrid::SetFont(const LogFont& font) {
    m_Logfont = font;
    // Per-cell fonts on cells that already exist are overwritten. Cells made later read m_Logfont
    // in CreateCell.
    for (auto& cells : m_RowData) {
        for (auto& cell : cells) {
            cell->font = font; // unmade rows take the grid font when they are made
        }
    }
    std::unique_ptr<Dc> dc = m_window != nullptr ? m_window->CreateMeasureDc() : nullptr;
    // Without a window, the font is stored but the default sizes keep their old values.
    if (!dc) {
        return false;
    }
    dc->SelectObject(m_Logfont);
    TextMetric tm;
    if (!dc->GetTextMetrics(&tm)) {
        return false;
    }
    m_nAvgCharWidth = tm.aveCharWidth;
    m_nMargin = 2;
    // With a text height of 16, external leading 0 and average width 7, the default cell is 21
    // high and 12 × 7 + 5 = 89 wide.
    m_nDefCellHeight = tm.height + tm.externalLeading + 5;
    m_nDefCellWidth = 12 * tm.aveCharWidth + 5;
    InvalidateAll();
    return true;
}

void CGrid::OnSysColorChange() {
    // A colour still equal to the previous system snapshot follows the new system colour, and a
    // colour the caller has set stays. The snapshots are refreshed only after all comparisons.
    if (m_crTextColour == m_crWindowText) {
        m_crTextColour = GetSysColor(COLOR_WINDOWTEXT);
    }
    if (m_crTextBkColour == m_crWindowColour) {
        m_crTextBkColour = GetSysColor(COLOR_WINDOW);
    }
    if (m_crBkColour == m_crShadow) {
        m_crBkColour = GetSysColor(COLOR_BTNSHADOW);
    }
    if (m_crFixedTextColour == m_crWindowText) {
        m_crFixedTextColour = GetSysColor(COLOR_WINDOWTEXT);
    }
    if (m_crFixedBkColour == m_cr3DFace) {
        m_crFixedBkColour = GetSysColor(COLOR_BTNFACE);
    }
    m_crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = GetSysColor(COLOR_WINDOW);
    m_cr3DFace = GetSysColor(COLOR_BTNFACE);
    m_crShadow = GetSysColor(COLOR_BTNSHADOW);
}

// --- items and cells ---

bool CGrid::IsValid(int row, int col) const {
    return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols;
}

// A range is valid when it is non-empty, correctly ordered and lies inside the counts; it may
// include fixed cells.
bool CGrid::IsValid(const CCellRange& r) const {
    return r.minRow >= 0 && r.minCol >= 0 && r.maxRow >= 0 && r.maxCol >= 0 && r.maxRow < m_nRows &&
           r.maxCol < m_nCols && r.minRow <= r.maxRow && r.minCol <= r.maxCol;
}

// Reading creates the cells of an unmade row. Every getter that goes through here therefore builds
// rows, unlike MadeCell.
CGridCell* CGrid::GetCell(int row, int col) const {
    if (!IsValid(row, col)) {
        return nullptr;
    }
    auto& cells = m_RowData[static_cast<std::size_t>(row)];
    if (cells.empty()) {
        // Making cells changes no state a caller can see: an unmade cell reads as a new one.
        const_cast<CGrid*>(this)->MakeRowCells(row);
    }
    return cells[static_cast<std::size_t>(col)].get();
}

CGridCell* CGrid::MadeCell(int row, int col) const {
    if (!IsValid(row, col)) {
        return nullptr;
    }
    const auto& cells = m_RowData[static_cast<std::size_t>(row)];
    return cells.empty() ? nullptr : cells[static_cast<std::size_t>(col)].get();
}

bool CGrid::RowCellsMade(int row) const {
    return row >= 0 && row < m_nRows && !m_RowData[static_cast<std::size_t>(row)].empty();
}

void CGrid::MakeRowCells(int row) {
    auto& cells = m_RowData[static_cast<std::size_t>(row)];
    cells.resize(static_cast<std::size_t>(m_nCols));
    for (int col = 0; col < m_nCols; ++col) {
        cells[static_cast<std::size_t>(col)] = CreateCell(row, col);
    }
    // OnRowCellsMade runs only in on-demand mode, and only when the row has at least one column.
    if (m_bRowsOnDemand && m_nCols > 0) {
        OnRowCellsMade(row);
    }
}

void CGrid::ReleaseRowCells(int row) {
    // Outside on-demand mode, rows are never released. A released row comes back as new cells, so
    // its text and formats are lost.
    if (!m_bRowsOnDemand || !RowCellsMade(row)) {
        return;
    }
    EmptyRows(row, row + 1);
}

void CGrid::EmptyRows(int first, int last) {
    for (int row = first; row < last; ++row) {
        auto& cells = m_RowData[static_cast<std::size_t>(row)];
        if (cells.empty()) {
            continue;
        }
        for (int col = 0; col < m_nCols; ++col) {
            EmptyCell(cells[static_cast<std::size_t>(col)].get(), row, col);
        }
        // EmptyCell may read the row again; drop it only after.
        std::vector<std::unique_ptr<CGridCell>>().swap(m_RowData[static_cast<std::size_t>(row)]);
    }
}

bool CGrid::SetItem(const GRID_ITEM* item) {
    if (item == nullptr) {
        return false;
    }
    CGridCell* cell = GetCell(item->row, item->col);
    if (cell == nullptr) {
        return false;
    }
    // Only the low 8 bits of the mask count. State set here goes straight to the cell; only
    // SetItemState keeps m_SelectedCellMap in step.
    const unsigned mask = item->mask & 0xFFu;
    if (mask & GIF_TEXT) {
        cell->text = item->text;
    }
    if (mask & GIF_PARAM) {
        cell->param = item->param;
    }
    if (mask & GIF_IMAGE) {
        cell->image = item->image;
    }
    if (mask & GIF_STATE) {
        cell->state = item->state;
    }
    if (mask & GIF_FORMAT) {
        cell->format = item->format;
    }
    if (mask & GIF_BKCLR) {
        cell->bkColor = item->bkColor;
    }
    if (mask & GIF_FGCLR) {
        cell->fgColor = item->fgColor;
    }
    if (mask & GIF_FONT) {
        cell->font = item->font;
    }
    return true;
}

bool CGrid::GetItem(GRID_ITEM* item) const {
    if (item == nullptr) {
        return false;
    }
    const CGridCell* cell = GetCell(item->row, item->col);
    if (cell == nullptr) {
        return false;
    }
    const unsigned mask = item->mask & 0xFFu;
    if (mask & GIF_TEXT) {
        // Text is read through GetItemText, so it comes out as a copy of the cell's text.
        item->text = GetItemText(item->row, item->col);
    }
    if (mask & GIF_PARAM) {
        item->param = cell->param;
    }
    if (mask & GIF_IMAGE) {
        item->image = cell->image;
    }
    if (mask & GIF_STATE) {
        item->state = cell->state;
    }
    if (mask & GIF_FORMAT) {
        item->format = cell->format;
    }
    if (mask & GIF_BKCLR) {
        item->bkColor = cell->bkColor;
    }
    if (mask & GIF_FGCLR) {
        item->fgColor = cell->fgColor;
    }
    if (mask & GIF_FONT) {
        item->font = cell->font;
    }
    return true;
}

std::string CGrid::GetItemText(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->text : std::string();
}

bool CGrid::SetItemText(int row, int col, std::string_view text) {
    CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    cell->text.assign(text);
    return true;
}

bool CGrid::SetItemText(int row, int col, const char* text) {
    // A null pointer sets empty text.
    return SetItemText(row, col, text != nullptr ? std::string_view(text) : std::string_view());
}

unsigned CGrid::GetItemState(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->state : 0u;
}

bool CGrid::SetItemState(int row, int col, unsigned state) {
    CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    // m_SelectedCellMap changes only when the selected bit flips. For cell (3, 2), the key is
    // 0x00020003.
    const bool was = (cell->state & GIS_SELECTED) != 0;
    const bool now = (state & GIS_SELECTED) != 0;
    if (was && !now) {
        m_SelectedCellMap.erase(CellKey(row, col));
    } else if (!was && now) {
        m_SelectedCellMap[CellKey(row, col)] = CCellID(row, col);
    }
    cell->state = state;
    return true;
}

unsigned CGrid::GetItemFormat(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->format : 0u;
}

bool CGrid::SetItemBkColour(int row, int col, COLORREF colour) {
    CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    cell->bkColor = colour;
    return true;
}

bool CGrid::SetItemFgColour(int row, int col, COLORREF colour) {
    CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) {
        return false;
    }
    cell->fgColor = colour;
    return true;
}

bool CGrid::SetItemFont(int row, int col, const LogFont* font) {
    CGridCell* cell = GetCell(row, col);
    if (cell == nullptr || font == nullptr) {
        return false;
    }
    cell->font = *font;
    return true;
}

const LogFont* CGrid::GetItemFont(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell != nullptr ? &cell->font : nullptr;
}

bool CGrid::IsCellEditable(int row, int col) const {
    // Both the grid-wide flag and the cell's read-only bit must allow the edit.
    return m_bEditable && (GetItemState(row, col) & GIS_READONLY) == 0;
}

std::unique_ptr<CGridCell> CGrid::CreateCell(int row, int col) {
    auto cell = std::make_unique<CGridCell>();
    // A format set on one row flows down to the rows added later; column 0 keeps its own.
    if (row > 0 && col > 0 && col < m_nCols) {
        if (const CGridCell* above = MadeCell(row - 1, col)) {
            cell->format = above->format;
        }
    }
    cell->font = m_Logfont;
    return cell;
}

void CGrid::EmptyCell(CGridCell* cell, int row, int col) {
    // The state goes through SetItemState so that a selected cell also leaves the selection map.
    // Colours, format and font stay on the cell.
    SetItemState(row, col, 0);
    if (cell != nullptr) {
        cell->text.clear();
    }
}

bool CGrid::DeleteAllItems() {
    m_SelectedCellMap.clear();
    m_PrevSelectedCellMap.clear();
    m_idCurrentCell = CCellID();
    m_SelectionStartCell = CCellID();
    m_LeftClickDownCell = CCellID();
    m_arRowHeights.clear();
    m_arColWidths.clear();
    // EmptyRows runs while m_nRows still holds the old count. The counts are zeroed only after it.
    EmptyRows(0, m_nRows);
    m_RowData.clear();
    m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
    ResetScrollBars();
    return true;
}

// Both arguments are ignored and nothing is drawn.
void CGrid::PrintPage(Dc* /*dc*/, CPrintInfo* /*info*/) {}

} // namespace kpx
