// Finding, ending and starting the installed program with real processes.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Freshet/program_processes.h"
#include "tests/freshet/folder_snapshot.h"
#include "tests/freshet/helper_process.h"

namespace kpx::freshet {
namespace {

using test::Helper;
using test::ReadAll;
using test::TempFolder;

// Two folders each hold a copy of the helper named kpx; only the one in install is the program the
// control is asked about.
class FreshetProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(FRESHET_TEST_HELPER, install.Path() / "kpx");
        std::filesystem::copy_file(FRESHET_TEST_HELPER, elsewhere.Path() / "kpx");
        program = install.Slash() + "kpx";
    }

    TempFolder install{"freshet-install"};
    TempFolder elsewhere{"freshet-elsewhere"};
    std::string program;
    PosixProgramControl control{1000, 1000};
};

// Processes are matched by the full path of their program file, not by name: the copy elsewhere is
// not found, and a name differing only in case finds nothing.
TEST_F(FreshetProcessesTest, FindsAndEndsOnlyTheInstalledProgram) {
    Helper other(elsewhere.Path() / "kpx", "wait", elsewhere.Path() / "ready");
    Helper mine(install.Path() / "kpx", "wait", install.Path() / "ready");
    ASSERT_GT(other.Pid(), 0);
    ASSERT_GT(mine.Pid(), 0);
    EXPECT_EQ(control.FindRunning(program), std::vector<int>{mine.Pid()});
    // The same file reached through another spelling of its folder is the same program.
    EXPECT_EQ(control.FindRunning(install.Slash() + "./kpx"), std::vector<int>{mine.Pid()});
    EXPECT_TRUE(control.FindRunning(install.Slash() + "KPX").empty());

    // Close asks first with SIGTERM; the reaped status shows that this signal ended the helper.
    const CloseOutcome out = control.Close(mine.Pid(), program);
    EXPECT_EQ(out.kind, CloseOutcome::Closed);
    const int status = mine.Reap();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(control.FindRunning(program).empty());
    // Signal 0 only asks whether the process exists.
    EXPECT_EQ(::kill(other.Pid(), 0), 0) << "the program of that name elsewhere still runs";
}

// The stubborn helper ignores SIGTERM, so Close waits at least 900 ms before killing it, and
// SIGKILL is what ends it.
TEST_F(FreshetProcessesTest, ProgramThatIgnoresTheRequestIsKilled) {
    Helper mine(install.Path() / "kpx", "stubborn", install.Path() / "ready");
    ASSERT_GT(mine.Pid(), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(control.Close(mine.Pid(), program).kind, CloseOutcome::Closed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    const int status = mine.Reap();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

// The process stays found after its file is removed, and again after a new file takes the same
// path.
TEST_F(FreshetProcessesTest, AProgramWhoseFileWasReplacedIsStillFound) {
    Helper mine(install.Path() / "kpx", "wait", install.Path() / "ready");
    ASSERT_GT(mine.Pid(), 0);
    std::filesystem::remove(install.Path() / "kpx"); // its exe link now ends in " (deleted)"
    EXPECT_EQ(control.FindRunning(program), std::vector<int>{mine.Pid()});
    std::filesystem::copy_file(FRESHET_TEST_HELPER, install.Path() / "kpx");
    EXPECT_EQ(control.FindRunning(program), std::vector<int>{mine.Pid()});
}

// A process that has ended but is not reaped no longer counts as running, and Close still reports
// Closed, both then and on its number after reaping.
TEST_F(FreshetProcessesTest, AnEndedProgramCountsAsClosed) {
    Helper mine(install.Path() / "kpx", "wait", install.Path() / "ready");
    ASSERT_GT(mine.Pid(), 0);
    const int pid = mine.Pid();
    ::kill(pid, SIGKILL);
    // Ended but not yet reaped by its parent: not running any more.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(control.FindRunning(program).empty());
    EXPECT_EQ(control.Close(pid, program).kind, CloseOutcome::Closed);
    mine.Reap();
    EXPECT_EQ(control.Close(pid, program).kind, CloseOutcome::Closed);
}

// The number belongs to the copy elsewhere, so Close reports Closed and sends it nothing; signal 0
// shows it still runs.
TEST_F(FreshetProcessesTest, ANumberNowUsedByAnotherProgramIsLeftAlone) {
    Helper other(elsewhere.Path() / "kpx", "wait", elsewhere.Path() / "ready");
    ASSERT_GT(other.Pid(), 0);
    EXPECT_EQ(control.Close(other.Pid(), program).kind, CloseOutcome::Closed);
    EXPECT_EQ(::kill(other.Pid(), 0), 0);
}

TEST_F(FreshetProcessesTest, LaunchStartsTheProgramByFullPathInItsFolder) {
    // The launched helper inherits this variable and in report mode writes started.txt.
    setenv("FRESHET_HELPER_MODE", "report", 1);
    const std::string error = control.Launch(program, install.Slash());
    unsetenv("FRESHET_HELPER_MODE");
    ASSERT_EQ(error, "");
    const auto report = install.Path() / "started.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the report's first bytes, then 20 ms more so the whole report is written.
    while (ReadAll(report).size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The first two report lines are expected with the canonical folder, while the third is the
    // path exactly as passed to Launch.
    const std::string folder = std::filesystem::canonical(install.Path()).string();
    EXPECT_EQ(ReadAll(report), folder + "\n" + folder + "/kpx\n" + program + "\n");

    // The reasons go into Chinese boxes, so they are Chinese too.
    EXPECT_EQ(control.Launch(install.Slash() + "missing", install.Slash()), "文件或目录不存在");
    // Launch returns an empty string on success and a reason otherwise; a missing program and a
    // missing folder give the same reason.
    EXPECT_EQ(control.Launch(program, install.Slash() + "no-such-folder"), "文件或目录不存在");
}

} // namespace
} // namespace kpx::freshet
