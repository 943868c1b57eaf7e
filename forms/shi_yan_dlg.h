// The test standard form: test type, standard, loading scheme and reading intervals.
#pragma once

#include <array>
#include <string>

#include "forms/param_form.h"

namespace kpx {

struct StandardScheme;

class CShiYanDlg : public CParamForm {
public:
    static constexpr int kStandardList = 1119;
    static constexpr int kCompression = 1220; // group: "竖向抗压", "竖向抗拔", "水平试验"
    static constexpr int kUplift = 1221;
    static constexpr int kHorizontal = 1222;
    static constexpr int kGrades = 1185;
    static constexpr int kFirstMultiple = 1186;
    static constexpr int kJudge = 1183; // group: "是", "否"
    static constexpr int kNoJudge = 1184;
    static constexpr int kCheckInterval = 1187;
    static constexpr int kCheckCount = 1188;
    static constexpr int kCriterion = 1189;
    static constexpr int kUnloadMinutes = 1190;
    static constexpr int kUnloadGrades = 1191;
    static constexpr int kLastHold = 1205;
    static constexpr int kMaxLoad = 1271;
    static constexpr int kStartJudging = 1212;
    static constexpr int kReuseTime = 1207;
    static constexpr int kIntervalLabel = 1208;
    static constexpr int kCheckCountLabel = 1203;
    static constexpr int kCriterionLabel = 1204;
    static constexpr int kStartJudgingLabel = 1223;
    static constexpr int kReuseTimeLabel = 1224;
    static constexpr int kMaxLoadLabel = 1225;
    static constexpr std::array<int, 12> kLoadIntervalIds = {1192, 1193, 1194, 1195, 1196, 1197,
                                                             1198, 1199, 1155, 1156, 1157, 1158};
    static constexpr std::array<int, 12> kUnloadIntervalIds = {1159, 1160, 1161, 1162, 1200, 1201,
                                                               1202, 1166, 1167, 1168, 1169, 1170};

    // The stability criterion, mm: a real standard's is a tenth or less.
    static constexpr float kMaxCriterion = 100.0f;

    CShiYanDlg(CTarnDoc& doc, Prompt& prompt);

    void SaveToDocument() override;
    void LoadFromDocument() override;
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

    // id: 1220, 1221 or 1222. byUser: a click, which changes the test; the pane's own start-up
    // choice does not.
    void OnTestType(int id, bool byUser);
    void OnSelchangeMethod(bool byUser);
    // id: 1183 or 1184.
    void OnStabilityChoice(int id);
    void SetScheme(int grades, int firstMultiple, int noJudging, int checkInterval, int checkCount,
                   float criterion, int unloadMinutes, int unloadGrades);
    void SetRecordIntervals(const std::array<int, 12>& load, const std::array<int, 12>& unload);

    // Members.
    std::string m_standard;
    int m_testType = 0; // 0 compression, 1 uplift, 2 horizontal
    int m_grades = 0;
    int m_firstMultiple = 0;
    int m_noJudging = 0; // 0 judge stability, 1 not
    int m_checkInterval = 0;
    int m_checkCount = 0;
    float m_criterion = 0.0f;
    int m_unloadMinutes = 0;
    int m_unloadGrades = 0;
    int m_lastHold = 0;
    int m_maxLoad = 1000;
    int m_startJudging = 0;
    int m_reuseTime = 0;
    std::array<int, 12> m_loadIntervals{};
    std::array<int, 12> m_unloadIntervals{};

private:
    FieldReader ReadControls(ReadMode mode) override;
    void WriteControls();
    void ApplyScheme(const StandardScheme& scheme);
    // Fills the list with the type's standards and selects the text; a text in no list is
    // added to it, so that it is shown and saved as it is.
    void FillList(int type, const std::string& select);
    void SelectEntry(int index);
    void ShowJudging(bool judging, bool allEight);
};

} // namespace kpx
