// One QScrollBar as the face of a SheetScrollBar: the model is written to the Qt bar, and what
// the user does with the Qt bar or the wheel comes back as the system's scroll codes.
#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>

class QScrollBar;
class QWheelEvent;

namespace kpx {

class SheetScrollBar;

// The owner alone moves the model: the mirror undoes Qt's own movement of the bar and hands
// every code to the owner's function, then shows the model again.
//
// Codes, as the system's bar sends them:
// - arrow, page, to minimum / maximum: LINE, PAGE, TOP / BOTTOM; ENDSCROLL when the button is
//   let go, or at once for the bar's menu and the keyboard;
// - the thumb dragged: THUMBTRACK at each move, with the thumb's place as the track position;
//   let go: THUMBPOSITION, then ENDSCROLL. While it is dragged the thumb follows the mouse, as
//   the system's tracking thumb does;
// - any other jump of the thumb ("Scroll here" of the bar's menu, a value set from outside, an
//   absolute-position click): THUMBPOSITION there, then ENDSCROLL, a drag let go at once;
// - the wheel: per notch of 120 units (smaller deltas add up, a turn the other way starts
//   afresh) three LINE codes towards the turn, then ENDSCROLL once per event.
class ScrollBarMirror : public QObject {
    Q_OBJECT
public:
    static constexpr int kWheelNotch = 120;
    static constexpr int kLinesPerNotch = 3;

    // bar: SB_HORZ or SB_VERT, passed back with every code.
    using ScrollFn = std::function<void(int bar, int code)>;

    // The mirror is a child of qtBar and goes with it.
    ScrollBarMirror(QScrollBar* qtBar, int bar, ScrollFn scroll);

    // Null detaches: the Qt bar then stays as it is and sends nothing.
    void SetModel(SheetScrollBar* model);
    SheetScrollBar* Model() const { return m_model; }
    QScrollBar* Bar() const { return m_qtBar; }

    // Writes range, page, position and enabled state from the model, without any of it coming
    // back as an action. The thumb being dragged keeps its place.
    void Update();

    // The wheel turned by delta (angle units along this bar, positive towards the minimum);
    // false when the bar has no range, so that the event may go to the parent.
    bool Wheel(int delta);
    // An event's turn along one bar: the larger of its two deltas.
    static int WheelDelta(const QWheelEvent& event);

signals:
    // Each code just before the owner gets it.
    void scrollCode(int bar, int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAction(int action);
    void OnReleased();
    void OnValueSet(int value);
    // One code to the owner; false when the mirror went meanwhile.
    bool Emit(int code);
    // The codes one by one, stopping if the mirror goes meanwhile; then the model is shown.
    void Send(std::initializer_list<int> codes);
    void SetTrack(int pos);

    QScrollBar* m_qtBar;
    int m_bar;
    ScrollFn m_scroll;
    SheetScrollBar* m_model = nullptr;
    bool m_writing = false;
    // The left button went down on the bar and is not yet let go.
    bool m_pressed = false;
    int m_wheelRest = 0;
};

} // namespace kpx
