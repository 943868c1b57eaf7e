// A calibration table of a displacement gauge or a jack, the numbers of its texts, its rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kpx {

enum CalibKind : int {
    kCalibDisplacement = 0, // pairs of displacement and frequency, ".wld"
    kCalibJack = 1,         // pairs of load and pressure, ".qld"
};

// One list row; its number is its position from 1. The texts are kept as typed.
struct CalibRow {
    std::string column1; // displacement or load
    std::string column2; // frequency or pressure
    bool operator==(const CalibRow&) const = default;
};

struct CalibTable {
    int kind = kCalibDisplacement;
    std::string number;
    std::string date;
    std::string maxRange;
    std::string interval;
    std::vector<CalibRow> rows;
    bool operator==(const CalibTable&) const = default;
};

// The leading number of text as the C library reads it in the C locale, whatever the
// desktop's locale: blanks skipped, the longest number taken, 0 when there is none ("1,5"
// reads 1).
double CalibNumber(std::string_view text);

// "%.2f" in the C locale.
std::string CalibFixed2(double value);

// What column 1 holds once an edit of it is committed: "%.2f" of its number.
std::string NormaliseColumn1(std::string_view text);

// Rows from range and interval: the integer part n of range / interval (to within a relative
// 1e-9, so that 0.3 / 0.1 gives 3), then rows 0 .. n with column 1 "%.2f" of i x interval
// and column 2 empty. Only the first row when the interval is not above 0 or n is not
// positive. More than kMaxCalibRows rows are refused.
inline constexpr int kMaxCalibRows = 10000;
struct CalibRowsResult {
    bool tooMany = false;
    std::vector<CalibRow> rows;
};
CalibRowsResult MakeCalibRows(std::string_view maxRange, std::string_view interval);

} // namespace kpx
