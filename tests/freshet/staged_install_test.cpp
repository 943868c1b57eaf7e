// Staging of the new files and their replacement all together, or not at all.
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "Freshet/error_text.h"
#include "Freshet/staged_install.h"
#include "tests/freshet/folder_snapshot.h"

namespace kpx::freshet {
namespace {

using test::ReadAll;
using test::Snapshot;
using test::TempFolder;
using test::WriteAll;

// Each test gets a fresh folder with an old program at mode 0755 and help text at mode 0640. It
// also gets a second folder holding a link target, so tests can check that nothing is written
// through a link. before is the snapshot that restore checks compare against.
class FreshetStagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An assertion in SetUp ends the test here, so an empty temp path never turns the writes
        // below into writes relative to the working directory.
        ASSERT_FALSE(folder.Path().empty());
        WriteAll(folder.Path() / "kpx", "old program");
        chmod((folder.Path() / "kpx").c_str(), 0755);
        WriteAll(folder.Path() / "help.txt", "old help");
        chmod((folder.Path() / "help.txt").c_str(), 0640);
        WriteAll(outside.Path() / "target", "outside");
        before = Snapshot(folder.Path());
    }

    // The && chain stops at the first failing step, so a false result may come from Begin, Write
    // or Finish; the reason text and digest are thrown away.
    bool Stage(StagedInstall& s, const std::string& name, const std::string& bytes) {
        std::string reason;
        Sha256Digest digest;
        return s.Begin(name, &reason) && s.Write(bytes, &reason) && s.Finish(&digest, &reason);
    }

    TempFolder folder{"freshet-stage"};
    TempFolder outside{"freshet-outside"};
    std::map<std::string, test::FileState> before;
};

TEST_F(FreshetStagingTest, CommitReplacesEveryFileAndKeepsModeBits) {
    StagedInstall s(folder.Slash(), "kpx");
    ASSERT_TRUE(Stage(s, "kpx", "new program"));
    ASSERT_TRUE(Stage(s, "help.txt", "new help"));
    ASSERT_TRUE(Stage(s, "added.dll", "added"));
    // Nothing is replaced before the commit; the staged files are hidden beside the old ones.
    EXPECT_EQ(ReadAll(folder.Path() / "kpx"), "old program");
    // The staged files sit in the folder under hidden names, so the snapshot grows from 2 entries
    // to 5.
    EXPECT_EQ(Snapshot(folder.Path()).size(), before.size() + 3);
    std::string reason;
    ASSERT_TRUE(s.Commit(&reason)) << reason;
    const auto after = Snapshot(folder.Path());
    // Only the three real names remain, so neither the staged copies nor backups of the old files
    // outlive a successful commit.
    ASSERT_EQ(after.size(), 3u);
    // The replacement takes its mode from the file it replaces, so 0755 and 0640 survive while the
    // bytes change.
    EXPECT_EQ(after.at("kpx"), (test::FileState{"new program", 0755}));
    EXPECT_EQ(after.at("help.txt"), (test::FileState{"new help", 0640}));
    EXPECT_EQ(after.at("added.dll").bytes, "added");
}

TEST_F(FreshetStagingTest, NewProgramFileIsExecutable) {
    // With no old program there is no mode to copy; the name passed to the constructor still ends
    // up owner-executable (0100), while another new file gets no execute bit (0111).
    std::filesystem::remove(folder.Path() / "kpx");
    StagedInstall s(folder.Slash(), "kpx");
    ASSERT_TRUE(Stage(s, "kpx", "fresh"));
    ASSERT_TRUE(Stage(s, "readme", "text"));
    std::string reason;
    ASSERT_TRUE(s.Commit(&reason));
    const auto after = Snapshot(folder.Path());
    EXPECT_TRUE(after.at("kpx").mode & 0100);
    EXPECT_FALSE(after.at("readme").mode & 0111);
}

TEST_F(FreshetStagingTest, DiscardAndDestructionLeaveTheFolderAsItWas) {
    {
        StagedInstall s(folder.Slash(), "kpx");
        ASSERT_TRUE(Stage(s, "kpx", "new"));
        std::string reason;
        ASSERT_TRUE(s.Begin("help.txt", &reason));
        ASSERT_TRUE(s.Write("half", &reason)); // a file still arriving
    }
    EXPECT_EQ(Snapshot(folder.Path()), before);
    StagedInstall s(folder.Slash(), "kpx");
    ASSERT_TRUE(Stage(s, "kpx", "new"));
    // Discard on an uncommitted stage must also leave the folder exactly as SetUp made it.
    s.Discard();
    EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST_F(FreshetStagingTest, AFailedRenameMidwayPutsTheOldSetBack) {
    // The same failure is tried with link working and with link refusing with EPERM, so the
    // rollback is checked both with and without hard links.
    for (const bool hardLinks : {true, false}) {
        int renames = 0;
        RenameCalls calls = RenameCalls::System();
        const auto systemRename = calls.rename;
        // Only renames of staged files count, meaning names holding ".freshet-" but not
        // "freshet-old". The second one, help.txt, fails with EACCES after kpx has already been
        // put in place, so the rollback has real work to undo.
        calls.rename = [&](const char* from, const char* to) {
            // The second staged file refuses its new name.
            if (std::string(from).find(".freshet-") != std::string::npos &&
                std::string(from).find("freshet-old") == std::string::npos && ++renames == 2) {
                errno = EACCES;
                return -1;
            }
            return systemRename(from, to);
        };
        if (!hardLinks)
            calls.link = [](const char*, const char*) {
                errno = EPERM;
                return -1;
            };
        StagedInstall s(folder.Slash(), "kpx", calls);
        ASSERT_TRUE(Stage(s, "kpx", "new program"));
        ASSERT_TRUE(Stage(s, "help.txt", "new help"));
        ASSERT_TRUE(Stage(s, "added.dll", "added"));
        std::string reason;
        EXPECT_FALSE(s.Commit(&reason));
        EXPECT_NE(reason.find("help.txt"), std::string::npos) << reason;
        // LastError keeps the errno of the failing call, and reason names the file it failed on.
        EXPECT_EQ(s.LastError(), EACCES); // kept for the box's cause
        s.Discard();
        EXPECT_EQ(Snapshot(folder.Path()), before) << "hard links: " << hardLinks;
    }
}

// A directory is refused at Begin with EISDIR. A symlink is replaced by a regular file under the
// same name, and its outside target keeps "outside".
TEST_F(FreshetStagingTest, ReplacesALinkItselfAndRefusesAFolder) {
    std::filesystem::create_symlink(outside.Path() / "target", folder.Path() / "link");
    std::filesystem::create_directory(folder.Path() / "sub");
    StagedInstall s(folder.Slash(), "kpx");
    std::string reason;
    EXPECT_FALSE(s.Begin("sub", &reason));
    EXPECT_NE(reason.find("sub"), std::string::npos);
    EXPECT_EQ(s.LastError(), EISDIR);
    ASSERT_TRUE(Stage(s, "link", "through"));
    ASSERT_TRUE(s.Commit(&reason)) << reason;
    EXPECT_EQ(ReadAll(outside.Path() / "target"), "outside");
    EXPECT_EQ(ReadAll(folder.Path() / "link"), "through");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Path() / "link"));
}

TEST_F(FreshetStagingTest, ModeComesFromTheEntryItselfNeverSetId) {
    // umask can only be read by setting it, so it is set and then restored at once.
    const mode_t mask = umask(022);
    umask(mask);
    const struct {
        const char* name;
        bool link; // the entry is a link to a file outside of that mode
        unsigned oldMode;
        unsigned newMode;
    } cases[] = {
        {"suid.bin", false, 04755, 0755},
        {"sgid.bin", false, 02750, 0750},
        {"plain.txt", false, 0604, 0604},
        // A link's replacement is a new name in the folder, with the folder's defaults.
        {"tool", true, 04755, 0666 & ~mask},
        {"kpx", true, 06777, 0777 & ~mask},
    };
    // The old kpx is removed so that its case can make kpx a link instead.
    std::filesystem::remove(folder.Path() / "kpx");
    StagedInstall s(folder.Slash(), "kpx");
    for (const auto& c : cases) {
        const auto target = (c.link ? outside.Path() : folder.Path()) / c.name;
        WriteAll(target, "old");
        ASSERT_EQ(chmod(target.c_str(), c.oldMode), 0);
        if (c.link)
            std::filesystem::create_symlink(target, folder.Path() / c.name);
        ASSERT_TRUE(Stage(s, c.name, "new"));
    }
    std::string reason;
    ASSERT_TRUE(s.Commit(&reason)) << reason;
    const auto after = Snapshot(folder.Path());
    const auto outsideAfter = Snapshot(outside.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(after.at(c.name), (test::FileState{"new", c.newMode}));
        if (c.link) {
            EXPECT_EQ(outsideAfter.at(c.name), (test::FileState{"old", c.oldMode}));
        }
    }
}

TEST_F(FreshetStagingTest, UnwritableFolderFailsAtOnce) {
    // Root ignores the 0555 mode, so the refusal could not be seen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    chmod(folder.Path().c_str(), 0555);
    StagedInstall s(folder.Slash(), "kpx");
    std::string reason;
    EXPECT_FALSE(s.Begin("kpx", &reason));
    // The mode is restored before the snapshot so the folder can be read and later removed.
    chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST_F(FreshetStagingTest, TheSweepTakesOnlyWhatDeadRunsLeft) {
    // The child exits at once and is reaped, so its pid stands for a run that is no longer alive.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string dead = std::to_string(child), mine = std::to_string(getpid());
    const std::vector<std::string> swept = {".kpx.freshet-" + dead + "-aaaa0000",
                                            ".help.txt.freshet-old-" + dead + "-bbbb1111",
                                            ".gone.dll.freshet-old-" + dead + "-cccc2222"};
    for (const std::string& name : swept)
        WriteAll(folder.Path() / name, name);
    // Kept names each break the pattern in one way. One belongs to this live process, one has a
    // five-letter suffix, one has no leading dot, one uses uppercase hex, and one has no pid. A
    // matching directory is also left alone.
    const std::vector<std::string> kept = {".kpx.freshet-" + mine + "-dddd3333",
                                           ".kpx.freshet-" + dead + "-short",
                                           "kpx.freshet-" + dead + "-eeee4444",
                                           ".kpx.freshet-" + dead + "-EEEE4444", ".kpx.freshet-x"};
    for (const std::string& name : kept)
        WriteAll(folder.Path() / name, "keep");
    std::filesystem::create_directory(folder.Path() / (".sub.freshet-" + dead + "-ffff5555"));

    std::vector<std::string> got = StagedInstall::SweepStale(folder.Slash());
    // Both lists are sorted, so the comparison ignores the order in which SweepStale reports
    // names.
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = swept;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    // The backup whose file was gone is that file again; the others are removed.
    EXPECT_EQ(ReadAll(folder.Path() / "gone.dll"), swept[2]);
    EXPECT_EQ(ReadAll(folder.Path() / "help.txt"), "old help");
    for (const std::string& name : kept)
        EXPECT_EQ(ReadAll(folder.Path() / name), "keep") << name;
    // Beyond before and kept, the 2 extra entries are the restored gone.dll and the untouched
    // directory.
    EXPECT_EQ(Snapshot(folder.Path()).size(), before.size() + kept.size() + 2);
}

TEST(FreshetErrorText, CausesAreToldInChinese) {
    const struct {
        int err;
        const char* text;
    } cases[] = {
        {ENOSPC, "磁盘空间不足"},           {EROFS, "目录只读（只读文件系统）"},
        {EACCES, "目录只读或没有写入权限"}, {EISDIR, "目标是文件夹"},
        {ENOENT, "文件或目录不存在"},       {ETXTBSY, "文件正在使用"},
        {EFBIG, "文件超出系统允许的大小"},  {9999, "系统错误 9999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemErrorText(c.err), c.text) << c.err;
}

TEST_F(FreshetStagingTest, DigestOfTheStagedBytes) {
    StagedInstall s(folder.Slash(), "kpx");
    std::string reason;
    ASSERT_TRUE(s.Begin("kpx", &reason));
    ASSERT_TRUE(s.Write("a", &reason));
    ASSERT_TRUE(s.Write("bc", &reason));
    // BytesWritten sums the writes, 1 + 2 = 3; the digest is the standard SHA-256 of "abc", so
    // chunked writes hash like one write.
    EXPECT_EQ(s.BytesWritten(), 3);
    Sha256Digest d;
    ASSERT_TRUE(s.Finish(&d, &reason));
    EXPECT_EQ(Sha256Hex(d), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace kpx::freshet
