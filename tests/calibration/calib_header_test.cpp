// The parameter fields' rules: a date a table was calibrated on, a range and an interval that
// a displacement gauge or a jack has.
#include "calibration/calib_header.h"

#include <gtest/gtest.h>

#include "calibration/calib_table.h"

namespace kpx {
namespace {

// The accepted list covers dot, dash and slash separators, the form with 年, 月 and 日, a year and
// month alone, eight digits run together, a two-digit year, both ends 1900 and 2099, a leap day,
// and spaces around or inside. An empty result means accepted.
TEST(CalibHeader, DatesAreYearMonthDayInTheWaysTheyAreWritten) {
    const char* taken[] = {"2024.05.18", "2024-5-18",  "2024/5/18",  "2024年5月18日",
                           "2024年5月",  "2024.05",    "20240518",   "24.5.18",
                           "1900.1.1",   "2099.12.31", "2024.02.29", " 2023.11.02 ",
                           "2023. 11. 2"};
    for (const char* text : taken)
        EXPECT_EQ(CheckCalibDate(text), "") << text;
    // Each of these is refused with kMsgCalibEnterDate: non-dates, the empty text, a year alone,
    // years outside 1900 to 2099, month 0 or 13, 29 February of 2023, 31 April, a fourth part, a
    // month and day without a year, trailing text, a colon separator and nine digits.
    const char* refused[] = {"inf",        "nan",        "1e40",       "-1e39",       "D",
                             "",           "2024",       "1899.12.31", "2100.1.1",    "2024.13.1",
                             "2024.0.1",   "2023.02.29", "2024.4.31",  "2024.5.18.1", "5.18",
                             "2024.5.18x", "2024:5:18",  "202405181"};
    for (const char* text : refused)
        EXPECT_EQ(CheckCalibDate(text), kMsgCalibEnterDate) << text;
}

// A gauge takes 0 to 1000 and a jack 0 to 100000, both ends included, and a quoted number counts.
// 1e40 is finite and out of range, so it gets the range message. Infinity, NaN, the overflowing
// 1e400 and trailing units get the plain number message.
TEST(CalibHeader, RangesAndIntervalsAreFiniteAndWhatTheGaugeOrJackHas) {
    struct Case {
        const char* text;
        int kind;
        const char* message; // empty: taken
    };
    const char* mm = "请输入一个 0 至 1000 之间的数字。";
    const char* kn = "请输入一个 0 至 100000 之间的数字。";
    const Case cases[] = {
        {"10", kCalibDisplacement, ""},
        {"2.5", kCalibDisplacement, ""},
        {"0", kCalibDisplacement, ""},
        {"\"50\"", kCalibDisplacement, ""},
        {"1000", kCalibDisplacement, ""},
        {"1000.5", kCalibDisplacement, mm},
        {"3000", kCalibDisplacement, mm},
        {"3000", kCalibJack, ""},
        {"100001", kCalibJack, kn},
        {"-1", kCalibJack, kn},
        {"1e40", kCalibDisplacement, mm},
        {"-1e39", kCalibJack, kn},
        {"inf", kCalibDisplacement, "请输入一个数字。"},
        {"-inf", kCalibJack, "请输入一个数字。"},
        {"nan", kCalibDisplacement, "请输入一个数字。"},
        {"1e400", kCalibDisplacement, "请输入一个数字。"},
        {"10mm", kCalibDisplacement, "请输入一个数字。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCalibNumber(c.text, c.kind), c.message) << c.text << " " << c.kind;
}

} // namespace
} // namespace kpx
