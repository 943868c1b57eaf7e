// Opening files in every way the program knows, New, the recent files and the About box.
#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "platform/replace_file.h"
#include "platform/view.h"
#include "record/file_messages.h"
#include "record/open_command.h"
#include "record/qt/preview_file_dialog.h"
#include "record/qt/wizard_new_test_ui.h"
#include "record/tarn_doc.h"
#include "shell/qt/about_dlg.h"
#include "shell/qt/app_title.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/print_run_prompt.h"
#include "shell/qt/tarn_app.h"

namespace kpx {

namespace {

// The document keeps where its file is, not where the program was started: a later save
// proposes its name beside it whatever folder the dialog starts in.
std::string AbsolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    const QString full =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
    return QFile::encodeName(full).toStdString();
}

// Counts an open's boxes and notes the user's No to the unfinished-test question: a declined
// open has failed at nothing.
class OpenPrompt : public CountingPrompt {
public:
    using CountingPrompt::CountingPrompt;
    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
        const int answer = CountingPrompt::MessageBox(text, caption, flags);
        if (text == kMsgUnfinished && answer != IDYES) {
            m_declined = true;
        }
        return answer;
    }
    bool Declined() const { return m_declined; }

private:
    bool m_declined = false;
};

} // namespace

bool CTarnApp::SaveModified() {
    if (!m_doc || !m_doc->IsModified()) {
        return true;
    }
    WizardNewTestUi question(*m_doc, *m_prompt, m_frame.get());
    return question.SaveModified();
}

OpenResult CTarnApp::OpenDocument(const std::string& given) {
    if (!m_doc) {
        return OpenResult::Failed;
    }
    if (m_frame) {
        m_frame->FinishEditing();
    }
    if (!SaveModified()) {
        return OpenResult::Cancelled;
    }
    const std::string path = AbsolutePath(given);
    RemoveStaleTemporaries(path);
    // A refusal that has not spoken (not a regular file, no access) must still be told.
    OpenPrompt counting(*m_prompt);
    m_doc->SetPrompt(&counting);
    const bool opened = m_doc->OnOpenDocument(path);
    m_doc->SetPrompt(m_prompt);
    if (!opened) {
        if (counting.Declined()) {
            return OpenResult::Cancelled;
        }
        if (counting.BoxCount() == 0) {
            m_prompt->MessageBox(std::string(kMsgCannotOpenFile) + "\n" + path, {},
                                 MB_OK | MB_ICONERROR);
        }
        return OpenResult::Failed;
    }
    // After the reader's kHintReloadForms, as the framework's open ends.
    const std::vector<View*> views = m_doc->GetViews();
    for (View* view : views) {
        view->OnInitialUpdate();
    }
    if (m_frame) {
        m_frame->UpdateFrameTitle();
    }
    return OpenResult::Opened;
}

void CTarnApp::OnFileOpen() {
    if (!m_doc) {
        return;
    }
    if (m_frame) {
        m_frame->FinishEditing();
    }
    FileDialogOptions options;
    options.title = kOpenTitle;
    options.filter = kOpenFilter;
    options.fileMustExist = true;
    options.overwritePrompt = true;
    if (m_bFirstOpen) {
        options.initialFolder = m_doc->GetFolders().testFileFolder;
    }
    CPreviewFileDlg dialog(options, m_frame.get());
    const int result = m_openRunner ? m_openRunner(dialog) : dialog.exec();
    if (result != QDialog::Accepted) {
        return;
    }
    m_bFirstOpen = 0;
    OpenPreviewedFile(dialog.Status(), dialog.GetPathName(), *m_prompt,
                      [this](const std::string& path) { return OpenDocumentFile(path); });
}

void CTarnApp::OnFileNew() {
    if (!m_doc) {
        return;
    }
    if (m_frame) {
        m_frame->FinishEditing();
    }
    if (!SaveModified()) {
        return;
    }
    m_doc->RunFileNew();
    if (m_frame) {
        m_frame->UpdateFrameTitle();
    }
}

void CTarnApp::OnOpenRecentFile(int id) {
    const std::size_t index = static_cast<std::size_t>(id - ID_FILE_MRU_FILE1);
    if (index >= m_recent.Paths().size()) {
        return;
    }
    const std::string path = m_recent.Paths()[index];
    // Only a file that no longer opens leaves the list; a cancelled save question or a declined
    // unfinished test keeps it.
    if (OpenDocument(path) == OpenResult::Failed) {
        const auto& paths = m_recent.Paths();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] == path) {
                m_recent.Remove(i);
                break;
            }
        }
    }
    RefreshRecentMenu();
}

void CTarnApp::RefreshRecentMenu() {
    if (m_frame) {
        m_frame->RefreshRecentMenu();
    }
}

void CTarnApp::OnAppAbout() {
    CAboutDlg about(m_frame.get());
    about.exec();
}

} // namespace kpx
