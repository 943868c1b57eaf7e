// An up-down control beside a buddy box: two arrow buttons (and the box's arrow keys) that
// report a step of +1 or -1 and never write the box themselves.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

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

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    // The user asked for a step; the page decides what it means.
    void stepped(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_buddy = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};

} // namespace kpx
