// The "曲线部分" page: which curves print, their proportions and how they share pages.
#pragma once

#include <array>

#include "options/option_page.h"
#include "options/print_option_rules.h"

namespace kpx {

class CImagePrintOption : public COptionPage {
public:
    static constexpr int kSimpleSummaryCheck = 1141;
    static constexpr std::array<int, kCurveCheckCount> kCurveChecks = {1138, 1139, 1140};
    static constexpr std::array<int, 2> kAspectRadios = {1056, 1057};
    static constexpr std::array<int, 4> kLayoutRadios = {1058, 1059, 1152, 1153};

    explicit CImagePrintOption(OptionPageHost& host) : COptionPage(host) {}

    void OnInitDialog() override;
    // A curve check (0 Q-s, 1 s-lgt, 2 s-lgQ) or the simple-summary check.
    void OnCurveCheck(int index, bool checked);
    void OnSimpleSummaryCheck(bool checked);
    void OnAspect(int index);
    void OnLayout(int index);

    bool CurveChecked(int index) const { return m_curves[index] != 0; }
    bool CurveEnabled(int index) const { return !ForcedCurveChecks(m_layout)[index]; }
    bool SimpleSummaryChecked() const { return m_simple != 0; }
    // Radio indexes; a stored value no radio shows is kept, and shows none.
    int Aspect() const { return m_aspect; }
    int Layout() const { return m_layout; }

private:
    void TakeChecks();
    void ApplyLayout();
    void Redraw();

    std::array<int, kCurveCheckCount> m_curves{};
    int m_simple = 0;
    int m_aspect = -1;
    int m_layout = -1;
};

} // namespace kpx
