// The files of a new version staged beside the old ones and renamed into place together.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Freshet/sha256.h"

namespace kpx::freshet {

// The calls that change names in the install folder or put them on disk, replaceable so that
// tests can make one fail or end the process at any of them.
struct RenameCalls {
    std::function<int(const char*, const char*)> rename;
    std::function<int(const char*, const char*)> link;
    std::function<int(const char*)> unlink;
    std::function<int(int)> fsync;
    static RenameCalls System();
};

class StagedInstall {
public:
    // folder ends in '/'. executableName: the program's file name, which a new file of that name
    // makes executable.
    StagedInstall(std::string folder, std::string executableName,
                  RenameCalls calls = RenameCalls::System());
    ~StagedInstall(); // discards what is not committed
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    // Creates a new, exclusive temporary file in the folder for name. Refuses a name whose
    // present file is a folder or other non-regular file (a symbolic link is replaced itself).
    // digest: whether Finish is to give the file's SHA-256.
    bool Begin(const std::string& name, std::string* reason, bool digest = true);
    bool Write(std::string_view bytes, std::string* reason);
    std::int64_t BytesWritten() const { return m_written; }
    // Flushes and closes the current file, gives it the permission bits of the file it replaces
    // (never set-uid or set-gid; a link's replacement keeps the folder's defaults) and returns
    // its digest (zeros when Begin asked for none).
    bool Finish(Sha256Digest* digest, std::string* reason);

    // Renames every finished file over its old one. When any rename fails, those already done
    // are put back, so the folder holds either the whole old or the whole new set. A journal in
    // the folder, on disk before the first rename, lets the next run do the same for a run
    // killed midway; the old files are dropped only once it records the new set complete.
    bool Commit(std::string* reason);
    // Removes every staged file that is not committed.
    void Discard();

    std::size_t StagedCount() const { return m_files.size(); }
    // The errno of the last failure, so that its cause can be told; 0 before any.
    int LastError() const { return m_error; }

    // Finishes what runs no longer alive left in folder (ending in '/'): a replacement whose
    // journal is not complete is undone (every old file back, every added one removed), one that
    // is complete loses its backups; then their staged files are removed, and an old file whose
    // backup is all that is left of it is put back. The names dealt with.
    static std::vector<std::string> SweepStale(const std::string& folder,
                                               const RenameCalls& calls = RenameCalls::System());
    const std::string& Folder() const { return m_folder; }

private:
    struct Staged {
        std::string name;
        std::string tempPath;
    };
    std::string UniquePath(const std::string& name, const char* tag, int* fd, int mode);
    void CloseCurrent();

    std::string m_folder;
    std::string m_executableName;
    RenameCalls m_calls;
    std::vector<Staged> m_files;
    int m_fd = -1;
    std::int64_t m_written = 0;
    std::int64_t m_flushed = 0; // bytes whose write-back has been started
    Sha256 m_sha;
    bool m_digest = true;
    int m_error = 0;
};

} // namespace kpx::freshet
