// The general page's folder rule: what leaving a folder box makes of its text.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

class Prompt;

inline constexpr char kMsgFolderMissing[] = "该文件夹不存在，是否创建该文件夹？";
inline constexpr char kMsgFolderNotCreated[] = "无法建立指定的文件夹：";

// Leading blanks (space, tab, line breaks) removed.
std::string TrimLeadingBlanks(std::string_view text);
// A path that names a folder (a file of that name is no folder).
bool IsExistingFolder(const std::string& path);

struct FolderBoxResult {
    std::string folder;  // the folder in force, which the box shows
    bool failed = false; // a creation failed and its message was shown
};

// What leaving a folder box with text makes of it: leading blanks go, an empty text keeps the
// current folder; a missing folder is created (its last component only) when the user says
// Yes to the question; declining or a failed creation keeps the current folder.
FolderBoxResult LeaveFolderBox(std::string_view text, const std::string& current, Prompt& prompt);

} // namespace kpx
