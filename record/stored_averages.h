// The averages an analysis file holds where the averaging rule gives another: a file from
// another program, or one saved while the channel use it was averaged by was stale.
#pragma once

#include <cstdint>
#include <vector>

#include "record/project_info.h"
#include "record/reading_rec.h"
#include "record/test_data.h"

namespace kpx {

// The tables recompute every average as they fill, so a save would rewrite such averages even
// when nothing was edited. A reading still as it was read, averaged over the same channels,
// gets its stored average back when it is written: an untouched save keeps the file's bytes.
class StoredAverages {
public:
    // stored: the readings as read; recomputed: the same readings after the averaging rule,
    // under project, the project block read with them.
    void Keep(const CTestData& stored, const CTestData& recomputed, const PROJECT_INFO& project);
    void Clear() { m_kept.clear(); }
    bool Empty() const { return m_kept.empty(); }
    // Puts the stored average into each kept reading of data that is still as it was read,
    // while project averages the channels it averaged at the read.
    void PutBack(CTestData& data, const PROJECT_INFO& project) const;

private:
    struct Kept {
        int grade;
        int reading;
        READING_REC asRead;
    };
    bool SameChannels(const PROJECT_INFO& project) const;

    std::vector<Kept> m_kept;
    std::int32_t m_channelUse[kChannelCount] = {};
    std::int32_t m_averaged[kChannelCount] = {};
};

} // namespace kpx
