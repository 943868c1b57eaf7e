// The main of every benchmark program: the library's own run with all its flags and its
// normal output, then one line for each registered pair and budget that ran.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "tests/bench/bench_pairs.h"

namespace {

// Passes everything to the reporter the flags chose and keeps each run for the pair lines.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    CollectingReporter(benchmark::BenchmarkReporter* inner, kpx::bench::PairCollector* collector)
        : m_inner(inner), m_collector(collector) {}

    bool ReportContext(const Context& context) override { return m_inner->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            m_collector->Add(run);
        }
        m_inner->ReportRuns(reports);
    }

    void Finalize() override { m_inner->Finalize(); }

private:
    benchmark::BenchmarkReporter* m_inner;
    kpx::bench::PairCollector* m_collector;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Owned by the library.
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    kpx::bench::PairCollector collector;
    CollectingReporter reporter(display, &collector);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::vector<std::string> lines = collector.Lines();
    // JSON and CSV on stdout stay readable by their tools: the lines go to stderr then.
    std::ostream& out =
        dynamic_cast<benchmark::ConsoleReporter*>(display) != nullptr ? std::cout : std::cerr;
    if (!lines.empty()) {
        out << '\n';
    }
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    out.flush();
    // scripts/bench gathers the lines of every program into one list.
    if (const char* path = std::getenv("KPX_BENCH_SUMMARY"); path != nullptr && *path != '\0') {
        std::ofstream summary(path, std::ios::app);
        for (const std::string& line : lines) {
            summary << line << '\n';
        }
    }
    return 0;
}
