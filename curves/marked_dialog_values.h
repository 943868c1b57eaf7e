// The mark dialog without its window: the mark types, the interpolation along the loading
// curve and the check on OK.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kpx {

class CTestData;

// Rounds half away from zero to the given number of decimals.
double RoundDecimals(double v, int decimals);

// The loading part of a curve: load and settlement of the first L grades, L the number of
// loading grades.
struct LoadingCurve {
    std::vector<int> loads;
    std::vector<double> settlements;
    static LoadingCurve Of(const CTestData& data);
};

// A point on the curve, or none (found false, values 0).
struct MarkPoint {
    bool found = false;
    int load = 0;
    double settlement = 0.0; // rounded to 0.01 unless typed
    double ratio = 0.0;      // settlement / load rounded to 0.001; 0 for a zero load
};

MarkPoint MarkAtLoad(const LoadingCurve& curve, int load);
MarkPoint MarkAtSettlement(const LoadingCurve& curve, double settlement);
// Searches the pairs from the top in steps of 0.01 mm; zero loads are passed over and each
// pair's search is bounded, so a damaged curve cannot stall it.
MarkPoint MarkAtRatio(const LoadingCurve& curve, double ratio);

enum MarkType : int { kMarkByLoad = 0, kMarkBySettlement = 1, kMarkByRatio = 2, kMarkFree = 3 };

inline constexpr std::string_view kMarkOutsideCurve = "标记点不在曲线范围内！";
inline constexpr std::string_view kMarkOutsideCaption = "提示";

// The members of the dialog and what its handlers compute from them.
class MarkedDialogValues {
public:
    explicit MarkedDialogValues(const CTestData& data);

    bool valid = false;
    int load = 0;
    double settlement = 0.0;
    double ratio = 0.0;
    int markType = kMarkByLoad;

    // Which of the three edits (load, settlement, ratio) the type enables.
    struct Enabled {
        bool load, settlement, ratio;
    };
    static Enabled EnabledEdits(int markType);

    // A change typed into one edit while it has the focus. A text that is not a number yet
    // (empty, a lone minus sign) computes nothing and returns false; otherwise the member
    // takes it and the other two are interpolated.
    bool LoadTyped(std::string_view text);
    bool SettlementTyped(std::string_view text);
    bool RatioTyped(std::string_view text);

    // The edits' texts: "%d", "%6.2f", "%5.3f".
    std::string LoadText() const;
    std::string SettlementText() const;
    std::string RatioText() const;

    // OK once the exchange has taken the edits: a free point is checked against the test's
    // extremes. Returns whether there is a valid point to add.
    bool CheckOnOk();

private:
    void Take(const MarkPoint& p, bool keepLoad, bool keepSettlement);

    LoadingCurve m_curve;
    int m_maxAbsLoad = 0;
    double m_maxAverage = 0.0;
    double m_minAverage = 0.0;
};

} // namespace kpx
