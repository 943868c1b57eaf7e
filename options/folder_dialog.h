// CFolderDialog: the folder picker over FileDialogs, titled "选择文件夹" and confirmed with "选择".
#pragma once

#include <string>

namespace kpx {

class FileDialogs;

inline constexpr char kFolderDialogTitle[] = "选择文件夹";

class CFolderDialog {
public:
    // folder gives the starting folder and receives the chosen one.
    CFolderDialog(FileDialogs& dialogs, std::string& folder)
        : m_dialogs(dialogs), m_folder(folder) {}

    // IDOK with the folder set to the chosen one, or IDCANCEL with it unchanged. An answer
    // that names no existing folder counts as a cancel.
    int DoModal();

private:
    FileDialogs& m_dialogs;
    std::string& m_folder;
};

} // namespace kpx
