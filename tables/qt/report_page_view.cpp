// Pages in a column on grey, scaled from their pictures; only the pages in view are asked for.
#include "tables/qt/report_page_view.h"

#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/qt/paper_picture.h"
#include "tables/qt/report_page_cache.h"

namespace kpx {

namespace {

// Lays the report's pages one under another, kGap pixels apart, at a zoom that is set directly or
// fitted to the viewport. Page positions follow from Stride, the page height plus the gap.
// Painting asks the cache only for the pages that meet the dirty area. A page chosen by key or
// call is kept in m_goneTo until the user scrolls. m_going marks scroll changes made in code, so
// scrollContentsBy can tell them apart from the user's.
constexpr int kGap = 10;
constexpr double kZoomStep = 1.25;

} // namespace

ReportPageView::ReportPageView(ReportPageCache& pages, QWidget* parent)
    : QAbstractScrollArea(parent), m_pages(pages) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

int ReportPageView::PageCount() const {
    return m_pages.PageCount();
}

QSizeF ReportPageView::PaperOnScreen() const {
    // The paper's size is in pixels at the cache's dpi and becomes screen pixels at the widget's
    // logical dpi. Example: 2480 pixels at 300 dpi, on a 96 dpi screen, is about 793.6.
    const double perPixelX = logicalDpiX() / double(m_pages.Dpi());
    const double perPixelY = logicalDpiY() / double(m_pages.Dpi());
    return {m_pages.Paper().width() * perPixelX, m_pages.Paper().height() * perPixelY};
}

QSize ReportPageView::PageSize() const {
    const QSizeF paper = PaperOnScreen();
    // Each side stays at least 1 pixel, so Stride and the divisions by it never meet zero.
    return QSize(std::max(1, int(std::lround(paper.width() * m_zoom))),
                 std::max(1, int(std::lround(paper.height() * m_zoom))));
}

int ReportPageView::Stride() const {
    return PageSize().height() + kGap;
}

double ReportPageView::FitZoom(Fit fit) const {
    const QSizeF paper = PaperOnScreen();
    // The room leaves a gap on each side. Width fit uses the width alone; page fit takes the
    // smaller of the width and height ratios.
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    double zoom = std::max(1, room.width()) / std::max(1.0, paper.width());
    if (fit == Fit::Page) {
        zoom = std::min(zoom, std::max(1, room.height()) / std::max(1.0, paper.height()));
    }
    return zoom;
}

double ReportPageView::PagePosition() const {
    // This is the viewport's middle, measured from the first page's top, in strides. Example: a
    // scroll value of 1000, a viewport 600 high and a stride of 810 give 1290 / 810 ≈ 1.59, which
    // CurrentPage turns into page 2.
    const double middle = verticalScrollBar()->value() + viewport()->height() / 2.0 - kGap;
    return middle / Stride();
}

double ReportPageView::KeptPosition() const {
    return verticalScrollBar()->value() / double(Stride());
}

int ReportPageView::CurrentPage() const {
    if (PageCount() == 0) {
        return 0;
    }
    // A page chosen by key or call stays current until the user scrolls.
    if (m_goneTo > 0) {
        return m_goneTo;
    }
    return std::clamp(int(std::floor(PagePosition())) + 1, 1, PageCount());
}

void ReportPageView::SetCurrentPage(int page) {
    if (PageCount() == 0) {
        return;
    }
    m_goneTo = std::clamp(page, 1, PageCount());
    PlaceGoneTo();
    NoteCurrentPage();
    viewport()->update();
}

void ReportPageView::PlaceGoneTo() {
    // The page's top at the top of the view, or the page in the middle when it is smaller.
    const int top = (m_goneTo - 1) * Stride();
    const int room = viewport()->height() - kGap;
    // Example: with a stride of 500 and 590 of room, the view starts 45 above the page's top, so
    // the page sits in the middle.
    const int shown = Stride() <= room ? top - (room - Stride()) / 2 : top;
    // m_going keeps scrollContentsBy from clearing m_goneTo on this scroll.
    m_going = true;
    verticalScrollBar()->setValue(std::max(0, shown));
    m_going = false;
}

void ReportPageView::SetZoom(double zoom) {
    // A zoom set by hand ends any fit. The position is kept in strides, so the same page stays at
    // the top after the zoom changes.
    m_fit = Fit::None;
    const double keep = KeptPosition();
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    UpdateBars(keep);
}

void ReportPageView::ZoomIn() {
    SetZoom(m_zoom * kZoomStep);
}

void ReportPageView::ZoomOut() {
    SetZoom(m_zoom / kZoomStep);
}

void ReportPageView::SetFit(Fit fit) {
    const double keep = KeptPosition();
    m_fit = fit;
    if (fit != Fit::None) {
        m_zoom = std::clamp(FitZoom(fit), kMinZoom, kMaxZoom);
    }
    UpdateBars(keep);
}

void ReportPageView::UpdateBars(double keepTop) {
    // A column of very many pages at a large zoom would pass the scroll bar's range: the zoom
    // gives way.
    const double most = double(INT_MAX / 2) / std::max(1, PageCount());
    if (Stride() > most) {
        m_zoom = std::max(kMinZoom, (most - kGap) / std::max(1.0, PaperOnScreen().height()));
    }
    const QSize page = PageSize();
    const qint64 height = qint64(PageCount()) * Stride() + kGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    m_going = true;
    verticalScrollBar()->setRange(0, int(std::max<qint64>(0, height - viewport()->height())));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kGap - viewport()->width()));
    m_going = false;
    // A chosen page is placed again at the new size; otherwise the kept position is restored in
    // the new strides.
    if (m_goneTo > 0) {
        PlaceGoneTo();
    } else {
        m_going = true;
        verticalScrollBar()->setValue(int(std::lround(std::max(0.0, keepTop * Stride()))));
        m_going = false;
    }
    NoteCurrentPage();
    emit ZoomChanged(m_zoom);
    viewport()->update();
}

void ReportPageView::NoteCurrentPage() {
    const int current = CurrentPage();
    if (current != m_lastCurrent) {
        m_lastCurrent = current;
        emit CurrentPageChanged(current);
    }
}

void ReportPageView::paintEvent(QPaintEvent* event) {
    const QRect dirty = event->rect();
    if (dirty.isEmpty()) {
        return;
    }
    // Played straight onto the widget, some of a page's texts do not show; through an image
    // of the area they all do, as on paper.
    const double ratio = devicePixelRatioF();
    QImage buffer((QSizeF(dirty.size()) * ratio).toSize(), QImage::Format_RGB32);
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(palette().color(QPalette::Dark));
    {
        QPainter painter(&buffer);
        painter.translate(-dirty.topLeft());
        const QSize page = PageSize();
        const int stride = Stride();
        const int top = verticalScrollBar()->value();
        const int spare = viewport()->width() - page.width() - 2 * kGap;
        // Narrower pages are centred; wider ones follow the horizontal scroll bar.
        const int left = (spare > 0 ? spare / 2 : -horizontalScrollBar()->value()) + kGap;
        // first and last are the indices of the pages that meet the dirty area, from the scroll
        // value and the stride; an empty report gives last = -1 and draws nothing.
        const int first = std::max(0, (top + dirty.top() - kGap) / stride);
        const int last = std::min(PageCount() - 1, (top + dirty.bottom()) / stride);
        for (int index = first; index <= last; ++index) {
            const QRect sheet(left, index * stride + kGap - top, page.width(), page.height());
            if (!sheet.intersects(dirty)) {
                continue;
            }
            // The shadow is drawn first, offset by 3 pixels, so the white sheet covers all of it
            // but its lower and right edges.
            painter.fillRect(sheet.translated(3, 3), palette().shadow());
            painter.fillRect(sheet, Qt::white);
            const std::shared_ptr<const PaperPicture> picture = m_pages.Page(index + 1);
            if (picture) {
                painter.save();
                painter.setClipRect(sheet);
                painter.translate(sheet.topLeft());
                // The picture is in paper pixels, so it is scaled to the sheet's size on screen.
                painter.scale(sheet.width() / double(m_pages.Paper().width()),
                              sheet.height() / double(m_pages.Paper().height()));
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::TextAntialiasing);
                painter.drawPicture(0, 0, *picture);
                painter.restore();
            }
            painter.setPen(palette().color(QPalette::Mid));
            // The rect is shrunk by one so the border falls inside the sheet.
            painter.drawRect(sheet.adjusted(0, 0, -1, -1));
        }
    }
    QPainter(viewport()).drawImage(dirty.topLeft(), buffer);
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const double keep = KeptPosition();
    if (m_fit != Fit::None) {
        m_zoom = std::clamp(FitZoom(m_fit), kMinZoom, kMaxZoom);
    }
    UpdateBars(keep);
}

void ReportPageView::scrollContentsBy(int, int) {
    // Only a scroll by the user drops the chosen page; the current page follows the middle again.
    if (!m_going) {
        m_goneTo = 0;
    }
    NoteCurrentPage();
    viewport()->update();
}

void ReportPageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        // SetCurrentPage clamps the page, so PageUp on page 1 and PageDown on the last page stay
        // put.
        SetCurrentPage(CurrentPage() + 1);
        return;
    case Qt::Key_PageUp:
        SetCurrentPage(CurrentPage() - 1);
        return;
    case Qt::Key_Home:
        SetCurrentPage(1);
        return;
    case Qt::Key_End:
        SetCurrentPage(PageCount());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportPageView::wheelEvent(QWheelEvent* event) {
    // Ctrl with the wheel zooms by one step per event, whatever the wheel's amount; other wheel
    // events scroll.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0) {
            ZoomIn();
        } else if (event->angleDelta().y() < 0) {
            ZoomOut();
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace kpx
