// The curve view's Qt window.
#include "curves/qt/curve_widget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "curves/image_view.h"
#include "platform/command.h"
#include "platform/menu_data.h"
#include "platform/qt/qt_dc.h"

namespace kpx {

namespace {

// Viewport coordinates, rounded from Qt's fractional position to whole pixels.
Point PointOf(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

// Only the left and right buttons are mapped. Any other held button leaves no flag.
unsigned FlagsOf(Qt::MouseButtons buttons) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= kMouseLButton;
    if (buttons & Qt::RightButton)
        flags |= kMouseRButton;
    return flags;
}

QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// Registers itself as the view's window. The destructor unregisters it only if no other window has
// taken its place.
CurveWidget::CurveWidget(CImage& view, QWidget* parent)
    : QAbstractScrollArea(parent), m_view(view) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The view paints its own background over the whole client area.
    viewport()->setAutoFillBackground(false);
    // The paint event is not cleared first, since the view paints the whole area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking lets moves with no button held reach mouseMoveEvent, so the cursor follows hot
    // points.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view.SetWindow(this);
}

CurveWidget::~CurveWidget() {
    if (m_view.Window() == this)
        m_view.SetWindow(nullptr);
}

Rect CurveWidget::GetClientRect() const {
    const QSize s = viewport()->size();
    return {0, 0, s.width(), s.height()};
}

// A null rect repaints the whole viewport. The erase flag is ignored.
void CurveWidget::Invalidate(const Rect* rect, bool) {
    if (rect == nullptr)
        viewport()->update();
    else
        viewport()->update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
}

void CurveWidget::SetScrollSizes(Size total) {
    m_total = QSize(total.cx, total.cy);
    ApplyScrollRange();
}

// The range is the total minus the visible page, never below 0. For example, a total width of 1200
// in an 800-wide viewport gives a range of 0..400, a page step of 800 and a single step of 80. A
// 5-pixel viewport still gets a single step of 1.
void CurveWidget::ApplyScrollRange() {
    const QSize page = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setPageStep(page.width());
    v->setPageStep(page.height());
    h->setSingleStep(std::max(1, page.width() / 10));
    v->setSingleStep(std::max(1, page.height() / 10));
    h->setRange(0, std::max(0, m_total.width() - page.width()));
    v->setRange(0, std::max(0, m_total.height() - page.height()));
}

Point CurveWidget::GetScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CurveWidget::SetCursor(CurveCursor cursor) {
    viewport()->setCursor(cursor == CurveCursor::SizeNS ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

Point CurveWidget::ClientToScreen(Point p) const {
    const QPoint g = viewport()->mapToGlobal(QPoint(p.x, p.y));
    return {g.x(), g.y()};
}

// Only the first item's popup is shown; with no such popup, 0 is returned. Separators and commands
// are copied over, and any other kind is skipped.
int CurveWidget::TrackPopupMenu(const MenuData& data, Point screen) {
    if (data.items.empty() || data.items[0].kind != MenuItemKind::Popup)
        return 0;
    QMenu menu(this);
    for (const MenuItem& item : data.items[0].items) {
        if (item.kind == MenuItemKind::Separator) {
            menu.addSeparator();
            continue;
        }
        if (item.kind != MenuItemKind::Command)
            continue;
        QAction* action = menu.addAction(ToQt(SplitMenuText(item.text).label));
        action->setData(item.id);
        CommandState state;
        StateCmdUI ui(item.id, state);
        // The view decides each item's state first. The router is asked only for items the view
        // does not handle, and without a router those items stay in their default state.
        if (!m_view.OnUpdateCommand(ui) && m_router != nullptr)
            m_router->Update(ui);
        action->setEnabled(state.enabled);
        // Any nonzero check value shows the item checked.
        if (state.check != 0) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    const QPoint at(screen.x, screen.y);
    if (m_menuRunner)
        return m_menuRunner(menu, at);
    QAction* chosen = menu.exec(at);
    // Each action's data holds its command id, so the choice is returned as that id, or 0 when the
    // menu is dismissed.
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

void CurveWidget::ForwardCommand(int id) {
    if (m_router != nullptr)
        m_router->Execute(id);
    // Emitted whether or not a router ran the command.
    emit commandForwarded(id);
}

void CurveWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // The view paints through a QtDc on the viewport, bounded by the region to repaint.
    QtDc dc(painter, event->rect());
    m_view.Paint(dc);
}

void CurveWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The view recomputes its sizes for the new client area. The range is then reapplied, because
    // the page steps depend on the viewport size.
    m_view.RecalcScrollSizes();
    ApplyScrollRange();
}

void CurveWidget::scrollContentsBy(int, int) {
    // GetScrollPosition reads the bars at paint time, so a scroll only needs a full repaint and
    // moves no pixels.
    viewport()->update();
}

void CurveWidget::mousePressEvent(QMouseEvent* event) {
    const Point p = PointOf(event);
    // The cursor is set first so that the point under it is hot when the press arrives, as it is
    // for a move.
    m_view.OnSetCursor(p);
    if (event->button() == Qt::LeftButton)
        m_view.OnLButtonDown(FlagsOf(event->buttons()), p);
}

void CurveWidget::mouseReleaseEvent(QMouseEvent* event) {
    const Point p = PointOf(event);
    if (event->button() == Qt::LeftButton)
        m_view.OnLButtonUp(FlagsOf(event->buttons()), p);
}

void CurveWidget::mouseMoveEvent(QMouseEvent* event) {
    const Point p = PointOf(event);
    m_view.OnSetCursor(p);
    m_view.OnMouseMove(FlagsOf(event->buttons()), p);
}

void CurveWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        m_view.OnContextMenu({-1, -1});
    } else {
        // As the system does before a click: the cursor is set, so a point under it is hot.
        m_view.OnSetCursor({event->pos().x(), event->pos().y()});
        const QPoint g = event->globalPos();
        m_view.OnContextMenu({g.x(), g.y()});
    }
    // Accepting the event keeps it from reaching the parent widgets.
    event->accept();
}

void CurveWidget::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 asks for the context menu as the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        m_view.OnContextMenu({-1, -1});
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CurveWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Focus entering the window activates its view.
    m_view.OnActivateView(true);
}

} // namespace kpx
