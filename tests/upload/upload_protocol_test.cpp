// The bytes of the three messages, the checksum and header-check rules, and the reply's verdict.
#include "upload/upload_protocol.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gbk_text.h"
#include "record/tarn_doc.h"
#include "tests/upload/upload_fixtures.h"

namespace kpx {
namespace {

using test::Bytes;
using test::kTestAddend;

// The bytes of v as it lies in memory, for comparing with a packet's field.
template <typename T> Bytes Le(T v) {
    Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// GBK of text, NUL-padded to width.
Bytes Gbk(std::string_view utf8, std::size_t width) {
    const std::string g = Utf8ToGbk(utf8);
    Bytes b(width, 0);
    std::memcpy(b.data(), g.data(), std::min(g.size(), width));
    return b;
}

// Each value is cut to its low byte, which is how 300 & 0xFF fits.
Bytes U8(std::initializer_list<int> values) {
    Bytes b;
    for (const int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

// Each unit goes low byte first; the rest up to units stays zero, and longer text is cut.
Bytes Utf16(std::u16string_view text, std::size_t units) {
    Bytes b(units * 2, 0);
    for (std::size_t i = 0; i < text.size() && i < units; ++i) {
        b[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        b[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return b;
}

// The station's CRC, bit by bit, for comparison with the table-driven one.
std::uint8_t BitwiseCrc(const std::uint8_t* p, std::size_t n) {
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C) : crc >> 1;
    }
    return crc;
}

struct Field {
    const char* name;
    std::size_t offset; // in the packet
    Bytes bytes;
};

void ExpectFields(const Bytes& packet, const std::vector<Field>& fields) {
    for (const Field& f : fields) {
        // ASSERT ends only this helper when a field runs past the packet, so no read goes out of
        // range; the test is still marked failed.
        ASSERT_LE(f.offset + f.bytes.size(), packet.size()) << f.name;
        const Bytes got(packet.begin() + std::ptrdiff_t(f.offset),
                        packet.begin() + std::ptrdiff_t(f.offset + f.bytes.size()));
        EXPECT_EQ(got, f.bytes) << f.name << " at " << f.offset;
    }
}

class UploadPacketTest : public ::testing::Test {
protected:
    UploadPacketTest() {
        header = test::FixtureHeader();
        for (int i = 0; i < 10; ++i)
            raw.push_back(test::FixtureRecord(i));
    }

    // When given, the out pointer receives the sequence BuildUploadPacket returns.
    UPLOAD_PACKET Build(int type, std::uint16_t* sequence = nullptr) {
        UPLOAD_PACKET p;
        const std::uint16_t s = BuildUploadPacket(header, raw, p, type, kTestAddend);
        if (sequence)
            *sequence = s;
        return p;
    }

    TEST_HEADER header;
    std::vector<RAW_RECORD> raw;
};

TEST_F(UploadPacketTest, IdentificationCarriesEveryFieldAtItsOffset) {
    std::uint16_t sequence = 99;
    const UPLOAD_PACKET p = Build(kUploadVerify, &sequence);
    // 708 is the 12-byte header plus the 696-byte body.
    ASSERT_EQ(p.Length(), 708u);
    EXPECT_EQ(sequence, 0);
    EXPECT_EQ(p.description, "试验校验信息");

    // The body holds an 84-byte part at 12, followed by the verify part at 96.
    const std::size_t id = 12, v = 12 + 84;
    Bytes gauges(12 * 32, 0);
    // Each channel's gauge number takes 32 bytes; channels left zero are ones the fixture's header
    // does not send.
    const auto putGauge = [&](int ch, std::string_view text) {
        const Bytes g = Gbk(text, 32);
        std::copy(g.begin(), g.end(), gauges.begin() + 32 * ch);
    };
    putGauge(0, "GAUGE-0123456789-0123456789-012"); // 31 of its 32 characters
    putGauge(1, "G2-百分表");
    putGauge(2, "G3-百分表");
    putGauge(4, "G5-百分表");
    putGauge(11, "G12-百分表"); // channels 4, 6 (enabled 2) and 7-11 are off: zero

    // Channel use reads 2 for on and on the test pile, 1 for on and on the anchor pile, and 0 for
    // off or enabled 2, following the fixture's arrays. Of the two drop values only the percent is
    // sent.
    ExpectFields(p.bytes,
                 {
                     {"tag", 0, U8({'v', 'q', 'n', 't'})},
                     {"length", 4, Le<std::int32_t>(696)},
                     {"type", 8, U8({1})},
                     {"crc", 9, U8({0})},
                     // 0x1234 + (int8)0xB8 + 2 + 0 + 0 + crc 0
                     {"check", 10, Le<std::uint16_t>(0x1234 - 72 + 2)},
                     {"instrument cut to 12 on a character", id + 0, Gbk("ABCDEFGHIJK", 16)},
                     {"serial cut to 23", id + 16, Gbk("SERIAL-ABCDEFGHIJKLMNOP", 24)},
                     {"pile cut to 15 on a character", id + 40, Gbk("AB桩号桩号桩号", 16)},
                     {"date", id + 56, Le<double>(1400000000.0)},
                     {"value and zeros", id + 64, Bytes(20, 0)},
                     {"time", v + 0, Le<double>(0.0)},
                     {"kind", v + 8, Gbk("竖向试验", 32)},
                     {"standard", v + 40, Utf16(u"JGJ 106-2014 建筑基桩检测", 32)},
                     {"max load", v + 104, Le<std::int32_t>(4800)},
                     {"grades", v + 108, Le<std::uint16_t>(10)},
                     {"first multiple", v + 110, Le<std::uint16_t>(2)},
                     {"no judging, checks", v + 112, U8({1, 3})},
                     {"criterion", v + 114, Le<float>(0.1f)},
                     {"check interval", v + 118, Le<std::uint16_t>(30)},
                     {"loading intervals, low bytes", v + 120,
                      U8({5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 60, 300 & 0xFF})},
                     {"unloading intervals, low bytes", v + 132,
                      U8({15, 15, 30, 30, 60, 60, 60, 60, 60, 60, 60, 0xFF})},
                     {"unloading minutes", v + 144, Le<std::uint16_t>(60)},
                     {"unloading grades", v + 146, Le<std::uint16_t>(5)},
                     {"last hold, low 16 bits", v + 148, Le<std::uint16_t>(0x2345)},
                     {"mode, replenish, by", v + 150, U8({1, 1, 1})},
                     {"drop in percent", v + 153, Le<float>(10.0f)},
                     {"jacks", v + 157, Le<std::uint16_t>(3)},
                     {"pressure input", v + 159, U8({2})},
                     {"bore, low 16 bits", v + 160, Le<std::uint16_t>(0x0140)},
                     {"jack cut to 31", v + 162, Gbk("JACK-0123456789-0123456789-0123", 32)},
                     {"k", v + 194, Le<float>(1.5f)},
                     {"b", v + 198, Le<float>(-0.25f)},
                     {"channel use", v + 202, U8({2, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 1})},
                     {"directions", v + 214, U8({0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1})},
                     {"displacement sensor", v + 226, U8({1})},
                     {"gauges of channels on", v + 227, gauges},
                     {"load sensor", v + 611, U8({1})},
                 });
}

// A channel the test does not use may hold anything in a file; the station never gets a NaN,
// an infinity or a double no float holds.
TEST_F(UploadPacketTest, AReadingNoFloatHoldsGoesAsZero) {
    // uploadedCount 7 selects raw[7], sent as record 8.
    header.uploadedCount = 7;
    // 1e300 is finite but beyond float's range; 1.5 is the only value kept.
    const double values[] = {std::nan(""), INFINITY, -INFINITY, 1e300, 1.5};
    for (int c = 0; c < 5; ++c)
        raw[7].displacement[6 + c] = values[c];
    raw[7].pressure1 = std::nan("");
    const UPLOAD_PACKET p = Build(kUploadReading);
    const std::size_t r = 12 + 28;
    for (int c = 0; c < 5; ++c) {
        const float expected = c == 4 ? 1.5f : 0.0f;
        // Readings start at r + 32 with four bytes per channel, so channels 6..10 sit from r + 56.
        ExpectFields(p.bytes, {{"reading", r + 32 + 4 * std::size_t(6 + c), Le<float>(expected)}});
    }
    ExpectFields(p.bytes, {{"pressure of pair 1", r + 12, Le<float>(0.0f)}});
}

TEST_F(UploadPacketTest, ReadingCarriesItsRecordAndTheCounts) {
    header.stationTestId = 7001;
    header.uploadedCount = 7; // record 7: grade 3, reading index 1, loading
    std::uint16_t sequence = 0;
    const UPLOAD_PACKET p = Build(kUploadReading, &sequence);
    ASSERT_EQ(p.Length(), 137u);
    // Sequence 12 is record 8 plus 4, and the count field 17 is uploadedCount + 10, matching what
    // the station checks.
    EXPECT_EQ(sequence, 12);
    EXPECT_EQ(p.description, "加载 3-2");

    Bytes readings;
    for (int c = 0; c < 12; ++c) {
        // Record 7's displacements are 0.07 + 0.125 c, narrowed to float.
        const Bytes f = Le<float>(static_cast<float>(0.07 + 0.125 * c));
        readings.insert(readings.end(), f.begin(), f.end());
    }
    // Worked values: the average of channels 0, 2 and 4 (0.07, 0.32 and 0.57) is 0.32. Pressure
    // 10.0 is 1.25 × 8. Reading number 2 is index 1 plus one. Ten scheduled minutes is the second
    // loading interval.
    const std::size_t s = 12, r = 12 + 28;
    const Bytes body(p.bytes.begin() + 12, p.bytes.end());
    ExpectFields(p.bytes,
                 {
                     {"length", 4, Le<std::int32_t>(125)},
                     {"type", 8, U8({2})},
                     {"crc of the whole body", 9, U8({BitwiseCrc(body.data(), 125)})},
                     {"check", 10,
                      Le<std::uint16_t>(
                          static_cast<std::uint16_t>(0x1234 + 125 + BitwiseCrc(body.data(), 125)))},
                     {"sub test id", s + 0, Le<std::int32_t>(7001)},
                     {"record number", s + 4, Le<std::uint16_t>(8)},
                     {"flags", s + 6, U8({0, 1, 0, 1})},
                     {"zeros", s + 10, Bytes(16, 0)},
                     {"sequence", s + 26, Le<std::uint16_t>(12)},
                     {"test id", r + 0, Le<std::int32_t>(7001)},
                     {"time", r + 4, Le<double>(1400000420.0)},
                     {"pressure of pair 1", r + 12, Le<float>(10.0f)},
                     {"load of pair 1", r + 16, Le<std::int32_t>(1443)},
                     {"channel on flags", r + 20, U8({1, 1, 1, 0, 1, 2, 0, 0, 0, 0, 0, 1})},
                     {"readings", r + 32, readings},
                     // channels 1, 3, 5: on and on the test pile
                     {"average", r + 80, Le<float>(0.32f)},
                     {"loading", r + 84, U8({1})},
                     {"grade load", r + 85, Le<std::int32_t>(1440)},
                     {"grade id", r + 89, Le<std::uint16_t>(3)},
                     {"reading number", r + 91, Le<std::uint16_t>(2)},
                     {"scheduled minutes", r + 93, Le<std::uint16_t>(10)},
                     {"count + 10", r + 95, Le<std::uint16_t>(17)},
                 });
}

TEST_F(UploadPacketTest, EndCarriesTheStoredInstrumentBytes) {
    // A negative station id goes through unchanged.
    header.stationTestId = -2;
    std::uint16_t sequence = 99;
    const UPLOAD_PACKET p = Build(kUploadEnd, &sequence);
    ASSERT_EQ(p.Length(), 28u);
    EXPECT_EQ(sequence, 0);
    EXPECT_TRUE(p.description.empty());
    Bytes instrument = Gbk("ABCDEFGHIJK中", 13);
    instrument.resize(12); // the first byte of 中 goes too: copied as stored, not cut
    const Bytes body(p.bytes.begin() + 12, p.bytes.end());
    const std::uint8_t crc = BitwiseCrc(body.data(), 16);
    ExpectFields(p.bytes, {
                              {"length", 4, Le<std::int32_t>(16)},
                              {"type", 8, U8({5})},
                              {"crc", 9, U8({crc})},
                              {"check", 10, Le<std::uint16_t>(0x1234 + 16 + crc)},
                              {"test id", 12, Le<std::int32_t>(-2)},
                              {"instrument", 16, instrument},
                          });
}

TEST_F(UploadPacketTest, ReadingsOutsideTheRecordsAreNotBuilt) {
    // -1 and 10 lie just outside the ten records, and the others are the int16 extremes. Each
    // builds nothing and reports sequence 0.
    for (const int n : {-1, 10, 32767, -32768}) {
        header.uploadedCount = static_cast<std::int16_t>(n);
        std::uint16_t sequence = 99;
        const UPLOAD_PACKET p = Build(kUploadReading, &sequence);
        EXPECT_EQ(p.Length(), 0u) << n;
        EXPECT_EQ(sequence, 0) << n;
    }
    // Type 3 is none of the three messages, so nothing is built.
    EXPECT_EQ(Build(3).Length(), 0u);
}

TEST_F(UploadPacketTest, DocumentPacketsTakeNoRecordBeyondTheInstrumentCount) {
    CTarnDoc doc;
    doc.m_TestHeader = header;
    doc.GetRawRecords() = raw;
    // The record count is the instrument count capped by the records held, and 0 when negative: 25
    // gives 10, -3 gives 0.
    for (const auto& [rawCount, expected] :
         std::vector<std::pair<int, int>>{{10, 10}, {4, 4}, {25, 10}, {-3, 0}, {0, 0}}) {
        doc.GetInstrumentInfo().rawCount = rawCount;
        EXPECT_EQ(UploadRecordCount(doc), expected) << rawCount;
        doc.m_TestHeader.uploadedCount = static_cast<std::int16_t>(expected);
        UPLOAD_PACKET p;
        // A reading at uploadedCount equal to the count lies past the last record and is not
        // built; one below it is.
        BuildUploadPacket(doc, p, kUploadReading, kTestAddend);
        EXPECT_EQ(p.Length(), 0u) << rawCount;
        if (expected > 0) {
            doc.m_TestHeader.uploadedCount = static_cast<std::int16_t>(expected - 1);
            BuildUploadPacket(doc, p, kUploadReading, kTestAddend);
            EXPECT_EQ(p.Length(), 137u) << rawCount;
        }
    }
}

TEST_F(UploadPacketTest, DescriptionsReadGradeAndReadingAsSigned16Bit) {
    struct Case {
        std::int32_t loading, gradeId, readingIndex;
        const char* text;
    };
    // Grade and reading index are read as int16, and the reading number is the index plus one.
    // 0xFFFF gives -1; 40000 gives -25536, plus one is -25535; 0x10005 gives 5; -1 gives 0.
    // Loading 0x101 reads like 1, and 2 reads like 0.
    for (const Case c :
         {Case{1, 3, 1, "加载 3-2"}, Case{0, 12, 0, "卸载 12-1"}, Case{2, 1, 0, "卸载 1-1"},
          Case{0x101, 1, 0, "加载 1-1"}, Case{1, 0xFFFF, 40000, "加载 -1--25535"},
          Case{1, 0x10005, -1, "加载 5-0"}}) {
        raw[0].loading = c.loading;
        raw[0].gradeId = c.gradeId;
        raw[0].readingIndex = c.readingIndex;
        header.uploadedCount = 0;
        EXPECT_EQ(Build(kUploadReading).description, c.text) << c.text;
    }
}

TEST(UploadStandardText, LongStandardsKeep31UnitsAndTheTerminator) {
    struct Case {
        std::u16string standard;
        std::size_t units;
    };
    // 32 characters, one more than the field keeps.
    const std::u16string cjk32 =
        u"建筑基桩检测技术规范建筑基桩检测技术规范建筑基桩检测技术规范建筑";
    for (const Case& c :
         {Case{u"", 0}, Case{u"GB 50007", 8}, Case{cjk32.substr(0, 31), 31}, Case{cjk32, 31}}) {
        TEST_HEADER h = test::FixtureHeader();
        std::string utf8;
        for (const char16_t u : c.standard) { // BMP only: three UTF-8 bytes above 0x7FF
            if (u < 0x80) {
                utf8 += static_cast<char>(u);
            } else {
                utf8 += static_cast<char>(0xE0 | (u >> 12));
                utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        test::SetGbk(h.testStandard, utf8);
        TEST_VERIFY_INFO info;
        // Build turns the header's GBK standard into UTF-16 units, keeping at most 31 so unit 31
        // stays 0.
        info.Build(h, 0.0);
        std::u16string got;
        for (const std::uint16_t unit : info.testStandard) {
            if (unit == 0)
                break;
            got += static_cast<char16_t>(unit);
        }
        EXPECT_EQ(got, c.standard.substr(0, c.units)) << c.units;
        EXPECT_EQ(info.testStandard[31], 0);
    }
}

TEST(UploadCrc, CountsTheLowByteOfTheLengthAsSigned) {
    Bytes data(700, 0);
    const char check[] = "123456789";
    std::memcpy(data.data(), check, 9);
    for (std::size_t i = 9; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7);
    struct Case {
        std::int32_t count;
        std::size_t processed;
    };
    // The count is the low byte taken as int8. 128 and 255 are negative and cover nothing; 696 has
    // low byte 0xB8; 265 (0x109) covers 9; -1 has low byte 0xFF. 127 is the most one call covers.
    for (const Case c : {Case{9, 9}, Case{125, 125}, Case{16, 16}, Case{127, 127}, Case{0, 0},
                         Case{128, 0}, Case{255, 0}, Case{696, 0}, Case{265, 9}, Case{-1, 0}}) {
        EXPECT_EQ(Crc8Maxim(data.data(), c.count), BitwiseCrc(data.data(), c.processed)) << c.count;
    }
    EXPECT_EQ(Crc8Maxim(data.data(), 9), 0xA1); // the catalogue's check value
}

TEST(UploadHeaderCheck, LengthBytesAndCrcCountTheTypeDoesNot) {
    UPLOAD_HEADER base;
    std::memcpy(base.tag, "vqnt", 4);
    base.bodyLength = 125;
    base.type = 2;
    base.crc = 0x5C;
    base.SetCheck(kTestAddend);
    // The length bytes 125, 0, 0, 0 plus the CRC 0x5C; the type is not added.
    EXPECT_EQ(base.check, 0x1234 + 125 + 0x5C);
    EXPECT_TRUE(base.IsValid(kTestAddend));
    EXPECT_FALSE(base.IsValid(kTestAddend + 1));

    // Adding 1, 0x80 or 0xFF to any length byte changes that byte's signed value by a nonzero
    // amount under 256, so the sum changes each time.
    for (int byte = 4; byte < 8; ++byte) {
        for (const int delta : {1, 0x80, 0xFF}) {
            UPLOAD_HEADER h = base;
            auto* p = reinterpret_cast<std::uint8_t*>(&h);
            p[byte] = static_cast<std::uint8_t>(p[byte] + delta);
            EXPECT_NE(h.ComputeCheck(kTestAddend), base.check) << byte << " " << delta;
        }
    }
    UPLOAD_HEADER crc = base;
    crc.crc = 0x5D;
    EXPECT_NE(crc.ComputeCheck(kTestAddend), base.check);
    UPLOAD_HEADER type = base;
    type.type = 5;
    // The type lies outside the sum, so changing it leaves the check as is.
    EXPECT_EQ(type.ComputeCheck(kTestAddend), base.check);
    UPLOAD_HEADER tag = base;
    tag.tag[3] = 'T';
    // The tag is outside the sum too; IsValid rejects it on its own test.
    EXPECT_FALSE(tag.IsValid(kTestAddend));

    // Length bytes are signed, the CRC is not: 0x80 counts -128, a CRC of 0xFF counts 255.
    UPLOAD_HEADER signedBytes = base;
    signedBytes.bodyLength = static_cast<std::int32_t>(0xFF000080u);
    signedBytes.crc = 0xFF;
    EXPECT_EQ(signedBytes.ComputeCheck(kTestAddend), 0x1234 - 128 - 1 + 255);
    signedBytes.bodyLength = 0;
    signedBytes.crc = 0;
    EXPECT_EQ(signedBytes.ComputeCheck(0), 0);
    EXPECT_EQ(signedBytes.ComputeCheck(0xFFFF), 0xFFFF);
    signedBytes.crc = 1;
    EXPECT_EQ(signedBytes.ComputeCheck(0xFFFF), 0); // modulo 65536
}

TEST(UploadReplyVerdict, OnlyASoundAcknowledgementOfThisSequenceIsAccepted) {
    // Builds an 18-byte reply with a sound CRC. checkDelta offsets the check, and goodTag false
    // changes the tag's last letter.
    const auto reply = [](std::int32_t ack, std::uint16_t seq, bool goodTag, int checkDelta) {
        Bytes b(18, 0);
        std::memcpy(b.data(), goodTag ? "vqnt" : "vqnT", 4);
        b[4] = 6;
        std::memcpy(b.data() + 12, &ack, 4);
        std::memcpy(b.data() + 16, &seq, 2);
        b[9] = BitwiseCrc(b.data() + 12, 6);
        const std::uint16_t check = static_cast<std::uint16_t>(0x1234 + 6 + b[9] + checkDelta);
        std::memcpy(b.data() + 10, &check, 2);
        return ParseReply(std::span<const std::uint8_t, 18>(b.data(), 18));
    };
    // Sequences 5 to 11 stand for the client's earlier packets, those before the awaited 12.
    const auto earlier = [](std::uint16_t s) { return s >= 5 && s < 12; };
    struct Case {
        std::int32_t ack;
        std::uint16_t seq;
        bool tag;
        int checkDelta;
        ReplyVerdict verdict;
    };
    // Accepted needs sequence 12 and any nonzero ack, negative included. Ack 0, or a sequence
    // neither 12 nor earlier, is invalid. An earlier sequence gives kEarlier whatever the ack. A
    // bad tag or check is invalid even with an earlier sequence.
    for (const Case c : {
             Case{1, 12, true, 0, ReplyVerdict::kAccepted},
             Case{-7, 12, true, 0, ReplyVerdict::kAccepted},
             Case{0, 12, true, 0, ReplyVerdict::kInvalid},
             Case{1, 13, true, 0, ReplyVerdict::kInvalid},
             Case{1, 4, true, 0, ReplyVerdict::kInvalid},
             Case{1, 11, true, 0, ReplyVerdict::kEarlier},
             Case{0, 5, true, 0, ReplyVerdict::kEarlier},
             Case{1, 12, false, 0, ReplyVerdict::kInvalid},
             Case{1, 12, true, 1, ReplyVerdict::kInvalid},
             Case{1, 11, true, -1, ReplyVerdict::kInvalid},
         }) {
        EXPECT_EQ(JudgeReply(reply(c.ack, c.seq, c.tag, c.checkDelta), 12, kTestAddend, earlier),
                  c.verdict)
            << c.ack << " " << c.seq << " " << c.tag << " " << c.checkDelta;
    }
}

TEST(UploadReadingValues, ScheduledMinutesFollowTheGradeSchedule) {
    const TEST_HEADER h = test::FixtureHeader();
    struct Case {
        bool loading;
        std::int32_t index;
        std::uint16_t minutes;
    };
    // Index k sums intervals 1..k, repeating interval 11 beyond it. Loading: 10 + 15 + 15 + 15 +
    // 30·5 + 60 + 300 = 565 at 11, then 300 per step. Unloading 14: 1006 + 3·511 = 2539. Index
    // 1000000: 299997265, wrapping modulo 65536 to 38993. Negative indexes give 0.
    for (const Case c :
         {Case{true, 0, 0}, Case{true, 1, 10}, Case{true, 2, 10 + 15}, Case{true, 11, 565},
          Case{true, 12, 865}, Case{true, 13, 1165}, Case{false, 2, 15 + 30}, Case{false, 14, 2539},
          Case{true, -1, 0}, Case{true, INT32_MIN, 0}, Case{true, 1000000, 38993}}) {
        EXPECT_EQ(ScheduledMinutes(h, c.loading, c.index), c.minutes)
            << c.loading << " " << c.index;
    }
}

TEST(UploadReadingValues, AverageOfTestPileChannelsRoundsHalfAwayFromZero) {
    TEST_HEADER h{};
    struct Case {
        std::vector<int> averaged; // channels on and on the test pile
        std::vector<float> readings;
        float average;
    };
    // Averages round to two places, half away from zero: 0.3251 to 0.33, -0.3251 to -0.33, 7/3 to
    // 2.33. No averaged channel gives 0, not NaN.
    for (const Case& c : {
             Case{{0, 1}, {0.3251f, 0.3251f}, 0.33f},
             Case{{0}, {0.3249f}, 0.32f},
             Case{{0, 2}, {-0.3251f, 0.0f, -0.3251f}, -0.33f},
             Case{{0, 1, 2}, {1.0f, 2.0f, 4.0f}, 2.33f},
             Case{{11},
                  {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5.678f},
                  5.68f},
             Case{{}, {1.0f, 2.0f}, 0.0f},
         }) {
        h = TEST_HEADER{};
        float readings[12] = {};
        for (std::size_t i = 0; i < c.readings.size(); ++i)
            readings[i] = c.readings[i];
        // Channels on but on the anchor pile, or on the test pile but off, never count.
        for (int i = 0; i < 12; ++i) {
            h.channelEnabled[i] = 1;
            h.channelUse[i] = 0;
            readings[i] += 0.0f;
        }
        // Channel 10 is on the test pile but off, with a reading of 1000 that would show at once
        // if it were counted.
        h.channelUse[10] = 1;
        h.channelEnabled[10] = 0;
        readings[10] = 1000.0f;
        for (const int ch : c.averaged)
            h.channelUse[ch] = 1;
        const float got = UploadAverageSettlement(h, readings);
        EXPECT_FALSE(std::isnan(got));
        EXPECT_EQ(got, c.average) << c.average;
    }
}

} // namespace
} // namespace kpx
