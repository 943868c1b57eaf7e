// The displacement rounding rule, including exact halves that plain doubles get wrong.
#include "record/rounding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kpx {
namespace {

TEST(Rounding, HalfAwayFromZeroInExtendedPrecision) {
    struct Case {
        long double in;
        double out;
    } cases[] = {
        {1.125L, 1.13}, {-1.125L, -1.13},  {2.675, 2.67}, // 2.675 is stored below the half
        {0.004, 0.0},   {0.005, 0.01},     {-0.005, -0.01}, {1.9995L, 2.0},
        {-0.0049, 0.0}, {123.454, 123.45}, {0.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDisplacement(c.in), c.out) << static_cast<double>(c.in);
}

TEST(Rounding, NoResultIsNegativeZero) {
    // Everything that truncates to zero, from either side, gives +0 (a cell would show
    // " -0.00" otherwise).
    for (const long double v : {-0.0L, 0.0L, -0.004L, -0.0049999L, -1e-300L, -0.001L, 0.004L}) {
        const double r = RoundDisplacement(v);
        EXPECT_EQ(r, 0.0) << static_cast<double>(v);
        EXPECT_FALSE(std::signbit(r)) << static_cast<double>(v);
    }
    EXPECT_TRUE(std::signbit(RoundDisplacement(-0.005L)));
    const double tiny[2] = {-0.002, -0.004};
    const bool both[2] = {true, true};
    EXPECT_FALSE(std::signbit(RoundedMean(tiny, both, 2)));
}

TEST(Rounding, MeanOfSelectedChannels) {
    const double values[4] = {1.0, 1.25, 99.0, -7.0};
    const bool selected[4] = {true, true, false, false};
    EXPECT_DOUBLE_EQ(RoundedMean(values, selected, 4), 1.13);
    const double negative[2] = {-1.0, -1.25};
    const bool both[2] = {true, true};
    EXPECT_DOUBLE_EQ(RoundedMean(negative, both, 2), -1.13);
    const bool none[4] = {};
    EXPECT_EQ(RoundedMean(values, none, 4), 0.0);
}

TEST(Rounding, TruncateLoadAddsHalfAndSaturates) {
    EXPECT_EQ(TruncateLoad(499.5), 500);
    EXPECT_EQ(TruncateLoad(499.4), 499);
    EXPECT_EQ(TruncateLoad(-2.7), -2); // -2.2 truncated toward zero
    EXPECT_EQ(TruncateLoad(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncateLoad(-1e30), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncateLoad(std::nan("")), 0);
}

} // namespace
} // namespace kpx
