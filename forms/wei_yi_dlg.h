// The displacement channels form: per channel in use, test or anchor pile, extending or
// shortening gauge, and the gauge's number.
#pragma once

#include <array>
#include <string>

#include "forms/param_form.h"
#include "record/reading_rec.h"

namespace kpx {

class CWeiYiDlg : public CParamForm {
public:
    // Controls of channel i = 1 … 16.
    static constexpr int CheckId(int i) { return 1161 + i; }     // "S1" … "S16"
    static constexpr int GaugeId(int i) { return 1252 + i; }     // gauge number
    static constexpr int AnchorId(int i) { return 32894 + i; }   // group: "锚桩", "试桩"
    static constexpr int TestPileId(int i) { return 32878 + i; } //
    static constexpr int ExtendId(int i) { return 32910 + i; }   // group: "伸长", "缩短"
    static constexpr int ShortenId(int i) { return 32926 + i; }  //
    // A gauge number takes what its 32-byte header field holds.
    static constexpr std::size_t kGaugeBytes = 31;

    CWeiYiDlg(CTarnDoc& doc, Prompt& prompt);

    void SaveToDocument() override;
    void LoadFromDocument() override;
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

    // id: the clicked check box, 1162 … 1177.
    void OnChannelCheck(int id);

    // Members, by channel (index 0 is channel 1).
    std::array<int, kChannelCount> m_inUse{};
    std::array<std::string, kChannelCount> m_gaugeNo;
    std::array<int, kChannelCount> m_use{};       // 0 anchor pile, 1 test pile
    std::array<int, kChannelCount> m_direction{}; // 0 extension, 1 shortening

private:
    FieldReader ReadControls(ReadMode mode) override;
    void WriteControls();
    void EnableRow(int channel, bool enable);
    // The header, the project block's channels and the averages follow a switch; every view
    // hears of it.
    void CommitSwitch();
};

} // namespace kpx
