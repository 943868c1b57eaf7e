// The texts of one row of a detailed table, shared by the printed detail pages and the Word
// report: a reading with its minutes in the grade, the cumulative minutes, each printed gauge,
// the grade's increment and the cumulative average.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "record/reading_average.h"

namespace kpx {

class CTestData;
struct PROJECT_INFO;

// One row: a reading of a grade.
struct DetailReading {
    int grade = 0;
    int reading = 0;
    friend bool operator==(const DetailReading&, const DetailReading&) = default;
};

// The columns of a detail row by name, for a number of printed gauges.
struct DetailColumns {
    static constexpr int kLoad = 0;
    static constexpr int kMinutes = 1;
    static constexpr int kTotalMinutes = 2;
    static constexpr int kFirstGauge = 3;

    int gauges = 0;

    int Gauge(int k) const { return kFirstGauge + k; }
    int Increment() const { return kFirstGauge + gauges; }
    int Average() const { return Increment() + 1; }
    int Count() const { return Average() + 1; }
};

enum class DetailNumbers {
    kPadded, // "%7.2f", the printed pages
    kPlain,  // "%.2f", the Word report
};

struct DetailRowTexts {
    std::string minutes;
    std::string totalMinutes;
    // One per printed gauge: its displacement, "--" for a channel that is not averaged.
    std::vector<std::string> gauges;
    std::string increment;
    std::string average;
};

// The readings shown for a list of grades, in order: the list's first grade from its reading
// 0, every later one from reading 1 (reading 0 repeats the grade before's last reading), or
// from reading 0 too with zero-minute rows.
std::vector<DetailReading> DetailReadings(const CTestData& data, std::span<const int> grades,
                                          bool zeroMinuteRows);

class DetailRowBuilder {
public:
    // channels: the printed gauges' channels in order. A row's cumulative minutes add the
    // times of the grades from timesFrom up to the row's grade (a negative time counts 0).
    DetailRowBuilder(const CTestData& data, const PROJECT_INFO& p, std::vector<int> channels,
                     DetailNumbers numbers, int timesFrom);

    DetailColumns Columns() const { return {static_cast<int>(m_channels.size())}; }
    DetailRowTexts Texts(const DetailReading& row) const;

private:
    std::string Number(double v) const;

    const CTestData& m_data;
    std::vector<int> m_channels;
    DetailNumbers m_numbers;
    ChannelSet m_shown;   // the gauges printed with their value
    ChannelSet m_average; // the channels the average takes
    // Element g: the grade times from timesFrom up to grade g.
    std::vector<long long> m_before;
};

} // namespace kpx
