// Integer scaling for printed grids, with the zero sizes that must not divide.
#include <gtest/gtest.h>

#include "grid/grid_print_scale.h"

namespace kpx {
namespace {

TEST(GridPrintScale, ScalesAndRefusesZeroDenominators) {
    struct Case {
        int value;
        int numerator;
        int denominator;
        int expected;
    };
    const Case cases[] = {
        {77, 1700, 400, 327}, // a screen width to paper, truncated
        {-5, 3, 2, -7},       // toward zero
        {100, 1700, 0, 0},    // a print width of zero
        {100, 1700, -3, 0},   {2000000000, 2000, 1, 2147483647}, // clamped, no overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleToPaper(c.value, c.numerator, c.denominator), c.expected)
            << c.value << "*" << c.numerator << "/" << c.denominator;
    }
}

TEST(GridPrintScale, RowsAndPagesWithZeroRowHeight) {
    EXPECT_EQ(CountThatFits(2190, 60), 36);
    EXPECT_EQ(CountThatFits(2190, 0), 0);
    EXPECT_EQ(CountThatFits(2190, -60), 0);
    EXPECT_EQ(PagesFor(100, 36), 3);
    EXPECT_EQ(PagesFor(72, 36), 2);
    EXPECT_EQ(PagesFor(100, 0), 0);
    EXPECT_EQ(PagesFor(0, 36), 0);
}

} // namespace
} // namespace kpx
