// What the four parameter fields of a calibration table may hold: a date, and a range and an
// interval that a real gauge or jack has.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

// A displacement gauge's range in mm, a jack's in kN; the interval within the same bound.
inline constexpr double kMaxCalibRangeMm = 1000.0;
inline constexpr double kMaxCalibRangeKn = 100000.0;
double MaxCalibRange(int kind);

inline constexpr char kMsgCalibEnterDate[] =
    "请输入一个 1900 至 2099 年之间的日期，如 2024.05.18。";

// The refusal of a range or an interval text: "请输入一个数字。" for a text that is no finite
// number (blanks and one pair of quotes round it allowed, as for a cell), the range message
// for one outside 0 .. MaxCalibRange(kind); empty when it is taken.
std::string CheckCalibNumber(std::string_view text, int kind);

// The refusal of a date text, empty when it is taken: year, month and day ("2024.05.18",
// "2024-5-18", "2024/5/18", "2024年5月18日", "24.5.18"), year and month ("2024.05"), or the
// eight digits of "20240518"; the year 1900 to 2099 or two digits, the day one its month has.
std::string CheckCalibDate(std::string_view text);

} // namespace kpx
