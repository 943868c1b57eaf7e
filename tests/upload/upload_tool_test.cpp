// kpx_upload as a process: the same session without a window, its texts on stdout.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/upload/station_server.h"
#include "tests/upload/upload_fixtures.h"

// The spawned tool gets the test's own environment.
extern char** environ;

namespace kpx {
namespace {

#ifdef KPX_UPLOAD_PATH

// exitCode stays -1 when the pipe or the spawn fails, or when the process ends by a signal rather
// than by exiting; out holds everything the tool wrote to stdout.
struct Ran {
    int exitCode = -1;
    std::string out;
};

// Runs the tool with its output captured; killed should it outlast the bound.
Ran RunTool(const std::vector<std::string>& args) {
    // If no pipe can be made, a default Ran comes back: exitCode -1 and no output.
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's write end becomes the child's stdout; the read end is closed in the child so only
    // the parent holds it.
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    // argv[0] is the tool's own path; the char pointers point into all, so all must stay alive
    // until posix_spawn returns.
    std::vector<std::string> all = {KPX_UPLOAD_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KPX_UPLOAD_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFd[1]);
    Ran ran;
    if (spawned != 0) {
        ::close(pipeFd[0]);
        return ran;
    }
    // Each poll waits at most 200 ms, so the deadline is checked even while the tool prints
    // nothing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    for (;;) {
        pollfd p{pipeFd[0], POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            const ssize_t n = ::read(pipeFd[0], buffer, sizeof buffer);
            // Zero means end of output; a read error also ends the capture.
            if (n <= 0)
                break;
            ran.out.append(buffer, static_cast<std::size_t>(n));
        }
        // Past the deadline the tool is killed; waitpid below then reaps it and exitCode comes out
        // -1.
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only a normal exit gives a status; a signal-killed tool reports -1.
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Starts the tool with its output thrown away; its pid, or 0.
pid_t StartTool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {KPX_UPLOAD_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout goes to /dev/null so nothing has to read it; stderr stays the test's own.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KPX_UPLOAD_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Callers treat 0 as a failed start, hence ASSERT_GT(pid, 0) in the tests.
    return spawned == 0 ? pid : 0;
}

// The host as given, or with blanks around it as a pasted or quoted argument may have.
TEST(UploadTool, UploadsAFileAndPrintsTheStatusTexts) {
    // A leading space, and a tab with a trailing space and newline, must give exactly the same run
    // as the bare address.
    for (const std::string host : {"127.0.0.1", " 127.0.0.1", "\t127.0.0.1 \n"}) {
        test::TempFolder folder;
        const auto path = folder.path / "pile.RWB";
        test::StoreFile(path, test::FixtureTestFile(4));
        test::StationOptions s;
        // The tool gets the same addend as the station, written in hex on its command line.
        s.addend = 0x2468;
        test::StationServer station(s);
        const Ran ran =
            RunTool({"--addend", "0x2468", path.string(), host, std::to_string(station.Port())});
        EXPECT_EQ(ran.exitCode, 0) << ran.out;
        // The whole stdout is compared: the connect line, a sending/sent pair for the check
        // information and for each of the four records 1-1 to 2-1, then the final line.
        EXPECT_EQ(ran.out,
                  "正在连接服务器...\n试验校验信息 正在发送\n试验校验信息 发送成功\n"
                  "加载 1-1 正在发送\n加载 1-1 发送成功\n加载 1-2 正在发送\n加载 1-2 发送成功\n"
                  "加载 1-3 正在发送\n加载 1-3 发送成功\n加载 2-1 正在发送\n加载 2-1 发送成功\n"
                  "全部数据已上传成功\n");
        const test::StationLog log = station.Log();
        // Each of the four records is accepted once, in order, followed by a single end.
        EXPECT_EQ(log.accepted, (std::vector<int>{1, 2, 3, 4})) << host;
        EXPECT_EQ(log.endCount, 1) << host;
        EXPECT_TRUE(log.errors.empty()) << host;
        const test::Bytes after = test::LoadFile(path);
        // After the upload the file holds 7001 at offset 1340 and, at 1444, the count 4 that
        // matches the four accepted records.
        EXPECT_EQ(test::FileValue<std::int32_t>(after, 1340), 7001) << host;
        EXPECT_EQ(test::FileValue<std::int16_t>(after, 1444), 4) << host;
    }
}

// Every record at the station but the result not in the file: a status of its own.
TEST(UploadTool, AFileThatCouldNotBeUpdatedHasItsOwnExitStatus) {
    test::TempFolder folder;
    const auto path = folder.path / "pile.RWB";
    const auto other = folder.path / "other.RWB";
    test::StoreFile(path, test::FixtureTestFile(4));
    test::StoreFile(other, test::FixtureTestFile(2));
    test::StationOptions s;
    s.addend = 0x2468;
    // When record 2 arrives, another file is renamed onto the path, so the file at the path is no
    // longer the one that was read; the station still accepts all four records, yet the tool must
    // exit with 3.
    s.onPacket = [&](const test::StationPacket& p) {
        if (p.index == 2)
            std::filesystem::rename(other, path); // another test saved over the one read
    };
    test::StationServer station(s);
    const Ran ran =
        RunTool({"--addend", "0x2468", path.string(), "127.0.0.1", std::to_string(station.Port())});
    EXPECT_EQ(station.Log().accepted, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ran.exitCode, 3) << ran.out;
    EXPECT_TRUE(ran.out.ends_with("全部数据已上传成功，但上传结果未能写入试验文件\n")) << ran.out;
}

// Killed at any moment, the upload leaves the file with the count the station has
// acknowledged, or one less while an acknowledgement was on its way: a next upload sends
// again at most the one record the station may already hold.
TEST(UploadTool, AKilledUploadLeavesTheFileAtTheStationsCount) {
    // 4000 records keep the upload running long enough to kill it partway; past is drawn from 0 to
    // 3000, so it always stays below the total.
    constexpr int kRecords = 4000;
    test::TempFolder folder;
    const auto path = folder.path / "pile.RWB";
    const test::Bytes original = test::FixtureTestFile(kRecords);
    std::random_device device;
    // The seed is traced so a failing round can be rerun with the same kill moments.
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 6; ++round) {
        test::StoreFile(path, original);
        test::StationOptions s;
        s.addend = 0x2468;
        test::StationServer station(s);
        const std::string port = std::to_string(station.Port());
        const pid_t pid = StartTool({"--addend", "0x2468", path.string(), "127.0.0.1", port});
        ASSERT_GT(pid, 0);
        // A moment somewhere in the upload: past a number of records, then a few microseconds.
        const std::size_t past = std::uniform_int_distribution<std::size_t>(0, 3000)(random);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polling every 200 µs until the station holds at least past records, bounded by 60 s.
        while (station.Log().accepted.size() < past && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A round whose upload finished before the kill cannot test a kill, so the test stops
        // here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the upload ended first";
        // The station finishes with the connection once it sees the end of it.
        int accepted = -1;
        // Waits until two reads 10 ms apart give the same count, for at most about a second, so
        // records still in flight are counted.
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const int now = static_cast<int>(station.Log().accepted.size());
            if (now == accepted)
                break;
            accepted = now;
        }
        const test::Bytes after = test::LoadFile(path);
        const int count = test::FileValue<std::int16_t>(after, 1444);
        // With accepted at 1500, for example, the file must say 1499 or 1500.
        EXPECT_LE(count, accepted) << "round " << round;
        EXPECT_GE(count, accepted - 1) << "round " << round << ", killed past " << past;
        // With nothing accepted, the offset-1340 value is not checked.
        if (accepted > 0) {
            EXPECT_EQ(test::FileValue<std::int32_t>(after, 1340), 7001) << "round " << round;
        }
        EXPECT_TRUE(station.Log().errors.empty()) << "round " << round;
    }
}

// VmRSS is read from the process's status file in kB, the number following the six-character
// prefix; a vanished process or a missing line gives 0.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Against a station that floods, the memory stays flat and Ctrl+C still ends the upload.
TEST(UploadTool, AFloodingStationNeitherGrowsTheMemoryNorKeepsCtrlCFromEndingIt) {
    test::TempFolder folder;
    const auto path = folder.path / "pile.RWB";
    test::StoreFile(path, test::FixtureTestFile(4));
    test::StationOptions s;
    s.addend = 0x2468;
    s.always = test::StationFault::kFlood;
    test::StationServer station(s);
    const pid_t pid = StartTool(
        {"--addend", "0x2468", path.string(), "127.0.0.1", std::to_string(station.Port())});
    ASSERT_GT(pid, 0);
    long most = 0;
    // Eighty samples 50 ms apart; only the peak is kept.
    for (int i = 0; i < 80; ++i) { // 4 s of flooding
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        most = std::max(most, ResidentKb(pid));
    }
    // More than 1 MiB must have been flooded while the peak stays under 300 × 1024 kB.
    EXPECT_GT(station.Log().floodBytes, 1 << 20);
    EXPECT_LT(most, 300L * 1024) << "kB resident";
    ::kill(pid, SIGINT);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) { // 10 s
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A tool still running is killed and reaped so it does not outlive the test.
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "Ctrl+C did not end the upload within 10 s";
    // An interrupted upload exits with 1 and leaves the file byte for byte as stored.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(test::LoadFile(path), test::FixtureTestFile(4));
}

TEST(UploadTool, RefusesWhatItCannotUpload) {
    test::TempFolder folder;
    const auto analysis = folder.path / "readings.KPX";
    test::StoreFile(analysis, BuildAnalysisFile(test::FixtureHeader(), CTestData{}, 2, {}));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // No arguments, too few, port 70000 and addend 65536 are usage errors with status 2; an
    // analysis file and a missing file give status 1; none may print anything to stdout.
    for (const Case& c :
         {Case{{}, 2}, Case{{"a", "b"}, 2}, Case{{analysis.string(), "127.0.0.1", "70000"}, 2},
          Case{{"--addend", "65536", analysis.string(), "127.0.0.1", "1"}, 2},
          Case{{analysis.string(), "127.0.0.1", "1"}, 1},
          Case{{(folder.path / "missing").string(), "127.0.0.1", "1"}, 1}}) {
        const Ran ran = RunTool(c.args);
        EXPECT_EQ(ran.exitCode, c.exitCode) << c.args.size();
        EXPECT_TRUE(ran.out.empty()) << ran.out;
    }
}

#endif

} // namespace
} // namespace kpx
