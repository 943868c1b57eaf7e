// The arithmetic of the two progress bars.
#pragma once

#include <cstdint>
#include <optional>

namespace kpx::freshet {

// The total bar's value before each file: the same for every file of the list.
inline int TotalBarBase(int declaredCount) {
    return 90 / (declaredCount + 1);
}

// The file bar in percent; none when the length is unknown (a busy bar then). Counts are 64-bit,
// and a count beyond the length shows 100.
std::optional<int> FilePercent(std::int64_t received, std::optional<std::int64_t> length);

// The total bar while a file arrives.
inline int TotalBarValue(int base, std::optional<int> filePercent) {
    return base + filePercent.value_or(0) / 10;
}

// The version check's animation of the file bar: 3, 23, 43, 63, 83, 3, ...
inline int NextAnimationPosition(int position) {
    return (position + 20) % 100;
}

} // namespace kpx::freshet
