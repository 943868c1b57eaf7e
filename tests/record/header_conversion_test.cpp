// Tests of the new header's defaults and of its project, instrument and snapshot views.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "platform/local_time.h"
#include "record/instrument_info.h"
#include "record/project_info.h"
#include "record/record_settings.h"
#include "record/test_header.h"

#include "tests/record/record_bytes.h"

namespace kpx {
namespace {

using namespace testing_bytes;

// The header is first filled with 0xAB, so any byte InitTestHeader does not write shows up as
// 0xAB. CurrentTime is read before and after the call so the stamped date can be checked against a
// window rather than a fixed value.
TEST(HeaderInitTest, SetsEveryDefaultAndKeepsPaddingAndTail) {
    TEST_HEADER h;
    Fill(h, 0xAB);
    const std::int64_t before = CurrentTime();
    InitTestHeader(h);
    const std::int64_t after = CurrentTime();

    // These are the bytes InitTestHeader must leave alone. Every byte that is in neither this set
    // nor the special set must come out zero.
    std::set<std::size_t> kept = {14,   15,   139,  177,  178,  179,  898,  899,  907,
                                  987,  1020, 1021, 1022, 1023, 1077, 1099, 1173, 1178,
                                  1179, 1634, 1635, 1636, 1637, 1638, 1639};
    // These bytes get nonzero defaults: the 8-byte date at 16..23, an int32 at 1060..1063, four
    // int16 at 1132..1139, and single bytes or an int16 from 993 to 1177. The loop below skips
    // them and they are checked by value afterwards.
    std::set<std::size_t> special;
    for (std::size_t i = 16; i < 24; ++i)
        special.insert(i);
    for (std::size_t i = 1060; i < 1064; ++i)
        special.insert(i);
    for (std::size_t i = 1132; i < 1140; ++i)
        special.insert(i);
    for (std::size_t i : {993, 1006, 1007, 1076, 1176, 1177})
        special.insert(i);

    // This walks every byte of the header. Special bytes fall through both branches here because
    // their values are asserted separately.
    for (std::size_t i = 0; i < sizeof h; ++i) {
        if (kept.count(i)) {
            EXPECT_EQ(ByteAt(&h, i), 0xAB) << "byte " << i << " should keep its value";
        } else if (!special.count(i)) {
            EXPECT_EQ(ByteAt(&h, i), 0) << "byte " << i << " should be zero";
        }
    }
    // The date is an int64 at offset 16. It must lie in [before, after], which shows the init
    // stamps the current time.
    const auto date = Get<std::int64_t>(&h, 16);
    EXPECT_GE(date, before);
    EXPECT_LE(date, after);
    EXPECT_EQ(ByteAt(&h, 993), 1);  // displacement sensor: capacitive grid
    EXPECT_EQ(ByteAt(&h, 1006), 1); // upload off
    EXPECT_EQ(ByteAt(&h, 1007), 5);
    EXPECT_EQ(Get<std::int32_t>(&h, 1060), 180);
    EXPECT_EQ(ByteAt(&h, 1076), 1);
    // There are four int16 values at 1132, 1134, 1136 and 1138. Each is -1, so all eight bytes are
    // 0xFF, which is why they sit in the special set.
    for (std::size_t off = 1132; off < 1140; off += 2)
        EXPECT_EQ(Get<std::int16_t>(&h, off), -1) << off;
    // This int16 at 1176 spans bytes 1176 and 1177, the last two special bytes.
    EXPECT_EQ(Get<std::int16_t>(&h, 1176), 50);
}

// Enabled and use bytes of a header channel and the channel use they stand for.
struct ChannelCase {
    // Channel use comes out 1 only when both enabled and use are 1. If enabled is 1 and use is
    // anything else, it comes out 2. Any enabled value other than 1, even 2 as in {2, 1, 0}, gives
    // 0.
    std::uint8_t enabled;
    std::uint8_t use;
    std::int32_t expected;
};
constexpr ChannelCase kChannelCases[] = {
    {1, 1, 1}, {1, 0, 2}, {1, 2, 2}, {0, 1, 0}, {0, 0, 0}, {2, 1, 0},
};

// The fixture zeroes the header, then writes a distinct known value at each offset the project
// view reads. A field copied from the wrong place then fails its check.
class HeaderProjectInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(h, 0);
        PutText(&h, 24, "Site A");
        PutText(&h, 114, "P-17");
        Put<std::int64_t>(&h, 16, 1367337600);
        Put<float>(&h, 140, 24.5f);
        Put<std::int32_t>(&h, 144, 800);
        Put<float>(&h, 148, 2.25f);
        Put<float>(&h, 152, 0.375f);
        Put<std::uint8_t>(&h, 156, 1);
        Put<std::uint8_t>(&h, 157, 1);
        Put<std::int32_t>(&h, 1008, 2);
        Put<std::int32_t>(&h, 1012, 1);
        Put<std::int32_t>(&h, 1016, 6000);
        Put<double>(&h, 1024, -1.5);
        Put<double>(&h, 1032, 60.25);
        // Twelve load intervals sit at 908 + 2i and twelve unload intervals at 932 + 2i. The load
        // values 60000..60011 are past the int16 range, so a signed read would come out negative.
        for (int i = 0; i < 12; ++i) {
            Put<std::uint16_t>(&h, 908 + 2 * i, static_cast<std::uint16_t>(60000 + i));
            Put<std::uint16_t>(&h, 932 + 2 * i, static_cast<std::uint16_t>(100 + i));
        }
        // Only the first six channels get bytes: enabled at 185 + c, use at 201 + c, and an
        // averaged flag at 159 + c that alternates 0, 1. Later channels stay zero.
        int c = 0;
        for (const auto& k : kChannelCases) {
            Put<std::uint8_t>(&h, 185 + c, k.enabled);
            Put<std::uint8_t>(&h, 201 + c, k.use);
            Put<std::uint8_t>(&h, 159 + c, static_cast<std::uint8_t>(c % 2));
            ++c;
        }
    }
    TEST_HEADER h;
};

TEST_F(HeaderProjectInfoTest, ToProjectInfoCopiesEveryField) {
    PROJECT_INFO info;
    // anchorPileNo is pre-filled with 'Z' to prove ToProjectInfo never writes it.
    std::memset(info.anchorPileNo, 'Z', sizeof info.anchorPileNo);
    h.ToProjectInfo(info);

    EXPECT_STREQ(info.siteName, "Site A");
    EXPECT_STREQ(info.pileNo, "P-17");
    EXPECT_EQ(info.testDate, 1367337600);
    EXPECT_EQ(info.foundation, 1);
    EXPECT_EQ(info.pileDiameter, 800);
    EXPECT_EQ(info.loadUnit, 1);
    EXPECT_EQ(info.plateArea, 2.25);
    EXPECT_EQ(info.replacementRatio, 0.375);
    EXPECT_EQ(info.pileLength, 24.5);
    EXPECT_EQ(info.testDirection, 2);
    EXPECT_EQ(info.manualAxes, 1);
    EXPECT_EQ(info.loadAxisMax, 6000);
    EXPECT_EQ(info.settleAxisMin, -1.5);
    EXPECT_EQ(info.settleAxisMax, 60.25);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(info.loadIntervals[i], 60000 + i) << "uint16 widened, not sign-extended";
        EXPECT_EQ(info.unloadIntervals[i], 100 + i);
    }
    for (int c = 0; c < kChannelCount; ++c) {
        // Channels from 6 on have enabled 0 in the zeroed header, so their use maps to 0, as in
        // kChannelCases.
        const std::int32_t expected = c < 6 ? kChannelCases[c].expected : 0;
        EXPECT_EQ(info.channelUse[c], expected) << "channel " << c;
        EXPECT_EQ(info.averaged[c], c < 6 ? c % 2 : 0) << "channel " << c;
    }
    for (int c = 0; c < kChannelCount; ++c)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(info.anchorPileNo[c][i], 'Z') << "anchor-pile numbers are not touched";
}

TEST_F(HeaderProjectInfoTest, FromProjectInfoWritesBackAndKeepsOtherFields) {
    // Refilling with 0x5A discards the fixture values, so every header byte FromProjectInfo does
    // not write stays 0x5A.
    Fill(h, 0x5A);
    PROJECT_INFO info;
    std::strcpy(info.siteName, "Bridge");
    std::strcpy(info.pileNo, "Q-3");
    info.testDate = 1400000000;
    info.foundation = 1;
    info.pileDiameter = 600;
    info.loadUnit = 0;
    info.plateArea = 1.5;
    info.replacementRatio = 0.25;
    info.pileLength = 12.75;
    info.testDirection = 1;
    info.manualAxes = 0;
    info.loadAxisMax = 3000;
    info.settleAxisMin = -2.0;
    info.settleAxisMax = 40.0;
    for (int i = 0; i < 12; ++i) {
        info.loadIntervals[i] = 10 + i;
        info.unloadIntervals[i] = 200 + i;
    }
    // Channel 0 unused, 1 test pile, 2 anchor pile; the rest unused.
    for (int c = 0; c < kChannelCount; ++c) {
        info.channelUse[c] = c == 1 ? 1 : c == 2 ? 2 : 0;
        info.averaged[c] = c == 1 ? 1 : 0;
    }
    h.FromProjectInfo(info);

    EXPECT_EQ(TextAt(&h, 24), "Bridge");
    EXPECT_EQ(TextAt(&h, 114), "Q-3");
    EXPECT_EQ(Get<std::int64_t>(&h, 16), 1400000000);
    EXPECT_EQ(ByteAt(&h, 156), 1);
    EXPECT_EQ(Get<std::int32_t>(&h, 144), 600);
    EXPECT_EQ(ByteAt(&h, 157), 0);
    EXPECT_EQ(Get<float>(&h, 148), 1.5f);
    EXPECT_EQ(Get<float>(&h, 152), 0.25f);
    EXPECT_EQ(Get<float>(&h, 140), 12.75f);
    EXPECT_EQ(Get<std::int32_t>(&h, 1008), 1);
    EXPECT_EQ(Get<std::int32_t>(&h, 1012), 0);
    EXPECT_EQ(Get<std::int32_t>(&h, 1016), 3000);
    EXPECT_EQ(Get<double>(&h, 1024), -2.0);
    EXPECT_EQ(Get<double>(&h, 1032), 40.0);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Get<std::uint16_t>(&h, 908 + 2 * i), 10 + i);
        EXPECT_EQ(Get<std::uint16_t>(&h, 932 + 2 * i), 200 + i);
    }
    // The write-back inverts the channel mapping. Channel 0 (use 0) gets enabled 0 and keeps its
    // use byte. Channel 1 (use 1) gets enabled 1 and use 1. Channel 2 (use 2) gets enabled 1 and
    // use byte 0.
    EXPECT_EQ(ByteAt(&h, 185), 0);
    EXPECT_EQ(ByteAt(&h, 201), 0x5A) << "a disabled channel keeps its use byte";
    EXPECT_EQ(ByteAt(&h, 186), 1);
    EXPECT_EQ(ByteAt(&h, 202), 1);
    EXPECT_EQ(ByteAt(&h, 187), 1);
    EXPECT_EQ(ByteAt(&h, 203), 0);
    // The averaged flags land at 159 + c. Channel 1 is set and channel 0 is not.
    EXPECT_EQ(ByteAt(&h, 160), 1);
    EXPECT_EQ(ByteAt(&h, 159), 0);
    // Fields the project info does not hold.
    EXPECT_EQ(ByteAt(&h, 89), 0x5A);
    EXPECT_EQ(ByteAt(&h, 995), 0x5A);
    EXPECT_EQ(ByteAt(&h, 217), 0x5A);
    EXPECT_EQ(ByteAt(&h, 777), 0x5A);
}

// When read from the header, the site name is cut to 63 bytes, leaving room for the NUL. A
// double-byte character that would be split is dropped whole. For example, 62 'A' plus the 2-byte
// character is 64 bytes; a cut at 63 would keep only the lead byte, so the result is 62 'A'. With
// 61 'A' the character ends at byte 63 and stays.
TEST(HeaderSiteLengthTest, HeaderToProjectCutsToSixtyThreeOnCharacterBoundary) {
    struct Case {
        std::string site;
        std::string expected;
    };
    const std::string gbk = "\xB9\xA4"; // one double-byte character
    const Case cases[] = {
        {std::string(64, 'A'), std::string(63, 'A')},
        {std::string(63, 'A'), std::string(63, 'A')},
        {std::string(62, 'A') + gbk, std::string(62, 'A')},
        {std::string(61, 'A') + gbk, std::string(61, 'A') + gbk},
    };
    // Each case starts from a fresh zeroed header, so a NUL follows any text shorter than the
    // field.
    for (const auto& k : cases) {
        TEST_HEADER h;
        Fill(h, 0);
        PutText(&h, 24, k.site);
        PROJECT_INFO info;
        h.ToProjectInfo(info);
        EXPECT_EQ(std::string(info.siteName), k.expected) << k.site.size();
    }
}

// Going from project info to header, up to 64 bytes are kept, because the header field needs no
// NUL. In case 2, 62 'B' plus the character fills 64 bytes and "CC" is dropped.
TEST(HeaderSiteLengthTest, ProjectToHeaderCutsToSixtyFour) {
    struct Case {
        std::string site; // may run past the 64-byte field into the pile number
        std::string expected;
    };
    const std::string gbk = "\xB9\xA4";
    const Case cases[] = {
        {std::string(70, 'B'), std::string(64, 'B')},
        {std::string(62, 'B') + gbk + "CC", std::string(62, 'B') + gbk},
        {std::string(10, 'B'), std::string(10, 'B')},
    };
    for (const auto& k : cases) {
        PROJECT_INFO info;
        // PutText writes raw bytes from offset 0 of the info, so a long site name runs past
        // siteName without strcpy bounds.
        Fill(info, 0);
        PutText(&info, 0, k.site);
        TEST_HEADER h;
        Fill(h, 0x5A);
        h.FromProjectInfo(info);
        EXPECT_EQ(TextAt(&h, 24), k.expected) << k.site.size();
    }
}

// The header pile number field is 24 bytes. 23 'P' plus the 2-byte character would need 25, so the
// character is dropped. 22 'P' plus the character is exactly 24 and is kept.
TEST(HeaderSiteLengthTest, PileNumberCutToTwentyFourOnCharacterBoundary) {
    struct Case {
        std::string pile;
        std::string expected;
    };
    const std::string gbk = "\xB9\xA4";
    const Case cases[] = {
        {std::string(30, 'P'), std::string(24, 'P')},
        {std::string(23, 'P') + gbk, std::string(23, 'P')},
        {std::string(22, 'P') + gbk, std::string(22, 'P') + gbk},
    };
    for (const auto& k : cases) {
        PROJECT_INFO info;
        std::strcpy(info.pileNo, k.pile.c_str());
        TEST_HEADER h;
        Fill(h, 0x5A);
        h.FromProjectInfo(info);
        EXPECT_EQ(TextAt(&h, 114), k.expected) << k.pile.size();
    }
}

class HeaderInstrumentInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(h, 0);
        PutText(&h, 777, "KX-0042");
        // A negative date checks that the 64-bit value is copied with its sign intact.
        Put<std::int64_t>(&h, 16, -86400);
        Put<std::int32_t>(&h, 956, 12000);
        Put<std::uint8_t>(&h, 893, 10);
        Put<std::uint8_t>(&h, 892, 2);
        for (int i = 0; i < 12; ++i) {
            Put<std::uint16_t>(&h, 908 + 2 * i, static_cast<std::uint16_t>(5 * i));
            // The unload values start at 50000, past the int16 range, so they catch sign extension
            // in the instrument view.
            Put<std::uint16_t>(&h, 932 + 2 * i, static_cast<std::uint16_t>(50000 + i));
        }
        int c = 0;
        for (const auto& k : kChannelCases) {
            Put<std::uint8_t>(&h, 185 + c, k.enabled);
            Put<std::uint8_t>(&h, 201 + c, k.use);
            ++c;
        }
        Put<std::int32_t>(&h, 180, 320);
        Put<std::uint8_t>(&h, 184, 3);
        Put<float>(&h, 960, 40.5f);
        Put<float>(&h, 964, 8.25f);
        // The trailing spaces test trimming on the jack number and gauge numbers. Gauge 15 fills
        // all 32 bytes with no NUL, so the reader must cut it to 31.
        PutText(&h, 233, "JK-7   ");
        PutText(&h, 265, "G01  ");
        PutText(&h, 265 + 32, " G 02 ");
        PutText(&h, 265 + 32 * 15, std::string(32, 'g')); // fills its field, no NUL
        // These 15 bytes at 1083, plus the 'x' at 1098, make a 16-byte field with text after an
        // embedded NUL. The memcmp below shows the bytes after the NUL are copied too.
        PutText(&h, 1083, std::string("PS-9\0tail-bytes", 15));
        Put<std::uint8_t>(&h, 1098, 'x');
    }
    TEST_HEADER h;
};

TEST_F(HeaderInstrumentInfoTest, ToInstrumentInfoCopiesEveryField) {
    INSTRUMENT_INFO info;
    // Filling with 0x77 shows which fields ToInstrumentInfo leaves unwritten.
    Fill(info, 0x77);
    h.ToInstrumentInfo(info);

    // The signature and type code come out fixed, even though the fixture writes neither: bytes
    // 0..5 are zero, and no type code is set.
    EXPECT_STREQ(info.signature, "MROVA");
    EXPECT_STREQ(info.instrumentNo, "KX-0042");
    EXPECT_EQ(info.testDate, -86400);
    EXPECT_EQ(info.testTypeCode, 4);
    EXPECT_EQ(info.maxLoad, 12000);
    EXPECT_EQ(info.loadGradeCount, 10);
    EXPECT_EQ(info.firstLoadMultiple, 2);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(info.loadIntervals[i], 5 * i);
        EXPECT_EQ(info.unloadIntervals[i], 50000 + i);
    }
    for (int c = 0; c < kChannelCount; ++c)
        EXPECT_EQ(info.channelUse[c], c < 6 ? kChannelCases[c].expected : 0) << "channel " << c;
    EXPECT_EQ(info.cylinderBore, 320);
    EXPECT_EQ(info.jackCount, 3);
    EXPECT_EQ(info.limitMaxSettlement, 40.5);
    EXPECT_EQ(info.limitMaxUplift, 8.25);
    EXPECT_STREQ(info.jackNo, "JK-7");
    EXPECT_STREQ(info.gaugeNo[0], "G01");
    EXPECT_STREQ(info.gaugeNo[1], " G 02") << "only trailing spaces go";
    // Gauge 2 was never written, so its zeroed field reads as empty.
    EXPECT_STREQ(info.gaugeNo[2], "");
    EXPECT_EQ(std::string(info.gaugeNo[15]), std::string(31, 'g'));
    EXPECT_EQ(std::memcmp(info.pressureSensorNo, "PS-9\0tail-bytesx", 16), 0)
        << "the pressure sensor number is copied whole";
    // R, E and the force sensor number belong to the reader.
    EXPECT_EQ(info.rawCount, 0x77777777);
    EXPECT_EQ(info.modCount, 0x77777777);
    EXPECT_EQ(static_cast<std::uint8_t>(info.forceSensorNo[0]), 0x77);
}

// The byte at 995 decides the pair. A value of 1 gives pressurePair 1 and forceSensor 0. Every
// other value tried (0 and 2) gives the reverse.
TEST_F(HeaderInstrumentInfoTest, PressurePairFollowsLoadSensorType) {
    struct Case {
        std::uint8_t sensor;
        std::int32_t pressurePair;
        std::int32_t forceSensor;
    };
    for (const Case k : {Case{1, 1, 0}, Case{0, 0, 1}, Case{2, 0, 1}}) {
        Put<std::uint8_t>(&h, 995, k.sensor);
        INSTRUMENT_INFO info;
        h.ToInstrumentInfo(info);
        EXPECT_EQ(info.pressurePair, k.pressurePair) << int(k.sensor);
        EXPECT_EQ(info.forceSensor, k.forceSensor) << int(k.sensor);
    }
}

TEST(HeaderFromInstrumentInfoTest, WritesTheNamedFieldsOnly) {
    INSTRUMENT_INFO info;
    // The info's signature is ignored. The header gets the fixed signature and a NUL in bytes
    // 0..5, and byte 6 keeps its fill.
    std::strcpy(info.signature, "HOBVEX");
    std::strcpy(info.instrumentNo, "000");
    std::strcpy(info.jackNo, "JACK-12");
    info.testDate = 1367337600;
    info.maxLoad = 4500;
    info.loadGradeCount = 9;
    info.firstLoadMultiple = 2;
    for (int c = 0; c < kChannelCount; ++c) {
        // Channel 0 has use 1, channel 1 has use 2, and the rest 0. The checks below show use 1
        // maps to enabled 1 with use byte 1, use 2 to enabled 1 with use byte 0, and 0 to enabled
        // 0 with the use byte untouched.
        info.channelUse[c] = c == 0 ? 1 : c == 1 ? 2 : 0;
        std::snprintf(info.gaugeNo[c], sizeof info.gaugeNo[c], "G%d", c + 1);
    }
    for (int i = 0; i < 12; ++i) {
        info.loadIntervals[i] = 15 * i;
        info.unloadIntervals[i] = 30 + i;
    }
    info.cylinderBore = 250;
    info.jackCount = 2;
    info.limitMaxSettlement = 80.5;
    info.limitMaxUplift = 12.25;
    // pressurePair and pressureSensorNo are set, yet 995 and 1083 stay 0x5A, so the header never
    // takes them from the instrument info.
    info.pressurePair = 1;
    std::strcpy(info.pressureSensorNo, "-000");

    TEST_HEADER h;
    Fill(h, 0x5A);
    h.FromInstrumentInfo(info);

    EXPECT_EQ(std::memcmp(&h, "MROVA\0", 6), 0);
    EXPECT_EQ(ByteAt(&h, 6), 0x5A);
    EXPECT_EQ(TextAt(&h, 233), "JACK-12");
    EXPECT_EQ(Get<std::int64_t>(&h, 16), 1367337600);
    EXPECT_EQ(Get<std::int32_t>(&h, 956), 4500);
    EXPECT_EQ(ByteAt(&h, 893), 9);
    EXPECT_EQ(ByteAt(&h, 892), 2);
    EXPECT_EQ(ByteAt(&h, 185), 1);
    EXPECT_EQ(ByteAt(&h, 201), 1);
    EXPECT_EQ(ByteAt(&h, 186), 1);
    EXPECT_EQ(ByteAt(&h, 202), 0);
    EXPECT_EQ(ByteAt(&h, 187), 0);
    EXPECT_EQ(ByteAt(&h, 203), 0x5A) << "a disabled channel keeps its use byte";
    EXPECT_EQ(TextAt(&h, 265), "G1");
    EXPECT_EQ(TextAt(&h, 265 + 32 * 15), "G16");
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Get<std::uint16_t>(&h, 908 + 2 * i), 15 * i);
        EXPECT_EQ(Get<std::uint16_t>(&h, 932 + 2 * i), 30 + i);
    }
    EXPECT_EQ(Get<std::int32_t>(&h, 180), 250);
    EXPECT_EQ(ByteAt(&h, 184), 2);
    EXPECT_EQ(Get<float>(&h, 960), 80.5f);
    EXPECT_EQ(Get<float>(&h, 964), 12.25f);
    // Not taken from the instrument info.
    EXPECT_EQ(ByteAt(&h, 777), 0x5A);
    EXPECT_EQ(ByteAt(&h, 995), 0x5A);
    EXPECT_EQ(ByteAt(&h, 1083), 0x5A);
    // Offset 968 is a snapshot field in kSettingsFields, so the instrument write leaves it alone.
    EXPECT_EQ(ByteAt(&h, 968), 0x5A);
}

// Header offset and width of each snapshot field, by snapshot offset.
struct SettingsField {
    // Snapshot offsets ascend with gaps at 3, 6-7, 14-15, 45-47 and 67, which the test treats as
    // padding. Header offsets do not follow the same order: snapshot 43 maps to header 992, and 48
    // maps back to 988.
    std::size_t snapshot;
    std::size_t header;
    std::size_t width;
};
constexpr SettingsField kSettingsFields[] = {
    {0, 894, 1},  {1, 895, 1},  {2, 906, 1},   {4, 896, 2},   {8, 900, 4},   {12, 904, 2},
    {16, 960, 4}, {20, 964, 4}, {24, 968, 4},  {28, 972, 4},  {32, 976, 4},  {36, 980, 1},
    {37, 981, 1}, {38, 982, 2}, {40, 984, 2},  {42, 986, 1},  {43, 992, 1},  {44, 994, 1},
    {48, 988, 4}, {52, 996, 4}, {56, 1000, 4}, {60, 1060, 4}, {64, 1080, 2}, {66, 1082, 1},
};

// Each mapped header byte gets its own value, counting up from 1. The widths sum to 59, so k stays
// within a byte and any swapped or misplaced byte is caught.
TEST(RecordSettingsTest, RoundTripWithTheHeader) {
    TEST_HEADER h;
    Fill(h, 0);
    int k = 1;
    for (const auto& f : kSettingsFields)
        for (std::size_t i = 0; i < f.width; ++i)
            Put<std::uint8_t>(&h, f.header + i, static_cast<std::uint8_t>(k++));

    RECORD_SETTINGS s;
    // Filling with 0xEE marks the snapshot padding that FromTestHeader must not write.
    Fill(s, 0xEE);
    s.FromTestHeader(h);
    for (const auto& f : kSettingsFields)
        for (std::size_t i = 0; i < f.width; ++i)
            EXPECT_EQ(ByteAt(&s, f.snapshot + i), ByteAt(&h, f.header + i))
                << "snapshot " << f.snapshot + i;
    for (std::size_t pad : {3, 6, 7, 14, 15, 45, 46, 47, 67})
        EXPECT_EQ(ByteAt(&s, pad), 0xEE) << "padding " << pad;

    TEST_HEADER back;
    // The round trip must rewrite exactly the mapped header bytes with the original values. Every
    // other byte of back keeps 0x5A.
    Fill(back, 0x5A);
    back.FromRecordSettings(s);
    std::set<std::size_t> written;
    for (const auto& f : kSettingsFields)
        for (std::size_t i = 0; i < f.width; ++i)
            written.insert(f.header + i);
    for (std::size_t i = 0; i < sizeof back; ++i) {
        if (written.count(i)) {
            EXPECT_EQ(ByteAt(&back, i), ByteAt(&h, i)) << "header " << i;
        } else {
            EXPECT_EQ(ByteAt(&back, i), 0x5A) << "header " << i << " is not in the snapshot";
        }
    }
}

} // namespace
} // namespace kpx
