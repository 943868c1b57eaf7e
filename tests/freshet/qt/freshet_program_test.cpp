// The updater program itself, started as the analysis program starts it.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/freshet/folder_snapshot.h"
#include "tests/freshet/test_http_server.h"

extern char** environ;

namespace kpx::freshet {
namespace {

using test::TempFolder;
using test::TestHttpServer;

// A run of the program with the signals at their defaults, whatever this test process ignores.
class ProgramRun {
public:
    // settings: "NAME=value" entries that take the place of this process's own.
    ProgramRun(std::vector<std::string> args, const std::vector<std::string>& settings) {
        std::vector<std::string> env = settings;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(settings.begin(), settings.end(),
                             [&](const std::string& s) { return s.rfind(name, 0) == 0; }))
                env.push_back(entry);
        }
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            // Only calls safe after a fork of a process with threads.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            for (const int sig : {SIGXFSZ, SIGTERM})
                signal(sig, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    ~ProgramRun() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t Pid() const { return m_pid; }
    // Sends sig while the program runs; false once it has ended.
    bool Signal(int sig) const { return m_pid > 0 && ::kill(m_pid, sig) == 0; }
    // The exit status once the program has ended within ms; -1 while it still runs.
    int WaitEnd(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }

private:
    pid_t m_pid = -1;
};

TEST(FreshetProgram, AFileSizeLimitSignalDoesNotEndIt) {
    // The program does not trust the test certificate, so its check fails at the handshake and
    // the dialog stays open.
    TestHttpServer server{test::TestIdentity()};
    ASSERT_TRUE(server.Running());
    TempFolder install("freshet-program-install");
    TempFolder runtime("freshet-program-runtime");
    ProgramRun run(
        {FRESHET_PROGRAM, "KPX", "14.070700", server.Url("/download/update.txt"), install.Slash()},
        {"XDG_RUNTIME_DIR=" + runtime.Path().string(), "QT_QPA_PLATFORM=offscreen"});
    ASSERT_GT(run.Pid(), 0);
    // A connection means the program is up and checking.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.FailedHandshakes() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(server.FailedHandshakes(), 1) << "ended early: " << run.WaitEnd(0);

    // The signal of a write past a file-size limit is ignored; the write fails with EFBIG instead.
    ASSERT_TRUE(run.Signal(SIGXFSZ));
    const int ended = run.WaitEnd(500);
    ASSERT_EQ(ended, -1) << (WIFSIGNALED(ended) ? strsignal(WTERMSIG(ended)) : "exited");
    ASSERT_TRUE(run.Signal(SIGTERM));
    const int status = run.WaitEnd(10000);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_empty(install.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(runtime.Path()));
}

} // namespace
} // namespace kpx::freshet
