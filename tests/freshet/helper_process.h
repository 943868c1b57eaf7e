// A running copy of the test helper program, ended and reaped with the object.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kpx::freshet::test {

// The helper run from path in a mode (see test_helper.cpp); ready is the file it makes once set up.
class Helper {
public:
    Helper(const std::filesystem::path& path, const char* mode,
           const std::filesystem::path& ready) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            env.emplace_back(*e);
        env.push_back(std::string("FRESHET_HELPER_MODE=") + mode);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string p = path.string();
        std::string r = ready.string();
        char* argv[] = {p.data(), r.data(), nullptr};
        if (posix_spawn(&m_pid, p.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_pid > 0 && !std::filesystem::exists(ready) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~Helper() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Reap();
        }
    }
    int Pid() const { return m_pid; }
    // The exit status once it has ended; -1 while it runs.
    int Reap() {
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid) {
            m_pid = -1;
            return status;
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
};

} // namespace kpx::freshet::test
