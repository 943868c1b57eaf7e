// The grid's side of one-cell editing: opening the in-place editor and taking its result.
#include <utility>

#include "grid/grid.h"

namespace kpx {

bool CGrid::OnEditCell(int row, int col, unsigned key) {
    // Checked before anything scrolls: asking to edit "no cell" (typing with no focus) must
    // not scroll the grid to its top-left corner.
    if (!IsValid(row, col)) {
        return false;
    }
    // The scroll happens before the checks, so the visibility test sees the cell where
    // EnsureVisible left it.
    EnsureVisible(row, col);
    if (!IsCellEditable(row, col) || !IsCellVisible(row, col)) {
        return false;
    }
    Rect rect;
    if (!GetCellRect(row, col, &rect)) {
        return false;
    }
    const std::string text = GetItemText(row, col);
    const unsigned format = GetItemFormat(row, col);
    // The editor's alignment follows the cell format. DT_RIGHT wins when both right and centre are
    // set, and anything else is left-aligned.
    unsigned style = ES_LEFT;
    if (format & DT_RIGHT) {
        style = ES_RIGHT;
    } else if (format & DT_CENTER) {
        style = ES_CENTER;
    }
    CreateInPlaceEditControl(rect, style, IDC_INPLACE_EDIT, row, col, text, key);
    return true;
}

void CGrid::CreateInPlaceEditControl(const Rect& rect, unsigned style, unsigned id, int row,
                                     int col, const std::string& text, unsigned key) {
    // Without a window there is nothing to host the editor, so the request is dropped.
    if (m_window == nullptr) {
        return;
    }
    EditorRequest request;
    request.rect = rect;
    request.style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style;
    request.id = id;
    request.row = row;
    request.col = col;
    request.text = text;
    request.firstKey = key;
    request.font = m_Logfont;
    m_window->CreateInPlaceEdit(*this, request);
}

void CGrid::OnEndInPlaceEdit(const GRID_DISPINFO& info) {
    // Only the end-of-edit notice from the in-place editor's id is taken, and only while the
    // window exists.
    if (m_window == nullptr || info.hdr.code != LVN_ENDLABELEDITA ||
        info.hdr.idFrom != IDC_INPLACE_EDIT) {
        return;
    }
    const GRID_ITEM& item = info.item;
    OnEndEditCell(item.row, item.col, item.text);
    InvalidateCellRect(CCellID(item.row, item.col));
    // When the editor closed on a navigation key, that key moves the focus. A new editor then
    // opens on the new focus cell with the same key, so arrows and paging carry editing from cell
    // to cell.
    switch (item.param) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        OnKeyDown(item.param);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, item.param);
        break;
    default:
        break;
    }
}

void CGrid::OnEndEditCell(int row, int col, std::string text) {
    SetItemText(row, col, std::string_view(text));
}

} // namespace kpx
