// The alarm limits form: five limits and two stability checks by settlement ratio.
#pragma once

#include <array>

#include "forms/param_form.h"

namespace kpx {

class CjiXianDlg : public CParamForm {
public:
    static constexpr std::array<int, 5> kLimitIds = {1272, 1273, 1274, 1275, 1276};
    static constexpr int kFirstCheck = 1277;
    static constexpr int kFirstRatio = 1278;
    static constexpr int kSecondCheck = 1163;
    static constexpr int kSecondRatio = 1279;
    // Each limit, mm: a test's gauges travel some tens of millimetres.
    static constexpr float kMaxLimit = 1000.0f;

    CjiXianDlg(CTarnDoc& doc, Prompt& prompt);

    void SaveToDocument() override;
    void LoadFromDocument() override;
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

    // Members: maximum settlement, maximum uplift, uneven settlement, gauge extension and
    // gauge shortening, in mm.
    std::array<float, 5> m_limits = {40.0f, 10.0f, 5.0f, 45.0f, 5.0f};
    int m_firstCheck = 1;
    int m_firstRatio = 5;
    int m_secondCheck = 1;
    int m_secondRatio = 2;

private:
    FieldReader ReadControls(ReadMode mode) override;
    void WriteControls();
};

} // namespace kpx
