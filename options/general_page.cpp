// The general page's handlers.
#include "options/general_page.h"

#include "options/general_page_folder.h"
#include "options/restore_defaults.h"
#include "platform/file_dialog.h"

namespace kpx {

// Any id other than kCalibrationBox maps to the test-file folder; the reference points into the
// host's working FOLDER_PATHS, so writes through it change the working record directly.
std::string& CGeneralInfoDialog::FolderOf(int boxId) const {
    FOLDER_PATHS& f = Host().GetFolders();
    return boxId == kCalibrationBox ? f.calibrationFolder : f.testFileFolder;
}

void CGeneralInfoDialog::OnInitDialog() {
    // Both boxes start from the working folders that the dialog copied from the document.
    m_boxes.Write(Window(), kCalibrationBox, FolderOf(kCalibrationBox));
    m_boxes.Write(Window(), kTestFileBox, FolderOf(kTestFileBox));
}

BoxLeave CGeneralInfoDialog::OnLeaveBox(int id, std::string_view text) {
    // The text is recorded for every box, including ones without checks, so that OnBrowse can open
    // the picker at what was last typed.
    m_boxes.Typed(id, text);
    if (id != kCalibrationBox && id != kTestFileBox)
        return BoxLeave::Accepted();
    std::string& folder = FolderOf(id);
    // Example: the text "  D:\data" with the current folder "C:\x", where D:\data exists, gives
    // the folder "D:\data" and failed false. Declining the question gives back "C:\x".
    FolderBoxResult r = LeaveFolderBox(text, folder, Host().GetPrompt());
    folder = std::move(r.folder);
    // The box shows the folder in force, also when the text was declined or refused.
    m_boxes.Write(Window(), id, folder);
    // A refusal names the same box, so the window puts the focus back on it.
    return r.failed ? BoxLeave::Refused(id) : BoxLeave::Accepted();
}

void CGeneralInfoDialog::OnBrowse(int buttonId) {
    if (buttonId != kCalibrationBrowse && buttonId != kTestFileBrowse)
        return;
    // Each browse button belongs to one box; any other id has already returned.
    const int box = buttonId == kCalibrationBrowse ? kCalibrationBox : kTestFileBox;
    const std::optional<std::string> chosen =
        Host().GetFileDialogs().ChooseFolder(kFolderPickerTitle, m_boxes.Text(box));
    // A cancelled picker leaves both the folder and the box unchanged.
    if (!chosen)
        return;
    // No existence check or trimming is done here, unlike leaving the box.
    FolderOf(box) = *chosen;
    m_boxes.Write(Window(), box, *chosen);
}

void CGeneralInfoDialog::OnExtendedCheck(bool checked) {
    // Stored as 0 or 1 in the host's int; OK copies it to the global switch.
    Host().ExtendedDisplayCheck() = checked ? 1 : 0;
}

void CGeneralInfoDialog::OnRestoreDefaults() {
    OptionPageHost& host = Host();
    // Any answer but Yes returns with every working record unchanged.
    if (host.GetPrompt().MessageBox(kMsgRestoreDefaults, "警告", MB_YESNO | MB_ICONWARNING) !=
        IDYES)
        return;
    host.GetFolders() = RestoredFolders(host.GetProfile(), host.ProgramFolder());
    RestoreGraphDefaults(host.GetGraphSettings());
    RestorePageDefaults(host.GetPageSetup());
    RestorePrintDefaults(host.GetPrintOptions());
    // Cleared before OK, so that the views are told with the switch already off.
    host.ExtendedDisplayCheck() = 0;
    // OnOK writes the restored records to the document, tells the views and ends the dialog.
    host.OnOK();
}

} // namespace kpx
