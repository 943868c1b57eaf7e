// Copies of the previous bytes of files written in place, and putting them back.
#include "platform/saved_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/replace_file.h"

namespace kpx {

namespace {

// Every copy starts with these eight bytes; RestoreOne treats a file without them as superseded,
// and its caller then deletes it.
constexpr char kMagic[8] = {'K', 'P', 'X', 'S', 'A', 'V', 'E', '1'};
constexpr char kNamePrefix[] = "copy-";
// Magic, the file's identity, size, path length; in the machine's own byte order, as a copy
// never leaves the machine that made it.
constexpr std::size_t kHeaderSize = sizeof kMagic + 6 * sizeof(std::uint64_t);
// RestoreBytes compares and rewrites the file in blocks of this size, so its buffer stays at 64
// KiB whatever the file's size.
constexpr std::size_t kBlock = 64 * 1024;

// A failed call that left errno at zero still reports EIO, so a failure never reads as success.
int LastError() {
    return errno != 0 ? errno : EIO;
}

// A file that is deleted and made again may get the same inode: its birth time tells them
// apart where the file system keeps one.
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t bornSeconds = 0;
    std::uint64_t bornNanoseconds = 0;
    bool operator==(const Identity&) const = default;
};

// False only when statx fails. Where the file system gives no birth time, both born fields stay
// zero and identity rests on device and inode alone. Device packs major above minor: major 8,
// minor 1 gives 0x800000001.
bool IdentityOf(int fd, Identity& id) {
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0)
        return false;
    id.device = (std::uint64_t(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    id.inode = sx.stx_ino;
    if (sx.stx_mask & STATX_BTIME) {
        id.bornSeconds = std::uint64_t(sx.stx_btime.tv_sec);
        id.bornNanoseconds = sx.stx_btime.tv_nsec;
    }
    return true;
}

// The layout after the magic: identity at offsets 8, 16, 24 and 32, size at 40, path length at 48.
// The absolute path follows at kHeaderSize (8 + 6 × 8 = 56), then the previous bytes.
struct CopyHeader {
    Identity id;
    std::uint64_t size = 0;
    std::uint64_t pathLength = 0;
};

// The copies this process had to keep, by the identity of their file: a later save of that
// file that succeeds makes them stale, and the next run must not put them back over it.
struct KeptCopy {
    Identity id;
    std::string path;
};
// g_kept is read and changed only while this mutex is held.
std::mutex g_keptMutex;
std::vector<KeptCopy> g_kept;

// Raw host-order bytes, the exact inverse of GetU64.
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

std::uint64_t GetU64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Up to size bytes at offset; fewer only at the end of the file.
ssize_t ReadAt(int fd, std::uint8_t* data, std::size_t size, off_t at) {
    // Retries on EINTR. Returns -1 on any other error with errno left set; otherwise the count
    // read, short only at end of file.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, at + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return ssize_t(done);
}

// Makes a new copy's directory entry durable. Returns the errno of the open or of the fsync.
int SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return LastError();
    const int rc = ::fsync(dir) == 0 ? 0 : LastError();
    ::close(dir);
    return rc;
}

// TMPDIR counts only when it is absolute. The folder is per user: uid 1000 gives
// /tmp/kpx-1000/saving.
std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    return base + "/kpx-" + std::to_string(::getuid()) + "/saving";
}

// A folder of this user's only: the copies hold the user's files.
bool MakeFolder(const std::string& folder) {
    // Errors from creation are ignored; the lstat below decides whether the folder is usable.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct stat st {};
    // lstat, so a link in the folder's place is refused; the folder must be a real directory owned
    // by this user.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Any group or other permission bits are removed by setting 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The writer's process id in a copy's name "copy-<pid>-XXXXXX"; 0 for another name.
long CopyOwner(const std::string& name) {
    // head is 5, the prefix without its terminator. "copy-1234-aB3xYz" leaves at on the '-' with
    // six characters after it, and returns 1234. Digit reading stops once pid reaches 100000000.
    const std::size_t head = sizeof kNamePrefix - 1;
    if (name.compare(0, head, kNamePrefix) != 0)
        return 0;
    std::size_t at = head;
    long pid = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < 100000000)
        pid = pid * 10 + (name[at++] - '0');
    if (pid <= 0 || at >= name.size() || name[at] != '-' || name.size() - at - 1 != 6)
        return 0;
    return pid;
}

// The caller must supply kHeaderSize bytes whose magic has been checked; fields are read at the
// offsets Make writes.
CopyHeader ReadHeader(const std::uint8_t* head) {
    CopyHeader h;
    h.id.device = GetU64(head + 8);
    h.id.inode = GetU64(head + 16);
    h.id.bornSeconds = GetU64(head + 24);
    h.id.bornNanoseconds = GetU64(head + 32);
    h.size = GetU64(head + 40);
    h.pathLength = GetU64(head + 48);
    return h;
}

// Done means the bytes were put back. Superseded means the copy is unusable or its file was
// replaced, so it may be deleted. Failed means the copy is kept for a later try.
enum class Restored { Done, Superseded, Failed };

// Puts one copy back. A copy cut short was being made when its writer died: its file was not
// touched yet.
Restored RestoreOne(const std::string& copyPath, const std::string& onlyTarget) {
    // O_NOFOLLOW refuses a link standing in the copy's place.
    const int in = ::open(copyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return Restored::Failed;
    struct stat cs {};
    std::uint8_t head[kHeaderSize];
    // A file too short for a header, or without the magic, is superseded.
    if (::fstat(in, &cs) != 0 || ReadAt(in, head, kHeaderSize, 0) != ssize_t(kHeaderSize) ||
        std::memcmp(head, kMagic, sizeof kMagic) != 0) {
        ::close(in);
        return Restored::Superseded;
    }
    const CopyHeader h = ReadHeader(head);
    // A copy that was cut short while being made fails this size check. Example: a 56-byte header,
    // a 20-byte path and 100 previous bytes need a copy of exactly 176 bytes.
    if (h.pathLength == 0 || h.pathLength > 65536 ||
        std::uint64_t(cs.st_size) != kHeaderSize + h.pathLength + h.size) {
        ::close(in);
        return Restored::Superseded;
    }
    std::string target(h.pathLength, '\0');
    std::vector<std::uint8_t> old(h.size);
    const bool read = ReadAt(in, reinterpret_cast<std::uint8_t*>(target.data()), target.size(),
                             kHeaderSize) == ssize_t(target.size()) &&
                      ReadAt(in, old.data(), old.size(), off_t(kHeaderSize + target.size())) ==
                          ssize_t(old.size());
    ::close(in);
    if (!read)
        return Restored::Failed;
    // With onlyTarget set, only a copy whose recorded identity matches that file is restored. If
    // the file cannot be opened, or its identity differs, the copy stays where it is.
    if (!onlyTarget.empty()) {
        const int only = ::open(onlyTarget.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        Identity id;
        const bool same = only >= 0 && IdentityOf(only, id) && id == h.id;
        if (only >= 0)
            ::close(only);
        if (!same)
            return Restored::Failed; // another file's copy: left alone
    }
    // O_NOFOLLOW, so a recorded path that has since become a link is not written through.
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        // A file gone from its place may come back (a disk not mounted): the copy waits.
        return Restored::Failed;
    struct stat ts {};
    Identity id;
    // The file is matched by identity, not by name. A file made again under the same name does not
    // receive the old bytes.
    if (::fstat(fd, &ts) != 0 || !S_ISREG(ts.st_mode) || !IdentityOf(fd, id) || id != h.id) {
        // Another file took the name since: the broken one is no more.
        ::close(fd);
        return Restored::Superseded;
    }
    // Default FileCalls, so the real pwrite and fsync are used.
    const int rc = RestoreBytes(fd, old, FileCalls{});
    ::close(fd);
    return rc == 0 ? Restored::Done : Restored::Failed;
}

} // namespace

// Tries $XDG_CACHE_HOME/kpx/saving, then $HOME/.cache/kpx/saving, each only when absolute, then
// TemporaryFolder.
std::string SavedCopyFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/kpx/saving";
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/kpx/saving";
    return TemporaryFolder();
}

// A copy neither dropped nor kept is deleted with its owner.
SavedCopy::~SavedCopy() {
    if (m_fd >= 0)
        Drop();
}

// Records the target's identity and absolute path, so that RestoreOne can later recognise the same
// file from any working directory. Tries SavedCopyFolder, then TemporaryFolder; EACCES when
// neither can be used.
int SavedCopy::Make(const std::string& target, int targetFd, const std::vector<std::uint8_t>& old,
                    const FileCalls& calls) {
    Identity id;
    if (!IdentityOf(targetFd, id))
        return LastError();
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(target, ec).string();
    if (ec)
        return ec.value();
    std::string folder = SavedCopyFolder();
    if (!MakeFolder(folder)) {
        folder = TemporaryFolder();
        if (!MakeFolder(folder))
            return EACCES;
    }
    // The process id in the name lets CopyOwner and IsLeftByGoneWriter tell a living writer's copy
    // from a left one.
    std::string pattern = folder + "/" + kNamePrefix + std::to_string(::getpid()) + "-XXXXXX";
    errno = 0;
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return LastError();
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::flock(fd, LOCK_EX | LOCK_NB);
    // Set before any writing, so that Drop on failure removes the half-made file.
    m_fd = fd;
    m_path = pattern;

    std::vector<std::uint8_t> head(kMagic, kMagic + sizeof kMagic);
    PutU64(head, id.device);
    PutU64(head, id.inode);
    PutU64(head, id.bornSeconds);
    PutU64(head, id.bornNanoseconds);
    PutU64(head, std::uint64_t(old.size()));
    PutU64(head, std::uint64_t(absolute.size()));
    head.insert(head.end(), absolute.begin(), absolute.end());
    // Header and path, then the previous bytes, then fsync of the file and of its folder. Only
    // when all of these succeed does the caller start overwriting the target; any failure drops
    // the copy.
    int error = WriteAllAt(fd, head.data(), head.size(), 0, calls);
    if (error == 0)
        error = WriteAllAt(fd, old.data(), old.size(), off_t(head.size()), calls);
    if (error == 0 && calls.syncFile(fd) != 0)
        error = LastError();
    if (error == 0)
        error = SyncFolder(folder);
    if (error != 0)
        Drop();
    return error;
}

// Repeated calls do nothing: the path is empty and fd is -1 after the first.
void SavedCopy::Drop() {
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

// Hands the copy over without deleting it. Its identity is read back from the header on disk and
// recorded in g_kept, so that a later successful save can delete it. If the header cannot be read,
// the path is still returned but not recorded.
std::string SavedCopy::Keep() {
    if (m_fd >= 0) {
        std::uint8_t head[kHeaderSize];
        if (ReadAt(m_fd, head, kHeaderSize, 0) == ssize_t(kHeaderSize)) {
            const std::lock_guard lock(g_keptMutex);
            g_kept.push_back({ReadHeader(head).id, m_path});
        }
        ::close(m_fd);
    }
    m_fd = -1;
    return std::exchange(m_path, {});
}

// Runs after a successful in-place save. It deletes every kept copy with this file's identity, so
// that a later run does not put older bytes back over newer ones. Does nothing when statx fails.
void DropKeptCopiesOf(int fd) {
    Identity id;
    if (!IdentityOf(fd, id))
        return;
    const std::lock_guard lock(g_keptMutex);
    std::erase_if(g_kept, [&](const KeptCopy& kept) {
        if (kept.id != id)
            return false;
        ::unlink(kept.path.c_str());
        return true;
    });
}

// errno is cleared before each call, so that LastError can tell a silent failure. A write of zero
// bytes returns EIO rather than looping forever. A size of 0 returns 0 without any call.
int WriteAllAt(int fd, const std::uint8_t* data, std::size_t size, off_t at,
               const FileCalls& calls) {
    std::size_t done = 0;
    while (done < size) {
        errno = 0;
        const ssize_t n = calls.writeAt(fd, data + done, size - done, at + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastError();
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Within each block, only the span from the first to the last differing byte is written; bytes
// beyond the file's current end count as differing. Example: old holds 100 bytes, and the file now
// has 60 with byte 10 changed. Then got=60, first=10, last=99, and 90 bytes are written at offset
// 10.
int RestoreBytes(int fd, const std::vector<std::uint8_t>& old, const FileCalls& calls) {
    std::vector<std::uint8_t> now(kBlock);
    for (std::size_t at = 0; at < old.size(); at += kBlock) {
        const std::size_t n = std::min(kBlock, old.size() - at);
        const ssize_t got = ReadAt(fd, now.data(), n, off_t(at));
        if (got < 0)
            return LastError();
        const auto differs = [&](std::size_t i) {
            return i >= std::size_t(got) || now[i] != old[at + i];
        };
        std::size_t first = 0;
        while (first < n && !differs(first))
            ++first;
        if (first == n)
            continue;
        // This loop ends because the byte at first differs.
        std::size_t last = n - 1;
        while (!differs(last))
            --last;
        if (const int error =
                WriteAllAt(fd, old.data() + at + first, last - first + 1, off_t(at + first), calls))
            return error;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return LastError();
    // Truncation happens only when the size differs; this trims a file that grew past the old
    // length.
    if (std::uint64_t(st.st_size) != old.size() && ::ftruncate(fd, off_t(old.size())) != 0)
        return LastError();
    return calls.syncFile(fd) == 0 ? 0 : LastError();
}

// Returns how many copies were put back. Every copy not Failed is deleted, including superseded
// ones.
int RestoreInterruptedSaves(const std::string& target) {
    namespace fs = std::filesystem;
    int restored = 0;
    std::vector<std::string> folders = {SavedCopyFolder()};
    // The temporary folder is searched too, because Make falls back to it.
    if (TemporaryFolder() != folders.front())
        folders.push_back(TemporaryFolder());
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        if (ec)
            continue;
        // Names are gathered before any restoring, so the unlinks below do not run during the
        // folder's iteration.
        std::vector<std::string> copies;
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const long pid = CopyOwner(name);
            if (pid != 0 && IsLeftByGoneWriter(it->path().string(), pid))
                copies.push_back(it->path().string());
        }
        for (const std::string& copy : copies) {
            const Restored outcome = RestoreOne(copy, target);
            if (outcome == Restored::Done)
                ++restored;
            if (outcome != Restored::Failed)
                ::unlink(copy.c_str());
        }
    }
    return restored;
}

} // namespace kpx
