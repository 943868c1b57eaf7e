// The temporaries a killed save leaves beside its file: a later save or open removes ours
// once their process has gone, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/replace_file.h"
#include "tests/shell/temp_folder.h"

namespace kpx {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// The id of a process that has ended and been reaped.
long GonePid() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return long(child);
}

// What mkstemp would have made for path in process pid.
std::string TempOf(const std::string& path, long pid, const char* letters = "aB3dE9") {
    std::string name = TemporaryPattern(path, pid);
    name.replace(name.size() - 6, 6, letters);
    return name;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StaleTemporaries, OnlyOursOfAGoneProcessAndUnlockedGo) {
    TempFolder dir;
    const std::string file = dir.Path() + "pile.KPX";
    WriteText(file, "old test");
    const long gone = GonePid();
    WriteText(TempOf(file, gone), "");                           // a killed save: goes
    WriteText(TempOf(file, long(getpid()), "Zz0000"), "");       // ours, still running: stays
    WriteText(TempOf(dir.Path() + "other.KPX", gone), "");       // another file's: stays
    WriteText(file + ".kpx-" + std::to_string(gone) + ".a", ""); // not the pattern: stays
    WriteText(file + ".aB3dE9", "");                             // another program's: stays
    WriteText(file + ".kpxtmp", "");
    // Locked: a writer on another machine of a shared folder, whose id means nothing here.
    const std::string locked = TempOf(file, gone, "LoCkEd");
    WriteText(locked, "");
    const int fd = open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    EXPECT_EQ(RemoveStaleTemporaries(file), 1);
    std::vector<std::string> want = {
        "other.KPX.kpx-" + std::to_string(gone) + ".aB3dE9",
        "pile.KPX",
        "pile.KPX.aB3dE9",
        "pile.KPX.kpx-" + std::to_string(gone) + ".LoCkEd",
        "pile.KPX.kpx-" + std::to_string(gone) + ".a",
        "pile.KPX.kpx-" + std::to_string(getpid()) + ".Zz0000",
        "pile.KPX.kpxtmp",
    };
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Names(dir.Path()), want);
    EXPECT_EQ(ReadText(file), "old test");

    // Unlocked, it goes too.
    close(fd);
    EXPECT_EQ(RemoveStaleTemporaries(file), 1);
    EXPECT_EQ(RemoveStaleTemporaries(dir.Path() + "missing/x.KPX"), 0);
    EXPECT_EQ(RemoveStaleTemporaries(""), 0);
}

// A killed save's process not yet reaped, or its id given to a process started since: neither
// can be writing the temporary. A live process that started before it was written keeps it.
TEST(StaleTemporaries, AZombieOrAnIdGivenAgainDoesNotKeepThem) {
    TempFolder dir;
    const std::string file = dir.Path() + "pile.KPX";
    WriteText(file, "old test");
    const pid_t zombie = fork();
    if (zombie == 0)
        _exit(0);
    const pid_t later = fork();
    if (later == 0) {
        pause();
        _exit(0);
    }
    const std::string ofZombie = TempOf(file, long(zombie), "Zombie");
    const std::string ofLater = TempOf(file, long(later), "LaTeR1");
    const std::string ofParent = TempOf(file, long(getppid()), "PaRent");
    for (const std::string& t : {ofZombie, ofLater, ofParent})
        WriteText(t, "");
    // Written an hour ago, before the second child started; our parent started before now.
    const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, ofLater.c_str(), anHourAgo, 0), 0);
    // The zombie: ended, not reaped.
    for (int i = 0; i < 200; ++i) {
        std::ifstream stat("/proc/" + std::to_string(zombie) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        if (text.find(") Z ") != std::string::npos)
            break;
        usleep(5000);
    }
    EXPECT_EQ(RemoveStaleTemporaries(file), 2);
    EXPECT_FALSE(std::filesystem::exists(ofZombie));
    EXPECT_FALSE(std::filesystem::exists(ofLater));
    EXPECT_TRUE(std::filesystem::exists(ofParent));
    kill(later, SIGKILL);
    int status = 0;
    waitpid(later, &status, 0);
    waitpid(zombie, &status, 0);
}

TEST(StaleTemporaries, ALaterSaveRemovesThemAndLeavesNoneOfItsOwn) {
    TempFolder dir;
    const std::string file = dir.Path() + "pile.KPX";
    WriteText(file, "old");
    WriteText(TempOf(file, GonePid()), "");
    const std::string text = "new test";
    ASSERT_TRUE(ReplaceFileContents(
        file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"pile.KPX"});
    EXPECT_EQ(ReadText(file), text);
}

} // namespace
} // namespace kpx
