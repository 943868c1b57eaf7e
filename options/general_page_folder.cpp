// The general page's folder rule.
#include "options/general_page_folder.h"

#include <sys/stat.h>

#include "platform/prompt.h"

namespace kpx {

std::string TrimLeadingBlanks(std::string_view text) {
    // Only leading blanks are removed; trailing ones stay, so "  \tabc " gives "abc ". An
    // all-blank text gives an empty string.
    const std::size_t first = text.find_first_not_of(" \t\r\n\v\f");
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

bool IsExistingFolder(const std::string& path) {
    struct stat st {};
    // An empty path is false without calling stat; an existing file of that name fails S_ISDIR.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FolderBoxResult LeaveFolderBox(std::string_view text, const std::string& current, Prompt& prompt) {
    std::string folder = TrimLeadingBlanks(text);
    if (folder.empty())
        folder = current;
    // Nothing to look for: an empty folder stays empty without a question.
    if (folder.empty() || IsExistingFolder(folder))
        return {folder};
    if (prompt.MessageBox(kMsgFolderMissing, "警告", MB_YESNO | MB_ICONWARNING) != IDYES)
        return {current};
    // mkdir makes only the last component. If it fails but the folder exists by the time of the
    // check, this counts as success.
    if (::mkdir(folder.c_str(), 0777) != 0 && !IsExistingFolder(folder)) {
        prompt.MessageBox(std::string(kMsgFolderNotCreated) + folder, "错误", MB_OK | MB_ICONERROR);
        // failed true makes the caller refuse the box.
        return {current, true};
    }
    return {folder};
}

} // namespace kpx
