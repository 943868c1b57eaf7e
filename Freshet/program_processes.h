// Finding, ending and starting the installed program's processes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kpx::freshet {

struct CloseOutcome {
    enum Kind { Closed, SignalRefused, StillRunning } kind = Closed;
    int error = 0; // errno when a signal was refused
};

class ProgramControl {
public:
    virtual ~ProgramControl() = default;
    // The processes of this user that run exactly this program file (full path).
    virtual std::vector<int> FindRunning(const std::string& programPath) = 0;
    // Asks the process to end, then ends it; one that has already ended counts as closed.
    virtual CloseOutcome Close(int pid, const std::string& programPath) = 0;
    // Closes the processes in turn, stopping at the first that stays, and gives done the outcome.
    // Here at once through Close; a program with a window waits off its UI thread and calls
    // done later on it.
    virtual void CloseAll(std::vector<int> pids, const std::string& programPath,
                          std::function<void(CloseOutcome)> done);
    // Starts the program by its full path, without a shell, in workFolder; empty or the reason
    // (in Chinese).
    virtual std::string Launch(const std::string& programPath, const std::string& workFolder) = 0;
};

// On /proc and signals: a process counts when it belongs to the real user of this one and its
// /proc/PID/exe (also as "... (deleted)") is the program's path. SIGTERM, termWaitMs to end,
// then SIGKILL and killWaitMs. The launched program is detached from this process.
class PosixProgramControl : public ProgramControl {
public:
    explicit PosixProgramControl(int termWaitMs = 3000, int killWaitMs = 2000,
                                 std::string procRoot = "/proc");

    std::vector<int> FindRunning(const std::string& programPath) override;
    CloseOutcome Close(int pid, const std::string& programPath) override;
    std::string Launch(const std::string& programPath, const std::string& workFolder) override;

private:
    bool RunsProgram(int pid, const std::string& canonicalPath) const;

    int m_termWaitMs;
    int m_killWaitMs;
    std::string m_procRoot;
};

// The path a process's exe link names for a file: its folder resolved through symbolic links,
// then the file name. Empty when the folder cannot be resolved.
std::string CanonicalProgramPath(const std::string& programPath);

} // namespace kpx::freshet
