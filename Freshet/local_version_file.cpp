// The private local copy of the version file.
#include "Freshet/local_version_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Freshet/error_text.h"

namespace kpx::freshet {

namespace {

// The first of XDG_RUNTIME_DIR and TMPDIR that is an absolute path to an existing folder this
// process may write into is used; an unset, relative or unwritable value is passed over, and /tmp
// is the last resort.
std::string DefaultParent() {
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(var);
        struct stat st;
        if (value != nullptr && value[0] == '/' && stat(value, &st) == 0 && S_ISDIR(st.st_mode) &&
            access(value, W_OK) == 0)
            return value;
    }
    return "/tmp";
}

constexpr char kFolderPrefix[] = "freshet-";
constexpr char kFileName[] = "update.ini";

// "freshet-PID-XXXXXX": the process that made it, when the name is one of ours.
long OwnerOf(const std::string& name) {
    // A name like "freshet-4321-Ab12Cd" passes: the prefix is eight characters and the last seven
    // are the dash plus the six characters mkdtemp filled in. The digits between them are the
    // owner, at most nine so stol cannot overflow.
    const std::size_t prefix = sizeof kFolderPrefix - 1;
    if (name.compare(0, prefix, kFolderPrefix) != 0 || name.size() < prefix + 8)
        return 0;
    const std::size_t dash = name.size() - 7;
    if (name[dash] != '-')
        return 0;
    const std::string digits = name.substr(prefix, dash - prefix);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stol(digits);
}

} // namespace

std::string LocalVersionFile::ParentFolder() const {
    return m_parent.empty() ? DefaultParent() : m_parent;
}

int LocalVersionFile::SweepStale() const {
    const std::string parent = ParentFolder();
    DIR* dir = opendir(parent.c_str());
    if (dir == nullptr)
        return 0;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
        names.emplace_back(e->d_name);
    closedir(dir);
    int swept = 0;
    for (const std::string& name : names) {
        const long pid = OwnerOf(name);
        // A process that still exists is skipped, also when the test fails with EPERM because it
        // belongs to someone else; only a number with no process behind it marks a leftover, and
        // this run's own folder is never touched.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
            continue;
        const std::string folder = parent + "/" + name;
        struct stat st;
        // lstat keeps a symbolic link from being followed, and only a real folder owned by this
        // user is emptied.
        if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
            continue;
        ::unlink((folder + "/" + kFileName).c_str());
        // Only a folder that actually goes away is counted; one still holding other files stays.
        if (::rmdir(folder.c_str()) == 0)
            ++swept;
    }
    return swept;
}

LocalVersionFile::LocalVersionFile(std::string parent) : m_parent(std::move(parent)) {}

LocalVersionFile::~LocalVersionFile() {
    Remove();
    if (!m_folder.empty())
        ::rmdir(m_folder.c_str());
}

bool LocalVersionFile::Write(std::string_view bytes, std::string* reason) {
    // The folder is made once per object; later writes reuse it and rewrite the same file.
    if (m_folder.empty()) {
        // The process number lets a later run remove what a killed one left.
        std::string pattern =
            ParentFolder() + "/" + kFolderPrefix + std::to_string(getpid()) + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            *reason = pattern + ": " + SystemErrorText(errno);
            return false;
        }
        m_folder = pattern;
        m_path = m_folder + "/" + kFileName;
    }
    const int fd =
        ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *reason = m_path + ": " + SystemErrorText(errno);
        return false;
    }
    // write may take only part of the bytes or be interrupted, so the loop goes on until all are
    // written; on a real failure the partial file is deleted but the folder is kept.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = m_path + ": " + SystemErrorText(errno);
            ::close(fd);
            Remove();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool LocalVersionFile::Read(std::string* bytes) const {
    if (m_path.empty())
        return false;
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bytes->clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes->append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

void LocalVersionFile::Remove() {
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

} // namespace kpx::freshet
