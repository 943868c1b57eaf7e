// The updater program: freshet PROGRAM VERSION VERSION-FILE-URL INSTALL-FOLDER.
#include <QApplication>
#include <csignal>

#include "Freshet/qt/freshet_app.h"

int main(int argc, char** argv) {
    // Under a file-size limit a write then fails with EFBIG, which is reported and leaves the
    // installed files whole, instead of the signal ending the updater midway.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Freshet"));
    std::vector<std::string> args(argv, argv + argc);
    return kpx::freshet::CFreshetApp().InitInstance(args);
}
