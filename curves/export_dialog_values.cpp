// The export dialog's spin arithmetic.
#include "curves/export_dialog_values.h"

#include <algorithm>

namespace kpx {

int ExportSpinPosition(unsigned ratio) {
    // Ratios above the maximum count as the maximum, so 1500 gives 100. Integer division drops the
    // units digit, so 155 gives 15.
    return static_cast<int>(std::min(ratio, kExportRatioMax) / 10);
}

unsigned ExportRatioAfterSpin(unsigned ratio, int delta) {
    // The sum is taken in long long so that no delta can overflow before the clamp. For example,
    // 155 with +1 gives 160, and 150 with −50 clamps to position 1 and gives 10.
    const long long position =
        std::clamp<long long>(static_cast<long long>(ExportSpinPosition(ratio)) + delta, 1, 100);
    return static_cast<unsigned>(position * 10);
}

} // namespace kpx
