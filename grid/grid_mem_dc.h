// The flicker-free paint context: drawing goes into an off-screen surface the size of the
// target's clip box, copied to the target once when the context goes away.
#pragma once

#include <memory>

#include "platform/dc.h"

namespace kpx {

// Supplies the off-screen surface; a backend may keep one surface from paint to paint.
class MemDcSource {
public:
    virtual ~MemDcSource() = default;
    // A context compatible with target covering deviceRect of the target's device, in the
    // target's device coordinates (so that a scaled backend draws on the target's own pixel
    // grid), bounded by deviceRect; null to draw on the target directly.
    virtual std::unique_ptr<Dc> Acquire(const Dc& target, const Rect& deviceRect) = 0;
};

class XCMemDC {
public:
    // Without a source the target makes the surface. A printing target, or one that offers
    // no surface, is drawn on directly.
    explicit XCMemDC(Dc& target, MemDcSource* source = nullptr);
    ~XCMemDC();
    XCMemDC(const XCMemDC&) = delete;
    XCMemDC& operator=(const XCMemDC&) = delete;

    // The context to draw on, in the target's logical coordinates.
    Dc& Get() { return m_mem ? *m_mem : m_target; }
    bool IsMemory() const { return m_mem != nullptr; }

private:
    Dc& m_target;
    std::unique_ptr<Dc> m_mem;
    Rect m_rect;
};

} // namespace kpx
