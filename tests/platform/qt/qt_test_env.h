// Set-up for the painting and dialog tests: the shared test application with the program's
// fonts and Qt's Chinese texts.
#pragma once

#include "platform/qt/app_fonts.h"
#include "platform/qt/app_translations.h"
#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx::test {

// The application on the offscreen platform (unless another is set), with the Windows face
// substitutions installed once and Qt's own texts in Chinese.
inline QApplication& EnsurePaintingApp() {
    QApplication& app = EnsureQtApp();
    static const bool fonts = (InstallAppFonts(), true);
    (void)fonts;
    InstallQtTranslations(app);
    return app;
}

} // namespace kpx::test
