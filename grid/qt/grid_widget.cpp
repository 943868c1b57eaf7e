// The grid's Qt window: events become the grid's messages, the Qt scroll bars mirror the grid's.
#include "grid/qt/grid_widget.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "grid/qt/grid_key_map.h"
#include "grid/qt/inplace_edit_widget.h"
#include "platform/qt/qt_dc.h"

namespace kpx {

namespace {

constexpr int kBufferDpi = 96;

// The painter of the kept image must exist before the QtDc that draws with it.
struct PainterHolder {
    explicit PainterHolder(QImage* image) : painter(image) {}
    QPainter painter;
};

// A context on the kept paint buffer, covering its top-left width x height pixels.
class BufferDc : private PainterHolder, public QtDc {
public:
    BufferDc(QImage* image, int width, int height)
        : PainterHolder(image), QtDc(painter, QRect(0, 0, width, height)) {}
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
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(SB_HORZ, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(SB_VERT, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { OnBarReleased(SB_HORZ); });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { OnBarReleased(SB_VERT); });
    // A value set without an action ("Scroll here" of the bar's menu) is a thumb position.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this](int value) { OnBarValueSet(SB_HORZ, value); });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this,
            [this](int value) { OnBarValueSet(SB_VERT, value); });
}

GridWidget::~GridWidget() {
    if (m_editor) {
        m_editor->Abandon();
    }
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

QScrollBar* GridWidget::Bar(int bar) const {
    return bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
}

void GridWidget::OnScrollBarChanged(int bar, const SheetScrollBar& state) {
    QScrollBar* sb = Bar(bar);
    ScrollInfo info;
    state.GetScrollInfo(&info, SIF_ALL);
    ++m_syncDepth;
    // The Qt range ends at the last position the page allows; the bar shows exactly when the
    // Win32 bar would, i.e. when that position lies beyond the minimum.
    sb->setPageStep(std::max(1, static_cast<int>(std::min<unsigned>(info.page, 1u << 30))));
    sb->setSingleStep(1);
    sb->setRange(info.min, std::max(info.min, state.GetScrollLimit()));
    sb->setValue(info.pos);
    --m_syncDepth;
    // A resize caused by a bar appearing or going is handled once the bars are written.
    for (int round = 0; m_syncDepth == 0 && m_resizePending && round < 4; ++round) {
        m_resizePending = false;
        SizeChanged();
    }
}

std::unique_ptr<Dc> GridWidget::CreateMeasureDc() const {
    return QtDc::CreateImageDc(1, 1, kBufferDpi);
}

void GridWidget::CreateInPlaceEdit(CGrid& grid, const EditorRequest& request) {
    // A previous editor may still wait for its queued close; it has already reported.
    m_editor = new InPlaceEditWidget(viewport(), this, grid, request);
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
    m_grid = nullptr;
    hide();
    deleteLater();
}

std::unique_ptr<Dc> GridWidget::Acquire(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_buffer.width() < width || m_buffer.height() < height) {
        m_buffer = QImage(std::max(width, m_buffer.width()), std::max(height, m_buffer.height()),
                          QImage::Format_RGB32);
        const int dpm = qRound(kBufferDpi / 0.0254);
        m_buffer.setDotsPerMeterX(dpm);
        m_buffer.setDotsPerMeterY(dpm);
    }
    return std::make_unique<BufferDc>(&m_buffer, width, height);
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

void GridWidget::OnBarAction(int bar, int action) {
    if (m_grid == nullptr || m_syncDepth > 0) {
        return;
    }
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    QScrollBar* sb = Bar(bar);
    const int wanted = sb->sliderPosition();
    // The grid, not the Qt bar, decides the new position.
    sb->setSliderPosition(sb->value());
    if (code == SB_THUMBTRACK) {
        m_grid->ScrollBar(bar).SetTrackPos(wanted);
    }
    if (bar == SB_VERT) {
        m_grid->OnVScroll(code);
    } else {
        m_grid->OnHScroll(code);
    }
}

void GridWidget::OnBarReleased(int bar) {
    if (m_grid == nullptr) {
        return;
    }
    m_grid->ScrollBar(bar).SetTrackPos(Bar(bar)->sliderPosition());
    if (bar == SB_VERT) {
        m_grid->OnVScroll(SB_THUMBPOSITION);
        if (m_grid != nullptr) {
            m_grid->OnVScroll(SB_ENDSCROLL);
        }
    } else {
        m_grid->OnHScroll(SB_THUMBPOSITION);
        if (m_grid != nullptr) {
            m_grid->OnHScroll(SB_ENDSCROLL);
        }
    }
}

void GridWidget::OnBarValueSet(int bar, int value) {
    if (m_grid == nullptr || m_syncDepth > 0 || Bar(bar)->isSliderDown() ||
        value == m_grid->GetScrollPos32(bar)) {
        return;
    }
    m_grid->ScrollBar(bar).SetTrackPos(value);
    if (bar == SB_VERT) {
        m_grid->OnVScroll(SB_THUMBPOSITION);
    } else {
        m_grid->OnHScroll(SB_THUMBPOSITION);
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
    // The grid does not scroll by the wheel; the parent may.
    event->ignore();
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    if (m_grid == nullptr || (event->modifiers() & Qt::AltModifier)) {
        // System keys belong to the frame.
        event->ignore();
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
