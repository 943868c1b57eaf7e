// Reading of the version's file list.
#include "Freshet/file_list.h"

#include <set>

#include "Freshet/freshet_args.h"
#include "Freshet/freshet_texts.h"
#include "Freshet/text_format.h"
#include "Freshet/version_number.h"

namespace kpx::freshet {

namespace {

constexpr std::size_t kValueChars = 519;

} // namespace

// A path with no '/' is its own name. A trailing '/' gives an empty name, which IsPlainFileName
// then refuses.
std::string FileNameOfServerPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileList ReadFileList(const ProfileText& profile, const std::string& program) {
    FileList list;
    // The declared count only bounds the loop; an empty File_i can stop it sooner.
    list.declaredCount = FileCountValue(profile.GetString(program, "File_N", "0", kValueChars));
    std::set<std::string> names;
    for (long long i = 1; i <= list.declaredCount; ++i) {
        const std::string key = "File_" + std::to_string(i);
        FileEntry entry;
        entry.serverPath = profile.GetString(program, key, "", kValueChars);
        // An empty File_i ends the list without an error. For example, a count of 5 with File_3
        // empty yields two files.
        if (entry.serverPath.empty())
            break;
        // Fetching only part of the list would be called complete with the rest still old.
        if (i > kMaxFileCount) {
            list.error = FormatText(kTooManyFilesFormat, kMaxFileCount);
            break;
        }
        entry.name = FileNameOfServerPath(entry.serverPath);
        if (!IsPlainFileName(entry.name) || HasControlCharacter(entry.serverPath)) {
            list.error =
                FormatText(kBadFileNameFormat, EscapeControlCharacters(entry.serverPath).c_str());
            break;
        }
        // insert fails for a name already seen, which catches two server paths such as a/x and b/x
        // that would land on the same file.
        if (!names.insert(entry.name).second) {
            list.error = FormatText(kDuplicateFileFormat, entry.name.c_str());
            break;
        }
        const std::string shaKey = "SHA256_" + std::to_string(i);
        const std::string hex = profile.GetString(program, shaKey, "", kValueChars);
        // A missing SHA256_i leaves that file unchecked; only a value that is present but
        // unparsable refuses the list.
        if (!hex.empty()) {
            entry.sha256 = ParseSha256Hex(hex);
            if (!entry.sha256) {
                list.error = FormatText(kBadDigestKeyFormat, shaKey.c_str());
                break;
            }
        }
        list.files.push_back(std::move(entry));
    }
    // On any refusal the entries read so far are dropped, so a caller gets either the whole list
    // or none.
    if (!list.error.empty())
        list.files.clear();
    return list;
}

} // namespace kpx::freshet
