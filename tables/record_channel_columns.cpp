/*
 * Builds the channel columns shared by the record tables from one ascending list of the
 * instrument's channel indexes in use. Header text, the grid-column lookup and the print test all
 * index into that same list, so a column's header, cell and printed value always refer to the same
 * channel.
 */
#include "tables/record_channel_columns.h"

#include <algorithm>
#include <cstdio>

namespace kpx {

std::vector<int> ChannelsInUse(const INSTRUMENT_INFO& info) {
    std::vector<int> channels;
    for (int c = 0; c < kChannelCount; ++c) {
        if (info.channelUse[c] != kChannelUnused) {
            channels.push_back(c);
        }
    }
    return channels;
}

std::string RecordChannelHeader(std::span<const int> inUse, int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= inUse.size()) {
        return std::string();
    }
    char buf[64];
    // Channels are shown counted from 1, so list entry 0 prints as channel 1.
    std::snprintf(buf, sizeof buf, "位移\n通道\n%d(mm)", inUse[static_cast<std::size_t>(k)] + 1);
    return buf;
}

std::string_view RecordAverageHeader(const PROJECT_INFO& p) {
    return p.testDirection == 2 ? "平均\n上拔\n(mm)" : "平均\n沉降\n(mm)";
}

int GridChannelOffset(std::span<const int> inUse, int columns, int channel) {
    const auto at = std::find(inUse.begin(), inUse.end(), channel);
    const int offset = static_cast<int>(at - inUse.begin());
    // The offset is the channel's place in the list, and it counts only if the grid set up that
    // many columns. Example: with inUse {0, 2, 5} and 2 columns, channel 2 gives 1, while channel
    // 5 (place 2) and channel 3 (absent) both give -1.
    return at != inUse.end() && offset < columns ? offset : -1;
}

bool PrintsGridChannel(const INSTRUMENT_INFO& info, int channel, int offset) {
    return channel >= 0 && channel < kChannelCount &&
           info.channelUse[channel] == kChannelTestPile && offset >= 0;
}

} // namespace kpx
