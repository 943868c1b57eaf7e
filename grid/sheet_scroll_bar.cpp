// The scroll-bar control's state rules.
#include "grid/sheet_scroll_bar.h"

#include <algorithm>

namespace kpx {

// Records the window's id, visibility and rectangle and notifies the observer, but runs no
// Revalidate, so the range, page and position keep their current values.
void SheetScrollBar::Create(int id, bool visible, const Rect& rect) {
    m_created = true;
    m_id = id;
    m_visible = visible;
    m_rect = rect;
    Changed();
}

// Returns early when the visibility is unchanged, so the observer is not notified for nothing.
void SheetScrollBar::ShowWindow(bool show) {
    if (m_visible == show) {
        return;
    }
    m_visible = show;
    Changed();
}

void SheetScrollBar::MoveWindow(const Rect& rect) {
    m_rect = rect;
    Changed();
}

void SheetScrollBar::EnableScrollBar(unsigned arrows) {
    // Bits other than the two arrow bits are dropped, and earlier disabled arrows are forgotten:
    // ESB_DISABLE_LEFT followed by ESB_DISABLE_RIGHT leaves only the right arrow off.
    m_arrows = arrows & ESB_DISABLE_BOTH;
    Changed();
}

void SheetScrollBar::SetScrollRange(int min, int max, bool /*redraw*/) {
    m_min = min;
    m_max = max;
    // A new range can shrink the span below the page or leave the position outside it, so page and
    // position are clamped again before the observer hears of it.
    Revalidate();
    Changed();
}

void SheetScrollBar::GetScrollRange(int* min, int* max) const {
    if (min != nullptr) {
        *min = m_min;
    }
    if (max != nullptr) {
        *max = m_max;
    }
}

int SheetScrollBar::SetScrollPos(int pos, bool /*redraw*/) {
    const int old = m_pos;
    m_pos = pos;
    Revalidate();
    Changed();
    return old;
}

// Only the fields whose mask bit is set are taken. The return value is the position after
// clamping: min 0, max 99, page 10 and pos 95 give a limit of 90, so 90 comes back.
int SheetScrollBar::SetScrollInfo(const ScrollInfo& info, bool /*redraw*/) {
    if (info.mask & SIF_RANGE) {
        m_min = info.min;
        m_max = info.max;
    }
    if (info.mask & SIF_PAGE) {
        m_page = info.page;
    }
    if (info.mask & SIF_POS) {
        m_pos = info.pos;
    }
    Revalidate();
    Changed();
    return m_pos;
}

bool SheetScrollBar::GetScrollInfo(ScrollInfo* info, unsigned mask) const {
    // A mask holding only SIF_DISABLENOSCROLL names no field and also returns false.
    if (info == nullptr || (mask & SIF_ALL) == 0) {
        return false;
    }
    info->mask = mask;
    if (mask & SIF_RANGE) {
        info->min = m_min;
        info->max = m_max;
    }
    if (mask & SIF_PAGE) {
        info->page = m_page;
    }
    if (mask & SIF_POS) {
        info->pos = m_pos;
    }
    if (mask & SIF_TRACKPOS) {
        info->trackPos = m_trackPos;
    }
    return true;
}

int SheetScrollBar::GetScrollLimit() const {
    // 64-bit: a range spanning the whole int domain must not overflow.
    const long long page = m_page > 0 ? static_cast<long long>(m_page) - 1 : 0;
    // Example: min 0, max 99, page 10 gives 99 - 9 = 90; a page of 0 or 1 gives 99; the result
    // never drops below min.
    return static_cast<int>(std::max<long long>(m_min, static_cast<long long>(m_max) - page));
}

void SheetScrollBar::SetTrackPos(int pos) {
    m_trackPos = std::clamp(pos, m_min, std::max(m_min, GetScrollLimit()));
    Changed();
}

void SheetScrollBar::Revalidate() {
    const long long span = static_cast<long long>(m_max) - m_min + 1;
    // A range with max below min has no span, so the page is reset to 0.
    if (span <= 0) {
        m_page = 0;
    } else if (static_cast<long long>(m_page) > span) {
        // A page wider than the span is cut to it: min 0, max 9, page 20 gives page 10 and a limit
        // of 0.
        m_page = static_cast<unsigned>(std::min<long long>(span, 0xFFFFFFFFLL));
    }
    // The page is settled first because GetScrollLimit depends on it; clamping before that would
    // use a stale limit.
    m_pos = std::clamp(m_pos, m_min, std::max(m_min, GetScrollLimit()));
    m_trackPos = std::clamp(m_trackPos, m_min, std::max(m_min, GetScrollLimit()));
}

// With no observer set, changes are only stored.
void SheetScrollBar::Changed() {
    if (m_observer != nullptr) {
        m_observer->OnScrollBarChanged(*this);
    }
}

} // namespace kpx
