// The Qt backend of Dc: a QPainter on a widget, an image, a printer or a PDF writer.
#pragma once

#include <QColor>
#include <QList>
#include <QPen>
#include <QPolygon>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <QTransform>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/qt/qt_font_cache.h"

class QImage;
class QPaintDevice;
class QPainter;

namespace kpx {

// Geometry is mapped point by point to device pixels and drawn with a painter transform that
// never turns or mirrors, so y-up pages keep their text upright. On raster devices one-pixel
// lines are drawn pixel-exact (end point excluded, dash patterns in device pixels) and
// nothing but text is antialiased. On printers and PDF everything stays vector; the dashes of
// styled one-pixel pens are strokes of their own, dpi / 96 times the pattern long, so that
// they keep their length on paper and in a print preview at any zoom.
//
// Scaled screens: the Dc's device units are the target's logical pixels (a widget's, or an
// image's with a device-pixel ratio); Scale() is the ratio s of physical pixels to them (1
// on printers). Device edges map to physical pixels as x -> round(x * s), so fills that meet
// in device units meet on the screen; one-pixel pens stay one physical pixel wide (a line
// runs along the first physical row or column of its device pixel), wider pens, dash
// patterns and fonts scale by s. Text is laid out as at scale 1 (its glyph positions times
// s) with glyphs rendered at s times the size, so metrics and extents do not depend on the
// scale and what is measured is what is drawn. The painter's coordinates are physical
// pixels while the Dc draws (a world transform of 1/s, taken back on destruction).
class QtDc : public Dc {
public:
    // Draws with a painter already active on its device, e.g. in a widget's paint event;
    // paintRect is the update area (GetClipBox's answer), empty for the whole device. The
    // painter's clipping belongs to the Dc from then on. The scale is the painter's own
    // (the device-pixel ratio it paints at).
    explicit QtDc(QPainter& painter, const QRect& paintRect = {});
    // The same on a painter whose device shows the device area from deviceOrigin on (device
    // units): a buffer that holds part of a larger surface at that surface's pixel grid.
    QtDc(QPainter& painter, const QRect& paintRect, const QPoint& deviceOrigin);
    // Opens a painter on the device (QImage, QPrinter, QPdfWriter) and ends it on destruction.
    explicit QtDc(QPaintDevice* device);
    ~QtDc() override;

    // A device context on a new white RGB32 image of its own, width x height device units
    // at dpi; with a scale the image has round(width * scale) x round(height * scale)
    // pixels and that device-pixel ratio.
    static std::unique_ptr<QtDc> CreateImageDc(int width, int height, int dpi = 96,
                                               double scale = 1.0);

    // The painter; while the Dc lives its coordinates are the physical pixels of the target's
    // grid (the device units themselves at scale 1 on an unbuffered target).
    QPainter& Painter() { return *m_painter; }
    // The image drawn on, when the device is one; null otherwise.
    QImage* Image() const;
    // Ends the printed page and starts the next; false on a device without pages.
    bool NewPage();
    // Physical pixels per device unit.
    double Scale() const { return m_scale; }
    // The physical pixel coordinate of a device edge, on the target's pixel grid.
    int PhysicalX(int deviceX) const { return Physical(deviceX); }
    int PhysicalY(int deviceY) const { return Physical(deviceY); }

    // An off-screen QImage of the size at this context's scale, for double buffering.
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
    QtDc(std::unique_ptr<QImage> image, int width, int height);
    void Init(const QPoint& deviceOrigin);
    int Physical(int v) const { return m_unit ? v : static_cast<int>(std::lround(v * m_scale)); }
    Point Physical(Point p) const { return {Physical(p.x), Physical(p.y)}; }
    QRect PhysicalRect(const Rect& deviceRect) const;
    QPointF PhysicalCentre(Point device) const;
    QPolygon PhysicalPolygon(std::span<const Point> logicalPoints) const;
    void ApplyClip();
    void RefreshLinePen();
    void ApplyLinePen();
    void ApplyBrush();
    const QtFontEntry& Font() const;
    // The text as a QString; the last conversion is kept, as DrawText measures a line and
    // then draws the same line.
    const QString& ToQString(std::string_view text) const;
    // Whether a line in the current font may be drawn from laid-out glyphs rather than by
    // drawText.
    bool GlyphsUsable(std::string_view utf8) const;
    // The laid-out glyphs of a line in the current font, laid out and kept when not yet.
    const QList<QGlyphRun>& Glyphs(std::string_view utf8);
    // Whether the line was measured for the first time by the call that draws it, in the
    // font it is drawn with, at scale 1.
    bool FirstSight(std::string_view utf8) const;
    // Lays out a line in the font and keeps its glyphs, on a baseline at 0.
    const QList<QGlyphRun>& LayOut(const QtFontEntry& font, std::string_view utf8) const;
    // On the preview's pictures: a line with characters its font lacks, drawn a run of each
    // face at a time; false (nothing drawn) when the font has them all.
    bool DrawInItsFaces(const QPointF& baseline, const QString& text);
    bool PenIsNull() const;
    // A one-pixel line between physical pixels, b excluded.
    void ThinLine(Point a, Point b);
    void StrokePath(std::span<const Point> points, bool closed);
    void DrawStroke(const QPolygonF& poly);
    void StrokeDashes(const QPolygonF& poly);

    std::unique_ptr<QImage> m_ownedImage;
    std::unique_ptr<QPainter> m_ownedPainter;
    QPainter* m_painter = nullptr;
    bool m_raster = true;
    double m_dashScale = 1.0;
    double m_scale = 1.0;
    bool m_unit = true; // scale 1: device units are the pixels
    // The physical pixel of the image's top-left corner (a buffer's device origin).
    QPoint m_imageOrigin;
    bool m_transformSet = false;
    QTransform m_callerTransform;
    // The pen's dash pattern in physical pixels.
    std::vector<int> m_dashes;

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
    // The last text whose width was not known yet, and its measuring font. Its first draw is
    // drawText's: laying out glyphs to keep costs more than drawing them once.
    mutable const QtFontEntry* m_newTextFont = nullptr;
    mutable std::string m_newText;
    // Glyph runs reach a PDF as the same glyphs and text as drawText's; other print engines
    // (the preview's pictures) keep drawText.
    bool m_glyphsOnPaper = false;
    // The print preview records pages as pictures.
    bool m_picture = false;
    // The face the current font draws in before any fallback, for DrawInItsFaces.
    std::shared_ptr<const QtFontEntry> m_facesFont;
    QRawFont m_facesRaw;

    // Where lines can show, in physical pixels (device units on paper), a little wider: the
    // device's area, and within the Dc's clip while it has one. Lines are cut to it first,
    // so a far point costs no more than a near one.
    Rect m_deviceLines;
    Rect m_lineClip;

    // Dash continuation between connected lines.
    bool m_styleOpen = false;
    Point m_styleEnd;
    int m_stylePhase = 0;
    // On paper: the styled pen's pattern in device units (empty for the others), and its
    // continuation.
    QList<qreal> m_pageDashes;
    bool m_pageDashOpen = false;
    QPointF m_pageDashEnd;
    qreal m_pageDashPhase = 0;
};

} // namespace kpx
