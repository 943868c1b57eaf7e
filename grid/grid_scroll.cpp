// The grid's scrolling: ranges and pages from the virtual size, positions in pixels from the
// first scrollable row or column, and the handlers of the scroll codes.
#include <algorithm>

#include "grid/grid.h"

namespace kpx {

void CGrid::UpdateScrollBars() {
    ResetScrollBars();
}

void CGrid::ResetScrollBars() {
    if (!m_bAllowDraw || m_window == nullptr) {
        return;
    }
    const Rect client = GetClientRect();
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    Rect scrollable = client;
    scrollable.left += fixedWidth;
    scrollable.top += fixedHeight;
    if (scrollable.IsRectEmpty() || !IsValid(GetUnobstructedNonFixedCellRange())) {
        return;
    }

    ScrollInfo page;
    page.mask = SIF_PAGE;
    page.page = static_cast<unsigned>(client.Width() - fixedWidth);
    m_horzBar.SetScrollInfo(page, false);
    page.page = static_cast<unsigned>(client.Height() - fixedHeight);
    m_vertBar.SetScrollInfo(page, false);

    const int scrollHeight = GetVirtualHeight() - fixedHeight;
    const int scrollWidth = GetVirtualWidth() - fixedWidth;
    m_nVScrollMax = client.Height() - fixedHeight < scrollHeight ? scrollHeight - 1 : 0;
    m_nHScrollMax = client.Width() - fixedWidth < scrollWidth ? scrollWidth - 1 : 0;
    m_vertBar.SetScrollRange(0, m_nVScrollMax, true);
    m_horzBar.SetScrollRange(0, m_nHScrollMax, true);
    // A bar clamps its page to its range, so a page set while the old range was empty
    // would shrink to one pixel; set once more now that the range is there.
    page.page = static_cast<unsigned>(client.Width() - fixedWidth);
    m_horzBar.SetScrollInfo(page, false);
    page.page = static_cast<unsigned>(client.Height() - fixedHeight);
    m_vertBar.SetScrollInfo(page, false);
}

int CGrid::GetScrollPos32(int bar, bool track) const {
    ScrollInfo info;
    if (!ScrollBar(bar).GetScrollInfo(&info, track ? SIF_TRACKPOS : SIF_POS)) {
        return 0;
    }
    return track ? info.trackPos : info.pos;
}

bool CGrid::SetScrollPos32(int bar, int pos, bool redraw) {
    ScrollInfo info;
    info.mask = SIF_POS;
    info.pos = pos;
    ScrollBar(bar).SetScrollInfo(info, redraw);
    return true;
}

void CGrid::SetFocusToGrid() {
    // A hidden grid never takes the focus from another window.
    if (m_window != nullptr && !m_window->HasFocus() && m_window->IsWindowVisible()) {
        m_window->SetFocus();
    }
}

void CGrid::OnHScroll(int code) {
    Scroll(SB_HORZ, code);
}

void CGrid::OnVScroll(int code) {
    Scroll(SB_VERT, code);
}

// One body for both bars: the codes of the horizontal bar have the values of the vertical one.
void CGrid::Scroll(int bar, int code) {
    SetFocusToGrid();
    const bool vert = bar == SB_VERT;
    const int pos = GetScrollPos32(bar);
    const int maximum = vert ? m_nVScrollMax : m_nHScrollMax;
    const CCellID topLeft = GetTopleftNonFixedCell();
    const Rect client = GetClientRect();
    const int pageSize =
        vert ? client.Height() - GetFixedRowHeight() : client.Width() - GetFixedColumnWidth();

    switch (code) {
    case SB_LINEDOWN: // SB_LINERIGHT
        if (pos < maximum) {
            const int step = vert ? GetRowHeight(topLeft.row) : GetColumnWidth(topLeft.col);
            SetScrollPos32(bar, pos + step);
            if (GetScrollPos32(bar) == pos) {
                return;
            }
            InvalidateAll();
        }
        return;
    case SB_LINEUP: // SB_LINELEFT
        if (pos >= 1 && (vert ? topLeft.row > m_nFixedRows : topLeft.col > m_nFixedCols)) {
            const int step = vert ? GetRowHeight(topLeft.row - 1) : GetColumnWidth(topLeft.col - 1);
            SetScrollPos32(bar, std::max(0, pos - step));
            InvalidateAll();
        }
        return;
    case SB_PAGEDOWN:
        if (pos < maximum) {
            SetScrollPos32(bar, std::min(maximum, pos + pageSize));
            InvalidateAll();
        }
        return;
    case SB_PAGEUP:
        if (pos >= 1) {
            SetScrollPos32(bar, std::max(0, pos - pageSize));
            InvalidateAll();
        }
        return;
    case SB_TOP:
        if (pos >= 1) {
            SetScrollPos32(bar, 0);
            InvalidateAll();
        }
        return;
    case SB_BOTTOM:
        if (pos < maximum) {
            SetScrollPos32(bar, maximum);
            InvalidateAll();
        }
        return;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPos32(bar, GetScrollPos32(bar, true));
        InvalidateAll();
        return;
    default:
        return;
    }
}

void CGrid::OnSize(int /*type*/, int /*cx*/, int /*cy*/) {
    // Only this grid's own editor loses the focus to a resize (which ends the edit); the
    // focus of any other window, and of a hidden grid's neighbours, stays where it is.
    if (m_window != nullptr && m_window->EditorHasFocus()) {
        m_window->SetFocus();
    }
    ResetScrollBars();
}

void CGrid::OnChildNotify() {
    UpdateScrollBars();
}

} // namespace kpx
