// The start-up picture "封面.BMP" beside the program, shown once for 750 ms.
#pragma once

#include <string>

#include <QImage>
#include <QPointer>
#include <QWidget>

class QEvent;

namespace kpx {

inline constexpr char kSplashFileName[] = "封面.BMP";

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    // The show-splash flag, set once from the command line.
    static void EnableSplashWindow(bool enable);
    // With the flag set, starts reading the picture from programFolder on another thread, so
    // that ShowSplashWindow for the same folder need not wait for the whole read.
    static void PreloadSplashImage(const std::string& programFolder);
    // Makes the one splash window over parent (shown before it, so that the splash stays on
    // top as its transient) from programFolder + "封面.BMP" (a folder ending in '/'); nothing
    // when the flag is clear, one exists already, the owner is minimised or the file does not
    // load.
    static void ShowSplashWindow(QWidget* parent, const std::string& programFolder);
    // While a splash window exists: a key or mouse-button press (client or title bar) closes
    // it and is consumed (true), so neither the key nor its shortcut reaches the program.
    // Anything else (a move) passes, and so does everything while a modal box is up (it is
    // the box's). The window installs this on the application itself.
    static bool FilterAppMessage(QEvent* event);
    static void HideSplashWindow();
    // The one splash window, or null.
    static CSplashWnd* Instance();

    // The closing delay, for tests that wait for it; it counts from the first paint, when the
    // picture is on the screen.
    static constexpr int kShowMs = 750;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    CSplashWnd(QWidget* parent, QImage image);
    ~CSplashWnd() override;

    QImage m_image;
    int m_timer = 0;
    bool m_ownerWasActive = false;
};

} // namespace kpx
