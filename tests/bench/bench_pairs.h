// Pairs of runs (ours beside a peer doing the same work) and budgets (a limit without a peer),
// registered in a bench file after its BENCHMARK lines and printed by the shared main after
// the run, one line each:
//     work: ratio X (ours A ms, peer B ms, median of N)
//     work: X ms of a Y ms budget (median of N)
//     work: X MB of a Y MB budget (median of N)
// Run names are as Google Benchmark prints them ("BM_Name/arg"), without "_median".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace kpx::bench {

struct PairEntry {
    std::string work;
    std::string ours;
    std::string peer;
};

enum class BudgetKind { Time, Memory };

struct BudgetEntry {
    std::string work;
    std::string run;
    std::string counter; // Memory only: the counter holding megabytes
    double limit = 0;    // milliseconds or megabytes
    BudgetKind kind = BudgetKind::Time;
    std::string unit = "MB"; // of a counter budget
};

bool RegisterPair(const char* work, const char* ours, const char* peer);
bool RegisterBudget(const char* work, const char* run, double limitMs);
bool RegisterMemoryBudget(const char* work, const char* run, const char* counter, double limitMb);
// A limit on any counter, printed in its unit: "work: X KB of a Y KB budget".
bool RegisterCounterBudget(const char* work, const char* run, const char* counter, double limit,
                           const char* unit);

// What one benchmark run measured: the median aggregate when repeated, else the single run.
struct Measured {
    double realMs = 0;
    std::int64_t repetitions = 1;
    std::vector<std::pair<std::string, double>> counters;
    bool failed = false;
    std::string error;
};

// Gathers the runs as they are reported and writes the pair and budget lines at the end.
class PairCollector {
public:
    void Add(const benchmark::BenchmarkReporter::Run& run);
    // The lines of every registered pair and budget whose runs took place, in registration
    // order; a pair with one side missing says so.
    std::vector<std::string> Lines() const;

private:
    struct Seen {
        std::string name;
        std::vector<double> iterationMs;
        std::vector<std::pair<std::string, double>> counters; // of the last single run
        bool hasMedian = false;
        double medianMs = 0;
        std::int64_t repetitions = 0;
        std::vector<std::pair<std::string, double>> medianCounters;
        bool failed = false;
        std::string error;
    };
    const Seen* Find(const std::string& name) const;
    static Measured Of(const Seen& seen);
    std::vector<Seen> m_seen;
};

// Three significant figures, never in exponent form: 0.0123, 1.23, 12.3, 123, 1230.
std::string ThreeFigures(double value);

} // namespace kpx::bench

#define KPX_BENCH_CONCAT_INNER(a, b) a##b
#define KPX_BENCH_CONCAT(a, b) KPX_BENCH_CONCAT_INNER(a, b)

#define KPX_BENCH_PAIR(work, ours, peer)                                                           \
    [[maybe_unused]] static const bool KPX_BENCH_CONCAT(kpx_bench_pair_, __COUNTER__) =            \
        ::kpx::bench::RegisterPair(work, ours, peer)

#define KPX_BENCH_BUDGET(work, run, limitMs)                                                       \
    [[maybe_unused]] static const bool KPX_BENCH_CONCAT(kpx_bench_budget_, __COUNTER__) =          \
        ::kpx::bench::RegisterBudget(work, run, limitMs)

#define KPX_BENCH_MEMORY_BUDGET(work, run, counter, limitMb)                                       \
    [[maybe_unused]] static const bool KPX_BENCH_CONCAT(kpx_bench_memory_, __COUNTER__) =          \
        ::kpx::bench::RegisterMemoryBudget(work, run, counter, limitMb)

#define KPX_BENCH_COUNTER_BUDGET(work, run, counter, limit, unit)                                  \
    [[maybe_unused]] static const bool KPX_BENCH_CONCAT(kpx_bench_counter_, __COUNTER__) =         \
        ::kpx::bench::RegisterCounterBudget(work, run, counter, limit, unit)
