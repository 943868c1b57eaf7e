// Tests of the conversions from the older record, snapshot and header layouts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/local_time.h"
#include "record/raw_record.h"
#include "record/record_settings.h"
#include "record/test_header.h"

#include "tests/record/record_bytes.h"

namespace kpx {
namespace {

using namespace testing_bytes;

// The old record is 176 bytes: a 32-bit time at 0, seven 32-bit integers at 4 to 28, two doubles
// at 32 and 40, and sixteen channel doubles from 48. After FromOld the time is 64 bits wide. The
// integers therefore move up 4 bytes and the doubles move up 8. The four bytes from 36 to 39 that
// lie between the integers and the doubles are not written.
TEST(OldLayoutRawRecordTest, CopiesEveryFieldAndSignExtendsTheTime) {
    // -5 and INT32_MIN show the sign extension: if -5 were widened with zeros it would read back
    // as 4294967291. The third value is a positive one.
    for (const std::int32_t time : {-5, INT32_MIN, 1367337600}) {
        std::array<std::uint8_t, 176> old{};
        Put<std::int32_t>(old.data(), 0, time);
        Put<std::int32_t>(old.data(), 4, 1);
        Put<std::int32_t>(old.data(), 8, 1);
        Put<std::int32_t>(old.data(), 12, 7);
        Put<std::int32_t>(old.data(), 16, 3);
        Put<std::int32_t>(old.data(), 20, 2400);
        Put<std::int32_t>(old.data(), 24, 2390);
        Put<std::int32_t>(old.data(), 28, -2410);
        Put<double>(old.data(), 32, 12.5);
        Put<double>(old.data(), 40, -0.75);
        for (int c = 0; c < 16; ++c)
            Put<double>(old.data(), 48 + 8 * c, 0.01 * (c + 1));

        RAW_RECORD r;
        // Every byte that FromOld does not write keeps 0xEE, and that is what the padding check
        // reads.
        Fill(r, 0xEE);
        r.FromOld(old);
        EXPECT_EQ(Get<std::int64_t>(&r, 0), static_cast<std::int64_t>(time));
        EXPECT_EQ(Get<std::int32_t>(&r, 8), 1);
        EXPECT_EQ(Get<std::int32_t>(&r, 12), 1);
        EXPECT_EQ(Get<std::int32_t>(&r, 16), 7);
        EXPECT_EQ(Get<std::int32_t>(&r, 20), 3);
        EXPECT_EQ(Get<std::int32_t>(&r, 24), 2400);
        EXPECT_EQ(Get<std::int32_t>(&r, 28), 2390);
        EXPECT_EQ(Get<std::int32_t>(&r, 32), -2410);
        EXPECT_EQ(Get<std::uint32_t>(&r, 36), 0xEEEEEEEEu) << "padding keeps";
        // Old offset 32 lands at 40, and each channel at old 48 + 8c lands at 56 + 8c, so channel
        // 15 ends at byte 184.
        EXPECT_EQ(Get<double>(&r, 40), 12.5);
        EXPECT_EQ(Get<double>(&r, 48), -0.75);
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(Get<double>(&r, 56 + 8 * c), 0.01 * (c + 1)) << "channel " << c;
    }
}

// The old settings are 96 bytes of 4-byte integers and floats. FromOld packs them into bytes and
// 16-bit and 32-bit fields. An integer keeps only its low bytes, so 0x101 becomes 1 and 0x10005
// becomes 5, while floats keep their value.
TEST(OldLayoutSettingsTest, NarrowsEachFieldAndClearsTheControlValues) {
    std::array<std::uint8_t, 96> old{};
    Put<std::int32_t>(old.data(), 0, 0x101); // narrowed to a byte: 1
    Put<std::int32_t>(old.data(), 4, 3);
    Put<std::int32_t>(old.data(), 8, 0x10005); // narrowed to int16: 5
    Put<float>(old.data(), 12, 0.1f);
    Put<std::int32_t>(old.data(), 16, 60);
    Put<std::int32_t>(old.data(), 20, 5);
    for (int i = 0; i < 5; ++i)
        Put<float>(old.data(), 24 + 4 * i, 10.5f + i);
    Put<std::int32_t>(old.data(), 44, 1);
    Put<std::int32_t>(old.data(), 48, 1);
    Put<std::int32_t>(old.data(), 52, 2);
    Put<std::int32_t>(old.data(), 56, -5);
    Put<std::int32_t>(old.data(), 60, 1);
    Put<std::int32_t>(old.data(), 64, 900);
    Put<std::int32_t>(old.data(), 68, 1);
    Put<std::int32_t>(old.data(), 72, 1);
    Put<float>(old.data(), 76, 20.0f);
    Put<float>(old.data(), 80, 7.5f);
    Put<std::int32_t>(old.data(), 84, 111); // unused
    Put<std::int32_t>(old.data(), 88, 222); // unused
    Put<std::int32_t>(old.data(), 92, 240);

    RECORD_SETTINGS s;
    Fill(s, 0xEE);
    s.FromOld(old);
    EXPECT_EQ(ByteAt(&s, 0), 1);
    EXPECT_EQ(ByteAt(&s, 1), 3);
    EXPECT_EQ(ByteAt(&s, 2), 5);
    EXPECT_EQ(Get<std::int16_t>(&s, 4), 5);
    EXPECT_EQ(Get<float>(&s, 8), 0.1f);
    EXPECT_EQ(Get<std::int16_t>(&s, 12), 60);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Get<float>(&s, 16 + 4 * i), 10.5f + i);
    EXPECT_EQ(ByteAt(&s, 36), 1);
    EXPECT_EQ(ByteAt(&s, 37), 1);
    EXPECT_EQ(Get<std::int16_t>(&s, 38), 2);
    EXPECT_EQ(Get<std::int16_t>(&s, 40), -5);
    EXPECT_EQ(ByteAt(&s, 42), 1);
    EXPECT_EQ(ByteAt(&s, 43), 1);
    EXPECT_EQ(ByteAt(&s, 44), 1);
    EXPECT_EQ(Get<std::int32_t>(&s, 48), 900);
    EXPECT_EQ(Get<float>(&s, 52), 20.0f);
    EXPECT_EQ(Get<float>(&s, 56), 7.5f);
    EXPECT_EQ(Get<std::int32_t>(&s, 60), 240);
    // No old field maps to 64 or 66, and the struct was filled with 0xEE, so these zeros show that
    // FromOld clears the control values itself.
    EXPECT_EQ(Get<std::int16_t>(&s, 64), 0);
    EXPECT_EQ(ByteAt(&s, 66), 0);
    // These bytes lie between narrowed fields, for example 45 to 47 between the byte at 44 and the
    // 32-bit value at 48, so they must keep the fill.
    for (std::size_t pad : {3, 6, 7, 14, 15, 45, 46, 47, 67})
        EXPECT_EQ(ByteAt(&s, pad), 0xEE) << "padding " << pad;
}

// The C layout is 1632 bytes. From0826 cuts the signature to its 14-byte field, widens the 32-bit
// time at 16 to 64 bits and cuts the site to 64 characters. It then copies C 85 to 1031 to header
// 89 to 1035, and C 1032 to 1231 to header 1040 to 1239. Header bytes 1036 to 1039 and 1240 to
// 1639 keep what was there.
TEST(OldLayoutCTest, CopiesTheTwoBlocksAndKeepsTheRest) {
    std::array<std::uint8_t, 1632> c{};
    // i * 7 + 3 gives each of any 256 consecutive offsets a different byte, so a block copied from
    // the wrong offset fails the comparisons.
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = static_cast<std::uint8_t>(i * 7 + 3);
    PutText(c.data(), 0, "MROVA-2013-0826"); // 15 characters over a 14-byte field
    Put<std::int32_t>(c.data(), 16, -1000);
    PutText(c.data(), 20, std::string(65, 'S')); // no NUL in the site field

    TEST_HEADER h;
    Fill(h, 0xCC);
    h.From0826(c);

    // Thirteen characters and a NUL fill the 14 bytes, so the header keeps the first 13 characters
    // of the text.
    EXPECT_EQ(std::string(h.signature), "MROVA-2013-08");
    EXPECT_EQ(Get<std::int64_t>(&h, 16), -1000);
    // The 65 characters of the site field carry no NUL, so the header keeps 64 of them and ends
    // the field with its own NUL.
    EXPECT_EQ(std::string(h.siteName), std::string(64, 'S'));
    EXPECT_EQ(ByteAt(&h, 14), 0xCC);
    EXPECT_EQ(ByteAt(&h, 15), 0xCC);
    for (std::size_t i = 89; i < 1036; ++i)
        ASSERT_EQ(ByteAt(&h, i), c[i - 4]) << "header byte " << i;
    for (std::size_t i = 1036; i < 1040; ++i)
        EXPECT_EQ(ByteAt(&h, i), 0xCC) << "header byte " << i;
    for (std::size_t i = 1040; i < 1240; ++i)
        ASSERT_EQ(ByteAt(&h, i), c[i - 8]) << "header byte " << i;
    for (std::size_t i = 1240; i < 1640; ++i)
        ASSERT_EQ(ByteAt(&h, i), 0xCC) << "header byte " << i;
}

// A 4-byte integer field of layout B and the narrower header field it goes to.
struct IntField {
    std::size_t b;
    std::size_t header;
    // How many low bytes of the 4-byte value the header keeps: 1, 2 or 4.
    std::size_t width;
};

// The 34 listed fields are followed by four groups of 16 one-byte channel fields and two groups of
// 12 two-byte fields. For example, channel 2 of the first group maps B 172 to header 161, and i =
// 1 of the second loop maps B 1128 to header 910.
std::vector<IntField> IntFields() {
    std::vector<IntField> f = {
        {140, 144, 4},   {152, 156, 1},   {156, 157, 1},   {160, 158, 1},   {228, 175, 1},
        {232, 180, 4},   {236, 184, 1},   {1092, 892, 1},  {1096, 893, 1},  {1100, 894, 1},
        {1104, 895, 1},  {1108, 896, 2},  {1116, 904, 2},  {1120, 906, 1},  {1220, 956, 4},
        {1244, 980, 1},  {1248, 981, 1},  {1252, 982, 2},  {1256, 984, 2},  {1260, 986, 1},
        {1264, 988, 4},  {1268, 992, 1},  {1272, 993, 1},  {1276, 994, 1},  {1280, 995, 1},
        {1292, 1004, 2}, {1296, 1006, 1}, {1304, 1008, 4}, {1308, 1012, 4}, {1312, 1016, 4},
        {1352, 1056, 4}, {1356, 1060, 4}, {1368, 1072, 4}, {1372, 1076, 1},
    };
    for (std::size_t c = 0; c < 16; ++c) {
        f.push_back({164 + 4 * c, 159 + c, 1});
        f.push_back({240 + 4 * c, 185 + c, 1});
        f.push_back({304 + 4 * c, 201 + c, 1});
        f.push_back({368 + 4 * c, 217 + c, 1});
    }
    for (std::size_t i = 0; i < 12; ++i) {
        f.push_back({1124 + 4 * i, 908 + 2 * i, 2});
        f.push_back({1172 + 4 * i, 932 + 2 * i, 2});
    }
    return f;
}

// Floats and doubles keep their type; B offset and header offset.
constexpr std::pair<std::size_t, std::size_t> kFloatFields[] = {
    {136, 140},  {144, 148},  {148, 152},  {1112, 900},  {1224, 960},  {1228, 964},  {1232, 968},
    {1236, 972}, {1240, 976}, {1284, 996}, {1288, 1000}, {1360, 1064}, {1364, 1068},
};
constexpr std::pair<std::size_t, std::size_t> kDoubleFields[] = {
    {1320, 1024}, {1328, 1032}, {1336, 1040}, {1344, 1048}};

// A value whose low bytes differ per field and whose high bytes must be dropped.
std::int32_t IntValue(std::size_t b) {
    // For b = 140 the value is 0x5A00143C. A one-byte field must read 0x3C, and the 0x5A top byte
    // appears only where all four bytes are copied.
    return static_cast<std::int32_t>(0x5A000000u | (b * 37));
}

class OldLayoutBTest : public ::testing::Test {
protected:
    // Builds a layout B buffer of 1864 zero bytes holding texts and one distinct value for each
    // integer, float and double field. The header is filled with 0xCC so that bytes left untouched
    // can be told apart.
    void SetUp() override {
        b.fill(0);
        PutText(b.data(), 0, "MROVA");
        Put<std::int32_t>(b.data(), 16, -123456);
        PutText(b.data(), 20, "Old site");
        PutText(b.data(), 85, "SN-2013-004");
        PutText(b.data(), 110, "P-08");
        PutText(b.data(), 432, "JACK-B");
        for (int c = 0; c < 16; ++c)
            PutText(b.data(), 464 + 32 * c, "GB" + std::to_string(c));
        // 14 characters: runs into the test standard, which then reads "MN".
        PutText(b.data(), 1014, "ABCDEFGHIJKLMN");
        for (const auto& f : IntFields())
            Put<std::int32_t>(b.data(), f.b, IntValue(f.b));
        // k runs on from the floats into the doubles, and the conversion test counts it the same
        // way and in the same order.
        int k = 1;
        for (const auto& [from, to] : kFloatFields)
            Put<float>(b.data(), from, 0.5f * k++);
        for (const auto& [from, to] : kDoubleFields)
            Put<double>(b.data(), from, -0.25 * k++);
        Fill(h, 0xCC);
    }
    std::array<std::uint8_t, 1864> b{};
    TEST_HEADER h;
};

TEST_F(OldLayoutBTest, ConvertsFieldByField) {
    h.FromOldHeader(b);

    // Texts keep their place or move up 4, as from 20 to 24 and from 85 to 89. The jack name moves
    // down from 432 to 233, and the channel names move from 464 + 32c to 265 + 32c.
    EXPECT_EQ(TextAt(&h, 0), "MROVA");
    EXPECT_EQ(Get<std::int64_t>(&h, 16), -123456);
    EXPECT_EQ(TextAt(&h, 24), "Old site");
    EXPECT_EQ(TextAt(&h, 89), "SN-2013-004");
    EXPECT_EQ(TextAt(&h, 114), "P-08");
    EXPECT_EQ(TextAt(&h, 233), "JACK-B");
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(TextAt(&h, 265 + 32 * c), "GB" + std::to_string(c));
    // The field at B 1014 holds 12 characters. Its last two characters, which run into B 1026,
    // show up at header 827.
    EXPECT_EQ(TextAt(&h, 777), "ABCDEFGHIJKL") << "at most 12 characters";
    EXPECT_EQ(TextAt(&h, 827), "MN");

    for (const auto& f : IntFields()) {
        const auto v = static_cast<std::uint32_t>(IntValue(f.b));
        std::uint32_t got = 0;
        // Copying width bytes into a zeroed word gives the field's low bytes on a little-endian
        // machine.
        std::memcpy(&got, reinterpret_cast<const std::uint8_t*>(&h) + f.header, f.width);
        // Shifting 1u by 32 is undefined, so width 4 is given its full mask directly; width 2
        // gives 0xFFFF.
        const std::uint32_t mask = f.width == 4 ? 0xFFFFFFFFu : (1u << (8 * f.width)) - 1;
        EXPECT_EQ(got, v & mask) << "B " << f.b << " -> " << f.header;
    }
    int k = 1;
    for (const auto& [from, to] : kFloatFields)
        EXPECT_EQ(Get<float>(&h, to), 0.5f * k++) << "B " << from;
    for (const auto& [from, to] : kDoubleFields)
        EXPECT_EQ(Get<double>(&h, to), -0.25 * k++) << "B " << from;
}

// FromOldHeader writes 0 at byte 176 and at bytes 1080 to 1098, and -1 into each of the 36 16-bit
// values from 1100 to 1170. The 0xCC fill shows that these values are written and not left as they
// were.
TEST_F(OldLayoutBTest, ResetsControlAndReservedValues) {
    h.FromOldHeader(b);
    EXPECT_EQ(ByteAt(&h, 176), 0);
    for (std::size_t i = 1080; i <= 1098; ++i)
        EXPECT_EQ(ByteAt(&h, i), 0) << i;
    for (std::size_t off = 1100; off < 1172; off += 2)
        EXPECT_EQ(Get<std::int16_t>(&h, off), -1) << off;
}

// No byte in this set is mapped from B or reset, such as 14 and 15 after the signature, so each
// must still hold the 0xCC fill.
TEST_F(OldLayoutBTest, KeepsFieldsItDoesNotName) {
    h.FromOldHeader(b);
    std::set<std::size_t> kept = {14,   15,   139,  177,  178,  179,  898,  899,  907, 987,
                                  1007, 1077, 1078, 1079, 1099, 1172, 1173, 1174, 1175};
    for (std::size_t i = 793; i < 827; ++i) // upload number and reserved bytes
        kept.insert(i);
    for (std::size_t i = 1020; i < 1024; ++i)
        kept.insert(i);
    for (std::size_t i = 1176; i < 1640; ++i)
        kept.insert(i);
    for (std::size_t i : kept)
        EXPECT_EQ(ByteAt(&h, i), 0xCC) << "header byte " << i;
}

// HeaderAToB copies A bytes 0 to 82 and cuts the serial text at 85 to 17 characters, with a NUL at
// B 102. It then copies A from byte 100 onward to B, 8 bytes later. B 83, 84 and 103 to 107 are
// left as they were.
TEST(OldLayoutATest, MovesIntoLayoutB) {
    std::array<std::uint8_t, 1864> a{};
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<std::uint8_t>(i * 11 + 1);
    PutText(a.data(), 85, "ABCDEFGHIJKLMNOPQRST"); // 20 characters, cut to 17
    std::array<std::uint8_t, 1864> b;
    b.fill(0xCC);
    HeaderAToB(a, b);

    for (std::size_t i = 0; i < 83; ++i)
        ASSERT_EQ(b[i], a[i]) << i;
    EXPECT_EQ(b[83], 0xCC);
    EXPECT_EQ(b[84], 0xCC);
    EXPECT_EQ(TextAt(b.data(), 85), "ABCDEFGHIJKLMNOPQ");
    for (std::size_t i = 103; i < 108; ++i)
        EXPECT_EQ(b[i], 0xCC) << i;
    for (std::size_t i = 108; i < 1864; ++i)
        ASSERT_EQ(b[i], a[i - 8]) << i;
}

TEST(OldLayoutATest, ShortSerialAndPileNumberReachTheHeader) {
    std::array<std::uint8_t, 1864> a{};
    PutText(a.data(), 0, "MROVA");
    PutText(a.data(), 85, "S-9");
    PutText(a.data(), 102, "A-PILE-3");
    Put<std::int32_t>(a.data(), 1288, 1); // lands on B 1296, the upload mode
    std::array<std::uint8_t, 1864> b;
    b.fill(0xCC);
    HeaderAToB(a, b);
    EXPECT_EQ(std::memcmp(b.data() + 85, "S-9\0", 4), 0);
    EXPECT_EQ(b[89], 0xCC) << "the serial field beyond its NUL keeps";

    TEST_HEADER h;
    Fill(h, 0);
    // This is the path of A through B into the header: A 102 becomes B 110, the pile number, and A
    // 1288 becomes B 1296, the upload mode.
    h.FromOldHeader(b);
    EXPECT_EQ(std::string(h.serialNo), "S-9");
    EXPECT_EQ(std::string(h.pileNo), "A-PILE-3");
    EXPECT_EQ(h.uploadMode, 1);
}

// InitHeaderA writes the signature, the current time as a 32-bit value at 16, 1 at 1288 and at
// 1292, and 180 at 1348. It zeroes every other byte, including the one after the signature; the
// 0xCC fill shows that the zeros are written.
TEST(OldLayoutATest, InitialBufferHoldsTheDefaults) {
    std::array<std::uint8_t, 1864> a;
    a.fill(0xCC);
    const std::int64_t before = CurrentTime();
    InitHeaderA(a);
    const std::int64_t after = CurrentTime();

    EXPECT_EQ(std::memcmp(a.data(), "MROVA\0", 6), 0);
    const std::int32_t date = Get<std::int32_t>(a.data(), 16);
    // The time is compared after the same 32-bit cast. Taking bounds before and after the call
    // allows for the clock moving on during it.
    EXPECT_GE(date, static_cast<std::int32_t>(before));
    EXPECT_LE(date, static_cast<std::int32_t>(after));
    EXPECT_EQ(Get<std::int32_t>(a.data(), 1288), 1);
    EXPECT_EQ(Get<std::int32_t>(a.data(), 1292), 1);
    EXPECT_EQ(Get<std::int32_t>(a.data(), 1348), 180);
    std::set<std::size_t> written = {0, 1, 2, 3, 4};
    for (std::size_t start : {16, 1288, 1292, 1348})
        for (std::size_t i = start; i < start + 4; ++i)
            written.insert(i);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!written.count(i)) {
            ASSERT_EQ(a[i], 0) << i;
        }
}

} // namespace
} // namespace kpx
