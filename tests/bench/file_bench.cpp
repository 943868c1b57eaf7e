// Opening an instrument test file of 10,000 and 100,000 raw records from its path, the way the
// program opens it, beside fopen + fread of the same file into a buffer. The warm variants
// find the file in the page cache; the cold ones drop it before every iteration.
#include "record/file_writer.h"
#include "record/tarn_doc.h"
#include "tests/bench/bench_pairs.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kpx {
namespace {

std::vector<std::uint8_t> MakeTestFile(int recordCount) {
    TEST_HEADER header{};
    InitTestHeader(header);
    header.settingsSize = 68;
    std::vector<RAW_RECORD> raw(static_cast<std::size_t>(recordCount));
    std::vector<RECORD_SETTINGS> settings(static_cast<std::size_t>(recordCount));
    std::vector<RAW_RECORD> mods;
    for (int c = 0; c < 4; ++c) {
        header.channelEnabled[c] = 1;
        header.channelUse[c] = 1;
        header.averaged[c] = 1;
    }
    for (int i = 0; i < recordCount; ++i) {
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

// The test file of a size, written once to disk (and synced, so that its pages can be dropped)
// and removed when the program ends.
class TestFileOnDisk {
public:
    explicit TestFileOnDisk(int recordCount) {
        const std::vector<std::uint8_t> bytes = MakeTestFile(recordCount);
        m_path = (std::filesystem::temp_directory_path() / "kpx-file-bench-XXXXXX.RWB").string();
        const int fd = ::mkstemps(m_path.data(), 4);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
            ::fsync(fd) != 0) {
            std::perror("file_bench: writing the test file");
            std::exit(1);
        }
        ::close(fd);
        m_size = bytes.size();
    }
    ~TestFileOnDisk() { ::unlink(m_path.c_str()); }
    TestFileOnDisk(const TestFileOnDisk&) = delete;
    TestFileOnDisk& operator=(const TestFileOnDisk&) = delete;

    const std::string& Path() const { return m_path; }
    std::size_t Size() const { return m_size; }

    // The next read of the file comes from the disk.
    void DropFromCache() const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }

private:
    std::string m_path;
    std::size_t m_size = 0;
};

const TestFileOnDisk& FileOf(int recordCount) {
    static std::map<int, std::unique_ptr<TestFileOnDisk>> files;
    auto& file = files[recordCount];
    if (!file)
        file = std::make_unique<TestFileOnDisk>(recordCount);
    return *file;
}

void SetCounters(benchmark::State& state, const TestFileOnDisk& file) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.Size()));
}

// The document opens the path as File > Open does: the open-time check, then the read.
void OpenLoop(benchmark::State& state, bool cold) {
    const TestFileOnDisk& file = FileOf(static_cast<int>(state.range(0)));
    CTarnDoc doc;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            file.DropFromCache();
            state.ResumeTiming();
        }
        if (!doc.OnOpenDocument(file.Path())) {
            state.SkipWithError("the test file did not open");
            break;
        }
        benchmark::DoNotOptimize(doc.GetTestData().GetGradeCount());
        benchmark::ClobberMemory();
    }
    SetCounters(state, file);
}

// The peer: the whole file into a fresh buffer, nothing parsed.
void FreadLoop(benchmark::State& state, bool cold) {
    const TestFileOnDisk& file = FileOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            file.DropFromCache();
            state.ResumeTiming();
        }
        std::FILE* f = std::fopen(file.Path().c_str(), "rb");
        if (!f) {
            state.SkipWithError("the test file did not open");
            break;
        }
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::rewind(f);
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[static_cast<std::size_t>(size)]);
        const std::size_t got = std::fread(buffer.get(), 1, static_cast<std::size_t>(size), f);
        std::fclose(f);
        benchmark::DoNotOptimize(buffer.get());
        benchmark::DoNotOptimize(got);
        benchmark::ClobberMemory();
    }
    SetCounters(state, file);
}

void BM_OpenTestFile(benchmark::State& state) {
    OpenLoop(state, false);
}
void BM_FreadTestFile(benchmark::State& state) {
    FreadLoop(state, false);
}
void BM_OpenTestFileCold(benchmark::State& state) {
    OpenLoop(state, true);
}
void BM_FreadTestFileCold(benchmark::State& state) {
    FreadLoop(state, true);
}

// The parse alone, from bytes already in memory.
void BM_ReadTestFileBytes(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = MakeTestFile(static_cast<int>(state.range(0)));
    CTarnDoc doc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.ReadDataFile(bytes));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_OpenTestFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadTestFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTestFileCold)
    ->Arg(10000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadTestFileCold)
    ->Arg(10000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTestFileBytes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

KPX_BENCH_PAIR("open a 10k-record test file, warm", "BM_OpenTestFile/10000",
               "BM_FreadTestFile/10000");
KPX_BENCH_PAIR("open a 100k-record test file, warm", "BM_OpenTestFile/100000",
               "BM_FreadTestFile/100000");
KPX_BENCH_PAIR("open a 10k-record test file, cold", "BM_OpenTestFileCold/10000",
               "BM_FreadTestFileCold/10000");
KPX_BENCH_PAIR("open a 100k-record test file, cold", "BM_OpenTestFileCold/100000",
               "BM_FreadTestFileCold/100000");

} // namespace
} // namespace kpx
