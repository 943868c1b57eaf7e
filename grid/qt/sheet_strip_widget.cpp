// Event routing, painting and the scroll-bar mirror of the sheet-tab strip widget.
#include "grid/qt/sheet_strip_widget.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

#include "grid/qt/scroll_bar_mirror.h"
#include "grid/sheets_with_bar.h"
#include "platform/qt/qt_dc.h"

namespace kpx {

namespace {

// Holding a tab arrow repeats first after 400 ms, then every 50 ms.
constexpr int kArrowFirstDelayMs = 400;
constexpr int kArrowRepeatMs = 50;
// Marks the strip so that GetSheetsWndOf can tell it from other SheetStripWidget children of the
// same parent.
constexpr char kControlIdProperty[] = "kpxControlId";
// Thumb height in pixels at 96 dpi, scaled to the widget's resolution in GetScrollThumbHeight.
constexpr int kClassicThumbHeight = 16;

Point PointOf(const QMouseEvent* e) {
    // The event position is fractional; toPoint rounds it to whole pixels.
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

} // namespace

// The listener is set before Create so that notifications raised during creation reach this
// widget. The parent is filtered only when it exists and Create succeeded, so a failed strip never
// intercepts the parent's resizes.
SheetStripWidget::SheetStripWidget(QWidget* parent, std::unique_ptr<CSheetsWnd> strip,
                                   COLORREF tabColour)
    : QWidget(parent), m_strip(std::move(strip)), m_panes(parent, this) {
    setObjectName(QStringLiteral("SheetsWnd"));
    setProperty(kControlIdProperty, CSheetsWnd::kControlId);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    m_arrowRepeat.setSingleShot(false);
    // The timer starts at 400 ms; the first timeout switches it to 50 ms. Every tick replays the
    // last known mouse point, so dragging off the arrow is seen by the strip.
    connect(&m_arrowRepeat, &QTimer::timeout, this, [this] {
        m_arrowRepeat.setInterval(kArrowRepeatMs);
        m_strip->OnTabArrowRepeat(m_lastMouse);
    });

    m_strip->SetListener(this);
    if (parent != nullptr && m_strip->Create(&m_panes, this, tabColour)) {
        parent->installEventFilter(this);
    }
    // Only a CMySheet strip has a shared scroll bar; other strips get no QScrollBar and no mirror.
    if (auto* my = dynamic_cast<CMySheet*>(m_strip.get())) {
        if (SheetScrollBar* bar = my->GetScrollBar()) {
            CreateScrollBarMirror(*bar);
        }
    }
    show();
}

// The QScrollBar and its mirror are Qt children and are deleted after this body runs, so they are
// detached from the model here first.
SheetStripWidget::~SheetStripWidget() {
    // The parent must not call into a half-destroyed filter.
    if (QWidget* parent = parentWidget()) {
        parent->removeEventFilter(this);
    }
    if (m_logicBar != nullptr) {
        m_logicBar->SetObserver(nullptr);
    }
    if (m_mirror != nullptr) {
        m_mirror->SetModel(nullptr);
    }
    if (m_strip) {
        m_strip->SetListener(nullptr);
    }
}

void SheetStripWidget::SetExtendedDisplay(std::function<bool()> isOn) {
    m_strip->SetExtendedDisplay(std::move(isOn));
    update();
}

void SheetStripWidget::ActivateSheet(QWidget* pane) {
    m_strip->ActivateSheet(m_panes.SheetFor(pane));
}

QWidget* SheetStripWidget::ActiveSheet() const {
    return WidgetOf(m_strip->GetActiveSheet());
}

SheetStripWidget* SheetStripWidget::GetSheetsWndOf(QWidget* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    // Only direct children are searched, and the property check skips strips created without this
    // constructor's marker.
    for (auto* strip : parent->findChildren<SheetStripWidget*>(Qt::FindDirectChildrenOnly)) {
        if (strip->property(kControlIdProperty).toInt() == CSheetsWnd::kControlId) {
            return strip;
        }
    }
    return nullptr;
}

void SheetStripWidget::RelayoutSheetsOf(QWidget* parent) {
    if (SheetStripWidget* strip = GetSheetsWndOf(parent)) {
        strip->m_strip->RecalcLayout(&strip->m_panes);
    }
}

void SheetStripWidget::RestoreParentWndProc(QWidget* parent) {
    if (SheetStripWidget* strip = GetSheetsWndOf(parent)) {
        // Only the filter is removed: the strip stays, and Resize events reach the parent's own
        // handling again.
        parent->removeEventFilter(strip);
    }
}

// --- StripWindow ---

void SheetStripWidget::MoveWindow(const Rect& rect) {
    setGeometry(SheetQRect(rect));
}

Rect SheetStripWidget::GetWindowRect() const {
    return SheetRect(geometry());
}

Rect SheetStripWidget::GetClientRect() const {
    return {0, 0, width(), height()};
}

void SheetStripWidget::Invalidate() {
    update();
}

void SheetStripWidget::SetFocus() {
    setFocus(Qt::MouseFocusReason);
}

void SheetStripWidget::SetCapture() {
    grabMouse();
}

void SheetStripWidget::ReleaseCapture() {
    // Releasing only our own grab keeps another widget's capture intact.
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
}

bool SheetStripWidget::IsCaptureHeld() const {
    // True for a grab held by any widget, not only this strip.
    return QWidget::mouseGrabber() != nullptr;
}

// A 1 by 1 image is enough to measure text at the paint's resolution.
std::unique_ptr<Dc> SheetStripWidget::GetDC() {
    // Measures as the paint draws: the widget's resolution and device-pixel ratio.
    return QtDc::CreateImageDc(1, 1, logicalDpiY(), devicePixelRatioF());
}

int SheetStripWidget::GetScrollThumbHeight() const {
    // The classic system's 16 pixels at 96 dpi, or the style's bar when that is thicker:
    // the tab font is 4/5 of this height, and thinner styles would crowd the titles.
    const int classic = MulDiv(kClassicThumbHeight, logicalDpiY(), 96);
    // At 144 dpi the classic height is MulDiv(16, 144, 96) = 24, so a style extent of 17 still
    // gives 24.
    return std::max(classic, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// --- the parent's events ---

void SheetStripWidget::ScheduleRelayout() {
    // Collapses several child additions in one event-loop pass into a single RecalcLayout.
    if (m_relayoutPending) {
        return;
    }
    m_relayoutPending = true;
    QTimer::singleShot(0, this, [this] {
        m_relayoutPending = false;
        m_strip->RecalcLayout(&m_panes);
    });
}

bool SheetStripWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Resize:
        // The strip lays the panes out; the parent's own resize handling never runs.
        m_strip->OnParentSize();
        // Returning true consumes the Resize, which the parent then never receives.
        return true;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The strip's own addition and non-widget children such as timers do not change the
        // sheets.
        if (child != this && child->isWidgetType()) {
            // Later children paint over earlier ones here, so the strip stays on top, and a
            // new pane gets its place without waiting for a resize.
            if (event->type() == QEvent::ChildAdded) {
                raise();
                ScheduleRelayout();
            }
            m_strip->OnParentChildrenChanged();
        }
        // Child events still reach the parent.
        return false;
    }
    default:
        return false;
    }
}

// --- painting and input ---

void SheetStripWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is laid out by now: the tabs can be fitted to their real area.
    m_strip->OnShowWindow(true);
}

void SheetStripWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // QtDc draws through this painter limited to the dirty rect; OnEraseBkgnd paints the strip's
    // whole background and tabs.
    QtDc dc(painter, event->rect());
    m_strip->OnEraseBkgnd(dc);
}

void SheetStripWidget::mousePressEvent(QMouseEvent* event) {
    // Right and middle presses are ignored, so they never start a tab drag.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const Point p = PointOf(event);
    m_lastMouse = p;
    const SheetScrollBar& tabBar = m_strip->GetTabScrollBar();
    // A press inside the visible tab scroll bar goes only to arrow handling; the repeat timer
    // starts only if the press landed on an arrow.
    if (tabBar.IsWindowVisible() && tabBar.GetWindowRect().PtInRect(p)) {
        // The tab scroll bar is a window of its own: the strip never sees this click.
        m_strip->OnTabArrowDown(p);
        if (m_strip->PressedTabArrow() != TabArrow::None) {
            m_arrowRepeat.start(kArrowFirstDelayMs);
        }
        return;
    }
    m_strip->OnLButtonDown(p);
    UpdateCursor(p);
}

void SheetStripWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // No double clicks: a second press is a press.
    mousePressEvent(event);
}

void SheetStripWidget::mouseMoveEvent(QMouseEvent* event) {
    const Point p = PointOf(event);
    m_lastMouse = p;
    // While an arrow is held, a move only updates the point the repeat timer replays.
    if (m_strip->PressedTabArrow() != TabArrow::None) {
        return;
    }
    m_strip->OnMouseMove(p);
    UpdateCursor(PointOf(event));
}

void SheetStripWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const Point p = PointOf(event);
    // Releasing the button anywhere ends an arrow press and its repeat.
    if (m_strip->PressedTabArrow() != TabArrow::None) {
        m_arrowRepeat.stop();
        m_strip->OnTabArrowUp();
        return;
    }
    m_strip->OnLButtonUp(p);
    UpdateCursor(p);
}

void SheetStripWidget::keyPressEvent(QKeyEvent* event) {
    // Only Left and Right reach the strip; other keys take QWidget's default path.
    switch (event->key()) {
    case Qt::Key_Left:
        m_strip->OnKeyDown(VK_LEFT);
        break;
    case Qt::Key_Right:
        m_strip->OnKeyDown(VK_RIGHT);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SheetStripWidget::UpdateCursor(Point p) {
    // A cursor kind without a case here leaves the current cursor unchanged.
    switch (m_strip->OnSetCursor(p)) {
    case SheetCursor::SizeNS:
        setCursor(Qt::SizeVerCursor);
        break;
    case SheetCursor::SizeWE:
        setCursor(Qt::SizeHorCursor);
        break;
    case SheetCursor::Default:
        unsetCursor();
        break;
    }
}

// --- notifications ---

void SheetStripWidget::OnSheetChanging(SheetWindow* oldSheet, SheetWindow* newSheet) {
    emit sheetChanging(WidgetOf(oldSheet), WidgetOf(newSheet));
}

void SheetStripWidget::OnSheetChanged(SheetWindow* newSheet) {
    emit sheetChanged(WidgetOf(newSheet));
}

// --- the shared scroll bar ---

void SheetStripWidget::CreateScrollBarMirror(SheetScrollBar& bar) {
    m_logicBar = &bar;
    // The bar is a child of the strip, and the mirror is a child of the bar, so both are deleted
    // with the strip.
    m_bar = new QScrollBar(Qt::Horizontal, this);
    m_bar->setObjectName(QStringLiteral("SheetScrollBar"));
    // The mirror's bar id is ignored: this strip has one horizontal bar.
    m_mirror = new ScrollBarMirror(m_bar, SB_HORZ, [this](int, int code) { OnScrollCode(code); });
    m_mirror->SetModel(&bar);
    // As observer, the strip gets OnScrollBarChanged whenever the model changes; the call below
    // makes the first sync.
    bar.SetObserver(this);
    OnScrollBarChanged(bar);
}

void SheetStripWidget::OnScrollBarChanged(const SheetScrollBar& bar) {
    // Changes of any other bar, or changes that arrive before the mirror exists, are ignored.
    if (m_bar == nullptr || &bar != m_logicBar) {
        return;
    }
    m_mirror->Update();
    m_bar->setGeometry(SheetQRect(bar.GetWindowRect()));
    m_bar->setVisible(bar.IsWindowVisible());
}

void SheetStripWidget::OnScrollCode(int code) {
    if (m_logicBar == nullptr) {
        return;
    }
    // The thumb's codes carry the track position, the others the position.
    const bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
    // For example, SB_THUMBTRACK passes GetTrackPos() and SB_LINEDOWN passes GetScrollPos().
    m_strip->OnHScroll(code, thumb ? m_logicBar->GetTrackPos() : m_logicBar->GetScrollPos(),
                       m_logicBar);
}

} // namespace kpx
