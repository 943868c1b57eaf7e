// QtDc: GDI pixel rules on QPainter, with painter state set only when it changes.
#include "platform/qt/qt_dc.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygon>
#include <QPrinter>
#include <QRegion>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/line_raster.h"
#include "platform/qt/paper_picture.h"

namespace kpx {

namespace {

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// QPainter::fillRect paints a rectangle of negative size beside its corner; the pixel rules
// shrink degenerate shapes to nothing instead.
void FillArea(QPainter& painter, const QRect& r, const QColor& color) {
    if (r.width() > 0 && r.height() > 0) {
        painter.fillRect(r, color);
    }
}

// Tabs and line breaks: texts that drawText and the metrics lay out with tab stops.
bool HasControls(std::string_view utf8) {
    return std::any_of(utf8.begin(), utf8.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Right-to-left letters or the right-to-left mark: what can make an automatic direction
// anything but left to right. By lead bytes: U+0580..U+08FF, U+FB00..U+FEFF, U+200F and
// everything beyond U+FFFF.
bool MayRunRightToLeft(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0xD6) {
            continue;
        }
        if (c <= 0xDF || c >= 0xF0) {
            return true;
        }
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if ((c == 0xE0 && next >= 0xA0 && next <= 0xA3) ||
            (c == 0xEF && next >= 0xAC && next <= 0xBB) ||
            (c == 0xE2 && next == 0x80 && i + 2 < utf8.size() &&
             static_cast<unsigned char>(utf8[i + 2]) == 0x8F)) {
            return true;
        }
    }
    return false;
}

bool IsPrinterDevice(const QPaintDevice* d) {
    return d->devType() == QInternal::Printer || dynamic_cast<const QPagedPaintDevice*>(d) ||
           dynamic_cast<const PaperPicture*>(d);
}

// The device-pixel ratio the painter paints at: its device's, or that of the image a widget
// is rendered into. What the caller's world transform adds is not part of it.
double PainterScale(const QPainter& painter) {
    if (IsPrinterDevice(painter.device())) {
        return 1.0;
    }
    bool invertible = false;
    const QTransform world = painter.worldTransform().inverted(&invertible);
    const QTransform device =
        invertible ? world * painter.deviceTransform() : painter.deviceTransform();
    // Without a turn m12 is 0 and this is the ratio itself, exactly.
    const double scale = std::hypot(device.m11(), device.m12());
    return !(scale > 0.0) || std::abs(scale - 1.0) < 1e-9 ? 1.0 : scale;
}

bool IsPixelImage(const QPaintDevice* d) {
    return d->devType() == QInternal::Image || d->devType() == QInternal::Pixmap;
}

// units: the device's size in device units when known; images otherwise count in pixels
// divided by their device-pixel ratio.
// Beyond the visible area by this much, a line's pixels are not drawn.
constexpr int kLineMargin = 2;
// A far end is not walked past this either, whatever the device says of its size.
constexpr int kLineLimit = 1 << 24;

// The device's area in device units: the painter's whole device seen through the caller's
// transform, or the paper with its unprintable edges.
Rect VisibleArea(const QPainter& painter, const DeviceInfo& info, const QPoint& deviceOrigin) {
    const Rect unbounded{-kLineLimit, -kLineLimit, kLineLimit, kLineLimit};
    if (info.printing) {
        const Rect paper{-info.offsetX, -info.offsetY,
                         std::max(info.width, info.physicalWidth - info.offsetX),
                         std::max(info.height, info.physicalHeight - info.offsetY)};
        return paper.IsRectEmpty() ? unbounded : paper;
    }
    bool invertible = false;
    const QTransform back = painter.worldTransform().inverted(&invertible);
    if (!invertible || info.width <= 0 || info.height <= 0) {
        return unbounded;
    }
    const QRect seen = back.mapRect(QRectF(0, 0, info.width, info.height)).toAlignedRect();
    Rect r{seen.left(), seen.top(), seen.left() + seen.width(), seen.top() + seen.height()};
    r.OffsetRect(deviceOrigin.x(), deviceOrigin.y());
    return r.Intersect(unbounded);
}

DeviceInfo InfoFor(QPaintDevice* d, const QRect& bounds, QSize units = {}) {
    DeviceInfo info;
    info.dpiX = d->logicalDpiX();
    info.dpiY = d->logicalDpiY();
    info.width = d->width();
    info.height = d->height();
    if (!units.isEmpty()) {
        info.width = units.width();
        info.height = units.height();
    } else if (IsPixelImage(d) && d->devicePixelRatioF() != 1.0) {
        info.width = qRound(d->width() / d->devicePixelRatioF());
        info.height = qRound(d->height() / d->devicePixelRatioF());
    }
    info.bitsPerPixel = d->depth();
    if (IsPrinterDevice(d)) {
        info.printing = true;
        info.technology = DT_RASPRINTER;
        QRect full;
        QRect paint;
        if (auto* printer = dynamic_cast<QPrinter*>(d)) {
            full = printer->paperRect(QPrinter::DevicePixel).toRect();
            paint = printer->pageRect(QPrinter::DevicePixel).toRect();
            if (printer->fullPage()) {
                paint = full;
            }
        } else if (auto* pdf = dynamic_cast<QPdfWriter*>(d)) {
            full = pdf->pageLayout().fullRectPixels(pdf->resolution());
            paint = pdf->pageLayout().paintRectPixels(pdf->resolution());
        } else if (auto* picture = dynamic_cast<PaperPicture*>(d)) {
            full = QRect(QPoint(0, 0), picture->Paper());
            paint = full;
        }
        info.physicalWidth = full.width();
        info.physicalHeight = full.height();
        info.offsetX = paint.left() - full.left();
        info.offsetY = paint.top() - full.top();
    }
    if (!bounds.isEmpty()) {
        info.bounds = {bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                       bounds.top() + bounds.height()};
    }
    return info;
}

} // namespace

QtDc::QtDc(QPainter& painter, const QRect& paintRect) : QtDc(painter, paintRect, QPoint()) {}

QtDc::QtDc(QPainter& painter, const QRect& paintRect, const QPoint& deviceOrigin)
    : Dc(InfoFor(painter.device(), paintRect)), m_painter(&painter) {
    Init(deviceOrigin);
}

QtDc::QtDc(QPaintDevice* device)
    : Dc(InfoFor(device, {})), m_ownedPainter(std::make_unique<QPainter>(device)),
      m_painter(m_ownedPainter.get()) {
    Init({});
}

QtDc::QtDc(std::unique_ptr<QImage> image, int width, int height)
    : Dc(InfoFor(image.get(), {}, QSize(width, height))), m_ownedImage(std::move(image)),
      m_ownedPainter(std::make_unique<QPainter>(m_ownedImage.get())),
      m_painter(m_ownedPainter.get()) {
    Init({});
}

QtDc::~QtDc() {
    // A borrowed painter gets its own transform back.
    if (m_transformSet && !m_ownedPainter && m_painter->isActive()) {
        m_painter->setWorldTransform(m_callerTransform);
    }
}

void QtDc::Init(const QPoint& deviceOrigin) {
    m_raster = !State().Device().printing;
    m_deviceLines = VisibleArea(*m_painter, State().Device(), deviceOrigin);
    m_glyphsOnPaper = !m_raster && m_painter->paintEngine() != nullptr &&
                      m_painter->paintEngine()->type() == QPaintEngine::Pdf;
    m_picture = m_painter->paintEngine() != nullptr &&
                m_painter->paintEngine()->type() == QPaintEngine::Picture;
    m_scale = m_raster ? PainterScale(*m_painter) : 1.0;
    m_unit = m_scale == 1.0;
    m_dashScale = m_raster ? m_scale : State().Device().dpiX / 96.0;
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setClipping(false);
    m_imageOrigin = QPoint(Physical(deviceOrigin.x()), Physical(deviceOrigin.y()));
    if (m_raster && !m_unit) {
        m_deviceLines = {Physical(m_deviceLines.left), Physical(m_deviceLines.top),
                         Physical(m_deviceLines.right), Physical(m_deviceLines.bottom)};
    }
    m_deviceLines.InflateRect(kLineMargin, kLineMargin);
    m_lineClip = m_deviceLines;
    if (!m_unit || !m_imageOrigin.isNull()) {
        // Painter coordinates become physical pixels of the target's grid: shifted by the
        // buffer's origin, then the device-pixel ratio undone.
        m_callerTransform = m_painter->worldTransform();
        QTransform t = QTransform::fromTranslate(-m_imageOrigin.x(), -m_imageOrigin.y());
        t *= QTransform::fromScale(1.0 / m_scale, 1.0 / m_scale);
        t *= m_callerTransform;
        m_painter->setWorldTransform(t);
        m_transformSet = true;
    }
}

QPolygon QtDc::PhysicalPolygon(std::span<const Point> points) const {
    QPolygon poly(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point d = Physical(State().ToDevice(points[i]));
        poly.setPoint(static_cast<int>(i), d.x, d.y);
    }
    return poly;
}

QRect QtDc::PhysicalRect(const Rect& r) const {
    const int left = Physical(r.left);
    const int top = Physical(r.top);
    return QRect(left, top, Physical(r.right) - left, Physical(r.bottom) - top);
}

// The centre of a device pixel, where vector strokes run.
QPointF QtDc::PhysicalCentre(Point d) const {
    return m_unit ? QPointF(d.x + 0.5, d.y + 0.5)
                  : QPointF((d.x + 0.5) * m_scale, (d.y + 0.5) * m_scale);
}

QImage* QtDc::Image() const {
    QPaintDevice* d = m_painter->device();
    return d != nullptr && d->devType() == QInternal::Image ? static_cast<QImage*>(d) : nullptr;
}

bool QtDc::NewPage() {
    auto* paged = dynamic_cast<QPagedPaintDevice*>(m_painter->device());
    if (paged == nullptr || !paged->newPage()) {
        return false;
    }
    // The print preview starts each page's picture with the last clip it was given, even one
    // the painter has dropped since; the new page is told that there is none.
    const QRect page(0, 0, m_painter->device()->width(), m_painter->device()->height());
    m_painter->setClipRect(page, Qt::ReplaceClip);
    m_painter->setClipping(false);
    OnChange(Change::All);
    return true;
}

std::unique_ptr<QtDc> QtDc::CreateImageDc(int width, int height, int dpi, double scale) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (!(scale > 0.0) || std::abs(scale - 1.0) < 1e-9) {
        scale = 1.0;
    }
    auto image = std::make_unique<QImage>(
        std::max(1, static_cast<int>(std::lround(width * scale))),
        std::max(1, static_cast<int>(std::lround(height * scale))), QImage::Format_RGB32);
    image->setDotsPerMeterX(qRound(dpi / 0.0254));
    image->setDotsPerMeterY(qRound(dpi / 0.0254));
    image->setDevicePixelRatio(scale);
    image->fill(Qt::white);
    return std::unique_ptr<QtDc>(new QtDc(std::move(image), width, height));
}

std::unique_ptr<Dc> QtDc::CreateCompatibleDc(int width, int height) const {
    return CreateImageDc(width, height, State().Device().dpiX, m_scale);
}

// --- painter state ---

void QtDc::OnChange(Change what) {
    switch (what) {
    case Change::Pen:
        m_lineDirty = true;
        break;
    case Change::Brush:
        m_brushSet = false;
        break;
    case Change::Font:
        m_font.reset();
        break;
    case Change::Clip:
        m_clipDirty = true;
        break;
    case Change::Mapping:
        m_font.reset();
        m_lineDirty = true;
        break;
    case Change::All:
        m_font.reset();
        m_lineDirty = true;
        m_brushSet = false;
        m_clipDirty = true;
        m_painterPen = PainterPen::Unknown;
        m_painterFont.reset();
        break;
    default:
        break;
    }
}

void QtDc::ApplyClip() {
    if (!m_clipDirty) {
        return;
    }
    const DcAttributes& a = State().Attributes();
    if (a.clipped) {
        QRegion region;
        for (const Rect& r : a.clip.Rects()) {
            region += PhysicalRect(r);
        }
        m_painter->setClipRegion(region);
        const QRect box = region.boundingRect();
        Rect within{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
        within.InflateRect(kLineMargin, kLineMargin);
        m_lineClip = within.Intersect(m_deviceLines);
    } else {
        m_painter->setClipping(false);
        m_lineClip = m_deviceLines;
    }
    m_clipDirty = false;
}

bool QtDc::PenIsNull() const {
    return (State().Attributes().pen.style & PS_STYLE_MASK) == PS_NULL;
}

void QtDc::RefreshLinePen() {
    if (m_lineDirty) {
        const LogPen& p = State().Attributes().pen;
        // One-pixel pens stay one physical pixel; wider ones scale.
        const int deviceWidth = State().DevicePenWidth(p);
        m_lineWidth = deviceWidth == 1 || m_unit
                          ? deviceWidth
                          : std::max(1, static_cast<int>(std::lround(deviceWidth * m_scale)));
        m_dashes.clear();
        m_pageDashes.clear();
        for (int d : DashPattern(p.style)) {
            m_dashes.push_back(m_unit ? d
                                      : std::max(1, static_cast<int>(std::lround(d * m_scale))));
        }
        if (PenIsNull()) {
            m_linePen = QPen(Qt::NoPen);
        } else if (m_lineWidth == 1) {
            m_linePen = QPen(ToQColor(p.color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            m_linePen.setCosmetic(true);
            if (std::span<const int> dashes = DashPattern(p.style); !dashes.empty()) {
                QList<qreal> pattern;
                for (int d : dashes) {
                    pattern << d * m_dashScale;
                }
                // A cosmetic pen's dashes are in the pixels of the device that finally draws
                // them, which for the print preview is the screen at its zoom; on paper each
                // dash is a solid stroke of its own (StrokeDashes).
                if (m_raster) {
                    m_linePen.setDashPattern(pattern);
                } else {
                    m_pageDashes = pattern;
                }
            }
        } else {
            // Styled pens wider than a pixel are solid.
            m_linePen =
                QPen(ToQColor(p.color), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        }
        m_lineDirty = false;
        m_painterPen = PainterPen::Unknown;
    }
}

void QtDc::ApplyLinePen() {
    RefreshLinePen();
    if (m_painterPen != PainterPen::Line) {
        m_painter->setPen(m_linePen);
        m_painterPen = PainterPen::Line;
    }
}

void QtDc::ApplyBrush() {
    if (m_brushSet) {
        return;
    }
    const LogBrush& b = State().Attributes().brush;
    m_painter->setBrush(b.style == BS_NULL ? QBrush(Qt::NoBrush) : QBrush(ToQColor(b.color)));
    m_brushSet = true;
}

const QtFontEntry& QtDc::Font() const {
    if (!m_font) {
        const LogFont& f = State().Attributes().font;
        const int width = f.width != 0 ? State().ToDeviceWidth(std::abs(f.width)) : 0;
        m_font = QtFontFor(f, State().DeviceFontHeight(f), width, State().Device().dpiY, m_scale);
    }
    return *m_font;
}

const QString& QtDc::ToQString(std::string_view text) const {
    if (text != m_lastUtf8) {
        m_lastUtf8.assign(text);
        m_lastText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return m_lastText;
}

// --- lines ---

void QtDc::ThinLine(Point a, Point b) {
    RefreshLinePen();
    const DcAttributes& attr = State().Attributes();
    const QColor ink = ToQColor(attr.pen.color);
    const QColor gap = ToQColor(attr.bkColor);
    const bool opaque = attr.bkMode == OPAQUE;
    const int phase = m_styleOpen && a == m_styleEnd ? m_stylePhase : 0;
    m_stylePhase = RasterizeLine(
        a, b, m_dashes, phase,
        [&](const PixelRun& r) {
            if (r.ink) {
                m_painter->fillRect(ToQRect(r.Bounds()), ink);
            } else if (opaque) {
                m_painter->fillRect(ToQRect(r.Bounds()), gap);
            }
        },
        &m_lineClip);
    m_styleEnd = b;
    m_styleOpen = true;
}

// A single segment as a line: the PDF engine writes lines directly, polylines as paths.
void QtDc::DrawStroke(const QPolygonF& poly) {
    if (poly.size() == 2) {
        m_painter->drawLine(QLineF(poly[0], poly[1]));
    } else {
        m_painter->drawPolyline(poly);
    }
}

// Vector strokes (printers, and pens wider than a pixel) through pixel centres.
void QtDc::StrokePath(std::span<const Point> points, bool closed) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()) + 1);
    for (const Point& p : points) {
        poly << PhysicalCentre(State().ToDevice(p));
    }
    if (closed && !poly.isEmpty()) {
        poly << poly.front();
    }
    const DcAttributes& attr = State().Attributes();
    ApplyLinePen();
    if (m_lineWidth == 1 && attr.bkMode == OPAQUE && !DashPattern(attr.pen.style).empty()) {
        QPen gap = m_linePen;
        gap.setStyle(Qt::SolidLine);
        gap.setColor(ToQColor(attr.bkColor));
        m_painter->setPen(gap);
        DrawStroke(poly);
        m_painter->setPen(m_linePen);
    }
    if (m_pageDashes.isEmpty()) {
        DrawStroke(poly);
    } else {
        StrokeDashes(poly);
    }
}

// The dashes of a styled one-pixel pen on paper, each a solid stroke as long as the pattern
// says in device units; the pattern runs on into a line that starts where the last ended.
void QtDc::StrokeDashes(const QPolygonF& poly) {
    qreal period = 0;
    for (qreal d : m_pageDashes) {
        period += d;
    }
    if (poly.size() < 2 || !(period > 0)) {
        return;
    }
    qreal phase = m_pageDashOpen && poly.front() == m_pageDashEnd ? m_pageDashPhase : 0;
    QList<QLineF> ink;
    Rect box = m_lineClip;
    box.InflateRect(m_lineWidth, m_lineWidth);
    const auto inside = [&box](QPointF p) {
        return p.x() >= box.left && p.x() <= box.right && p.y() >= box.top && p.y() <= box.bottom;
    };
    for (qsizetype i = 1; i < poly.size(); ++i) {
        const QLineF segment(poly[i - 1], poly[i]);
        const qreal length = segment.length();
        // Only the dashes on the paper are made; the pattern runs on over the rest.
        qreal from = 0;
        qreal to = length;
        const qreal phaseBefore = phase;
        const bool cut = !inside(segment.p1()) || !inside(segment.p2());
        if (cut) {
            double t0 = 0;
            double t1 = 0;
            if (!SegmentWithin(segment.x1(), segment.y1(), segment.x2(), segment.y2(), box, t0,
                               t1)) {
                phase = std::fmod(phase + length, period);
                continue;
            }
            from = t0 * length;
            to = t1 * length;
            phase = std::fmod(phase + from, period);
        }
        for (qreal at = from; at < to;) {
            // The entry of the pattern at the phase, and where it ends.
            qsizetype entry = 0;
            qreal end = m_pageDashes[0];
            while (end <= phase && entry + 1 < m_pageDashes.size()) {
                end += m_pageDashes[++entry];
            }
            const qreal run = std::min(std::max(end - phase, qreal(1e-6)), to - at);
            if (entry % 2 == 0) {
                ink << QLineF(segment.pointAt(at / length), segment.pointAt((at + run) / length));
            }
            at += run;
            phase = std::fmod(phase + run, period);
        }
        if (cut) {
            phase = std::fmod(phaseBefore + length, period);
        }
    }
    m_pageDashPhase = phase;
    m_pageDashEnd = poly.back();
    m_pageDashOpen = true;
    m_painter->drawLines(ink);
}

void QtDc::DoLine(Point from, Point to) {
    ApplyClip();
    if (PenIsNull()) {
        return;
    }
    const Point a = State().ToDevice(from);
    const Point b = State().ToDevice(to);
    if (m_raster && State().DevicePenWidth(State().Attributes().pen) == 1) {
        ThinLine(Physical(a), Physical(b));
        return;
    }
    if (a == b) {
        return;
    }
    const Point pts[2] = {from, to};
    StrokePath(pts, false);
}

void QtDc::DoPolyline(std::span<const Point> points) {
    ApplyClip();
    if (PenIsNull()) {
        return;
    }
    if (m_raster && State().DevicePenWidth(State().Attributes().pen) == 1) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            ThinLine(Physical(State().ToDevice(points[i - 1])),
                     Physical(State().ToDevice(points[i])));
        }
        return;
    }
    StrokePath(points, false);
}

void QtDc::DoPolygon(std::span<const Point> points) {
    ApplyClip();
    const DcAttributes& attr = State().Attributes();
    if (attr.brush.style != BS_NULL) {
        m_painter->setPen(Qt::NoPen);
        m_painterPen = PainterPen::None;
        ApplyBrush();
        m_painter->drawPolygon(PhysicalPolygon(points),
                               attr.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }
    if (PenIsNull()) {
        return;
    }
    if (m_raster && State().DevicePenWidth(attr.pen) == 1) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            ThinLine(Physical(State().ToDevice(points[i])),
                     Physical(State().ToDevice(points[(i + 1) % points.size()])));
        }
        return;
    }
    StrokePath(points, true);
}

// --- shapes ---

void QtDc::DoRectangle(const Rect& rect) {
    ApplyClip();
    const Rect r = State().ToDevice(rect);
    const DcAttributes& attr = State().Attributes();
    const bool fill = attr.brush.style != BS_NULL;
    const QColor brush = ToQColor(attr.brush.color);
    // Without an outline, and inside a wide one, the fill is one device unit smaller.
    const QRect smaller = PhysicalRect({r.left, r.top, r.right - 1, r.bottom - 1});
    if (PenIsNull()) {
        if (fill) {
            FillArea(*m_painter, smaller, brush);
        }
        return;
    }
    const int width = State().DevicePenWidth(attr.pen);
    if (width == 1 && m_raster) {
        // The outline runs round the rectangle's physical pixels, the fill inside it.
        const QRect p = PhysicalRect(r);
        if (fill) {
            FillArea(*m_painter, p.adjusted(1, 1, -1, -1), brush);
        }
        const int right = p.left() + p.width() - 1;
        const int bottom = p.top() + p.height() - 1;
        const Point c[4] = {
            {p.left(), p.top()}, {right, p.top()}, {right, bottom}, {p.left(), bottom}};
        for (int i = 0; i < 4; ++i) {
            ThinLine(c[i], c[(i + 1) % 4]);
        }
        return;
    }
    if (fill) {
        FillArea(*m_painter, smaller, brush);
    }
    ApplyLinePen();
    QPen pen = m_linePen;
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter->setPen(pen);
    m_painterPen = PainterPen::Unknown;
    m_painter->setBrush(Qt::NoBrush);
    m_brushSet = false;
    QRectF box(PhysicalCentre({r.left, r.top}), PhysicalCentre({r.right - 1, r.bottom - 1}));
    if ((attr.pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME && width > 1) {
        // The stroke's outer edge on the rectangle's.
        const double in = m_lineWidth / 2.0 - (m_unit ? 0.5 : 0.5 * m_scale);
        box.adjust(in, in, -in, -in);
    }
    if (!m_pageDashes.isEmpty()) {
        StrokeDashes(QPolygonF(box));
        return;
    }
    m_painter->drawRect(box);
}

void QtDc::DoEllipse(const Rect& rect) {
    ApplyClip();
    const Rect r = State().ToDevice(rect);
    // The centre rounded and one diameter: with each edge rounded on its own, equal ellipses
    // would differ by a pixel at fractional scales.
    QRect p = PhysicalRect(r);
    if (!m_unit) {
        const int w = static_cast<int>(std::lround(r.Width() * m_scale));
        const int h = static_cast<int>(std::lround(r.Height() * m_scale));
        const double cx = (r.left + r.right) * m_scale / 2.0;
        const double cy = (r.top + r.bottom) * m_scale / 2.0;
        p = QRect(static_cast<int>(std::lround(cx - w / 2.0)),
                  static_cast<int>(std::lround(cy - h / 2.0)), w, h);
    }
    const QRect box(p.left(), p.top(), p.width() - 1, p.height() - 1);
    ApplyBrush();
    if (PenIsNull()) {
        m_painter->setPen(Qt::NoPen);
        m_painterPen = PainterPen::None;
        m_painter->drawEllipse(box);
        return;
    }
    ApplyLinePen();
    if (!m_pageDashes.isEmpty()) {
        // The fill, then the outline's dashes over it.
        if (State().Attributes().brush.style != BS_NULL) {
            m_painter->setPen(Qt::NoPen);
            m_painter->drawEllipse(box);
            m_painter->setPen(m_linePen);
        }
        QPainterPath outline;
        outline.addEllipse(QRectF(box));
        for (const QPolygonF& part : outline.toSubpathPolygons()) {
            StrokeDashes(part);
        }
    } else if (m_lineWidth == 1) {
        m_painter->drawEllipse(box);
    } else {
        m_painter->drawEllipse(
            QRectF(PhysicalCentre({r.left, r.top}), PhysicalCentre({r.right - 1, r.bottom - 1})));
    }
}

void QtDc::DoFillRect(const Rect& rect, const LogBrush& brush) {
    ApplyClip();
    m_painter->fillRect(PhysicalRect(State().ToDevice(rect)), ToQColor(brush.color));
}

void QtDc::DoFillPolygon(std::span<const Point> points, int fillMode, const LogBrush& brush) {
    ApplyClip();
    m_painter->setPen(Qt::NoPen);
    m_painterPen = PainterPen::None;
    m_painter->setBrush(ToQColor(brush.color));
    m_brushSet = false;
    m_painter->drawPolygon(PhysicalPolygon(points),
                           fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void QtDc::DoDrawEdge(const Rect& rect, unsigned edge, unsigned flags) {
    ApplyClip();
    for (const EdgeFill& f : EdgeFills(State().ToDevice(rect), edge, flags)) {
        m_painter->fillRect(PhysicalRect(f.rect), ToQColor(f.color));
    }
}

// --- text ---

TextMetric QtDc::DeviceTextMetrics() const {
    return Font().tm;
}

// Measured in the scale-1 font at every scale: the layout is the same at every scale.
int QtDc::DeviceTextWidth(std::string_view text) const {
    if (text.empty()) {
        return 0;
    }
    const QtFontEntry& font = Font().Measuring();
    if (int width = font.texts.FindWidth(text); width >= 0) {
        return width;
    }
    // Numbers and dates add up their characters' advances; other texts are shaped.
    int width = font.texts.SimpleWidth(text, font.metrics);
    if (width < 0) {
        width = qRound(font.metrics.horizontalAdvance(ToQString(text)));
    }
    font.texts.AddWidth(text, width);
    m_newTextFont = &font;
    m_newText.assign(text);
    return width;
}

bool QtDc::FirstSight(std::string_view utf8) const {
    // At another scale the glyphs are the measured layout's, never drawText's.
    return m_unit && m_newTextFont == m_font.get() && m_newText == utf8;
}

bool QtDc::GlyphsUsable(std::string_view utf8) const {
    // Decorations and tab stops are laid out differently from drawText, print engines other
    // than the PDF one keep drawText, and the glyphs are kept left to right.
    const QFont& font = m_font->font;
    if (!(m_raster || m_glyphsOnPaper) || font.underline() || font.strikeOut() || font.overline() ||
        HasControls(utf8)) {
        return false;
    }
    // An automatic direction (a painter given none, as where no translation names one) lays
    // out left to right what has nothing right-to-left in it.
    const Qt::LayoutDirection direction = m_painter->layoutDirection();
    return direction == Qt::LeftToRight ||
           (direction == Qt::LayoutDirectionAuto && !MayRunRightToLeft(utf8));
}

const QList<QGlyphRun>& QtDc::Glyphs(std::string_view utf8) {
    const QtFontEntry& font = *m_font;
    if (const QList<QGlyphRun>* glyphs = font.texts.FindGlyphs(utf8)) {
        return *glyphs;
    }
    const QtFontEntry& layoutFont = font.Measuring();
    const QList<QGlyphRun>* laid = layoutFont.texts.FindGlyphs(utf8);
    if (laid == nullptr) {
        laid = &LayOut(layoutFont, utf8);
    }
    if (&layoutFont == &font) {
        return *laid;
    }
    // At another scale the same glyphs at scale times the size and the positions: glyph
    // shapes rendered for the physical pixels, the layout kept.
    QList<QGlyphRun> runs = *laid;
    for (QGlyphRun& run : runs) {
        run.setRawFont(font.ScaledRawFont(run.rawFont()));
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) {
            p *= m_scale;
        }
        run.setPositions(positions);
        const QRectF box = run.boundingRect();
        run.setBoundingRect(QRectF(box.topLeft() * m_scale, box.size() * m_scale));
    }
    return font.texts.AddGlyphs(utf8, std::move(runs));
}

const QList<QGlyphRun>& QtDc::LayOut(const QtFontEntry& font, std::string_view utf8) const {
    QTextLayout layout(ToQString(utf8), font.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = line.glyphRuns();
    const qreal ascent = line.ascent();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) {
            p.ry() -= ascent;
        }
        run.setPositions(positions);
    }
    return font.texts.AddGlyphs(utf8, std::move(runs));
}

bool QtDc::DrawInItsFaces(const QPointF& baseline, const QString& text) {
    // A picture plays each run of a line back on the baseline of the font it was recorded
    // with, so a fallback face's run (the Chinese of a Latin face) would sit lower by the
    // difference of their ascents: each run goes in its own face instead.
    const QFont font = m_painter->font();
    if (m_facesFont != m_font) {
        m_facesRaw = QRawFont::fromFont(font);
        m_facesFont = m_font;
    }
    bool lacking = false;
    for (qsizetype i = 0; i < text.size() && !lacking; ++i) {
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        lacking = c > U' ' && !m_facesRaw.supportsCharacter(c);
    }
    if (!lacking) {
        return false;
    }
    QTextLayout layout(text, font, m_painter->device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const auto faceAt = [&](int at, int length) {
        const QList<QGlyphRun> glyphs = line.glyphRuns(at, length);
        return glyphs.isEmpty() ? QString() : glyphs.first().rawFont().familyName();
    };
    const auto lengthAt = [&](int at) {
        return at + 1 < text.size() && text.at(at).isHighSurrogate() ? 2 : 1;
    };
    int start = 0;
    QString face = faceAt(0, lengthAt(0));
    for (int at = lengthAt(0);; at += lengthAt(at)) {
        const bool end = at >= text.size();
        const QString here = end ? QString() : faceAt(at, lengthAt(at));
        // A character without glyphs of its own (a blank) stays with the run it is in.
        if (end || (!here.isEmpty() && here != face)) {
            QFont runFont = font;
            if (!face.isEmpty()) {
                runFont.setFamilies({face});
            }
            m_painter->setFont(runFont);
            m_painter->drawText(baseline + QPointF(line.cursorToX(start), 0),
                                text.mid(start, at - start));
            if (end) {
                break;
            }
            start = at;
            face = here;
        }
    }
    m_painter->setFont(font);
    return true;
}

void QtDc::DoText(std::span<const DeviceTextRun> runs, const Rect* clip, const Rect* opaque) {
    ApplyClip();
    const DcAttributes& attr = State().Attributes();
    if (opaque != nullptr) {
        m_painter->fillRect(PhysicalRect(*opaque), ToQColor(attr.bkColor));
    }
    Font();
    if (m_painterFont != m_font) {
        m_painter->setFont(m_font->font);
        m_painterFont = m_font;
    }
    if (m_painterPen != PainterPen::Text || m_painterTextColor != attr.textColor) {
        m_painter->setPen(ToQColor(attr.textColor));
        m_painterPen = PainterPen::Text;
        m_painterTextColor = attr.textColor;
    }
    if (clip != nullptr) {
        // Intersected only with a clip of the Dc's own: a recording engine (the print
        // preview's pictures) would intersect with the last clip it was given, though the
        // painter has dropped it since.
        m_painter->setClipRect(PhysicalRect(*clip),
                               attr.clipped ? Qt::IntersectClip : Qt::ReplaceClip);
        m_clipDirty = true;
    }
    for (const DeviceTextRun& run : runs) {
        if (run.text.empty()) {
            continue;
        }
        if (attr.bkMode == OPAQUE) {
            m_painter->fillRect(
                PhysicalRect({run.x, run.top, run.x + run.width, run.top + run.height}),
                ToQColor(attr.bkColor));
        }
        const QPointF baseline(Physical(run.x), Physical(run.top + run.ascent));
        if (run.escapement != 0) {
            const QString& text = ToQString(run.text);
            m_painter->save();
            m_painter->translate(Physical(run.origin.x), Physical(run.origin.y));
            m_painter->rotate(-run.escapement / 10.0);
            m_painter->drawText(QPointF((run.x - run.origin.x) * m_scale,
                                        (run.top + run.ascent - run.origin.y) * m_scale),
                                text);
            m_painter->restore();
        } else if (!GlyphsUsable(run.text) || FirstSight(run.text)) {
            // A text just measured for the first time has no glyphs kept worth a search;
            // drawText gives the same pixels, and they are laid out and kept when it comes
            // again.
            const QString& text = ToQString(run.text);
            if (!m_picture || !DrawInItsFaces(baseline, text)) {
                m_painter->drawText(baseline, text);
            }
        } else if (const QList<QGlyphRun>* kept = m_font->texts.FindGlyphs(run.text)) {
            for (const QGlyphRun& g : *kept) {
                m_painter->drawGlyphRun(baseline, g);
            }
        } else {
            for (const QGlyphRun& g : Glyphs(run.text)) {
                m_painter->drawGlyphRun(baseline, g);
            }
        }
    }
    if (clip != nullptr) {
        ApplyClip();
    }
}

bool QtDc::DoBitBlt(const Rect& dest, Dc& sourceDc, Point src) {
    auto* other = dynamic_cast<QtDc*>(&sourceDc);
    const QImage* image = other != nullptr ? other->Image() : nullptr;
    if (image == nullptr) {
        return false;
    }
    ApplyClip();
    // Physical pixels of the same device area on both sides: one to one at the same scale
    // and pixel grid; otherwise the nearest pixels (never smoothed).
    QRect target = PhysicalRect(dest);
    QRect from = other->PhysicalRect({src.x, src.y, src.x + dest.Width(), src.y + dest.Height()})
                     .translated(-other->m_imageOrigin);
    if (target.isEmpty() || from.isEmpty()) {
        return true;
    }
    if (from.size() == target.size()) {
        const QRect inside = from & image->rect();
        target.adjust(inside.left() - from.left(), inside.top() - from.top(),
                      inside.right() - from.right(), inside.bottom() - from.bottom());
        from = inside;
        if (from.isEmpty()) {
            return true;
        }
    }
    m_painter->drawImage(target, *image, from);
    return true;
}

} // namespace kpx
