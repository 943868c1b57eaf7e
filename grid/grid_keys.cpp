// The key table.
#include "grid/grid_keys.h"

#include <algorithm>

#include "grid/grid_codes.h"

namespace kpx {

// Only plans the move; the caller does all scrolling and focus changes. At an edge, arrows return
// Move with next unchanged. Tab at the last cell, or Shift+Tab at the first scrollable one,
// returns Default.
KeyMove PlanKey(unsigned key, bool shift, CCellID focus, const GridShape& s) {
    KeyMove m;
    m.next = focus;
    const int lastRow = s.rows - 1;
    const int lastCol = s.cols - 1;
    switch (key) {
    case VK_TAB:
        if (!shift) {
            if (focus.col < lastCol) {
                m.next.col = focus.col + 1;
            } else if (focus.row < lastRow) {
                // Tab wraps to the first scrollable column of the next row, never to a fixed
                // column.
                m.next = {focus.row + 1, s.fixedCols};
                m.wrapped = true;
            } else {
                return m;
            }
        } else {
            if (focus.col > s.fixedCols) {
                m.next.col = focus.col - 1;
            } else if (focus.row > s.fixedRows) {
                // Shift+Tab wraps to the last column of the previous row and stops at the first
                // scrollable row.
                m.next = {focus.row - 1, lastCol};
                m.wrapped = true;
            } else {
                return m;
            }
        }
        m.kind = KeyMove::Kind::Move;
        return m;
    // Page keys leave next unchanged. The caller fills next.row from PagedRow after the scroll.
    case VK_PRIOR:
        m.kind = KeyMove::Kind::Paged;
        m.scrollFirst = SB_PAGEUP;
        return m;
    case VK_NEXT:
        m.kind = KeyMove::Kind::Paged;
        m.scrollFirst = SB_PAGEDOWN;
        return m;
    // Home and End change only the row, to the first scrollable row or the last row, and keep the
    // column.
    case VK_HOME:
        m.kind = KeyMove::Kind::Move;
        m.scrollFirst = SB_TOP;
        m.next.row = s.fixedRows;
        return m;
    case VK_END:
        m.kind = KeyMove::Kind::Move;
        m.scrollFirst = SB_BOTTOM;
        m.next.row = lastRow;
        return m;
    case VK_LEFT:
        m.kind = KeyMove::Kind::Move;
        if (focus.col > s.fixedCols) {
            m.next.col = focus.col - 1;
        }
        return m;
    case VK_UP:
        m.kind = KeyMove::Kind::Move;
        if (focus.row > s.fixedRows) {
            m.next.row = focus.row - 1;
        }
        return m;
    case VK_RIGHT:
        m.kind = KeyMove::Kind::Move;
        if (focus.col < lastCol) {
            m.next.col = focus.col + 1;
        }
        return m;
    case VK_DOWN:
        m.kind = KeyMove::Kind::Move;
        if (focus.row < lastRow) {
            m.next.row = focus.row + 1;
        }
        return m;
    case VK_INSERT:
        m.kind = KeyMove::Kind::Insert;
        return m;
    case VK_DELETE:
        m.kind = KeyMove::Kind::Delete;
        return m;
    default:
        return m;
    }
}

// If the view could not scroll, the focus jumps to the last row (down) or the first scrollable row
// (up). Otherwise it moves by the scrolled rows, clamped. For example, focus row 10 with the top
// row going from 5 to 15 gives 20, or 17 in an 18-row grid.
int PagedRow(bool down, int focusRow, int topBefore, int topAfter, const GridShape& s) {
    if (topAfter == topBefore) {
        return down ? s.rows - 1 : s.fixedRows;
    }
    const int row = focusRow + (topAfter - topBefore);
    return down ? std::min(row, s.rows - 1) : std::max(row, s.fixedRows);
}

// Page keys, Home, End and other keys get bar -1, so no further line scroll follows.
FollowUpScroll FollowUpFor(unsigned key, bool shift, bool wrapped) {
    switch (key) {
    case VK_LEFT:
        return {SB_HORZ, SB_LINELEFT};
    case VK_UP:
        return {SB_VERT, SB_LINEUP};
    case VK_RIGHT:
        return {SB_HORZ, SB_LINERIGHT};
    case VK_DOWN:
        return {SB_VERT, SB_LINEDOWN};
    case VK_TAB:
        if (wrapped) {
            return shift ? FollowUpScroll{SB_VERT, SB_LINEUP, FollowUpScroll::Horz::Maximum}
                         : FollowUpScroll{SB_VERT, SB_LINEDOWN, FollowUpScroll::Horz::Zero};
        }
        return shift ? FollowUpScroll{SB_HORZ, SB_LINELEFT} : FollowUpScroll{SB_HORZ, SB_LINERIGHT};
    default:
        return {};
    }
}

} // namespace kpx
