// The load control form: test mode, pressurising, load replenishing, sensors, upload mode,
// instrument and upload numbers and the site's coordinates.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "forms/param_form.h"

namespace kpx {

class CHeZaiDlg : public CParamForm {
public:
    static constexpr int kAutomatic = 1237; // group: "自动", "人工"
    static constexpr int kManual = 1238;
    static constexpr int kPressurisingTime = 1239;
    static constexpr int kReplenish = 1240; // group: "是", "否"
    static constexpr int kNoReplenish = 1241;
    static constexpr int kByValue = 1242; // group: "数值", "百分比"
    static constexpr int kByPercent = 1243;
    static constexpr int kDropKn = 1246;
    static constexpr int kDropPercent = 1247;
    static constexpr int kPressureRange = 1244;
    static constexpr int kForceSensor = 1254; // group: "力", "油压"
    static constexpr int kOilSensor = 1252;
    static constexpr int kFrequencyGauge = 1251; // group: "调频式", "容栅式"
    static constexpr int kGridGauge = 1253;
    static constexpr int kUploadMode = 1210;
    static constexpr int kInstrumentNo = 1226;
    static constexpr int kUploadNo = 1227;
    static constexpr int kLongitude = 1228;
    static constexpr int kLatitude = 1229;
    static constexpr int kModeLabel = 1245;
    static constexpr int kDropLabel = 1249;
    static constexpr int kUnitLabel = 1248;
    static constexpr std::size_t kNumberBytes = 15; // instrument and upload numbers

    static constexpr std::array<std::string_view, 6> kUploadModes = {
        "Merrow模式", "关闭", "Qorvane模式", "Calder模式", "Qorvane-VKM模式", "Qorvane-VK模式"};

    CHeZaiDlg(CTarnDoc& doc, Prompt& prompt);

    void SaveToDocument() override { SaveToDocument(ReadMode::Checked); }
    void LoadFromDocument() override;
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

    // Silent: from a keystroke, which must not stop the user with a message.
    void SaveToDocument(ReadMode mode);
    // id: 1240 … 1243.
    void OnReplenishOption(int id);
    void OnInfoChange();

    // Members.
    int m_testMode = 0;
    int m_pressurisingTime = 60;
    int m_replenish = 0; // 0 yes, 1 no
    int m_dropMode = 0;  // 0 value, 1 percentage
    float m_dropKn = 20.0f;
    float m_dropPercent = 10.0f;
    int m_pressureRange = 70;
    int m_loadSensor = 1;
    int m_gaugeType = 0;
    int m_uploadMode = 1;
    std::string m_instrumentNo;
    std::string m_uploadNo;
    double m_longitude = 0.0;
    double m_latitude = 0.0;

private:
    FieldReader ReadControls(ReadMode mode) override;
    void WriteControls();
    void ShowReplenishBlock();
};

} // namespace kpx
