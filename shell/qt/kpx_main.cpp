// kpx: the analysis program. "kpx [file]" opens a test; "kpx /p file" and
// "kpx /pt file printer" print its report without a window (a printer name ending in ".pdf"
// writes that PDF); "/Register" and "/Unregister" write or remove the desktop files.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/qt/font_config_warm_up.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/startup_probe.h"
#include "shell/qt/tarn_app.h"
#include "shell/shell_command.h"

namespace {

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool RunsWithoutWindow(const kpx::ShellCommand& command) {
    switch (command.action) {
    case kpx::ShellAction::FilePrint:
    case kpx::ShellAction::FilePrintTo:
    case kpx::ShellAction::AppRegister:
    case kpx::ShellAction::AppUnregister:
        return true;
    default:
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const kpx::ShellCommand command = kpx::ParseShellCommand(args);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (RunsWithoutWindow(command)) {
            // Nothing is shown: a display that is set but gone must not stop the run.
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else if (!HasDisplay()) {
            std::cerr << "kpx: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                         "Start it in a desktop session, under xvfb-run, or print a report "
                         "without a window:\n  kpx /pt FILE REPORT.pdf\n";
            return 2;
        }
    }
    kpx::FontConfigWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KPX"));
    fonts.Wait();

    kpx::CTarnApp theApp;
    if (!theApp.InitInstance(args)) {
        return theApp.ExitCode();
    }
    kpx::StartupProbe::Install(theApp.MainFrame());
    return theApp.Run(app);
}
