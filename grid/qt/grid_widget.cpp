// The grid's Qt window: events become the grid's messages, the Qt scroll bars mirror the grid's.
#include "grid/qt/grid_widget.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "grid/qt/grid_key_map.h"
#include "grid/qt/inplace_edit_widget.h"
#include "grid/qt/scroll_bar_mirror.h"
#include "platform/qt/qt_dc.h"

namespace kpx {

namespace {

constexpr int kBufferDpi = GridWidget::kDpi;

// The painter of the kept image must exist before the QtDc that draws with it.
struct PainterHolder {
    explicit PainterHolder(QImage* image) : painter(image) {}
    QPainter painter;
};

// A context on the kept paint buffer, whose top-left pixel shows the device rectangle's
// top-left corner: the buffer draws on the viewport's own pixel grid, in its coordinates.
class BufferDc : private PainterHolder, public QtDc {
public:
    BufferDc(QImage* image, const QRect& deviceRect)
        : PainterHolder(image), QtDc(painter, deviceRect, deviceRect.topLeft()) {}
};

Point PointOf(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

} // namespace

// Records the modifiers of the event being handled, for the grid's key-state questions.
class InputScope {
public:
    InputScope(bool& flag, Qt::KeyboardModifiers& store, Qt::KeyboardModifiers mods)
        : m_flag(flag), m_was(flag) {
        m_flag = true;
        store = mods;
    }
    ~InputScope() { m_flag = m_was; }
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

GridWidget::GridWidget(CGrid& grid, QWidget* parent) : QAbstractScrollArea(parent), m_grid(&grid) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The paint covers the whole client area; nothing is to be erased first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::ArrowCursor);
    for (const int bar : {SB_HORZ, SB_VERT}) {
        QScrollBar* qtBar = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
        m_mirrors[bar] = new ScrollBarMirror(
            qtBar, bar, [this](int which, int code) { OnScrollCode(which, code); });
        m_mirrors[bar]->SetModel(&grid.ScrollBar(bar));
    }
}

GridWidget::~GridWidget() {
    if (m_editor) {
        m_editor->Abandon();
    }
    DetachScrollBars();
    if (m_grid != nullptr) {
        m_grid->OnWindowDestroyed();
        m_grid = nullptr;
    }
}

// --- GridWindow ---

Rect GridWidget::GetClientRect() const {
    const QSize s = viewport()->size();
    return Rect{0, 0, s.width(), s.height()};
}

void GridWidget::Invalidate(const Rect* rect) {
    if (rect == nullptr) {
        viewport()->update();
    } else {
        viewport()->update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
    }
}

bool GridWidget::EditorHasFocus() const {
    return m_editor && m_editor->hasFocus();
}

bool GridWidget::IsKeyDown(unsigned vk) const {
    const Qt::KeyboardModifiers mods =
        m_inInput ? m_modifiers : QGuiApplication::keyboardModifiers();
    switch (vk) {
    case VK_SHIFT:
        return mods & Qt::ShiftModifier;
    case VK_CONTROL:
        return mods & Qt::ControlModifier;
    case VK_MENU:
        return mods & Qt::AltModifier;
    default:
        return false;
    }
}

void GridWidget::OnScrollBarChanged(int bar, const SheetScrollBar& /*state*/) {
    // The mirror's model is this very bar of the grid.
    ++m_syncDepth;
    m_mirrors[bar == SB_VERT ? SB_VERT : SB_HORZ]->Update();
    --m_syncDepth;
    // A resize caused by a bar appearing or going is handled once the bars are written.
    for (int round = 0; m_syncDepth == 0 && m_resizePending && round < 4; ++round) {
        m_resizePending = false;
        SizeChanged();
    }
}

std::unique_ptr<Dc> GridWidget::CreateMeasureDc() const {
    // The paint buffer's resolution and scale, so that measuring is drawing.
    return QtDc::CreateImageDc(1, 1, kBufferDpi, viewport()->devicePixelRatioF());
}

void GridWidget::CreateInPlaceEdit(CGrid& /*grid*/, const EditorRequest& request) {
    // An ended edit still on its way is the grid's before the next one opens.
    FinishPendingEdit();
    m_editor = new InPlaceEditWidget(viewport(), this, *this, request);
}

void GridWidget::OnEndInPlaceEdit(const GRID_DISPINFO& info) {
    // The notice comes from inside the editor's focus-out, often inside its key handler and a
    // focus change of the application: a box raised here would run its loop there.
    m_pendingEdit = info;
    QMetaObject::invokeMethod(this, &GridWidget::DeliverPendingEdit, Qt::QueuedConnection);
}

void GridWidget::DeliverPendingEdit() {
    // A click that ended the edit is finished first, so that its release is not lost to a box.
    if (m_pendingEdit && QGuiApplication::mouseButtons() != Qt::NoButton) {
        QTimer::singleShot(20, this, &GridWidget::DeliverPendingEdit);
        return;
    }
    FinishPendingEdit();
}

void GridWidget::FinishPendingEdit() {
    if (!m_pendingEdit) {
        return;
    }
    const GRID_DISPINFO info = std::move(*m_pendingEdit);
    m_pendingEdit.reset();
    if (m_editor) {
        InPlaceEditWidget* editor = m_editor.data();
        m_editor.clear();
        editor->Dispose();
    }
    if (m_grid != nullptr) {
        m_grid->OnEndInPlaceEdit(info);
    }
}

void GridWidget::Post(std::function<void()> task) {
    QTimer::singleShot(0, this, [this, task = std::move(task)] {
        if (m_grid != nullptr) {
            task();
        }
    });
}

Point GridWidget::ClientToScreen(Point p) const {
    const QPoint g = viewport()->mapToGlobal(QPoint(p.x, p.y));
    return {g.x(), g.y()};
}

Point GridWidget::ScreenToClient(Point p) const {
    const QPoint c = viewport()->mapFromGlobal(QPoint(p.x, p.y));
    return {c.x(), c.y()};
}

void GridWidget::SetArrowCursor() {
    viewport()->setCursor(Qt::ArrowCursor);
}

void GridWidget::DestroyWindow() {
    if (m_editor) {
        m_editor->Abandon();
    }
    DetachScrollBars();
    m_grid = nullptr;
    hide();
    deleteLater();
}

std::unique_ptr<Dc> GridWidget::Acquire(const Dc& target, const Rect& deviceRect) {
    const auto* screen = dynamic_cast<const QtDc*>(&target);
    if (screen == nullptr || deviceRect.IsRectEmpty()) {
        return nullptr;
    }
    // Physical pixels at the paint's device-pixel ratio; a new ratio starts a new image.
    const double scale = screen->Scale();
    const int width =
        std::max(1, screen->PhysicalX(deviceRect.right) - screen->PhysicalX(deviceRect.left));
    const int height =
        std::max(1, screen->PhysicalY(deviceRect.bottom) - screen->PhysicalY(deviceRect.top));
    const bool sameScale = !m_buffer.isNull() && m_buffer.devicePixelRatio() == scale;
    if (!sameScale || m_buffer.width() < width || m_buffer.height() < height) {
        const int keepWidth = sameScale ? m_buffer.width() : 0;
        const int keepHeight = sameScale ? m_buffer.height() : 0;
        m_buffer =
            QImage(std::max(width, keepWidth), std::max(height, keepHeight), QImage::Format_RGB32);
        const int dpm = qRound(kBufferDpi / 0.0254);
        m_buffer.setDotsPerMeterX(dpm);
        m_buffer.setDotsPerMeterY(dpm);
        m_buffer.setDevicePixelRatio(scale);
    }
    return std::make_unique<BufferDc>(
        &m_buffer, QRect(deviceRect.left, deviceRect.top, deviceRect.Width(), deviceRect.Height()));
}

// --- events ---

void GridWidget::SizeChanged() {
    if (m_grid == nullptr) {
        return;
    }
    if (m_syncDepth > 0) {
        m_resizePending = true;
        return;
    }
    const QSize s = viewport()->size();
    m_grid->OnSize(0, s.width(), s.height());
}

bool GridWidget::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        SizeChanged();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GridWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (m_grid == nullptr) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    QtDc target(painter, event->rect());
    m_grid->OnPaint(target, this);
}

void GridWidget::OnScrollCode(int bar, int code) {
    if (m_grid == nullptr) {
        return;
    }
    if (bar == SB_VERT) {
        m_grid->OnVScroll(code);
    } else {
        m_grid->OnHScroll(code);
    }
}

void GridWidget::DetachScrollBars() {
    for (ScrollBarMirror* mirror : m_mirrors) {
        mirror->SetModel(nullptr);
    }
}

void GridWidget::mousePressEvent(QMouseEvent* event) {
    if (m_grid == nullptr || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    InputScope scope(m_inInput, m_modifiers, event->modifiers());
    m_grid->OnLButtonDown(MouseFlags(event->buttons(), event->modifiers()), PointOf(event));
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (m_grid == nullptr || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    InputScope scope(m_inInput, m_modifiers, event->modifiers());
    m_grid->OnLButtonUp(MouseFlags(event->buttons(), event->modifiers()), PointOf(event));
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_grid == nullptr || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    InputScope scope(m_inInput, m_modifiers, event->modifiers());
    m_grid->OnLButtonDblClk(MouseFlags(event->buttons(), event->modifiers()), PointOf(event));
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
    // Dragging neither selects nor resizes.
    event->accept();
}

void GridWidget::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls as it does over the bars, by their line codes; Shift or a sideways
    // turn scrolls across. A grid that cannot scroll that way leaves it to the parent.
    const QPoint turn = event->angleDelta();
    const bool across =
        (event->modifiers() & Qt::ShiftModifier) || std::abs(turn.x()) > std::abs(turn.y());
    if (m_grid != nullptr &&
        m_mirrors[across ? SB_HORZ : SB_VERT]->Wheel(ScrollBarMirror::WheelDelta(*event))) {
        event->accept();
    } else {
        event->ignore();
    }
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    if (m_grid == nullptr || (event->modifiers() & Qt::AltModifier)) {
        // System keys belong to the frame.
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The keyboard's other request for the context menu, as the Menu key.
        const QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos(),
                                        event->modifiers());
        ShowContextMenuFor(&request);
        event->accept();
        return;
    }
    InputScope scope(m_inInput, m_modifiers, event->modifiers());
    if (const unsigned vk = VkForQtKey(event->key(), event->modifiers()); vk != 0) {
        m_grid->OnKeyDown(vk);
    }
    if (m_grid != nullptr) {
        if (const unsigned ch = CharForKeyEvent(*event); ch != 0) {
            m_grid->OnChar(ch);
        }
    }
    event->accept();
}

void GridWidget::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenuFor(event);
}

void GridWidget::ShowContextMenuFor(const QContextMenuEvent* event) {
    if (m_grid == nullptr) {
        return;
    }
    Point screen{-1, -1};
    if (event->reason() != QContextMenuEvent::Keyboard) {
        screen = {event->globalPos().x(), event->globalPos().y()};
    }
    InputScope scope(m_inInput, m_modifiers, event->modifiers());
    m_grid->OnContextMenu(screen);
}

// --- creation ---

GridWindow* QtGridParent::CreateGridWindow(CGrid& grid, const Rect& rect, std::string_view name,
                                           unsigned /*id*/, unsigned style) {
    auto* widget = new GridWidget(grid, m_parent);
    widget->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (style & WS_BORDER) {
        widget->setFrameShape(QFrame::Box);
        widget->setLineWidth(1);
    }
    widget->setGeometry(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    if (style & WS_VISIBLE) {
        widget->show();
    }
    return widget;
}

GridWidget* QtGridParent::WidgetOf(const CGrid& grid) {
    return dynamic_cast<GridWidget*>(grid.Window());
}

} // namespace kpx
