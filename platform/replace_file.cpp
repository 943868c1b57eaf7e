// Replacing a file through a temporary beside it, or in place where the folder refuses that.
#include "platform/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

namespace {

// errno of a failed call; a call that failed without saying why still failed.
int LastError() {
    return errno != 0 ? errno : EIO;
}

// Every byte at its offset: 0, or the error.
int WriteAll(int fd, std::span<const std::uint8_t> bytes, const FileCalls& calls) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n = calls.writeAt(fd, bytes.data() + done, bytes.size() - done, off_t(done));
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

// Permission refusals of the folder; other failures (a full disk) would fail in place too,
// and there they would spoil the file.
bool FolderRefused(int error) {
    return error == EACCES || error == EPERM;
}

// Into the existing file. Its length is set only once all the new content is in it, so a
// write that fails midway leaves no shortened file behind.
int WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes,
                 const FileCalls& calls) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = LastError();
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    if (error == 0)
        error = WriteAll(fd, bytes, calls);
    if (error == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        error = LastError();
    if (error == 0 && ::fsync(fd) != 0)
        error = LastError();
    if (::close(fd) != 0 && error == 0)
        error = LastError();
    return error;
}

int Replace(const std::string& path, std::span<const std::uint8_t> bytes, const FileCalls& calls) {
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

    // A new file beside the target, renamed over it, so that a failed save never leaves a
    // cut file.
    std::string temp = target + ".XXXXXX";
    errno = 0;
    const int fd = calls.makeTemp(temp.data());
    if (fd < 0) {
        const int error = LastError();
        return regular && FolderRefused(error) ? WriteInPlace(target, bytes, calls) : error;
    }
    int error = WriteAll(fd, bytes, calls);
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = LastError();
    if (error == 0 && ::fsync(fd) != 0)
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
    return regular && FolderRefused(error) ? WriteInPlace(target, bytes, calls) : error;
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         const FileCalls& calls, int* error) {
    const int result = Replace(path, bytes, calls);
    if (error)
        *error = result;
    return result == 0;
}

} // namespace kpx
