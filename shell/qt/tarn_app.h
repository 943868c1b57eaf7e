// CTarnApp: the analysis program's start-up, its one document and main window, opening files
// (File > Open with preview, command line, recent files, drops), New, the About box, and the
// print run without a window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/command.h"
#include "platform/recent_file_list.h"
#include "shell/shell_command.h"

class QApplication;
class QWidget;

namespace kpx {

class CMainFrame;
class CPreviewFileDlg;
class CTarnDoc;
class FileDialogs;
class ProfileStore;
class Prompt;

// How the application runs and where it keeps its state; tests give their own.
struct AppServices {
    ProfileStore* profile = nullptr;    // null: the profile under "Qorvane-MROV分析", "KPX"
    Prompt* prompt = nullptr;           // null: message boxes (stderr in a print run)
    FileDialogs* fileDialogs = nullptr; // null: Qt's file dialogs
    std::string dataHome;               // the desktop files' home; empty: $XDG_DATA_HOME
    bool registerFileTypes = true;      // write the desktop files at start
    bool runDesktopTools = true;        // and update the desktop's databases
};

enum class OpenResult { Opened, Cancelled, Failed };

class CTarnApp : public CmdTarget {
public:
    explicit CTarnApp(AppServices services = {});
    ~CTarnApp() override;
    CTarnApp(const CTarnApp&) = delete;
    CTarnApp& operator=(const CTarnApp&) = delete;

    // The start-up steps in order; false when the program is to end (after a print run, a
    // registration, or a failure), with ExitCode() as its status.
    bool InitInstance(const std::vector<std::string>& args);
    int ExitCode() const { return m_exitCode; }
    // What the command line asked for.
    const ShellCommand& Command() const { return m_command; }

    // Start-up's last steps and the event loop; returns the program's status.
    int Run(QApplication& app);
    // The recent-file list goes to the profile.
    void ExitInstance();

    CTarnDoc* Document() const { return m_doc.get(); }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    Prompt& GetPrompt() const { return *m_prompt; }
    ProfileStore& Profile() const { return *m_profile; }
    RecentFileList& RecentFiles() { return m_recent; }
    int& FirstOpenFlag() { return m_bFirstOpen; }

    // --- opening (tarn_app_files.cpp) ---
    // The framework's open of the one document: the save question first, then the read with
    // the document's own check (while g_bCheckHeaderOnOpen is set) and every view's initial
    // update. A file that cannot be read and has not said why gets "无法打开该文件 ！" with
    // its path.
    bool OpenDocumentFile(const std::string& path) {
        return OpenDocument(path) == OpenResult::Opened;
    }
    // The same, telling a cancelled save question from a file that did not open.
    OpenResult OpenDocument(const std::string& path);
    // The save question of a modified document; false when the user cancelled.
    bool SaveModified();
    // File > Open through the preview dialog and the status it leaves.
    void OnFileOpen();
    // The dialog's run, exec() unless replaced, as tests do to choose a file in it.
    using OpenDialogRunner = std::function<int(CPreviewFileDlg&)>;
    void SetOpenDialogRunner(OpenDialogRunner runner) { m_openRunner = std::move(runner); }
    // ID_FILE_NEW (Ctrl+N): a new test without the wizard.
    void OnFileNew();
    // ID_FILE_MRU_FILE1..: a recent file; an entry that no longer opens is dropped.
    void OnOpenRecentFile(int id);
    void RefreshRecentMenu();
    void OnAppAbout();

    // --- CmdTarget: the application's commands ---
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;
    bool HasCommand(int id) const override;

private:
    void InitCommands();
    // Makes the document and the main window; false when a pane cannot be made.
    bool CreateDocumentAndFrame(bool quiet);
    bool ProcessShellCommand();
    // /p and /pt: the report on the printer, or into the PDF a name ending in ".pdf" names
    // (tarn_app_print.cpp). True when every page was written.
    bool RunPrintCommand();

    AppServices m_services;
    ShellCommand m_command;
    std::unique_ptr<ProfileStore> m_ownProfile;
    std::unique_ptr<Prompt> m_ownPrompt;
    std::unique_ptr<FileDialogs> m_ownFileDialogs;
    ProfileStore* m_profile = nullptr;
    Prompt* m_prompt = nullptr;
    FileDialogs* m_fileDialogs = nullptr;
    RecentFileList m_recent{4};
    std::unique_ptr<CTarnDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CommandMap m_commands;
    OpenDialogRunner m_openRunner;
    int m_bFirstOpen = 1;
    int m_exitCode = 0;
};

} // namespace kpx
