// GBK <-> UTF-8 conversion at the file boundary.
#include "platform/gbk_text.h"

#include <gtest/gtest.h>

namespace kpx {
namespace {

TEST(GbkText, RoundTripsChineseAndAscii) {
    const std::string utf8 = "单桩竖向抗压静载试验 Q-s";
    const std::string gbk = Utf8ToGbk(utf8);
    EXPECT_EQ(gbk.size(), 10u * 2 + 4);
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xB5); // 单
    EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xA5);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(GbkText, InvalidBytesBecomeQuestionMarks) {
    EXPECT_EQ(GbkToUtf8("a\xFF"
                        "b"),
              "a?b");
    // A lead byte cut off at the end of the text.
    EXPECT_EQ(GbkToUtf8("ab\xB5"), "ab?");
    // A character GBK lacks becomes one mark, not one per byte.
    EXPECT_EQ(Utf8ToGbk("x\xF0\x9F\x98\x80y"), "x?y");
}

TEST(GbkText, EmptyStaysEmpty) {
    EXPECT_EQ(GbkToUtf8(""), "");
    EXPECT_EQ(Utf8ToGbk(""), "");
}

} // namespace
} // namespace kpx
