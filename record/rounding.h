// The displacement rounding rule: to 0.01 mm half away from zero, in extended precision.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace kpx {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "the rounding rule needs an extended-precision long double");

// v is the exact sum, mean or product as computed in extended precision. Never gives -0.
double RoundDisplacement(long double v);

// The rounded mean of values[i] for the channels whose selected[i] is true; 0 when none is.
// The same result as RoundDisplacement of the extended-precision sum over the count.
double RoundedMean(const double* values, const bool* selected, int count);

// The same for the n channels listed in channels (in that order), for callers that take the
// mean of many records over one choice of channels.
double RoundedMeanOf(const double* values, const int* channels, int n);

// 1 / n for the usual channel counts, without a division per mean.
inline constexpr double kMeanInverse[17] = {
    0.0,     1.0,      1.0 / 2,  1.0 / 3,  1.0 / 4,  1.0 / 5,  1.0 / 6,  1.0 / 7, 1.0 / 8,
    1.0 / 9, 1.0 / 10, 1.0 / 11, 1.0 / 12, 1.0 / 13, 1.0 / 14, 1.0 / 15, 1.0 / 16};

// The rule's mean of the values that each(f) passes to f, in their order; inline for loops
// over many records. Extended precision is slow (a division and a rounding-mode switch per
// mean), so the mean is first taken in doubles with a bound on how far that can lie from the
// extended result: when no integer is within the bound of the scaled value, both truncate to
// the same integer. Exact halves, huge and non-finite values take the extended route.
template <typename Each> double RoundedMeanOfEach(Each each) {
    double sum = 0.0;
    double magnitude = 0.0;
    int n = 0;
    each([&](double v) {
        sum += v;
        magnitude += std::fabs(v);
        ++n;
    });
    if (n == 0)
        return 0.0;
    const double inverse = n < 17 ? kMeanInverse[n] : 1.0 / n;
    const double mean = sum * inverse;
    const double scaled = (mean < 0 ? mean - 0.005 : mean + 0.005) * 100.0;
    // Both routes err by less than (n + 3) units in the last place of a double of the scaled
    // mean of the magnitudes; the margin takes four times that.
    const double margin = (magnitude * inverse + 0.005) * 100.0 * (n + 4) * 0x1p-51;
    if (std::fabs(scaled) < 0x1p52) {
        const auto k = static_cast<std::int64_t>(scaled);
        const double frac = std::fabs(scaled - static_cast<double>(k));
        if (frac > margin && 1.0 - frac > margin)
            return k == 0 ? 0.0 : static_cast<double>(k) / 100.0;
    }
    long double exact = 0.0L;
    each([&](double v) { exact += v; });
    return RoundDisplacement(exact / n);
}

// Integer part of v + 0.5, for loads converted between kN and kPa; saturates instead of
// overflowing, and gives 0 for NaN.
int TruncateLoad(double v);

} // namespace kpx
