// Header and records of the old instrument files ("hobvex").
#include "record/hobvex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/byte_order.h"
#include "platform/fixed_field.h"
#include "platform/local_time.h"
#include "record/rounding.h"

namespace kpx {

namespace {

// Channels from this index up to kChannelCount are marked unused, and their displacements are 0.
constexpr int kHobvexChannels = 12;
// Only eight intervals are stored per direction; ReadIntervals spreads them to twelve.
constexpr int kHobvexIntervals = 8;

std::string_view TextAt(const std::uint8_t* buf, std::size_t offset, std::size_t width) {
    return FieldText(reinterpret_cast<const char*>(buf + offset), width);
}

// The old instrument kept its intervals 9 to 12 equal to the eighth.
void ReadIntervals(const std::uint8_t* at, std::int32_t (&to)[12]) {
    // For example, i = 10 reads entry min(10, 7) = 7, at byte offset 14.
    for (int i = 0; i < 12; ++i)
        to[i] = ReadLE<std::uint16_t>(at + 2 * std::min(i, kHobvexIntervals - 1));
}

// The instrument stored millimetres as floats; only hundredths are meaningful, rounded by the
// program's one rule (a float such as 1.125 is an exact half and goes up).
double ToHundredths(float value) {
    return RoundDisplacement(value);
}

} // namespace

// The count is an unsigned 16-bit little-endian value, so it is at most 65535.
int HobvexRecordCount(std::span<const std::uint8_t, kHobvexHeaderSize> header) {
    return ReadLE<std::uint16_t>(header.data() + 398);
}

bool HobvexHeaderToInfo(std::span<const std::uint8_t, kHobvexHeaderSize> header,
                        INSTRUMENT_INFO& instrument, PROJECT_INFO& project) {
    const std::uint8_t* p = header.data();

    // The ninth, zeroed byte ends the eight copied bytes for sscanf. The digits split 4 + 2 + 2.
    // Fewer than three fields, or a year, month or day out of range, returns false before anything
    // is written.
    char dateText[9] = {};
    std::memcpy(dateText, p + 46, 8);
    int year = 0, month = 0, day = 0;
    if (std::sscanf(dateText, "%4d%02d%2d", &year, &month, &day) < 3 || year < 1900 || month < 1 ||
        month > 12 || day < 1 || day > 31)
        return false;
    // An empty result also fails, so instrument and project are only touched once both checks
    // pass.
    const auto date = FromLocal(year, month, day);
    if (!date)
        return false;

    instrument.testDate = *date;
    project.testDate = *date;
    CopyToField(project.siteName, TextAt(p, 54, 30));
    instrument.testTypeCode = ReadLE<std::uint16_t>(p + 94);
    CopyToField(project.pileNo, TextAt(p, 96, 4));
    project.plateArea = ReadLE<float>(p + 100);

    // Each channel entry is 15 bytes from offset 108, so channel 3 starts at 153. A nonzero int16
    // at its start puts the channel in use, and a nonzero int16 at +11 makes it a test pile. The
    // gauge number is copied even for an unused channel.
    for (int c = 0; c < kChannelCount; ++c) {
        if (c >= kHobvexChannels) {
            instrument.channelUse[c] = kChannelUnused;
            continue;
        }
        const std::uint8_t* entry = p + 108 + 15 * c;
        CopyToField(instrument.gaugeNo[c], TextAt(entry, 2, 9));
        if (ReadLE<std::int16_t>(entry) == 0)
            instrument.channelUse[c] = kChannelUnused;
        else if (ReadLE<std::int16_t>(entry + 11) != 0)
            instrument.channelUse[c] = kChannelTestPile;
        else
            instrument.channelUse[c] = kChannelAnchorPile;
    }

    instrument.cylinderBore = ReadLE<std::uint16_t>(p + 292);
    CopyToField(instrument.jackNo, TextAt(p, 294, 8));
    instrument.jackCount = ReadLE<std::uint16_t>(p + 302);
    instrument.loadGradeCount = ReadLE<std::uint16_t>(p + 304);
    instrument.firstLoadMultiple = ReadLE<std::uint16_t>(p + 306);
    // Each table is eight uint16 values (16 bytes), hence the offsets 322 and 338.
    ReadIntervals(p + 322, instrument.loadIntervals);
    ReadIntervals(p + 338, instrument.unloadIntervals);
    instrument.maxLoad = ReadLE<std::int32_t>(p + 354);
    instrument.limitMaxSettlement = ReadLE<float>(p + 358);
    instrument.limitMaxUplift = ReadLE<float>(p + 362);

    // A nonzero int16 here selects the force sensor. Exactly one of the two flags becomes 1, and
    // only that sensor's number is set to "-000"; the other field is left as it was.
    if (ReadLE<std::int16_t>(p + 396) != 0) {
        instrument.pressurePair = 0;
        instrument.forceSensor = 1;
        CopyToField(instrument.forceSensorNo, "-000");
    } else {
        instrument.pressurePair = 1;
        instrument.forceSensor = 0;
        CopyToField(instrument.pressureSensorNo, "-000");
    }
    return true;
}

// A non-finite day number counts as day 0. The clamp keeps days × 86400 within int64, at most
// 8.64e10 seconds. A failed ToLocal gives time 0.
std::int64_t HobvexRecordTime(double dayNumber, std::string_view timeText) {
    // Keeps the conversion to seconds defined; no record lies millennia from 1970.
    constexpr double kMaxDays = 1.0e6;
    const double days = std::isfinite(dayNumber) ? std::clamp(dayNumber, -kMaxDays, kMaxDays) : 0.0;
    const auto date = ToLocal(static_cast<std::int64_t>(days * 86400.0));
    if (!date)
        return 0;

    int hour = 0, minute = 0, second = 0;
    const std::string text(timeText);
    // The result is not checked, so missing fields stay 0: "12:30" gives 12:30:00. The text is
    // copied into a std::string first because a string_view need not end in NUL.
    std::sscanf(text.c_str(), "%2d:%2d:%2d", &hour, &minute, &second);

    // The instrument's day numbers put the record 70 years late in this reckoning.
    return FromLocal(date->year - 70, date->month, date->day, hour, minute, second).value_or(0);
}

// The count restarts at each change of id, so ids 1, 1, 2, 2, 1 give 0, 1, 0, 1, 0. Because
// m_prevGrade starts at 1, a first run with id 1 counts from 0 just as any other first id does.
int HobvexReadingCounter::Next(int gradeId) {
    if (gradeId != m_prevGrade) {
        m_prevGrade = gradeId;
        m_next = 0;
    }
    return m_next++;
}

void HobvexRecordToRaw(std::span<const std::uint8_t, kHobvexRecordSize> record, int readingIndex,
                       RAW_RECORD& out) {
    const std::uint8_t* p = record.data();
    // The "hh:mm:ss" text is the 8 bytes at offset 12.
    out.time = HobvexRecordTime(ReadLE<double>(p + kHobvexDayOffset), TextAt(p, 12, 8));
    out.kind = kRawNormal;
    // Any nonzero flag counts as loading, so loading is always 0 or 1.
    out.loading = ReadLE<std::int16_t>(p + 2) != 0 ? 1 : 0;
    out.gradeId = ReadLE<std::uint16_t>(p + 0);
    out.readingIndex = readingIndex;
    out.targetLoad = ReadLE<std::int32_t>(p + 24);
    out.load1 = ReadLE<std::int32_t>(p + 28);
    // The record supplies one load and one pressure, so load2 repeats load1 and pressure1 is 0.
    out.load2 = out.load1;
    out.pressure1 = 0.0;
    out.pressure2 = ReadLE<float>(p + 32);
    // Twelve floats from offset 36 end exactly at the 84-byte record size. Each is rounded to
    // hundredths, and channels past 12 are set to 0.
    for (int c = 0; c < kChannelCount; ++c)
        out.displacement[c] =
            c < kHobvexChannels ? ToHundredths(ReadLE<float>(p + 36 + 4 * c)) : 0.0;
}

} // namespace kpx
