// kpx_make_cover OUT.BMP: draws the splash picture "封面.BMP" from the cover drawing.
#include <cstdio>

#include <QApplication>
#include <QImage>

#include "platform/qt/app_fonts.h"
#include "shell/qt/shell_images.h"

// The program takes exactly one argument, the output file, and returns 2 for any other count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kpx_make_cover OUT.BMP\n");
        return 2;
    }
    // The application object comes first, because installing fonts and drawing text need it.
    QApplication app(argc, argv);
    kpx::InstallAppFonts();
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Status 1 when the BMP cannot be written.
    if (!kpx::CoverImage().save(out, "BMP")) {
        std::fprintf(stderr, "kpx_make_cover: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
