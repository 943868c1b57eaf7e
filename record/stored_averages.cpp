// Stored averages that a save of unedited readings writes back.
#include "record/stored_averages.h"

#include <cstddef>
#include <cstring>

#include "record/one_grade_data.h"

namespace kpx {

namespace {

// Everything the average is made from, and where the reading stands.
bool SameButAverage(const READING_REC& a, const READING_REC& b) {
    return std::memcmp(&a, &b, offsetof(READING_REC, average)) == 0;
}

// Bit for bit, so that a stored NaN or negative zero counts as what it is.
bool SameAverage(const READING_REC& a, const READING_REC& b) {
    return std::memcmp(&a.average, &b.average, sizeof a.average) == 0;
}

} // namespace

void StoredAverages::Keep(const CTestData& stored, const CTestData& recomputed,
                          const PROJECT_INFO& project) {
    m_kept.clear();
    std::memcpy(m_channelUse, project.channelUse, sizeof m_channelUse);
    std::memcpy(m_averaged, project.averaged, sizeof m_averaged);
    for (int g = 0; g < stored.GetGradeCount(); ++g) {
        const COneGradeData& grade = *stored.GetGrade(g);
        const COneGradeData* other = recomputed.GetGrade(g);
        for (int r = 0; r < grade.GetSize(); ++r) {
            if (!other || r >= other->GetSize() || !SameAverage(grade[r], (*other)[r]))
                m_kept.push_back({g, r, grade[r]});
        }
    }
}

bool StoredAverages::SameChannels(const PROJECT_INFO& project) const {
    return std::memcmp(m_channelUse, project.channelUse, sizeof m_channelUse) == 0 &&
           std::memcmp(m_averaged, project.averaged, sizeof m_averaged) == 0;
}

void StoredAverages::PutBack(CTestData& data, const PROJECT_INFO& project) const {
    if (m_kept.empty() || !SameChannels(project))
        return;
    for (const Kept& kept : m_kept) {
        COneGradeData* grade = data.GetGrade(kept.grade);
        if (!grade || kept.reading >= grade->GetSize())
            continue;
        READING_REC& reading = (*grade)[kept.reading];
        if (SameButAverage(reading, kept.asRead))
            reading.average = kept.asRead.average;
    }
}

} // namespace kpx
