// The folder picker.
#include "options/folder_dialog.h"

#include <filesystem>
#include <system_error>

#include "platform/file_dialog.h"
#include "platform/prompt.h"

namespace kpx {

int CFolderDialog::DoModal() {
    const std::optional<std::string> chosen = m_dialogs.ChooseFolder(kFolderDialogTitle, m_folder);
    // A missing answer and an empty string both cancel, leaving the caller's folder unchanged.
    if (!chosen || chosen->empty()) {
        return IDCANCEL;
    }
    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a failed check counts as no
    // folder; the text is read as UTF-8.
    if (!std::filesystem::is_directory(std::filesystem::u8path(*chosen), error)) {
        return IDCANCEL;
    }
    m_folder = *chosen;
    return IDOK;
}

} // namespace kpx
