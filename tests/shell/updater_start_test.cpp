// Starting the updater: its arguments, by full path, absent and failing.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "platform/program_path.h"
#include "platform/prompt.h"
#include "shell/maker_site.h"
#include "shell/updater_start.h"
#include "tests/shell/temp_folder.h"

namespace kpx {
namespace {

using test::LockedFolder;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Writes each argument on a line of argv.txt beside itself, whole once it is complete.
void WriteFakeUpdater(const std::string& path) {
    // The list goes to argv.txt.part and is renamed to argv.txt only after every argument is
    // written, so WaitForArgs, which waits for the name alone, never reads half a list.
    WriteText(path, "#!/bin/sh\n"
                    "out=\"$(dirname \"$0\")/argv.txt\"\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
                    "mv \"$out.part\" \"$out\"\n");
    // Without the execute bits the start would fail with EACCES, which is the case
    // FailedStartShowsTheErrorNumber sets up on purpose.
    chmod(path.c_str(), 0755);
}

// The lines the fake updater wrote; empty when it did not run within a few seconds.
std::vector<std::string> WaitForArgs(const std::string& folder) {
    const std::string file = folder + "argv.txt";
    struct stat st;
    // Polls every 10 ms up to 1000 times; if the file never appears, ReadText gives an empty
    // string and no lines are returned.
    for (int i = 0; i < 1000 && stat(file.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::istringstream in(ReadText(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(UpdaterStart, VersionFileAddressOnTheMakersSite) {
    const std::string address = VersionFileAddress();
    EXPECT_EQ(address.rfind("https://", 0), 0u); // the updater refuses any other
    EXPECT_EQ(address, MakerSite() + "/download/update.txt");
    EXPECT_EQ(HomePageAddress(), MakerSite() + "/");
}

TEST(UpdaterStart, ArgumentsOfBothChecks) {
    // A desktop locale with a decimal comma must not reach the version.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied before the next setlocale call, which may overwrite the buffer it
    // returned; a null result falls back to C.
    const std::string saved = old != nullptr ? old : "C";
    // If this locale is missing, setlocale fails and the check runs under the old one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const auto analysis = UpdaterArguments(UpdaterProgram::Analysis, "/opt/kpx/");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(analysis,
              (std::vector<std::string>{"KPX", "14.070700", VersionFileAddress(), "/opt/kpx/"}));
    EXPECT_EQ(UpdaterArguments(UpdaterProgram::Acquisition, "/opt/kpx/"),
              (std::vector<std::string>{"RWB", "0.0", VersionFileAddress(), "/opt/kpx/"}));
}

TEST(UpdaterStart, StartsByFullPathWithPlainArguments) {
    // A folder with a blank, a quote and a dollar stays one argument, unquoted.
    TempFolder folder("/程序 \"文件\" $HOME");
    // TempFolder appends the suffix to the mkdtemp folder, so Path() ends in this nested folder;
    // the expected fourth argument is that path character for character, with $HOME not expanded.
    WriteFakeUpdater(folder.Path() + "Freshet");
    ScriptedPrompt prompt;
    EXPECT_EQ(StartUpdater(UpdaterProgram::Analysis, folder.Path(), prompt), UpdaterStart::Started);
    EXPECT_EQ(WaitForArgs(folder.Path()),
              (std::vector<std::string>{"KPX", "14.070700", VersionFileAddress(), folder.Path()}));
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST(UpdaterStart, LowerCaseBuildNameServesToo) {
    TempFolder folder;
    WriteFakeUpdater(folder.Path() + "freshet");
    ScriptedPrompt prompt;
    EXPECT_EQ(StartUpdater(UpdaterProgram::Acquisition, folder.Path(), prompt),
              UpdaterStart::Started);
    const auto args = WaitForArgs(folder.Path());
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], "RWB");
    EXPECT_EQ(args[1], "0.0");
}

TEST(UpdaterStart, AbsentShowsTheErrorCodeAndSearchesNoPath) {
    TempFolder onPath;
    WriteFakeUpdater(onPath.Path() + "Freshet");
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // A working fake updater heads PATH: if StartUpdater searched PATH, it would run and leave
    // argv.txt in onPath, which the end of the test checks is absent.
    setenv("PATH", (onPath.Path() + ":" + oldPath).c_str(), 1);
    TempFolder empty;
    ScriptedPrompt prompt;
    EXPECT_EQ(StartUpdater(UpdaterProgram::Analysis, empty.Path(), prompt), UpdaterStart::Absent);
    EXPECT_EQ(StartUpdater(UpdaterProgram::Analysis, "", prompt), UpdaterStart::Absent);
    EXPECT_EQ(StartUpdater(UpdaterProgram::Analysis, "relative/", prompt), UpdaterStart::Absent);
    // PATH is restored before the ASSERT, whose failure would end the test early and leave it
    // changed.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(prompt.Boxes().size(), 3u);
    for (const auto& box : prompt.Boxes()) {
        EXPECT_EQ(box.text, "错误代码 ： 2"); // ENOENT
        EXPECT_EQ(box.flags, MB_OK);
    }
    // Gives any child that was started by mistake time to write its file before its absence is
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    struct stat st;
    EXPECT_NE(stat((onPath.Path() + "argv.txt").c_str(), &st), 0);
}

TEST(UpdaterStart, FailedStartShowsTheErrorNumber) {
    TempFolder folder;
    WriteText(folder.Path() + "Freshet", "not a program\n");
    // The file exists but has no execute bit, so the start fails with EACCES rather than being
    // reported absent.
    chmod((folder.Path() + "Freshet").c_str(), 0644);
    ScriptedPrompt prompt;
    EXPECT_EQ(StartUpdater(UpdaterProgram::Analysis, folder.Path(), prompt), UpdaterStart::Failed);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "错误代码 ： 13"); // EACCES
    EXPECT_EQ(prompt.Boxes()[0].caption, "");
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK);
}

// An installed program's folder the user may not change: the update says so and starts nothing,
// as it could only fail there.
TEST(UpdaterStart, AFolderTheUserMayNotChangeIsSaidAndNothingStarts) {
    TempFolder folder;
    WriteFakeUpdater(folder.Path() + "Freshet");
    // Declared after folder, so it is destroyed first and undoes the lock before TempFolder
    // removes the tree.
    const LockedFolder locked(folder.Path());
    // Locked() is false when neither chmod nor chattr took effect, so the test is skipped rather
    // than failed.
    if (!locked.Locked())
        GTEST_SKIP() << "the folder could not be locked here";
    ScriptedPrompt prompt;
    EXPECT_EQ(StartUpdater(UpdaterProgram::Analysis, folder.Path(), prompt),
              UpdaterStart::FolderLocked);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    // The path without its trailing '/', which is how the message quotes the folder.
    const std::string shown = folder.Path().substr(0, folder.Path().size() - 1);
    EXPECT_EQ(prompt.Boxes()[0].text, UpdateNeedsFolderRightsText(folder.Path()));
    EXPECT_NE(prompt.Boxes()[0].text.find("“" + shown + "”"), std::string::npos);
    // Unlike the error-code boxes, this one also carries MB_ICONERROR.
    EXPECT_EQ(prompt.Boxes()[0].flags, unsigned(MB_OK | MB_ICONERROR));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    struct stat st;
    EXPECT_NE(stat((folder.Path() + "argv.txt").c_str(), &st), 0);
}

} // namespace
} // namespace kpx
