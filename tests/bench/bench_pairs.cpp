/*
 * Keeps the pairs and budgets that bench files register from static initialisers, collects every
 * run Google Benchmark reports through PairCollector::Add, and turns both into summary lines in
 * PairCollector::Lines. Add files each reported run under its name, keeping single-run times apart
 * from the median aggregate. Of then picks the median aggregate when there is one, else the median
 * of the single runs. Find resolves a registered name to a recorded run, and Lines walks the
 * registration order, formatting times with ThreeFigures and limits with %g.
 */
#include "tests/bench/bench_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kpx::bench {
namespace {

// Function-local so that registrations from any translation unit's static initialisers find
// them constructed.
std::vector<PairEntry>& Pairs() {
    static std::vector<PairEntry> pairs;
    return pairs;
}

std::vector<BudgetEntry>& Budgets() {
    static std::vector<BudgetEntry> budgets;
    return budgets;
}

// Pairs and budgets keep one order between them, as written in the bench file.
struct Order {
    // Chooses which list index points into: Pairs() when true, Budgets() when false.
    bool isPair;
    std::size_t index;
};

// Function-local for the same reason as Pairs(), since registration pushes into it from static
// initialisers too.
std::vector<Order>& Registered() {
    static std::vector<Order> order;
    return order;
}

double ToMs(double value, benchmark::TimeUnit unit) {
    // Divides by the library's units-per-second multiplier and then scales to milliseconds: 250 in
    // microseconds gives 250 / 1e6 * 1e3 = 0.25 ms.
    return value / benchmark::GetTimeUnitMultiplier(unit) * 1e3;
}

double MedianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // {3, 1, 2} sorts to 1, 2, 3 and gives 2; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. The vector is
    // taken by value, so sorting leaves the caller's order alone.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Format(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Returns the first counter with that name, or null. The pointer points into counters and is valid
// only while that vector lives.
const double* CounterIn(const std::vector<std::pair<std::string, double>>& counters,
                        const std::string& name) {
    for (const auto& [key, value] : counters) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

} // namespace

bool RegisterPair(const char* work, const char* ours, const char* peer) {
    // The index is read before the push_back, so it equals the new entry's position. The true
    // result exists only to initialise the static bool in KPX_BENCH_PAIR.
    Registered().push_back({true, Pairs().size()});
    Pairs().push_back({work, ours, peer});
    return true;
}

bool RegisterBudget(const char* work, const char* run, double limitMs) {
    Registered().push_back({false, Budgets().size()});
    Budgets().push_back({work, run, {}, limitMs, BudgetKind::Time});
    return true;
}

bool RegisterMemoryBudget(const char* work, const char* run, const char* counter, double limitMb) {
    return RegisterCounterBudget(work, run, counter, limitMb, "MB");
}

bool RegisterCounterBudget(const char* work, const char* run, const char* counter, double limit,
                           const char* unit) {
    Registered().push_back({false, Budgets().size()});
    Budgets().push_back({work, run, counter, limit, BudgetKind::Memory, unit});
    return true;
}

// 1234 gives magnitude 3 and step 10, so 1230 with no decimals. 0.012345 gives magnitude -2 and
// step 1e-4, so 0.0123 with four decimals. NaN and infinities fall back to %g.
std::string ThreeFigures(double value) {
    if (!std::isfinite(value)) {
        return Format("%g", value);
    }
    if (value == 0) {
        return "0";
    }
    int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Rounding may carry into the next power of ten (9.996 -> 10.0).
    const double step = std::pow(10.0, magnitude - 2);
    const double rounded = std::round(value / step) * step;
    // For 9.996, the first magnitude 0 rounds to 10.00. The recomputed magnitude 1 then gives one
    // decimal, "10.0", not "10.00".
    magnitude = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    const int decimals = std::max(0, 2 - magnitude);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    return buf;
}

void PairCollector::Add(const benchmark::BenchmarkReporter::Run& run) {
    using Run = benchmark::BenchmarkReporter::Run;
    const bool isAggregate = run.run_type == Run::RT_Aggregate;
    // Mean, stddev and the other aggregates are dropped, so only the median and the single runs
    // reach m_seen.
    if (isAggregate && run.aggregate_name != "median") {
        return;
    }
    // run_name leaves out the aggregate's suffix, so a median aggregate and its repetitions share
    // one Seen.
    const std::string name = run.run_name.str();
    auto it =
        std::find_if(m_seen.begin(), m_seen.end(), [&](const Seen& s) { return s.name == name; });
    if (it == m_seen.end()) {
        m_seen.push_back(Seen{});
        it = std::prev(m_seen.end());
        it->name = name;
    }
    Seen& seen = *it;
    // A failed run records no time. Of keeps failed, so Lines prints the error instead of a
    // number.
    if (run.error_occurred) {
        seen.failed = true;
        seen.error = run.error_message;
        return;
    }
    std::vector<std::pair<std::string, double>> counters;
    for (const auto& [key, counter] : run.counters) {
        counters.emplace_back(key, counter.value);
    }
    const double ms = ToMs(run.GetAdjustedRealTime(), run.time_unit);
    if (isAggregate) {
        seen.hasMedian = true;
        seen.medianMs = ms;
        seen.repetitions = run.repetitions;
        seen.medianCounters = std::move(counters);
    } else {
        // Each repetition appends its time. Counters, however, are overwritten, so only the last
        // single run's survive.
        seen.iterationMs.push_back(ms);
        seen.counters = std::move(counters);
    }
}

const PairCollector::Seen* PairCollector::Find(const std::string& name) const {
    for (const Seen& s : m_seen) {
        if (s.name == name) {
            return &s;
        }
    }
    // A name written without a trailing part the library adds ("/real_time", "/threads:1")
    // still finds its run when only one run starts with it.
    const Seen* only = nullptr;
    // "BM_X" finds "BM_X/real_time". If both "BM_X/1" and "BM_X/2" exist, the name is ambiguous
    // and nothing is found, which Lines treats as not run.
    for (const Seen& s : m_seen) {
        if (s.name.size() > name.size() && s.name.compare(0, name.size(), name) == 0 &&
            s.name[name.size()] == '/') {
            if (only != nullptr) {
                return nullptr;
            }
            only = &s;
        }
    }
    return only;
}

Measured PairCollector::Of(const Seen& seen) {
    Measured m;
    m.failed = seen.failed;
    m.error = seen.error;
    if (seen.hasMedian) {
        m.realMs = seen.medianMs;
        m.repetitions = seen.repetitions;
        m.counters = seen.medianCounters;
    } else {
        m.realMs = MedianOf(seen.iterationMs);
        m.repetitions =
            static_cast<std::int64_t>(std::max<std::size_t>(1, seen.iterationMs.size()));
        m.counters = seen.counters;
    }
    // A run with neither a median nor any time is marked failed, not reported as 0 ms.
    if (!m.failed && !seen.hasMedian && seen.iterationMs.empty()) {
        m.failed = true;
    }
    return m;
}

std::vector<std::string> PairCollector::Lines() const {
    std::vector<std::string> lines;
    for (const Order& order : Registered()) {
        if (order.isPair) {
            const PairEntry& pair = Pairs()[order.index];
            const Seen* ours = Find(pair.ours);
            const Seen* peer = Find(pair.peer);
            // With a benchmark filter, a pair whose runs both were skipped prints nothing.
            if (ours == nullptr && peer == nullptr) {
                continue; // both filtered out
            }
            if (ours == nullptr || peer == nullptr) {
                lines.push_back(pair.work + ": no ratio (" +
                                (ours == nullptr ? pair.ours : pair.peer) + " did not run)");
                continue;
            }
            const Measured a = Of(*ours);
            const Measured b = Of(*peer);
            if (a.failed || b.failed) {
                const Measured& bad = a.failed ? a : b;
                lines.push_back(pair.work + ": no ratio (" + (a.failed ? pair.ours : pair.peer) +
                                " failed" + (bad.error.empty() ? "" : ": " + bad.error) + ")");
                continue;
            }
            // Reports the smaller repetition count, since the ratio is only as well founded as its
            // weaker side. With ours 2.5 ms and peer 2.0 ms the ratio is "1.25".
            const std::int64_t n = std::min(a.repetitions, b.repetitions);
            const std::string ratio = b.realMs > 0 ? Format("%.2f", a.realMs / b.realMs) : "inf";
            lines.push_back(pair.work + ": ratio " + ratio + " (ours " + ThreeFigures(a.realMs) +
                            " ms, peer " + ThreeFigures(b.realMs) + " ms, median of " +
                            std::to_string(n) + ")");
            continue;
        }
        const BudgetEntry& budget = Budgets()[order.index];
        const Seen* seen = Find(budget.run);
        // A budget whose run was filtered out is skipped silently.
        if (seen == nullptr) {
            continue;
        }
        const Measured m = Of(*seen);
        if (m.failed) {
            lines.push_back(budget.work + ": not measured (" + budget.run + " failed" +
                            (m.error.empty() ? "" : ": " + m.error) + ")");
            continue;
        }
        const std::string tail = " budget (median of " + std::to_string(m.repetitions) + ")";
        if (budget.kind == BudgetKind::Time) {
            lines.push_back(budget.work + ": " + ThreeFigures(m.realMs) + " ms of a " +
                            Format("%g", budget.limit) + " ms" + tail);
            continue;
        }
        // Memory and counter budgets read their value from the kept counters, not from the time.
        const double* value = CounterIn(m.counters, budget.counter);
        if (value == nullptr) {
            lines.push_back(budget.work + ": not measured (" + budget.run + " has no counter " +
                            budget.counter + ")");
            continue;
        }
        lines.push_back(budget.work + ": " + ThreeFigures(*value) + " " + budget.unit + " of a " +
                        Format("%g", budget.limit) + " " + budget.unit + tail);
    }
    return lines;
}

} // namespace kpx::bench
