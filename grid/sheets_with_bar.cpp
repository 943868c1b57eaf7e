// The scroll bar beside the tabs, its share of the strip and the splitter between them.
#include "grid/sheets_with_bar.h"

#include <algorithm>
#include <cstdlib>

#include "platform/sys_colors.h"

namespace kpx {

// The base class is set up first; the bar then starts hidden with an empty rectangle, and
// GetScrollBar returns null until this has run.
void CMySheet::OnCreate() {
    CSheetsWnd::OnCreate();
    m_scrollBar.Create(kScrollBarId, false, Rect{});
}

SheetScrollBar* CMySheet::GetScrollBar() {
    return m_scrollBar.IsCreated() ? &m_scrollBar : nullptr;
}

// Showing or hiding the bar changes how the strip is shared, so the bar's rectangle and the tab
// area are recomputed at once.
void CMySheet::ShowScrollBar(bool show) {
    m_scrollBar.ShowWindow(show);
    RecalcScrollBar();
}

// The splitter is m_splitterWidth pixels wide, just right of the tabs rectangle; it is empty while
// the bar is hidden, which also disables dragging and the resize cursor.
Rect CMySheet::GetSplitterRect() const {
    if (!m_scrollBar.IsWindowVisible()) {
        return {};
    }
    const Rect tabs = GetTabsRect();
    return {tabs.right, tabs.top, tabs.right + m_splitterWidth, tabs.bottom};
}

Rect CMySheet::GetPaintRect() const {
    Rect r = GetTabsRect();
    if (!GetSplitterRect().IsRectEmpty()) {
        r.right += m_splitterWidth;
    }
    return r;
}

void CMySheet::RecalcScrollBar() {
    StripWindow* window = GetWindow();
    if (window == nullptr) {
        return;
    }
    Rect r = window->GetClientRect();
    if (SheetWindow* active = GetActiveSheet()) {
        // The bar ends where the sheet's own vertical bar begins.
        r.right = active->GetClientRectInParent().right - window->GetWindowRect().left;
    }
    const Rect t = GetTabScrollBar().GetWindowRect();
    const Rect s = GetSplitterRect();
    const int width = r.right - r.left;
    // The bar's left edge is chosen by rules applied in order, the later ones winning: the share
    // (width 500, share 0.2 gives 400), then no further left than the tab arrows plus the
    // splitter, then no further right than width - 8, then at least kMinBarWidth wide (right 500,
    // left 480 becomes 464).
    int left = r.right - static_cast<int>(width * m_share);
    left = std::max(left, t.right + s.Width());
    if (left >= width - 8) {
        left = width - 8;
    }
    if (r.right - left < kMinBarWidth) {
        left = r.right - kMinBarWidth;
    }
    // The bar spans the full height; RecalcTabArea reads the rectangle just set, so it must run
    // after this move.
    m_scrollBar.MoveWindow({left, r.top, r.right, r.bottom});
    RecalcTabArea();
    Invalidate();
}

void CMySheet::RecalcTabArea() {
    if (m_scrollBar.IsWindowVisible()) {
        // The tabs end one splitter width before the bar; with the bar hidden they reach the
        // strip's right edge.
        SetTabsRight(m_scrollBar.GetWindowRect().left - m_splitterWidth);
    } else if (GetWindow() != nullptr) {
        SetTabsRight(GetWindow()->GetClientRect().right);
    }
}

// The arrows' state is refreshed on every paint, after the base has drawn the tabs and the
// splitter has been drawn.
void CMySheet::DrawTabs(Dc& dc) {
    CSheetsWnd::DrawTabs(dc);
    DrawSplitter(dc);
    UpdateTabArrows();
}

void CMySheet::UpdateTabArrows() {
    // Both limits may hold at once (no tabs to scroll): then both arrows are off.
    unsigned arrows = ESB_ENABLE_BOTH;
    if (GetTabOffset() >= 0) {
        arrows |= ESB_DISABLE_LEFT;
    }
    // Example: offset -16 and total width 100 leave both arrows on; offset 0 and total width 10
    // turn both off.
    if (std::abs(GetTabOffset()) + kTabScrollStep >= GetTotalTabsWidth()) {
        arrows |= ESB_DISABLE_RIGHT;
    }
    GetTabScrollBar().EnableScrollBar(arrows);
}

void CMySheet::DrawSplitter(Dc& dc) {
    const Rect s = GetSplitterRect();
    if (s.IsRectEmpty()) {
        return;
    }
    // The saved state is restored at the end, so the pen selected below does not stay in the
    // context.
    const int saved = dc.SaveDC();
    dc.FillSolidRect(s, GetSysColor(COLOR_SCROLLBAR));
    dc.Draw3dRect({s.left, s.top, s.right - 1, s.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT),
                  GetSysColor(COLOR_BTNSHADOW));
    dc.SelectObject(LogPen{PS_SOLID, 1, 0});
    dc.MoveTo(s.right - 1, s.top);
    dc.LineTo(s.right - 1, s.bottom);
    dc.RestoreDC(saved);
}

void CMySheet::OnLButtonDown(Point point) {
    if (StripWindow* window = GetWindow()) {
        window->SetFocus();
        // Focus is taken on any click, but only a press on the splitter starts a drag; the capture
        // keeps move events arriving after the pointer leaves the strip.
        if (GetSplitterRect().PtInRect(point)) {
            m_splitterDragging = true;
            window->SetCapture();
        }
    }
    CSheetsWnd::OnLButtonDown(point);
}

void CMySheet::OnMouseMove(Point point) {
    if (m_splitterDragging && GetWindow() != nullptr) {
        const int width = GetWindow()->GetClientRect().Width();
        // A strip of no width has no share to give.
        if (width > 0) {
            // Beyond 0..1 the bar's limits decide alike, and the product stays in range.
            m_share = std::clamp(1.0 - static_cast<double>(point.x) / width, 0.0, 1.0);
            RecalcLayout(GetParent());
            Invalidate();
        }
    }
    CSheetsWnd::OnMouseMove(point);
}

void CMySheet::OnLButtonUp(Point point) {
    // The capture is released only when a splitter drag holds it, so other captures are left
    // alone.
    if (m_splitterDragging) {
        m_splitterDragging = false;
        if (GetWindow() != nullptr) {
            GetWindow()->ReleaseCapture();
        }
    }
    CSheetsWnd::OnLButtonUp(point);
}

SheetCursor CMySheet::OnSetCursor(Point point) const {
    if (GetSplitterRect().PtInRect(point)) {
        return SheetCursor::SizeWE;
    }
    return CSheetsWnd::OnSetCursor(point);
}

void CMySheet::OnHScroll(int code, int pos, SheetScrollBar* bar) {
    // Positions on the strip's own bar belong to the active sheet, which must set them, since the
    // bar never moves itself; the base class then handles the code.
    if (bar == &m_scrollBar) {
        if (SheetWindow* active = GetActiveSheet()) {
            active->OnHScroll(code, pos, bar);
        }
    }
    CSheetsWnd::OnHScroll(code, pos, bar);
    // A step of the tab scroll bar may have moved the tab offset, so the arrows are updated
    // without waiting for a paint.
    if (bar == &GetTabScrollBar()) {
        UpdateTabArrows();
    }
}

} // namespace kpx
