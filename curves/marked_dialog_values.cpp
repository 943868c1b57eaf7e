// Mark interpolation along the loading curve.
#include "curves/marked_dialog_values.h"

#include <cmath>

#include "curves/curve_scale.h"
#include "curves/curve_texts.h"
#include "platform/data_exchange.h"
#include "record/test_data.h"

namespace kpx {

namespace {

// Candidates per pair of grades: 1000 mm in steps of 0.01 mm.
constexpr long long kMaxRatioSteps = 100000;

double Ratio(double settlement, double load) {
    // A zero load gives ratio 0 instead of dividing by zero; otherwise the ratio is settlement
    // over load rounded to 3 decimals.
    return load == 0.0 ? 0.0 : RoundDecimals(settlement / load, 3);
}

} // namespace

double RoundDecimals(double v, int decimals) {
    if (!std::isfinite(v))
        return v;
    const long double scale = std::pow(10.0L, decimals);
    const long double half = 0.5L / scale;
    const long double shifted = (v >= 0 ? v + half : v - half) * scale;
    const long double r = std::trunc(shifted) / scale;
    // Half a unit is added away from zero and the result truncated, so halves round away from
    // zero. A result that truncates to zero comes back as plain 0.0: -0.0004 to 3 decimals shifts
    // to -0.9, truncates to -0, and is returned as 0.0 rather than negative zero.
    return r == 0 ? 0.0 : static_cast<double>(r);
}

LoadingCurve LoadingCurve::Of(const CTestData& data) {
    LoadingCurve c;
    const int n = data.GetLoadGradeCount();
    // The loop is bounded by both counts, so a load-grade count above the grade count cannot read
    // past the grades.
    for (int g = 0; g < n && g < data.GetGradeCount(); ++g) {
        c.loads.push_back(data.GetGradeLoad(g));
        c.settlements.push_back(data.GetGradeSettlement(g));
    }
    return c;
}

MarkPoint MarkAtLoad(const LoadingCurve& c, int load) {
    MarkPoint p;
    p.load = load;
    for (std::size_t i = 0; i + 1 < c.loads.size(); ++i) {
        const int q0 = c.loads[i];
        const int q1 = c.loads[i + 1];
        // Only segments whose loads rise through the typed load match. A load on a shared grade
        // takes the earlier segment, and a segment with equal loads takes its first settlement.
        if (!(q0 <= load && load <= q1))
            continue;
        const double s0 = c.settlements[i];
        const double s1 = c.settlements[i + 1];
        // With loads 100 and 200 and settlements 1.0 and 3.0, load 150 gives 2.0 mm and ratio
        // 0.013.
        const double s =
            q1 == q0 ? s0 : s0 + (static_cast<double>(load) - q0) * (s1 - s0) / (q1 - q0);
        p.found = true;
        p.settlement = RoundDecimals(s, 2);
        p.ratio = Ratio(p.settlement, load);
        return p;
    }
    return p;
}

MarkPoint MarkAtSettlement(const LoadingCurve& c, double s) {
    MarkPoint p;
    p.settlement = s;
    for (std::size_t i = 0; i + 1 < c.loads.size(); ++i) {
        const double s0 = c.settlements[i];
        const double s1 = c.settlements[i + 1];
        // Settlement may rise or fall along a segment. The first bracketing segment wins, and a
        // flat segment takes its second load.
        if (!((s0 <= s && s <= s1) || (s0 >= s && s >= s1)))
            continue;
        const double q0 = c.loads[i];
        const double q1 = c.loads[i + 1];
        const double q = s1 == s0 ? q1 : q0 + (s - s0) * (q1 - q0) / (s1 - s0);
        p.found = true;
        p.load = TruncToInt(q + 0.5);
        // The ratio uses the settlement as given, not a rounded one. With settlements 1.0 and 3.0
        // at loads 100 and 200, s 2.5 gives q 175 and ratio 0.014.
        p.ratio = Ratio(s, p.load);
        return p;
    }
    return p;
}

MarkPoint MarkAtRatio(const LoadingCurve& c, double typed) {
    MarkPoint p;
    const double r = RoundDecimals(typed, 3);
    p.ratio = r;
    // Segments are walked from the last back to the first; a curve with fewer than two grades
    // finds nothing.
    for (std::size_t n = c.loads.size(); n-- > 1;) {
        const std::size_t i = n - 1;
        const double sn = c.settlements[n];
        const double si = c.settlements[i];
        if (sn == si || !std::isfinite(sn) || !std::isfinite(si))
            continue;
        const double direction = sn > si ? -1.0 : 1.0;
        // The search steps from the later settlement toward the earlier one in 0.01 mm, so the
        // match nearest the later end wins. Going from 1.0 mm at 100 to 3.0 mm at 200 with ratio
        // 0.014, it fails down to s 2.64 and matches at 2.63, where q is 181.5.
        for (long long k = 0; k <= kMaxRatioSteps; ++k) {
            const double s = sn + direction * 0.01 * static_cast<double>(k);
            if (direction < 0 ? s < si : s > si)
                break;
            const double q =
                c.loads[i] + (s - si) * (static_cast<double>(c.loads[n]) - c.loads[i]) / (sn - si);
            if (q == 0.0)
                continue;
            if (RoundDecimals(s / q, 3) == r) {
                p.found = true;
                p.settlement = RoundDecimals(s, 2);
                p.load = TruncToInt(q + 0.5);
                return p;
            }
        }
    }
    return p;
}

MarkedDialogValues::MarkedDialogValues(const CTestData& data) : m_curve(LoadingCurve::Of(data)) {
    // The extremes are read once here, and only CheckOnOk uses them, for free marks.
    data.GetExtremes(m_maxAbsLoad, m_maxAverage, m_minAverage);
}

MarkedDialogValues::Enabled MarkedDialogValues::EnabledEdits(int type) {
    switch (type) {
    case kMarkBySettlement:
        return {false, true, false};
    case kMarkByRatio:
        return {false, false, true};
    case kMarkFree:
        return {true, true, false};
    default:
        return {true, false, false};
    }
}

void MarkedDialogValues::Take(const MarkPoint& p, bool keepLoad, bool keepSettlement) {
    valid = p.found;
    // Kept fields hold what was typed. The other fields follow the curve, or become 0 when the
    // value is not on it.
    if (!keepLoad)
        load = p.found ? p.load : 0;
    if (!keepSettlement)
        settlement = p.found ? p.settlement : 0.0;
}

bool MarkedDialogValues::LoadTyped(std::string_view text) {
    const FieldResult<int> typed = ParseIntField(text);
    if (!typed.ok())
        return false;
    load = *typed.value;
    const MarkPoint p = MarkAtLoad(m_curve, load);
    Take(p, true, false);
    // Take does not touch ratio, so it is set here.
    ratio = p.found ? p.ratio : 0.0;
    return true;
}

bool MarkedDialogValues::SettlementTyped(std::string_view text) {
    const FieldResult<double> typed = ParseDoubleField(text);
    if (!typed.ok())
        return false;
    settlement = *typed.value;
    const MarkPoint p = MarkAtSettlement(m_curve, settlement);
    Take(p, false, true);
    ratio = p.found ? p.ratio : 0.0;
    return true;
}

bool MarkedDialogValues::RatioTyped(std::string_view text) {
    const FieldResult<double> typed = ParseDoubleField(text);
    if (!typed.ok())
        return false;
    // The typed ratio is kept unrounded, while the search matches on its 3-decimal rounding.
    ratio = *typed.value;
    Take(MarkAtRatio(m_curve, ratio), false, false);
    return true;
}

std::string MarkedDialogValues::LoadText() const {
    return FormatText("%d", load);
}

std::string MarkedDialogValues::SettlementText() const {
    return FormatText("%6.2f", settlement);
}

std::string MarkedDialogValues::RatioText() const {
    return FormatText("%5.3f", ratio);
}

bool MarkedDialogValues::CheckOnOk() {
    if (markType == kMarkFree) {
        // Free marks are judged only against the test's extremes, bounds included, whatever the
        // interpolation found. Other types return valid as the last Take left it.
        valid = m_minAverage <= settlement && settlement <= m_maxAverage && 0 <= load &&
                load <= m_maxAbsLoad;
    }
    return valid;
}

} // namespace kpx
