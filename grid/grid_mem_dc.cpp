// The off-screen paint context.
#include "grid/grid_mem_dc.h"

namespace kpx {

XCMemDC::XCMemDC(Dc& target, MemDcSource* source) : m_target(target) {
    // Pages are drawn straight onto the printer; only pixel mappings are buffered.
    if (target.IsPrinting() || target.GetMapMode() != MM_TEXT) {
        return;
    }
    if (target.GetClipBox(&m_rect) == NULLREGION || m_rect.IsRectEmpty()) {
        return;
    }
    if (source != nullptr) {
        // The surface has the target's device coordinates; the same origins give it the
        // target's logical ones.
        Rect device = m_rect;
        target.LPtoDP(&device);
        m_mem = source->Acquire(target, device.Normalized());
        if (m_mem) {
            m_mem->SetWindowOrg(target.GetWindowOrg());
            m_mem->SetViewportOrg(target.GetViewportOrg());
        }
        return;
    }
    m_mem = target.CreateCompatibleDc(m_rect.Width(), m_rect.Height());
    if (m_mem) {
        m_mem->SetWindowOrg(m_rect.left, m_rect.top);
    }
}

XCMemDC::~XCMemDC() {
    if (!m_mem) {
        return;
    }
    m_target.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), *m_mem, m_rect.left,
                    m_rect.top, SRCCOPY);
}

} // namespace kpx
