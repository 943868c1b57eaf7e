// Integer scaling for printing grids.
#include "grid/grid_print_scale.h"

#include <algorithm>
#include <climits>

namespace kpx {

int ScaleToPaper(int value, int numerator, int denominator) {
    if (denominator <= 0) {
        return 0;
    }
    // The 64-bit product cannot overflow for int inputs, and the result is clamped back to int.
    // For example, 100000 * 100000 / 1 gives INT_MAX.
    const long long scaled = static_cast<long long>(value) * numerator / denominator;
    return static_cast<int>(std::clamp<long long>(scaled, INT_MIN, INT_MAX));
}

int CountThatFits(int extent, int size) {
    if (size <= 0) {
        return 0;
    }
    return extent / size;
}

int PagesFor(int count, int perPage) {
    if (perPage <= 0 || count <= 0) {
        return 0;
    }
    // Rounds up, so 10 rows at 3 per page give 4 pages. long long keeps count + perPage - 1 from
    // overflowing.
    return static_cast<int>((static_cast<long long>(count) + perPage - 1) / perPage);
}

} // namespace kpx
