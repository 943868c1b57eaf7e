// Progress percentages.
#include "Freshet/progress.h"

#include <algorithm>

namespace kpx::freshet {

std::optional<int> FilePercent(std::int64_t received, std::optional<std::int64_t> length) {
    // An unknown or negative length gives no percentage; a received count that reaches the length,
    // a zero length included, gives 100.
    if (!length || *length < 0)
        return std::nullopt;
    if (received >= *length)
        return 100;
    if (received <= 0)
        return 0;
    // received < length, so received * 100 stays within 64 bits for any length below 2^56.
    if (*length < (std::int64_t(1) << 56))
        return static_cast<int>(received * 100 / *length);
    // For lengths of 2^56 and above, dividing the length by 100 first avoids the large product;
    // the result is capped at 99 because the file is not yet complete.
    return static_cast<int>(std::min<std::int64_t>(99, received / (*length / 100)));
}

int TotalBarValue(std::size_t index, std::size_t count, std::optional<int> filePercent) {
    if (count == 0)
        return 1;
    const std::int64_t done = static_cast<std::int64_t>(std::min(index, count)) * 100 +
                              std::clamp(filePercent.value_or(0), 0, 100);
    // Finished files plus the current file's share are mapped onto 1..99: file 2 of 4 (index 1) at
    // 50% gives done 150, and 1 + 98*150/400 = 37.
    return 1 + static_cast<int>(98 * done / (static_cast<std::int64_t>(count) * 100));
}

} // namespace kpx::freshet
