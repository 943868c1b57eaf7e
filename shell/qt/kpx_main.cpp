// kpx: the analysis program. "kpx [file]" opens a test; "kpx /p file" and
// "kpx /pt file printer" print its report without a window (a printer name ending in ".pdf"
// writes that PDF); "/Register" and "/Unregister" write or remove the desktop files.
#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/qt/font_config_warm_up.h"
#include "platform/saved_copy.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/tarn_app.h"
#include "shell/shell_command.h"
#ifdef KPX_WITH_GUI_PROBE
#include "probe/gui_probe.h"
#include "probe/startup_probe.h"
#endif

namespace {

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void SayHowToRun(const std::string& why) {
    std::cerr << "kpx: " << why
              << "\nStart it in a desktop session, under xvfb-run, or print a report "
                 "without a window:\n  kpx /pt FILE REPORT.pdf\n";
}

// While the application connects to the display: the platform's messages wait, and a
// platform that cannot start ends the program with the how-to instead of an abort.
struct ConnectingMessages {
    QtMessageHandler previous = nullptr;
    std::mutex lock; // the font warm-up runs meanwhile
    std::vector<std::tuple<QtMsgType, std::string, std::string, int, QString>> held;
};
ConnectingMessages* g_connecting = nullptr;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        std::string why = "cannot open the display";
        if (!display.isEmpty())
            why += " (DISPLAY=" + display.toStdString() + ")";
        if (!wayland.isEmpty())
            why += " (WAYLAND_DISPLAY=" + wayland.toStdString() + ")";
        SayHowToRun(why + ".");
        std::_Exit(2);
    }
    const std::lock_guard<std::mutex> hold(g_connecting->lock);
    g_connecting->held.emplace_back(type, context.file ? context.file : "",
                                    context.category ? context.category : "", context.line, text);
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
    // A file-size limit must fail the write (EFBIG), which a save reports and recovers from,
    // not end the program with the user's edits.
    std::signal(SIGXFSZ, SIG_IGN);
    // Files whose save in place a kill broke off get their previous bytes back before anything
    // reads them.
    kpx::RestoreInterruptedSaves();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const kpx::ShellCommand command = kpx::ParseShellCommand(args);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (RunsWithoutWindow(command)) {
            // Nothing is shown: a display that is set but gone must not stop the run.
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else if (!HasDisplay()) {
            SayHowToRun("no display (neither DISPLAY nor WAYLAND_DISPLAY is set).");
            return 2;
        }
    }
    kpx::FontConfigWarmUp fonts;
    ConnectingMessages connecting;
    g_connecting = &connecting;
    connecting.previous = qInstallMessageHandler(HoldWhileConnecting);
    QApplication app(argc, argv);
    qInstallMessageHandler(connecting.previous);
    g_connecting = nullptr;
    for (const auto& [type, file, category, line, text] : connecting.held) {
        const QMessageLogContext context(file.c_str(), line, nullptr, category.c_str());
        connecting.previous(type, context, text);
    }
    QApplication::setApplicationName(QStringLiteral("KPX"));
    fonts.Wait();
#ifdef KPX_WITH_GUI_PROBE
    kpx::GuiProbe::InstallFromEnvironment();
#endif

    kpx::CTarnApp theApp;
    if (!theApp.InitInstance(args)) {
        return theApp.ExitCode();
    }
#ifdef KPX_WITH_GUI_PROBE
    kpx::StartupProbe::Install(theApp.MainFrame());
#endif
    return theApp.Run(app);
}
