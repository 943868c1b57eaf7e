// Grades built from the instrument's raw records, the restore from them, and unloading grades.
#include "record/tarn_doc.h"

#include <algorithm>
#include <memory>

#include "record/grade_builder.h"
#include "record/update_hint.h"

namespace kpx {

void CTarnDoc::BuildGradesFromRaw(std::span<const RAW_RECORD> records, CTestData& target) const {
    kpx::BuildGradesFromRaw(records, m_TestHeader, target);
}

void CTarnDoc::RebuildFromRaw() {
    const std::size_t declared =
        m_InstrumentInfo.rawCount > 0 ? static_cast<std::size_t>(m_InstrumentInfo.rawCount) : 0;
    const std::size_t count = std::min(declared, m_RawRecords.size());

    GradeBuilder builder(m_TestData);
    bool unloadingSeen = false;
    for (std::size_t i = 0; i < count; ++i) {
        const RAW_RECORD& record = m_RawRecords[i];
        const bool hasNext = i + 1 < count;
        if (!unloadingSeen && record.loading == 0) {
            // The first unloading record only marks where unloading begins; the next record's
            // target load follows, for grade 0 too when unloading starts at the first record.
            // When the grade id changed just before it, that grade is already closed and must
            // not be counted twice.
            unloadingSeen = true;
            builder.Close();
            if (hasNext)
                builder.SetLoad(m_RawRecords[i + 1].targetLoad);
            continue;
        }
        builder.Add(record, 0.0);
        if (hasNext && record.gradeId != m_RawRecords[i + 1].gradeId) {
            builder.Close();
            builder.SetLoad(m_RawRecords[i + 1].targetLoad);
        }
    }
    builder.Close();

    const int typeCode = m_InstrumentInfo.testTypeCode;
    m_ProjectInfo.foundation = typeCode == 1 || typeCode == 2 ? 1 : 0;
    for (int c = 0; c < kChannelCount; ++c) {
        m_ProjectInfo.channelUse[c] = m_InstrumentInfo.channelUse[c];
        m_ProjectInfo.averaged[c] = m_InstrumentInfo.channelUse[c] == kChannelTestPile ? 1 : 0;
    }
    std::copy_n(m_InstrumentInfo.loadIntervals, 12, m_ProjectInfo.loadIntervals);
    std::copy_n(m_InstrumentInfo.unloadIntervals, 12, m_ProjectInfo.unloadIntervals);
    m_ProjectInfo.testDate = m_InstrumentInfo.testDate;

    RecalcReadingTimes();
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, kHintDataChanged, nullptr);
}

void CTarnDoc::AppendUnloadingGrades() {
    const int loadGrades = m_TestData.GetLoadGradeCount();
    const double settlement = m_TestData.GetGradeSettlement(loadGrades - 1);
    for (int b = loadGrades - 3; b >= -1; b -= 2) {
        READING_REC first{};
        m_TestData.GetReading(first, std::max(b, 0), 0);

        READING_REC reading{};
        // Numbered by position, which equals the loading-grade count plus the grades already
        // appended whenever every grade is a loading grade.
        reading.grade = m_TestData.GetGradeCount();
        reading.loading = 0;
        reading.load = first.load;
        reading.minutes = first.minutes;
        std::fill_n(reading.displacement, kChannelCount, settlement);
        reading.average = settlement;

        auto grade = std::make_unique<COneGradeData>();
        grade->Add(reading);
        grade->Add(reading);
        m_TestData.AddTail(std::move(grade));
    }
}

} // namespace kpx
