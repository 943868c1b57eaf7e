// CSheetsWnd: the sheet-tab strip that stacks a parent's child windows behind trapezoid tabs.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/grid_codes.h"
#include "grid/sheet_scroll_bar.h"
#include "grid/sheet_tabs.h"
#include "grid/sheet_window.h"
#include "platform/dc.h"

namespace kpx {

enum class SheetCursor { Default, SizeNS, SizeWE };

// The platform window calls the On... handlers with points in the strip's client
// coordinates, and the OnParent... ones for what happens to the parent; the strip, not the
// parent, lays the sheets out.
class CSheetsWnd {
public:
    static constexpr int kControlId = 12562;
    // The modification-record table, which has no tab while the extended display is off.
    static constexpr std::string_view kHiddenSheetTitle = "修改记录表";

    CSheetsWnd() = default;
    virtual ~CSheetsWnd() = default;
    CSheetsWnd(const CSheetsWnd&) = delete;
    CSheetsWnd& operator=(const CSheetsWnd&) = delete;

    // The extended data display switch; unset, it reads as off (its value at start).
    void SetExtendedDisplay(std::function<bool()> isOn) { m_extendedDisplay = std::move(isOn); }
    void SetListener(SheetsListener* listener) { m_listener = listener; }

    // Does nothing while the strip is not on screen: its size is not yet the one it will
    // show the tabs in, and OnShowWindow brings the active tab into view.
    virtual void EnsureTabVisible(SheetWindow* sheet);
    // Fits the tab offset to the tab area and the tabs as they are now: all tabs from the
    // first when they fit; else no room left after the last tab that earlier tabs could
    // fill, and the active tab in view. Runs when the tab area or the tabs change and when
    // the strip is shown.
    void ClampTabOffset();
    // key: a UTF-8 character.
    virtual void ActivateSheetByChar(std::string_view key);
    // The tab's horizontal extent in window coordinates; empty for null or a sheet without tab.
    virtual Rect GetTabRect(SheetWindow* sheet);
    virtual Rect GetTabsRect() const { return m_tabsRect; }
    virtual bool Create(SheetsParent* parent, StripWindow* window, COLORREF tabColour);
    virtual void ActivateSheet(SheetWindow* sheet);
    virtual SheetWindow* GetActiveSheet() const;
    virtual std::string GetSheetTitle(const SheetWindow* sheet) const;
    virtual bool MatchSheetKey(std::string_view a, std::string_view b) const;
    virtual Rect GetPaintRect() const { return m_tabsRect; }
    virtual SheetWindow* SheetFromPoint(Point point);
    virtual SheetWindow* GetNextSheet();
    virtual SheetWindow* GetFirstSheet();
    virtual void RecalcLayout(SheetsParent* parent);
    virtual void DrawTabs(Dc& dc);
    // Returns the grip rectangle in window coordinates.
    virtual Rect DrawGrip(Dc& dc, int x);
    virtual void OnGripDrag(int x, int y);
    virtual Rect GetBarRect(const SheetsParent* parent) const;

    // --- messages of the strip ---
    virtual void OnCreate();
    virtual bool OnEraseBkgnd(Dc& dc);
    // bar: the scroll bar that sent the code; the strip acts on its own tab scroll bar only.
    virtual void OnHScroll(int code, int pos, SheetScrollBar* bar);
    virtual void OnLButtonDown(Point point);
    virtual void OnLButtonUp(Point point);
    virtual void OnMouseMove(Point point);
    virtual SheetCursor OnSetCursor(Point point) const;
    virtual void OnKeyDown(unsigned virtualKey);

    // --- the tab scroll bar's arrow buttons, which the platform routes like a child window ---
    void OnTabArrowDown(Point point);
    // Auto-repeat while the button stays down over its arrow.
    void OnTabArrowRepeat(Point point);
    void OnTabArrowUp();
    TabArrow PressedTabArrow() const { return m_pressedArrow; }

    // The strip's window came on screen (show) or left it.
    void OnShowWindow(bool show);

    // --- what happens to the parent ---
    void OnParentSize() { RecalcLayout(m_parent); }
    // A child was created or removed: its tab appears or goes.
    void OnParentChildrenChanged();

    // --- state ---
    SheetsParent* GetParent() const { return m_parent; }
    StripWindow* GetWindow() const { return m_window; }
    SheetScrollBar& GetTabScrollBar() { return m_tabScrollBar; }
    const SheetScrollBar& GetTabScrollBar() const { return m_tabScrollBar; }
    int GetTabOffset() const { return m_tabOffset; }
    int GetTotalTabsWidth() const { return m_totalTabsWidth; }
    Rect GetGripRect() const { return m_gripRect; }
    bool IsGripDragging() const { return m_gripDragStart.has_value(); }
    const LogFont& GetTabFont() const { return m_tabFont; }
    COLORREF GetTabColour() const { return m_tabBrush.color; }
    // Whether the sheet of this title gets no tab now.
    bool IsTabHidden(std::string_view title) const;

    // One sheet that has a tab: x is where its text starts in tab-area coordinates (the tab
    // offset included), w its text width.
    struct TabPlace {
        SheetWindow* sheet = nullptr;
        std::string title;
        int x = 0;
        int w = 0;
    };
    // The tabs in order, sheets without a tab left out; also refreshes the total tabs width,
    // so scrolling never waits for a paint to learn it.
    std::vector<TabPlace> LayoutTabs();
    // The tabs drawn into a context of the tab area's size (tab-area coordinates).
    void PaintTabArea(Dc& dc);

protected:
    // How the tabs meet their sheets, in tab-area coordinates: the tab outline, the active
    // tab's region open towards its sheet and the grey line along the sheets' edge. A strip
    // above its sheets mirrors the bottom strip's shapes.
    struct TabShapes {
        std::array<Point, 4> (*outline)(int x, int w, int h) = nullptr;
        std::array<Point, 4> (*activeRegion)(int x, int w, int h) = nullptr;
        Point edgeFrom;
        Point edgeTo;
    };
    virtual TabShapes GetTabShapes() const;
    // The grip moves the strip towards its sheets by less than its height: down (1) or up (-1).
    virtual int GripDirection() const { return 1; }

    void Invalidate();
    int TabsHeight() const { return m_tabsRect.Height(); }
    // A new right edge re-fits the tab offset.
    void SetTabsRight(int right);
    // Holds back fitting the tab offset while a layout passes through intermediate tab
    // areas; the area left when the last hold ends is fitted once.
    class TabFitHold {
    public:
        explicit TabFitHold(CSheetsWnd& strip) : m_strip(strip) { ++m_strip.m_fitHolds; }
        ~TabFitHold();
        TabFitHold(const TabFitHold&) = delete;
        TabFitHold& operator=(const TabFitHold&) = delete;

    private:
        CSheetsWnd& m_strip;
    };
    void SendChanging(SheetWindow* oldSheet, SheetWindow* newSheet);
    void SendChanged(SheetWindow* newSheet);
    int TextWidth(Dc& dc, std::string_view text) const;

private:
    // The strip's own state first, then its links to the platform.
    Rect m_gripRect;
    int m_tabOffset = 0;
    int m_totalTabsWidth = 0;
    Rect m_tabsRect;
    SheetScrollBar m_tabScrollBar;
    std::optional<Point> m_gripDragStart;
    int m_gripDragDisplacement = 0;
    LogFont m_tabFont;
    int m_enumCursor = -1;
    LogBrush m_tabBrush = SolidBrush(0);

    SheetsParent* m_parent = nullptr;
    StripWindow* m_window = nullptr;
    SheetsListener* m_listener = nullptr;
    std::function<bool()> m_extendedDisplay;
    TabArrow m_pressedArrow = TabArrow::None;
    int m_fitHolds = 0;
    bool m_fitPending = false;
};

// The face of the system's message font, from which the tab font is made: the Chinese
// system's message font.
constexpr std::string_view kMessageFontFace = "宋体";

} // namespace kpx
