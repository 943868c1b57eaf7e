// Waiting on the event loop with a bound, and pictures of widgets for a look by eye.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace kpx::freshet::test {

// Runs the event loop until cond holds or ms pass; whether it holds.
inline bool WaitFor(const std::function<bool()>& cond, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void SaveScreenshot(QWidget& widget, const char* name) {
    QCoreApplication::processEvents();
    const QString dir = QStringLiteral(KPX_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + QString::fromUtf8(name);
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

} // namespace kpx::freshet::test
