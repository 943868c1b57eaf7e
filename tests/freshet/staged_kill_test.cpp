// A replacement killed at any of its steps: the next run finds exactly the old or the new set.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Freshet/replace_journal.h"
#include "Freshet/staged_install.h"
#include "tests/freshet/folder_snapshot.h"

namespace kpx::freshet {
namespace {

using test::Snapshot;
using test::TempFolder;
using test::WriteAll;
using Folder = std::map<std::string, test::FileState>;

struct NewFile {
    std::string name;
    std::string bytes;
};

// One call through the replaceable calls, as a dry run saw it.
struct Step {
    std::string kind;
    std::string from;
};

// The calls, each first counted; the k-th (from 1) kills the process before it is made.
RenameCalls CountingCalls(bool hardLinks, long killAt, std::vector<Step>* seen) {
    auto counter = std::make_shared<long>(0);
    const RenameCalls system = RenameCalls::System();
    auto count = [counter, killAt, seen](const char* kind, const char* from) {
        if (seen != nullptr)
            seen->push_back({kind, from});
        if (++*counter == killAt)
            ::raise(SIGKILL);
    };
    RenameCalls calls = system;
    calls.rename = [=](const char* from, const char* to) {
        count("rename", from);
        return system.rename(from, to);
    };
    calls.link = [=](const char* from, const char* to) {
        count("link", from);
        if (!hardLinks) {
            errno = EPERM;
            return -1;
        }
        return system.link(from, to);
    };
    calls.unlink = [=](const char* path) {
        count("unlink", path);
        return system.unlink(path);
    };
    calls.fsync = [=](int fd) {
        count("fsync", "");
        return system.fsync(fd);
    };
    return calls;
}

// Stages and commits the new files; the exit code says how far it came.
int StageAndCommit(const std::string& folder, const std::vector<NewFile>& files,
                   RenameCalls calls) {
    StagedInstall s(folder, "kpx", std::move(calls));
    std::string reason;
    for (const NewFile& f : files) {
        Sha256Digest digest;
        if (!s.Begin(f.name, &reason) || !s.Write(f.bytes, &reason) || !s.Finish(&digest, &reason))
            return 2;
    }
    return s.Commit(&reason) ? 0 : 3;
}

// The same in a child that dies at call killAt; its wait status.
int CommitInChild(const std::string& folder, const std::vector<NewFile>& files, bool hardLinks,
                  long killAt) {
    const pid_t child = fork();
    if (child == 0)
        _exit(StageAndCommit(folder, files, CountingCalls(hardLinks, killAt, nullptr)));
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

class FreshetKilledCommitTest : public ::testing::Test {
protected:
    // The old set: the program, text of other modes, a link to a file outside and many more.
    void MakeOldSet(const std::filesystem::path& dir, int extra) {
        WriteAll(dir / "kpx", "old program");
        chmod((dir / "kpx").c_str(), 0755);
        WriteAll(dir / "help.txt", "old help");
        chmod((dir / "help.txt").c_str(), 0640);
        std::filesystem::create_symlink(outside.Path() / "target", dir / "tool");
        WriteAll(dir / "kept.ini", "not in the list");
        for (int i = 0; i < extra; ++i)
            WriteAll(dir / ("f" + std::to_string(i) + ".dll"), "old " + std::to_string(i));
    }

    std::vector<NewFile> NewFiles(int extra) const {
        std::vector<NewFile> files = {{"kpx", "new program"},
                                      {"help.txt", "new help, longer than the old"},
                                      {"tool", "the link's replacement"},
                                      {"added.dll", "not there before"}};
        for (int i = 0; i < extra; ++i)
            files.push_back({"f" + std::to_string(i) + ".dll", "new " + std::to_string(i)});
        return files;
    }

    // The set a complete replacement leaves, made once with the system's calls.
    Folder NewSet(int extra) {
        TempFolder dir{"freshet-kill-new"};
        MakeOldSet(dir.Path(), extra);
        EXPECT_EQ(StageAndCommit(dir.Slash(), NewFiles(extra), RenameCalls::System()), 0);
        return Snapshot(dir.Path());
    }

    // Kills a commit at call k, runs the next start's sweep and gives what the folder holds.
    Folder KilledAt(bool hardLinks, long k, int extra, int* status) {
        TempFolder dir{"freshet-kill"};
        MakeOldSet(dir.Path(), extra);
        *status = CommitInChild(dir.Slash(), NewFiles(extra), hardLinks, k);
        StagedInstall::SweepStale(dir.Slash());
        const Folder once = Snapshot(dir.Path());
        // A second start finds nothing more to do.
        StagedInstall::SweepStale(dir.Slash());
        EXPECT_EQ(Snapshot(dir.Path()), once) << "k " << k;
        return once;
    }

    Folder OldSet(int extra) {
        TempFolder dir{"freshet-kill-old"};
        MakeOldSet(dir.Path(), extra);
        return Snapshot(dir.Path());
    }

    // How many calls a whole commit makes, and which they are.
    std::vector<Step> DryRun(bool hardLinks, int extra) {
        TempFolder dir{"freshet-kill-dry"};
        MakeOldSet(dir.Path(), extra);
        std::vector<Step> seen;
        EXPECT_EQ(StageAndCommit(dir.Slash(), NewFiles(extra), CountingCalls(hardLinks, 0, &seen)),
                  0);
        return seen;
    }

    // Kills a commit at call k and the next start's sweep at its call j (none for 0), then sweeps
    // again; what the folder holds, and how many calls the killed sweep would have made.
    Folder KilledTwice(bool hardLinks, long k, long j, std::size_t* sweepCalls) {
        TempFolder dir{"freshet-kill-twice"};
        MakeOldSet(dir.Path(), 3);
        CommitInChild(dir.Slash(), NewFiles(3), hardLinks, k);
        std::vector<Step> seen;
        const pid_t child = fork();
        if (child == 0) {
            StagedInstall::SweepStale(dir.Slash(), CountingCalls(true, j, &seen));
            _exit(static_cast<int>(std::min<std::size_t>(seen.size(), 250)));
        }
        int status = 0;
        waitpid(child, &status, 0);
        *sweepCalls = WIFEXITED(status) ? static_cast<std::size_t>(WEXITSTATUS(status)) : 0;
        StagedInstall::SweepStale(dir.Slash());
        return Snapshot(dir.Path());
    }

    TempFolder outside{"freshet-kill-outside"};
    void SetUp() override { WriteAll(outside.Path() / "target", "outside"); }
};

TEST_F(FreshetKilledCommitTest, EveryKillPointLeavesTheOldOrTheNewSet) {
    const Folder oldSet = OldSet(3), newSet = NewSet(3);
    ASSERT_NE(oldSet, newSet);
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "hard links" : "moved aside");
        const std::vector<Step> steps = DryRun(hardLinks, 3);
        ASSERT_GT(steps.size(), 7u);
        long lastRename = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind == "rename")
                lastRename = static_cast<long>(i) + 1;
        }
        bool sawNew = false;
        // k = steps + 1 is never reached: the commit runs to its end.
        for (long k = 1; k <= static_cast<long>(steps.size()) + 1; ++k) {
            SCOPED_TRACE("killed before call " + std::to_string(k) + " of " +
                         std::to_string(steps.size()));
            int status = 0;
            const Folder after = KilledAt(hardLinks, k, 3, &status);
            if (k <= static_cast<long>(steps.size())) {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            } else {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
            EXPECT_TRUE(after == oldSet || after == newSet);
            // Once a kill leaves the new set, every later one does.
            if (sawNew) {
                EXPECT_EQ(after, newSet);
            }
            sawNew = sawNew || after == newSet;
            // Every rename, and the flush after the last, comes before the replacement is
            // recorded complete.
            if (k <= lastRename + 1) {
                EXPECT_EQ(after, oldSet);
            }
            if (k > static_cast<long>(steps.size())) {
                EXPECT_EQ(after, newSet);
            }
        }
        EXPECT_TRUE(sawNew);
    }
}

TEST_F(FreshetKilledCommitTest, AThousandFilesKilledAtTheFirstMiddleAndLastRename) {
    const int extra = 996;
    const Folder oldSet = OldSet(extra), newSet = NewSet(extra);
    const std::vector<Step> steps = DryRun(true, extra);
    std::vector<long> renames; // the calls that put a new file in place, from 1
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind == "rename" && steps[i].from.find("freshet-old") == std::string::npos)
            renames.push_back(static_cast<long>(i) + 1);
    }
    ASSERT_EQ(renames.size(), 1000u);
    for (const long k : {renames.front(), renames.front() + 4, renames[500], renames.back()}) {
        SCOPED_TRACE(k);
        int status = 0;
        EXPECT_EQ(KilledAt(true, k, extra, &status), oldSet);
        EXPECT_TRUE(WIFSIGNALED(status));
    }
}

TEST_F(FreshetKilledCommitTest, ASweepKilledOrFailingMidwayIsFinishedByTheNext) {
    const Folder oldSet = OldSet(3), newSet = NewSet(3);
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "hard links" : "moved aside");
        const std::vector<Step> steps = DryRun(hardLinks, 3);
        long lastRename = 0, firstDrop = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind == "rename")
                lastRename = static_cast<long>(i) + 1;
            if (steps[i].kind == "unlink" && firstDrop == 0)
                firstDrop = static_cast<long>(i) + 1;
        }
        ASSERT_GT(firstDrop, lastRename);
        // Killed before its last rename, everything is to undo; while dropping the backups,
        // the rest of them is to drop.
        for (const auto& [k, want] : {std::pair{lastRename, &oldSet}, {firstDrop + 1, &newSet}}) {
            SCOPED_TRACE("commit killed before call " + std::to_string(k));
            std::size_t calls = 0;
            EXPECT_EQ(KilledTwice(hardLinks, k, 0, &calls), *want);
            ASSERT_GT(calls, 2u);
            for (long j = 1; j <= static_cast<long>(calls); ++j) {
                SCOPED_TRACE("sweep killed before call " + std::to_string(j));
                std::size_t ignored = 0;
                EXPECT_EQ(KilledTwice(hardLinks, k, j, &ignored), *want);
            }
        }
    }
    // A sweep whose renames fail leaves the journal and every backup for a later one.
    TempFolder dir{"freshet-kill-refused"};
    MakeOldSet(dir.Path(), 3);
    const std::vector<Step> steps = DryRun(true, 3);
    long lastRename = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind == "rename")
            lastRename = static_cast<long>(i) + 1;
    }
    CommitInChild(dir.Slash(), NewFiles(3), true, lastRename);
    const Folder broken = Snapshot(dir.Path());
    RenameCalls refusing = RenameCalls::System();
    refusing.rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    StagedInstall::SweepStale(dir.Slash(), refusing);
    std::size_t backups = 0;
    for (const auto& [name, state] : Snapshot(dir.Path()))
        backups += name.find(".freshet-old-") != std::string::npos;
    EXPECT_EQ(backups, 6u); // kpx, help.txt, tool, f0 .. f2
    EXPECT_TRUE(std::any_of(broken.begin(), broken.end(), [](const auto& file) {
        return JournalWriter(file.first).has_value();
    }));
    StagedInstall::SweepStale(dir.Slash());
    EXPECT_EQ(Snapshot(dir.Path()), oldSet);
    EXPECT_NE(broken, oldSet);
}

TEST(FreshetReplaceJournal, OnlyAWholeJournalCountsAndOnlyAWholeMarkCompletesIt) {
    const std::vector<JournalEntry> entries = {{"kpx", ".kpx.freshet-old-12-abcdefgh", 0},
                                               {"新 文件\n.dll", "", 1234567}};
    const std::string bytes = EncodeJournal(entries);
    const std::string mark(JournalCompleteMark());
    const auto whole = ParseJournal(bytes);
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->complete);
    ASSERT_EQ(whole->entries.size(), 2u);
    EXPECT_EQ(whole->entries[1].name, "新 文件\n.dll");
    EXPECT_EQ(whole->entries[1].inode, 1234567u);
    EXPECT_EQ(whole->entries[0].backup, entries[0].backup);
    // Cut anywhere before its end, it was still being written: nothing had changed yet.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(ParseJournal(bytes.substr(0, n))) << n;
    for (std::size_t n = 0; n < mark.size(); ++n) {
        const auto torn = ParseJournal(bytes + mark.substr(0, n));
        ASSERT_TRUE(torn) << n;
        EXPECT_FALSE(torn->complete) << n;
    }
    const auto complete = ParseJournal(bytes + mark);
    ASSERT_TRUE(complete);
    EXPECT_TRUE(complete->complete);
    // Names that would leave the folder make no journal.
    for (const JournalEntry& bad : {JournalEntry{"../kpx", "x", 0}, JournalEntry{"kpx", "a/b", 0},
                                    JournalEntry{"", "x", 0}, JournalEntry{"..", "", 1}})
        EXPECT_FALSE(ParseJournal(EncodeJournal({bad}))) << bad.name << " " << bad.backup;

    const struct {
        std::string file;
        std::optional<long> writer;
    } names[] = {{JournalFileName(4321, "ab12cd34"), 4321},
                 {".freshet-journal-4321-ab12cd3", std::nullopt},
                 {".freshet-journal-4321-AB12CD34", std::nullopt},
                 {".freshet-journal-x-ab12cd34", std::nullopt},
                 {".freshet-journal-0-ab12cd34", std::nullopt},
                 {"freshet-journal-4321-ab12cd34", std::nullopt}};
    for (const auto& c : names)
        EXPECT_EQ(JournalWriter(c.file), c.writer) << c.file;
}

} // namespace
} // namespace kpx::freshet
