// Staging of the new files and their replacement all together, or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Freshet/staged_install.h"
#include "tests/freshet/folder_snapshot.h"

namespace kpx::freshet {
namespace {

using test::ReadAll;
using test::Snapshot;
using test::TempFolder;
using test::WriteAll;

class FreshetStagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        WriteAll(folder.Path() / "kpx", "old program");
        chmod((folder.Path() / "kpx").c_str(), 0755);
        WriteAll(folder.Path() / "help.txt", "old help");
        chmod((folder.Path() / "help.txt").c_str(), 0640);
        WriteAll(outside.Path() / "target", "outside");
        before = Snapshot(folder.Path());
    }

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
    EXPECT_EQ(Snapshot(folder.Path()).size(), before.size() + 3);
    std::string reason;
    ASSERT_TRUE(s.Commit(&reason)) << reason;
    const auto after = Snapshot(folder.Path());
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after.at("kpx"), (test::FileState{"new program", 0755}));
    EXPECT_EQ(after.at("help.txt"), (test::FileState{"new help", 0640}));
    EXPECT_EQ(after.at("added.dll").bytes, "added");
}

TEST_F(FreshetStagingTest, NewProgramFileIsExecutable) {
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
    s.Discard();
    EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST_F(FreshetStagingTest, AFailedRenameMidwayPutsTheOldSetBack) {
    for (const bool hardLinks : {true, false}) {
        int renames = 0;
        RenameCalls calls = RenameCalls::System();
        const auto systemRename = calls.rename;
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
        s.Discard();
        EXPECT_EQ(Snapshot(folder.Path()), before) << "hard links: " << hardLinks;
    }
}

TEST_F(FreshetStagingTest, ReplacesALinkItselfAndRefusesAFolder) {
    std::filesystem::create_symlink(outside.Path() / "target", folder.Path() / "link");
    std::filesystem::create_directory(folder.Path() / "sub");
    StagedInstall s(folder.Slash(), "kpx");
    std::string reason;
    EXPECT_FALSE(s.Begin("sub", &reason));
    EXPECT_NE(reason.find("sub"), std::string::npos);
    ASSERT_TRUE(Stage(s, "link", "through"));
    ASSERT_TRUE(s.Commit(&reason)) << reason;
    EXPECT_EQ(ReadAll(outside.Path() / "target"), "outside");
    EXPECT_EQ(ReadAll(folder.Path() / "link"), "through");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Path() / "link"));
}

TEST_F(FreshetStagingTest, UnwritableFolderFailsAtOnce) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    chmod(folder.Path().c_str(), 0555);
    StagedInstall s(folder.Slash(), "kpx");
    std::string reason;
    EXPECT_FALSE(s.Begin("kpx", &reason));
    chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST_F(FreshetStagingTest, DigestOfTheStagedBytes) {
    StagedInstall s(folder.Slash(), "kpx");
    std::string reason;
    ASSERT_TRUE(s.Begin("kpx", &reason));
    ASSERT_TRUE(s.Write("a", &reason));
    ASSERT_TRUE(s.Write("bc", &reason));
    EXPECT_EQ(s.BytesWritten(), 3);
    Sha256Digest d;
    ASSERT_TRUE(s.Finish(&d, &reason));
    EXPECT_EQ(Sha256Hex(d), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace kpx::freshet
