// Where the running program lies.
#pragma once

#include <string>

namespace kpx {

// The folder of the running program file, with a trailing '/'; empty when it cannot be found.
std::string ProgramFolder();

// Whether folder is there but this user may not make and replace files in it: an installed
// program's folder is often not the user's to change (a package's, a read-only mount, a
// locked folder).
bool FolderRefusesChanges(const std::string& folder);

// What an update says, before it fetches anything, when the program folder may not be changed.
inline constexpr char kUpdateNeedsFolderRightsFormat[] =
    "更新要替换程序文件夹“%s”中的文件，当前用户没有改动这个文件夹的权限。"
    "请以有此权限的用户运行更新，或由管理员用软件包更新本程序。";
std::string UpdateNeedsFolderRightsText(const std::string& folder);

} // namespace kpx
