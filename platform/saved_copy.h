// The previous bytes of a file that is written in place, kept outside its folder until the
// new content is whole, so that a failure puts them back and a kill leaves them to the next run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kpx {

struct FileCalls;

// Where the copies live: $XDG_CACHE_HOME/kpx/saving, else ~/.cache/kpx/saving, else a folder
// of this user's under the temporary folder.
std::string SavedCopyFolder();

// One copy, for the length of one in-place write. Its file carries the target's path and
// identity; it is locked while this object holds it, and its name carries the process id, so
// that a later run can tell a copy whose writer was killed from one still in use.
class SavedCopy {
public:
    SavedCopy() = default;
    ~SavedCopy();
    SavedCopy(const SavedCopy&) = delete;
    SavedCopy& operator=(const SavedCopy&) = delete;

    // Writes old (the bytes of target, open as targetFd) to a new copy and syncs it and its
    // folder. 0, or the errno of the step that failed; nothing is left behind then.
    int Make(const std::string& target, int targetFd, const std::vector<std::uint8_t>& old,
             const FileCalls& calls);
    // The write succeeded, or the old bytes are back: the copy goes.
    void Drop();
    // The old bytes could not be put back: the copy stays for the next run, and for the user.
    // Returns its path.
    std::string Keep();

private:
    std::string m_path;
    int m_fd = -1;
};

// A save of the file open as fd succeeded: the copies this process had to keep of it are
// stale and go, so that no later run puts them back over the new content.
void DropKeptCopiesOf(int fd);

// Puts every copy's bytes back into its file and removes it, for copies whose writer has gone
// (killed midway through a save) and whose file is still the same file. target, when not
// empty, limits this to the copies of that file. A copy that cannot be put back stays.
// Returns how many files were restored.
int RestoreInterruptedSaves(const std::string& target = {});

// Writes size bytes at offset at through calls, to the last byte: 0, or the errno of the write
// that failed (EIO for one that wrote nothing).
int WriteAllAt(int fd, const std::uint8_t* data, std::size_t size, off_t at,
               const FileCalls& calls);

// Rewrites the bytes of fd that differ from old and sets its length to old's; only the ranges
// that differ are written, so that a file-size limit that stopped the new content does not stop
// the old. 0, or the errno of the step that failed.
int RestoreBytes(int fd, const std::vector<std::uint8_t>& old, const FileCalls& calls);

} // namespace kpx
