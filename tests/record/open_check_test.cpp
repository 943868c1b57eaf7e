// Tests of the examination of a file before it is opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/prompt.h"
#include "record/open_check.h"
#include "tests/record/file_fixtures.h"

namespace kpx {
namespace {

using namespace fixture;

constexpr char kNewer[] = "该文件为高版本所创建文件, 无法打开 ！";
constexpr char kUnknown[] = "未知文件类型, 无法打开 ！";
constexpr char kUnfinished[] = "该文件试验未结束，是否继续用分析软件打开？  ";

// Builds a 2000-byte file that holds the prefix for this version and kind, with the unfinished
// flag as a 32-bit value at 256.
Bytes Mrova(double version, std::int32_t kind, std::int32_t unfinished = 0) {
    Bytes b;
    PutPrefix(b, version, kind);
    Put<std::int32_t>(b, 256, unfinished);
    Grow(b, 2000);
    return b;
}

Bytes Text(const std::string& text, std::size_t size = 2000) {
    Bytes b;
    PutText(b, 0, text);
    Grow(b, size);
    return b;
}

// Cutting a kind 1 file to 22 bytes drops the flag at 256, and that case expects the file to open
// without the question.
Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

struct OpenCase {
    const char* name;
    Bytes bytes;
    std::optional<int> answer; // the user's answer to the question, when one is asked
    bool opens;
    const char* message; // the box shown, or null for none
};

// Kinds 2 and 3 open up to version 2013.0917, and kind 1 opens up to 2013.1016. Only kind 1 with
// flag 1 asks the question, and a newer version is refused before it is asked. A text file opens
// when "hobvex" is at its start or after one character. The signature at byte 10 is refused.
std::vector<OpenCase> Cases() {
    return {
        {"kind 4", Mrova(2013.0917, 4), {}, false, kUnknown},
        {"kind 0", Mrova(2013.0917, 0), {}, false, kUnknown},
        {"kind 2 current", Mrova(2013.0917, 2), {}, true, nullptr},
        {"kind 2 newer", Mrova(2013.0918, 2), {}, false, kNewer},
        {"kind 3 current", Mrova(2013.0917, 3), {}, true, nullptr},
        {"kind 3 newer", Mrova(2014.0101, 3), {}, false, kNewer},
        {"kind 2 old", Mrova(2013.0411, 2), {}, true, nullptr},
        {"kind 2 of a test-file version", Mrova(2013.1016, 2), {}, false, kNewer},
        {"kind 1 current", Mrova(2013.1016, 1), {}, true, nullptr},
        {"kind 1 newer", Mrova(2013.1017, 1), {}, false, kNewer},
        {"kind 1 newer and unfinished", Mrova(2013.1017, 1, 1), {}, false, kNewer},
        {"kind 1 unfinished, yes", Mrova(2013.1016, 1, 1), IDYES, true, kUnfinished},
        {"kind 1 unfinished, no", Mrova(2013.1016, 1, 1), IDNO, false, kUnfinished},
        {"kind 1 flag 2", Mrova(2013.1016, 1, 2), {}, true, nullptr},
        {"kind 1 short, no flag", Cut(Mrova(2013.1016, 1, 1), 22), {}, true, nullptr},
        {"hobvex", Text("hobvex"), {}, true, nullptr},
        {"hobvex after text", Text("xhobvex"), {}, true, nullptr},
        {"garbage", Text("PK\x03\x04 not a test"), {}, false, kUnknown},
        {"signature past ten bytes", Text("0123456789MROVA"), {}, false, kUnknown},
        {"empty", Bytes{}, {}, false, kUnknown},
    };
}

// Each test writes its bytes to one temporary file named with the process id, and TearDown removes
// it.
class OpenCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() /
                ("kpx_open_" + std::to_string(::getpid()) + ".KPX"))
                   .string();
    }
    void TearDown() override { std::filesystem::remove(path); }

    void Store(const Bytes& b) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }

    std::string path;
};

// The cases run in turn over the same path, and every scripted answer must be used. A question
// comes as Yes/No with a question icon under one caption; a refusal comes as OK with an error icon
// under another.
TEST_F(OpenCheckTest, SignatureVersionKindAndUnfinishedTest) {
    for (const OpenCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Store(c.bytes);
        ScriptedPrompt prompt;
        if (c.answer)
            prompt.Answer(*c.answer);
        EXPECT_EQ(CheckFileOnOpen(path, prompt), c.opens);
        EXPECT_TRUE(prompt.AllAnswersUsed());
        if (!c.message) {
            EXPECT_TRUE(prompt.Boxes().empty());
            continue;
        }
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        const auto& box = prompt.Boxes()[0];
        EXPECT_EQ(box.text, c.message);
        if (c.answer) {
            EXPECT_EQ(box.caption, "提示");
            EXPECT_EQ(box.flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        } else {
            EXPECT_EQ(box.caption, "错误");
            EXPECT_EQ(box.flags & MB_TYPEMASK, unsigned(MB_OK));
            EXPECT_EQ(box.flags & MB_ICONMASK, unsigned(MB_ICONERROR));
        }
    }
}

// A missing path, a folder and /dev/null are each refused with no box shown.
TEST_F(OpenCheckTest, MissingFileOrNoRegularFileIsRefusedWithoutAMessage) {
    // A folder named like a test file, as the recent-file list may hold one.
    const std::string folder = path + ".dir.RWB";
    std::filesystem::create_directory(folder);
    for (const std::string& p : {path + ".missing", folder, std::string("/dev/null")}) {
        ScriptedPrompt prompt;
        EXPECT_FALSE(CheckFileOnOpen(p, prompt)) << p;
        EXPECT_TRUE(prompt.Boxes().empty()) << p;
    }
    std::filesystem::remove(folder);
}

} // namespace
} // namespace kpx
