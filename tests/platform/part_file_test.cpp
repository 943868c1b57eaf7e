// Part files of a PDF being written: their names, the sweep of those a killed writer left, and
// their removal by a signal that ends the writer.
#include "platform/part_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kpx {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("kpx_part_" + std::to_string(getpid()));
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

void Touch(const std::string& path) {
    std::ofstream(path) << "part";
}

long GonePid() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return long(child);
}

TEST(PartFile, ANameBesideItsTargetAndOnlyTheGoneWritersGo) {
    Folder dir;
    const std::string target = dir.File("report.pdf");
    EXPECT_EQ(PartFilePath(target, 42), dir.File(".report.pdf.42.part"));
    const long gone = GonePid();
    Touch(PartFilePath(target, gone));                                 // killed: goes
    Touch(PartFilePath(target, long(getpid())));                       // ours: stays
    Touch(PartFilePath(target, long(getppid())));                      // alive since before: stays
    Touch(PartFilePath(dir.File("other.pdf"), gone));                  // another target's: stays
    Touch(dir.File(".report.pdf." + std::to_string(gone) + "x.part")); // not the pattern
    EXPECT_EQ(RemoveStalePartFiles(target), 1);
    EXPECT_FALSE(fs::exists(PartFilePath(target, gone)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 4);
    EXPECT_EQ(RemoveStalePartFiles(dir.File("missing/report.pdf")), 0);
}

// In a child: a signal that ends it takes the part file along; an ignored one changes
// nothing, and once the guard is gone the part file is left to its writer.
TEST(PartFile, ASignalThatEndsTheWriterRemovesItsPartFile) {
    Folder dir;
    struct Case {
        int signal;
        bool ignored;
        bool guarded;
        bool removed;
    };
    for (const Case c : {Case{SIGTERM, false, true, true}, Case{SIGINT, false, true, true},
                         Case{SIGHUP, true, true, false}, Case{SIGTERM, false, false, false}}) {
        const std::string part = PartFilePath(dir.File("r.pdf"), 7);
        Touch(part);
        const pid_t child = fork();
        if (child == 0) {
            if (c.ignored)
                std::signal(c.signal, SIG_IGN);
            {
                const PartFileOnSignal guard(part);
                if (c.guarded)
                    ::raise(c.signal);
            }
            if (!c.guarded)
                ::raise(c.signal);
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (c.ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << c.signal;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.signal;
        }
        EXPECT_EQ(fs::exists(part), !c.removed) << c.signal << " guarded " << c.guarded;
        fs::remove(part);
    }
}

} // namespace
} // namespace kpx
