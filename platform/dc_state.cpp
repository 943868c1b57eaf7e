// Mapping arithmetic, clip-region algebra and the saved-state stack.
#include "platform/dc_state.h"

#include <array>
#include <cstdlib>

namespace kpx {

namespace {

// Rounds half away from zero so that a y-up page maps symmetrically about its origin.
int ScaleRound(long long value, long long num, long long den) {
    // The product is taken in 64 bits, so an int coordinate times an int extent cannot overflow
    // before the division.
    long long n = value * num;
    // The denominator's sign moves to the numerator so the rounding formula below only has to
    // handle a positive divisor.
    if (den < 0) {
        n = -n;
        den = -den;
    }
    // Halves round away from zero: 3*1/2 gives (6+2)/4 = 2, and -3*1/2 gives -((6+2)/4) = -2, so
    // mirrored values stay mirrored.
    return static_cast<int>(n >= 0 ? (2 * n + den) / (2 * den) : -((-2 * n + den) / (2 * den)));
}

// Gives the logical units per inch of the fixed metric modes, since FixExtents pairs this value
// with the device's dots per inch; 0 marks the text, isotropic and anisotropic modes, which take
// no fixed scale.
int Units(int mode) {
    switch (mode) {
    case MM_LOMETRIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_LOENGLISH:
        return 100;
    case MM_HIENGLISH:
        return 1000;
    case MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

// Zero counts as positive, so a zero extent keeps a positive sign.
int Sign(int v) {
    return v < 0 ? -1 : 1;
}

} // namespace

std::span<const int> DashPattern(int penStyle) {
    static constexpr std::array<int, 2> kDash = {18, 6};
    static constexpr std::array<int, 2> kDot = {3, 3};
    static constexpr std::array<int, 4> kDashDot = {9, 6, 3, 6};
    static constexpr std::array<int, 6> kDashDotDot = {9, 3, 3, 3, 3, 3};
    // Bits above the style mask are ignored, so flags combined with a style still select its
    // pattern.
    switch (penStyle & PS_STYLE_MASK) {
    case PS_DASH:
        return kDash;
    case PS_DOT:
        return kDot;
    case PS_DASHDOT:
        return kDashDot;
    case PS_DASHDOTDOT:
        return kDashDotDot;
    default:
        return {};
    }
}

// --- ClipRegion ---

ClipRegion::ClipRegion(const Rect& rect) {
    // An empty rectangle gives an empty region (NULLREGION), never a zero-area member.
    if (!rect.IsRectEmpty()) {
        m_rects.push_back(rect);
    }
}

void ClipRegion::Intersect(const Rect& rect) {
    // Clipping each disjoint rectangle keeps the pieces disjoint; empty pieces are dropped so that
    // Kind counts only real area.
    std::vector<Rect> out;
    for (const Rect& r : m_rects) {
        Rect c = r.Intersect(rect);
        if (!c.IsRectEmpty()) {
            out.push_back(c);
        }
    }
    m_rects = std::move(out);
}

void ClipRegion::Subtract(const Rect& rect) {
    // Subtracting nothing leaves the region unchanged and skips the rebuild.
    if (rect.IsRectEmpty()) {
        return;
    }
    std::vector<Rect> out;
    // Each rectangle splits into at most four pieces that lie inside it and do not overlap, so the
    // region stays disjoint. Taking {3,3,5,5} out of {0,0,10,10} leaves {0,0,10,3}, {0,5,10,10},
    // {0,3,3,5} and {5,3,10,5}. Pieces are never merged.
    for (const Rect& r : m_rects) {
        Rect c = r.Intersect(rect);
        if (c.IsRectEmpty()) {
            out.push_back(r);
            continue;
        }
        // Bands above and below the hole span the full width; the sides fill between them.
        if (r.top < c.top) {
            out.push_back({r.left, r.top, r.right, c.top});
        }
        if (c.bottom < r.bottom) {
            out.push_back({r.left, c.bottom, r.right, r.bottom});
        }
        if (r.left < c.left) {
            out.push_back({r.left, c.top, c.left, c.bottom});
        }
        if (c.right < r.right) {
            out.push_back({c.right, c.top, r.right, c.bottom});
        }
    }
    m_rects = std::move(out);
}

Rect ClipRegion::Bounds() const {
    if (m_rects.empty()) {
        return {};
    }
    // The box starts from a real member, not a default rectangle, so an origin outside the region
    // cannot stretch it.
    Rect b = m_rects.front();
    for (const Rect& r : m_rects) {
        b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
             std::max(b.bottom, r.bottom)};
    }
    return b;
}

bool ClipRegion::Contains(Point p) const {
    for (const Rect& r : m_rects) {
        if (r.PtInRect(p)) {
            return true;
        }
    }
    return false;
}

int ClipRegion::Kind() const {
    if (m_rects.empty()) {
        return NULLREGION;
    }
    // The kind goes by member count alone, so two pieces that together form one rectangle still
    // report COMPLEXREGION.
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// --- DcAttributes ---

LogFont DcAttributes::SystemFont() {
    LogFont f = MakeFont(16, FW_BOLD, "System");
    f.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    return f;
}

LogFont DcAttributes::GuiFont() {
    return MakeFont(-12, FW_NORMAL, "宋体", GB2312_CHARSET);
}

// --- DcState ---

DcState::DcState(const DeviceInfo& device) : m_device(device) {
    // Empty bounds mean the whole surface, so they become the full width by height; the clip
    // functions then always have a concrete rectangle to start from.
    if (m_device.bounds.IsRectEmpty()) {
        m_device.bounds = {0, 0, m_device.width, m_device.height};
    }
}

void DcState::FixExtents() {
    Mapping& m = m_attr.mapping;
    // Text mode resets both extents to 1:1 so the width and height conversions, which always
    // scale, become identities.
    if (m.mode == MM_TEXT) {
        m.windowExt = {1, 1};
        m.viewportExt = {1, 1};
    } else if (int units = Units(m.mode); units != 0) {
        m.windowExt = {units, units};
        m.viewportExt = {m_device.dpiX, -m_device.dpiY};
    } else if (m.mode == MM_ISOTROPIC && m.windowExt.cx != 0 && m.windowExt.cy != 0) {
        // One unit is as long on both axes: the axis with the smaller scale decides.
        long long sx = std::llabs(static_cast<long long>(m.viewportExt.cx) * m.windowExt.cy);
        long long sy = std::llabs(static_cast<long long>(m.viewportExt.cy) * m.windowExt.cx);
        // Cross-multiplying compares the two scales without division. With window {100,100} and
        // viewport {200,-50}, sx = 20000 and sy = 5000, so the x extent shrinks to ScaleRound(100,
        // 50, 100) = 50, keeping its sign, giving {50,-50}. Equal scales change nothing.
        if (sx < sy) {
            m.viewportExt.cy = Sign(m.viewportExt.cy) * ScaleRound(std::abs(m.windowExt.cy),
                                                                   std::abs(m.viewportExt.cx),
                                                                   std::abs(m.windowExt.cx));
        } else if (sy < sx) {
            m.viewportExt.cx = Sign(m.viewportExt.cx) * ScaleRound(std::abs(m.windowExt.cx),
                                                                   std::abs(m.viewportExt.cy),
                                                                   std::abs(m.windowExt.cy));
        }
    }
}

int DcState::SetMapMode(int mode) {
    int old = m_attr.mapping.mode;
    // The old mode is read first, but an invalid mode returns 0 and leaves the mapping untouched;
    // valid modes start at 1, so 0 signals failure.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        return 0;
    }
    m_attr.mapping.mode = mode;
    // Re-entering a fixed mode resets the extents. Anisotropic keeps whatever extents were set,
    // and isotropic squares them, so a switch from a metric mode leaves its equal scales as they
    // are.
    FixExtents();
    return old;
}

Point DcState::SetWindowOrg(Point org) {
    Point old = m_attr.mapping.windowOrg;
    // Origins apply in every mode and do not affect the scale, so no FixExtents is needed.
    m_attr.mapping.windowOrg = org;
    return old;
}

Point DcState::SetViewportOrg(Point org) {
    Point old = m_attr.mapping.viewportOrg;
    m_attr.mapping.viewportOrg = org;
    return old;
}

Size DcState::SetWindowExt(Size ext) {
    Mapping& m = m_attr.mapping;
    Size old = m.windowExt;
    // Zero components are rejected, which keeps every extent usable as a divisor. In isotropic
    // mode FixExtents may then adjust the viewport extent.
    if ((m.mode == MM_ISOTROPIC || m.mode == MM_ANISOTROPIC) && ext.cx != 0 && ext.cy != 0) {
        m.windowExt = ext;
        FixExtents();
    }
    return old;
}

Size DcState::SetViewportExt(Size ext) {
    Mapping& m = m_attr.mapping;
    Size old = m.viewportExt;
    if ((m.mode == MM_ISOTROPIC || m.mode == MM_ANISOTROPIC) && ext.cx != 0 && ext.cy != 0) {
        // After FixExtents the stored viewport extent can differ from the value passed in, because
        // isotropic mode shrinks one axis.
        m.viewportExt = ext;
        FixExtents();
    }
    return old;
}

Point DcState::ToDevice(Point p) const {
    const Mapping& m = m_attr.mapping;
    // Text mode only translates, with no rounding.
    if (m.mode == MM_TEXT) {
        return {p.x - m.windowOrg.x + m.viewportOrg.x, p.y - m.windowOrg.y + m.viewportOrg.y};
    }
    return {
        ScaleRound(p.x - static_cast<long long>(m.windowOrg.x), m.viewportExt.cx, m.windowExt.cx) +
            m.viewportOrg.x,
        ScaleRound(p.y - static_cast<long long>(m.windowOrg.y), m.viewportExt.cy, m.windowExt.cy) +
            m.viewportOrg.y};
}

Point DcState::ToLogical(Point p) const {
    const Mapping& m = m_attr.mapping;
    if (m.mode == MM_TEXT) {
        return {p.x - m.viewportOrg.x + m.windowOrg.x, p.y - m.viewportOrg.y + m.windowOrg.y};
    }
    // The same formula with the extents swapped. Rounding both ways means a round trip can drift:
    // in MM_LOMETRIC at 96 dpi, logical 100 maps to 38 pixels and back to 101.
    return {ScaleRound(p.x - static_cast<long long>(m.viewportOrg.x), m.windowExt.cx,
                       m.viewportExt.cx) +
                m.windowOrg.x,
            ScaleRound(p.y - static_cast<long long>(m.viewportOrg.y), m.windowExt.cy,
                       m.viewportExt.cy) +
                m.windowOrg.y};
}

Rect DcState::ToDevice(const Rect& r) const {
    Point a = ToDevice(r.TopLeft());
    Point b = ToDevice(r.BottomRight());
    // A y-up mapping swaps top and bottom, so the corners are reordered after mapping.
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

Rect DcState::ToLogical(const Rect& device) const {
    Point a = ToLogical(device.TopLeft());
    Point b = ToLogical(device.BottomRight());
    return {a.x, a.y, b.x, b.y};
}

int DcState::ToDeviceWidth(int logical) const {
    const Mapping& m = m_attr.mapping;
    // The absolute value turns a negative y-up extent into a positive length; widths use the x
    // extents and heights the y extents.
    return std::abs(ScaleRound(logical, m.viewportExt.cx, m.windowExt.cx));
}

int DcState::ToDeviceHeight(int logical) const {
    const Mapping& m = m_attr.mapping;
    return std::abs(ScaleRound(logical, m.viewportExt.cy, m.windowExt.cy));
}

int DcState::ToLogicalWidth(int device) const {
    const Mapping& m = m_attr.mapping;
    return std::abs(ScaleRound(device, m.windowExt.cx, m.viewportExt.cx));
}

int DcState::ToLogicalHeight(int device) const {
    const Mapping& m = m_attr.mapping;
    return std::abs(ScaleRound(device, m.windowExt.cy, m.viewportExt.cy));
}

int DcState::DevicePenWidth(const LogPen& pen) const {
    // In MM_HIMETRIC at 96 dpi, width 10 rounds to (1920 + 2540) / 5080 = 0 pixels and is raised
    // to 1.
    return pen.width <= 0 ? 1 : std::max(1, ToDeviceWidth(pen.width));
}

int DcState::DeviceFontHeight(const LogFont& font) const {
    int h = ToDeviceHeight(font.height);
    // A nonzero height that rounds to 0 becomes 1, so it cannot turn into the default size. The
    // sign comes from the logical height, not the mapping, so the cell or character meaning
    // survives a y-up page.
    if (h == 0 && font.height != 0) {
        h = 1;
    }
    return font.height < 0 ? -h : h;
}

Rect DcState::DeviceBounds() const {
    return m_device.bounds;
}

Rect DcState::ClipBoxDevice() const {
    // Without clipping, the whole device bounds are drawable.
    return m_attr.clipped ? m_attr.clip.Bounds() : m_device.bounds;
}

int DcState::ClipKind() const {
    // Without clipping, the drawable area is the single bounds rectangle.
    return m_attr.clipped ? m_attr.clip.Kind() : SIMPLEREGION;
}

int DcState::IntersectClip(const Rect& device) {
    // The first clip call starts from the device bounds, so an unclipped context narrows from
    // everything it can show.
    if (!m_attr.clipped) {
        m_attr.clip = ClipRegion(m_device.bounds);
        m_attr.clipped = true;
    }
    m_attr.clip.Intersect(device);
    return ClipKind();
}

int DcState::ExcludeClip(const Rect& device) {
    // As in IntersectClip, subtraction starts from the full device bounds.
    if (!m_attr.clipped) {
        m_attr.clip = ClipRegion(m_device.bounds);
        m_attr.clipped = true;
    }
    m_attr.clip.Subtract(device);
    return ClipKind();
}

int DcState::SelectClip(const Rect* device) {
    // A null pointer removes clipping altogether, which differs from selecting an empty rectangle.
    if (device == nullptr) {
        m_attr.clipped = false;
        m_attr.clip = {};
    } else {
        // The rectangle is taken as it is, not limited to the device bounds; an empty one gives a
        // NULLREGION clip that hides all drawing.
        m_attr.clip = ClipRegion(*device);
        m_attr.clipped = true;
    }
    return ClipKind();
}

int DcState::Save() {
    // The whole attribute set is copied, clip region included.
    m_saved.push_back(m_attr);
    return SaveDepth();
}

bool DcState::Restore(int level) {
    int depth = SaveDepth();
    // A negative level counts back from the top: at depth 3, -1 picks 3 and -3 picks 1, while 0 or
    // -4 picks nothing and fails.
    int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth) {
        return false;
    }
    // The chosen state is restored and removed together with every state above it, so Restore(1)
    // empties the stack.
    m_attr = m_saved[static_cast<std::size_t>(target - 1)];
    m_saved.resize(static_cast<std::size_t>(target - 1));
    return true;
}

} // namespace kpx
