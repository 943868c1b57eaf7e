// Replacing a file through a temporary beside it, or in place where the folder refuses that.
#include "platform/replace_file.h"

#include "platform/saved_copy.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kpx {

int FileCalls::DefaultMakeTemp(char* pattern) {
    return ::mkstemp(pattern);
}

ssize_t FileCalls::DefaultWriteAt(int fd, const void* data, std::size_t n, off_t offset) {
    return ::pwrite(fd, data, n, offset);
}

int FileCalls::DefaultRename(const char* from, const char* to) {
    return std::rename(from, to);
}

int FileCalls::DefaultSync(int fd) {
    return ::fsync(fd);
}

namespace {

// errno of a failed call; a call that failed without saying why still failed.
int LastError() {
    return errno != 0 ? errno : EIO;
}

// Every byte from the start: 0, or the error.
int WriteAll(int fd, std::span<const std::uint8_t> bytes, const FileCalls& calls) {
    return WriteAllAt(fd, bytes.data(), bytes.size(), 0, calls);
}

// Permission refusals of the folder; other failures (a full disk) would fail in place too,
// and there they would spoil the file.
bool FolderRefused(int error) {
    return error == EACCES || error == EPERM;
}

// The file's bytes as they are now, read through fd.
int ReadWhole(int fd, const struct stat& st, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastError();
        if (n == 0)
            break; // cut meanwhile: what is there is what there was
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return 0;
}

// Into the existing file, its previous bytes kept outside the folder first. A failure puts
// them back; a kill leaves them to the next run. Its length is set only once all the new
// content is in it.
int WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes,
                 const FileCalls& calls, std::string* keptCopy) {
    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    struct stat st {};
    int error = 0;
    std::vector<std::uint8_t> old;
    if (::fstat(fd, &st) != 0)
        error = LastError();
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else
        error = ReadWhole(fd, st, old);
    SavedCopy copy;
    if (error == 0)
        error = copy.Make(target, fd, old, calls);
    if (error != 0) {
        // Nothing of the file was touched.
        ::close(fd);
        return error;
    }
    error = WriteAll(fd, bytes, calls);
    if (error == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        error = LastError();
    if (error == 0 && calls.syncFile(fd) != 0)
        error = LastError();
    if (error != 0) {
        if (RestoreBytes(fd, old, calls) == 0) {
            copy.Drop();
        } else if (keptCopy != nullptr) {
            *keptCopy = copy.Keep();
        } else {
            copy.Keep();
        }
        ::close(fd);
        return error;
    }
    DropKeptCopiesOf(fd);
    if (::close(fd) != 0)
        error = LastError();
    copy.Drop();
    return error;
}

int Replace(const std::string& path, std::span<const std::uint8_t> bytes, const FileCalls& calls,
            std::string* keptCopy) {
    // A link is written through, not replaced by a plain file.
    std::error_code ec;
    std::string target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (ec)
            return ec.value();
        target = resolved.string();
    }
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    mode_t mode;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        // Reading the mask means setting it; no other thread of the program creates files.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool regular = exists && S_ISREG(existing.st_mode);

    // What an earlier, killed save of this file left: its previous bytes go back first.
    if (regular)
        RestoreInterruptedSaves(target);
    RemoveStaleTemporaries(target);

    // A new file beside the target, renamed over it, so that a failed save never leaves a
    // cut file. Its name carries our process and its lock says it is in use.
    std::string temp = TemporaryPattern(target, long(::getpid()));
    errno = 0;
    const int fd = calls.makeTemp(temp.data());
    if (fd < 0) {
        const int error = LastError();
        return regular && FolderRefused(error) ? WriteInPlace(target, bytes, calls, keptCopy)
                                               : error;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    int error = WriteAll(fd, bytes, calls);
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = LastError();
    if (error == 0 && calls.syncFile(fd) != 0)
        error = LastError();
    if (::close(fd) != 0 && error == 0)
        error = LastError();
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    errno = 0;
    if (calls.renameOver(temp.c_str(), target.c_str()) == 0)
        return 0;
    error = LastError();
    ::unlink(temp.c_str());
    // A folder that lets files be made but not replaced (sticky, another owner's file).
    return regular && FolderRefused(error) ? WriteInPlace(target, bytes, calls, keptCopy) : error;
}

constexpr char kTempMark[] = ".kpx-";

// The process id in name when name is base + ".kpx-<pid>.XXXXXX" (six letters or digits, as
// mkstemp makes them); 0 otherwise.
long TemporaryOwner(const std::string& name, const std::string& base) {
    const std::string head = base + kTempMark;
    if (name.size() <= head.size() + 7 || name.compare(0, head.size(), head) != 0)
        return 0;
    std::size_t at = head.size();
    long pid = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < 100000000)
        pid = pid * 10 + (name[at++] - '0');
    if (pid <= 0 || at >= name.size() || name[at] != '.' || name.size() - at - 1 != 6)
        return 0;
    for (std::size_t i = at + 1; i < name.size(); ++i) {
        const char c = name[i];
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum)
            return 0;
    }
    return pid;
}

// The system's boot, in seconds since 1970; 0 when unknown.
long long BootTime() {
    std::ifstream stat("/proc/stat");
    std::string key;
    long long value = 0;
    while (stat >> key) {
        if (key == "btime" && stat >> value)
            return value;
        stat.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

// The process with this id cannot have written a file last changed at modified: it has ended,
// is a zombie not yet reaped, or started after that (the id was given again).
bool ProcessGoneSince(long pid, time_t modified) {
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return false;
    // The name in parentheses may hold blanks; the fields after it are the state and numbers.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(line.substr(close + 1));
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X")
        return true;
    std::string skip;
    for (int i = 0; i < 18 && fields >> skip;) // fields 4 to 21
        ++i;
    unsigned long long startTicks = 0;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    const long long boot = BootTime();
    if (!(fields >> startTicks) || ticks <= 0 || boot == 0)
        return false;
    const long long started = boot + static_cast<long long>(startTicks / ticks);
    // A second of slack for the clocks' rounding.
    return started > static_cast<long long>(modified) + 1;
}

} // namespace

// Ours, left by a process that has gone, and not locked by a writer elsewhere (a shared
// folder seen from another machine, where the process id says nothing).
bool IsLeftByGoneWriter(const std::string& path, long pid) {
    if (pid == long(::getpid()))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                 ProcessGoneSince(pid, st.st_mtime) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return stale;
}

std::string TemporaryPattern(const std::string& path, long pid) {
    return path + kTempMark + std::to_string(pid) + ".XXXXXX";
}

int RemoveFilesOfGoneWriters(const std::string& path, WriterOfFile writer) {
    namespace fs = std::filesystem;
    if (path.empty())
        return 0;
    const fs::path target(path);
    const std::string base = target.filename().string();
    if (base.empty())
        return 0;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return 0;
    int removed = 0;
    // Stepped without exceptions: a folder that fails midway just ends the search.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const long pid = writer(it->path().filename().string(), base);
        if (pid == 0)
            continue;
        const std::string file = it->path().string();
        if (IsLeftByGoneWriter(file, pid) && ::unlink(file.c_str()) == 0)
            ++removed;
    }
    return removed;
}

int RemoveStaleTemporaries(const std::string& path) {
    return RemoveFilesOfGoneWriters(path, TemporaryOwner);
}

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         const FileCalls& calls, int* error, std::string* keptCopy) {
    if (keptCopy != nullptr)
        keptCopy->clear();
    const int result = Replace(path, bytes, calls, keptCopy);
    if (error)
        *error = result;
    return result == 0;
}

std::string KeptCopyNote(const std::string& keptCopy) {
    if (keptCopy.empty())
        return {};
    return "\n原文件未能复原，它原来的内容保存在“" + keptCopy + "”。";
}

} // namespace kpx
