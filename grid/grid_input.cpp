// The grid's input: mouse modes, the focus cell, keyboard navigation, typing, the (switched-off)
// selection and the context menu.
#include <algorithm>
#include <vector>

#include "grid/grid.h"
#include "grid/grid_keys.h"

namespace kpx {

bool CGrid::KeyHeld(unsigned vk) const {
    return m_window != nullptr && m_window->IsKeyDown(vk);
}

// --- mouse ---

void CGrid::OnLButtonDown(unsigned flags, Point point) {
    // A press whose release never came (let go outside, capture lost) must not leave its
    // mode behind: mode 10 would keep typing from opening the editor.
    m_MouseMode = MOUSE_NOTHING;
    m_LeftClickDownPoint = point;
    // Passing true lets a press on a header yield that header cell. A point beyond the last row or
    // column gives an invalid cell, so the press ends here with the mode already reset.
    m_LeftClickDownCell = GetCellFromPt(point, true);
    if (!IsValid(m_LeftClickDownCell)) {
        return;
    }
    // With Shift the anchor stays at the current focus, so the range runs from the old focus to
    // the pressed cell. Otherwise the pressed cell becomes the anchor.
    m_SelectionStartCell = (flags & MK_SHIFT) ? m_idCurrentCell : m_LeftClickDownCell;
    if (m_window != nullptr && !m_window->HasFocus()) {
        m_window->SetFocus();
    }

    if (m_LeftClickDownCell == m_idCurrentCell) {
        // The release opens the editor; the capture makes sure the release comes here.
        m_MouseMode = MOUSE_PREPARE_EDIT;
        if (m_window != nullptr) {
            m_window->SetCapture();
        }
        return;
    }

    // Clearing first keeps the second call from returning early when the clamped cell equals the
    // current focus. For example, with one fixed row and the focus at (1, 3), a press on header
    // (0, 3) clamps to (1, 3), and the focus flag and redraws are still applied.
    SetFocusCell(-1, -1);
    // A press on a header puts the focus in the first scrollable row or column. With one fixed
    // row, a press on (0, 4) focuses (1, 4).
    SetFocusCell(std::max(m_LeftClickDownCell.row, m_nFixedRows),
                 std::max(m_LeftClickDownCell.col, m_nFixedCols));
    if (m_window != nullptr) {
        m_window->SetCapture();
    }
    // Ctrl keeps the current selection as the base that SetSelectedRange marks again before it
    // adds the new range. Without Ctrl the base is empty.
    m_PrevSelectedCellMap.clear();
    if (flags & MK_CONTROL) {
        m_PrevSelectedCellMap = m_SelectedCellMap;
    }

    // Header presses go to the fixed-row or fixed-column hooks and leave the mode at nothing. Only
    // a press on a scrollable cell enters a selecting mode, which selects by rows in list mode.
    if (m_LeftClickDownCell.row < m_nFixedRows) {
        OnFixedRowClick(m_LeftClickDownCell);
    } else if (m_LeftClickDownCell.col < m_nFixedCols) {
        OnFixedColumnClick(m_LeftClickDownCell);
    } else {
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        OnSelecting(m_LeftClickDownCell);
    }
    m_LastMousePoint = point;
}

void CGrid::OnLButtonUp(unsigned /*flags*/, Point /*point*/) {
    if (m_window != nullptr && m_window->HasCapture()) {
        m_window->ReleaseCapture();
    }
    // Only a press on the cell that already had the focus sets this mode. So a second click on the
    // focus cell opens the editor, with VK_LBUTTON as the starting key.
    if (m_MouseMode == MOUSE_PREPARE_EDIT) {
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
    }
    m_MouseMode = MOUSE_NOTHING;
    if (m_window != nullptr) {
        m_window->SetArrowCursor();
    }
    // The command is posted, so it runs after this handler has returned. The lambda holds this, so
    // the grid must still exist when the posted call runs.
    if (m_window != nullptr && IsValid(m_LeftClickDownCell)) {
        // The click command goes to the owner, and its reflection refreshes the scroll bars.
        m_window->Post([this] {
            if (m_owner != nullptr) {
                m_owner->OnGridCommand(*this, m_id, 0);
            }
            OnChildNotify();
        });
    }
}

void CGrid::OnLButtonDblClk(unsigned /*flags*/, Point point) {
    // A double click that arrives while a mouse mode is active is ignored.
    if (m_MouseMode != MOUSE_NOTHING) {
        return;
    }
    // This uses the cell of the last press, not the point. A press on a scrollable cell has
    // already made it the focus cell, which is then edited.
    const CCellID& click = m_LeftClickDownCell;
    if (IsValid(click) && click.row >= m_nFixedRows && click.col >= m_nFixedCols) {
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
    } else if (m_bListMode) {
        const CCellID cell = GetCellFromPt(point, true);
        if (IsValid(cell) && cell.row >= m_nFixedRows && cell.col < m_nFixedCols) {
            OnEditCell(cell.row, cell.col, VK_LBUTTON);
        }
    }
}

// Outside the client area, or without a window, false leaves the cursor to the default handling.
bool CGrid::OnSetCursor(bool inClient) {
    if (!inClient || m_window == nullptr) {
        return false;
    }
    m_window->SetArrowCursor();
    return true;
}

// --- focus ---

CCellID CGrid::SetFocusCell(int row, int col) {
    return SetFocusCell(CCellID(row, col));
}

// Redraws the header cells in cell's column and cell's row, but only along an axis where other
// differs. Moving within one row therefore leaves that row's header alone.
void CGrid::RedrawHeaders(const CCellID& cell, const CCellID& other) {
    if (cell.col != other.col) {
        for (int row = 0; row < m_nFixedRows; ++row) {
            RedrawCell(row, cell.col);
        }
    }
    if (cell.row != other.row) {
        for (int col = 0; col < m_nFixedCols; ++col) {
            RedrawCell(cell.row, col);
        }
    }
}

CCellID CGrid::SetFocusCell(CCellID cell) {
    // Setting the same cell does nothing and returns that cell. Otherwise the previous focus is
    // returned, which is invalid when there was none.
    if (cell == m_idCurrentCell) {
        return cell;
    }
    const CCellID old = m_idCurrentCell;
    m_idCurrentCell = cell;
    // Either side may be invalid, such as (-1, -1) from OnLButtonDown. In that case only the other
    // side's flag and redraws are touched.
    if (IsValid(old)) {
        SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~GIS_FOCUSED);
        RedrawCell(old);
        RedrawHeaders(old, cell);
    }
    if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GIS_FOCUSED);
        RedrawCell(cell);
        RedrawHeaders(cell, old);
    }
    return old;
}

// --- keys ---

void CGrid::OnKeyDown(unsigned key) {
    // Keys do nothing without a focus cell, since PlanKey requires a valid one.
    if (!IsValid(m_idCurrentCell)) {
        return;
    }
    const bool shift = KeyHeld(VK_SHIFT);
    const GridShape shape{m_nRows, m_nCols, m_nFixedRows, m_nFixedCols};
    const KeyMove move = PlanKey(key, shift, m_idCurrentCell, shape);
    CCellID next = move.next;
    switch (move.kind) {
    case KeyMove::Kind::Default:
        return;
    case KeyMove::Kind::Insert:
        OnInsertKey();
        return;
    case KeyMove::Kind::Delete:
        OnDeleteKey();
        return;
    case KeyMove::Kind::Paged: {
        // The top row is read before and after the page scroll, so that PagedRow can shift the
        // focus by as many rows as the view moved.
        const int before = GetTopleftNonFixedCell().row;
        OnVScroll(move.scrollFirst);
        const int after = GetTopleftNonFixedCell().row;
        next.row =
            PagedRow(move.scrollFirst == SB_PAGEDOWN, m_idCurrentCell.row, before, after, shape);
        break;
    }
    case KeyMove::Kind::Move:
        if (move.scrollFirst >= 0) {
            OnVScroll(move.scrollFirst);
        }
        break;
    }
    // Unhandled keys, and moves blocked at an edge (Left in the first scrollable column, say),
    // leave next equal to the focus and stop here, after any scrolling already done.
    if (next == m_idCurrentCell) {
        return;
    }
    // A key selects by entering a selecting mode just long enough for OnSelecting to pick rows or
    // cells. During a mouse mode the key selects nothing.
    if (m_MouseMode == MOUSE_NOTHING) {
        m_PrevSelectedCellMap.clear();
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        // Shift keeps the anchor so the selection grows from it. Shift+Tab still moves the anchor.
        if (!shift || key == VK_TAB) {
            m_SelectionStartCell = next;
        }
        OnSelecting(next);
        m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    // After EnsureVisible, a follow-up step scrolls one more line in the key's direction. A Tab
    // that wrapped to another row also sets the horizontal bar to its start, or to its end for
    // Shift+Tab, so the column it wrapped to is shown.
    if (!IsCellVisible(next)) {
        EnsureVisible(next);
        const FollowUpScroll step = FollowUpFor(key, shift, move.wrapped);
        if (step.bar == SB_VERT) {
            OnVScroll(step.code);
        } else if (step.bar == SB_HORZ) {
            OnHScroll(step.code);
        }
        if (step.horz == FollowUpScroll::Horz::Zero) {
            SetScrollPos32(SB_HORZ, 0);
        } else if (step.horz == FollowUpScroll::Horz::Maximum) {
            SetScrollPos32(SB_HORZ, m_nHScrollMax);
        }
        InvalidateAll();
    }
}

void CGrid::OnChar(unsigned ch) {
    // Characters typed with Ctrl held, or during a mouse mode, never reach the editor.
    if (KeyHeld(VK_CONTROL) || m_MouseMode != MOUSE_NOTHING) {
        return;
    }
    if (ch == VK_TAB && m_bHandleTabKey) {
        return;
    }
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, ch);
}

void CGrid::OnInsertKey() {}
void CGrid::OnDeleteKey() {}
void CGrid::OnFixedColumnClick(CCellID& /*cell*/) {}
void CGrid::OnFixedRowClick(CCellID& /*cell*/) {}

// --- context menu ---

void CGrid::OnContextMenu(Point screen) {
    // Only grids with these two ids ask their owner for a menu. Every other id ignores the
    // request.
    if (m_id != IDC_LOAD_DETAIL_TABLE && m_id != IDC_UNLOAD_DETAIL_TABLE) {
        return;
    }
    // (-1, -1) stands for a menu opened from the keyboard. It is placed 5 pixels inside the client
    // area's top-left corner, converted to screen coordinates when there is a window.
    if (screen == Point{-1, -1}) {
        const Rect client = GetClientRect();
        const Point corner{client.left + 5, client.top + 5};
        screen = m_window != nullptr ? m_window->ClientToScreen(corner) : corner;
    }
    if (m_owner != nullptr) {
        m_owner->OnGridContextMenu(*this, IDR_TABLE_CONTEXT_MENU, screen);
    }
}

// --- selection ---

void CGrid::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol) {
    if (!m_bEnableSelection) {
        return;
    }
    // A cell's selected bit changes only when it differs, so cells whose state is unchanged are
    // not redrawn.
    auto mark = [this](const CCellID& cell, bool on) {
        const unsigned state = GetItemState(cell.row, cell.col);
        const unsigned wanted = on ? (state | GIS_SELECTED) : (state & ~GIS_SELECTED);
        if (wanted != state) {
            SetItemState(cell.row, cell.col, wanted);
            RedrawCell(cell);
        }
    };
    // First every cell in the current selection is cleared, then the Ctrl base is marked again,
    // then the new range is added. The cleared cells are taken from a copy of the map.
    std::vector<CCellID> selected;
    selected.reserve(m_SelectedCellMap.size());
    for (const auto& entry : m_SelectedCellMap) {
        selected.push_back(entry.second);
    }
    for (const CCellID& cell : selected) {
        if (IsValid(cell)) {
            mark(cell, false);
        }
    }
    for (const auto& entry : m_PrevSelectedCellMap) {
        if (IsValid(entry.second)) {
            mark(entry.second, true);
        }
    }
    // A negative bound gives an empty loop, and IsValid skips cells outside the grid. For example,
    // (1, 1) to (2, 3) marks six cells.
    for (int row = minRow; row >= 0 && row <= maxRow; ++row) {
        for (int col = minCol; col >= 0 && col <= maxCol; ++col) {
            if (IsValid(row, col)) {
                mark(CCellID(row, col), true);
            }
        }
    }
}

void CGrid::SelectAllCells() {
    if (!m_bEnableSelection) {
        return;
    }
    // When there are no scrollable rows, maxRow is below minRow and nothing is added.
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGrid::SelectColumns(CCellID current) {
    if (!m_bEnableSelection || current.col < m_nFixedCols) {
        return;
    }
    // Covers the columns between the anchor and current, in either order, over every scrollable
    // row. Anchor column 5 with current column 2 selects columns 2 to 5.
    SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, current.col), m_nRows - 1,
                     std::max(m_SelectionStartCell.col, current.col));
}

void CGrid::SelectRows(CCellID current) {
    if (!m_bEnableSelection || current.row < m_nFixedRows) {
        return;
    }
    SetSelectedRange(std::min(m_SelectionStartCell.row, current.row), m_nFixedCols,
                     std::max(m_SelectionStartCell.row, current.row), m_nCols - 1);
}

void CGrid::SelectCells(CCellID current) {
    if (!m_bEnableSelection || current.row < m_nFixedRows || current.col < m_nFixedCols) {
        return;
    }
    SetSelectedRange(std::min(m_SelectionStartCell.row, current.row),
                     std::min(m_SelectionStartCell.col, current.col),
                     std::max(m_SelectionStartCell.row, current.row),
                     std::max(m_SelectionStartCell.col, current.col));
}

// Acts on the mode the caller set. MOUSE_NOTHING and any other mode select nothing.
void CGrid::OnSelecting(const CCellID& current) {
    if (!m_bEnableSelection) {
        return;
    }
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
        SelectAllCells();
        break;
    case MOUSE_SELECT_COL:
        SelectColumns(current);
        break;
    case MOUSE_SELECT_ROW:
        SelectRows(current);
        break;
    case MOUSE_SELECT_CELLS:
        SelectCells(current);
        break;
    default:
        break;
    }
}

} // namespace kpx
