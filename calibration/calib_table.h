// A calibration table of a displacement gauge or a jack, the numbers of its texts, its rows.
#pragma once

#include <optional>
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

// The number a cell's text holds: a finite number in the program's field notation, blanks
// round it allowed, and the double quotes a spreadsheet program puts round a value it saves;
// nothing for any other text ("abc", "", "7mm", "1,5", "inf", "nan", "1e400").
std::optional<double> CalibCellNumber(std::string_view text);
// Whether a cell of column 1 or 2 may hold text: a number; column 2 may also be empty, as
// made rows leave it for the user to fill.
bool CalibCellAcceptable(std::string_view text, int column);
// The number from 1 of the first row with a cell that is not acceptable, 0 when there is none.
int FindNonNumberRow(const std::vector<CalibRow>& rows);

// What column 1 holds once an edit of it is committed: "%.2f" of its number; nothing when the
// text holds no number.
std::optional<std::string> NormaliseColumn1(std::string_view text);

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
