// Fixed-width GBK fields: cutting on character boundaries and reading up to the NUL.
#include "platform/fixed_field.h"

#include <cstring>
#include <gtest/gtest.h>

namespace kpx {
namespace {

// A six-byte field holds at most five text bytes plus the NUL, so "abcdefgh" keeps "abcde".
// Filling with 'x' first makes any byte the copy leaves unwritten show up.
TEST(FixedField, CopyCutsToWidthMinusOneAndTerminates) {
    char field[6];
    std::memset(field, 'x', sizeof field);
    CopyToField(field, "abcdefgh");
    EXPECT_EQ(std::string(field), "abcde");

    std::memset(field, 'x', sizeof field);
    CopyToField(field, "ab");
    EXPECT_EQ(std::string(field), "ab");
    // "ab" takes field[0] and field[1], and the NUL goes in field[2]. field[3] still holds 'x', so
    // the copy writes no padding after the terminator.
    EXPECT_EQ(field[3], 'x') << "bytes after the NUL are left as they were";
}

TEST(FixedField, CopyNeverSplitsADoubleByteCharacter) {
    // "a" then two GBK characters: 1 + 2 + 2 bytes.
    const std::string text = "a\xB5\xA5\xD7\xAE";
    // Width 4 leaves 3 text bytes, enough for "a" and the first character (1 + 2), so 3 are kept.
    // Width 3 leaves 2 bytes, which hold "a" and only a lead byte, so the lead byte is dropped and
    // 1 is kept. Width 1 leaves room for the NUL alone.
    struct Case {
        std::size_t width;
        std::size_t kept;
    } cases[] = {{2, 1}, {3, 1}, {4, 3}, {5, 3}, {6, 5}, {1, 0}};
    for (const auto& c : cases) {
        char field[8];
        std::memset(field, 'x', sizeof field);
        CopyToField(field, c.width, text);
        EXPECT_EQ(std::strlen(field), c.kept) << "width " << c.width;
    }
}

TEST(FixedField, LeadByteAtTheEndOfTheTextCountsAsOneByte) {
    // The lead byte at the end has no trail byte, yet it still counts as one byte, so the result
    // is 3 rather than 2.
    EXPECT_EQ(GbkPrefixLength("ab\xB5", 10), 3u);
}

TEST(FixedField, FieldTextStopsAtNulOrWidth) {
    const char full[4] = {'a', 'b', 'c', 'd'};
    // full has no NUL, so the text ends at the array's four bytes.
    EXPECT_EQ(FieldText(full), "abcd");
    const char shortText[4] = {'a', '\0', 'c', 'd'};
    EXPECT_EQ(FieldText(shortText), "a");
}

TEST(FixedField, CopyFieldBetweenWidths) {
    char wide[65] = {};
    std::memset(wide, 'w', 64);
    char narrow[64];
    // narrow holds 63 bytes and the NUL, so 64 'w's are cut to 63.
    CopyField(narrow, wide);
    EXPECT_EQ(std::strlen(narrow), 63u);
}

TEST(FixedField, TrimRightRemovesOnlySpaces) {
    EXPECT_EQ(TrimRight("J-12   "), "J-12");
    EXPECT_EQ(TrimRight("  "), "");
    // Only spaces are trimmed, so a trailing tab stays.
    EXPECT_EQ(TrimRight("a\t"), "a\t");
}

} // namespace
} // namespace kpx
