// The bridge between a QScrollBar and the SheetScrollBar it shows.
#include "grid/qt/scroll_bar_mirror.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "grid/sheet_scroll_bar.h"

namespace kpx {

namespace {

// More notches than this in one event are a runaway device, not a user.
constexpr int kMaxWheelDelta = ScrollBarMirror::kWheelNotch * 100;

// Writing the Qt bar must not come back as the user's action; writes may nest.
class WriteScope {
public:
    explicit WriteScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~WriteScope() { m_flag = m_was; }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

ScrollBarMirror::ScrollBarMirror(QScrollBar* qtBar, int bar, ScrollFn scroll)
    : QObject(qtBar), m_qtBar(qtBar), m_bar(bar), m_scroll(std::move(scroll)) {
    m_qtBar->setSingleStep(1);
    m_qtBar->installEventFilter(this);
    connect(m_qtBar, &QAbstractSlider::actionTriggered, this, &ScrollBarMirror::OnAction);
    connect(m_qtBar, &QAbstractSlider::sliderReleased, this, &ScrollBarMirror::OnReleased);
    connect(m_qtBar, &QAbstractSlider::valueChanged, this, &ScrollBarMirror::OnValueSet);
}

void ScrollBarMirror::SetModel(SheetScrollBar* model) {
    m_model = model;
    m_wheelRest = 0;
    Update();
}

void ScrollBarMirror::Update() {
    if (m_model == nullptr) {
        return;
    }
    ScrollInfo info;
    m_model->GetScrollInfo(&info, SIF_ALL);
    const WriteScope writing(m_writing);
    // The Qt range ends at the last position the page allows, so the Qt bar shows exactly
    // when the system's bar would.
    m_qtBar->setPageStep(std::max(1, static_cast<int>(std::min<unsigned>(info.page, 1u << 30))));
    m_qtBar->setRange(info.min, std::max(info.min, m_model->GetScrollLimit()));
    m_qtBar->setEnabled(info.max > info.min);
    if (!m_qtBar->isSliderDown()) {
        m_qtBar->setValue(info.pos);
    }
}

int ScrollBarMirror::WheelDelta(const QWheelEvent& event) {
    const QPoint d = event.angleDelta();
    return std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
}

bool ScrollBarMirror::Wheel(int delta) {
    if (m_model == nullptr || m_qtBar->maximum() <= m_qtBar->minimum()) {
        m_wheelRest = 0;
        return false;
    }
    delta = std::clamp(delta, -kMaxWheelDelta, kMaxWheelDelta);
    if ((delta < 0 && m_wheelRest > 0) || (delta > 0 && m_wheelRest < 0)) {
        m_wheelRest = 0;
    }
    m_wheelRest += delta;
    const int notches = m_wheelRest / kWheelNotch;
    m_wheelRest -= notches * kWheelNotch;
    if (notches == 0) {
        return true;
    }
    const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = std::abs(notches) * kLinesPerNotch; i > 0; --i) {
        if (!Emit(code)) {
            return true;
        }
    }
    if (Emit(SB_ENDSCROLL)) {
        Update();
    }
    return true;
}

bool ScrollBarMirror::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_qtBar) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (Wheel(WheelDelta(*wheel))) {
            wheel->accept();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        // A thumb drag ends through sliderReleased, with its final position first.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_pressed) {
            m_pressed = false;
            if (!m_qtBar->isSliderDown() && m_model != nullptr) {
                Send({SB_ENDSCROLL});
            }
        }
        return false;
    case QEvent::Hide:
        m_pressed = false;
        return false;
    default:
        return false;
    }
}

void ScrollBarMirror::OnAction(int action) {
    if (m_writing || m_model == nullptr) {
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
    const int wanted = m_qtBar->sliderPosition();
    if (code == SB_THUMBTRACK && m_qtBar->isSliderDown()) {
        SetTrack(wanted);
        Send({SB_THUMBTRACK});
        return;
    }
    {
        // The owner, not Qt, decides where the bar goes.
        const WriteScope writing(m_writing);
        m_qtBar->setSliderPosition(m_qtBar->value());
    }
    if (code == SB_THUMBTRACK) {
        SetTrack(wanted);
        Send({SB_THUMBPOSITION, SB_ENDSCROLL});
    } else if (m_pressed) {
        Send({code}); // the end comes when the button is let go
    } else {
        Send({code, SB_ENDSCROLL});
    }
}

void ScrollBarMirror::OnReleased() {
    if (m_model == nullptr) {
        return;
    }
    SetTrack(m_qtBar->sliderPosition());
    Send({SB_THUMBPOSITION, SB_ENDSCROLL});
}

void ScrollBarMirror::OnValueSet(int value) {
    // Values set by an action or during a drag were heard as such.
    if (m_writing || m_model == nullptr || m_qtBar->isSliderDown() ||
        value == m_model->GetScrollPos()) {
        return;
    }
    SetTrack(value);
    Send({SB_THUMBPOSITION, SB_ENDSCROLL});
}

void ScrollBarMirror::SetTrack(int pos) {
    m_model->SetTrackPos(pos);
}

bool ScrollBarMirror::Emit(int code) {
    QPointer<ScrollBarMirror> self(this);
    emit scrollCode(m_bar, code);
    if (self && m_scroll) {
        m_scroll(m_bar, code);
    }
    return self != nullptr;
}

void ScrollBarMirror::Send(std::initializer_list<int> codes) {
    for (const int code : codes) {
        if (!Emit(code)) {
            return;
        }
    }
    // The bar shows what the owner made of the codes.
    Update();
}

} // namespace kpx
