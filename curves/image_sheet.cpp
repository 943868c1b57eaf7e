// The curve pane's strip: top band, mirrored tabs, its grip, and the activation of a page.
#include "curves/image_sheet.h"

#include <algorithm>

#include "curves/image_view.h"
#include "curves/top_tabs.h"
#include "platform/command_ids.h"
#include "platform/frame.h"

namespace kpx {

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

void CImageSheet::SetPages(std::function<CImage*(const SheetWindow*)> viewOf, Frame* frame) {
    m_viewOf = std::move(viewOf);
    m_frame = frame;
}

// The bar has the parent's full client width and is as tall as the strip window's scroll thumb.
// With no strip window it has zero height.
Rect CImageSheet::GetBarRect(const SheetsParent* parent) const {
    if (parent == nullptr) {
        return {};
    }
    Rect r = parent->GetClientRect();
    r.bottom = r.top + (GetWindow() != nullptr ? GetWindow()->GetScrollThumbHeight() : 0);
    return r;
}

void CImageSheet::RecalcLayout(SheetsParent* parent) {
    StripWindow* window = GetWindow();
    if (parent == nullptr || window == nullptr) {
        return;
    }
    const Rect client = parent->GetClientRect();
    const Rect bar = GetBarRect(parent);
    window->MoveWindow(bar);
    for (int i = 0, n = parent->GetSheetCount(); i < n; ++i) {
        if (SheetWindow* sheet = parent->GetSheet(i)) {
            sheet->MoveWindow(
                {bar.left, bar.bottom, bar.right, std::max(bar.bottom, client.bottom)});
        }
    }
    // The tabs' right edge follows the strip's new client width, so it must come after MoveWindow.
    SetTabsRight(window->GetClientRect().right);
}

void CImageSheet::ActivateSheet(SheetWindow* sheet) {
    // The base activation runs first. With no sheet, or no view for it, the curve tools menu is
    // hidden.
    CMySheet::ActivateSheet(sheet);
    if (sheet == nullptr) {
        if (m_frame != nullptr) {
            m_frame->ShowPaneMenu(IDR_CURVE_TOOLS, false);
        }
        return;
    }
    CImage* view = m_viewOf ? m_viewOf(sheet) : nullptr;
    if (view != nullptr) {
        view->SwitchCurveToolsMenu(true);
    } else if (m_frame != nullptr) {
        m_frame->ShowPaneMenu(IDR_CURVE_TOOLS, false);
    }
    if (m_frame != nullptr) {
        // The frame's command target becomes the view, which may be null. The hook runs last,
        // after the menus and the command target are settled.
        m_frame->SetActiveCommandTarget(view);
    }
    if (m_hook) {
        m_hook(sheet);
    }
}

SheetWindow* CImageSheet::SheetFromPoint(Point point) {
    const Rect tabs = GetTabsRect();
    if (!tabs.PtInRect(point)) {
        return nullptr;
    }
    // Only x is made relative to the tabs' left edge, and y is kept. Each tab's polygon is tested
    // in layout order, and the first hit wins.
    const Point p{point.x - tabs.left, point.y};
    const int h = TabsHeight();
    for (const TabPlace& tab : LayoutTabs()) {
        const auto region = TopTabHitRegion(tab.x, tab.w, h);
        if (PixelInPolygon(region, p)) {
            return tab.sheet;
        }
    }
    return nullptr;
}

// --- painting ---

void CImageSheet::DrawTabs(Dc& dc) {
    // A null tabs rectangle means there is nothing to draw.
    if (!GetTabsRect().IsRectNull()) {
        CMySheet::DrawTabs(dc);
    }
}

CSheetsWnd::TabShapes CImageSheet::GetTabShapes() const {
    const Rect tabs = GetTabsRect();
    const int h = tabs.Height();
    // The baseline runs along the tabs' bottom row, h − 1, from 0 to the full width.
    return {TopTabOutline, TopActiveTabRegion, {0, h - 1}, {tabs.Width(), h - 1}};
}

Rect CImageSheet::DrawGrip(Dc& dc, int x) {
    const Rect tabs = GetTabsRect();
    const int h = tabs.Height();
    // x is clamped to the tabs' width. The grip is h wide and lies between rows h − 5 and h − 3,
    // so h = 20 gives rows 15 to 17.
    const int a = std::min(x, tabs.Width());
    const int top = h - 5;
    const int bottom = h - 3;
    // White is drawn on the top and left and grey on the right and bottom, which makes the grip
    // look raised.
    dc.SelectObject(LogPen{PS_SOLID, 1, kWhite});
    dc.MoveTo(a, bottom);
    dc.LineTo(a, top);
    dc.LineTo(a + h, top);
    dc.SelectObject(LogPen{PS_SOLID, 1, kGrey});
    dc.LineTo(a + h, bottom);
    dc.LineTo(a, bottom);
    Rect grip{a, top, a + h, bottom};
    // The rectangle is shifted from tab coordinates into strip coordinates by the tabs' left edge.
    grip.OffsetRect(tabs.left, 0);
    return grip;
}

// --- the grip ---

SheetCursor CImageSheet::OnSetCursor(Point point) const {
    // Over the grip the cursor becomes the vertical sizer. Elsewhere the base class chooses it.
    if (GetGripRect().PtInRect(point)) {
        return SheetCursor::SizeNS;
    }
    return CMySheet::OnSetCursor(point);
}

} // namespace kpx
