// The channel-setup rows.
#include "curves/channel_setup_values.h"

#include <algorithm>
#include <cstring>

#include "platform/data_exchange.h"
#include "platform/gbk_text.h"

namespace kpx {

std::array<ChannelSetupRow, kChannelSetupRows> ChannelRowsOf(const PROJECT_INFO& info) {
    std::array<ChannelSetupRow, kChannelSetupRows> rows;
    for (int k = 0; k < kChannelSetupRows; ++k) {
        const int use = info.channelUse[k];
        // A stored use outside 0..2 is shown as unused rather than handed to the dialog as it is.
        rows[k].use = use >= kChannelUnused && use <= kChannelAnchorPile ? use : kChannelUnused;
        const char* field = info.anchorPileNo[k];
        rows[k].anchor =
            GbkToUtf8(std::string_view(field, strnlen(field, sizeof info.anchorPileNo[k])));
    }
    return rows;
}

void ApplyChannelRows(PROJECT_INFO& info,
                      const std::array<ChannelSetupRow, kChannelSetupRows>& rows) {
    for (int k = 0; k < kChannelSetupRows; ++k) {
        info.channelUse[k] = rows[k].use;
        // The text is cut in whole GBK characters before conversion; min bounds the copy again,
        // and the earlier memset leaves no old bytes behind a shorter number.
        const std::string gbk = Utf8ToGbk(CutToGbkBytes(rows[k].anchor, kAnchorNumberBytes));
        char* field = info.anchorPileNo[k];
        std::memset(field, 0, sizeof info.anchorPileNo[k]);
        std::memcpy(field, gbk.data(), std::min(gbk.size(), kAnchorNumberBytes));
        // Only an unused channel loses its averaging flag; channels with any other use keep
        // theirs.
        if (rows[k].use == kChannelUnused)
            info.averaged[k] = 0;
    }
}

} // namespace kpx
