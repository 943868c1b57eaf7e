// The state every Dc backend shares: logical-device mapping, clipping, attributes, saved states.
#pragma once

#include <vector>

#include "platform/dc_types.h"

namespace kpx {

// device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg, per axis.
struct Mapping {
    int mode = MM_TEXT;
    Point windowOrg;
    Point viewportOrg;
    Size windowExt{1, 1};
    Size viewportExt{1, 1};
    friend bool operator==(const Mapping&, const Mapping&) = default;
};

// A set of disjoint device rectangles.
class ClipRegion {
public:
    ClipRegion() = default;
    explicit ClipRegion(const Rect& rect);

    void Intersect(const Rect& rect);
    void Subtract(const Rect& rect);
    Rect Bounds() const;
    bool IsEmpty() const { return m_rects.empty(); }
    bool Contains(Point p) const;
    int Kind() const;
    const std::vector<Rect>& Rects() const { return m_rects; }
    friend bool operator==(const ClipRegion&, const ClipRegion&) = default;

private:
    std::vector<Rect> m_rects;
};

// Everything SaveDC keeps. The defaults are those of a fresh device context.
struct DcAttributes {
    Mapping mapping;
    LogPen pen{PS_SOLID, 0, RGB(0, 0, 0)};
    LogBrush brush{BS_SOLID, RGB(255, 255, 255)};
    LogFont font = SystemFont();
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    unsigned textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    Point currentPosition;
    bool clipped = false;
    ClipRegion clip; // device coordinates, meaningful when clipped

    // The stock fonts: the bold 16-pixel "System" and the 9-point "宋体" of the dialogs.
    static LogFont SystemFont();
    static LogFont GuiFont();
};

class DcState {
public:
    explicit DcState(const DeviceInfo& device);

    const DeviceInfo& Device() const { return m_device; }
    const DcAttributes& Attributes() const { return m_attr; }
    // For attributes other than the mapping, which must change through the setters below.
    DcAttributes& MutableAttributes() { return m_attr; }

    int SetMapMode(int mode);
    Point SetWindowOrg(Point org);
    Point SetViewportOrg(Point org);
    // Ignored (the old value is returned) unless the mode is isotropic or anisotropic.
    Size SetWindowExt(Size ext);
    Size SetViewportExt(Size ext);
    bool YUp() const { return m_attr.mapping.viewportExt.cy * m_attr.mapping.windowExt.cy < 0; }

    Point ToDevice(Point p) const;
    Point ToLogical(Point p) const;
    // Corners mapped, then ordered as device rectangles are (left < right, top < bottom).
    Rect ToDevice(const Rect& r) const;
    // Corners mapped in place: on a y-up page top stays above, so top > bottom.
    Rect ToLogical(const Rect& device) const;
    // Unsigned lengths, rounded.
    int ToDeviceWidth(int logical) const;
    int ToDeviceHeight(int logical) const;
    int ToLogicalWidth(int device) const;
    int ToLogicalHeight(int device) const;
    // Width 0, and widths that round to nothing, are one pixel.
    int DevicePenWidth(const LogPen& pen) const;
    // The font height in device pixels with its sign; 0 stays 0.
    int DeviceFontHeight(const LogFont& font) const;

    // Clipping, in device coordinates; results are the region kinds.
    Rect DeviceBounds() const;
    Rect ClipBoxDevice() const;
    int IntersectClip(const Rect& device);
    int ExcludeClip(const Rect& device);
    int SelectClip(const Rect* device);

    // Save returns the new depth (1 for the first). Restore takes a depth or, negative, a
    // count back from the top; false when no such state was saved.
    int Save();
    bool Restore(int level);
    int SaveDepth() const { return static_cast<int>(m_saved.size()); }

private:
    void FixExtents();
    int ClipKind() const;

    DeviceInfo m_device;
    DcAttributes m_attr;
    std::vector<DcAttributes> m_saved;
};

} // namespace kpx
