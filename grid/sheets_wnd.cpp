// The sheet-tab strip: tab layout and drawing, activation, tab scrolling, the grip.
#include "grid/sheets_wnd.h"

#include <algorithm>
#include <cctype>

#include "platform/sys_colors.h"

namespace kpx {

namespace {

// Grey draws the sheets' edge line and the grip's right and lower sides; white draws the grip's
// left and upper sides.
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// A one-pixel solid pen of colour 0, used for every tab outline and for the active tab's redrawn
// slant.
constexpr LogPen kBlackPen{PS_SOLID, 1, 0};
// A tab's rectangle reaches this far left and right of its text; a tab counts as in view
// when the rectangle, less this margin at either end, lies within the tab area.
constexpr int kTabRectBeforeText = 13;
constexpr int kTabRectAfterText = 6;
constexpr int kInViewMargin = 4;

// The first character's code point, ASCII letters upper-cased; 0 for an empty string.
char32_t FirstKey(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    // The cast makes bytes of 0x80 and above compare as large values, not negative chars; only
    // ASCII bytes go through toupper.
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) {
        return static_cast<char32_t>(std::toupper(lead));
    }
    // The lead byte gives the count of continuation bytes: three, two or one from 0xF0, 0xE0 or
    // 0xC0 up, and none for a stray continuation byte. The mask keeps the lead's payload bits. For
    // the bytes 0xC3 0xA9, extra is 1 and cp starts as 0x03, then becomes (0x03 << 6) | 0x29 =
    // 0xE9. A string cut short stops the loop at its end, giving a shorter value.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) & 0x3F);
    }
    return cp;
}

} // namespace

// Only the one title kHiddenSheetTitle can be hidden, matched byte for byte, and only while the
// extended-display callback is unset or returns false.
bool CSheetsWnd::IsTabHidden(std::string_view title) const {
    const bool extended = m_extendedDisplay ? m_extendedDisplay() : false;
    return !extended && title == kHiddenSheetTitle;
}

// Fails without touching any state if either pointer is null. The window is moved to the bar
// rectangle before OnCreate, which sizes the font, tab scroll bar and tab area from the client
// rectangle the window then has.
bool CSheetsWnd::Create(SheetsParent* parent, StripWindow* window, COLORREF tabColour) {
    if (parent == nullptr || window == nullptr) {
        return false;
    }
    m_parent = parent;
    m_window = window;
    m_tabBrush = SolidBrush(tabColour);
    m_window->MoveWindow(GetBarRect(parent));
    OnCreate();
    return true;
}

void CSheetsWnd::OnCreate() {
    const Rect client = m_window->GetClientRect();
    const int h = client.Height();
    // In a LOGFONT a negative height asks for that character height; a 20-pixel client gives 4 *
    // 20 / 5 = 16, so -16.
    m_tabFont = MakeFont(-(4 * h / 5), FW_LIGHT, std::string(kMessageFontFace), DEFAULT_CHARSET);
    // The tab scroll bar takes 2h pixels from client.left and the tab area the rest: for h = 20
    // the bar is 40 wide and the tabs start 40 pixels in.
    const Rect bar{client.left, client.top, client.left + 2 * h, client.bottom};
    m_tabScrollBar.Create(0, true, bar);
    m_tabsRect = {bar.right, client.top, client.right, client.bottom};
}

Rect CSheetsWnd::GetBarRect(const SheetsParent* parent) const {
    if (parent == nullptr) {
        return {};
    }
    // The bar is the bottom band of the parent's client area, as tall as the window's scroll thumb
    // height; with no window yet its top equals its bottom, so the band is empty.
    Rect r = parent->GetClientRect();
    r.top = r.bottom - (m_window != nullptr ? m_window->GetScrollThumbHeight() : 0);
    return r;
}

void CSheetsWnd::RecalcLayout(SheetsParent* parent) {
    if (parent == nullptr || m_window == nullptr) {
        return;
    }
    const Rect bar = GetBarRect(parent);
    m_window->MoveWindow(bar);
    // Every sheet gets the bar's full width from y 0 down to the bar's top, so the sheets fill the
    // parent above the strip.
    for (int i = 0, n = parent->GetSheetCount(); i < n; ++i) {
        if (SheetWindow* sheet = parent->GetSheet(i)) {
            sheet->MoveWindow({bar.left, 0, bar.right, bar.top});
        }
    }
    // The tab offset is re-fitted only when the client width actually changed.
    SetTabsRight(m_window->GetClientRect().right);
}

void CSheetsWnd::SetTabsRight(int right) {
    if (m_tabsRect.right == right) {
        return;
    }
    m_tabsRect.right = right;
    // While a TabFitHold is alive the change is only recorded, so intermediate widths during a
    // layout never scroll the tabs.
    if (m_fitHolds > 0) {
        m_fitPending = true;
    } else {
        ClampTabOffset();
    }
}

CSheetsWnd::TabFitHold::~TabFitHold() {
    // Only the hold that ends last runs the fit, and only if a SetTabsRight call asked for one in
    // the meantime.
    if (--m_strip.m_fitHolds == 0 && m_strip.m_fitPending) {
        m_strip.m_fitPending = false;
        m_strip.ClampTabOffset();
    }
}

void CSheetsWnd::OnParentChildrenChanged() {
    // An added or removed sheet changes the tabs and their total width, so the strip is repainted
    // and the offset fitted again.
    Invalidate();
    ClampTabOffset();
}

void CSheetsWnd::OnShowWindow(bool show) {
    if (show) {
        // ClampTabOffset ends by bringing the active tab into view, which catches up with any
        // EnsureTabVisible skipped while the strip was hidden.
        ClampTabOffset();
    }
}

// --- enumeration ---

SheetWindow* CSheetsWnd::GetFirstSheet() {
    // Each enumeration restarts at index 0; the cursor starts at -1, so GetNextSheet returns null
    // until GetFirstSheet has been called once.
    m_enumCursor = 0;
    if (m_parent == nullptr || m_parent->GetSheetCount() == 0) {
        return nullptr;
    }
    return m_parent->GetSheet(0);
}

SheetWindow* CSheetsWnd::GetNextSheet() {
    if (m_parent == nullptr || m_enumCursor < 0) {
        return nullptr;
    }
    // The cursor stops at the count, so calls past the end keep returning null; the count is read
    // again on each call, so sheets added during an enumeration are reached.
    if (m_enumCursor < m_parent->GetSheetCount()) {
        ++m_enumCursor;
    }
    return m_enumCursor < m_parent->GetSheetCount() ? m_parent->GetSheet(m_enumCursor) : nullptr;
}

SheetWindow* CSheetsWnd::GetActiveSheet() const {
    // Indexed rather than through the cursor, so callers may ask in the middle of an
    // enumeration.
    if (m_parent == nullptr) {
        return nullptr;
    }
    // The active sheet is the first visible one by index, or null if none is visible; while two
    // are visible the lower index wins.
    for (int i = 0, n = m_parent->GetSheetCount(); i < n; ++i) {
        SheetWindow* sheet = m_parent->GetSheet(i);
        if (sheet != nullptr && sheet->IsWindowVisible()) {
            return sheet;
        }
    }
    return nullptr;
}

std::string CSheetsWnd::GetSheetTitle(const SheetWindow* sheet) const {
    std::string title = sheet != nullptr ? sheet->GetWindowText() : std::string();
    // A null sheet or one with empty window text is titled Sheet, and tab widths, hiding and key
    // matching all see that title.
    return title.empty() ? std::string("Sheet") : title;
}

bool CSheetsWnd::MatchSheetKey(std::string_view a, std::string_view b) const {
    // Only first characters are compared: "apple" and "Axis" match, while non-ASCII first
    // characters must be the same code point.
    return FirstKey(a) == FirstKey(b);
}

// --- tab layout ---

int CSheetsWnd::TextWidth(Dc& dc, std::string_view text) const {
    Rect r{0, 0, 0, 0};
    // DT_CALCRECT makes DrawText widen the zero rectangle to fit the text without drawing, so the
    // width is only right once m_tabFont is selected.
    dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    return r.Width();
}

std::vector<CSheetsWnd::TabPlace> CSheetsWnd::LayoutTabs() {
    std::vector<TabPlace> tabs;
    if (m_parent == nullptr || m_window == nullptr) {
        return tabs;
    }
    // Without a device context every tab is laid out with a text width of 0.
    std::unique_ptr<Dc> dc = m_window->GetDC();
    if (dc) {
        dc->SelectObject(m_tabFont);
    }
    // Each tab's x includes the scroll offset, while total sums the advances alone, so the total
    // width is the same at every offset.
    int x = m_tabOffset + kFirstTabTextX;
    int total = 0;
    for (int i = 0, n = m_parent->GetSheetCount(); i < n; ++i) {
        SheetWindow* sheet = m_parent->GetSheet(i);
        if (sheet == nullptr) {
            continue;
        }
        std::string title = GetSheetTitle(sheet);
        // A sheet without a tab takes no room; the tabs after it go on.
        if (IsTabHidden(title)) {
            continue;
        }
        const int w = dc ? TextWidth(*dc, title) : 0;
        tabs.push_back({sheet, std::move(title), x, w});
        x += TabAdvance(w);
        total += TabAdvance(w);
    }
    // Refreshed on every layout; OnHScroll and ClampTabOffset call LayoutTabs just before reading
    // it.
    m_totalTabsWidth = total;
    return tabs;
}

Rect CSheetsWnd::GetTabRect(SheetWindow* sheet) {
    if (sheet == nullptr) {
        return {};
    }
    for (const TabPlace& tab : LayoutTabs()) {
        if (tab.sheet == sheet) {
            // tab.x is in tab-area coordinates, so adding the area's left gives window x. With the
            // area at 40, tab.x 10 and w 30, the rectangle runs from 37 to 86.
            const int x = tab.x + m_tabsRect.left;
            return {x - kTabRectBeforeText, m_tabsRect.top, x + tab.w + kTabRectAfterText,
                    m_tabsRect.bottom};
        }
    }
    // A hidden or unknown sheet gets an empty rectangle, which EnsureTabVisible reads as no tab.
    return {};
}

SheetWindow* CSheetsWnd::SheetFromPoint(Point point) {
    if (!m_tabsRect.PtInRect(point)) {
        return nullptr;
    }
    // Only x is moved into tab-area coordinates; y is used as given, which matches while the
    // area's top is 0. Tabs are tested in layout order and the first whose hit region holds the
    // point wins.
    const Point p{point.x - m_tabsRect.left, point.y};
    const int h = TabsHeight();
    for (const TabPlace& tab : LayoutTabs()) {
        const auto region = TabHitRegion(tab.x, tab.w, h);
        if (PixelInPolygon(region, p)) {
            return tab.sheet;
        }
    }
    return nullptr;
}

// --- activation ---

void CSheetsWnd::SendChanging(SheetWindow* oldSheet, SheetWindow* newSheet) {
    // The listener is optional; with none set both notifications are skipped.
    if (m_listener != nullptr) {
        m_listener->OnSheetChanging(oldSheet, newSheet);
    }
}

void CSheetsWnd::SendChanged(SheetWindow* newSheet) {
    if (m_listener != nullptr) {
        m_listener->OnSheetChanged(newSheet);
    }
}

void CSheetsWnd::ActivateSheet(SheetWindow* sheet) {
    if (sheet == nullptr) {
        return;
    }
    SheetWindow* old = GetActiveSheet();
    if (sheet != old) {
        // The listener hears of the change before any window is shown or hidden and of the result
        // after. The new sheet is shown before the old one is hidden, so GetActiveSheet always has
        // a visible sheet to find.
        SendChanging(old, sheet);
        sheet->ShowWindow(true);
        // With no sheet shown before there is nothing to hide.
        if (old != nullptr) {
            old->ShowWindow(false);
        }
        Invalidate();
        SendChanged(sheet);
    }
    // Runs even when the sheet was already active, so activating the current sheet again scrolls
    // its tab into view.
    EnsureTabVisible(sheet);
}

void CSheetsWnd::ActivateSheetByChar(std::string_view key) {
    if (m_parent == nullptr) {
        return;
    }
    const int n = m_parent->GetSheetCount();
    const SheetWindow* current = GetActiveSheet();
    // active stays -1 when no sheet is visible, so the search then starts at index 0.
    int active = -1;
    for (int i = 0; i < n; ++i) {
        if (current != nullptr && m_parent->GetSheet(i) == current) {
            active = i;
            break;
        }
    }
    // After the active sheet, wrapping once; the active one itself comes last.
    for (int step = 1; step <= n; ++step) {
        // With 3 sheets and the active one at 1, i takes 2, 0, then 1. With no sheets the loop
        // does not run.
        const int i = (active + step) % n;
        SheetWindow* sheet = m_parent->GetSheet(i);
        if (sheet == nullptr) {
            continue;
        }
        const std::string title = GetSheetTitle(sheet);
        // A sheet without a tab is never chosen by key.
        if (!IsTabHidden(title) && MatchSheetKey(title, key)) {
            ActivateSheet(sheet);
            EnsureTabVisible(sheet);
            return;
        }
    }
}

void CSheetsWnd::EnsureTabVisible(SheetWindow* sheet) {
    // A tab scrolled into a provisional, narrower area would stay scrolled once the strip
    // gets its real width; a tab activated before the window is shown is left for the show.
    if (m_window != nullptr && !m_window->IsWindowVisible()) {
        return;
    }
    Rect tab = GetTabRect(sheet);
    if (tab.IsRectEmpty()) {
        return; // no tab to bring into view
    }
    // Scrolls one line at a time until the tab's right end plus the margin lies in the area. A
    // step that leaves the offset unchanged means the scroll limit is reached, and the loop ends.
    while (tab.right + kInViewMargin > m_tabsRect.right) {
        const int before = m_tabOffset;
        OnHScroll(SB_LINERIGHT, 0, &m_tabScrollBar);
        if (m_tabOffset == before) {
            break;
        }
        tab = GetTabRect(sheet);
    }
    // The left check runs second, so for a tab wider than the area its left edge is the one that
    // ends up in view.
    while (tab.left + kInViewMargin < m_tabsRect.left) {
        const int before = m_tabOffset;
        OnHScroll(SB_LINELEFT, 0, &m_tabScrollBar);
        if (m_tabOffset == before) {
            break;
        }
        tab = GetTabRect(sheet);
    }
}

void CSheetsWnd::ClampTabOffset() {
    // Only an offset scrolled left of zero needs fitting.
    if (m_tabOffset < 0) {
        const std::vector<TabPlace> tabs = LayoutTabs();
        int offset = m_tabOffset;
        if (tabs.empty() || -offset >= m_totalTabsWidth) {
            offset = 0; // every tab would lie left of the area
        } else {
            // Where the last tab ends at offset 0, with its margin.
            const TabPlace& last = tabs.back();
            // end is where the last tab's right edge plus margin lies at offset 0; subtracting the
            // current offset from last.x takes the scroll out.
            const int end = last.x - m_tabOffset + last.w + kTabRectAfterText + kInViewMargin;
            const int room = m_tabsRect.Width();
            // The offset moves right in whole steps while the last tab would still end within the
            // area. If the step were 20, with end 300, room 200 and offset -200, it rises to -100,
            // where the last tab ends at exactly 200; with end 150 it would rise to 0.
            while (offset < 0 && offset + kTabScrollStep + end <= room) {
                offset += kTabScrollStep;
            }
        }
        if (offset != m_tabOffset) {
            m_tabOffset = offset;
            // As the tab scroll bar ends a scroll: the arrows follow the new offset.
            OnHScroll(SB_ENDSCROLL, 0, &m_tabScrollBar);
            Invalidate();
        }
    }
    // Runs whether or not the offset changed, so the active tab comes back into view after the
    // area shrinks.
    EnsureTabVisible(GetActiveSheet());
}

// --- scrolling and keys ---

void CSheetsWnd::OnHScroll(int code, int /*pos*/, SheetScrollBar* bar) {
    // Codes other than line left and line right, and codes from any other bar, are ignored.
    if (bar != &m_tabScrollBar || (code != SB_LINELEFT && code != SB_LINERIGHT)) {
        return;
    }
    LayoutTabs(); // the total width the step is checked against
    m_tabOffset = StepTabOffset(m_tabOffset, code, m_totalTabsWidth);
    Invalidate();
}

void CSheetsWnd::OnKeyDown(unsigned virtualKey) {
    // Arrow keys do nothing while the strip holds the mouse capture, as it does during a grip
    // drag.
    if (m_window == nullptr || m_window->IsCaptureHeld()) {
        return;
    }
    if (virtualKey == VK_LEFT) {
        OnHScroll(SB_LINELEFT, 0, &m_tabScrollBar);
    } else if (virtualKey == VK_RIGHT) {
        OnHScroll(SB_LINERIGHT, 0, &m_tabScrollBar);
    }
}

void CSheetsWnd::OnTabArrowDown(Point point) {
    const TabArrow arrow = TabArrowAt(m_tabScrollBar.GetWindowRect(), point);
    const bool enabled = arrow == TabArrow::Left    ? m_tabScrollBar.IsLeftArrowEnabled()
                         : arrow == TabArrow::Right ? m_tabScrollBar.IsRightArrowEnabled()
                                                    : false;
    // A press outside both arrows, or on a disabled one, neither scrolls nor records a pressed
    // arrow, so the repeats and release that follow are ignored.
    if (!enabled) {
        return;
    }
    m_pressedArrow = arrow;
    OnHScroll(arrow == TabArrow::Left ? SB_LINELEFT : SB_LINERIGHT, 0, &m_tabScrollBar);
}

void CSheetsWnd::OnTabArrowRepeat(Point point) {
    // The pressed arrow is kept until release, so repeats pause while the pointer is off it and
    // resume when it returns.
    if (m_pressedArrow == TabArrow::None ||
        TabArrowAt(m_tabScrollBar.GetWindowRect(), point) != m_pressedArrow) {
        return;
    }
    OnHScroll(m_pressedArrow == TabArrow::Left ? SB_LINELEFT : SB_LINERIGHT, 0, &m_tabScrollBar);
}

void CSheetsWnd::OnTabArrowUp() {
    if (m_pressedArrow == TabArrow::None) {
        return;
    }
    // Cleared before the repaint so the arrow is drawn released.
    m_pressedArrow = TabArrow::None;
    OnHScroll(SB_ENDSCROLL, 0, &m_tabScrollBar);
    Invalidate();
}

// --- mouse ---

void CSheetsWnd::OnLButtonDown(Point point) {
    if (m_window == nullptr) {
        return;
    }
    // Taking focus first lets the arrow keys scroll the tabs after any click on the strip.
    m_window->SetFocus();
    if (m_tabsRect.PtInRect(point)) {
        if (SheetWindow* sheet = SheetFromPoint(point)) {
            ActivateSheet(sheet);
        }
    }
    // A grip press starts a drag only when capture is not already held. The OnGripDrag call at the
    // press point returns at once, because y equals the start.
    if (m_gripRect.PtInRect(point) && !m_window->IsCaptureHeld()) {
        m_window->SetCapture();
        m_gripDragStart = point;
        m_gripDragDisplacement = 0;
        OnGripDrag(point.x, point.y);
    }
}

void CSheetsWnd::OnMouseMove(Point point) {
    OnGripDrag(point.x, point.y);
}

void CSheetsWnd::OnLButtonUp(Point /*point*/) {
    if (!m_gripDragStart) {
        return;
    }
    // Releasing capture and laying out again moves the strip back to the bar rectangle and resizes
    // the sheets.
    m_gripDragStart.reset();
    m_window->ReleaseCapture();
    RecalcLayout(m_parent);
}

SheetCursor CSheetsWnd::OnSetCursor(Point point) const {
    return m_gripRect.PtInRect(point) ? SheetCursor::SizeNS : SheetCursor::Default;
}

void CSheetsWnd::OnGripDrag(int /*x*/, int y) {
    if (!m_gripDragStart || y == m_gripDragStart->y) {
        return;
    }
    // d is the whole drag along y, and towardsSheets makes it positive in the grip's direction.
    // For direction 1, a start at y 5 and a move to y 12 with no earlier displacement give 7, kept
    // while below the tab height; a move to y 3 gives -2 and is refused.
    const int d = y + m_gripDragDisplacement - m_gripDragStart->y;
    const int towardsSheets = d * GripDirection();
    if (towardsSheets >= 0 && towardsSheets < TabsHeight()) {
        Rect r = m_window->GetWindowRect();
        r.OffsetRect(0, y - m_gripDragStart->y);
        m_window->MoveWindow(r);
        m_gripDragDisplacement = d;
    }
}

// --- painting ---

void CSheetsWnd::Invalidate() {
    if (m_window != nullptr) {
        m_window->Invalidate();
    }
}

bool CSheetsWnd::OnEraseBkgnd(Dc& dc) {
    DrawTabs(dc);
    DrawTabArrows(dc, m_tabScrollBar, m_pressedArrow);
    // The tabs and arrows are drawn first; then the tab area and the visible scroll bar are
    // clipped out, so filling the remaining background with the tab brush cannot paint over them.
    // SaveDC and RestoreDC keep the exclusions from outlasting this call.
    const int saved = dc.SaveDC();
    dc.ExcludeClipRect(GetPaintRect());
    if (m_tabScrollBar.IsWindowVisible()) {
        dc.ExcludeClipRect(m_tabScrollBar.GetWindowRect());
    }
    Rect box;
    if (dc.GetClipBox(&box) != NULLREGION) {
        dc.FillRect(box, m_tabBrush);
    }
    dc.RestoreDC(saved);
    // Returning true tells the caller the background is handled.
    return true;
}

void CSheetsWnd::DrawTabs(Dc& dc) {
    if (m_tabsRect.IsRectNull()) {
        return;
    }
    const int w = m_tabsRect.Width();
    const int h = m_tabsRect.Height();
    // A zero or negative size leaves nothing to paint, but the layout still runs so the total tab
    // width stays current for scrolling.
    if (w <= 0 || h <= 0) {
        LayoutTabs();
        return;
    }
    // The area is painted into an off-screen context of its own size and copied in one blit, so
    // the tabs never show half-drawn.
    std::unique_ptr<Dc> mem = dc.CreateCompatibleDc(w, h);
    if (mem) {
        PaintTabArea(*mem);
        dc.BitBlt(m_tabsRect.left, m_tabsRect.top, w, h, *mem, 0, 0);
        return;
    }
    // A surface without off-screen buffers gets the same drawing in place.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(m_tabsRect);
    // The viewport shift puts PaintTabArea's tab-area coordinates at the area's place, and the
    // clip keeps its drawing inside it.
    dc.OffsetViewportOrg(m_tabsRect.left, m_tabsRect.top);
    PaintTabArea(dc);
    dc.RestoreDC(saved);
}

CSheetsWnd::TabShapes CSheetsWnd::GetTabShapes() const {
    // The edge line runs along y 0, from x 0 to the area's right coordinate.
    return {TabOutline, ActiveTabRegion, {0, 0}, {m_tabsRect.right, 0}};
}

void CSheetsWnd::PaintTabArea(Dc& dc) {
    const int h = m_tabsRect.Height();
    const TabShapes shapes = GetTabShapes();
    const std::vector<TabPlace> tabs = LayoutTabs();
    dc.SelectObject(kBlackPen);
    dc.SelectObject(m_tabBrush);
    dc.SelectObject(m_tabFont);
    // The whole area is filled with the tab colour first, as the context may be a fresh off-screen
    // buffer.
    dc.FillRect({0, 0, m_tabsRect.Width(), h}, m_tabBrush);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.SetBkMode(TRANSPARENT);

    const SheetWindow* activeSheet = GetActiveSheet();
    const TabPlace* active = nullptr;
    // x follows the end of the last tab drawn; with no tabs the grip sits where the first tab's
    // text would start.
    int x = m_tabOffset + kFirstTabTextX;
    for (const TabPlace& tab : tabs) {
        const auto outline = shapes.outline(tab.x, tab.w, h);
        dc.FillPolygonRgn(outline.data(), 4, WINDING, m_tabBrush);
        // Polyline does not close a shape, so the first point is repeated to draw the fourth side.
        const Point closed[5] = {outline[0], outline[1], outline[2], outline[3], outline[0]};
        dc.Polyline(closed, 5);
        Rect text = TabTextRect(tab.x, tab.w, h);
        dc.DrawText(tab.title, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        // The active tab is drawn like the others here, then again after the edge line.
        if (tab.sheet == activeSheet) {
            active = &tab;
        }
        x = tab.x + TabAdvance(tab.w);
    }

    // The grip goes right after the last tab, and its rectangle is kept for the hit tests in
    // OnLButtonDown and OnSetCursor.
    m_gripRect = DrawGrip(dc, x);

    dc.SelectObject(LogPen{PS_SOLID, 1, kGrey});
    dc.MoveTo(shapes.edgeFrom);
    dc.LineTo(shapes.edgeTo);

    if (active != nullptr) {
        // Open towards its sheet: the fill covers the grey line under it.
        const auto region = shapes.activeRegion(active->x, active->w, h);
        dc.FillPolygonRgn(region.data(), 4, WINDING, SolidBrush(GetSysColor(COLOR_WINDOW)));
        // The active tab's text is drawn in the window text colour over its window-coloured fill.
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        Rect text = TabTextRect(active->x, active->w, h);
        dc.DrawText(active->title, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        // The right slant again, as the outline drew it, over the neighbour's fill.
        const auto outline = shapes.outline(active->x, active->w, h);
        dc.SelectObject(kBlackPen);
        dc.MoveTo(outline[2]);
        dc.LineTo(outline[3]);
    }
}

Rect CSheetsWnd::DrawGrip(Dc& dc, int x) {
    const int h = m_tabsRect.Height();
    // The grip starts at the tabs' end but never beyond the area's right edge.
    const int a = std::min(x, m_tabsRect.right);
    dc.SelectObject(LogPen{PS_SOLID, 1, kWhite});
    dc.MoveTo(a, 3);
    dc.LineTo(a, 1);
    dc.LineTo(a + h, 1);
    dc.SelectObject(LogPen{PS_SOLID, 1, kGrey});
    dc.LineTo(a + h, 3);
    dc.LineTo(a, 3);
    // Rows 1 to 3 and h pixels across, moved by the area's left into window coordinates, the same
    // coordinates as the points tested against it.
    Rect grip{a, 1, a + h, 3};
    grip.OffsetRect(m_tabsRect.left, 0);
    return grip;
}

} // namespace kpx
