// The Qt backend of Dc: a QPainter on a widget, an image, a printer or a PDF writer.
#pragma once

#include <QColor>
#include <QPen>
#include <QRect>
#include <QString>
#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/qt/qt_font_cache.h"

class QImage;
class QPaintDevice;
class QPainter;

namespace kpx {

// Geometry is mapped point by point to device pixels and drawn with an identity painter
// transform, so y-up pages keep their text upright. On raster devices one-pixel lines are
// drawn pixel-exact (end point excluded, dash patterns in device pixels) and nothing but
// text is antialiased. On printers and PDF everything stays vector; dash patterns are
// scaled by dpi / 96 so that they keep their length on paper.
class QtDc : public Dc {
public:
    // Draws with a painter already active on its device, e.g. in a widget's paint event;
    // paintRect is the update area (GetClipBox's answer), empty for the whole device. The
    // painter's clipping belongs to the Dc from then on.
    explicit QtDc(QPainter& painter, const QRect& paintRect = {});
    // Opens a painter on the device (QImage, QPrinter, QPdfWriter) and ends it on destruction.
    explicit QtDc(QPaintDevice* device);
    ~QtDc() override;

    // A device context on a new white RGB32 image of its own, at dpi.
    static std::unique_ptr<QtDc> CreateImageDc(int width, int height, int dpi = 96);

    QPainter& Painter() { return *m_painter; }
    // The image drawn on, when the device is one; null otherwise.
    QImage* Image() const;
    // Ends the printed page and starts the next; false on a device without pages.
    bool NewPage();

    // An off-screen QImage of the size, for double buffering.
    std::unique_ptr<Dc> CreateCompatibleDc(int width, int height) const override;

protected:
    void OnChange(Change what) override;

    TextMetric DeviceTextMetrics() const override;
    int DeviceTextWidth(std::string_view text) const override;

    void DoLine(Point from, Point to) override;
    void DoPolyline(std::span<const Point> points) override;
    void DoPolygon(std::span<const Point> points) override;
    void DoRectangle(const Rect& rect) override;
    void DoEllipse(const Rect& rect) override;
    void DoFillRect(const Rect& rect, const LogBrush& brush) override;
    void DoFillPolygon(std::span<const Point> points, int fillMode, const LogBrush& brush) override;
    void DoDrawEdge(const Rect& rect, unsigned edge, unsigned flags) override;
    void DoText(std::span<const DeviceTextRun> runs, const Rect* clip, const Rect* opaque) override;
    bool DoBitBlt(const Rect& deviceDest, Dc& source, Point deviceSource) override;

private:
    explicit QtDc(std::unique_ptr<QImage> image);
    void Init();
    void ApplyClip();
    void ApplyLinePen();
    void ApplyBrush();
    const QtFontEntry& Font() const;
    // The text as a QString; the last conversion is kept, as DrawText measures a line and
    // then draws the same line.
    const QString& ToQString(std::string_view text) const;
    // The laid-out glyphs of a line in the current font, or null where drawText must draw it.
    const QList<QGlyphRun>* Glyphs(std::string_view utf8);
    bool PenIsNull() const;
    void ThinLine(Point a, Point b);
    void StrokePath(std::span<const Point> points, bool closed);

    std::unique_ptr<QImage> m_ownedImage;
    std::unique_ptr<QPainter> m_ownedPainter;
    QPainter* m_painter = nullptr;
    bool m_raster = true;
    double m_dashScale = 1.0;

    // What the painter holds now, so that unchanged state is not set again.
    enum class PainterPen { Unknown, Line, Text, None };
    PainterPen m_painterPen = PainterPen::Unknown;
    COLORREF m_painterTextColor = CLR_INVALID;
    bool m_brushSet = false;
    bool m_clipDirty = true;
    bool m_lineDirty = true;
    QPen m_linePen;
    int m_lineWidth = 1;
    mutable std::shared_ptr<const QtFontEntry> m_font;
    std::shared_ptr<const QtFontEntry> m_painterFont;
    mutable std::string m_lastUtf8;
    mutable QString m_lastText;

    // Dash continuation between connected lines.
    bool m_styleOpen = false;
    Point m_styleEnd;
    int m_stylePhase = 0;
};

} // namespace kpx
