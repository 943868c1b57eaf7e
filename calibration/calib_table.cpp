// The numbers of a calibration table's texts and the rows made from range and interval.
#include "calibration/calib_table.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "platform/data_exchange.h"

namespace kpx {

namespace {

// The desktop's locale may write a decimal comma; the table's numbers never do.
locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

constexpr double kRowTolerance = 1e-9;

} // namespace

double CalibNumber(std::string_view text) {
    const std::string copy(text); // strtod needs the terminating NUL
    return ::strtod_l(copy.c_str(), nullptr, CLocale());
}

std::string CalibFixed2(double value) {
    char buffer[400]; // the widest double in fixed notation with two decimals fits
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, r.ptr);
}

std::optional<double> CalibCellNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    std::string_view inner =
        first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
    if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"')
        inner = inner.substr(1, inner.size() - 2);
    // The field parser refuses infinity, NaN and what a double cannot hold.
    return ParseDoubleField(inner).value;
}

bool CalibCellAcceptable(std::string_view text, int column) {
    if (column == 2 && text.find_first_not_of(" \t") == std::string_view::npos)
        return true;
    return CalibCellNumber(text).has_value();
}

int FindNonNumberRow(const std::vector<CalibRow>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!CalibCellAcceptable(rows[r].column1, 1) || !CalibCellAcceptable(rows[r].column2, 2))
            return int(r) + 1;
    return 0;
}

std::optional<std::string> NormaliseColumn1(std::string_view text) {
    const std::optional<double> number = CalibCellNumber(text);
    if (!number)
        return std::nullopt;
    return CalibFixed2(*number);
}

CalibRowsResult MakeCalibRows(std::string_view maxRange, std::string_view interval) {
    CalibRowsResult result;
    const double range = CalibNumber(maxRange);
    const double step = CalibNumber(interval);
    double n = 0.0;
    if (step > 0.0) {
        const double quotient = range / step;
        if (quotient >= kMaxCalibRows) {
            result.tooMany = true; // infinity among them
            return result;
        }
        // A quotient a rounding error below an integer counts as that integer.
        if (quotient > 0.0)
            n = std::floor(quotient * (1.0 + kRowTolerance));
        if (n + 1 > kMaxCalibRows) {
            result.tooMany = true;
            return result;
        }
    }
    const int count = n >= 1.0 ? int(n) : 0;
    result.rows.reserve(std::size_t(count) + 1);
    result.rows.push_back({"0.00", ""});
    for (int i = 1; i <= count; ++i)
        result.rows.push_back({CalibFixed2(i * step), ""});
    return result;
}

} // namespace kpx
