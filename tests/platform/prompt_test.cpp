// The scripted prompt answers in order and records what nobody expected.
#include "platform/prompt.h"

#include <gtest/gtest.h>

namespace kpx {
namespace {

// Answer queues replies that MessageBox uses in order. Once the queue is empty, each box is
// recorded as unexpected and given a default: IDOK for MB_OK and IDYES for MB_YESNOCANCEL. Boxes
// records all boxes shown, expected or not.
TEST(ScriptedPrompt, AnswersInOrderThenFlagsUnexpectedBoxes) {
    ScriptedPrompt prompt;
    prompt.Answer(IDNO);
    EXPECT_EQ(prompt.MessageBox("继续?", "提示", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(prompt.Unexpected().empty());
    EXPECT_EQ(prompt.MessageBox("错误", "错误", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(prompt.MessageBox("?", "", MB_YESNOCANCEL), IDYES);
    ASSERT_EQ(prompt.Unexpected().size(), 2u);
    EXPECT_EQ(prompt.Unexpected()[0].caption, "错误");
    EXPECT_EQ(prompt.Boxes().size(), 3u);
    prompt.Beep(0);
    EXPECT_EQ(prompt.Beeps().size(), 1u);
}

// With nothing queued, a retry/cancel box is answered IDRETRY.
TEST(ScriptedPrompt, AnUnexpectedRetryBoxIsAnsweredWithRetry) {
    ScriptedPrompt prompt;
    EXPECT_EQ(
        prompt.MessageBox("横坐标最大值小于最大荷载值!", "错误", MB_RETRYCANCEL | MB_ICONSTOP),
        IDRETRY);
    EXPECT_EQ(prompt.Unexpected().size(), 1u);
}

} // namespace
} // namespace kpx
