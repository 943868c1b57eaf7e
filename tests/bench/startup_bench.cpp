// Start-up: from the process start to the first full paint of the main window with the sample
// open, against a bare Qt program showing a main window with a table view of the same size.
// Both run offscreen on one 1600 x 1200 screen in a fresh home, ended by the start-up probe.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/bench/bench_pairs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("kpx_startup_bench_" + std::to_string(getpid()));
        fs::create_directories(d / "home");
        std::ofstream(d / "screen.json") << R"({"screens": [{"name": "s", "x": 0, "y": 0, )"
                                            R"("width": 1600, "height": 1200, "logicalDpi": 96, )"
                                            R"("logicalBaseDpi": 96}]})";
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Scratch(), ec);
        });
        return d;
    }();
    return dir;
}

std::vector<std::string> Environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        for (const char* drop : {"QT_QPA_PLATFORM=", "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",
                                 "KPX_STARTUP_PROBE=", "DISPLAY=", "WAYLAND_DISPLAY="}) {
            if (entry.rfind(drop, 0) == 0) {
                goto skip;
            }
        }
        env.push_back(entry);
    skip:;
    }
    const std::string home = (Scratch() / "home").string();
    env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + (Scratch() / "screen.json").string());
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    env.push_back("KPX_STARTUP_PROBE=1");
    return env;
}

// Seconds from the spawn to the probe's line; negative when the program did not paint.
double TimeToFirstPaint(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    static const std::vector<std::string> env = Environment();
    std::vector<char*> envp;
    for (const std::string& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    std::string out;
    char buf[256];
    ssize_t n = 0;
    while (out.find("painted\n") == std::string::npos &&
           (n = read(pipeFds[0], buf, sizeof buf)) > 0) {
        out.append(buf, static_cast<std::size_t>(n));
    }
    const auto end = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out.find("painted\n") == std::string::npos) {
        return -1;
    }
    return std::chrono::duration<double>(end - start).count();
}

void RunStartup(benchmark::State& state, const std::vector<std::string>& argv) {
    // One start before timing: the file cache and the font cache are warm for every run, and
    // the desktop tools a first start runs in the background have finished.
    if (TimeToFirstPaint(argv) < 0) {
        state.SkipWithError("the program did not paint");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (auto _ : state) {
        const double seconds = TimeToFirstPaint(argv);
        if (seconds < 0) {
            state.SkipWithError("the program did not paint");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_KpxStartupToFirstPaint(benchmark::State& state) {
    RunStartup(state, {KPX_PATH, KPX_SAMPLE});
}

void BM_BareQtTableWindowToFirstPaint(benchmark::State& state) {
    RunStartup(state, {STARTUP_PEER_PATH});
}

BENCHMARK(BM_KpxStartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareQtTableWindowToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

KPX_BENCH_PAIR("start-up to the first full paint",
               "BM_KpxStartupToFirstPaint/iterations:5/manual_time",
               "BM_BareQtTableWindowToFirstPaint/iterations:5/manual_time");

} // namespace
