// The list of files of the new version, from the program's section of the version file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Freshet/profile_text.h"
#include "Freshet/sha256.h"

namespace kpx::freshet {

struct FileEntry {
    std::string serverPath; // the value of "File_%d": a path on the version file's server
    std::string name;       // its part after the last '/': the name in the install folder
    std::optional<Sha256Digest> sha256; // from "SHA256_%d", when present
};

// The most files one version may list. A real program folder may hold thousands; a list past
// this is refused whole, before anything is fetched.
inline constexpr int kMaxFileCount = 20000;

struct FileList {
    long long declaredCount = 0; // "File_N" as counted (0 and up)
    std::vector<FileEntry> files;
    std::string error; // why the list is refused; empty when it is usable
};

// Reads "File_N" and "File_1" ... "File_N"; an empty value ends the list early. Refuses the whole
// list for a name that is not a plain file name, a path with a control character, a name listed
// twice, a malformed SHA-256 key or more than kMaxFileCount files.
FileList ReadFileList(const ProfileText& profile, const std::string& program);

// The part of a server path after its last '/', all of it when it has none.
std::string FileNameOfServerPath(const std::string& path);

} // namespace kpx::freshet
