// The version's file list, the progress arithmetic and the digest of the files.
#include <gtest/gtest.h>

#include "Freshet/file_list.h"
#include "Freshet/progress.h"
#include "Freshet/sha256.h"
#include "Freshet/version_number.h"

namespace kpx::freshet {
namespace {

FileList ListOf(const std::string& section) {
    return ReadFileList(ProfileText::FromBytes("[KPX]\n" + section), "KPX");
}

std::vector<std::string> Paths(const FileList& list) {
    std::vector<std::string> out;
    for (const FileEntry& f : list.files)
        out.push_back(f.serverPath);
    return out;
}

TEST(FreshetFileList, CountsAndGaps) {
    const struct {
        const char* section;
        long long declared;
        std::vector<std::string> paths;
    } cases[] = {
        // A gap ends the list early, as success.
        {"File_N=3\nFile_1=/d/kpx\nFile_3=/d/c.dll\n", 3, {"/d/kpx"}},
        {"File_N=2\nFile_1=/d/kpx\nFile_2=/d/b.txt\n", 2, {"/d/kpx", "/d/b.txt"}},
        {"File_N=0\nFile_1=/d/kpx\n", 0, {}},
        {"File_1=/d/kpx\n", 0, {}},            // missing: "0"
        {"File_N=-1\nFile_1=/d/kpx\n", 0, {}}, // below 0 counts as 0
        {"File_N=junk\nFile_1=/d/kpx\n", 0, {}},
        {"File_N=1\nFile_1=kpx\n", 1, {"kpx"}}, // no slash: the whole path is the name
        {"File_N=99999\nFile_1=/a\nFile_2=/b\n", 99999, {"/a", "/b"}},
    };
    for (const auto& c : cases) {
        const FileList list = ListOf(c.section);
        EXPECT_TRUE(list.error.empty()) << c.section << list.error;
        EXPECT_EQ(list.declaredCount, c.declared) << c.section;
        EXPECT_EQ(Paths(list), c.paths) << c.section;
    }
    EXPECT_EQ(ListOf("File_N=1\nFile_1=/x/y/kpx\n").files[0].name, "kpx");
}

TEST(FreshetFileList, RefusesNamesThatLeaveTheInstallFolder) {
    const struct {
        std::string section;
        std::string error;
    } cases[] = {
        {"File_N=1\nFile_1=/d/\n", "版本文件中的文件“/d/”无效：只能是安装目录中的普通文件名。"},
        {"File_N=1\nFile_1=/d/..\n", "版本文件中的文件“/d/..”无效：只能是安装目录中的普通文件名。"},
        {"File_N=1\nFile_1=.\n", "版本文件中的文件“.”无效：只能是安装目录中的普通文件名。"},
        {"File_N=1\nFile_1=/d/..\\..\\etc\n",
         "版本文件中的文件“/d/..\\..\\etc”无效：只能是安装目录中的普通文件名。"},
        // Control characters are shown escaped, a NUL among them, so the name is seen whole.
        {"File_N=1\nFile_1=/d/a\tb\n",
         "版本文件中的文件“/d/a\\x09b”无效：只能是安装目录中的普通文件名。"},
        {std::string("File_N=1\nFile_1=/k\0px\n", 21),
         "版本文件中的文件“/k\\x00px”无效：只能是安装目录中的普通文件名。"},
        {"File_N=1\nFile_1=/d\x7f\x1b/kpx\n",
         "版本文件中的文件“/d\\x7f\\x1b/kpx”无效：只能是安装目录中的普通文件名。"},
        // Every file of the list is refused with it, even the good ones before.
        {"File_N=2\nFile_1=/d/kpx\nFile_2=/e/kpx\n", "版本文件中的文件 kpx 出现了不止一次。"},
        {"File_N=1\nFile_1=/d/kpx\nSHA256_1=abc\n",
         "版本文件中 SHA256_1 的值不是 64 位十六进制的 SHA-256 校验值。"},
    };
    for (const auto& c : cases) {
        const FileList list = ListOf(c.section);
        EXPECT_EQ(list.error, c.error) << c.section;
        EXPECT_TRUE(list.files.empty()) << c.section;
    }
}

// A section listing count files, /d/f1 ... /d/fCOUNT, under a File_N of declared.
std::string ManyFiles(long long declared, int count) {
    std::string section = "File_N=" + std::to_string(declared) + "\n";
    for (int i = 1; i <= count; ++i)
        section += "File_" + std::to_string(i) + "=/d/f" + std::to_string(i) + "\n";
    return section;
}

TEST(FreshetFileList, EveryListedFileOrNone) {
    const struct {
        long long declared;
        int listed;
        std::size_t files; // taken; 0 with the refusal when the list is too long
        bool refused;
    } cases[] = {
        {1501, 1501, 1501, false},
        {1501, 1200, 1200, false}, // the gap ends it early, as success
        {kMaxFileCount, kMaxFileCount, kMaxFileCount, false},
        {kMaxFileCount + 1, kMaxFileCount + 1, 0, true},
        {99999, kMaxFileCount + 1, 0, true},
        {99999, 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.declared) + " / " + std::to_string(c.listed));
        const FileList list = ListOf(ManyFiles(c.declared, c.listed));
        EXPECT_EQ(list.files.size(), c.files);
        EXPECT_EQ(list.error.empty(), !c.refused) << list.error;
        if (c.refused) {
            EXPECT_EQ(list.error, "版本文件列出的文件超过 " + std::to_string(kMaxFileCount) +
                                      " 个，更新程序不安装这样的版本，没有下载任何文件。");
        }
        if (!list.files.empty()) {
            EXPECT_EQ(list.files.back().name, "f" + std::to_string(c.files));
        }
    }
}

TEST(FreshetFileList, TakesTheDigestBesideItsFile) {
    const std::string hex = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    const FileList list = ListOf("File_N=2\nFile_1=/d/kpx\nSHA256_1=" + hex + "\nFile_2=/d/b\n");
    ASSERT_EQ(list.files.size(), 2u);
    ASSERT_TRUE(list.files[0].sha256);
    EXPECT_EQ(Sha256Hex(*list.files[0].sha256),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(list.files[1].sha256);
}

TEST(FreshetSha256, KnownDigestsInAnyBlocks) {
    const struct {
        std::string input;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        Sha256 whole;
        whole.Update(c.input);
        EXPECT_EQ(Sha256Hex(whole.Final()), c.hex);
        Sha256 pieces; // odd block sizes across the 64-byte boundaries
        for (std::size_t at = 0; at < c.input.size(); at += 37)
            pieces.Update(std::string_view(c.input).substr(at, 37));
        EXPECT_EQ(Sha256Hex(pieces.Final()), c.hex);
    }
    EXPECT_FALSE(ParseSha256Hex(std::string(63, 'a')));
    EXPECT_FALSE(ParseSha256Hex(std::string(63, 'a') + "g"));
}

TEST(FreshetProgress, TheTotalBarMovesThroughTheWholeSetByBytes) {
    // Four files of 10000 bytes: each fills its quarter of 1 .. 99 as its bytes arrive.
    const long long length = 10000;
    const struct {
        std::size_t index;
        long long received;
        int file;
        int total;
    } cases[] = {{0, 0, 0, 1},  {0, 4096, 40, 10}, {0, 10000, 100, 25},
                 {1, 0, 0, 25}, {1, 5000, 50, 37}, {2, 8192, 81, 69},
                 {3, 0, 0, 74}, {3, 9999, 99, 98}, {3, 10000, 100, 99}};
    int last = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        const auto percent = FilePercent(c.received, length);
        ASSERT_TRUE(percent);
        EXPECT_EQ(*percent, c.file);
        const int total = TotalBarValue(c.index, 4, percent);
        EXPECT_EQ(total, c.total) << c.index;
        EXPECT_GE(total, last);
        last = total;
    }
    // Many files: no step is lost to rounding, and 100 stays for the end.
    EXPECT_EQ(TotalBarValue(0, kMaxFileCount, 0), 1);
    EXPECT_EQ(TotalBarValue(kMaxFileCount - 1, kMaxFileCount, 100), 99);
    EXPECT_EQ(TotalBarValue(0, 0, 0), 1);
}

TEST(FreshetProgress, LargeFilesAndMissingLengths) {
    // Past 21 MB, bytes x 100 no longer fits 32 bits.
    const long long big = 50LL * 1024 * 1024;
    EXPECT_EQ(FilePercent(big / 2, big), 50);
    EXPECT_EQ(FilePercent(big - 1, big), 99);
    const long long huge = 1LL << 60;
    EXPECT_EQ(FilePercent(huge / 4, huge), 25);
    EXPECT_EQ(FilePercent(huge - 1, huge), 99);
    // No length: a busy bar, and the total stays at the file's start.
    EXPECT_FALSE(FilePercent(5000, std::nullopt));
    EXPECT_EQ(TotalBarValue(1, 4, std::nullopt), TotalBarValue(1, 4, 0));
    EXPECT_EQ(FilePercent(0, 0), 100);
    EXPECT_EQ(FilePercent(20, 10), 100);
}

TEST(FreshetProgress, CheckAnimationCycles) {
    std::vector<int> seen;
    int position = 3;
    for (int i = 0; i < 6; ++i)
        seen.push_back(position = NextAnimationPosition(position));
    EXPECT_EQ(seen, (std::vector<int>{23, 43, 63, 83, 3, 23}));
}

} // namespace
} // namespace kpx::freshet
