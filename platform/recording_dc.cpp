// The recording backend: a readable call log and a small reference rasteriser.
#include "platform/recording_dc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/line_raster.h"
#include "platform/text_layout.h"
#include "platform/utf8_text.h"

namespace kpx {

namespace {

// Formats "#RRGGBB"; the 8-byte buffer holds the 7 characters and the NUL.
std::string Hex(COLORREF c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

// The closing ")" marks right and bottom as exclusive.
std::string RectText(const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom);
    return buf;
}

std::string PointText(Point p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d,%d)", p.x, p.y);
    return buf;
}

// Only the style bits are named; unknown styles show "?".
const char* StyleName(int style) {
    switch (style & PS_STYLE_MASK) {
    case PS_SOLID:
        return "solid";
    case PS_DASH:
        return "dash";
    case PS_DOT:
        return "dot";
    case PS_DASHDOT:
        return "dashdot";
    case PS_DASHDOTDOT:
        return "dashdotdot";
    case PS_NULL:
        return "null";
    case PS_INSIDEFRAME:
        return "insideframe";
    default:
        return "?";
    }
}

} // namespace

RecordingDc::RecordingDc(const DeviceInfo& device) : Dc(device) {}

// The cell intersected with the clip. When they do not overlap, the result may be empty or
// inverted.
Rect RecordingDc::TextRun::Shown() const {
    const Rect cell = Cell();
    if (!clip) {
        return cell;
    }
    return {std::max(cell.left, clip->left), std::max(cell.top, clip->top),
            std::min(cell.right, clip->right), std::min(cell.bottom, clip->bottom)};
}

// True when a clip removes any part of the cell, all of it included.
bool RecordingDc::TextRun::Cut() const {
    return clip && Shown() != Cell();
}

// The texts in the order DoText received them.
std::vector<std::string> RecordingDc::Texts() const {
    std::vector<std::string> out;
    out.reserve(m_texts.size());
    for (const TextRun& run : m_texts) {
        out.push_back(run.text);
    }
    return out;
}

// Only the size is set; every other field keeps DeviceInfo's defaults.
DeviceInfo RecordingDc::Screen(int width, int height) {
    DeviceInfo d;
    d.width = width;
    d.height = height;
    return d;
}

// The printable area plus the offset on both sides makes the physical page: width 4800 with offset
// 100 gives 5000.
DeviceInfo RecordingDc::Printer(int dpi, int width, int height, int offsetX, int offsetY) {
    DeviceInfo d;
    d.dpiX = dpi;
    d.dpiY = dpi;
    d.width = width;
    d.height = height;
    d.physicalWidth = width + 2 * offsetX;
    d.physicalHeight = height + 2 * offsetY;
    d.offsetX = offsetX;
    d.offsetY = offsetY;
    d.printing = true;
    d.technology = DT_RASPRINTER;
    return d;
}

// One colour per device pixel, row by row. Calling it again resets every pixel to the background.
void RecordingDc::EnableCanvas(COLORREF background) {
    const DeviceInfo& d = State().Device();
    m_canvas = true;
    m_pixels.assign(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height),
                    background);
}

// CLR_INVALID means there is no canvas or the point is off it.
COLORREF RecordingDc::Pixel(int x, int y) const {
    const DeviceInfo& d = State().Device();
    if (!m_canvas || x < 0 || y < 0 || x >= d.width || y >= d.height) {
        return CLR_INVALID;
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) +
                    static_cast<std::size_t>(x)];
}

// A screen-type device of the given size with this DC's dpi. It gets a canvas, at the default
// background, only if this DC has one.
std::unique_ptr<Dc> RecordingDc::CreateCompatibleDc(int width, int height) const {
    DeviceInfo device = Screen(width, height);
    device.dpiX = State().Device().dpiX;
    device.dpiY = State().Device().dpiY;
    auto dc = std::make_unique<RecordingDc>(device);
    if (m_canvas) {
        dc->EnableCanvas();
    }
    return dc;
}

// --- state calls ---

void RecordingDc::OnChange(Change what) {
    // With state logging off, changes still apply but leave no log line.
    if (!m_logState) {
        return;
    }
    const DcAttributes& a = State().Attributes();
    char buf[160];
    switch (what) {
    case Change::Mapping: {
        const Mapping& m = a.mapping;
        std::snprintf(buf, sizeof buf,
                      "Mapping mode=%d window=(%d,%d) %dx%d viewport=(%d,%d) %dx%d", m.mode,
                      m.windowOrg.x, m.windowOrg.y, m.windowExt.cx, m.windowExt.cy, m.viewportOrg.x,
                      m.viewportOrg.y, m.viewportExt.cx, m.viewportExt.cy);
        m_log.emplace_back(buf);
        break;
    }
    case Change::Pen:
        // PenText starts with "pen=" and BrushText with "brush="; substr drops those prefixes.
        m_log.push_back("SelectPen " + PenText().substr(4));
        break;
    case Change::Brush:
        m_log.push_back("SelectBrush " + BrushText().substr(6));
        break;
    case Change::Font:
        // The height is logged in device units; the width is as the font gives it.
        std::snprintf(buf, sizeof buf, "SelectFont %s h=%d w=%d weight=%d charset=%d esc=%d",
                      a.font.faceName.c_str(), State().DeviceFontHeight(a.font), a.font.width,
                      a.font.weight, a.font.charSet, a.font.escapement);
        m_log.emplace_back(buf);
        break;
    case Change::TextColor:
        m_log.push_back("SetTextColor " + Hex(a.textColor));
        break;
    case Change::BkColor:
        m_log.push_back("SetBkColor " + Hex(a.bkColor));
        break;
    case Change::BkMode:
        m_log.push_back(a.bkMode == TRANSPARENT ? "SetBkMode transparent" : "SetBkMode opaque");
        break;
    case Change::TextAlign:
        std::snprintf(buf, sizeof buf, "SetTextAlign 0x%X", a.textAlign);
        m_log.emplace_back(buf);
        break;
    case Change::PolyFillMode:
        m_log.push_back(a.polyFillMode == WINDING ? "SetPolyFillMode winding"
                                                  : "SetPolyFillMode alternate");
        break;
    case Change::Position:
        // The current position is logged in device coordinates.
        m_log.push_back("MoveTo " + PointText(State().ToDevice(a.currentPosition)));
        break;
    case Change::Clip:
        m_log.push_back("Clip " + RectText(State().ClipBoxDevice()));
        break;
    // A whole-state change is logged as the restore that causes it.
    case Change::All:
        m_log.emplace_back("RestoreDC");
        break;
    }
}

void RecordingDc::OnSaveDc() {
    if (m_logState) {
        m_log.emplace_back("SaveDC");
    }
}

// --- text metric ---

int RecordingDc::NarrowAdvance() const {
    const LogFont& f = State().Attributes().font;
    if (f.width != 0) {
        return std::max(1, State().ToDeviceWidth(std::abs(f.width)));
    }
    return (DeviceTextMetrics().height + 1) / 2;
}

// Synthetic metrics that need no font. A zero height gives a 16-pixel cell. A cell of 18 gives
// descent 4, ascent 14, average width 9 and maximum width 18.
TextMetric RecordingDc::DeviceTextMetrics() const {
    const int h = State().DeviceFontHeight(State().Attributes().font);
    const int cell = h == 0 ? 16 : std::abs(h);
    TextMetric tm;
    tm.height = cell;
    tm.descent = cell / 4;
    tm.ascent = cell - tm.descent;
    const LogFont& f = State().Attributes().font;
    tm.aveCharWidth =
        f.width != 0 ? std::max(1, State().ToDeviceWidth(std::abs(f.width))) : (cell + 1) / 2;
    tm.maxCharWidth = 2 * tm.aveCharWidth;
    tm.weight = f.weight;
    return tm;
}

// DecodeUtf8 advances i. Wide code points take two advances: "A中" at advance 8 gives 24.
int RecordingDc::DeviceTextWidth(std::string_view text) const {
    const int adv = NarrowAdvance();
    int w = 0;
    for (std::size_t i = 0; i < text.size();) {
        w += IsWideCodePoint(DecodeUtf8(text, i)) ? 2 * adv : adv;
    }
    return w;
}

// --- log helpers ---

std::string RecordingDc::PenText() const {
    // The pen width is shown in device units.
    const LogPen& p = State().Attributes().pen;
    return std::string("pen=") + StyleName(p.style) + "/" +
           std::to_string(State().DevicePenWidth(p)) + "/" + Hex(p.color);
}

std::string RecordingDc::BrushText() const {
    const LogBrush& b = State().Attributes().brush;
    // A non-null brush is shown by its colour only.
    return "brush=" + (b.style == BS_NULL ? std::string("null") : Hex(b.color));
}

// Each logical point is mapped to the device; the points are joined by commas.
std::string RecordingDc::PointsText(std::span<const Point> logical) const {
    std::string s;
    for (std::size_t i = 0; i < logical.size(); ++i) {
        if (i > 0) {
            s += ',';
        }
        s += PointText(State().ToDevice(logical[i]));
    }
    return s;
}

// --- canvas ---

void RecordingDc::Plot(int x, int y, COLORREF c) {
    // Drops pixels outside the device bounds or, when a clip is set, outside the clip. The second
    // test keeps the index inside the pixel buffer, which may be smaller than the bounds.
    const DcState& s = State();
    Point p{x, y};
    if (!s.DeviceBounds().PtInRect(p) ||
        (s.Attributes().clipped && !s.Attributes().clip.Contains(p))) {
        return;
    }
    const DeviceInfo& d = s.Device();
    if (x < 0 || y < 0 || x >= d.width || y >= d.height) {
        return;
    }
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) +
             static_cast<std::size_t>(x)] = c;
}

// Fills the half-open rectangle pixel by pixel through Plot, so clipping applies. Without a canvas
// nothing is drawn.
void RecordingDc::FillDevice(const Rect& r, COLORREF c) {
    if (!m_canvas) {
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            Plot(x, y, c);
        }
    }
}

// One-pixel pens use the shared line rasteriser (a dash pattern continues into a line that
// starts where the last one ended); wider pens stamp squares along the same pixels.
void RecordingDc::RasterLine(Point a, Point b) {
    const DcAttributes& attr = State().Attributes();
    const LogPen& pen = attr.pen;
    if (!m_canvas || (pen.style & PS_STYLE_MASK) == PS_NULL) {
        return;
    }
    const int width = State().DevicePenWidth(pen);
    // Only the pixels that can reach the canvas are walked.
    Rect canvas =
        State().DeviceBounds().Intersect({0, 0, State().Device().width, State().Device().height});
    canvas.InflateRect(width, width);
    if (width == 1) {
        // The dash pattern continues only when the previous one-pixel line ended exactly where
        // this one starts; otherwise it restarts at 0.
        const int phase = m_styleOpen && a == m_styleEnd ? m_stylePhase : 0;
        m_stylePhase = RasterizeLine(
            a, b, DashPattern(pen.style), phase,
            [&](const PixelRun& run) {
                // Gaps in the dash are painted with the background colour only in opaque mode;
                // transparent mode leaves them untouched.
                if (run.ink) {
                    FillDevice(run.Bounds(), pen.color);
                } else if (attr.bkMode == OPAQUE) {
                    FillDevice(run.Bounds(), attr.bkColor);
                }
            },
            &canvas);
        m_styleEnd = b;
        m_styleOpen = true;
        return;
    }
    // Each pixel becomes a width-sized square. For width 3 (h = 1), pixel x covers x-1..x+1. Wide
    // pens ignore the dash pattern and leave the dash phase as it was.
    const int h = width / 2;
    RasterizeLine(
        a, b, {}, 0,
        [&](const PixelRun& run) {
            const Rect r = run.Bounds();
            FillDevice({r.left - h, r.top - h, r.right - h + width - 1, r.bottom - h + width - 1},
                       pen.color);
        },
        &canvas);
}

// --- primitives ---

void RecordingDc::DoLine(Point from, Point to) {
    // Maps both ends to device coordinates, then logs and draws the same points.
    const Point a = State().ToDevice(from);
    const Point b = State().ToDevice(to);
    m_log.push_back("Line " + PointText(a) + "-" + PointText(b) + " " + PenText());
    RasterLine(a, b);
}

// One point logs but draws nothing. Consecutive segments share endpoints, so a dash pattern runs
// on across them.
void RecordingDc::DoPolyline(std::span<const Point> points) {
    m_log.push_back("Polyline " + PointsText(points) + " " + PenText());
    for (std::size_t i = 1; i < points.size(); ++i) {
        RasterLine(State().ToDevice(points[i - 1]), State().ToDevice(points[i]));
    }
}

// The last point joins back to the first. Only the outline is drawn; the fill mode is only logged.
void RecordingDc::DoPolygon(std::span<const Point> points) {
    const char* mode = State().Attributes().polyFillMode == WINDING ? "winding" : "alternate";
    m_log.push_back("Polygon " + PointsText(points) + " " + PenText() + " " + BrushText() +
                    " mode=" + mode);
    for (std::size_t i = 0; i < points.size(); ++i) {
        RasterLine(State().ToDevice(points[i]), State().ToDevice(points[(i + 1) % points.size()]));
    }
}

// With a null pen the brush fills [l,t,r-1,b-1). Otherwise the outline runs on columns l and r-1
// and rows t and b-1, and the brush fills inside it. For [0,0,10,10) the outline is on 0 and 9 and
// the fill covers 1..8.
void RecordingDc::DoRectangle(const Rect& rect) {
    const Rect r = State().ToDevice(rect);
    m_log.push_back("Rectangle " + RectText(r) + " " + PenText() + " " + BrushText());
    const DcAttributes& a = State().Attributes();
    const bool nullPen = (a.pen.style & PS_STYLE_MASK) == PS_NULL;
    if (nullPen) {
        if (a.brush.style != BS_NULL) {
            FillDevice({r.left, r.top, r.right - 1, r.bottom - 1}, a.brush.color);
        }
        return;
    }
    if (a.brush.style != BS_NULL) {
        FillDevice({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, a.brush.color);
    }
    const Point c[4] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    for (int i = 0; i < 4; ++i) {
        RasterLine(c[i], c[(i + 1) % 4]);
    }
}

// Ellipses are logged only; no pixels change.
void RecordingDc::DoEllipse(const Rect& rect) {
    m_log.push_back("Ellipse " + RectText(State().ToDevice(rect)) + " " + PenText() + " " +
                    BrushText());
}

// Fills the whole mapped rectangle with the brush colour, whatever the brush style.
void RecordingDc::DoFillRect(const Rect& rect, const LogBrush& brush) {
    const Rect r = State().ToDevice(rect);
    m_log.push_back("Fill " + RectText(r) + " " + Hex(brush.color));
    FillDevice(r, brush.color);
}

// Logged only; no pixels change.
void RecordingDc::DoFillPolygon(std::span<const Point> points, int fillMode,
                                const LogBrush& brush) {
    m_log.push_back("FillPolygon " + PointsText(points) + " " + Hex(brush.color) +
                    (fillMode == WINDING ? " mode=winding" : " mode=alternate"));
}

// Paints each band that EdgeFills returns for the mapped rectangle.
void RecordingDc::DoDrawEdge(const Rect& rect, unsigned edge, unsigned flags) {
    const Rect r = State().ToDevice(rect);
    char buf[48];
    std::snprintf(buf, sizeof buf, " edge=0x%X flags=0x%X", edge, flags);
    m_log.push_back("Edge " + RectText(r) + buf);
    for (const EdgeFill& f : EdgeFills(r, edge, flags)) {
        FillDevice(f.rect, f.color);
    }
}

// The opaque rectangle is used as given, in device coordinates, and filled with the background
// colour. Text runs are logged and kept, but no glyph pixels are drawn.
void RecordingDc::DoText(std::span<const DeviceTextRun> runs, const Rect* clip,
                         const Rect* opaque) {
    const DcAttributes& a = State().Attributes();
    if (opaque != nullptr) {
        m_log.push_back("Opaque " + RectText(*opaque) + " " + Hex(a.bkColor));
        FillDevice(*opaque, a.bkColor);
    }
    for (const DeviceTextRun& run : runs) {
        std::string line = "Text " + PointText({run.x, run.top}) + " \"" + std::string(run.text) +
                           "\" w=" + std::to_string(run.width) +
                           " h=" + std::to_string(run.height) + " color=" + Hex(a.textColor);
        if (a.bkMode == OPAQUE) {
            line += " bk=" + Hex(a.bkColor);
        }
        if (run.escapement != 0) {
            line += " esc=" + std::to_string(run.escapement);
        }
        if (clip != nullptr) {
            line += " clip=" + RectText(*clip);
        }
        m_log.push_back(line);
        // Each run keeps the clip it was drawn under, so Shown and Cut can report cropping later.
        TextRun drawn{std::string(run.text), run.x,       run.top, run.width, run.height,
                      a.textColor,           std::nullopt};
        if (clip != nullptr) {
            drawn.clip = *clip;
        }
        m_texts.push_back(std::move(drawn));
    }
}

// Copies only from another RecordingDc; any other source returns false and is not logged. Both
// rectangles are device coordinates. Source pixels off its canvas are skipped, and Plot clips at
// the destination.
bool RecordingDc::DoBitBlt(const Rect& dest, Dc& source, Point src) {
    auto* from = dynamic_cast<RecordingDc*>(&source);
    if (from == nullptr) {
        return false;
    }
    m_log.push_back("BitBlt " + RectText(dest) + " from " + PointText(src));
    if (m_canvas && from->m_canvas) {
        for (int y = 0; y < dest.Height(); ++y) {
            for (int x = 0; x < dest.Width(); ++x) {
                COLORREF c = from->Pixel(src.x + x, src.y + y);
                if (c != CLR_INVALID) {
                    Plot(dest.left + x, dest.top + y, c);
                }
            }
        }
    }
    return true;
}

} // namespace kpx
