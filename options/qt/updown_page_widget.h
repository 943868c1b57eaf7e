// An up-down control beside a buddy box: two arrow buttons (and the box's arrow keys) that
// report a step of +1 or -1 and never write the box themselves.
//
// One window paints both buttons as the style paints tool buttons and repeats a held button
// as QAbstractButton does (300 ms, then every 100 ms): a page has many of these, and two
// button windows each would double their cost when the dialog opens.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class QLineEdit;
class QStyleOptionToolButton;

namespace kpx {

class PageUpDown : public QWidget {
    Q_OBJECT

public:
    explicit PageUpDown(QWidget* parent = nullptr);

    // The box whose Up and Down keys step too.
    void SetBuddy(QLineEdit* buddy);
    void SetRange(int min, int max);
    // Kept inside the range, as an up-down control keeps its position.
    void SetPosition(int position);
    int Position() const { return m_position; }
    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }

    // The two buttons in the control's coordinates: up on the upper half.
    QRect UpRect() const;
    QRect DownRect() const;

signals:
    // The user asked for a step; the page decides what it means.
    void stepped(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum Part { kNone = 0, kUp = +1, kDown = -1 };
    Part PartAt(const QPoint& at) const;
    QRect PartRect(Part part) const;
    void InitButtonOption(QStyleOptionToolButton& option, Part part) const;
    void Release();

    QLineEdit* m_buddy = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    Part m_pressed = kNone; // the button held down
    bool m_down = false;    // the held button shown pressed (the mouse over it)
    Part m_hovered = kNone;
    QBasicTimer m_repeat;
    bool m_repeating = false;
};

} // namespace kpx
