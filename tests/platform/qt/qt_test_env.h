// Set-up for the painting tests: the shared test application plus the program's font setup.
#pragma once

#include "platform/qt/app_fonts.h"
#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx::test {

// The application on the offscreen platform (unless another is set), with the Windows face
// substitutions installed once.
inline QApplication& EnsurePaintingApp() {
    QApplication& app = EnsureQtApp();
    static const bool fonts = (InstallAppFonts(), true);
    (void)fonts;
    return app;
}

} // namespace kpx::test
