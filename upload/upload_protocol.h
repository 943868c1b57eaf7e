// What goes over the wire to the supervision station: packet header, the three message bodies
// the program sends, the station's reply, and the builder of a packet from the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "record/raw_record.h"
#include "record/test_header.h"

namespace kpx {

class CTarnDoc;

inline constexpr char kUploadTag[4] = {'v', 'q', 'n', 't'};

enum UploadMessageType : std::uint8_t {
    kUploadVerify = 1, // the test's identification and parameters
    kUploadReading = 2,
    kUploadEnd = 5,
};

inline constexpr std::int32_t kVerifyBodyLength = 696;
inline constexpr std::int32_t kReadingBodyLength = 125;
inline constexpr std::int32_t kEndBodyLength = 16;
inline constexpr std::size_t kUploadReplyLength = 18;
// Channels 1 to 12 travel; 13 to 16 stay at home.
inline constexpr int kUploadChannels = 12;

// The station's CRC-8/MAXIM (reflected polynomial 0x8C, initial 0, no final XOR). The station
// takes the low byte of count as a signed number of bytes: from 128 on modulo 256 that is
// zero or negative and nothing is counted, so the identification message carries CRC 0.
// bytes must hold count bytes; never more than that is read.
std::uint8_t Crc8Maxim(const std::uint8_t* bytes, std::int32_t count);

#pragma pack(push, 1)

struct UPLOAD_HEADER {
    char tag[4] = {};
    std::int32_t bodyLength = 0;
    std::uint8_t type = 0;
    std::uint8_t crc = 0;
    std::uint16_t check = 0;

    // The check the station expects: addend plus the four length bytes as signed bytes plus
    // the CRC byte unsigned, modulo 65536; the type is left out.
    std::uint16_t ComputeCheck(std::uint16_t addend) const;
    void SetCheck(std::uint16_t addend) { check = ComputeCheck(addend); }
    // The tag "vqnt" and a check that holds for the header's own bytes.
    bool IsValid(std::uint16_t addend) const;
};

struct UPLOAD_IDENT {
    char instrumentNo[16] = {};
    char serialNo[24] = {};
    char pileNo[16] = {};
    double testDate = 0.0;
    std::uint16_t value = 0;
    std::uint16_t zero66 = 0;
    double zero68 = 0.0;
    double zero76 = 0.0;

    void Build(const TEST_HEADER& header, std::uint16_t value);
};

struct TEST_VERIFY_INFO {
    double time = 0.0;
    char testKind[32] = {};
    std::uint16_t testStandard[32] = {}; // UTF-16LE
    std::int32_t maxLoad = 0;
    std::uint16_t loadGradeCount = 0;
    std::uint16_t firstLoadMultiple = 0;
    std::uint8_t noJudging = 0;
    std::uint8_t checkCount = 0;
    float stabilityCriterion = 0.0f;
    std::uint16_t checkInterval = 0;
    std::uint8_t loadIntervals[12] = {};
    std::uint8_t unloadIntervals[12] = {};
    std::uint16_t unloadMinutes = 0;
    std::uint16_t unloadGradeCount = 0;
    std::uint16_t lastGradeHold = 0;
    std::uint8_t testMode = 0;
    std::uint8_t loadReplenish = 0;
    std::uint8_t replenishBy = 0;
    float loadDrop = 0.0f;
    std::uint16_t jackCount = 0;
    std::uint8_t pressureInput = 0;
    std::uint16_t cylinderBore = 0;
    char jackNo[32] = {};
    float equationK = 0.0f;
    float equationB = 0.0f;
    std::uint8_t channelUse[kUploadChannels] = {}; // 0 off, 1 anchor pile, 2 test pile
    std::uint8_t channelDirection[kUploadChannels] = {};
    std::uint8_t dispSensorType = 0;
    char gaugeNo[kUploadChannels][32] = {};
    std::uint8_t loadSensorType = 0;

    void Build(const TEST_HEADER& header, double time);
};

struct UPLOAD_SUBHEADER {
    std::int32_t testId = 0;
    std::uint16_t recordNo = 0; // 1-based
    std::uint8_t flags[4] = {0, 1, 0, 1};
    double zero10 = 0.0;
    double zero18 = 0.0;
    std::uint16_t sequence = 0;
};

struct UPLOAD_READING {
    std::int32_t testId = 0;
    double time = 0.0;
    float pressure = 0.0f;
    std::int32_t load = 0;
    std::uint8_t channelOn[kUploadChannels] = {};
    float readings[kUploadChannels] = {};
    float averageSettlement = 0.0f;
    std::uint8_t loading = 0;
    std::int32_t gradeLoad = 0;
    std::uint16_t gradeId = 0;
    std::uint16_t readingNo = 0;
    std::uint16_t scheduledMinutes = 0;
    std::uint16_t countPlus10 = 0;

    void Build(const TEST_HEADER& header, const RAW_RECORD& raw);
};

#pragma pack(pop)

static_assert(sizeof(UPLOAD_HEADER) == 12);
static_assert(offsetof(UPLOAD_HEADER, bodyLength) == 4);
static_assert(offsetof(UPLOAD_HEADER, type) == 8);
static_assert(offsetof(UPLOAD_HEADER, crc) == 9);
static_assert(offsetof(UPLOAD_HEADER, check) == 10);

static_assert(sizeof(UPLOAD_IDENT) == 84);
static_assert(offsetof(UPLOAD_IDENT, serialNo) == 16);
static_assert(offsetof(UPLOAD_IDENT, pileNo) == 40);
static_assert(offsetof(UPLOAD_IDENT, testDate) == 56);
static_assert(offsetof(UPLOAD_IDENT, value) == 64);
static_assert(offsetof(UPLOAD_IDENT, zero66) == 66);
static_assert(offsetof(UPLOAD_IDENT, zero68) == 68);
static_assert(offsetof(UPLOAD_IDENT, zero76) == 76);

static_assert(sizeof(TEST_VERIFY_INFO) == 612);
static_assert(offsetof(TEST_VERIFY_INFO, testKind) == 8);
static_assert(offsetof(TEST_VERIFY_INFO, testStandard) == 40);
static_assert(offsetof(TEST_VERIFY_INFO, maxLoad) == 104);
static_assert(offsetof(TEST_VERIFY_INFO, loadGradeCount) == 108);
static_assert(offsetof(TEST_VERIFY_INFO, firstLoadMultiple) == 110);
static_assert(offsetof(TEST_VERIFY_INFO, noJudging) == 112);
static_assert(offsetof(TEST_VERIFY_INFO, checkCount) == 113);
static_assert(offsetof(TEST_VERIFY_INFO, stabilityCriterion) == 114);
static_assert(offsetof(TEST_VERIFY_INFO, checkInterval) == 118);
static_assert(offsetof(TEST_VERIFY_INFO, loadIntervals) == 120);
static_assert(offsetof(TEST_VERIFY_INFO, unloadIntervals) == 132);
static_assert(offsetof(TEST_VERIFY_INFO, unloadMinutes) == 144);
static_assert(offsetof(TEST_VERIFY_INFO, unloadGradeCount) == 146);
static_assert(offsetof(TEST_VERIFY_INFO, lastGradeHold) == 148);
static_assert(offsetof(TEST_VERIFY_INFO, testMode) == 150);
static_assert(offsetof(TEST_VERIFY_INFO, loadReplenish) == 151);
static_assert(offsetof(TEST_VERIFY_INFO, replenishBy) == 152);
static_assert(offsetof(TEST_VERIFY_INFO, loadDrop) == 153);
static_assert(offsetof(TEST_VERIFY_INFO, jackCount) == 157);
static_assert(offsetof(TEST_VERIFY_INFO, pressureInput) == 159);
static_assert(offsetof(TEST_VERIFY_INFO, cylinderBore) == 160);
static_assert(offsetof(TEST_VERIFY_INFO, jackNo) == 162);
static_assert(offsetof(TEST_VERIFY_INFO, equationK) == 194);
static_assert(offsetof(TEST_VERIFY_INFO, equationB) == 198);
static_assert(offsetof(TEST_VERIFY_INFO, channelUse) == 202);
static_assert(offsetof(TEST_VERIFY_INFO, channelDirection) == 214);
static_assert(offsetof(TEST_VERIFY_INFO, dispSensorType) == 226);
static_assert(offsetof(TEST_VERIFY_INFO, gaugeNo) == 227);
static_assert(offsetof(TEST_VERIFY_INFO, loadSensorType) == 611);

static_assert(sizeof(UPLOAD_SUBHEADER) == 28);
static_assert(offsetof(UPLOAD_SUBHEADER, recordNo) == 4);
static_assert(offsetof(UPLOAD_SUBHEADER, flags) == 6);
static_assert(offsetof(UPLOAD_SUBHEADER, zero10) == 10);
static_assert(offsetof(UPLOAD_SUBHEADER, zero18) == 18);
static_assert(offsetof(UPLOAD_SUBHEADER, sequence) == 26);

static_assert(sizeof(UPLOAD_READING) == 97);
static_assert(offsetof(UPLOAD_READING, time) == 4);
static_assert(offsetof(UPLOAD_READING, pressure) == 12);
static_assert(offsetof(UPLOAD_READING, load) == 16);
static_assert(offsetof(UPLOAD_READING, channelOn) == 20);
static_assert(offsetof(UPLOAD_READING, readings) == 32);
static_assert(offsetof(UPLOAD_READING, averageSettlement) == 80);
static_assert(offsetof(UPLOAD_READING, loading) == 84);
static_assert(offsetof(UPLOAD_READING, gradeLoad) == 85);
static_assert(offsetof(UPLOAD_READING, gradeId) == 89);
static_assert(offsetof(UPLOAD_READING, readingNo) == 91);
static_assert(offsetof(UPLOAD_READING, scheduledMinutes) == 93);
static_assert(offsetof(UPLOAD_READING, countPlus10) == 95);

static_assert(sizeof(UPLOAD_SUBHEADER) + sizeof(UPLOAD_READING) == kReadingBodyLength);
static_assert(sizeof(UPLOAD_IDENT) + sizeof(TEST_VERIFY_INFO) == kVerifyBodyLength);

// One packet ready to send, with the text the status line shows for it (UTF-8).
struct UPLOAD_PACKET {
    std::vector<std::uint8_t> bytes; // header and body; empty when there is nothing to send
    std::string description;

    std::size_t Length() const { return bytes.size(); }
};

// Fills packet with message type 1, 2 or 5 from the document's header, raw records and
// uploaded count n, and returns the sequence the reply must echo: n + 5 for a reading, else
// 0. A reading is built only for a record the document holds (0 <= n < the records held);
// otherwise, as for any other type, the packet stays empty.
std::uint16_t BuildUploadPacket(const CTarnDoc& doc, UPLOAD_PACKET& packet, int type,
                                std::uint16_t addend);
// The same from the header and the records themselves.
std::uint16_t BuildUploadPacket(const TEST_HEADER& header, std::span<const RAW_RECORD> raw,
                                UPLOAD_PACKET& packet, int type, std::uint16_t addend);

// The number of raw records that can be uploaded: the count of the instrument record, never
// more than the records held.
int UploadRecordCount(const CTarnDoc& doc);

// Average of the channels 1-12 that are on and on the test pile, rounded to 0.01 mm; 0 when
// there is none.
float UploadAverageSettlement(const TEST_HEADER& header, const float (&readings)[kUploadChannels]);
// Minutes of reading number readingIndex + 1 within its grade by the header's schedule.
std::uint16_t ScheduledMinutes(const TEST_HEADER& header, bool loading, std::int32_t readingIndex);

// What a complete reply says about the packet it answers.
enum class ReplyVerdict {
    kAccepted, // the tag, the check, a non-zero acknowledgement, the expected sequence
    kEarlier,  // a sound reply echoing the sequence of a packet sent before (a late answer)
    kInvalid,
};

struct UploadReply {
    UPLOAD_HEADER header;
    std::int32_t ack = 0;
    std::uint16_t sequence = 0;
};

UploadReply ParseReply(std::span<const std::uint8_t, kUploadReplyLength> bytes);
// isEarlier tells whether a sequence belongs to a packet sent before this one.
template <typename Earlier>
ReplyVerdict JudgeReply(const UploadReply& reply, std::uint16_t expected, std::uint16_t addend,
                        Earlier isEarlier) {
    if (!reply.header.IsValid(addend))
        return ReplyVerdict::kInvalid;
    if (reply.sequence != expected)
        return isEarlier(reply.sequence) ? ReplyVerdict::kEarlier : ReplyVerdict::kInvalid;
    return reply.ack != 0 ? ReplyVerdict::kAccepted : ReplyVerdict::kInvalid;
}

} // namespace kpx
