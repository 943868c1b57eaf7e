// The one application object of a Qt benchmark, offscreen, with the program's fonts.
#pragma once

#include <QApplication>
#include <cstdlib>

#include "platform/qt/app_fonts.h"

namespace kpx {

inline QApplication& BenchApp() {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "kpx_bench";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        InstallAppFonts();
        return a;
    }();
    return *app;
}

} // namespace kpx
