// The channel-setup dialog without its window: its twelve rows and what OK writes.
#pragma once

#include <array>
#include <string>

#include "record/project_info.h"

namespace kpx {

inline constexpr int kChannelSetupRows = 12;
// An anchor-pile number holds at most this many GBK bytes in its 16-byte field.
inline constexpr std::size_t kAnchorNumberBytes = 15;

struct ChannelSetupRow {
    int use = kChannelUnused; // 0 not used, 1 settlement, 2 uplift (anchor pile)
    std::string anchor;       // UTF-8
};

// The rows of channels 1 to 12 from the working copy; a use outside 0..2 shows as unused.
std::array<ChannelSetupRow, kChannelSetupRows> ChannelRowsOf(const PROJECT_INFO& info);
// An anchor-pile number is editable exactly for use 2.
inline bool AnchorEditable(int use) {
    return use == kChannelAnchorPile;
}
// OK: each row's use and anchor number (cut to 15 GBK bytes) into the copy; an unused
// channel loses its averaging flag. Channels 13 to 16 stay as they are.
void ApplyChannelRows(PROJECT_INFO& info,
                      const std::array<ChannelSetupRow, kChannelSetupRows>& rows);

} // namespace kpx
