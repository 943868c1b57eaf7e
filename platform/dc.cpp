// The backend-independent half of Dc: state calls, text placement, DrawText and edges.
#include "platform/dc.h"

#include "platform/sys_colors.h"
#include "platform/text_layout.h"

namespace kpx {

namespace {

// The two colours of one border layer: one for the top and left bands, one for the bottom and
// right bands.
struct EdgeColors {
    COLORREF topLeft;
    COLORREF bottomRight;
};

// BF_MONO is tested before BF_FLAT, so it wins when both are set; either gives one colour for both
// sides of the layer. Otherwise raised and sunken swap the light and dark pair, and the outer
// layer uses the 3D light and dark-shadow colours where the inner layer uses highlight and shadow,
// in the opposite pairing.
EdgeColors LayerColors(bool raised, bool outer, unsigned flags) {
    if (flags & BF_MONO) {
        COLORREF c = GetSysColor(outer ? COLOR_WINDOWFRAME : COLOR_WINDOW);
        return {c, c};
    }
    if (flags & BF_FLAT) {
        COLORREF c = GetSysColor(outer ? COLOR_BTNSHADOW : COLOR_BTNFACE);
        return {c, c};
    }
    if (outer) {
        return raised ? EdgeColors{GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)}
                      : EdgeColors{GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)};
    }
    return raised ? EdgeColors{GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)}
                  : EdgeColors{GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
}

// Appends one band per side named in flags, then shrinks r by one pixel on each of those sides so
// the next layer falls inside. An empty r adds nothing and stays as it is. Example: r {0,0,10,5}
// with all four sides gives top {0,0,9,1}, left {0,0,1,4}, bottom {0,4,10,5}, right {9,0,10,5},
// and r becomes {1,1,9,4}.
void AddLayer(std::vector<EdgeFill>& fills, Rect& r, EdgeColors c, unsigned flags) {
    if (r.IsRectEmpty()) {
        return;
    }
    // Top and left stop short of the corners that bottom and right draw.
    const int topRight = (flags & BF_RIGHT) ? r.right - 1 : r.right;
    const int leftBottom = (flags & BF_BOTTOM) ? r.bottom - 1 : r.bottom;
    if (flags & BF_TOP) {
        fills.push_back({{r.left, r.top, topRight, r.top + 1}, c.topLeft});
    }
    if (flags & BF_LEFT) {
        fills.push_back({{r.left, r.top, r.left + 1, leftBottom}, c.topLeft});
    }
    if (flags & BF_BOTTOM) {
        fills.push_back({{r.left, r.bottom - 1, r.right, r.bottom}, c.bottomRight});
    }
    if (flags & BF_RIGHT) {
        fills.push_back({{r.right - 1, r.top, r.right, r.bottom}, c.bottomRight});
    }
    // The shrink happens even for the last layer, so EdgeFills can hand the remaining rectangle
    // out as inner and fill it for BF_MIDDLE.
    r = {r.left + ((flags & BF_LEFT) ? 1 : 0), r.top + ((flags & BF_TOP) ? 1 : 0),
         r.right - ((flags & BF_RIGHT) ? 1 : 0), r.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
}

// WHITE_PEN and NULL_PEN are matched by index; every other index, BLACK_PEN included, gives a
// solid black pen of width 0.
LogPen StockPen(int index) {
    switch (index) {
    case WHITE_PEN:
        return {PS_SOLID, 0, RGB(255, 255, 255)};
    case NULL_PEN:
        return {PS_NULL, 0, 0};
    default:
        return {PS_SOLID, 0, RGB(0, 0, 0)};
    }
}

} // namespace

// Works on a copy of the device rectangle: the outer layer shrinks it, the inner layer is drawn
// inside that, and whatever remains is filled for BF_MIDDLE. The raised bit of each layer picks
// its colour pair; with neither raised bit set the layer is sunken. inner receives the remainder
// even when it is empty.
std::vector<EdgeFill> EdgeFills(const Rect& device, unsigned edge, unsigned flags, Rect* inner) {
    std::vector<EdgeFill> fills;
    Rect r = device;
    if (edge & BDR_OUTER) {
        AddLayer(fills, r, LayerColors((edge & BDR_RAISEDOUTER) != 0, true, flags), flags);
    }
    if (edge & BDR_INNER) {
        AddLayer(fills, r, LayerColors((edge & BDR_RAISEDINNER) != 0, false, flags), flags);
    }
    if ((flags & BF_MIDDLE) && !r.IsRectEmpty()) {
        fills.push_back({r, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE)});
    }
    if (inner != nullptr) {
        *inner = r;
    }
    return fills;
}

// --- device ---

int Dc::GetDeviceCaps(int index) const {
    // HORZSIZE and VERTSIZE are millimetres: pixels × 25.4 / dpi, rounded by MulDiv. Example: 2480
    // pixels at 300 dpi gives MulDiv(2480, 254, 3000) = 210. Unknown indices give 0.
    const DeviceInfo& d = m_state.Device();
    switch (index) {
    case TECHNOLOGY:
        return d.technology;
    case HORZSIZE:
        return MulDiv(d.width, 254, d.dpiX * 10);
    case VERTSIZE:
        return MulDiv(d.height, 254, d.dpiY * 10);
    case HORZRES:
        return d.width;
    case VERTRES:
        return d.height;
    case BITSPIXEL:
        return d.bitsPerPixel;
    case PLANES:
        return 1;
    case LOGPIXELSX:
        return d.dpiX;
    case LOGPIXELSY:
        return d.dpiY;
    case PHYSICALWIDTH:
        // A device that reports no physical size falls back to its printable size.
        return d.physicalWidth != 0 ? d.physicalWidth : d.width;
    case PHYSICALHEIGHT:
        return d.physicalHeight != 0 ? d.physicalHeight : d.height;
    case PHYSICALOFFSETX:
        return d.offsetX;
    case PHYSICALOFFSETY:
        return d.offsetY;
    default:
        return 0;
    }
}

// --- mapping ---

int Dc::SetMapMode(int mode) {
    // Each mapping setter returns the previous value and reports Change::Mapping, so a backend can
    // update its transform or write a record.
    int old = m_state.SetMapMode(mode);
    OnChange(Change::Mapping);
    return old;
}

Point Dc::SetWindowOrg(int x, int y) {
    Point old = m_state.SetWindowOrg({x, y});
    OnChange(Change::Mapping);
    return old;
}

// Goes through SetWindowOrg, so the offset is reported as a single mapping change.
Point Dc::OffsetWindowOrg(int dx, int dy) {
    Point o = GetWindowOrg();
    return SetWindowOrg(o.x + dx, o.y + dy);
}

Point Dc::SetViewportOrg(int x, int y) {
    Point old = m_state.SetViewportOrg({x, y});
    OnChange(Change::Mapping);
    return old;
}

Point Dc::OffsetViewportOrg(int dx, int dy) {
    Point o = GetViewportOrg();
    return SetViewportOrg(o.x + dx, o.y + dy);
}

Size Dc::SetWindowExt(int cx, int cy) {
    Size old = m_state.SetWindowExt({cx, cy});
    OnChange(Change::Mapping);
    return old;
}

Size Dc::SetViewportExt(int cx, int cy) {
    Size old = m_state.SetViewportExt({cx, cy});
    OnChange(Change::Mapping);
    return old;
}

// Converts in place; a count of zero or less leaves the points untouched.
void Dc::LPtoDP(Point* points, int count) const {
    for (int i = 0; i < count; ++i) {
        points[i] = m_state.ToDevice(points[i]);
    }
}

void Dc::DPtoLP(Point* points, int count) const {
    for (int i = 0; i < count; ++i) {
        points[i] = m_state.ToLogical(points[i]);
    }
}

// Converts the two corners as points, with no reordering, so under a flipped axis top can end up
// greater than bottom.
void Dc::LPtoDP(Rect* rect) const {
    Point p[2] = {rect->TopLeft(), rect->BottomRight()};
    LPtoDP(p, 2);
    *rect = {p[0].x, p[0].y, p[1].x, p[1].y};
}

void Dc::DPtoLP(Rect* rect) const {
    *rect = m_state.ToLogical(*rect);
}

namespace {
// Sizes scale by the magnitudes of the extents: the axis direction never flips a size's sign.
int WithSignOf(int from, int length) {
    // Example: a logical width of -30 that maps to 15 device pixels becomes -15.
    return from < 0 ? -length : length;
}
} // namespace

void Dc::LPtoDP(Size* size) const {
    *size = {WithSignOf(size->cx, m_state.ToDeviceWidth(size->cx)),
             WithSignOf(size->cy, m_state.ToDeviceHeight(size->cy))};
}

void Dc::DPtoLP(Size* size) const {
    *size = {WithSignOf(size->cx, m_state.ToLogicalWidth(size->cx)),
             WithSignOf(size->cy, m_state.ToLogicalHeight(size->cy))};
}

// --- saved states ---

int Dc::SaveDC() {
    // The backend is told before the state is pushed, so its own saved copy lines up with the
    // returned level.
    OnSaveDc();
    return m_state.Save();
}

bool Dc::RestoreDC(int saved) {
    // An unknown level changes nothing and sends no notification.
    if (!m_state.Restore(saved)) {
        return false;
    }
    // Any attribute may differ after a restore, so the backend must refresh all of them.
    OnChange(Change::All);
    return true;
}

// --- objects and attributes ---

LogPen Dc::SelectObject(const LogPen& pen) {
    // The old pen is copied out before it is overwritten; the font and brush overloads follow the
    // same order.
    LogPen old = m_state.Attributes().pen;
    m_state.MutableAttributes().pen = pen;
    OnChange(Change::Pen);
    return old;
}

LogBrush Dc::SelectObject(const LogBrush& brush) {
    LogBrush old = m_state.Attributes().brush;
    m_state.MutableAttributes().brush = brush;
    OnChange(Change::Brush);
    return old;
}

LogFont Dc::SelectObject(const LogFont& font) {
    LogFont old = m_state.Attributes().font;
    m_state.MutableAttributes().font = font;
    OnChange(Change::Font);
    return old;
}

// Indices not listed are ignored. Brushes map to fixed solid greys, and each selection goes
// through SelectObject, so the backend gets the usual change notice.
void Dc::SelectStockObject(int index) {
    switch (index) {
    case WHITE_BRUSH:
        SelectObject(SolidBrush(RGB(255, 255, 255)));
        break;
    case LTGRAY_BRUSH:
        SelectObject(SolidBrush(RGB(192, 192, 192)));
        break;
    case GRAY_BRUSH:
        SelectObject(SolidBrush(RGB(128, 128, 128)));
        break;
    case DKGRAY_BRUSH:
        SelectObject(SolidBrush(RGB(64, 64, 64)));
        break;
    case BLACK_BRUSH:
        SelectObject(SolidBrush(RGB(0, 0, 0)));
        break;
    case NULL_BRUSH:
        SelectObject(NullBrush());
        break;
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
        SelectObject(StockPen(index));
        break;
    case SYSTEM_FONT:
        SelectObject(DcAttributes::SystemFont());
        break;
    case DEFAULT_GUI_FONT:
        SelectObject(DcAttributes::GuiFont());
        break;
    default:
        break;
    }
}

COLORREF Dc::SetTextColor(COLORREF color) {
    COLORREF old = GetTextColor();
    m_state.MutableAttributes().textColor = color;
    OnChange(Change::TextColor);
    return old;
}

COLORREF Dc::SetBkColor(COLORREF color) {
    COLORREF old = GetBkColor();
    m_state.MutableAttributes().bkColor = color;
    OnChange(Change::BkColor);
    return old;
}

int Dc::SetBkMode(int mode) {
    int old = GetBkMode();
    // An unknown mode returns 0 and leaves the state and the backend untouched.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        return 0;
    }
    m_state.MutableAttributes().bkMode = mode;
    OnChange(Change::BkMode);
    return old;
}

unsigned Dc::SetTextAlign(unsigned align) {
    unsigned old = GetTextAlign();
    m_state.MutableAttributes().textAlign = align;
    OnChange(Change::TextAlign);
    return old;
}

int Dc::SetPolyFillMode(int mode) {
    int old = GetPolyFillMode();
    // As in SetBkMode, a mode other than ALTERNATE or WINDING returns 0 and changes nothing.
    if (mode != ALTERNATE && mode != WINDING) {
        return 0;
    }
    m_state.MutableAttributes().polyFillMode = mode;
    OnChange(Change::PolyFillMode);
    return old;
}

// --- lines and shapes ---

Point Dc::MoveTo(int x, int y) {
    Point old = GetCurrentPosition();
    m_state.MutableAttributes().currentPosition = {x, y};
    OnChange(Change::Position);
    return old;
}

// The backend draws from the old position with logical coordinates, and only then does the end
// point become the current position.
bool Dc::LineTo(int x, int y) {
    Point from = GetCurrentPosition();
    DoLine(from, {x, y});
    m_state.MutableAttributes().currentPosition = {x, y};
    return true;
}

bool Dc::Polyline(const Point* points, int count) {
    // Fewer than two points draws nothing and returns false; Polygon uses the same limit.
    if (count < 2) {
        return false;
    }
    DoPolyline({points, static_cast<std::size_t>(count)});
    return true;
}

bool Dc::Polygon(const Point* points, int count) {
    if (count < 2) {
        return false;
    }
    DoPolygon({points, static_cast<std::size_t>(count)});
    return true;
}

bool Dc::Rectangle(int left, int top, int right, int bottom) {
    DoRectangle({left, top, right, bottom});
    return true;
}

bool Dc::Ellipse(int left, int top, int right, int bottom) {
    DoEllipse({left, top, right, bottom});
    return true;
}

void Dc::FillRect(const Rect& rect, const LogBrush& brush) {
    // A BS_NULL brush draws nothing.
    if (brush.style != BS_NULL) {
        DoFillRect(rect, brush);
    }
}

void Dc::FillSolidRect(const Rect& rect, COLORREF color) {
    // Setting the background colour first also reports Change::BkColor, so the colour stays the
    // background colour after the fill.
    SetBkColor(color);
    DoFillRect(rect, SolidBrush(color));
}

void Dc::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    FillSolidRect(Rect{x, y, x + cx, y + cy}, color);
}

// Example: r {0,0,10,5} fills top (0,0) 9×1 and left (0,0) 1×4 in topLeft, then right (9,0) 1×5
// and bottom (0,4) 10×1 in bottomRight. The last two own the corners, and the background colour
// ends as bottomRight.
void Dc::Draw3dRect(const Rect& r, COLORREF topLeft, COLORREF bottomRight) {
    const int cx = r.Width();
    const int cy = r.Height();
    FillSolidRect(r.left, r.top, cx - 1, 1, topLeft);
    FillSolidRect(r.left, r.top, 1, cy - 1, topLeft);
    FillSolidRect(r.right - 1, r.top, 1, cy, bottomRight);
    FillSolidRect(r.left, r.bottom - 1, cx, 1, bottomRight);
}

bool Dc::FillPolygonRgn(const Point* points, int count, int fillMode, const LogBrush& brush) {
    // A region needs three points; with a null brush the call still succeeds but draws nothing.
    if (count < 3) {
        return false;
    }
    if (brush.style != BS_NULL) {
        DoFillPolygon({points, static_cast<std::size_t>(count)}, fillMode, brush);
    }
    return true;
}

// The backend draws from the logical rectangle. For BF_ADJUST the bands are worked out again on
// the device rectangle only to learn how much each side lost, and those pixel counts are turned
// back into logical lengths.
bool Dc::DrawEdge(Rect* rect, unsigned edge, unsigned flags) {
    DoDrawEdge(*rect, edge, flags);
    if (flags & BF_ADJUST) {
        Rect inner;
        EdgeFills(m_state.ToDevice(*rect), edge, flags, &inner);
        Rect device = m_state.ToDevice(*rect);
        // Shrink by the device widths drawn, keeping the rectangle's own orientation.
        Size lt = {m_state.ToLogicalWidth(inner.left - device.left),
                   m_state.ToLogicalHeight(inner.top - device.top)};
        Size rb = {m_state.ToLogicalWidth(device.right - inner.right),
                   m_state.ToLogicalHeight(device.bottom - inner.bottom)};
        // When y grows upward the logical top lies above the bottom numerically, so top moves down
        // and bottom moves up. Example: a two-layer edge in a y-down mapping of 1:1 shrinks each
        // side by 2.
        const int sy = m_state.YUp() ? -1 : 1;
        rect->left += lt.cx;
        rect->right -= rb.cx;
        rect->top += sy * lt.cy;
        rect->bottom -= sy * rb.cy;
    }
    return true;
}

// --- text ---

DeviceTextRun Dc::PlaceRun(std::string_view text, Point d, unsigned align,
                           const TextMetric& tm) const {
    // The run's box is placed from the device reference point and the alignment, and origin keeps
    // that point for the escapement. Example: width 40 with TA_CENTER at x 100 gives x 80;
    // TA_BASELINE at y 50 with ascent 12 gives top 38.
    DeviceTextRun run;
    run.text = text;
    run.width = DeviceTextWidth(text);
    run.height = tm.height;
    run.ascent = tm.ascent;
    run.origin = d;
    run.escapement = m_state.Attributes().font.escapement;
    switch (align & TA_HORZ_MASK) {
    case TA_RIGHT:
        run.x = d.x - run.width;
        break;
    case TA_CENTER:
        run.x = d.x - run.width / 2;
        break;
    default:
        run.x = d.x;
        break;
    }
    switch (align & TA_VERT_MASK) {
    case TA_BOTTOM:
        run.top = d.y - tm.height;
        break;
    case TA_BASELINE:
        run.top = d.y - tm.ascent;
        break;
    default:
        run.top = d.y;
        break;
    }
    return run;
}

bool Dc::TextOut(int x, int y, std::string_view text) {
    return ExtTextOut(x, y, 0, nullptr, text);
}

// With TA_UPDATECP the x and y arguments are ignored and the current position is used. The
// optional rectangle is converted once and passed as the clip for ETO_CLIPPED, as the opaque fill
// for ETO_OPAQUE, or as both.
bool Dc::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text) {
    const unsigned align = GetTextAlign();
    const bool updateCp = (align & TA_UPDATECP) != 0;
    const Point ref = updateCp ? GetCurrentPosition() : Point{x, y};
    const Point d = m_state.ToDevice(ref);
    const TextMetric tm = DeviceTextMetrics();
    const DeviceTextRun run = PlaceRun(text, d, align, tm);
    Rect deviceRect;
    if (rect != nullptr) {
        deviceRect = m_state.ToDevice(*rect);
    }
    const bool hasRect = rect != nullptr;
    DoText({&run, 1}, hasRect && (options & ETO_CLIPPED) ? &deviceRect : nullptr,
           hasRect && (options & ETO_OPAQUE) ? &deviceRect : nullptr);
    if (updateCp) {
        const unsigned h = align & TA_HORZ_MASK;
        // Centred text leaves the current position where it was. Otherwise it moves by the run
        // width, left for TA_RIGHT; only x changes. Example: device x 100 and width 40 under
        // TA_LEFT moves it to device x 140, converted back to logical.
        if (h != TA_CENTER) {
            const int dx = h == TA_RIGHT ? -run.width : run.width;
            m_state.MutableAttributes().currentPosition.x =
                m_state.ToLogical(Point{d.x + dx, d.y}).x;
        }
    }
    return true;
}

int Dc::DrawText(std::string_view text, Rect* rect, unsigned format) {
    const Rect device = m_state.ToDevice(*rect);
    const TextMetric tm = DeviceTextMetrics();
    // External leading adds to the line spacing only when DT_EXTERNALLEADING is set.
    const int lineHeight = tm.height + ((format & DT_EXTERNALLEADING) ? tm.externalLeading : 0);
    // Layout runs entirely in device pixels, measuring with the backend's advance widths.
    const TextBlock block = LayoutText(text, device, format, lineHeight,
                                       [this](std::string_view s) { return DeviceTextWidth(s); });
    const int sy = m_state.YUp() ? -1 : 1;
    // DT_CALCRECT only measures: right and bottom are set from the laid-out extent, with the
    // height signed for the axis direction, and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + m_state.ToLogicalWidth(block.extent.Width());
        rect->bottom = rect->top + sy * m_state.ToLogicalHeight(block.extent.Height());
        return m_state.ToLogicalHeight(block.extent.Height());
    }
    std::vector<DeviceTextRun> runs;
    runs.reserve(block.lines.size());
    const int escapement = m_state.Attributes().font.escapement;
    for (const LaidLine& line : block.lines) {
        // Empty lines keep their place in the layout but produce no run; each run's origin is on
        // its baseline.
        if (line.text.empty()) {
            continue;
        }
        DeviceTextRun run;
        run.text = line.text;
        run.x = line.x;
        run.top = line.top;
        run.width = line.width;
        run.height = tm.height;
        run.ascent = tm.ascent;
        run.origin = {line.x, line.top + tm.ascent};
        run.escapement = escapement;
        runs.push_back(run);
    }
    // The rectangle clips only when the layout reports text past it, and no opaque fill is asked
    // for.
    DoText(runs, block.needsClip ? &device : nullptr, nullptr);
    // Measured from the rectangle's top, so vertically centred or bottom-aligned text returns the
    // offset down to its last line.
    return m_state.ToLogicalHeight(block.extent.bottom - device.top);
}

Size Dc::GetTextExtent(std::string_view text) const {
    const TextMetric tm = DeviceTextMetrics();
    // The height is the font's line height, the same for any text.
    return {m_state.ToLogicalWidth(DeviceTextWidth(text)), m_state.ToLogicalHeight(tm.height)};
}

bool Dc::GetTextMetrics(TextMetric* metrics) const {
    const TextMetric d = DeviceTextMetrics();
    auto h = [this](int v) { return m_state.ToLogicalHeight(v); };
    auto w = [this](int v) { return m_state.ToLogicalWidth(v); };
    *metrics = {h(d.height),          h(d.ascent),       h(d.descent),      h(d.internalLeading),
                h(d.externalLeading), w(d.aveCharWidth), w(d.maxCharWidth), d.weight};
    return true;
}

// --- clipping ---

int Dc::IntersectClipRect(int left, int top, int right, int bottom) {
    // Clip rectangles are stored in device coordinates, so a later mapping change does not move an
    // existing clip.
    int kind = m_state.IntersectClip(m_state.ToDevice(Rect{left, top, right, bottom}));
    OnChange(Change::Clip);
    return kind;
}

int Dc::ExcludeClipRect(int left, int top, int right, int bottom) {
    int kind = m_state.ExcludeClip(m_state.ToDevice(Rect{left, top, right, bottom}));
    OnChange(Change::Clip);
    return kind;
}

int Dc::SelectClipRect(const Rect* deviceRect) {
    int kind = m_state.SelectClip(deviceRect);
    OnChange(Change::Clip);
    return kind;
}

int Dc::GetClipBox(Rect* rect) const {
    // The box is limited to the device bounds. An empty result is NULLREGION, and with no clip
    // region set it is SIMPLEREGION.
    const Rect box = m_state.ClipBoxDevice().Intersect(m_state.DeviceBounds());
    *rect = m_state.ToLogical(box);
    const DcAttributes& a = m_state.Attributes();
    if (box.IsRectEmpty()) {
        return NULLREGION;
    }
    return a.clipped ? a.clip.Kind() : SIMPLEREGION;
}

// --- off-screen drawing ---

std::unique_ptr<Dc> Dc::CreateCompatibleDc(int, int) const {
    // The base class has no off-screen surface; backends that can double-buffer override this.
    return nullptr;
}

bool Dc::BitBlt(int x, int y, int width, int height, Dc& source, int xSrc, int ySrc,
                std::uint32_t rop) {
    // Only SRCCOPY is done; any other raster operation returns false without drawing. The source
    // point is converted with the source's own mapping.
    if (rop != SRCCOPY) {
        return false;
    }
    const Rect dest = m_state.ToDevice(Rect{x, y, x + width, y + height});
    const Point src = source.m_state.ToDevice(Point{xSrc, ySrc});
    return DoBitBlt(dest, source, src);
}

// Without a backend override the source cannot be read, so every copy fails.
bool Dc::DoBitBlt(const Rect&, Dc&, Point) {
    return false;
}

} // namespace kpx
