// The installed program's processes through /proc, pidfds and signals; starting it detached.
#include "Freshet/program_processes.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Freshet/error_text.h"

namespace kpx::freshet {

namespace {

constexpr char kDeletedSuffix[] = " (deleted)";

// Without the system call number in the headers this fails with ENOSYS, and callers fall back to
// kill and to looking in /proc.
int PidfdOpen(int pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

int PidfdSignal(int pidfd, int sig) {
#ifdef SYS_pidfd_send_signal
    return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
#else
    (void)pidfd;
    (void)sig;
    errno = ENOSYS;
    return -1;
#endif
}

// A process that has exited but is not yet reaped by its parent has ended for us too.
bool Ended(const std::string& procRoot, int pid) {
    // ESRCH means there is no such process; other failures, such as EPERM, fall through to the
    // stat check.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    const std::string statPath = procRoot + "/" + std::to_string(pid) + "/stat";
    const int fd = ::open(statPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return true;
    buf[n] = 0;
    // The state follows the last ')' because the command name in parentheses may itself hold
    // spaces and brackets; Z is a zombie and X a dead process.
    const char* paren = std::strrchr(buf, ')');
    return paren != nullptr && paren[1] == ' ' && (paren[2] == 'Z' || paren[2] == 'X');
}

// Waits for the end of a process through its pidfd (or by looking, without one).
bool WaitEnd(int pidfd, const std::string& procRoot, int pid, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Each round polls for the time still left, never negative, so an interrupted poll
            // resumes against the same deadline; the pidfd turns readable when the process exits.
            const int r = poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (r > 0)
                return true;
            if (r < 0 && errno == EINTR)
                continue;
            // On timeout or another poll error, the /proc check has the last word.
            return Ended(procRoot, pid);
        }
        if (Ended(procRoot, pid))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

void ProgramControl::CloseAll(std::vector<int> pids, const std::string& programPath,
                              std::function<void(CloseOutcome)> done) {
    // The outcome starts as Closed, so an empty list reports success.
    CloseOutcome outcome;
    for (const int pid : pids) {
        outcome = Close(pid, programPath);
        if (outcome.kind != CloseOutcome::Closed)
            break;
    }
    done(outcome);
}

std::string CanonicalProgramPath(const std::string& programPath) {
    const std::size_t slash = programPath.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A file right under the root keeps "/" as its folder; only the folder goes through realpath,
    // so a symbolic link at the file itself is not followed, and "/opt/../usr/bin/app" becomes
    // "/usr/bin/app".
    const std::string folder = programPath.substr(0, slash == 0 ? 1 : slash);
    char* resolved = realpath(folder.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string path = resolved;
    std::free(resolved);
    // Only the root ends in a slash after realpath, so "/app" stays "/app" rather than "//app".
    if (path.back() != '/')
        path += '/';
    return path + programPath.substr(slash + 1);
}

PosixProgramControl::PosixProgramControl(int termWaitMs, int killWaitMs, std::string procRoot)
    : m_termWaitMs(termWaitMs), m_killWaitMs(killWaitMs), m_procRoot(std::move(procRoot)) {}

bool PosixProgramControl::RunsProgram(int pid, const std::string& canonicalPath) const {
    const std::string dir = m_procRoot + "/" + std::to_string(pid);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || st.st_uid != getuid())
        return false;
    // readlink adds no terminating zero, so its returned length sets the string; the buffer leaves
    // room for the suffix after a full path.
    char target[PATH_MAX + sizeof kDeletedSuffix];
    const ssize_t n = ::readlink((dir + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0)
        return false;
    std::string exe(target, static_cast<std::size_t>(n));
    const std::size_t suffix = sizeof kDeletedSuffix - 1;
    // The suffix is stripped only after an exact match fails, so a program whose own path ends in
    // " (deleted)" still matches, and a replaced file shown as "/usr/bin/app (deleted)" counts as
    // /usr/bin/app.
    if (exe != canonicalPath && exe.size() > suffix &&
        exe.compare(exe.size() - suffix, suffix, kDeletedSuffix) == 0)
        exe.resize(exe.size() - suffix);
    return exe == canonicalPath;
}

std::vector<int> PosixProgramControl::FindRunning(const std::string& programPath) {
    std::vector<int> pids;
    const std::string canonical = CanonicalProgramPath(programPath);
    if (canonical.empty())
        return pids;
    DIR* dir = opendir(m_procRoot.c_str());
    if (dir == nullptr)
        return pids;
    const int self = getpid();
    while (const dirent* e = readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        // Only names that are wholly a positive number within int are processes; this process
        // itself is never listed, nor is one that has already ended but is not yet reaped.
        if (end == e->d_name || *end != 0 || pid <= 0 || pid == self || pid > INT_MAX)
            continue;
        if (RunsProgram(static_cast<int>(pid), canonical) &&
            !Ended(m_procRoot, static_cast<int>(pid)))
            pids.push_back(static_cast<int>(pid));
    }
    closedir(dir);
    return pids;
}

CloseOutcome PosixProgramControl::Close(int pid, const std::string& programPath) {
    CloseOutcome out;
    // Hold the process by a pidfd and look again, so that a number reused meanwhile by another
    // program is never signalled.
    const int pidfd = PidfdOpen(pid);
    // ESRCH here means the process is gone, which counts as closed; other failures, such as a
    // missing pidfd call, go on with plain kill.
    if (pidfd < 0 && errno == ESRCH)
        return out;
    const std::string canonical = CanonicalProgramPath(programPath);
    if (!RunsProgram(pid, canonical) || Ended(m_procRoot, pid)) {
        if (pidfd >= 0)
            ::close(pidfd);
        return out;
    }
    auto signal = [&](int sig) {
        if (pidfd >= 0)
            return PidfdSignal(pidfd, sig);
        return ::kill(pid, sig);
    };
    // A process that vanished before the signal counts as closed, like one that ended in time.
    if (signal(SIGTERM) != 0) {
        if (errno != ESRCH) {
            out.kind = CloseOutcome::SignalRefused;
            out.error = errno;
        }
    } else if (!WaitEnd(pidfd, m_procRoot, pid, m_termWaitMs)) {
        // SIGKILL follows when SIGTERM is not obeyed within termWaitMs; ESRCH from it still leads
        // to the wait, which then ends at once.
        if (signal(SIGKILL) != 0 && errno != ESRCH) {
            out.kind = CloseOutcome::SignalRefused;
            out.error = errno;
        } else if (!WaitEnd(pidfd, m_procRoot, pid, m_killWaitMs)) {
            out.kind = CloseOutcome::StillRunning;
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return out;
}

std::string PosixProgramControl::Launch(const std::string& programPath,
                                        const std::string& workFolder) {
    // The grandchild runs the program, so it is never left as this process's zombie; its exec
    // failure comes back through a pipe that closes on success.
    int pipeFds[2];
    // O_CLOEXEC closes the write end in the grandchild on a successful exec, so the parent's read
    // finds the pipe empty; a failure sends the errno instead.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return SystemErrorText(errno);
    const pid_t child = fork();
    if (child < 0) {
        const int err = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return SystemErrorText(err);
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        // setsid puts the child, and so the program, in a new session, apart from this process's
        // terminal and process group.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            int err = 0;
            if (chdir(workFolder.c_str()) != 0) {
                err = errno;
            } else {
                char* const argv[] = {const_cast<char*>(programPath.c_str()), nullptr};
                execv(programPath.c_str(), argv);
                err = errno;
            }
            (void)!::write(pipeFds[1], &err, sizeof err);
            _exit(127);
        }
        if (grandchild < 0) {
            const int err = errno;
            (void)!::write(pipeFds[1], &err, sizeof err);
        }
        // The child exits at once so that waitpid below returns quickly, and nothing here waits on
        // the grandchild.
        _exit(0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    // This blocks until the grandchild has exec'd, or has written its error and exited; only a
    // full int read means failure.
    do {
        n = ::read(pipeFds[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    return n == static_cast<ssize_t>(sizeof err) ? SystemErrorText(err) : std::string();
}

} // namespace kpx::freshet
