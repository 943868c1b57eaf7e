// Staging and all-or-nothing replacement of the installed files.
#include "Freshet/staged_install.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kpx::freshet {

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string RandomTag() {
    static std::mt19937_64 engine{std::random_device{}()};
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag;
    for (int i = 0; i < 8; ++i)
        tag += kChars[engine() % 36];
    return tag;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

constexpr std::size_t kNameChars = 200;
constexpr std::size_t kRandomChars = 8;

bool AllOf(std::string_view s, const char* set) {
    return !s.empty() && s.find_first_not_of(set) == std::string_view::npos;
}

// A staged file's parts: ".NAME.TAG-PID-RANDOM" with TAG "freshet" or "freshet-old".
struct StagedName {
    std::string name;
    bool backup = false;
    long pid = 0;
};

std::optional<StagedName> ParseStagedName(std::string_view file) {
    if (file.size() < 2 + kRandomChars || file[0] != '.')
        return std::nullopt;
    const std::string_view random = file.substr(file.size() - kRandomChars);
    if (!AllOf(random, "abcdefghijklmnopqrstuvwxyz0123456789") ||
        file[file.size() - kRandomChars - 1] != '-')
        return std::nullopt;
    std::string_view rest = file.substr(0, file.size() - kRandomChars - 1);
    const std::size_t dash = rest.rfind('-');
    if (dash == std::string_view::npos || !AllOf(rest.substr(dash + 1), "0123456789") ||
        rest.size() - dash > 10)
        return std::nullopt;
    StagedName out;
    out.pid = std::stol(std::string(rest.substr(dash + 1)));
    rest = rest.substr(0, dash);
    for (const auto& [tag, backup] : {std::pair{".freshet-old", true}, {".freshet", false}}) {
        const std::string_view t = tag;
        if (rest.size() > t.size() + 1 && rest.substr(rest.size() - t.size()) == t) {
            out.name = std::string(rest.substr(1, rest.size() - t.size() - 1));
            out.backup = backup;
            return out.pid > 0 ? std::optional(out) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool ProcessAlive(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

RenameCalls RenameCalls::System() {
    return {[](const char* from, const char* to) { return ::rename(from, to); },
            [](const char* from, const char* to) { return ::link(from, to); }};
}

StagedInstall::StagedInstall(std::string folder, std::string executableName, RenameCalls calls)
    : m_folder(std::move(folder)), m_executableName(std::move(executableName)),
      m_calls(std::move(calls)) {}

StagedInstall::~StagedInstall() {
    Discard();
}

std::string StagedInstall::UniquePath(const std::string& name, const char* tag, int* fd, int mode) {
    // Hidden, and short enough for any file name the list can hold.
    // The process number tells a later run whether the file's owner is gone.
    const std::string stem = m_folder + "." + name.substr(0, kNameChars) + "." + tag + "-" +
                             std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = stem + RandomTag();
        if (fd == nullptr) {
            if (!Exists(path))
                return path;
            continue;
        }
        *fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (*fd >= 0)
            return path;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

bool StagedInstall::Begin(const std::string& name, std::string* reason, bool digest) {
    CloseCurrent();
    const std::string dest = m_folder + name;
    struct stat st;
    if (lstat(dest.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        m_error = EISDIR;
        *reason = dest + ": " + ErrnoText(EISDIR);
        return false;
    }
    // open() applies the umask, so a new file gets the folder's usual bits.
    const int mode = name == m_executableName ? 0777 : 0666;
    int fd = -1;
    const std::string temp = UniquePath(name, "freshet", &fd, mode);
    if (temp.empty()) {
        m_error = errno;
        *reason = m_folder + ": " + ErrnoText(errno);
        return false;
    }
    m_fd = fd;
    m_written = 0;
    m_flushed = 0;
    m_sha = Sha256();
    m_digest = digest;
    m_files.push_back({name, temp});
    return true;
}

bool StagedInstall::Write(std::string_view bytes, std::string* reason) {
    if (m_fd < 0) {
        m_error = EBADF;
        *reason = ErrnoText(EBADF);
        return false;
    }
    if (m_digest)
        m_sha.Update(bytes);
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            *reason = m_files.back().tempPath + ": " + ErrnoText(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        m_written += n;
    }
    // Start writing back what has arrived, so that the flush before the rename finds little
    // left to wait for.
    constexpr std::int64_t kFlushStep = 4 << 20;
    if (m_written - m_flushed >= kFlushStep) {
        sync_file_range(m_fd, m_flushed, m_written - m_flushed, SYNC_FILE_RANGE_WRITE);
        m_flushed = m_written;
    }
    return true;
}

bool StagedInstall::Finish(Sha256Digest* digest, std::string* reason) {
    if (m_fd < 0) {
        m_error = EBADF;
        *reason = ErrnoText(EBADF);
        return false;
    }
    const Staged& staged = m_files.back();
    struct stat old;
    if (stat((m_folder + staged.name).c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        fchmod(m_fd, old.st_mode & 07777) != 0) {
        m_error = errno;
        *reason = staged.tempPath + ": " + ErrnoText(errno);
        return false;
    }
    if (fsync(m_fd) != 0) {
        m_error = errno;
        *reason = staged.tempPath + ": " + ErrnoText(errno);
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        m_error = errno;
        *reason = staged.tempPath + ": " + ErrnoText(errno);
        return false;
    }
    *digest = m_digest ? m_sha.Final() : Sha256Digest{};
    return true;
}

void StagedInstall::CloseCurrent() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool StagedInstall::Commit(std::string* reason) {
    CloseCurrent();
    struct Step {
        std::string dest;
        std::string backup; // the old file under a second name; empty when there was none
        bool replaced = false;
    };
    std::vector<Step> steps;
    auto restore = [&] {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if (!it->backup.empty()) {
                if (it->replaced || !Exists(it->dest))
                    m_calls.rename(it->backup.c_str(), it->dest.c_str());
                else
                    ::unlink(it->backup.c_str());
            } else if (it->replaced) {
                ::unlink(it->dest.c_str());
            }
        }
    };

    // Keep every old file under a second name first, so that a later failure can put it back.
    for (const Staged& staged : m_files) {
        Step step;
        step.dest = m_folder + staged.name;
        if (Exists(step.dest)) {
            step.backup = UniquePath(staged.name, "freshet-old", nullptr, 0);
            int rc =
                step.backup.empty() ? -1 : m_calls.link(step.dest.c_str(), step.backup.c_str());
            if (rc != 0 && !step.backup.empty()) {
                // A file system without hard links: move the old file aside instead.
                rc = m_calls.rename(step.dest.c_str(), step.backup.c_str());
            }
            if (rc != 0) {
                m_error = errno;
                *reason = step.dest + ": " + ErrnoText(errno);
                restore();
                return false;
            }
        }
        steps.push_back(std::move(step));
    }
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (m_calls.rename(m_files[i].tempPath.c_str(), steps[i].dest.c_str()) != 0) {
            m_error = errno;
            *reason = steps[i].dest + ": " + ErrnoText(errno);
            restore();
            return false;
        }
        steps[i].replaced = true;
    }
    for (const Step& step : steps) {
        if (!step.backup.empty())
            ::unlink(step.backup.c_str());
    }
    m_files.clear();
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

std::vector<std::string> StagedInstall::SweepStale(const std::string& folder) {
    std::vector<std::string> swept;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return swept;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
        names.emplace_back(e->d_name);
    closedir(dir);
    for (const std::string& file : names) {
        const std::optional<StagedName> staged = ParseStagedName(file);
        if (!staged || ProcessAlive(staged->pid))
            continue;
        const std::string path = folder + file;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const std::string dest = folder + staged->name;
        // A backup whose file is gone is the only old copy left by a commit broken off midway.
        if (staged->backup && !Exists(dest)) {
            if (staged->name.size() < kNameChars && ::rename(path.c_str(), dest.c_str()) == 0)
                swept.push_back(file);
            continue;
        }
        if (::unlink(path.c_str()) == 0)
            swept.push_back(file);
    }
    return swept;
}

void StagedInstall::Discard() {
    CloseCurrent();
    for (const Staged& staged : m_files)
        ::unlink(staged.tempPath.c_str());
    m_files.clear();
}

} // namespace kpx::freshet
