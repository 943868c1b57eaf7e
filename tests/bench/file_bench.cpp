// Reading an instrument test file of 10,000 raw records into the document.
#include "record/file_writer.h"
#include "record/tarn_doc.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace kpx {
namespace {

constexpr int kRecordCount = 10000;

std::vector<std::uint8_t> MakeTestFile() {
    TEST_HEADER header{};
    InitTestHeader(header);
    header.settingsSize = 68;
    std::vector<RAW_RECORD> raw(kRecordCount);
    std::vector<RECORD_SETTINGS> settings(kRecordCount);
    std::vector<RAW_RECORD> mods;
    for (int c = 0; c < 4; ++c) {
        header.channelEnabled[c] = 1;
        header.channelUse[c] = 1;
        header.averaged[c] = 1;
    }
    for (int i = 0; i < kRecordCount; ++i) {
        RAW_RECORD& r = raw[static_cast<std::size_t>(i)];
        r.time = 1400000000 + 60LL * i;
        r.gradeId = i / 12 + 1;
        r.readingIndex = i % 12;
        r.loading = 1;
        r.targetLoad = 100 * (i / 12);
        // Every 100th record was modified on the instrument.
        if (i % 100 == 50) {
            r.kind = kRawModified;
            mods.insert(mods.end(), 3, r);
        }
        for (int c = 0; c < kChannelCount; ++c)
            r.displacement[c] = 0.37 * (i / 12) + 0.0013 * (i % 12) + 0.011 * c;
    }
    return BuildTestFile(header, {raw, mods, settings});
}

void BM_ReadTestFile(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = MakeTestFile();
    CTarnDoc doc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.ReadDataFile(bytes));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_ReadTestFile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kpx
