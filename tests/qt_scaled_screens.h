// Three offscreen screens of device-pixel ratio 1, 1.5 and 2 in one test program.
//
// The offscreen platform reads a configuration with three screens side by side whose logical
// dpi is 96, 144 and 192 on a base of 96, which Qt turns into device-pixel ratios 1, 1.5 and
// 2 (as QT_SCALE_FACTOR would for the whole program). The platform is chosen when the
// application is made, so a program using these screens sets QT_QPA_PLATFORM itself before
// its application exists.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QString>

#include <array>
#include <cmath>

#include "tests/platform/qt/qt_test_env.h"

namespace kpx::test {

inline constexpr std::array<double, 3> kScreenScales = {1.0, 1.5, 2.0};

// The painting application on the three screens, their configuration written to configPath.
// Only the first call before the application exists chooses the platform.
inline QApplication& ScaledScreensApp(const QString& configPath) {
    static const bool configured = [&configPath] {
        if (QCoreApplication::instance() != nullptr) {
            return false;
        }
        // ctest runs each case as its own process, several at once: written whole and renamed
        // into place, so no process reads another's half-written file.
        QSaveFile file(configPath);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [
  {"name": "s1",   "x": 0,    "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96,  "logicalBaseDpi": 96},
  {"name": "s1_5", "x": 1600, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 144, "logicalBaseDpi": 96},
  {"name": "s2",   "x": 3200, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 192, "logicalBaseDpi": 96}
]})");
            file.commit();
        }
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configPath).toLocal8Bit());
        return true;
    }();
    (void)configured;
    return EnsurePaintingApp();
}

// The screen of device-pixel ratio s, or null.
inline QScreen* ScreenOf(double s) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (std::abs(screen->devicePixelRatio() - s) < 1e-6) {
            return screen;
        }
    }
    return nullptr;
}

// Whether the platform took the configuration.
inline bool HaveScaledScreens() {
    return QGuiApplication::screens().size() >= 3 && ScreenOf(1.5) != nullptr &&
           ScreenOf(2.0) != nullptr;
}

} // namespace kpx::test
