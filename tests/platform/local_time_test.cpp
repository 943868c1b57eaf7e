// Local-time helpers; ctest pins TZ=CST-8 (UTC+8, no daylight saving).
#include "platform/local_time.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace kpx {
namespace {

// Setting TZ to UTC+8 with no daylight saving and calling tzset makes the C library reread the
// zone before each test.
class LocalTime : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "CST-8", 1);
        tzset();
    }
};

TEST_F(LocalTime, RoundTripsThroughLocalFields) {
    const auto t = FromLocal(2013, 9, 17, 8, 30, 5);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, 1379377805); // 2013-09-17 00:30:05 UTC
    const auto d = ToLocal(*t);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->year, 2013);
    EXPECT_EQ(d->month, 9);
    EXPECT_EQ(d->day, 17);
    EXPECT_EQ(d->hour, 8);
    EXPECT_EQ(d->minute, 30);
    EXPECT_EQ(d->second, 5);
    // Counting Sunday as 0, the value 2 is Tuesday, the weekday of this date.
    EXPECT_EQ(d->dayOfWeek, 2);
}

TEST_F(LocalTime, OutOfRangeFieldsCarryOver) {
    EXPECT_EQ(FromLocal(2013, 13, 1), FromLocal(2014, 1, 1));
    // 2013 is no leap year, so 29 February carries over to 1 March.
    EXPECT_EQ(FromLocal(2013, 2, 29), FromLocal(2013, 3, 1));
}

// A time too large for local fields, an overflowing year, or extreme months give an empty result
// instead of a wrapped one.
TEST_F(LocalTime, AbsurdValuesGiveNothingInsteadOfUndefinedResults) {
    EXPECT_FALSE(ToLocal(INT64_MAX));
    EXPECT_FALSE(FromLocal(2000000000, 1, 1));
    EXPECT_FALSE(FromLocal(2013, INT_MIN, 1));
    EXPECT_FALSE(FromLocal(2013, INT_MAX, 1));
    // Months carried across many years still land where the calendar says.
    EXPECT_EQ(FromLocal(2013, -11, 1), FromLocal(2012, 1, 1));
    EXPECT_EQ(FromLocal(2013, 0, 1), FromLocal(2012, 12, 1));
    // 12 * 13 + 5 = 161 months from January 2000 is 13 years and 5 months, so the date lands on
    // May 2013.
    EXPECT_EQ(FromLocal(2000, 12 * 13 + 5, 1), FromLocal(2013, 5, 1));
}

} // namespace
} // namespace kpx
