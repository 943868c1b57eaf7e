// The project parameters form: date, site, pile or plate, load unit, section, pressure method,
// jack data and the averaged channels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "forms/param_form.h"
#include "record/reading_rec.h"

namespace kpx {

class CParaDialog : public CParamForm {
public:
    // Controls.
    static constexpr int kDate = 1211;
    static constexpr int kSite = 1003;
    static constexpr int kPileNo = 1004;
    static constexpr int kPileLength = 1005;
    static constexpr int kPlateArea = 1006;
    static constexpr int kDiameter = 1007;
    static constexpr int kRatio = 1008;
    static constexpr int kPile = 1009; // group: " 桩", "地基"
    static constexpr int kFoundation = 1010;
    static constexpr int kKn = 1011; // group: " kN", "kPa"
    static constexpr int kKpa = 1012;
    static constexpr int kRound = 1013; // group: "圆形", "方形"
    static constexpr int kSquare = 1014;
    static constexpr int kCylinderMethod = 1283; // group of the four methods
    static constexpr int kTableMethod = 1057;
    static constexpr int kCalibrationMethod = 1058;
    static constexpr int kRegressionMethod = 1059;
    static constexpr int kBore = 1285;
    static constexpr int kJackCount = 1284;
    static constexpr int kJackNo = 1207;
    static constexpr int kCalibrationK = 1286;
    static constexpr int kCalibrationB = 1287;
    static constexpr int kRegressionK = 1288;
    static constexpr int kRegressionB = 1289;
    static constexpr int kSerialNo = 1218;
    static constexpr int kSensorNo = 1219;
    static constexpr int kFirstAverage = 1034; // "1" … "16": 1034 … 1049
    static constexpr int kLengthOrAreaLabel = 1050;
    static constexpr int kDiameterOrRatioLabel = 1051;
    static constexpr int kNumberLabel = 1052;

    // What the edits take, in GBK bytes: each header text field less its NUL.
    static constexpr std::size_t kSiteBytes = 64;
    static constexpr std::size_t kPileNoBytes = 15;
    static constexpr std::size_t kJackNoBytes = 31;
    static constexpr std::size_t kNumberChars = 6; // pile length, plate area, ratio
    static constexpr std::size_t kDiameterChars = 4;

    // What a real test has, far inside what the header's fields hold.
    static constexpr double kMaxPileLength = 1000.0; // m
    static constexpr int kMaxDiameter = 9999;        // mm: what the edit's four characters take
    static constexpr double kMaxPlateArea = 100.0;   // m²
    static constexpr double kMaxRatio = 100.0;       // a fraction, or a percentage
    static constexpr int kMaxBore = 1000;            // mm
    static constexpr float kMaxEquationValue = 1e8f; // k and b of either equation

    static constexpr std::string_view kMsgBoreNotPositive = "油缸内径不能小于等于0";
    static constexpr std::string_view kMsgCalibrationKNotPositive = "率定方程中k 系数不能小于等于0";
    static constexpr std::string_view kMsgRegressionKNotPositive = "回归方程中k 系数不能小于等于0";
    static constexpr std::string_view kMsgPlateAreaNotPositive = "压板面积不能小于等于0";
    static constexpr std::string_view kMsgLoadsLostByArea =
        "按此压板面积换算，有的荷载将变为0或超出范围，不能改变压力单位";

    CParaDialog(CTarnDoc& doc, Prompt& prompt);

    void SaveToDocument() override;
    void LoadFromDocument() override;
    void OnInitDialog() override;
    void OnControlChanged(int id) override;
    void OnControlFocusLost(int id) override;

    // kHintDataChanged without data: date, plate area, replacement ratio, section and the labels.
    void LoadProjectFields();
    void OnInfoChange();
    void OnDateKillFocus();
    void OnAverageChannel();
    // 0 bore, 1 table, 2 calibration equation, 3 regression equation.
    void OnPressureMethod(int method);
    void SetTestTypeLabels();
    void ShowPressureMethod(int method);

    // Members.
    std::int64_t m_date = 0;
    std::string m_site = "某工地";
    std::string m_pileNo = "1#";
    std::string m_pileLength = "10";
    std::string m_diameter = "800";
    std::string m_plateArea;
    std::string m_ratio;
    int m_objectKind = 0; // 0 pile, 1 foundation
    int m_unit = 0;       // 0 kN, 1 kPa
    int m_section = -1;   // 0 round, 1 square, -1 none
    int m_method = 0;     // 0 bore, 1 table, 2 calibration equation, 3 regression equation
    int m_bore = 140;
    int m_jackCount = 1;
    std::string m_jackNo = "200301";
    float m_calibrationK = 50.0f;
    float m_calibrationB = 0.0f;
    float m_regressionK = 0.02211f;
    float m_regressionB = -0.0045f;
    std::string m_serialNo;
    std::string m_sensorNo;
    std::array<int, kChannelCount> m_averaged{};
    std::string m_lengthOrAreaLabel = "桩     长";
    std::string m_diameterOrRatioLabel = "桩     径";
    std::string m_numberLabel = "试验桩号";
    int m_lastMethod = 0;

private:
    // The text a number field was given and the value it stands for: an untouched field
    // writes that value back, not the value of its rounded text.
    struct ShownNumber {
        std::string text;
        double value = 0.0;
        bool shown = false;
    };
    static void Show(ShownNumber& shown, std::string& member, double value);
    static std::optional<double> ValueOf(const ShownNumber& shown, const std::string& member);

    FieldReader ReadControls(ReadMode mode) override;
    void WriteControls();
    void WriteLabels();
    // The averaging buttons from the header: checked by its flags, enabled by its channels.
    void AveragesFromHeader();
    void WriteAverages();
    // A method choice that the checks refused: back to the last accepted one.
    void RestoreMethod();
    void AcceptMethod(int method);

    ShownNumber m_shownPileLength;
    ShownNumber m_shownPlateArea;
    ShownNumber m_shownRatio;
};

} // namespace kpx
