// The program's start-up in the framework's order, its commands and its end.
#include "shell/qt/tarn_app.h"

#include <QApplication>
#include <QFile>
#include <iostream>

#include "platform/command_ids.h"
#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/prompt.h"
#include "platform/qt/app_fonts.h"
#include "platform/qt/app_translations.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_profile.h"
#include "platform/qt/qt_prompt.h"
#include "record/tarn_doc.h"
#include "shell/qt/app_title.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/print_run_prompt.h"
#include "shell/qt/shell_images.h"
#include "shell/qt/splash_wnd.h"
#include "shell/shell_registration.h"

namespace kpx {

namespace {

// "/p" and "/pt" both run without a window. This test picks the stderr prompt, keeps the splash
// off and leaves the stored recent-file list untouched at exit.
bool IsPrintRun(const ShellCommand& command) {
    return command.action == ShellAction::FilePrint || command.action == ShellAction::FilePrintTo;
}

// This is the running executable's own path in the file system's encoding, so the desktop files
// point at this binary.
std::string ProgramFilePath() {
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

// The desktop files with the program's icon.
void RegisterFileTypes(const std::string& dataHome, bool runTools) {
    // The icon is rendered once as PNG bytes and lent to the registration as a view, so the
    // QByteArray must outlive the call.
    const QByteArray icon = DesktopIconPng(kIconSide);
    RegisterShellFileTypes(ProgramFilePath(), dataHome, runTools,
                           std::string_view(icon.constData(), std::size_t(icon.size())));
}

} // namespace

// Commands are mapped at construction, so OnCommand works before InitInstance. The lambdas capture
// this, which the deleted copy operations keep valid.
CTarnApp::CTarnApp(AppServices services) : m_services(std::move(services)) {
    InitCommands();
}

CTarnApp::~CTarnApp() {
    // The panes leave the document before it saves its settings and goes.
    m_frame.reset();
    m_doc.reset();
}

void CTarnApp::InitCommands() {
    m_commands.On(ID_APP_ABOUT, [this] { OnAppAbout(); });
    m_commands.On(ID_FILE_OPEN, [this] { OnFileOpen(); });
    m_commands.On(ID_FILE_NEW, [this] { OnFileNew(); });
    // Each id from ID_FILE_MRU_FILE1 through ID_FILE_MRU_LAST passes itself on. For example,
    // ID_FILE_MRU_FILE1 + 2 asks for the third recent entry.
    m_commands.OnRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST,
                       [this](int id) { OnOpenRecentFile(id); });
    m_commands.On(ID_APP_EXIT, [this] {
        // Exit closes the main window and does nothing when none exists.
        if (m_frame) {
            m_frame->close();
        }
    });
}

bool CTarnApp::OnCommand(int id) {
    return m_commands.Execute(id);
}

bool CTarnApp::OnUpdateCommand(CmdUI& ui) {
    return m_commands.Update(ui);
}

bool CTarnApp::HasCommand(int id) const {
    return m_commands.HasCommand(id);
}

bool CTarnApp::InitInstance(const std::vector<std::string>& args) {
    // Translations are installed only when an application object already exists.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        InstallQtTranslations(*app);
    }
    InstallAppFonts();

    // 1. The splash follows the command line; a run without a window shows none.
    m_command = ParseShellCommand(args);
    const bool printRun = IsPrintRun(m_command);
    CSplashWnd::EnableSplashWindow(m_command.showSplash && !printRun);
    // EnableSplashWindow must come first: the preload acts only while the flag is set, so a print
    // run reads no picture.
    CSplashWnd::PreloadSplashImage(kpx::ProgramFolder());

    // 3. The profile under the program's key.
    if (m_services.profile != nullptr) {
        // A caller's service is borrowed. Only the defaults made here are owned, through the m_own
        // pointers, and m_profile, m_prompt and m_fileDialogs always point at whichever is in use.
        m_profile = m_services.profile;
    } else {
        m_ownProfile = std::make_unique<QtProfile>(kProfileKey, kAppTitle);
        m_profile = m_ownProfile.get();
    }
    if (m_services.prompt != nullptr) {
        m_prompt = m_services.prompt;
    } else if (printRun) {
        m_ownPrompt = std::make_unique<StreamPrompt>(std::cerr);
        m_prompt = m_ownPrompt.get();
    } else {
        m_ownPrompt = std::make_unique<QtPrompt>();
        m_prompt = m_ownPrompt.get();
    }
    if (m_services.fileDialogs != nullptr) {
        m_fileDialogs = m_services.fileDialogs;
    } else {
        m_ownFileDialogs = std::make_unique<QtFileDialogs>();
        m_fileDialogs = m_ownFileDialogs.get();
    }

    // 4. The recent-file list of 4.
    m_recent.Load(*m_profile);

    // 6 and 7. Both file types on every start; failures stay silent.
    const std::string dataHome = m_services.dataHome.empty() ? XdgDataHome() : m_services.dataHome;
    // An unregister run skips this, so it does not write files that ProcessShellCommand is about
    // to remove. An empty data home skips it too.
    if (m_services.registerFileTypes && m_command.action != ShellAction::AppUnregister &&
        !dataHome.empty()) {
        RegisterFileTypes(dataHome, m_services.runDesktopTools);
    }

    // 8. The first document, or what the switches ask for.
    return ProcessShellCommand();
}

// quiet is true only from the print run and is passed to the frame's Create.
bool CTarnApp::CreateDocumentAndFrame(bool quiet) {
    m_doc = std::make_unique<CTarnDoc>(m_profile);
    m_doc->SetPrompt(m_prompt);
    m_doc->SetFileDialogs(m_fileDialogs);
    m_doc->SetFirstOpenFlag(&m_bFirstOpen);
    m_frame = std::make_unique<CMainFrame>(*this, *m_doc, *m_profile, *m_prompt, *m_fileDialogs);
    // Only the Qt-backed prompt and dialogs take the frame as owner. A test's replacement or the
    // stderr prompt is left as it is.
    if (auto* boxes = dynamic_cast<QtPrompt*>(m_prompt)) {
        boxes->SetOwner(m_frame.get());
    }
    if (auto* dialogs = dynamic_cast<QtFileDialogs*>(m_fileDialogs)) {
        dialogs->SetOwner(m_frame.get());
    }
    // On failure the document stays and the frame goes. The callers then end the program with
    // status 1.
    if (!m_frame->Create(quiet)) {
        m_frame.reset();
        return false;
    }
    return true;
}

bool CTarnApp::ProcessShellCommand() {
    const std::string dataHome = m_services.dataHome.empty() ? XdgDataHome() : m_services.dataHome;
    switch (m_command.action) {
    case ShellAction::AppRegister:
        m_exitCode = 0;
        if (!dataHome.empty()) {
            RegisterFileTypes(dataHome, m_services.runDesktopTools);
        }
        // Register and unregister end the program with status 0 and make no window.
        return false;
    case ShellAction::AppUnregister:
        m_exitCode = 0;
        if (!dataHome.empty()) {
            UnregisterShellFileTypes(dataHome, m_services.runDesktopTools);
        }
        return false;
    case ShellAction::FilePrint:
    case ShellAction::FilePrintTo:
        // Status 1 covers both a file that did not open and a report not fully printed.
        m_exitCode = RunPrintCommand() ? 0 : 1;
        return false;
    case ShellAction::FileOpen:
        if (!CreateDocumentAndFrame(false)) {
            m_exitCode = 1;
            return false;
        }
        // A file that does not open has said so; the program goes on with a new test.
        if (OpenDocument(m_command.fileName) != OpenResult::Opened) {
            m_doc->RunFileNew();
        }
        break;
    case ShellAction::FileNew:
    // "/dde" starts like a plain run with a new test.
    case ShellAction::FileDde:
        if (!CreateDocumentAndFrame(false)) {
            m_exitCode = 1;
            return false;
        }
        m_doc->RunFileNew();
        break;
    }
    // This is reached only by the cases that made a frame, so m_frame is set here.
    m_frame->UpdateFrameTitle();
    return true;
}

int CTarnApp::Run(QApplication& app) {
    // 9. The main window shown; it takes dropped files.
    m_frame->ShowWithPlacement();
    m_frame->raise();
    m_frame->activateWindow();
    // The splash stays above the window it belongs to.
    if (CSplashWnd* splash = CSplashWnd::Instance()) {
        // It is raised after the frame's own raise, so the splash ends on top.
        splash->raise();
    }
    const int status = app.exec();
    // The recent-file list is written after the event loop ends.
    ExitInstance();
    return status;
}

void CTarnApp::ExitInstance() {
    if (m_profile != nullptr && !IsPrintRun(m_command)) {
        m_recent.Save(*m_profile);
    }
}

} // namespace kpx
