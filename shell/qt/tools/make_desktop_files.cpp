// kpx_make_desktop_files DATA_DIR PROGRAM: writes the desktop entry, the MIME package and the
// icon for the program at PROGRAM under DATA_DIR (a share folder), as the program's first start
// writes them under the user's, so that an installed program offers itself for its files
// without a first start.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <QApplication>
#include <QByteArray>

#include "shell/qt/shell_images.h"
#include "shell/shell_registration.h"

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: kpx_make_desktop_files DATA_DIR PROGRAM\n");
        return argc == 2 && (std::strcmp(argv[1], "--help") == 0) ? 0 : 2;
    }
    // A DESTDIR given relative (as `DESTDIR=out cmake --install`) names a folder under the
    // current one; the registration itself takes only absolute folders, as XDG does.
    std::error_code error;
    const std::string dataDir = std::filesystem::absolute(argv[1], error).string();
    if (error) {
        std::fprintf(stderr, "kpx_make_desktop_files: cannot find %s\n", argv[1]);
        return 1;
    }
    QApplication app(argc, argv);
    const QByteArray icon = kpx::DesktopIconPng(kpx::kIconSide);
    const kpx::Registration done = kpx::RegisterShellFileTypes(
        argv[2], dataDir, false, std::string_view(icon.constData(), std::size_t(icon.size())));
    if (done == kpx::Registration::Failed) {
        std::fprintf(stderr, "kpx_make_desktop_files: cannot write under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
