// QtDc: GDI pixel rules on QPainter, with painter state set only when it changes.
#include "platform/qt/qt_dc.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygon>
#include <QPrinter>
#include <QRegion>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "platform/line_raster.h"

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
void FillArea(QPainter& painter, int left, int top, int width, int height, const QColor& color) {
    if (width > 0 && height > 0) {
        painter.fillRect(QRect(left, top, width, height), color);
    }
}

QPointF Centre(Point p) {
    return QPointF(p.x + 0.5, p.y + 0.5);
}

bool IsPrinterDevice(const QPaintDevice* d) {
    return d->devType() == QInternal::Printer || dynamic_cast<const QPagedPaintDevice*>(d);
}

DeviceInfo InfoFor(QPaintDevice* d, const QRect& bounds) {
    DeviceInfo info;
    info.dpiX = d->logicalDpiX();
    info.dpiY = d->logicalDpiY();
    info.width = d->width();
    info.height = d->height();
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

QPolygon DevicePolygon(const DcState& s, std::span<const Point> points) {
    QPolygon poly(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point d = s.ToDevice(points[i]);
        poly.setPoint(static_cast<int>(i), d.x, d.y);
    }
    return poly;
}

} // namespace

QtDc::QtDc(QPainter& painter, const QRect& paintRect)
    : Dc(InfoFor(painter.device(), paintRect)), m_painter(&painter) {
    Init();
}

QtDc::QtDc(QPaintDevice* device)
    : Dc(InfoFor(device, {})), m_ownedPainter(std::make_unique<QPainter>(device)),
      m_painter(m_ownedPainter.get()) {
    Init();
}

QtDc::QtDc(std::unique_ptr<QImage> image)
    : Dc(InfoFor(image.get(), {})), m_ownedImage(std::move(image)),
      m_ownedPainter(std::make_unique<QPainter>(m_ownedImage.get())),
      m_painter(m_ownedPainter.get()) {
    Init();
}

QtDc::~QtDc() = default;

void QtDc::Init() {
    m_raster = !State().Device().printing;
    m_dashScale = m_raster ? 1.0 : State().Device().dpiX / 96.0;
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setClipping(false);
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
    OnChange(Change::All);
    return true;
}

std::unique_ptr<QtDc> QtDc::CreateImageDc(int width, int height, int dpi) {
    auto image =
        std::make_unique<QImage>(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image->setDotsPerMeterX(qRound(dpi / 0.0254));
    image->setDotsPerMeterY(qRound(dpi / 0.0254));
    image->fill(Qt::white);
    return std::unique_ptr<QtDc>(new QtDc(std::move(image)));
}

std::unique_ptr<Dc> QtDc::CreateCompatibleDc(int width, int height) const {
    return CreateImageDc(width, height, State().Device().dpiX);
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
            region += ToQRect(r);
        }
        m_painter->setClipRegion(region);
    } else {
        m_painter->setClipping(false);
    }
    m_clipDirty = false;
}

bool QtDc::PenIsNull() const {
    return (State().Attributes().pen.style & PS_STYLE_MASK) == PS_NULL;
}

void QtDc::ApplyLinePen() {
    if (m_lineDirty) {
        const LogPen& p = State().Attributes().pen;
        m_lineWidth = State().DevicePenWidth(p);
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
                m_linePen.setDashPattern(pattern);
            }
        } else {
            // Styled pens wider than a pixel are solid.
            m_linePen =
                QPen(ToQColor(p.color), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        }
        m_lineDirty = false;
        m_painterPen = PainterPen::Unknown;
    }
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
        m_font = QtFontFor(f, State().DeviceFontHeight(f), width, State().Device().dpiY);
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
    const DcAttributes& attr = State().Attributes();
    const QColor ink = ToQColor(attr.pen.color);
    const QColor gap = ToQColor(attr.bkColor);
    const bool opaque = attr.bkMode == OPAQUE;
    const int phase = m_styleOpen && a == m_styleEnd ? m_stylePhase : 0;
    m_stylePhase = RasterizeLine(a, b, DashPattern(attr.pen.style), phase, [&](const PixelRun& r) {
        if (r.ink) {
            m_painter->fillRect(ToQRect(r.Bounds()), ink);
        } else if (opaque) {
            m_painter->fillRect(ToQRect(r.Bounds()), gap);
        }
    });
    m_styleEnd = b;
    m_styleOpen = true;
}

// Vector strokes (printers, and pens wider than a pixel) through pixel centres.
void QtDc::StrokePath(std::span<const Point> points, bool closed) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()) + 1);
    for (const Point& p : points) {
        poly << Centre(State().ToDevice(p));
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
        m_painter->drawPolyline(poly);
        m_painter->setPen(m_linePen);
    }
    m_painter->drawPolyline(poly);
}

void QtDc::DoLine(Point from, Point to) {
    ApplyClip();
    if (PenIsNull()) {
        return;
    }
    const Point a = State().ToDevice(from);
    const Point b = State().ToDevice(to);
    if (m_raster && State().DevicePenWidth(State().Attributes().pen) == 1) {
        ThinLine(a, b);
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
            ThinLine(State().ToDevice(points[i - 1]), State().ToDevice(points[i]));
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
        m_painter->drawPolygon(DevicePolygon(State(), points),
                               attr.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }
    if (PenIsNull()) {
        return;
    }
    if (m_raster && State().DevicePenWidth(attr.pen) == 1) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            ThinLine(State().ToDevice(points[i]),
                     State().ToDevice(points[(i + 1) % points.size()]));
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
    if (PenIsNull()) {
        if (fill) {
            FillArea(*m_painter, r.left, r.top, r.Width() - 1, r.Height() - 1, brush);
        }
        return;
    }
    const int width = State().DevicePenWidth(attr.pen);
    if (width == 1 && m_raster) {
        if (fill) {
            FillArea(*m_painter, r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, brush);
        }
        const Point c[4] = {{r.left, r.top},
                            {r.right - 1, r.top},
                            {r.right - 1, r.bottom - 1},
                            {r.left, r.bottom - 1}};
        for (int i = 0; i < 4; ++i) {
            ThinLine(c[i], c[(i + 1) % 4]);
        }
        return;
    }
    if (fill) {
        FillArea(*m_painter, r.left, r.top, r.Width() - 1, r.Height() - 1, brush);
    }
    ApplyLinePen();
    QPen pen = m_linePen;
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter->setPen(pen);
    m_painterPen = PainterPen::Unknown;
    m_painter->setBrush(Qt::NoBrush);
    m_brushSet = false;
    QRectF box(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
    if ((attr.pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME && width > 1) {
        const double in = (width - 1) / 2.0;
        box.adjust(in, in, -in, -in);
    }
    m_painter->drawRect(box);
}

void QtDc::DoEllipse(const Rect& rect) {
    ApplyClip();
    const Rect r = State().ToDevice(rect);
    ApplyBrush();
    if (PenIsNull()) {
        m_painter->setPen(Qt::NoPen);
        m_painterPen = PainterPen::None;
        m_painter->drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
        return;
    }
    ApplyLinePen();
    if (m_lineWidth == 1) {
        m_painter->drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    } else {
        m_painter->drawEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1));
    }
}

void QtDc::DoFillRect(const Rect& rect, const LogBrush& brush) {
    ApplyClip();
    m_painter->fillRect(ToQRect(State().ToDevice(rect)), ToQColor(brush.color));
}

void QtDc::DoFillPolygon(std::span<const Point> points, int fillMode, const LogBrush& brush) {
    ApplyClip();
    m_painter->setPen(Qt::NoPen);
    m_painterPen = PainterPen::None;
    m_painter->setBrush(ToQColor(brush.color));
    m_brushSet = false;
    m_painter->drawPolygon(DevicePolygon(State(), points),
                           fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void QtDc::DoDrawEdge(const Rect& rect, unsigned edge, unsigned flags) {
    ApplyClip();
    for (const EdgeFill& f : EdgeFills(State().ToDevice(rect), edge, flags)) {
        m_painter->fillRect(ToQRect(f.rect), ToQColor(f.color));
    }
}

// --- text ---

TextMetric QtDc::DeviceTextMetrics() const {
    return Font().tm;
}

int QtDc::DeviceTextWidth(std::string_view text) const {
    if (text.empty()) {
        return 0;
    }
    const QtFontEntry& font = Font();
    if (int width = font.texts.FindWidth(text); width >= 0) {
        return width;
    }
    const int width = qRound(font.metrics.horizontalAdvance(ToQString(text)));
    font.texts.AddWidth(text, width);
    return width;
}

const QList<QGlyphRun>* QtDc::Glyphs(std::string_view utf8) {
    // Decorations and tab stops are laid out differently from drawText, printers keep
    // drawText for the text it puts into the file, and the glyphs are kept left to right.
    const QtFontEntry& font = *m_font;
    if (!m_raster || m_painter->layoutDirection() != Qt::LeftToRight || font.font.underline() ||
        font.font.strikeOut() || font.font.overline() ||
        std::any_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return nullptr;
    }
    if (const QList<QGlyphRun>* glyphs = font.texts.FindGlyphs(utf8)) {
        return glyphs;
    }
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
    return &font.texts.AddGlyphs(utf8, std::move(runs));
}

void QtDc::DoText(std::span<const DeviceTextRun> runs, const Rect* clip, const Rect* opaque) {
    ApplyClip();
    const DcAttributes& attr = State().Attributes();
    if (opaque != nullptr) {
        m_painter->fillRect(ToQRect(*opaque), ToQColor(attr.bkColor));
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
        m_painter->setClipRect(ToQRect(*clip), Qt::IntersectClip);
        m_clipDirty = true;
    }
    for (const DeviceTextRun& run : runs) {
        if (run.text.empty()) {
            continue;
        }
        if (attr.bkMode == OPAQUE) {
            m_painter->fillRect(QRect(run.x, run.top, run.width, run.height),
                                ToQColor(attr.bkColor));
        }
        if (run.escapement != 0) {
            const QString& text = ToQString(run.text);
            m_painter->save();
            m_painter->translate(run.origin.x, run.origin.y);
            m_painter->rotate(-run.escapement / 10.0);
            m_painter->drawText(QPointF(run.x - run.origin.x, run.top + run.ascent - run.origin.y),
                                text);
            m_painter->restore();
        } else if (const QList<QGlyphRun>* glyphs = Glyphs(run.text)) {
            const QPointF baseline(run.x, run.top + run.ascent);
            for (const QGlyphRun& g : *glyphs) {
                m_painter->drawGlyphRun(baseline, g);
            }
        } else {
            m_painter->drawText(QPointF(run.x, run.top + run.ascent), ToQString(run.text));
        }
    }
    if (clip != nullptr) {
        ApplyClip();
    }
}

bool QtDc::DoBitBlt(const Rect& dest, Dc& source, Point src) {
    auto* from = dynamic_cast<QtDc*>(&source);
    const QImage* image = from != nullptr ? from->Image() : nullptr;
    if (image == nullptr) {
        return false;
    }
    ApplyClip();
    m_painter->drawImage(ToQRect(dest), *image, QRect(src.x, src.y, dest.Width(), dest.Height()));
    return true;
}

} // namespace kpx
