// The station's wire format: checksums, the message bodies and the packet builder.
#include "upload/upload_protocol.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/byte_order.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "record/reading_average.h"
#include "record/rounding.h"
#include "record/tarn_doc.h"

namespace kpx {

namespace {

// Built at compile time: each entry is the CRC left after feeding one byte value through eight
// reflected shift-and-XOR rounds. This lets Crc8Maxim process one byte per lookup.
constexpr std::array<std::uint8_t, 256> MakeCrcTable() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        std::uint8_t crc = static_cast<std::uint8_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C)
                            : static_cast<std::uint8_t>(crc >> 1);
        table[static_cast<std::size_t>(i)] = crc;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kCrcTable = MakeCrcTable();

// Text fields are cut on a GBK character boundary to at most maxChars bytes.
template <std::size_t N, std::size_t M>
void CopyCut(char (&to)[N], const char (&from)[M], std::size_t maxChars) {
    static_assert(N > 0);
    // The destination size given to CopyToField is capped at maxChars + 1. For example, the
    // 16-byte instrumentNo with maxChars 12 is offered only 13 bytes.
    CopyToField(to, std::min(N, maxChars + 1), FieldText(from));
}

// UTF-8 into UTF-16 code units; a malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
        }
        // Code points above the BMP become a surrogate pair. Example: U+1F600 minus 0x10000 is
        // 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

// The field holds the text cut to leave room for the terminator, never half a surrogate pair.
template <std::size_t N> void CopyUtf16(std::uint16_t (&to)[N], std::string_view gbk) {
    const std::u16string units = Utf8ToUtf16(GbkToUtf8(gbk));
    // N - 1 units at most, so to[n] below always has room. For a 32-unit field that is 31 units.
    std::size_t n = std::min(units.size(), N - 1);
    // Only when the text was actually cut (n < size) is a trailing high surrogate dropped. The
    // kept length then falls by one, and its low half never reaches the field.
    if (n > 0 && n < units.size() && units[n - 1] >= 0xD800 && units[n - 1] < 0xDC00)
        --n;
    for (std::size_t i = 0; i < n; ++i)
        to[i] = units[i];
    to[n] = 0;
}

template <typename T> void Append(std::vector<std::uint8_t>& out, const T& record) {
    const std::uint8_t* p = BytesOf(record);
    // Copies sizeof record bytes from BytesOf(record), so the packed layout asserted in the header
    // decides what goes on the wire.
    out.insert(out.end(), p, p + sizeof record);
}

// "%s %d-%d": loading or unloading, grade id and reading number as signed 16-bit numbers.
std::string ReadingDescription(const UPLOAD_READING& reading) {
    char text[48];
    // The uint16 fields are reinterpreted as int16 first, so a stored 0xFFFF prints as -1.
    // snprintf truncates rather than overflows the 48-byte buffer.
    std::snprintf(text, sizeof text, "%s %d-%d", reading.loading == 1 ? "加载" : "卸载",
                  static_cast<int>(static_cast<std::int16_t>(reading.gradeId)),
                  static_cast<int>(static_cast<std::int16_t>(reading.readingNo)));
    return text;
}

} // namespace

// The station's CRC is a plain table walk, but the byte count is first reduced to a signed 8-bit
// number, so large bodies count nothing.
std::uint8_t Crc8Maxim(const std::uint8_t* bytes, std::int32_t count) {
    // Worked numbers: a reading body of 125 stays 125 and an end body of 16 stays 16. An
    // identification body of 696 has 0xB8 as its low byte, which is -72 as a signed byte, so the
    // loop runs zero times and the CRC is 0.
    const int n = static_cast<std::int8_t>(static_cast<std::uint8_t>(count & 0xFF));
    std::uint8_t crc = 0;
    for (int i = 0; i < n; ++i)
        crc = kCrcTable[bytes[i] ^ crc];
    return crc;
}

std::uint16_t UPLOAD_HEADER::ComputeCheck(std::uint16_t addend) const {
    std::uint8_t length[4];
    // The sum below does not depend on the byte order of bodyLength. Example: 696 splits into 0xB8
    // and 0x02, which count as -72 and +2, adding -70.
    std::memcpy(length, &bodyLength, sizeof length);
    int sum = addend;
    for (const std::uint8_t b : length)
        sum += static_cast<std::int8_t>(b);
    sum += crc;
    // The int sum is reduced modulo 65536 by the cast. A negative total such as addend 0 with
    // length bytes -70 and CRC 0 becomes 65466.
    return static_cast<std::uint16_t>(sum);
}

bool UPLOAD_HEADER::IsValid(std::uint16_t addend) const {
    // Both the tag and the check must match. The type byte can differ without failing validation,
    // since ComputeCheck ignores it.
    return std::memcmp(tag, kUploadTag, sizeof tag) == 0 && check == ComputeCheck(addend);
}

void UPLOAD_IDENT::Build(const TEST_HEADER& header, std::uint16_t v) {
    *this = UPLOAD_IDENT{};
    CopyCut(instrumentNo, header.instrumentNo, 12);
    CopyCut(serialNo, header.serialNo, 23);
    CopyCut(pileNo, header.pileNo, 15);
    testDate = static_cast<double>(header.testDate);
    value = v;
}

void TEST_VERIFY_INFO::Build(const TEST_HEADER& h, double t) {
    *this = TEST_VERIFY_INFO{};
    time = t;
    // testKind is a fixed text converted to GBK, unlike testStandard, which goes out as UTF-16.
    CopyToField(testKind, Utf8ToGbk("竖向试验"));
    CopyUtf16(testStandard, FieldText(h.testStandard));
    maxLoad = h.maxLoad;
    loadGradeCount = h.loadGradeCount;
    firstLoadMultiple = h.firstLoadMultiple;
    noJudging = h.stabilityJudging;
    checkCount = h.stabilityChecks;
    stabilityCriterion = h.stabilityCriterion;
    // These casts keep only the low bits when the header's values exceed the wire field's width.
    // That includes the 8-bit intervals below.
    checkInterval = static_cast<std::uint16_t>(h.stabilityInterval);
    for (int i = 0; i < 12; ++i) {
        loadIntervals[i] = static_cast<std::uint8_t>(h.loadIntervals[i]);
        unloadIntervals[i] = static_cast<std::uint8_t>(h.unloadIntervals[i]);
    }
    unloadMinutes = static_cast<std::uint16_t>(h.unloadMinutes);
    unloadGradeCount = h.unloadGradeCount;
    lastGradeHold = static_cast<std::uint16_t>(h.lastUnloadHold);
    testMode = h.testMode;
    loadReplenish = h.loadReplenish;
    replenishBy = h.replenishBy;
    // replenishBy picks which header value is sent: 0 sends the drop in kN, any other value sends
    // the percentage.
    loadDrop = h.replenishBy == 0 ? h.loadDropKn : h.loadDropPercent;
    jackCount = h.jackCount;
    pressureInput = h.pressureCalc;
    cylinderBore = static_cast<std::uint16_t>(h.cylinderBore);
    CopyCut(jackNo, h.jackNo, 31);
    equationK = h.equationK;
    equationB = h.equationB;
    for (int i = 0; i < kUploadChannels; ++i) {
        const bool on = h.channelEnabled[i] == 1;
        // Shifted up by one so that 0 can mean the channel is off.
        channelUse[i] = on ? static_cast<std::uint8_t>(1 + h.channelUse[i]) : 0;
        channelDirection[i] = h.channelDirection[i];
        // gauge numbers of channels that are off stay zero from the reset.
        if (on)
            CopyCut(gaugeNo[i], h.gaugeNo[i], 31);
    }
    dispSensorType = h.dispSensorType;
    loadSensorType = h.loadSensorType;
}

float UploadAverageSettlement(const TEST_HEADER& header, const float (&readings)[kUploadChannels]) {
    // Summed in single precision, as the station's own figure is.
    float sum = 0.0f;
    int count = 0;
    // The index check keeps channels 13 to 16 out of both the sum and the count.
    for (const int i : HeaderTestPileChannels(header)) {
        if (i < kUploadChannels) {
            sum += readings[i];
            ++count;
        }
    }
    // No channel to average: the station gets a plain zero, never a NaN.
    if (count == 0)
        return 0.0f;
    // The division is done in long double before rounding. Example: channels reading 1.20 and 1.30
    // sum to 2.5, giving 1.25 before RoundDisplacement.
    return static_cast<float>(RoundDisplacement(static_cast<long double>(sum) / count));
}

std::uint16_t ScheduledMinutes(const TEST_HEADER& header, bool loading, std::int32_t readingIndex) {
    const std::uint16_t* interval = loading ? header.loadIntervals : header.unloadIntervals;
    // Readings past the twelfth all take the last interval, so the sum has a closed form
    // however large a file's reading index is.
    const std::int64_t steps = static_cast<std::int64_t>(readingIndex); // k - 1
    std::uint64_t sum = 0;
    // interval[0] is never added. Example: readingIndex 3 sums interval[1] + interval[2] +
    // interval[3], while a negative index sums nothing and yields 0.
    for (std::int64_t j = 1; j <= std::min<std::int64_t>(steps, 11); ++j)
        sum += interval[j];
    if (steps > 11)
        sum += static_cast<std::uint64_t>(steps - 11) * interval[11];
    return static_cast<std::uint16_t>(sum);
}

namespace {

// A value the station can take as a float. A file may hold anything on a channel it does not
// use (the reader refuses a non-number only where it is used): the station gets a plain zero
// for what no float holds, never a NaN or an infinity.
float StationFloat(double v) {
    // Out-of-range finite values also become zero. For instance, 1e39 exceeds the float maximum
    // and is sent as 0.
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()
               ? static_cast<float>(v)
               : 0.0f;
}

} // namespace

void UPLOAD_READING::Build(const TEST_HEADER& header, const RAW_RECORD& raw) {
    *this = UPLOAD_READING{};
    testId = header.stationTestId;
    time = static_cast<double>(raw.time);
    pressure = StationFloat(raw.pressure1);
    load = raw.load1;
    for (int i = 0; i < kUploadChannels; ++i) {
        channelOn[i] = header.channelEnabled[i];
        readings[i] = StationFloat(raw.displacement[i]);
    }
    // The average uses the readings already passed through StationFloat, so a zeroed channel
    // counts as 0.
    averageSettlement = UploadAverageSettlement(header, readings);
    loading = static_cast<std::uint8_t>(raw.loading);
    gradeLoad = raw.targetLoad;
    gradeId = static_cast<std::uint16_t>(raw.gradeId);
    // readingNo is 1-based on the wire; readingIndex 0 is sent as 1.
    readingNo = static_cast<std::uint16_t>(raw.readingIndex + 1u);
    // Any loading value other than 1 uses the unloading schedule.
    scheduledMinutes = ScheduledMinutes(header, loading == 1, raw.readingIndex);
    countPlus10 = static_cast<std::uint16_t>(header.uploadedCount + 10);
}

std::uint16_t BuildUploadPacket(const TEST_HEADER& header, std::span<const RAW_RECORD> raw,
                                UPLOAD_PACKET& packet, int type, std::uint16_t addend) {
    // The packet's buffer is kept between calls: a session builds one per record.
    std::vector<std::uint8_t>& out = packet.bytes;
    out.clear();
    packet.description.clear();
    UPLOAD_HEADER head;
    std::memcpy(head.tag, kUploadTag, sizeof head.tag);
    // A zeroed placeholder reserves the first 12 bytes. It is overwritten at the end, once length,
    // CRC and check are known.
    Append(out, head); // its fields follow once the body is in
    std::uint16_t sequence = 0;
    const int n = header.uploadedCount;
    switch (type) {
    case kUploadVerify: {
        UPLOAD_IDENT ident;
        ident.Build(header, 0);
        TEST_VERIFY_INFO info;
        info.Build(header, 0.0);
        Append(out, ident);
        Append(out, info);
        packet.description = "试验校验信息";
        break;
    }
    case kUploadReading: {
        // Out of range: the buffer is emptied (header included), description stays empty and 0 is
        // returned.
        if (n < 0 || static_cast<std::size_t>(n) >= raw.size()) {
            out.clear();
            return 0;
        }
        // Example: with 7 records uploaded, record 8 (recordNo 8) goes with sequence 12. This is
        // also the value the reply must echo.
        sequence = static_cast<std::uint16_t>(n + 5);
        UPLOAD_SUBHEADER sub;
        sub.testId = header.stationTestId;
        sub.recordNo = static_cast<std::uint16_t>(n + 1);
        sub.sequence = sequence;
        UPLOAD_READING reading;
        reading.Build(header, raw[static_cast<std::size_t>(n)]);
        Append(out, sub);
        Append(out, reading);
        packet.description = ReadingDescription(reading);
        break;
    }
    case kUploadEnd:
        // 4 bytes of test id plus 12 raw instrumentNo bytes make the 16-byte end body.
        Append(out, header.stationTestId);
        out.insert(out.end(), header.instrumentNo, header.instrumentNo + 12);
        break;
    default:
        out.clear();
        return 0;
    }
    head.type = static_cast<std::uint8_t>(type);
    // Everything after the 12-byte header: 696, 125 or 16 for the three types.
    head.bodyLength = static_cast<std::int32_t>(out.size() - sizeof head);
    head.crc = Crc8Maxim(out.data() + sizeof head, head.bodyLength);
    // SetCheck must follow the CRC, because the check includes the CRC byte.
    head.SetCheck(addend);
    std::memcpy(out.data(), &head, sizeof head);
    return sequence;
}

std::uint16_t BuildUploadPacket(const CTarnDoc& doc, UPLOAD_PACKET& packet, int type,
                                std::uint16_t addend) {
    // Only the first UploadRecordCount records are visible. A reading for a record held beyond the
    // instrument count therefore yields an empty packet.
    const std::span<const RAW_RECORD> raw(doc.GetRawRecords().data(),
                                          static_cast<std::size_t>(UploadRecordCount(doc)));
    return BuildUploadPacket(doc.m_TestHeader, raw, packet, type, addend);
}

int UploadRecordCount(const CTarnDoc& doc) {
    const std::int64_t held = static_cast<std::int64_t>(doc.GetRawRecords().size());
    // Example: a rawCount of -3 gives 0, and a rawCount of 500 with 300 records held gives 300.
    return static_cast<int>(std::clamp<std::int64_t>(doc.GetInstrumentInfo().rawCount, 0, held));
}

UploadReply ParseReply(std::span<const std::uint8_t, kUploadReplyLength> bytes) {
    UploadReply reply;
    // The 18 bytes split as a 12-byte header, a 4-byte acknowledgement at offset 12 and the 2-byte
    // sequence at offset 16.
    std::memcpy(&reply.header, bytes.data(), sizeof reply.header);
    reply.ack = ReadLE<std::int32_t>(bytes.data() + 12);
    reply.sequence = ReadLE<std::uint16_t>(bytes.data() + 16);
    return reply;
}

} // namespace kpx
