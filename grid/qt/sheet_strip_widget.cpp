// Event routing, painting and the scroll-bar mirror of the sheet-tab strip widget.
#include "grid/qt/sheet_strip_widget.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "grid/sheets_with_bar.h"
#include "platform/qt/qt_dc.h"

namespace kpx {

namespace {

constexpr int kArrowFirstDelayMs = 400;
constexpr int kArrowRepeatMs = 50;
constexpr char kControlIdProperty[] = "kpxControlId";
constexpr int kClassicThumbHeight = 16;

Point PointOf(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

} // namespace

SheetStripWidget::SheetStripWidget(QWidget* parent, std::unique_ptr<CSheetsWnd> strip,
                                   COLORREF tabColour)
    : QWidget(parent), m_strip(std::move(strip)), m_panes(parent, this) {
    setObjectName(QStringLiteral("SheetsWnd"));
    setProperty(kControlIdProperty, CSheetsWnd::kControlId);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    m_arrowRepeat.setSingleShot(false);
    connect(&m_arrowRepeat, &QTimer::timeout, this, [this] {
        m_arrowRepeat.setInterval(kArrowRepeatMs);
        m_strip->OnTabArrowRepeat(m_lastMouse);
    });

    m_strip->SetListener(this);
    if (parent != nullptr && m_strip->Create(&m_panes, this, tabColour)) {
        parent->installEventFilter(this);
    }
    if (auto* my = dynamic_cast<CMySheet*>(m_strip.get())) {
        if (SheetScrollBar* bar = my->GetScrollBar()) {
            CreateScrollBarMirror(*bar);
        }
    }
    show();
}

SheetStripWidget::~SheetStripWidget() {
    // The parent must not call into a half-destroyed filter.
    if (QWidget* parent = parentWidget()) {
        parent->removeEventFilter(this);
    }
    if (m_logicBar != nullptr) {
        m_logicBar->SetObserver(nullptr);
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
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
}

bool SheetStripWidget::IsCaptureHeld() const {
    return QWidget::mouseGrabber() != nullptr;
}

std::unique_ptr<Dc> SheetStripWidget::GetDC() {
    return QtDc::CreateImageDc(1, 1, logicalDpiY());
}

int SheetStripWidget::GetScrollThumbHeight() const {
    // The classic system's 16 pixels at 96 dpi, or the style's bar when that is thicker:
    // the tab font is 4/5 of this height, and thinner styles would crowd the titles.
    const int classic = MulDiv(kClassicThumbHeight, logicalDpiY(), 96);
    return std::max(classic, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// --- the parent's events ---

void SheetStripWidget::ScheduleRelayout() {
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
    if (watched == m_bar && event->type() == QEvent::MouseButtonRelease && m_logicBar) {
        // A thumb drag ends in OnBarReleased, whose final position comes before the end.
        if (!m_bar->isSliderDown()) {
            m_strip->OnHScroll(SB_ENDSCROLL, m_logicBar->GetScrollPos(), m_logicBar);
        }
        return false;
    }
    if (watched != parentWidget()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Resize:
        // The strip lays the panes out; the parent's own resize handling never runs.
        m_strip->OnParentSize();
        return true;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child != this && child->isWidgetType()) {
            // Later children paint over earlier ones here, so the strip stays on top, and a
            // new pane gets its place without waiting for a resize.
            if (event->type() == QEvent::ChildAdded) {
                raise();
                ScheduleRelayout();
            }
            m_strip->OnParentChildrenChanged();
        }
        return false;
    }
    default:
        return false;
    }
}

// --- painting and input ---

void SheetStripWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QtDc dc(painter, event->rect());
    m_strip->OnEraseBkgnd(dc);
}

void SheetStripWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const Point p = PointOf(event);
    m_lastMouse = p;
    const SheetScrollBar& tabBar = m_strip->GetTabScrollBar();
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
    if (m_strip->PressedTabArrow() != TabArrow::None) {
        m_arrowRepeat.stop();
        m_strip->OnTabArrowUp();
        return;
    }
    m_strip->OnLButtonUp(p);
    UpdateCursor(p);
}

void SheetStripWidget::keyPressEvent(QKeyEvent* event) {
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
    m_bar = new QScrollBar(Qt::Horizontal, this);
    m_bar->setObjectName(QStringLiteral("SheetScrollBar"));
    m_bar->setSingleStep(1);
    m_bar->installEventFilter(this);
    connect(m_bar, &QScrollBar::actionTriggered, this, &SheetStripWidget::OnBarAction);
    connect(m_bar, &QScrollBar::sliderReleased, this, &SheetStripWidget::OnBarReleased);
    // A value set without an action ("Scroll here" of the bar's menu) is a thumb position.
    connect(m_bar, &QScrollBar::valueChanged, this, &SheetStripWidget::OnBarValueSet);
    bar.SetObserver(this);
    OnScrollBarChanged(bar);
}

void SheetStripWidget::OnScrollBarChanged(const SheetScrollBar& bar) {
    if (m_bar == nullptr || &bar != m_logicBar) {
        return;
    }
    const QSignalBlocker block(m_bar);
    m_syncingBar = true;
    int min = 0;
    int max = 0;
    bar.GetScrollRange(&min, &max);
    ScrollInfo info;
    bar.GetScrollInfo(&info, SIF_PAGE);
    m_bar->setRange(min, std::max(min, bar.GetScrollLimit()));
    m_bar->setPageStep(static_cast<int>(std::max(1u, info.page)));
    m_bar->setEnabled(max > min);
    if (!m_bar->isSliderDown()) {
        m_bar->setValue(bar.GetScrollPos());
    }
    m_bar->setGeometry(SheetQRect(bar.GetWindowRect()));
    m_bar->setVisible(bar.IsWindowVisible());
    m_syncingBar = false;
}

void SheetStripWidget::OnBarAction(int action) {
    if (m_syncingBar || m_logicBar == nullptr) {
        return;
    }
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINELEFT;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINERIGHT;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGELEFT;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGERIGHT;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_LEFT;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_RIGHT;
        break;
    case QAbstractSlider::SliderMove:
        code = m_bar->isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION;
        break;
    default:
        return;
    }
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        m_logicBar->SetTrackPos(m_bar->sliderPosition());
        m_strip->OnHScroll(code, m_logicBar->GetTrackPos(), m_logicBar);
        if (code == SB_THUMBTRACK) {
            return; // the thumb follows the mouse until it is let go
        }
    } else {
        m_strip->OnHScroll(code, m_logicBar->GetScrollPos(), m_logicBar);
    }
    // The bar shows what the receiver made of the action, not Qt's own step.
    m_bar->setSliderPosition(m_logicBar->GetScrollPos());
}

void SheetStripWidget::OnBarValueSet(int value) {
    if (m_syncingBar || m_logicBar == nullptr || m_bar->isSliderDown() ||
        value == m_logicBar->GetScrollPos()) {
        return;
    }
    m_logicBar->SetTrackPos(value);
    m_strip->OnHScroll(SB_THUMBPOSITION, m_logicBar->GetTrackPos(), m_logicBar);
    m_strip->OnHScroll(SB_ENDSCROLL, m_logicBar->GetScrollPos(), m_logicBar);
    // The bar shows what the receiver made of it.
    OnScrollBarChanged(*m_logicBar);
}

void SheetStripWidget::OnBarReleased() {
    if (m_logicBar == nullptr) {
        return;
    }
    m_strip->OnHScroll(SB_THUMBPOSITION, m_logicBar->GetTrackPos(), m_logicBar);
    m_strip->OnHScroll(SB_ENDSCROLL, m_logicBar->GetScrollPos(), m_logicBar);
    QTimer::singleShot(0, this, [this] {
        if (m_logicBar != nullptr) {
            OnScrollBarChanged(*m_logicBar);
        }
    });
}

} // namespace kpx
