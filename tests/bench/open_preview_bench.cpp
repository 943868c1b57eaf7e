// The open dialog's preview of an instrument test file of 10,000 and 100,000 raw records (the
// long tests of make_long_test), warm, with the bytes it reads; beside the readers parsing
// the whole file, as the preview once did, and the document opening it.
#include "record/file_preview.h"
#include "record/loaded_test.h"
#include "record/tarn_doc.h"
#include "tests/bench/bench_pairs.h"
#include "tests/tables/record_files.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kpx {
namespace {

// The file is written in the constructor and removed in the destructor. Copying is deleted so one
// object owns each file and removes it once.
class LongTestOnDisk {
public:
    explicit LongTestOnDisk(int records) {
        // The process id and record count in the name keep the two sizes, and concurrent runs,
        // apart.
        m_path = (std::filesystem::temp_directory_path() /
                  ("kpx-open-preview-bench-" + std::to_string(::getpid()) + "-" +
                   std::to_string(records) + ".RWB"))
                     .string();
        // readingsPerGrade = records / 20: 10,000 records give 500 readings per grade and 100,000
        // give 5,000.
        const auto bytes = test::RecordTestFile({.loadingGrades = 15,
                                                 .unloadingGrades = 4,
                                                 .readingsPerGrade = records / 20,
                                                 .modifiedEvery = 100,
                                                 .channels = 4,
                                                 .settling = true});
        test::WriteFileBytes(m_path, bytes);
        m_size = bytes.size();
    }
    ~LongTestOnDisk() { std::filesystem::remove(m_path); }
    LongTestOnDisk(const LongTestOnDisk&) = delete;
    LongTestOnDisk& operator=(const LongTestOnDisk&) = delete;

    const std::string& Path() const { return m_path; }
    std::size_t Size() const { return m_size; }

private:
    std::string m_path;
    std::size_t m_size = 0;
};

const LongTestOnDisk& FileOf(int records) {
    // Keyed by record count. Each file is written on first request and kept until exit, so every
    // benchmark with that argument reads the same file, already in the page cache.
    static std::map<int, std::unique_ptr<LongTestOnDisk>> files;
    auto& file = files[records];
    if (!file)
        file = std::make_unique<LongTestOnDisk>(records);
    return *file;
}

// The file, counting the bytes asked for.
class CountingFile : public PreviewSource {
public:
    explicit CountingFile(std::unique_ptr<PreviewSource> file) : m_file(std::move(file)) {}
    std::uint64_t Size() const override { return m_file->Size(); }
    std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) override {
        // The requested n is counted before reading, so a short read still counts at its requested
        // size.
        asked += n;
        return m_file->ReadAt(offset, dst, n);
    }
    std::uint64_t asked = 0;

private:
    std::unique_ptr<PreviewSource> m_file;
};

// The selection in the open dialog: the preview loads the path and builds its info lines.
void BM_PreviewTestFile(benchmark::State& state) {
    const LongTestOnDisk& file = FileOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PreviewState preview;
        // A fresh PreviewState each iteration, so nothing carries over from the previous load.
        preview.LoadPreview(file.Path());
        if (!preview.IsLoaded()) {
            state.SkipWithError("the test file did not preview");
            break;
        }
        // Building the info lines is timed along with the load, as the dialog does both on a
        // selection.
        benchmark::DoNotOptimize(BuildInfoPanel(preview).lines.size());
        benchmark::ClobberMemory();
    }
    // An extra untimed load through the counter measures the bytes read. The timed loads are not
    // counted.
    CountingFile counted(OpenPreviewFile(file.Path()));
    PreviewState preview;
    preview.LoadPreview(file.Path(), &counted);
    state.counters["read_KB"] = static_cast<double>(counted.asked) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(file.Size()) / (1024.0 * 1024.0);
}

// A peer: the whole file read and parsed by the readers, which is what the preview did before
// it read only what it shows.
void BM_ParseWholeFile(benchmark::State& state) {
    const LongTestOnDisk& file = FileOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(file.Path(), std::ios::binary);
        // The whole file is read into memory before parsing, so its full size is reported as
        // read_KB below.
        std::vector<std::uint8_t> bytes(file.Size());
        in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        LoadedTest test;
        // The header is initialised before ParseMrovaFile fills the test.
        InitTestHeader(test.header);
        if (!ParseMrovaFile(bytes, test).Usable()) {
            state.SkipWithError("the test file did not parse");
            break;
        }
        benchmark::DoNotOptimize(test.raw.back().time);
        benchmark::ClobberMemory();
    }
    state.counters["read_KB"] = static_cast<double>(file.Size()) / 1024.0;
}

// A peer: the document opening the file as File > Open does.
void BM_OpenTestFile(benchmark::State& state) {
    const LongTestOnDisk& file = FileOf(static_cast<int>(state.range(0)));
    // One document is reused, so each iteration opens the file over the previously opened one.
    CTarnDoc doc;
    for (auto _ : state) {
        if (!doc.OnOpenDocument(file.Path())) {
            state.SkipWithError("the test file did not open");
            break;
        }
        benchmark::DoNotOptimize(doc.GetTestData().GetGradeCount());
        benchmark::ClobberMemory();
    }
    state.counters["file_MB"] = static_cast<double>(file.Size()) / (1024.0 * 1024.0);
}

BENCHMARK(BM_PreviewTestFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseWholeFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTestFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

KPX_BENCH_PAIR("preview of a 10k-record test file beside parsing it whole",
               "BM_PreviewTestFile/10000", "BM_ParseWholeFile/10000");
KPX_BENCH_PAIR("preview of a 100k-record test file beside parsing it whole",
               "BM_PreviewTestFile/100000", "BM_ParseWholeFile/100000");
KPX_BENCH_PAIR("preview of a 10k-record test file beside opening it", "BM_PreviewTestFile/10000",
               "BM_OpenTestFile/10000");
KPX_BENCH_PAIR("preview of a 100k-record test file beside opening it", "BM_PreviewTestFile/100000",
               "BM_OpenTestFile/100000");
KPX_BENCH_PAIR("preview of a 100k-record test file beside a 10k one", "BM_PreviewTestFile/100000",
               "BM_PreviewTestFile/10000");
// The 100k preview's read_KB counter is given a figure of 16 KB.
KPX_BENCH_COUNTER_BUDGET("bytes the preview reads of a 100k-record test file",
                         "BM_PreviewTestFile/100000", "read_KB", 16, "KB");

} // namespace
} // namespace kpx
