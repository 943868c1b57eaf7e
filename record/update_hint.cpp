// The one decoder of update hints.
#include "record/update_hint.h"

namespace kpx {

// Each half keeps only its low 16 bits before the shift. So grade 3 at reading 7 packs to 0x30007
// (196615), and a reading of -1 becomes 0xFFFF, the same value as kWholeGrade.
std::intptr_t PackItemHint(int grade, int reading) {
    const auto g = static_cast<std::uint32_t>(grade) & 0xFFFFu;
    const auto r = static_cast<std::uint32_t>(reading) & 0xFFFFu;
    return static_cast<std::intptr_t>((g << 16) | r);
}

UpdateHint DecodeUpdateHint(std::intptr_t hint, const void* object, const CTestData* testData) {
    UpdateHint decoded;
    // The data counts only when a non-null object is that very pointer, so a null object never
    // counts, even against a null testData.
    const bool withData = object != nullptr && object == testData;
    if (!withData) {
        // The plain values are matched only when no data came. Any other value leaves the switch
        // and is decoded as an item.
        switch (hint) {
        case kHintDataChanged:
            decoded.kind = HintKind::DataChanged;
            return decoded;
        case kHintCommitForms:
            decoded.kind = HintKind::CommitForms;
            return decoded;
        case kHintChannelsSwitched:
            decoded.kind = HintKind::ChannelsSwitched;
            return decoded;
        case kHintReloadSettings:
            decoded.kind = HintKind::ReloadSettings;
            return decoded;
        case kHintDisableViews:
            decoded.kind = HintKind::DisableViews;
            return decoded;
        case kHintEnableViews:
            decoded.kind = HintKind::EnableViews;
            return decoded;
        case kHintReloadForms:
            decoded.kind = HintKind::ReloadForms;
            return decoded;
        default:
            break;
        }
    }
    const auto bits = static_cast<std::uint64_t>(hint);
    decoded.kind = HintKind::Item;
    // Only bits 16 to 31 become the grade, so 0x3FFFF decodes to grade 3 at reading 0xFFFF, for
    // which IsWholeGrade holds.
    decoded.grade = static_cast<int>((bits >> 16) & 0xFFFFu);
    decoded.reading = static_cast<int>(bits & 0xFFFFu);
    decoded.withData = withData;
    return decoded;
}

} // namespace kpx
