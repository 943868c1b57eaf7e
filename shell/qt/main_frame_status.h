// The main window's status bar: the prompt pane, the curve views' readout (100 pixels, or as
// wide as its font needs for the widest readout), and the Caps Lock and Num Lock indicators.
#pragma once

#include <QStatusBar>
#include <string_view>

#include "platform/command_ids.h"
#include "shell/qt/lock_indicators.h"

class QLabel;

namespace kpx {

inline constexpr int kStatusBarId = ID_VIEW_STATUS_BAR;
inline constexpr int kReadoutPaneWidth = 100;

class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget* parent = nullptr);
    ~MainStatusBar() override;

    // Pane 0 is the prompt, 1 the readout; the indicators take no text.
    void SetPaneText(int pane, std::string_view text);
    QString PaneText(int pane) const;
    LockState Locks() const { return m_locks; }
    void SetLocks(LockState locks);
    QLabel* ReadoutPane() const { return m_readout; }
    QLabel* CapsPane() const { return m_caps; }
    QLabel* NumPane() const { return m_num; }
    // The widest texts the curve views write into the readout pane.
    static QStringList WidestReadouts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SizeReadoutPane();

    QLabel* m_readout = nullptr;
    QLabel* m_caps = nullptr;
    QLabel* m_num = nullptr;
    LockState m_locks;
};

} // namespace kpx
