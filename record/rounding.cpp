// The displacement rounding rule: to 0.01 mm half away from zero, in extended precision.
#include "record/rounding.h"

#include <cmath>
#include <limits>

namespace kpx {

double RoundDisplacement(long double v) {
    // The addend is the double constant 0.005 widened, as the rule has always been computed.
    const long double half = static_cast<long double>(0.005);
    const long double scaled = (v < 0 ? v - half : v + half) * 100.0L;
    const double rounded = static_cast<double>(std::trunc(scaled)) / 100.0;
    // A small negative mean truncates to -0, which would print as "-0.00".
    return rounded == 0.0 ? 0.0 : rounded;
}

double RoundedMean(const double* values, const bool* selected, int count) {
    return RoundedMeanOfEach([&](auto&& f) {
        for (int i = 0; i < count; ++i)
            if (selected[i])
                f(values[i]);
    });
}

double RoundedMeanOf(const double* values, const int* channels, int n) {
    return RoundedMeanOfEach([&](auto&& f) {
        for (int i = 0; i < n; ++i)
            f(values[channels[i]]);
    });
}

int TruncateLoad(double v) {
    const double r = v + 0.5;
    if (std::isnan(r))
        return 0;
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

} // namespace kpx
