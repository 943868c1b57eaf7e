// A scroll-bar control with the range, page, position and arrow rules of a Windows scroll bar.
#pragma once

#include "platform/gdi_types.h"

namespace kpx {

// Scroll codes of WM_HSCROLL / WM_VSCROLL, with their numeric values.
enum : int {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

// Which bar a call names.
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };

enum : unsigned {
    ESB_ENABLE_BOTH = 0,
    ESB_DISABLE_LEFT = 1,
    ESB_DISABLE_UP = 1,
    ESB_DISABLE_RIGHT = 2,
    ESB_DISABLE_DOWN = 2,
    ESB_DISABLE_BOTH = 3,
};

enum : unsigned {
    SIF_RANGE = 0x1,
    SIF_PAGE = 0x2,
    SIF_POS = 0x4,
    SIF_DISABLENOSCROLL = 0x8,
    SIF_TRACKPOS = 0x10,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS,
};

struct ScrollInfo {
    unsigned mask = SIF_ALL;
    int min = 0;
    int max = 0;
    unsigned page = 0;
    int pos = 0;
    int trackPos = 0;
};

class SheetScrollBar;

// The platform control that shows a bar follows it through this.
class ScrollBarObserver {
public:
    virtual ~ScrollBarObserver() = default;
    virtual void OnScrollBarChanged(const SheetScrollBar& bar) = 0;
};

// The page is at most the range's size, and the position stays within min .. max - (page - 1),
// as the system keeps them. The bar never moves itself: whoever receives its scroll codes sets
// the position.
class SheetScrollBar {
public:
    // The control's window comes into being hidden or shown, with its id and rectangle.
    void Create(int id, bool visible, const Rect& rect);
    bool IsCreated() const { return m_created; }
    int GetDlgCtrlID() const { return m_id; }

    void ShowWindow(bool show);
    bool IsWindowVisible() const { return m_visible; }
    // In the client coordinates of the window that holds the bar.
    void MoveWindow(const Rect& rect);
    Rect GetWindowRect() const { return m_rect; }

    // The value replaces the arrows' state, as each call of the system's does.
    void EnableScrollBar(unsigned arrows);
    unsigned GetArrowState() const { return m_arrows; }
    bool IsLeftArrowEnabled() const { return (m_arrows & ESB_DISABLE_LEFT) == 0; }
    bool IsRightArrowEnabled() const { return (m_arrows & ESB_DISABLE_RIGHT) == 0; }

    void SetScrollRange(int min, int max, bool redraw = true);
    void GetScrollRange(int* min, int* max) const;
    // Returns the previous position.
    int SetScrollPos(int pos, bool redraw = true);
    int GetScrollPos() const { return m_pos; }
    // Returns the position after the change.
    int SetScrollInfo(const ScrollInfo& info, bool redraw = true);
    bool GetScrollInfo(ScrollInfo* info, unsigned mask = SIF_ALL) const;
    // The largest position the page allows.
    int GetScrollLimit() const;
    // Where the thumb is while the user drags it.
    void SetTrackPos(int pos);
    int GetTrackPos() const { return m_trackPos; }

    void SetObserver(ScrollBarObserver* observer) { m_observer = observer; }

private:
    void Revalidate();
    void Changed();

    bool m_created = false;
    int m_id = 0;
    bool m_visible = false;
    Rect m_rect;
    unsigned m_arrows = ESB_ENABLE_BOTH;
    int m_min = 0;
    int m_max = 0;
    unsigned m_page = 0;
    int m_pos = 0;
    int m_trackPos = 0;
    ScrollBarObserver* m_observer = nullptr;
};

} // namespace kpx
