// Old instrument files (signature "hobvex"): a 1428-byte header and 84-byte records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "record/instrument_info.h"
#include "record/project_info.h"
#include "record/raw_record.h"

namespace kpx {

inline constexpr std::size_t kHobvexHeaderSize = 1428;
inline constexpr std::size_t kHobvexRecordSize = 84;
inline constexpr std::size_t kHobvexDayOffset = 4; // of a record's day number (double)

// Number N of records that follow the header.
int HobvexRecordCount(std::span<const std::uint8_t, kHobvexHeaderSize> header);

// Fills the instrument info (signature, instrument number and R are the reader's) and the
// site, pile number, date and plate area of the project info. False when the header's date
// is out of range; nothing is changed then.
bool HobvexHeaderToInfo(std::span<const std::uint8_t, kHobvexHeaderSize> header,
                        INSTRUMENT_INFO& instrument, PROJECT_INFO& project);

// The local time of an old record from its day number and its "hh:mm:ss" text.
std::int64_t HobvexRecordTime(double dayNumber, std::string_view timeText);

// Counts reading indexes from 0 within each run of equal grade ids.
class HobvexReadingCounter {
public:
    int Next(int gradeId);

private:
    int m_prevGrade = 1; // the first run is taken to have grade id 1
    int m_next = 0;
};

// One old record as a raw record of kind 0.
void HobvexRecordToRaw(std::span<const std::uint8_t, kHobvexRecordSize> record, int readingIndex,
                       RAW_RECORD& out);

} // namespace kpx
