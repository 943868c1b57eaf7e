// The parameter fields' rules.
#include "calibration/calib_header.h"

#include <vector>

#include "calibration/calib_table.h"
#include "platform/data_exchange.h"

namespace kpx {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The separators a written date has between its numbers.
std::size_t SeparatorLength(std::string_view s) {
    // "年", "月" and "日" are multi-byte UTF-8 and are compared byte by byte; the first separator
    // that matches wins.
    for (std::string_view sep : {".", "-", "/", " ", "年", "月", "日"})
        if (s.substr(0, sep.size()) == sep)
            return sep.size();
    return 0;
}

// The runs of digits of text, or nothing when it holds anything but digits and separators.
bool DigitRuns(std::string_view text, std::vector<std::string_view>& runs) {
    // "2024年5月18日" gives the runs "2024", "5" and "18". Separators in a row, or at either end, add
    // no runs.
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            const std::size_t start = i;
            while (i < text.size() && IsDigit(text[i]))
                ++i;
            runs.push_back(text.substr(start, i - start));
            continue;
        }
        const std::size_t sep = SeparatorLength(text.substr(i));
        // Any other character refuses the whole text.
        if (sep == 0)
            return false;
        i += sep;
    }
    return true;
}

int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, which IsDate checks before calling this.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsDate(std::string_view year, std::string_view month, std::string_view day) {
    // An empty day means year and month only. Months and days are at most two digits.
    if (month.empty() || month.size() > 2 || day.size() > 2)
        return false;
    int y = Number(year);
    if (year.size() == 2)
        y += y < 50 ? 2000 : 1900;
    else if (year.size() != 4 || y < 1900 || y > 2099)
        return false;
    const int m = Number(month);
    if (m < 1 || m > 12)
        return false;
    if (day.empty())
        return true;
    const int d = Number(day);
    // "2023.2.29" is refused; "2024.2.29" is taken.
    return d >= 1 && d <= DaysIn(y, m);
}

} // namespace

double MaxCalibRange(int kind) {
    return kind == kCalibJack ? kMaxCalibRangeKn : kMaxCalibRangeMm;
}

std::string CheckCalibNumber(std::string_view text, int kind) {
    const std::optional<double> number = CalibCellNumber(text);
    if (!number)
        return std::string(kMsgEnterNumber);
    return CheckRange(*number, 0.0, MaxCalibRange(kind));
}

std::string CheckCalibDate(std::string_view text) {
    std::vector<std::string_view> runs;
    bool taken = DigitRuns(text, runs);
    if (taken) {
        // Eight digits are split 4+2+2: "20240518" gives 2024, 05 and 18.
        if (runs.size() == 1 && runs[0].size() == 8)
            taken = IsDate(runs[0].substr(0, 4), runs[0].substr(4, 2), runs[0].substr(6, 2));
        else if (runs.size() == 2 || runs.size() == 3)
            taken = IsDate(runs[0], runs[1], runs.size() == 3 ? runs[2] : std::string_view());
        else
            taken = false;
    }
    return taken ? std::string() : std::string(kMsgCalibEnterDate);
}

} // namespace kpx
