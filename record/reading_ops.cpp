// Averages, load units, reading times and the adding and multiplying edits of readings.
#include "record/tarn_doc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/data_exchange.h"
#include "platform/prompt.h"
#include "record/grade_builder.h"
#include "record/reading_average.h"
#include "record/rounding.h"

namespace kpx {

namespace {

// Applies fn to every reading from (g, r) to the end of the test. Negative positions name no
// reading, so nothing is touched.
template <typename Data, typename Fn> void ForEachFrom(Data& data, int g, int r, Fn fn) {
    // Checking r as well as g also keeps a negative r from indexing grade g.
    if (g < 0 || r < 0)
        return;
    const int grades = data.GetGradeCount();
    for (int gi = g; gi < grades; ++gi) {
        auto* grade = data.GetGrade(gi);
        // A missing grade is skipped and the walk goes on with the next one.
        if (!grade)
            continue;
        const int n = grade->GetSize();
        // Only grade g starts at reading r; every later grade starts at 0. With g = 2 and r = 3,
        // grade 2 gives readings 3 onwards and grade 3 gives all of its readings; an r past grade
        // 2's size skips that grade but not the rest.
        for (int j = gi == g ? r : 0; j < n; ++j)
            fn((*grade)[j]);
    }
}

bool WithinBounds(double displacement) {
    return std::fabs(displacement) <= kMaxSettlement; // false for NaN too
}

double Multiplied(double displacement, double factor) {
    // The product is taken in extended precision and rounded to 0.01 half away from zero: 1.234 *
    // 2 = 2.468, plus 0.005 is 2.473, scaled to 247.3, truncated to 247, giving 2.47.
    return RoundDisplacement(static_cast<long double>(displacement) * factor);
}

// Whether change(d) keeps within the bounds every moved channel's displacement of the reading
// that was within them.
template <typename Change>
bool ReadingKeepsBounds(const READING_REC& reading, const ChannelSet& moved, Change change) {
    for (const int c : moved)
        if (WithinBounds(reading.displacement[c]) && !WithinBounds(change(reading.displacement[c])))
            return false;
    return true;
}

// The same for every reading from (g, r) on.
template <typename Change>
bool ChangeKeepsBounds(const CTestData& data, const ChannelSet& moved, int g, int r,
                       Change change) {
    bool kept = true;
    ForEachFrom(data, g, r, [&](const READING_REC& reading) {
        // Once one reading fails, the && skips the check for every later reading, although the
        // walk itself still runs to the end.
        kept = kept && ReadingKeepsBounds(reading, moved, change);
    });
    return kept;
}

} // namespace

void RefuseBeyondSettlementBound(Prompt& prompt) {
    prompt.MessageBox(NumberRangeMessage(-kMaxSettlement, kMaxSettlement), {},
                      MB_OK | MB_ICONEXCLAMATION);
}

void CTarnDoc::RecalcAverages() {
    // The channel set is built once, so every reading is averaged over the same channels.
    const ChannelSet channels = AverageChannels(m_ProjectInfo);
    ForEachFrom(m_TestData, 0, 0, [&](READING_REC& reading) {
        reading.average = ReadingAverage(reading.displacement, channels);
    });
}

void CTarnDoc::ConvertLoadUnits() {
    const double area = m_ProjectInfo.plateArea;
    // A zero or broken area is no factor at all; converting by it would wipe every load.
    if (area == 0.0 || !std::isfinite(area))
        return;
    // A nonzero unit divides by the area and zero multiplies by it. With area 0.3, a load of 100
    // becomes 333.33; TruncateLoad adds 0.5 and truncates, giving 333.
    const bool toKpa = m_ProjectInfo.loadUnit != 0;
    auto convert = [&](int load) {
        const double v = static_cast<double>(load);
        return TruncateLoad(toKpa ? v / area : v * area);
    };

    ForEachFrom(m_TestData, 0, 0,
                [&](READING_REC& reading) { reading.load = convert(reading.load); });
    m_ProjectInfo.loadAxisMax = convert(m_ProjectInfo.loadAxisMax);
    // Bounded by kMaxMarks as well, so a count larger than the array cannot index past it.
    for (int i = 0; i < m_nMarkCount && i < kMaxMarks; ++i) {
        CurveMark& mark = m_Marks[static_cast<std::size_t>(i)];
        // Mark loads are converted without truncation and keep their fractional part, unlike
        // readings and the axis maximum.
        mark.load = toKpa ? mark.load / area : mark.load * area;
    }
}

void CTarnDoc::RecalcReadingTimes() {
    kpx::RecalcReadingTimes(m_TestData, m_ProjectInfo);
}

void CTarnDoc::MultiplyFrom(double factor, int g, int r) {
    // Only the displacements change; reading.average keeps its old value until RecalcAverages
    // runs.
    const ChannelSet moved = AveragedChannels(m_ProjectInfo);
    ForEachFrom(m_TestData, g, r, [&](READING_REC& reading) {
        for (const int c : moved)
            reading.displacement[c] = Multiplied(reading.displacement[c], factor);
    });
}

bool CTarnDoc::MultiplyFromKeepsBounds(double factor, int g, int r) const {
    return ChangeKeepsBounds(m_TestData, AveragedChannels(m_ProjectInfo), g, r,
                             [factor](double d) { return Multiplied(d, factor); });
}

bool CTarnDoc::AddFromKeepsBounds(double value, int g, int r) const {
    return ChangeKeepsBounds(m_TestData, AveragedChannels(m_ProjectInfo), g, r,
                             [value](double d) { return d + value; });
}

bool CTarnDoc::AddToReadingKeepsBounds(double value, int g, int r) const {
    const COneGradeData* grade = m_TestData.GetGrade(g);
    // An invalid grade or reading counts as keeping the bounds, which matches AddToReading doing
    // nothing at such a position.
    if (!grade || r < 0 || r >= grade->GetSize())
        return true;
    return ReadingKeepsBounds((*grade)[r], AveragedChannels(m_ProjectInfo),
                              [value](double d) { return d + value; });
}

bool CTarnDoc::AddToGradeKeepsBounds(double value, int g) const {
    const int n = m_TestData.GetReadingCount(g);
    for (int j = 0; j < n; ++j)
        if (!AddToReadingKeepsBounds(value, g, j))
            return false;
    return true;
}

void CTarnDoc::AddFrom(double value, int g, int r) {
    const ChannelSet moved = AveragedChannels(m_ProjectInfo);
    ForEachFrom(m_TestData, g, r, [&](READING_REC& reading) {
        for (const int c : moved)
            reading.displacement[c] += value;
    });
}

void CTarnDoc::AddToReading(double value, int g, int r) {
    COneGradeData* grade = m_TestData.GetGrade(g);
    if (!grade || r < 0 || r >= grade->GetSize())
        return;
    READING_REC& reading = (*grade)[r];
    for (const int c : AveragedChannels(m_ProjectInfo))
        reading.displacement[c] += value;
}

void CTarnDoc::AddToGrade(double value, int g) {
    const int n = m_TestData.GetReadingCount(g);
    for (int j = 0; j < n; ++j)
        AddToReading(value, g, j);
}

} // namespace kpx
