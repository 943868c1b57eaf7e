// Every tool answers --help and -h with its usage on stdout and exit 0, writing nothing; an
// argument that looks like an option the tool does not take is refused with the usage on
// stderr before anything is read or written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Passed to posix_spawn so that each tool inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Tool {
    const char* name;
    const char* path;
    std::vector<std::string> ordinary; // arguments after the option, as a real run takes them
};

// Only tools whose path macro is defined at build time are listed, so the list can be empty; the
// help test asserts that it is not. The function-local static is built once.
const std::vector<Tool>& Tools() {
    static const std::vector<Tool> tools = {
#ifdef KPX_TOOL_MAKE_SAMPLE
        {"make_sample", KPX_TOOL_MAKE_SAMPLE, {}},
#endif
#ifdef KPX_TOOL_KPX_DUMP
        {"kpx_dump", KPX_TOOL_KPX_DUMP, {}},
#endif
#ifdef KPX_TOOL_KPX_UPLOAD
        {"kpx_upload", KPX_TOOL_KPX_UPLOAD, {"127.0.0.1", "9"}},
#endif
#ifdef KPX_TOOL_KPX_PRINT_PDF
        {"kpx_print_pdf", KPX_TOOL_KPX_PRINT_PDF, {"out.pdf"}},
#endif
#ifdef KPX_TOOL_KPX_EXPORT
        {"kpx_export", KPX_TOOL_KPX_EXPORT, {"in.kpx", "out.doc"}},
#endif
    };
    return tools;
}

// code stays -1 when the spawn fails or the tool does not exit normally.
struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool in a folder of its own, so whatever it writes is seen.
ToolRun RunIn(const fs::path& folder, const Tool& tool, std::vector<std::string> args) {
    // argv[0] is the tool's path. argv points into args, so args must outlive the spawn, and the
    // list ends with a null entry.
    args.insert(args.begin(), tool.path);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // stdout and stderr go to the parent of the work folder, so the captured output does not count
    // as something the tool wrote there.
    const fs::path out = folder.parent_path() / "stdout";
    const fs::path err = folder.parent_path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn takes no working-directory argument, so the whole test process changes directory
    // around the spawn and restores it straight after.
    const std::string cwd = fs::current_path();
    fs::current_path(folder);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.path, &actions, nullptr, argv.data(), environ);
    fs::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    ToolRun run;
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool killed by a signal reports -1, which fails every exit-code check.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

class ToolOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the created path.
        char pattern[] = "/tmp/kpx-tool-options-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_work = m_root / "work";
        fs::create_directory(m_work);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    bool WorkIsEmpty() const { return fs::is_empty(m_work); }

    fs::path m_root;
    fs::path m_work;
};

TEST_F(ToolOptions, HelpPrintsTheUsageAndWritesNothing) {
    ASSERT_FALSE(Tools().empty());
    for (const Tool& tool : Tools()) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(tool.name) + " " + help);
            // Alone, and where a file name would stand in a full command line.
            for (bool alone : {true, false}) {
                std::vector<std::string> args{help};
                if (!alone) {
                    args.insert(args.end(), tool.ordinary.begin(), tool.ordinary.end());
                }
                const ToolRun run = RunIn(m_work, tool, args);
                EXPECT_EQ(run.code, 0);
                // Checks that stdout starts with "usage: " followed by the tool name.
                EXPECT_EQ(run.out.rfind(std::string("usage: ") + tool.name, 0), 0u) << run.out;
                EXPECT_EQ(run.err, "");
                EXPECT_TRUE(WorkIsEmpty());
            }
        }
    }
}

TEST_F(ToolOptions, AnUnknownOptionIsRefusedWithTheUsage) {
    for (const Tool& tool : Tools()) {
        // A lone "-" is also counted as an unknown option.
        for (const char* option : {"--halp", "-x", "-"}) {
            SCOPED_TRACE(std::string(tool.name) + " " + option);
            std::vector<std::string> args{option};
            args.insert(args.end(), tool.ordinary.begin(), tool.ordinary.end());
            const ToolRun run = RunIn(m_work, tool, args);
            // A refused option must end the tool with exit code 2, print only to stderr and leave
            // the work folder empty.
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(std::string("unknown option ") + option), std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find(std::string("usage: ") + tool.name), std::string::npos)
                << run.err;
            EXPECT_TRUE(WorkIsEmpty());
        }
    }
}

} // namespace
