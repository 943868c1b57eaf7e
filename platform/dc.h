// The device context every drawing part draws through, with the semantics of GDI.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dc_state.h"

namespace kpx {

// One line of text placed on the device: its box and the point its escapement turns about.
struct DeviceTextRun {
    std::string_view text;
    int x = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int ascent = 0; // baseline = top + ascent
    Point origin;
    int escapement = 0; // tenths of a degree, counter-clockwise
};

struct EdgeFill {
    Rect rect; // device
    COLORREF color = 0;
};

// The one-pixel bands of DrawEdge on a device rectangle, outer layer first, top and left
// before bottom and right (which own the corners), then BF_MIDDLE. inner receives what is
// left inside the drawn borders.
std::vector<EdgeFill> EdgeFills(const Rect& device, unsigned edge, unsigned flags,
                                Rect* inner = nullptr);

// Coordinates are logical unless a name says device. State changes and primitives are
// separate calls, so that a metafile backend can write one record per call.
class Dc {
public:
    virtual ~Dc() = default;
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    // --- the device ---
    bool IsPrinting() const { return m_state.Device().printing; }
    int GetDeviceCaps(int index) const;

    // --- mapping ---
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.Attributes().mapping.mode; }
    Point SetWindowOrg(int x, int y);
    Point SetWindowOrg(Point p) { return SetWindowOrg(p.x, p.y); }
    Point GetWindowOrg() const { return m_state.Attributes().mapping.windowOrg; }
    Point OffsetWindowOrg(int dx, int dy);
    Point SetViewportOrg(int x, int y);
    Point SetViewportOrg(Point p) { return SetViewportOrg(p.x, p.y); }
    Point GetViewportOrg() const { return m_state.Attributes().mapping.viewportOrg; }
    Point OffsetViewportOrg(int dx, int dy);
    Size SetWindowExt(int cx, int cy);
    Size GetWindowExt() const { return m_state.Attributes().mapping.windowExt; }
    Size SetViewportExt(int cx, int cy);
    Size GetViewportExt() const { return m_state.Attributes().mapping.viewportExt; }
    void LPtoDP(Point* points, int count = 1) const;
    void DPtoLP(Point* points, int count = 1) const;
    void LPtoDP(Rect* rect) const; // corners
    void DPtoLP(Rect* rect) const;
    void LPtoDP(Size* size) const; // lengths
    void DPtoLP(Size* size) const;

    // --- saved states: the whole state, mapping and clipping included ---
    int SaveDC();
    bool RestoreDC(int saved);

    // --- drawing objects; each returns the one it replaces ---
    LogPen SelectObject(const LogPen& pen);
    LogBrush SelectObject(const LogBrush& brush);
    LogFont SelectObject(const LogFont& font);
    void SelectStockObject(int index);
    const LogPen& GetCurrentPen() const { return m_state.Attributes().pen; }
    const LogBrush& GetCurrentBrush() const { return m_state.Attributes().brush; }
    const LogFont& GetCurrentFont() const { return m_state.Attributes().font; }

    // --- attributes ---
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.Attributes().textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.Attributes().bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.Attributes().bkMode; }
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return m_state.Attributes().textAlign; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_state.Attributes().polyFillMode; }

    // --- lines and shapes ---
    Point MoveTo(int x, int y);
    Point MoveTo(Point p) { return MoveTo(p.x, p.y); }
    Point GetCurrentPosition() const { return m_state.Attributes().currentPosition; }
    // Draws up to but not including the end point, which becomes the current position.
    bool LineTo(int x, int y);
    bool LineTo(Point p) { return LineTo(p.x, p.y); }
    bool Polyline(const Point* points, int count);
    bool Polygon(const Point* points, int count);
    // Outline and fill cover left..right-1 and top..bottom-1 on the device; with a null pen
    // the fill is one pixel smaller in both directions.
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const Rect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(int left, int top, int right, int bottom);
    bool Ellipse(const Rect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    // Fills exclude the right and bottom edges. FillSolidRect leaves the colour as the
    // background colour, as the framework's does.
    void FillRect(const Rect& rect, const LogBrush& brush);
    void FillSolidRect(const Rect& rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // One logical unit wide: top and left in the first colour, bottom and right in the second.
    void Draw3dRect(const Rect& rect, COLORREF topLeft, COLORREF bottomRight);
    // A polygon region filled with a brush, no outline (the region fills of the tab strips).
    bool FillPolygonRgn(const Point* points, int count, int fillMode, const LogBrush& brush);
    // With BF_ADJUST the rectangle shrinks by the borders drawn.
    bool DrawEdge(Rect* rect, unsigned edge, unsigned flags);

    // --- text, UTF-8 ---
    bool TextOut(int x, int y, std::string_view text);
    bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text);
    // Lays out and draws text in the rectangle (the text alignment plays no part). With
    // DT_CALCRECT only the rectangle's right and bottom change. Returns the text height, or
    // with DT_VCENTER / DT_BOTTOM the offset from the top to the bottom of the text.
    int DrawText(std::string_view text, Rect* rect, unsigned format);
    Size GetTextExtent(std::string_view text) const;
    bool GetTextMetrics(TextMetric* metrics) const;

    // --- clipping; results are the region kinds ---
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const Rect& r) {
        return IntersectClipRect(r.left, r.top, r.right, r.bottom);
    }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const Rect& r) { return ExcludeClipRect(r.left, r.top, r.right, r.bottom); }
    // A device rectangle replaces the clip region; null removes it.
    int SelectClipRect(const Rect* deviceRect);
    int GetClipBox(Rect* rect) const;

    // --- off-screen drawing ---
    // A surface of the same kind for double buffering; null when the backend has none.
    virtual std::unique_ptr<Dc> CreateCompatibleDc(int width, int height) const;
    // Copies (SRCCOPY) from a compatible source; false when the source cannot be read.
    bool BitBlt(int x, int y, int width, int height, Dc& source, int xSrc, int ySrc,
                std::uint32_t rop = SRCCOPY);

    const DcState& State() const { return m_state; }

protected:
    explicit Dc(const DeviceInfo& device) : m_state(device) {}

    enum class Change {
        Mapping,
        Pen,
        Brush,
        Font,
        TextColor,
        BkColor,
        BkMode,
        TextAlign,
        PolyFillMode,
        Position,
        Clip,
        All, // after RestoreDC
    };
    virtual void OnChange(Change) {}
    virtual void OnSaveDc() {}

    // Metrics of the selected font and advances, in device pixels.
    virtual TextMetric DeviceTextMetrics() const = 0;
    virtual int DeviceTextWidth(std::string_view text) const = 0;

    // Primitives with the arguments of the call (logical); the state is current.
    virtual void DoLine(Point from, Point to) = 0;
    virtual void DoPolyline(std::span<const Point> points) = 0;
    virtual void DoPolygon(std::span<const Point> points) = 0;
    virtual void DoRectangle(const Rect& rect) = 0;
    virtual void DoEllipse(const Rect& rect) = 0;
    virtual void DoFillRect(const Rect& rect, const LogBrush& brush) = 0;
    virtual void DoFillPolygon(std::span<const Point> points, int fillMode,
                               const LogBrush& brush) = 0;
    virtual void DoDrawEdge(const Rect& rect, unsigned edge, unsigned flags) = 0;
    // Text already placed on the device. clip: a device rectangle the ink must stay in;
    // opaque: a device rectangle to fill with the background colour first. In OPAQUE
    // background mode each run's box is filled too.
    virtual void DoText(std::span<const DeviceTextRun> runs, const Rect* clip,
                        const Rect* opaque) = 0;
    virtual bool DoBitBlt(const Rect& deviceDest, Dc& source, Point deviceSource);

    DcState& MutableState() { return m_state; }

private:
    DeviceTextRun PlaceRun(std::string_view text, Point deviceOrigin, unsigned align,
                           const TextMetric& tm) const;

    DcState m_state;
};

} // namespace kpx
