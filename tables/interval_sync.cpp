// The header's copy of the reading intervals.
#include "tables/interval_sync.h"

#include <algorithm>

#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {

namespace {

// Clamps each of the 12 project intervals into 0..kMaxStoredInterval, writes the clamped value
// back to both records, and reports whether none had to change. The loop does not stop at the
// first change, so every slot is stored. Example: -5 is stored as 0 and the result is false.
bool Store(std::int32_t (&project)[12], std::uint16_t (&header)[12]) {
    bool held = true;
    for (int i = 0; i < 12; ++i) {
        const std::int32_t v = std::clamp<std::int32_t>(project[i], 0, kMaxStoredInterval);
        held = held && v == project[i];
        project[i] = v;
        header[i] = static_cast<std::uint16_t>(v);
    }
    return held;
}

} // namespace

bool StoreIntervalsInHeader(CTarnDoc& doc) {
    PROJECT_INFO& project = doc.GetProjectInfo();
    // Both arrays are stored before their results are combined, so a clamp in the loading
    // intervals never skips the unloading ones.
    const bool loading = Store(project.loadIntervals, doc.m_TestHeader.loadIntervals);
    const bool unloading = Store(project.unloadIntervals, doc.m_TestHeader.unloadIntervals);
    return loading && unloading;
}

bool ChangeIntervals(CTarnDoc& doc, const std::function<bool()>& change) {
    doc.UpdateAllViews(nullptr, kHintCommitForms, nullptr);
    if (!change())
        return false;
    StoreIntervalsInHeader(doc);
    doc.UpdateAllViews(nullptr, kHintReloadSettings, nullptr);
    return true;
}

} // namespace kpx
