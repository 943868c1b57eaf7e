// Writing a file in place (its folder refuses new files) must never leave it other than whole:
// a failed write puts the previous bytes back, a kill at any point leaves them for the next
// run, and a file-size limit stops neither the copy's check nor the way back.
#include "platform/saved_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/replace_file.h"

namespace kpx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size, int seed) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return b;
}

void Store(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes Load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

int RefusedFolder(char*) {
    errno = EACCES;
    return -1;
}

// Every write and every sync is a numbered step; at g_killAt the process ends as by kill -9,
// at g_failAt the step fails as a full disk does. Writes are short, to make many steps.
int g_step = 0;
int g_killAt = 0;
int g_failAt = 0;
bool g_failFromThenOn = false;

bool Fails() {
    ++g_step;
    if (g_step == g_killAt)
        ::raise(SIGKILL);
    return (g_failAt != 0 && g_step == g_failAt) || (g_failFromThenOn && g_step >= g_failAt);
}

ssize_t StepWrite(int fd, const void* data, std::size_t n, off_t offset) {
    if (Fails()) {
        errno = ENOSPC;
        return -1;
    }
    return ::pwrite(fd, data, std::min<std::size_t>(n, 512), offset);
}

int StepSync(int fd) {
    if (Fails()) {
        errno = EIO;
        return -1;
    }
    const int rc = ::fsync(fd);
    ++g_step;
    if (g_step == g_killAt)
        ::raise(SIGKILL);
    return rc;
}

FileCalls InPlace() {
    FileCalls calls;
    calls.makeTemp = RefusedFolder;
    calls.writeAt = StepWrite;
    calls.syncFile = StepSync;
    return calls;
}

void ResetSteps(int killAt, int failAt, bool failFromThenOn = false) {
    g_step = 0;
    g_killAt = killAt;
    g_failAt = failAt;
    g_failFromThenOn = failFromThenOn;
}

class SavedCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("kpx_saved_copy_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "folder");
        const char* was = std::getenv("XDG_CACHE_HOME");
        oldCache = was != nullptr ? was : "";
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        file = root / "folder" / "test.KPX";
    }
    void TearDown() override {
        ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
        fs::remove_all(root);
    }
    std::size_t Copies() const {
        std::error_code ec;
        fs::directory_iterator it(SavedCopyFolder(), ec);
        return ec ? 0 : std::size_t(std::distance(it, fs::directory_iterator()));
    }
    // Runs body in a child process; its exit status (or -signal).
    static int InChild(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(body());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }

    fs::path root;
    fs::path file;
    std::string oldCache;
};

// A write that fails at any step, the copy's or the file's, reports the failure and leaves
// the previous bytes whole, with no copy left behind; past the last step the save succeeds.
TEST_F(SavedCopyTest, AFailureAtAnyStepLeavesThePreviousFileWhole) {
    for (const std::size_t newSize : {5000u, 1200u}) {
        SCOPED_TRACE(newSize);
        const Bytes old = Pattern(3000, 1);
        const Bytes next = Pattern(newSize, 3);
        int failures = 0;
        for (int failAt = 1; failAt < 100; ++failAt) {
            SCOPED_TRACE(failAt);
            Store(file, old);
            ResetSteps(0, failAt);
            int error = 0;
            std::string kept;
            const bool ok = ReplaceFileContents(file.string(), next, InPlace(), &error, &kept);
            EXPECT_EQ(Load(file), ok ? next : old);
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(Copies(), 0u);
            if (!ok) {
                EXPECT_NE(error, 0);
                ++failures;
            }
            if (g_step < failAt)
                break; // past the last step
        }
        EXPECT_GT(failures, 10);
    }
}

// kill -9 at every step of the in-place write: the next run (or the next open or save of the
// file) finds the copy its writer left and puts the previous bytes back, byte for byte. Once
// the copy is gone the file holds the new content whole.
TEST_F(SavedCopyTest, AKillAtAnyStepIsUndoneByTheNextRun) {
    for (const std::size_t newSize : {5000u, 1200u}) {
        SCOPED_TRACE(newSize);
        const Bytes old = Pattern(3000, 1);
        const Bytes next = Pattern(newSize, 3);
        int kills = 0;
        for (int killAt = 1; killAt < 100; ++killAt) {
            SCOPED_TRACE(killAt);
            Store(file, old);
            const int status = InChild([&] {
                ResetSteps(killAt, 0);
                return ReplaceFileContents(file.string(), next, InPlace()) ? 0 : 1;
            });
            if (status == 0) {
                EXPECT_EQ(Load(file), next);
                EXPECT_EQ(Copies(), 0u);
                break;
            }
            ASSERT_EQ(status, -SIGKILL);
            ++kills;
            RestoreInterruptedSaves();
            EXPECT_EQ(Load(file), old);
            EXPECT_EQ(Copies(), 0u);
        }
        // The copy's writes, its sync, the file's writes, the sync after the new length and
        // the one before the copy goes.
        EXPECT_GT(kills, 10);
    }
}

// The next save of the same file puts the previous bytes back before it writes; a copy of a
// file since replaced by another is dropped without touching the newcomer.
TEST_F(SavedCopyTest, TheNextSaveRestoresFirstAndAReplacedFileIsLeftAlone) {
    const Bytes old = Pattern(3000, 1);
    Store(file, old);
    ASSERT_EQ(InChild([&] {
                  ResetSteps(12, 0);
                  return ReplaceFileContents(file.string(), Pattern(5000, 3), InPlace()) ? 0 : 1;
              }),
              -SIGKILL);
    ASSERT_NE(Load(file), old);
    ASSERT_EQ(Copies(), 1u);
    // A save that fails at its first step still finds the file whole.
    ResetSteps(0, 1);
    EXPECT_FALSE(ReplaceFileContents(file.string(), Pattern(100, 5), InPlace()));
    EXPECT_EQ(Load(file), old);
    EXPECT_EQ(Copies(), 0u);

    ASSERT_EQ(InChild([&] {
                  ResetSteps(12, 0);
                  return ReplaceFileContents(file.string(), Pattern(5000, 3), InPlace()) ? 0 : 1;
              }),
              -SIGKILL);
    fs::remove(file);
    const Bytes newcomer = Pattern(10, 9);
    Store(file, newcomer);
    EXPECT_EQ(RestoreInterruptedSaves(), 0);
    EXPECT_EQ(Load(file), newcomer);
    EXPECT_EQ(Copies(), 0u);
}

// When even the way back fails, the save names the copy that holds the previous bytes, and the
// next run puts them back; a later save that succeeds in the same run makes the copy stale.
TEST_F(SavedCopyTest, ACopyThatCouldNotBePutBackIsNamedAndRestoredLater) {
    const Bytes old = Pattern(3000, 1);
    Store(file, old);
    const fs::path note = root / "note";
    ASSERT_EQ(InChild([&] {
                  // The file's first write fails, and every write after it.
                  ResetSteps(0, 9, true);
                  std::string kept;
                  const bool ok = ReplaceFileContents(file.string(), Pattern(5000, 3), InPlace(),
                                                      nullptr, &kept);
                  std::ofstream(note) << KeptCopyNote(kept);
                  return !ok && fs::exists(kept) ? 0 : 1;
              }),
              0);
    std::ifstream in(note);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(said.find(SavedCopyFolder()), std::string::npos) << said;
    EXPECT_NE(said.find("原文件未能复原"), std::string::npos) << said;
    EXPECT_EQ(RestoreInterruptedSaves(file.string()), 1);
    EXPECT_EQ(Load(file), old);
    EXPECT_EQ(Copies(), 0u);

    const Bytes later = Pattern(800, 7);
    ASSERT_EQ(InChild([&] {
                  ResetSteps(0, 9, true);
                  const bool failed =
                      !ReplaceFileContents(file.string(), Pattern(5000, 3), InPlace());
                  ResetSteps(0, 0);
                  return failed && ReplaceFileContents(file.string(), later, InPlace()) ? 0 : 1;
              }),
              0);
    EXPECT_EQ(Copies(), 0u);
    EXPECT_EQ(RestoreInterruptedSaves(), 0);
    EXPECT_EQ(Load(file), later);
}

// Under `ulimit -f`: a new content past the limit fails with EFBIG and the bytes that were
// overwritten go back, though the file ends past the limit; a previous file already past the
// limit cannot be copied, so nothing of it is touched.
TEST_F(SavedCopyTest, AFileSizeLimitLeavesThePreviousFileWhole) {
    struct Case {
        std::size_t oldSize;
        std::size_t newSize;
    };
    for (const Case c : {Case{6000, 20000}, Case{20000, 15000}, Case{20000, 30000}}) {
        SCOPED_TRACE(c.oldSize);
        const Bytes old = Pattern(c.oldSize, 1);
        Store(file, old);
        const int status = InChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{10240, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            FileCalls calls;
            calls.makeTemp = RefusedFolder;
            int error = 0;
            std::string kept;
            const bool ok =
                ReplaceFileContents(file.string(), Pattern(c.newSize, 3), calls, &error, &kept);
            return !ok && kept.empty() && (error == EFBIG) ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Load(file), old);
        EXPECT_EQ(Copies(), 0u);
    }
}

} // namespace
} // namespace kpx
