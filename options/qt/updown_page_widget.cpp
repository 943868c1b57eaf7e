// The pages' up-down control.
#include "options/qt/updown_page_widget.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimerEvent>

namespace kpx {

namespace {

// QAbstractButton's default auto-repeat delay and interval.
constexpr int kRepeatDelayMs = 300;
constexpr int kRepeatIntervalMs = 100;

} // namespace

// WA_Hover makes Qt send the hover events that event() uses to light the part under the mouse.
PageUpDown::PageUpDown(QWidget* parent) : QWidget(parent) {
    // The focus stays in the box, as with the system's up-down control.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

// The filter moves from the old box to the new one, so only the current buddy's arrow keys step;
// null detaches it.
void PageUpDown::SetBuddy(QLineEdit* buddy) {
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

// Reclamps the stored position to the new range; min may be above max, since SetPosition orders
// the bounds itself.
void PageUpDown::SetRange(int min, int max) {
    m_min = min;
    m_max = max;
    SetPosition(m_position);
}

void PageUpDown::SetPosition(int position) {
    // Example: with range 10 to 0 and position 15 the bounds sort to 0 and 10, so the position
    // becomes 10.
    m_position = std::clamp(position, std::min(m_min, m_max), std::max(m_min, m_max));
}

QRect PageUpDown::UpRect() const {
    return PartRect(kUp);
}

QRect PageUpDown::DownRect() const {
    return PartRect(kDown);
}

QRect PageUpDown::PartRect(Part part) const {
    // With an odd height the lower button takes the extra row: height 21 gives up rows 0 to 9 and
    // down rows 10 to 20.
    const int half = height() / 2;
    if (part == kUp)
        return QRect(0, 0, width(), half);
    if (part == kDown)
        return QRect(0, half, width(), height() - half);
    return QRect();
}

PageUpDown::Part PageUpDown::PartAt(const QPoint& at) const {
    if (UpRect().contains(at))
        return kUp;
    if (DownRect().contains(at))
        return kDown;
    return kNone;
}

bool PageUpDown::eventFilter(QObject* watched, QEvent* event) {
    // While the control is enabled, Up and Down in the buddy are consumed and never reach the box;
    // other keys pass on.
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit stepped(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PageUpDown::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        // Only a change of part repaints, so moving within one button costs nothing.
        const Part part = PartAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        if (part != m_hovered) {
            m_hovered = part;
            update();
        }
        break;
    }
    case QEvent::HoverLeave:
        if (m_hovered != kNone) {
            m_hovered = kNone;
            update();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The option QToolButton gives the style for an arrow button of its own size.
void PageUpDown::InitButtonOption(QStyleOptionToolButton& option, Part part) const {
    option.initFrom(this);
    // A button draws sunken only while it is the held one and the mouse is still over it.
    const bool down = m_down && m_pressed == part;
    // initFrom describes the whole widget, so its focus and hover flags are cleared and hover is
    // set for each part on its own.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (m_hovered == part && isEnabled())
        option.state |= QStyle::State_MouseOver;
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    // The rectangle starts at the origin because paintEvent translates the painter to the part's
    // corner.
    option.rect = QRect(QPoint(0, 0), PartRect(part).size());
    option.iconSize = QSize(7, 4);
    option.arrowType = part == kUp ? Qt::UpArrow : Qt::DownArrow;
    option.features = QStyleOptionToolButton::Arrow;
    option.subControls = QStyle::SC_ToolButton;
    option.activeSubControls = down ? QStyle::SC_ToolButton : QStyle::SC_None;
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    option.font = font();
}

void PageUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Part part : {kUp, kDown}) {
        QStyleOptionToolButton option;
        InitButtonOption(option, part);
        painter.save();
        painter.translate(PartRect(part).topLeft());
        style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
        painter.restore();
    }
}

void PageUpDown::mousePressEvent(QMouseEvent* event) {
    const Part part = PartAt(event->position().toPoint());
    // Other mouse buttons, and clicks outside both parts, are ignored so the event can go to the
    // parent.
    if (event->button() != Qt::LeftButton || part == kNone) {
        event->ignore();
        return;
    }
    m_pressed = part;
    m_down = true;
    m_repeating = false;
    // The first tick comes after the longer delay; timerEvent then switches to the shorter
    // interval.
    m_repeat.start(kRepeatDelayMs, this);
    update();
}

void PageUpDown::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed == kNone)
        return;
    // Off the held button it shows raised and does not repeat, until the mouse is back.
    const bool over = PartAt(event->position().toPoint()) == m_pressed;
    if (over != m_down) {
        m_down = over;
        update();
    }
}

void PageUpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_pressed == kNone)
        return;
    const Part part = m_pressed;
    const bool over = PartAt(event->position().toPoint()) == part;
    // Release clears the state before the signal, so a handler sees the control idle; the Part
    // value itself is the step, +1 or -1, and it is sent only when the mouse is released over the
    // held button.
    Release();
    if (over)
        emit stepped(part);
}

void PageUpDown::timerEvent(QTimerEvent* event) {
    // Timers other than the repeat go to the base class.
    if (event->timerId() != m_repeat.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The first tick restarts the timer at the interval; later ticks leave it running.
    if (!m_repeating) {
        m_repeating = true;
        m_repeat.start(kRepeatIntervalMs, this);
    }
    // While the mouse is off the held button the timer keeps running but emits nothing, so moving
    // back resumes the repeat.
    if (m_down && m_pressed != kNone)
        emit stepped(m_pressed);
}

void PageUpDown::changeEvent(QEvent* event) {
    // Disabling during a press drops the press and stops the timer, so a disabled control sends no
    // more steps.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        Release();
    QWidget::changeEvent(event);
}

void PageUpDown::Release() {
    m_repeat.stop();
    m_repeating = false;
    m_pressed = kNone;
    m_down = false;
    update();
}

} // namespace kpx
