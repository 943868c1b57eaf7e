// File > Open acts on the preview's status: opens without the header check, asks, or refuses.
#include "record/open_command.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kpx {
namespace {

// Stands in for the real open. Each call records the path and the value of g_bCheckHeaderOnOpen at
// that moment, then returns result. This lets a test see that the header check was off during the
// open and back on afterwards.
struct Opener {
    bool result = true;
    std::vector<std::string> paths;
    std::vector<int> checkDuringOpen;

    // The lambda captures this, so the Opener must outlive the OpenPreviewedFile call. Each call
    // adds one entry to both vectors, so their sizes count the opens.
    std::function<bool(const std::string&)> Fn() {
        return [this](const std::string& path) {
            paths.push_back(path);
            checkDuringOpen.push_back(g_bCheckHeaderOnOpen);
            return result;
        };
    }
};

TEST(OpenPreviewedFileTest, ReadableAndUnreadableFilesOpenOnceWithoutTheHeaderCheck) {
    // Statuses 0 and 5 open at once. Both a succeeding and a failing open are tried, to show that
    // the open's result is passed back and the flag is restored either way.
    for (const int status : {0, 5}) {
        for (const bool opened : {true, false}) {
            SCOPED_TRACE(testing::Message() << "status " << status << " opened " << opened);
            ScriptedPrompt prompt;
            Opener open;
            open.result = opened;
            EXPECT_EQ(OpenPreviewedFile(status, "/t/a.KPX", prompt, open.Fn()), opened);
            EXPECT_EQ(open.paths, std::vector<std::string>{"/t/a.KPX"});
            // A single 0 means it opened exactly once, with the header check switched off while it
            // ran.
            EXPECT_EQ(open.checkDuringOpen, std::vector<int>{0});
            EXPECT_EQ(g_bCheckHeaderOnOpen, 1); // every later open is examined again
            EXPECT_TRUE(prompt.Boxes().empty());
        }
    }
}

// Status 3 shows one yes/no question. Only IDYES leads to an open, and the answer decides the
// return value.
TEST(OpenPreviewedFileTest, UnfinishedTestOpensOnlyOnYes) {
    for (const int answer : {IDYES, IDNO}) {
        ScriptedPrompt prompt;
        prompt.Answer(answer);
        Opener open;
        EXPECT_EQ(OpenPreviewedFile(3, "/t/b.RWB", prompt, open.Fn()), answer == IDYES);
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes()[0].text, "该文件试验未结束，是否继续用分析软件打开？  ");
        EXPECT_EQ(prompt.Boxes()[0].caption, "");
        EXPECT_EQ(prompt.Boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
        // On IDNO the opener never ran, so it recorded nothing.
        EXPECT_EQ(open.checkDuringOpen, answer == IDYES ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(g_bCheckHeaderOnOpen, 1);
    }
}

// Statuses 1 and 2 have their own message, while -1 and 4 share one. Each shows a single error
// box, returns false and never calls the opener.
TEST(OpenPreviewedFileTest, RefusedStatusesShowTheirErrorAndOpenNothing) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "该文件为高版本所创建文件, 无法打开 ！"},
        {2, "未知文件类型, 无法打开 ！"},
        {-1, "无法打开该文件 ！"},
        {4, "无法打开该文件 ！"},
    };
    for (const auto& [status, message] : cases) {
        SCOPED_TRACE(status);
        ScriptedPrompt prompt;
        Opener open;
        EXPECT_FALSE(OpenPreviewedFile(status, "/t/c.KPX", prompt, open.Fn()));
        EXPECT_TRUE(open.paths.empty());
        ASSERT_EQ(prompt.Boxes().size(), 1u);
        EXPECT_EQ(prompt.Boxes()[0].text, message);
        EXPECT_EQ(prompt.Boxes()[0].caption, "");
        EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(g_bCheckHeaderOnOpen, 1);
    }
}

// The exception from the open reaches the caller, and the flag is still 1 afterwards, so restoring
// it does not depend on a normal return.
TEST(OpenPreviewedFileTest, CheckIsBackOnWhenTheOpenThrows) {
    ScriptedPrompt prompt;
    EXPECT_THROW(OpenPreviewedFile(
                     5, "/t/d.KPX", prompt,
                     [](const std::string&) -> bool { throw std::runtime_error("read failed"); }),
                 std::runtime_error);
    EXPECT_EQ(g_bCheckHeaderOnOpen, 1);
}

} // namespace
} // namespace kpx
