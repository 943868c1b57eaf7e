// The updater program: freshet PROGRAM VERSION VERSION-FILE-URL INSTALL-FOLDER.
#include <QApplication>

#include "Freshet/qt/freshet_app.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Freshet"));
    std::vector<std::string> args(argv, argv + argc);
    return kpx::freshet::CFreshetApp().InitInstance(args);
}
