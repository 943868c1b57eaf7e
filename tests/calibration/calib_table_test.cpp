// Numbers of the table's texts and the rows made from range and interval.
#include "calibration/calib_table.h"

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kpx {
namespace {

// Collects each row's first column and also checks that every generated row leaves column 2 empty.
std::vector<std::string> Column1(const std::vector<CalibRow>& rows) {
    std::vector<std::string> values;
    for (const CalibRow& row : rows) {
        values.push_back(row.column1);
        EXPECT_EQ(row.column2, "") << "column 2 is left to the user";
    }
    return values;
}

// Rows run from 0 up by the interval and stop at the last step not above the range, each printed
// with two decimals. For 10 by 3 the rows are 0, 3, 6 and 9, because 12 would pass 10.
TEST(CalibRowsTest, RowsFromRangeAndInterval) {
    struct Case {
        const char* range;
        const char* interval;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"10", "2.5", {"0.00", "2.50", "5.00", "7.50", "10.00"}},
        {"10", "3", {"0.00", "3.00", "6.00", "9.00"}},
        // 0.3 / 0.1 is 2.9999999999999996 in binary: still 4 rows.
        {"0.3", "0.1", {"0.00", "0.10", "0.20", "0.30"}},
        {"0.7", "0.1", {"0.00", "0.10", "0.20", "0.30", "0.40", "0.50", "0.60", "0.70"}},
        {"1", "0.3", {"0.00", "0.30", "0.60", "0.90"}},
        // Only the first row when the interval is not above 0 or the range holds no interval.
        {"10", "0", {"0.00"}},
        {"10", "-2", {"0.00"}},
        {"2", "2.5", {"0.00"}},
        {"-10", "2.5", {"0.00"}},
        {"0", "1", {"0.00"}},
        // The C library's reading: no number reads 0, a decimal comma ends the number.
        {"abc", "1", {"0.00"}},
        {"10", "abc", {"0.00"}},
        {"3,9", "1,5", {"0.00", "1.00", "2.00", "3.00"}},
        {" 4", "+2", {"0.00", "2.00", "4.00"}},
        {"nan", "1", {"0.00"}},
        {"1", "nan", {"0.00"}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure, since the loop's checks do not print it.
        SCOPED_TRACE(std::string(c.range) + " / " + c.interval);
        const CalibRowsResult r = MakeCalibRows(c.range, c.interval);
        // None of these cases comes near the row limit.
        EXPECT_FALSE(r.tooMany);
        EXPECT_EQ(Column1(r.rows), c.rows);
    }
}

// The limit is 10,000 rows. 0 to 9999 by 1 makes exactly 10,000 and passes, while 0 to 10000 makes
// 10,001 and is refused. Infinite and huge ranges are refused as a count, not stepped through.
TEST(CalibRowsTest, MoreThanTenThousandRowsAreRefused) {
    struct Case {
        const char* range;
        const char* interval;
        bool refused;
    };
    const Case cases[] = {
        {"9999", "1", false}, // 10,000 rows
        {"10000", "1", true}, // 10,001
        {"1e9", "0.001", true},
        {"inf", "1", true},
        {"1e308", "1e-308", true},
        {"999.9", "0.1", false}, // 10,000 rows
        {"1000", "0.1", true},
        {"0.9999999999999", "0.0001", true}, // a rounding error below 10,000: 10,001 rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " / " + c.interval);
        const CalibRowsResult r = MakeCalibRows(c.range, c.interval);
        EXPECT_EQ(r.tooMany, c.refused);
        // A refused result carries no rows at all, not a cut-off list.
        if (c.refused)
            EXPECT_TRUE(r.rows.empty());
        else
            EXPECT_EQ(r.rows.size(), 10000u);
    }
    // The last of the 10,000 rows is the range itself, written with two decimals.
    const CalibRowsResult last = MakeCalibRows("9999", "1");
    EXPECT_EQ(last.rows.back().column1, "9999.00");
}

// A finite number is kept rounded to two decimals, so 12.344 becomes 12.34, after surrounding
// spaces and double quotes are dropped. Trailing text, a decimal comma, hex, infinity, NaN,
// overflow and a lone quote give no value.
TEST(CalibNumberTest, ColumnOneIsTheTwoDecimalsOfItsNumber) {
    struct Case {
        const char* typed;
        const char* committed; // null: no number, refused
    };
    const Case cases[] = {
        {"1.5", "1.50"},
        {"1", "1.00"},
        {" 7.25 ", "7.25"},
        {"-3", "-3.00"},
        {"1e3", "1000.00"},
        {"12.344", "12.34"},
        {"\"2.5\"", "2.50"},
        // What is no finite number never becomes one.
        {"  7.25mm", nullptr},
        {"1,5", nullptr},
        {"", nullptr},
        {"abc", nullptr},
        {"inf", nullptr},
        {"nan", nullptr},
        {"1e400", nullptr},
        {"-1e400", nullptr},
        {"inf,1,5", nullptr},
        {"0x10", nullptr},
        {"\"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> committed = NormaliseColumn1(c.typed);
        if (c.committed)
            EXPECT_EQ(committed, c.committed) << c.typed;
        else
            EXPECT_FALSE(committed.has_value()) << c.typed << " -> " << *committed;
    }
}

TEST(CalibNumberTest, ColumnTwoMayBeEmptyAndRowsAreCheckedCellByCell) {
    // Column 2 may be blank or only spaces, while column 1 may not be empty.
    EXPECT_TRUE(CalibCellAcceptable("", 2));
    EXPECT_TRUE(CalibCellAcceptable("  ", 2));
    EXPECT_FALSE(CalibCellAcceptable("", 1));
    EXPECT_TRUE(CalibCellAcceptable("1611.5", 2));
    for (const char* bad : {"inf", "nan", "1e400", "Hz", "1,5"})
        EXPECT_FALSE(CalibCellAcceptable(bad, 2)) << bad;

    // Returns 0 when every cell is acceptable, which includes an empty column 2 and a quoted
    // number. Otherwise it returns the 1-based position of the first bad row: in the third case
    // "inf" in row 2 is found before "x" in row 3, and in the fourth a NaN in column 2 counts.
    EXPECT_EQ(FindNonNumberRow({}), 0);
    EXPECT_EQ(FindNonNumberRow({{"0.00", ""}, {"2.50", "\"1611\""}}), 0);
    EXPECT_EQ(FindNonNumberRow({{"0.00", ""}, {"inf", "1"}, {"x", ""}}), 2);
    EXPECT_EQ(FindNonNumberRow({{"0.00", "1"}, {"2.50", "nan"}}), 2);
}

TEST(CalibNumberTest, ADecimalCommaLocaleChangesNothing) {
    // The desktop's locale, as a widget program takes it; skipped where none is installed.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    // Copies the current name before any change, because the text setlocale returns may be
    // overwritten by the next call. It is restored at the end.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* set = nullptr;
    for (const char* name : names) {
        // Keeps the first of these locales the system has; setlocale returns null for one it
        // lacks.
        if ((set = std::setlocale(LC_NUMERIC, name)))
            break;
    }
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Under a decimal-comma locale a point is still the decimal sign. "1,5" stops at the comma and
    // reads 1, "2.5" reads 2.5, and generated rows keep points.
    EXPECT_EQ(CalibNumber("1,5"), 1.0);
    EXPECT_EQ(CalibNumber("2.5"), 2.5);
    EXPECT_EQ(NormaliseColumn1("1.5"), "1.50");
    EXPECT_EQ(Column1(MakeCalibRows("1", "0.5").rows),
              (std::vector<std::string>{"0.00", "0.50", "1.00"}));
    // Puts the saved locale back so that later tests in the same process read numbers as before.
    std::setlocale(LC_NUMERIC, before.c_str());
}

} // namespace
} // namespace kpx
