// The curve pane's strip: top band, mirrored tabs, its grip, and the activation of a page.
#include "curves/image_sheet.h"

#include <algorithm>
#include <memory>

#include "curves/image_view.h"
#include "curves/top_tabs.h"
#include "platform/command_ids.h"
#include "platform/frame.h"
#include "platform/sys_colors.h"

namespace kpx {

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr LogPen kBlackPen{PS_SOLID, 1, 0};

} // namespace

void CImageSheet::SetPages(std::function<CImage*(const SheetWindow*)> viewOf, Frame* frame) {
    m_viewOf = std::move(viewOf);
    m_frame = frame;
}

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
    SetTabsRight(window->GetClientRect().right);
}

void CImageSheet::ActivateSheet(SheetWindow* sheet) {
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
    const Rect tabs = GetTabsRect();
    if (tabs.IsRectNull()) {
        return;
    }
    const int w = tabs.Width();
    const int h = tabs.Height();
    if (w > 0 && h > 0) {
        if (std::unique_ptr<Dc> mem = dc.CreateCompatibleDc(w, h)) {
            PaintTopTabArea(*mem);
            dc.BitBlt(tabs.left, tabs.top, w, h, *mem, 0, 0);
        } else {
            const int saved = dc.SaveDC();
            dc.IntersectClipRect(tabs);
            dc.OffsetViewportOrg(tabs.left, tabs.top);
            PaintTopTabArea(dc);
            dc.RestoreDC(saved);
        }
    } else {
        LayoutTabs();
    }
    DrawSplitter(dc);
    UpdateTabArrows();
}

void CImageSheet::PaintTopTabArea(Dc& dc) {
    const Rect tabs = GetTabsRect();
    const int h = tabs.Height();
    const LogBrush tabBrush = SolidBrush(GetTabColour());
    const std::vector<TabPlace> places = LayoutTabs();
    dc.SelectObject(kBlackPen);
    dc.SelectObject(tabBrush);
    dc.SelectObject(GetTabFont());
    dc.FillRect({0, 0, tabs.Width(), h}, tabBrush);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.SetBkMode(TRANSPARENT);

    const SheetWindow* activeSheet = GetActiveSheet();
    const TabPlace* active = nullptr;
    int x = GetTabOffset() + kFirstTabTextX;
    for (const TabPlace& tab : places) {
        const auto outline = TopTabOutline(tab.x, tab.w, h);
        dc.FillPolygonRgn(outline.data(), 4, WINDING, tabBrush);
        const Point closed[5] = {outline[0], outline[1], outline[2], outline[3], outline[0]};
        dc.Polyline(closed, 5);
        Rect text = TabTextRect(tab.x, tab.w, h);
        dc.DrawText(tab.title, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (tab.sheet == activeSheet) {
            active = &tab;
        }
        x = tab.x + TabAdvance(tab.w);
    }

    m_gripRect = DrawGrip(dc, x);

    dc.SelectObject(LogPen{PS_SOLID, 1, kGrey});
    dc.MoveTo(0, h - 1);
    dc.LineTo(tabs.Width(), h - 1);

    if (active != nullptr) {
        // Open towards its page: the fill covers the grey line under it.
        const auto region = TopActiveTabRegion(active->x, active->w, h);
        dc.FillPolygonRgn(region.data(), 4, WINDING, SolidBrush(GetSysColor(COLOR_WINDOW)));
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        Rect text = TabTextRect(active->x, active->w, h);
        dc.DrawText(active->title, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        const auto outline = TopTabOutline(active->x, active->w, h);
        dc.SelectObject(kBlackPen);
        dc.MoveTo(outline[2]);
        dc.LineTo(outline[3]);
    }
}

Rect CImageSheet::DrawGrip(Dc& dc, int x) {
    const Rect tabs = GetTabsRect();
    const int h = tabs.Height();
    const int a = std::min(x, tabs.Width());
    const int top = h - 5;
    const int bottom = h - 3;
    dc.SelectObject(LogPen{PS_SOLID, 1, kWhite});
    dc.MoveTo(a, bottom);
    dc.LineTo(a, top);
    dc.LineTo(a + h, top);
    dc.SelectObject(LogPen{PS_SOLID, 1, kGrey});
    dc.LineTo(a + h, bottom);
    dc.LineTo(a, bottom);
    Rect grip{a, top, a + h, bottom};
    grip.OffsetRect(tabs.left, 0);
    return grip;
}

// --- the grip ---

void CImageSheet::OnLButtonDown(Point point) {
    CMySheet::OnLButtonDown(point);
    StripWindow* window = GetWindow();
    if (window != nullptr && m_gripRect.PtInRect(point) && !window->IsCaptureHeld()) {
        window->SetCapture();
        m_dragStart = point;
        m_dragDisplacement = 0;
        OnGripDrag(point.x, point.y);
    }
}

void CImageSheet::OnLButtonUp(Point point) {
    CMySheet::OnLButtonUp(point);
    if (!m_dragStart) {
        return;
    }
    m_dragStart.reset();
    if (GetWindow() != nullptr) {
        GetWindow()->ReleaseCapture();
    }
    // The strip goes back to its band.
    RecalcLayout(GetParent());
}

SheetCursor CImageSheet::OnSetCursor(Point point) const {
    if (m_gripRect.PtInRect(point)) {
        return SheetCursor::SizeNS;
    }
    return CMySheet::OnSetCursor(point);
}

void CImageSheet::OnGripDrag(int /*x*/, int y) {
    StripWindow* window = GetWindow();
    if (!m_dragStart || window == nullptr || y == m_dragStart->y) {
        return;
    }
    // Upwards only, by less than the strip's height.
    const int d = y + m_dragDisplacement - m_dragStart->y;
    if (d <= 0 && d > -TabsHeight()) {
        Rect r = window->GetWindowRect();
        r.OffsetRect(0, y - m_dragStart->y);
        window->MoveWindow(r);
        m_dragDisplacement = d;
    }
}

} // namespace kpx
