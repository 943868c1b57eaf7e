// The updater's start-up.
#include "Freshet/qt/freshet_app.h"

#include <QApplication>

#include "Freshet/freshet_args.h"
#include "Freshet/program_processes.h"
#include "Freshet/qt/freshet_dlg.h"
#include "Freshet/qt/qt_program_control.h"
#include "Freshet/qt/qt_transport.h"
#include "Freshet/qt/term_signal.h"
#include "platform/qt/app_fonts.h"
#include "platform/qt/app_translations.h"
#include "platform/qt/qt_prompt.h"

namespace kpx::freshet {

// Fonts and translations are installed first, so that even the box refusing bad arguments uses
// them; on refusal the dialog is never built and the exit code is 1.
int CFreshetApp::InitInstance(const std::vector<std::string>& argv) {
    InstallAppFonts();
    InstallQtTranslations(*QCoreApplication::instance());
    const ArgsResult args = ParseFreshetArgs(argv);
    if (!args.ok) {
        QtPrompt prompt;
        prompt.MessageBox(args.message, "", args.boxFlags);
        return 1;
    }
    // Transport and program control live in this frame and are declared before the dialog, so they
    // are destroyed after it, and the dialog's destructor can still cancel through them.
    QtTransport transport;
    QtProgramControl programs;
    FreshetDlgParts parts;
    parts.transport = &transport;
    parts.programs = &programs;
    CFreshetDlg dialog(args.args, parts);
    // A logout ends the updater as "取消" does: nothing staged stays behind.
    TermSignalWatcher watcher([&dialog] { dialog.EndOnSignal(); });
    // The dialog's result is not used: 0 is returned however it ended.
    dialog.exec();
    return 0;
}

} // namespace kpx::freshet
