// The displacement rounding rule: to 0.01 mm half away from zero, in extended precision.
#pragma once

#include <limits>

namespace kpx {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "the rounding rule needs an extended-precision long double");

// v is the exact sum, mean or product as computed in extended precision. Never gives -0.
double RoundDisplacement(long double v);

// The rounded mean of values[i] for the channels whose selected[i] is true; 0 when none is.
double RoundedMean(const double* values, const bool* selected, int count);

// Integer part of v + 0.5, for loads converted between kN and kPa; saturates instead of
// overflowing, and gives 0 for NaN.
int TruncateLoad(double v);

} // namespace kpx
