// The desktop entry and MIME package: their texts, the files written and what the desktop's
// own tools make of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "shell/shell_registration.h"
#include "tests/shell/temp_folder.h"

// The process environment, which posix_spawn passes on to the tool.
extern char** environ;

namespace kpx {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// True whenever stat succeeds, for a file or a folder alike.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Runs a program and waits for it; its output goes to outputFile. The exit status, or -1.
int RunTool(const std::vector<std::string>& argv, const std::string& outputFile) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The child's stdout opens outputFile, created or truncated, and stderr becomes a copy of it,
    // so both streams land in one file.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // args[0] must be a path, because posix_spawn does not search PATH.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // -1 when the spawn itself failed.
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 also when the tool ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first line starting with 'Exec=' after a newline, without its newline, for example
// 'Exec="/opt/kpx/kpx" %f'. It is empty when there is no such line, and it runs to the end when no
// newline follows.
std::string ExecLine(const std::string& entry) {
    const auto at = entry.find("\nExec=");
    return at == std::string::npos ? "" : entry.substr(at + 1, entry.find('\n', at + 1) - at - 1);
}

TEST(ShellRegistration, ExecArgumentQuoting) {
    // Expected text as it stands in the file: the path in double quotes, % doubled, and each of $,
    // ", ` and backslash preceded by two backslashes, so a backslash becomes four. Other shell
    // characters and non-ASCII text pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/kpx/kpx", R"("/opt/kpx/kpx")"},
        {"/home/a b/kpx", R"("/home/a b/kpx")"},
        {"/x/100%/kpx", R"("/x/100%%/kpx")"},
        {"/x/$HOME/kpx", R"("/x/\\$HOME/kpx")"},
        {"/x/a\"b/kpx", R"("/x/a\\"b/kpx")"},
        {"/x/a`b`/kpx", R"("/x/a\\`b\\`/kpx")"},
        {"/x/a\\b/kpx", R"("/x/a\\\\b/kpx")"},
        {"/x/'q' ;&|<>*?#()~/kpx", R"("/x/'q' ;&|<>*?#()~/kpx")"},
        {"/x/程序/kpx", R"("/x/程序/kpx")"},
    };
    for (const auto& [path, want] : cases)
        EXPECT_EQ(DesktopExecArgument(path), want) << path;
}

TEST(ShellRegistration, EntryText) {
    const std::string entry = DesktopEntryText("/home/a b/100% $x/kpx");
    EXPECT_NE(entry.find("\nName=QZ静载测试分析系统\n"), std::string::npos);
    EXPECT_EQ(ExecLine(entry), R"(Exec="/home/a b/100%% \\$x/kpx" %f)");
    EXPECT_NE(entry.find("\nMimeType=application/x-kpx;application/x-rwb;\n"), std::string::npos);
    EXPECT_NE(entry.find("\nActions=print;\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=kpx\n"), std::string::npos);
    // The print action's Exec line puts /p before %f.
    EXPECT_NE(entry.find(R"(Exec="/home/a b/100%% \\$x/kpx" /p %f)"), std::string::npos);
    // A line break cannot go into an Exec key.
    EXPECT_EQ(DesktopEntryText("/x/a\nb/kpx"), "");
    EXPECT_EQ(DesktopEntryText("/x/a\tb/kpx"), "");
}

TEST(ShellRegistration, MimePackageNamesTheTwoTypes) {
    const std::string mime = MimePackageText();
    // Globs are lowercase. The kpx2 and rwb2 checks make sure no further type appears.
    EXPECT_NE(mime.find(R"(<glob pattern="*.kpx"/>)"), std::string::npos);
    EXPECT_NE(mime.find(R"(<glob pattern="*.rwb"/>)"), std::string::npos);
    EXPECT_EQ(mime.find("kpx2"), std::string::npos);
    EXPECT_EQ(mime.find("rwb2"), std::string::npos);
}

TEST(ShellRegistration, DataHomeFromTheEnvironment) {
    // Both variables are saved first and restored at the end, because setenv changes the whole
    // test process.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(XdgDataHome(), "/data/xdg");
    // A relative XDG_DATA_HOME is treated like an unset one, giving $HOME/.local/share.
    setenv("XDG_DATA_HOME", "relative/xdg", 1);
    EXPECT_EQ(XdgDataHome(), "/home/tester/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(XdgDataHome(), "/home/tester/.local/share");
    setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg != nullptr)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

TEST(ShellRegistration, WritesOnChangeOnlyAndFollowsTheProgram) {
    TempFolder data;
    const std::string home = data.Path() + "share";
    const std::string desktop = home + "/applications/" + kDesktopFileName;
    const std::string mime = home + "/mime/packages/" + kMimePackageName;
    // Written when a file changed and Unchanged when both already match. The third argument is
    // false here; only ChangeStartsTheDatabaseUpdates passes true.
    EXPECT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", home, false), Registration::Written);
    EXPECT_EQ(ReadText(desktop), DesktopEntryText("/opt/kpx/kpx"));
    EXPECT_EQ(ReadText(mime), MimePackageText());
    EXPECT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", home, false), Registration::Unchanged);

    // Started from another folder: Exec follows.
    EXPECT_EQ(RegisterShellFileTypes("/home/u/新 版/kpx", home, false), Registration::Written);
    EXPECT_EQ(ExecLine(ReadText(desktop)), R"(Exec="/home/u/新 版/kpx" %f)");

    // A damaged file is put right.
    WriteText(mime, "<mime-info/>");
    EXPECT_EQ(RegisterShellFileTypes("/home/u/新 版/kpx", home, false), Registration::Written);
    EXPECT_EQ(ReadText(mime), MimePackageText());

    // Unregistering removes both files, and it succeeds again when they are already gone.
    EXPECT_TRUE(UnregisterShellFileTypes(home, false));
    EXPECT_FALSE(Exists(desktop));
    EXPECT_FALSE(Exists(mime));
    EXPECT_TRUE(UnregisterShellFileTypes(home, false));
}

TEST(ShellRegistration, TheIconGoesUnderTheIconThemeTheEntryNames) {
    TempFolder data;
    const std::string home = data.Path() + "share";
    const std::string icon = home + "/icons/hicolor/128x128/apps/kpx.png";
    EXPECT_EQ(IconFilePath(home), icon);
    // The 8-byte PNG signature followed by text; only the bytes written back are compared.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";
    EXPECT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", home, false, png), Registration::Written);
    EXPECT_EQ(ReadText(icon), png);
    EXPECT_NE(ReadText(home + "/applications/" + kDesktopFileName).find("\nIcon=kpx\n"),
              std::string::npos);
    // The same picture again leaves everything Unchanged.
    EXPECT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", home, false, png), Registration::Unchanged);
    // A new picture replaces the old one.
    EXPECT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", home, false, png + "2"),
              Registration::Written);
    EXPECT_EQ(ReadText(icon), png + "2");
    EXPECT_TRUE(UnregisterShellFileTypes(home, false));
    EXPECT_FALSE(Exists(icon));
}

TEST(ShellRegistration, FailuresAreReturnedOnly) {
    // A data home below a regular file, an empty data home and a program path with a line break
    // each give Failed; unregistering with an empty home gives false.
    TempFolder data;
    WriteText(data.Path() + "file", "x");
    EXPECT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", data.Path() + "file/share", false),
              Registration::Failed);
    EXPECT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", "", false), Registration::Failed);
    EXPECT_EQ(RegisterShellFileTypes("/opt/kpx/a\nb", data.Path(), false), Registration::Failed);
    EXPECT_FALSE(UnregisterShellFileTypes("", false));
}

TEST(ShellRegistration, DesktopFileValidatePasses) {
    // The tool path comes from the build. An empty value or a NOTFOUND value means it is not
    // installed, and the test skips.
    const std::string tool = KPX_DESKTOP_FILE_VALIDATE;
    if (tool.empty() || tool.find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup)";
    TempFolder data;
    // A plain path and one holding every character that needs quoting.
    for (const char* program : {"/opt/kpx/kpx", "/home/a b/100% \"$x\"/`k`\\/kpx"}) {
        ASSERT_NE(RegisterShellFileTypes(program, data.Path(), false), Registration::Failed);
        const std::string out = data.Path() + "validate.txt";
        // The output file lies outside applications/, so only the entry is validated.
        EXPECT_EQ(RunTool({tool, data.Path() + "applications/" + kDesktopFileName}, out), 0)
            << program << "\n"
            << ReadText(out);
        // No warnings either: the tool's output must be empty.
        EXPECT_EQ(ReadText(out), "") << program;
    }
}

TEST(ShellRegistration, MimeDatabaseKnowsBothTypes) {
    const std::string tool = KPX_UPDATE_MIME_DATABASE;
    if (tool.empty() || tool.find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "update-mime-database is not installed (scripts/setup)";
    TempFolder data;
    ASSERT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", data.Path(), false), Registration::Written);
    const std::string out = data.Path() + "update.txt";
    // update-mime-database builds the cache in the mime folder; its globs2 must list both types
    // and no *.kpx2 glob.
    ASSERT_EQ(RunTool({tool, data.Path() + "mime"}, out), 0) << ReadText(out);
    const std::string globs = ReadText(data.Path() + "mime/globs2");
    EXPECT_NE(globs.find("application/x-kpx:*.kpx"), std::string::npos) << globs;
    EXPECT_NE(globs.find("application/x-rwb:*.rwb"), std::string::npos) << globs;
    EXPECT_EQ(globs.find("*.kpx2"), std::string::npos);
}

TEST(ShellRegistration, ChangeStartsTheDatabaseUpdates) {
    const std::string tool = KPX_UPDATE_MIME_DATABASE;
    if (tool.empty() || tool.find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "update-mime-database is not installed (scripts/setup)";
    TempFolder data;
    // With true, the update starts detached, and the call returns before the cache exists.
    ASSERT_EQ(RegisterShellFileTypes("/opt/kpx/kpx", data.Path(), true), Registration::Written);
    // Started detached: the cache appears a moment later.
    const std::string globs = data.Path() + "mime/globs2";
    // Polls every 10 ms, for about 10 s at most.
    for (int i = 0; i < 1000 && !Exists(globs); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Exists(globs));
}

} // namespace
} // namespace kpx
