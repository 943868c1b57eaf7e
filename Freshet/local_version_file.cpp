// The private local copy of the version file.
#include "Freshet/local_version_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kpx::freshet {

namespace {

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

} // namespace

LocalVersionFile::LocalVersionFile(std::string parent) : m_parent(std::move(parent)) {}

LocalVersionFile::~LocalVersionFile() {
    Remove();
    if (!m_folder.empty())
        ::rmdir(m_folder.c_str());
}

bool LocalVersionFile::Write(std::string_view bytes, std::string* reason) {
    if (m_folder.empty()) {
        std::string pattern = (m_parent.empty() ? DefaultParent() : m_parent) + "/freshet-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            *reason = pattern + ": " + std::strerror(errno);
            return false;
        }
        m_folder = pattern;
        m_path = m_folder + "/update.ini";
    }
    const int fd =
        ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *reason = m_path + ": " + std::strerror(errno);
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = m_path + ": " + std::strerror(errno);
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
