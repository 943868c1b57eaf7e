// Throughput of building grades from raw records and recomputing their averages and times.
#include "record/tarn_doc.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace kpx {
namespace {

constexpr int kRecordCount = 10000;
constexpr int kAveragedChannels = 4;

// kRecordCount instrument records in runs of perGrade records per grade id; the last third of
// the grades unload. Displacements creep within a grade and step between grades.
std::vector<RAW_RECORD> MakeRecords(int perGrade) {
    std::vector<RAW_RECORD> records(kRecordCount);
    const int grades = (kRecordCount + perGrade - 1) / perGrade;
    const int loadingGrades = grades - grades / 3;
    for (int i = 0; i < kRecordCount; ++i) {
        RAW_RECORD& r = records[static_cast<std::size_t>(i)];
        const int grade = i / perGrade;
        const bool loading = grade < loadingGrades;
        r.time = 1400000000 + 60LL * i;
        r.gradeId = grade + 1;
        r.readingIndex = i % perGrade;
        r.loading = loading ? 1 : 0;
        r.targetLoad = loading ? 100 * grade : 100 * (2 * loadingGrades - grade);
        r.load1 = r.load2 = r.targetLoad;
        for (int c = 0; c < kChannelCount; ++c)
            r.displacement[c] = 0.37 * grade + 0.0013 * r.readingIndex + 0.011 * c;
    }
    return records;
}

void BM_BuildAndRecompute(benchmark::State& state) {
    const std::vector<RAW_RECORD> records = MakeRecords(static_cast<int>(state.range(0)));
    CTarnDoc doc;
    for (int c = 0; c < kAveragedChannels; ++c) {
        doc.m_TestHeader.channelEnabled[c] = 1;
        doc.m_TestHeader.channelUse[c] = 1;
        doc.m_TestHeader.averaged[c] = 1;
        doc.GetProjectInfo().channelUse[c] = kChannelTestPile;
        doc.GetProjectInfo().averaged[c] = 1;
    }
    for (auto _ : state) {
        doc.GetTestData().DeleteAllGrades();
        doc.BuildGradesFromRaw(records, doc.GetTestData());
        doc.RecalcAverages();
        doc.RecalcReadingTimes();
        benchmark::DoNotOptimize(doc.GetTestData().GetGradeCount());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}

// ~20 grades of 500 records, and the short runs of an instrument that reads every few minutes.
BENCHMARK(BM_BuildAndRecompute)->Arg(500)->Arg(12)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kpx
