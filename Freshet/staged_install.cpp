// Staging and all-or-nothing replacement of the installed files.
#include "Freshet/staged_install.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "Freshet/replace_journal.h"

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

bool SyncFolder(const std::string& folder, const RenameCalls& calls) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const int rc = calls.fsync(dir);
    const int err = errno;
    ::close(dir);
    errno = err;
    return rc == 0;
}

bool WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Puts every old file back and removes every added one, from the last to the first; what was
// never touched, or is back already, is left as it is, so that this may be repeated after a kill.
bool UndoReplacement(const std::string& folder, const std::vector<JournalEntry>& entries,
                     const RenameCalls& calls) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::string dest = folder + it->name;
        struct stat st;
        if (!it->backup.empty()) {
            const std::string backup = folder + it->backup;
            if (lstat(backup.c_str(), &st) != 0)
                continue;
            if (calls.rename(backup.c_str(), dest.c_str()) != 0)
                return false;
            // A rename between two links of one file changes nothing: the old file never left.
            if (lstat(backup.c_str(), &st) == 0 && calls.unlink(backup.c_str()) != 0)
                return false;
        } else if (lstat(dest.c_str(), &st) == 0 && st.st_ino == it->inode &&
                   calls.unlink(dest.c_str()) != 0) {
            return false;
        }
    }
    return true;
}

bool DropBackups(const std::string& folder, const std::vector<JournalEntry>& entries,
                 const RenameCalls& calls) {
    bool ok = true;
    for (const JournalEntry& e : entries) {
        struct stat st;
        const std::string backup = folder + e.backup;
        if (!e.backup.empty() && lstat(backup.c_str(), &st) == 0 &&
            calls.unlink(backup.c_str()) != 0)
            ok = false;
    }
    return ok;
}

// Undoes or completes the replacement a dead run recorded in file; false leaves the journal.
bool FinishJournal(const std::string& folder, const std::string& file, const RenameCalls& calls) {
    const std::string path = folder + file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    std::string bytes;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (n < 0)
        return false;
    // A journal cut short was being written before the first change, so there is nothing to undo.
    if (const std::optional<ReplaceJournal> journal = ParseJournal(bytes)) {
        const bool done = journal->complete ? DropBackups(folder, journal->entries, calls)
                                            : UndoReplacement(folder, journal->entries, calls);
        if (!done || !SyncFolder(folder, calls))
            return false;
    }
    return calls.unlink(path.c_str()) == 0;
}

} // namespace

RenameCalls RenameCalls::System() {
    return {[](const char* from, const char* to) { return ::rename(from, to); },
            [](const char* from, const char* to) { return ::link(from, to); },
            [](const char* path) { return ::unlink(path); }, [](int fd) { return ::fsync(fd); }};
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
    // The entry's own bits: a link's would be those of a file outside the folder, and a set-uid
    // or set-gid bit is never handed on to a downloaded file.
    struct stat old;
    if (lstat((m_folder + staged.name).c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        fchmod(m_fd, old.st_mode & 0777) != 0) {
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
    if (m_files.empty())
        return true;
    auto fail = [&](const std::string& path) {
        m_error = errno;
        *reason = path + ": " + ErrnoText(m_error);
        return false;
    };
    std::vector<JournalEntry> entries;
    for (const Staged& staged : m_files) {
        JournalEntry e;
        e.name = staged.name;
        const std::string dest = m_folder + staged.name;
        struct stat st;
        if (lstat(dest.c_str(), &st) == 0) {
            const std::string backup = UniquePath(staged.name, "freshet-old", nullptr, 0);
            if (backup.empty())
                return fail(dest);
            e.backup = backup.substr(m_folder.size());
        } else if (errno != ENOENT) {
            return fail(dest);
        } else {
            if (lstat(staged.tempPath.c_str(), &st) != 0)
                return fail(staged.tempPath);
            e.inode = st.st_ino;
        }
        entries.push_back(std::move(e));
    }

    // The journal is on disk before anything changes, so that a kill from here on is undone.
    std::string journal;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        journal = m_folder + JournalFileName(getpid(), RandomTag());
        fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(m_folder);
    const bool written = WriteWhole(fd, EncodeJournal(entries)) && m_calls.fsync(fd) == 0;
    const int writeErr = errno;
    ::close(fd);
    errno = writeErr;
    if (!written || !SyncFolder(m_folder, m_calls)) {
        fail(journal);
        ::unlink(journal.c_str());
        return false;
    }

    auto undo = [&](const std::string& path) {
        fail(path);
        // Should the undoing fail as well, the journal stays for the next run to finish it.
        if (UndoReplacement(m_folder, entries, m_calls) && SyncFolder(m_folder, m_calls))
            m_calls.unlink(journal.c_str());
        return false;
    };
    // Keep every old file under a second name first, so that a later failure can put it back.
    for (const JournalEntry& e : entries) {
        if (e.backup.empty())
            continue;
        const std::string dest = m_folder + e.name, backup = m_folder + e.backup;
        // A file system without hard links: move the old file aside instead.
        if (m_calls.link(dest.c_str(), backup.c_str()) != 0 &&
            m_calls.rename(dest.c_str(), backup.c_str()) != 0)
            return undo(dest);
    }
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const std::string dest = m_folder + entries[i].name;
        if (m_calls.rename(m_files[i].tempPath.c_str(), dest.c_str()) != 0)
            return undo(dest);
    }
    if (!SyncFolder(m_folder, m_calls))
        return undo(m_folder);
    fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 || !WriteWhole(fd, JournalCompleteMark())) {
        if (fd >= 0)
            ::close(fd);
        return undo(journal);
    }
    // Once the mark is written the new set stands; should it not reach the disk, the backups stay
    // until a later run finds the journal.
    const bool marked = m_calls.fsync(fd) == 0;
    ::close(fd);
    m_files.clear();
    if (marked && DropBackups(m_folder, entries, m_calls) && m_calls.unlink(journal.c_str()) == 0)
        SyncFolder(m_folder, m_calls);
    return true;
}

std::vector<std::string> StagedInstall::SweepStale(const std::string& folder,
                                                   const RenameCalls& calls) {
    std::vector<std::string> swept;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return swept;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
        names.emplace_back(e->d_name);
    closedir(dir);
    // A journal first: until its replacement is undone or complete, the backups it names are the
    // only copies of the old files, whatever the folder holds beside them.
    std::set<long> unfinished;
    for (const std::string& file : names) {
        const std::optional<long> writer = JournalWriter(file);
        if (!writer)
            continue;
        struct stat st;
        if (ProcessAlive(*writer) || lstat((folder + file).c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode) || !FinishJournal(folder, file, calls)) {
            unfinished.insert(*writer);
            continue;
        }
        swept.push_back(file);
    }
    for (const std::string& file : names) {
        const std::optional<StagedName> staged = ParseStagedName(file);
        if (!staged || ProcessAlive(staged->pid) || unfinished.count(staged->pid) != 0)
            continue;
        const std::string path = folder + file;
        struct stat st;
        // A backup of a link is a link itself.
        if (lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            continue;
        const std::string dest = folder + staged->name;
        // Without a journal, a backup whose file is gone is the only old copy left by a commit
        // broken off midway.
        if (staged->backup && !Exists(dest)) {
            if (staged->name.size() < kNameChars && calls.rename(path.c_str(), dest.c_str()) == 0)
                swept.push_back(file);
            continue;
        }
        if (calls.unlink(path.c_str()) == 0)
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
