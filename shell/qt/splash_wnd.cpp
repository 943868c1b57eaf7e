// The splash window: shown over the main window, closed by its timer or the first key or
// mouse-button press, which it consumes.
#include "shell/qt/splash_wnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <future>

namespace kpx {

namespace {

bool g_enabled = false;
QPointer<CSplashWnd> g_splash;

struct PendingImage {
    std::string folder;
    std::future<QImage> image;
};

PendingImage& Pending() {
    static PendingImage pending;
    return pending;
}

QImage ReadSplashImage(const std::string& programFolder) {
    QImage image;
    image.load(QString::fromStdString(programFolder + kSplashFileName));
    return image;
}

// Sees every event of the program first while the splash window exists.
class SplashFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        return CSplashWnd::FilterAppMessage(event);
    }
};

} // namespace

void CSplashWnd::EnableSplashWindow(bool enable) {
    g_enabled = enable;
}

void CSplashWnd::PreloadSplashImage(const std::string& programFolder) {
    if (!g_enabled || programFolder.empty()) {
        return;
    }
    Pending().folder = programFolder;
    Pending().image = std::async(std::launch::async, ReadSplashImage, programFolder);
}

CSplashWnd* CSplashWnd::Instance() {
    return g_splash.data();
}

void CSplashWnd::ShowSplashWindow(QWidget* parent, const std::string& programFolder) {
    if (!g_enabled || g_splash)
        return;
    if (programFolder.empty())
        return;
    PendingImage& pending = Pending();
    QImage image = pending.image.valid() && pending.folder == programFolder
                       ? pending.image.get()
                       : ReadSplashImage(programFolder);
    if (image.isNull())
        return;
    // A minimised owner would hide it, and a splash never seen would still take the first key.
    if (parent != nullptr && parent->isMinimized())
        return;
    const bool ownerActive = parent != nullptr && parent->isActiveWindow();
    auto* splash = new CSplashWnd(parent, std::move(image));
    splash->m_ownerWasActive = ownerActive;
    g_splash = splash;
    splash->show();
    splash->raise();
}

CSplashWnd::CSplashWnd(QWidget* parent, QImage image)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_image(std::move(image)) {
    // The main window keeps the focus: the keys meant for it come back once this is gone.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_image.size());
    // Centred over the owner, or over the screen without one.
    const QRect over = parent != nullptr && parent->isVisible()
                           ? parent->frameGeometry()
                           : (screen() != nullptr ? screen()->availableGeometry() : QRect());
    if (over.isValid())
        move(over.center() - rect().center());
    qApp->installEventFilter(new SplashFilter(this));
}

CSplashWnd::~CSplashWnd() = default;

void CSplashWnd::paintEvent(QPaintEvent*) {
    if (m_timer == 0)
        m_timer = startTimer(kShowMs);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}

void CSplashWnd::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer)
        HideSplashWindow();
}

bool CSplashWnd::FilterAppMessage(QEvent* event) {
    if (!g_splash || QApplication::activeModalWidget() != nullptr)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted, the press comes as a key event (consumed below) and never as a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        HideSplashWindow();
        return true;
    default:
        return false;
    }
}

void CSplashWnd::HideSplashWindow() {
    CSplashWnd* splash = g_splash.data();
    if (splash == nullptr)
        return;
    g_splash.clear();
    QWidget* owner = splash->parentWidget();
    if (splash->m_timer != 0)
        splash->killTimer(splash->m_timer);
    const bool reactivate = splash->m_ownerWasActive;
    splash->close();
    if (owner != nullptr) {
        // Some platforms hand the activation to every window shown; the owner takes it back.
        if (reactivate)
            owner->activateWindow();
        owner->update();
    }
}

} // namespace kpx
