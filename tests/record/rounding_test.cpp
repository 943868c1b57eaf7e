// The displacement rounding rule, including exact halves that plain doubles get wrong.
#include "record/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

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

// The mean as the rule defines it: the extended-precision sum over the count, rounded.
double ReferenceMean(const std::vector<double>& values) {
    long double sum = 0.0L;
    for (const double v : values)
        sum += v;
    return values.empty() ? 0.0 : RoundDisplacement(sum / static_cast<long double>(values.size()));
}

// Same bits, or both NaN.
bool SameResult(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Rounding, MeanMatchesTheExtendedRuleBitForBit) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> cases = {
        // Exact halves at every channel count, either sign, and a hair either side of them.
        {1.0, 1.25},
        {-1.0, -1.25},
        {1.00, 1.01},
        {-1.00, -1.01},
        {0.01, 0.02, 0.03, 0.04},
        {2.675, 2.675},
        {1.9995},
        {0.005},
        {-0.005},
        {std::nextafter(0.005, 0.0)},
        {std::nextafter(-0.005, 0.0)},
        {0.0049999999999999, 0.005},
        {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6},
        // Cancellation, huge and non-finite values.
        {1e300, -1e300, 0.015},
        {1e17, 1.0, -1e17},
        {9e15, 9e15},
        {1e308, 1e308},
        {inf, 1.0},
        {-inf, inf},
        {std::nan(""), 1.0},
        {-0.0, -0.0},
        {-0.002, -0.004},
        {},
    };
    // Instrument-like readings at 0.01, 0.001 and full resolution over 1 to 16 channels.
    std::mt19937_64 random(20131016);
    for (const double step : {0.01, 0.001, 0.0}) {
        std::uniform_real_distribution<double> wide(-80.0, 80.0);
        std::uniform_int_distribution<int> channels(1, 16);
        for (int i = 0; i < 20000; ++i) {
            std::vector<double> v(static_cast<std::size_t>(channels(random)));
            for (double& x : v)
                x = step > 0 ? std::round(wide(random) / step) * step : wide(random);
            cases.push_back(std::move(v));
        }
    }
    bool selected[16];
    std::fill(std::begin(selected), std::end(selected), true);
    int indices[16];
    for (int c = 0; c < 16; ++c)
        indices[c] = c;
    for (const auto& v : cases) {
        const double want = ReferenceMean(v);
        const int n = static_cast<int>(v.size());
        const double* data = v.data();
        ASSERT_TRUE(SameResult(RoundedMean(data, selected, n), want))
            << ::testing::PrintToString(v);
        ASSERT_TRUE(SameResult(RoundedMeanOf(data, indices, n), want))
            << ::testing::PrintToString(v);
    }
    // Channels chosen out of order and with gaps take the values in the listed order.
    const double values[5] = {0.1, 99.0, 0.2, -50.0, 0.7};
    const int chosen[3] = {4, 0, 2};
    const bool mask[5] = {true, false, true, false, true};
    EXPECT_TRUE(SameResult(RoundedMeanOf(values, chosen, 3), ReferenceMean({0.7, 0.1, 0.2})));
    EXPECT_TRUE(SameResult(RoundedMean(values, mask, 5), ReferenceMean({0.1, 0.2, 0.7})));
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
