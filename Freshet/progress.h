// The arithmetic of the two progress bars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kpx::freshet {

// The file bar in percent; none when the length is unknown (a busy bar then). Counts are 64-bit,
// and a count beyond the length shows 100.
std::optional<int> FilePercent(std::int64_t received, std::optional<std::int64_t> length);

// The total bar while file index of count arrives: each file a like share of 1 .. 99, which its
// bytes fill as they come (none while its length is unknown); 100 is left for the end.
int TotalBarValue(std::size_t index, std::size_t count, std::optional<int> filePercent);

// The version check's animation of the file bar: 3, 23, 43, 63, 83, 3, ...
inline int NextAnimationPosition(int position) {
    return (position + 20) % 100;
}

} // namespace kpx::freshet
