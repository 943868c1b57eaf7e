// Field texts parsed into members, refused with the framework's messages, and GBK limits.
#include "platform/data_exchange.h"

#include <cmath>

#include <gtest/gtest.h>

namespace kpx {
namespace {

// The framework's refusal texts, shared by the cases below: one for a field that is not an
// integer, one for a field that is not a number.
constexpr const char* kInt = "请输入一个整数。";
constexpr const char* kNumber = "请输入一个数字。";

// Surrounding spaces and tabs and one leading sign are accepted. Anything else must be ASCII
// decimal digits that fit in int. 2147483648 is one past INT_MAX and is refused, as are full-width
// digits, hex and a lone sign.
TEST(FieldParsing, IntegersAcceptBlanksAndASignOnly) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},
        {"  -7\t", -7},
        {"+5", 5},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"12a", {}},
        {"1 2", {}},
        {"", {}},
        {"   ", {}},
        {"-", {}},
        {"1.0", {}},
        {"0x10", {}},
        {"１２", {}},
        {"99999999999999999999", {}},
    };
    for (const Case& c : cases) {
        const FieldResult<int> r = ParseIntField(c.text);
        EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
        // The message is empty exactly when a value came back. Every refusal carries the integer
        // message.
        EXPECT_EQ(r.message, c.value ? "" : kInt) << '"' << c.text << '"';
    }
}

TEST(FieldParsing, UnsignedRefusesNegativesWithItsOwnMessage) {
    EXPECT_EQ(ParseUnsignedField("150").value, 150u);
    EXPECT_EQ(ParseUnsignedField("4294967295").value, 4294967295u);
    // -1, 4294967296 (one past the unsigned maximum) and text that is not a number all share the
    // positive-integer message.
    for (const char* text : {"-1", "4294967296", "x"}) {
        const FieldResult<unsigned> r = ParseUnsignedField(text);
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_EQ(r.message, "请输入一个正整数。") << text;
    }
}

// Decimal text with an optional exponent is accepted. Hex floats, inf, nan, a comma as decimal
// point and 1e999, which overflows a double, are refused with the number message.
TEST(FieldParsing, NumbersAreDecimalOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.234", 1.234}, {" -0.004 ", -0.004}, {".5", 0.5},   {"5.", 5.0},
        {"1e8", 1e8},     {"+2E-3", 2e-3},      {"12a", {}},   {"", {}},
        {".", {}},        {"1e", {}},           {"0x1p3", {}}, {"inf", {}},
        {"nan", {}},      {"1e999", {}},        {"1,5", {}},   {"--1", {}},
    };
    for (const Case& c : cases) {
        const FieldResult<double> r = ParseDoubleField(c.text);
        EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(r.message, c.value ? "" : kNumber) << '"' << c.text << '"';
    }
    // 1e39 fits a double but exceeds the float maximum of about 3.4e38, so the float parser
    // refuses it.
    EXPECT_FALSE(ParseFloatField("1e39").ok()) << "beyond a float";
    EXPECT_FLOAT_EQ(*ParseFloatField("0.1").value, 0.1f);
}

// A range check names its own bounds in the message, written the same way a field is written (1e8
// becomes 100000000). Text that cannot be parsed keeps the plain message, because no range applies
// to it.
TEST(FieldParsing, RangesReportTheirBoundsButAnUnparsableTextKeepsItsOwnMessage) {
    struct Case {
        std::string message;
        std::string expected;
    } cases[] = {
        {ParseIntField("0", 1, 100000).message, "请输入一个 1 至 100000 之间的整数。"},
        {ParseIntField("100001", 1, 100000).message, "请输入一个 1 至 100000 之间的整数。"},
        {ParseIntField("-5", -3, 3).message, "请输入一个 -3 至 3 之间的整数。"},
        {ParseIntField("12a", 1, 100000).message, kInt},
        {ParseUnsignedField("5", 10, 1000).message, "请输入一个 10 至 1000 之间的整数。"},
        {ParseDoubleField("-1", 0, 1e8).message, "请输入一个 0 至 100000000 之间的数字。"},
        {ParseDoubleField("0.05", 0.1, 2.5).message, "请输入一个 0.1 至 2.5 之间的数字。"},
        {ParseFloatField("3", 0.1f, 2.5f).message, "请输入一个 0.1 至 2.5 之间的数字。"},
        {ParseDoubleField("abc", 0, 1).message, kNumber},
        {CheckRange(5LL, 10LL, 1000LL), "请输入一个 10 至 1000 之间的整数。"},
        {CheckRange(0.5, 0.0, 1.0), ""},
        {TextTooLongMessage(15), "输入的字符请不要多于 15 个。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, c.expected);
    // Both bounds are inclusive: 1, 100000 and 1e8 pass.
    EXPECT_EQ(ParseIntField("100000", 1, 100000).value, 100000);
    EXPECT_EQ(ParseIntField("1", 1, 100000).value, 1);
    EXPECT_EQ(ParseDoubleField("1e8", 0, 1e8).value, 1e8);
}

// With a range, a value beyond float, such as 3.5e38, is reported as outside the range rather than
// turned into infinity. Spellings of infinity and nan, and 1e999, are not numbers at all.
TEST(FieldParsing, AFloatBeyondItsTypeIsOutsideTheRangeAndNeverInfinity) {
    const std::string range = "请输入一个 0 至 1000 之间的数字。";
    struct Case {
        const char* text;
        std::string message;
    } cases[] = {
        {"1e40", range},
        {"-1e39", range},
        {"3.5e38", range},
        {"1000.001", range},
        // No double at all, or no number in any spelling.
        {"1e999", kNumber},
        {"inf", kNumber},
        {"-INF", kNumber},
        {"nan", kNumber},
        {"infinity", kNumber},
    };
    for (const Case& c : cases) {
        const FieldResult<float> r = ParseFloatField(c.text, 0.0f, 1000.0f);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
    }
    EXPECT_FLOAT_EQ(*ParseFloatField("1000", 0.0f, 1000.0f).value, 1000.0f);
    EXPECT_FLOAT_EQ(*ParseFloatField("-1e-3", -1.0f, 1.0f).value, -1e-3f);
    EXPECT_FLOAT_EQ(*ParseFloatField("0.1", 0.1f, 2.5f).value, 0.1f);
    // Without a range there is nothing to tell but that the type cannot hold it.
    EXPECT_EQ(ParseFloatField("1e40").message, kNumber);
}

// 1/3 writes 15 significant digits, the most a double keeps, and whole values drop the point. The
// loop checks that parsing the written text returns the value within a relative 1e-14.
TEST(FieldFormatting, MembersWriteAsShortAsTheyRead) {
    EXPECT_EQ(FormatIntField(-42), "-42");
    EXPECT_EQ(FormatDoubleField(0.1), "0.1");
    EXPECT_EQ(FormatDoubleField(-1.0), "-1");
    EXPECT_EQ(FormatDoubleField(1e8), "100000000");
    EXPECT_EQ(FormatDoubleField(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(FormatFloatField(0.1f), "0.1");
    // What is written reads back as the same member.
    for (double v : {0.1, -1.23, 1e-7, 12345.678, 1.0 / 3})
        EXPECT_NEAR(*ParseDoubleField(FormatDoubleField(v)).value, v, std::fabs(v) * 1e-14);
}

// ASCII counts one byte and Chinese counts two, so "锚桩1" is 2+2+1=5. A character outside GBK
// counts as one byte. A cut to 3 bytes keeps only "锚", because "锚桩" would need 4.
TEST(GbkLimits, ChineseCountsTwoAndCutsNeverSplitACharacter) {
    EXPECT_EQ(GbkByteCount(""), 0u);
    EXPECT_EQ(GbkByteCount("S1"), 2u);
    EXPECT_EQ(GbkByteCount("锚桩1"), 5u);
    EXPECT_EQ(GbkByteCount("桩\xF0\x9F\x98\x80"), 3u) << "outside GBK: stored as '?'";

    struct Case {
        const char* text;
        std::size_t max;
        const char* cut;
    } cases[] = {
        {"锚桩1", 5, "锚桩1"}, {"锚桩1", 4, "锚桩"}, {"锚桩1", 3, "锚"},
        {"a锚桩", 2, "a"},     {"a锚桩", 3, "a锚"},  {"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutToGbkBytes(c.text, c.max), c.cut) << c.text << " " << c.max;

    // Eight Chinese characters need 16 bytes, over the limit of 15. Seven plus "a" need exactly 15
    // and pass.
    EXPECT_EQ(CheckTextLength("一二三四五六七八", 15), "输入的字符请不要多于 15 个。");
    EXPECT_EQ(CheckTextLength("一二三四五六七a", 15), "");
    EXPECT_EQ(CheckTextLength("123456789012345", 15), "");
}

} // namespace
} // namespace kpx
