// Where the running program lies.
#include "platform/program_path.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace kpx {

// Resolves the /proc/self/exe link; an error or empty target gives "", and "/usr/lib/kpx/kpx"
// gives "/usr/lib/kpx/".
std::string ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// A missing folder gives false; an existing one lacking write or search permission gives true.
bool FolderRefusesChanges(const std::string& folder) {
    return ::access(folder.c_str(), F_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) != 0;
}

// Drops a trailing '/' unless the folder is "/", then puts it in place of the format's first "%s".
std::string UpdateNeedsFolderRightsText(const std::string& folder) {
    std::string shown = folder;
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    std::string text = kUpdateNeedsFolderRightsFormat;
    text.replace(text.find("%s"), 2, shown);
    return text;
}

} // namespace kpx
