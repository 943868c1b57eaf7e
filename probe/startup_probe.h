// The start-up probe: with KPX_STARTUP_PROBE set, the program ends at the first full paint of
// its main window, after writing "painted" on stdout. Start-up measurements run it so; the
// program saves nothing on that way out.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace kpx {

inline constexpr char kStartupProbeVariable[] = "KPX_STARTUP_PROBE";

class StartupProbe : public QObject {
public:
    // Watches window; nothing when the variable is not set.
    static void Install(QWidget* window) {
        if (window != nullptr && qEnvironmentVariableIsSet(kStartupProbeVariable)) {
            window->installEventFilter(new StartupProbe(window));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window's first paint is part of one pass over every dirty widget; the queued
        // call runs when that pass, and so the whole window, is done.
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit StartupProbe(QObject* parent) : QObject(parent) {}
    bool m_seen = false;
};

} // namespace kpx
