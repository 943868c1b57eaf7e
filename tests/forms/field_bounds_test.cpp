// Every number of the five forms is finite and within what a real test has: a text beyond its
// range, infinity or NaN is refused at the commit and when the user leaves its edit, and the
// header, the project block and the loads keep what they held.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/form_text.h"
#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

using P = CParaDialog;
using S = CShiYanDlg;
using Z = CHeZaiDlg;
using J = CjiXianDlg;

constexpr const char* kInt = "请输入一个整数。";
constexpr const char* kNumber = "请输入一个数字。";

enum Form { kProject = 0, kStandard = 2, kLoadControl = 3, kAlarm = 4 };

struct Field {
    Form form;
    int id;
    bool integer;        // texts of another notation are no integers
    const char* outside; // a plain number just outside the range
    const char* range;   // the range message
};

// Each numeric edit of the forms (the channels form has none).
const Field kFields[] = {
    {kProject, P::kPileLength, false, "1001", "请输入一个 0 至 1000 之间的数字。"},
    {kProject, P::kDiameter, true, "-1", "请输入一个 0 至 9999 之间的整数。"},
    {kProject, P::kPlateArea, false, "101", "请输入一个 0 至 100 之间的数字。"},
    {kProject, P::kRatio, false, "101", "请输入一个 0 至 100 之间的数字。"},
    {kProject, P::kBore, true, "1001", "请输入一个 -1000 至 1000 之间的整数。"},
    {kProject, P::kJackCount, true, "256", "请输入一个 0 至 255 之间的整数。"},
    {kProject, P::kCalibrationK, false, "-1", "请输入一个 0 至 1e+08 之间的数字。"},
    {kProject, P::kCalibrationB, false, "2e8", "请输入一个 -1e+08 至 1e+08 之间的数字。"},
    {kProject, P::kRegressionK, false, "-2e8", "请输入一个 -1e+08 至 1e+08 之间的数字。"},
    {kProject, P::kRegressionB, false, "2e8", "请输入一个 -1e+08 至 1e+08 之间的数字。"},
    {kStandard, S::kGrades, true, "256", "请输入一个 0 至 255 之间的整数。"},
    {kStandard, S::kFirstMultiple, true, "256", "请输入一个 0 至 255 之间的整数。"},
    {kStandard, S::kCheckInterval, true, "1001", "请输入一个 0 至 1000 之间的整数。"},
    {kStandard, S::kCheckCount, true, "256", "请输入一个 0 至 255 之间的整数。"},
    {kStandard, S::kCriterion, false, "101", "请输入一个 0 至 100 之间的数字。"},
    {kStandard, S::kUnloadMinutes, true, "32768", "请输入一个 0 至 32767 之间的整数。"},
    {kStandard, S::kUnloadGrades, true, "256", "请输入一个 0 至 255 之间的整数。"},
    {kStandard, S::kLastHold, true, "1000000", "请输入一个 0 至 999999 之间的整数。"},
    {kStandard, S::kMaxLoad, true, "-1", "请输入一个 0 至 2147483647 之间的整数。"},
    {kStandard, S::kStartJudging, true, "32768", "请输入一个 0 至 32767 之间的整数。"},
    {kStandard, S::kReuseTime, true, "32768", "请输入一个 0 至 32767 之间的整数。"},
    {kStandard, S::kLoadIntervalIds[1], true, "65536", "请输入一个 0 至 65535 之间的整数。"},
    {kStandard, S::kUnloadIntervalIds[11], true, "-1", "请输入一个 0 至 65535 之间的整数。"},
    {kLoadControl, Z::kPressurisingTime, true, "2001", "请输入一个 0 至 2000 之间的整数。"},
    {kLoadControl, Z::kDropKn, false, "2001", "请输入一个 0 至 2000 之间的数字。"},
    {kLoadControl, Z::kDropPercent, false, "1001", "请输入一个 0 至 1000 之间的数字。"},
    {kLoadControl, Z::kPressureRange, true, "3001", "请输入一个 0 至 3000 之间的整数。"},
    // Only the whole part of a coordinate is checked, as a whole number.
    {kLoadControl, Z::kLongitude, false, "361", "请输入一个 0 至 360 之间的整数。"},
    {kLoadControl, Z::kLatitude, false, "-1", "请输入一个 0 至 360 之间的整数。"},
    {kAlarm, J::kLimitIds[0], false, "1001", "请输入一个 0 至 1000 之间的数字。"},
    {kAlarm, J::kLimitIds[1], false, "1001", "请输入一个 0 至 1000 之间的数字。"},
    {kAlarm, J::kLimitIds[2], false, "-1", "请输入一个 0 至 1000 之间的数字。"},
    {kAlarm, J::kLimitIds[3], false, "1001", "请输入一个 0 至 1000 之间的数字。"},
    {kAlarm, J::kLimitIds[4], false, "1001", "请输入一个 0 至 1000 之间的数字。"},
    {kAlarm, J::kFirstRatio, true, "32768", "请输入一个 0 至 32767 之间的整数。"},
    {kAlarm, J::kSecondRatio, true, "32768", "请输入一个 0 至 32767 之间的整数。"},
};

struct Bad {
    std::string text;
    std::string message;
};

// The texts the user found stored as infinity, and their kin; those the edit takes.
std::vector<Bad> BadTexts(const Field& f, const CParamForm& form) {
    const std::string notNumber = f.integer ? kInt : kNumber;
    const std::string huge = f.integer ? kInt : f.range;
    const std::vector<Bad> all = {{"1e40", huge},      {"-1e39", huge},    {"1e999", notNumber},
                                  {"inf", notNumber},  {"nan", notNumber}, {"-inf", notNumber},
                                  {f.outside, f.range}};
    std::vector<Bad> taken;
    const std::size_t limit = form.Controls().Limit(f.id);
    for (const Bad& bad : all)
        if (limit == 0 || bad.text.size() <= limit)
            taken.push_back(bad);
    return taken;
}

class FieldBounds : public ::testing::Test, protected test::FormRig {
protected:
    FieldBounds() {
        for (int i = 0; i < kFormCount; ++i)
            forms.Form(i).SetHost(&hosts[i]);
        // A foundation test: its plate area and ratio are the edits in front.
        Choose(forms.Project(), P::kPile, 1);
        Type(forms.Project(), P::kPlateArea, "2");
        Leave(forms.Project(), P::kPlateArea);
        Type(forms.Project(), P::kRatio, "0.25");
        Leave(forms.Project(), P::kRatio);
        Commit();
        doc.SetModifiedFlag(false);
        prompt = ScriptedPrompt{};
    }
    ~FieldBounds() override {
        for (int i = 0; i < kFormCount; ++i)
            forms.Form(i).SetHost(nullptr);
    }

    TEST_HEADER& H() { return doc.m_TestHeader; }
    PROJECT_INFO& Pi() { return doc.GetProjectInfo(); }

    test::FakeHost hosts[kFormCount];
};

TEST_F(FieldBounds, ACommitRefusesEveryNumberBeyondItsRangeAndKeepsTheHeader) {
    for (const Field& f : kFields) {
        CParamForm& form = forms.Form(f.form);
        const std::string shown = form.Controls().Text(f.id);
        for (const Bad& bad : BadTexts(f, form)) {
            const TEST_HEADER header = H();
            const PROJECT_INFO block = Pi();
            Type(form, f.id, bad.text);
            prompt = ScriptedPrompt{};
            Commit();
            EXPECT_EQ(Messages(), std::vector<std::string>{bad.message})
                << f.id << " \"" << bad.text << '"';
            const std::vector<int>& focused = hosts[f.form].focused;
            EXPECT_EQ(focused.empty() ? 0 : focused.back(), f.id) << f.id << " " << bad.text;
            EXPECT_EQ(std::memcmp(&header, &H(), sizeof header), 0)
                << f.id << " \"" << bad.text << '"';
            EXPECT_EQ(std::memcmp(&block, &Pi(), sizeof block), 0)
                << f.id << " \"" << bad.text << '"';
        }
        Type(form, f.id, shown);
    }
}

TEST_F(FieldBounds, LeavingANumberOutsideItsRangeTellsItAndPutsTheLastAcceptedTextBack) {
    for (const Field& f : kFields) {
        CParamForm& form = forms.Form(f.form);
        const std::string shown = form.Controls().Text(f.id);
        for (const Bad& bad : BadTexts(f, form)) {
            const TEST_HEADER header = H();
            const PROJECT_INFO block = Pi();
            Type(form, f.id, bad.text);
            prompt = ScriptedPrompt{};
            hosts[f.form].focused.clear();
            const bool outside = bad.message == f.range;
            EXPECT_EQ(Leave(form, f.id), !outside) << f.id << " \"" << bad.text << '"';
            if (outside) {
                EXPECT_EQ(Messages(), std::vector<std::string>{bad.message})
                    << f.id << " \"" << bad.text << '"';
                EXPECT_EQ(prompt.Boxes().at(0).flags, MB_OK | MB_ICONEXCLAMATION);
                EXPECT_EQ(form.Controls().Text(f.id), shown) << f.id << " \"" << bad.text << '"';
                EXPECT_EQ(hosts[f.form].focused, std::vector<int>{f.id}) << f.id;
            } else {
                // A text that is no number stays for the commit to tell, as the framework does.
                EXPECT_TRUE(prompt.Boxes().empty()) << f.id << " \"" << bad.text << '"';
                EXPECT_EQ(form.Controls().Text(f.id), bad.text) << f.id;
            }
            // Nothing of it was kept: the next commit changes nothing, and tells only the text
            // that is still there.
            prompt = ScriptedPrompt{};
            Commit();
            EXPECT_EQ(Messages(),
                      outside ? std::vector<std::string>{} : std::vector<std::string>{bad.message})
                << f.id << " \"" << bad.text << '"';
            EXPECT_EQ(std::memcmp(&header, &H(), sizeof header), 0)
                << f.id << " \"" << bad.text << '"';
            EXPECT_EQ(std::memcmp(&block, &Pi(), sizeof block), 0)
                << f.id << " \"" << bad.text << '"';
            Type(form, f.id, shown);
            Leave(form, f.id);
        }
    }
}

TEST_F(FieldBounds, KeystrokesOnTheWayToARefusedTextAreUndoneInTheProjectBlock) {
    CParaDialog& form = forms.Project();
    Choose(form, P::kPile, 0);
    Type(form, P::kPileLength, "10");
    ASSERT_TRUE(Leave(form, P::kPileLength));
    // "1" is a pile length of its own before "1e40" is refused.
    for (const char* text : {"1", "1e", "1e4", "1e40"})
        Type(form, P::kPileLength, text);
    EXPECT_DOUBLE_EQ(Pi().pileLength, 1.0);
    EXPECT_FALSE(Leave(form, P::kPileLength));
    EXPECT_EQ(Messages(), std::vector<std::string>{"请输入一个 0 至 1000 之间的数字。"});
    EXPECT_EQ(form.Controls().Text(P::kPileLength), "10");
    EXPECT_DOUBLE_EQ(Pi().pileLength, 10.0);
    Commit();
    EXPECT_FLOAT_EQ(H().pileLength, 10.0f);
}

TEST_F(FieldBounds, LeavingAnAcceptedOrUntouchedEditTellsNothing) {
    CjiXianDlg& alarm = forms.Alarm();
    Type(alarm, J::kLimitIds[0], "55.5");
    EXPECT_TRUE(Leave(alarm, J::kLimitIds[0]));
    // The accepted text is the one a later refusal goes back to.
    Type(alarm, J::kLimitIds[0], "1e40");
    EXPECT_FALSE(Leave(alarm, J::kLimitIds[0]));
    EXPECT_EQ(alarm.Controls().Text(J::kLimitIds[0]), "55.5");
    prompt = ScriptedPrompt{};

    // A value beyond the range from a file is shown as it is; passing through its edit says
    // nothing, and the commit tells it and keeps it.
    H().limitMaxUplift = 5000.0f;
    Reload();
    EXPECT_EQ(alarm.Controls().Text(J::kLimitIds[1]), "5000");
    EXPECT_TRUE(Leave(alarm, J::kLimitIds[1]));
    EXPECT_TRUE(prompt.Boxes().empty());
    Commit();
    EXPECT_EQ(Messages(), std::vector<std::string>{"请输入一个 0 至 1000 之间的数字。"});
    EXPECT_FLOAT_EQ(H().limitMaxUplift, 5000.0f);
}

class LoadUnitSwitch : public FieldBounds {
protected:
    // Every load of the test, in grade order.
    std::vector<int> Loads() const {
        std::vector<int> loads;
        const CTestData& data = doc.GetTestData();
        for (int g = 0; g < data.GetGradeCount(); ++g)
            for (int r = 0; r < data.GetReadingCount(g); ++r) {
                READING_REC reading{};
                data.GetReading(reading, g, r);
                loads.push_back(reading.load);
            }
        return loads;
    }
    bool AnyLoad() const {
        for (int load : Loads())
            if (load != 0)
                return true;
        return false;
    }
};

TEST_F(LoadUnitSwitch, ARefusedAreaNeverBecomesTheFactorAndTheLoadsComeBack) {
    CParaDialog& form = forms.Project();
    ASSERT_TRUE(AnyLoad());
    const std::vector<int> loads = Loads();
    for (const char* area : {"1e40", "-1e39", "inf", "nan", "101"}) {
        Type(form, P::kPlateArea, area);
        Leave(form, P::kPlateArea);
    }
    EXPECT_DOUBLE_EQ(Pi().plateArea, 2.0);
    prompt = ScriptedPrompt{};
    Choose(form, P::kKn, 1);
    Choose(form, P::kKn, 0);
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(Loads(), loads);
}

TEST_F(LoadUnitSwitch, AnAreaFromAFileThatWouldWipeOrOverflowTheLoadsIsRefused) {
    CParaDialog& form = forms.Project();
    ASSERT_TRUE(AnyLoad());
    // A file's float holds what the edit never takes.
    for (const float area : {1e38f, 1e6f, 1e-9f}) {
        H().plateArea = area;
        Reload();
        Pi().plateArea = area;
        const std::vector<int> loads = Loads();
        prompt = ScriptedPrompt{};
        Choose(form, P::kKn, 1);
        EXPECT_EQ(Messages(), std::vector<std::string>{std::string(P::kMsgLoadsLostByArea)})
            << area;
        EXPECT_EQ(prompt.Boxes().at(0).flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(form.Controls().Value(P::kKn), 0) << area;
        EXPECT_EQ(Pi().loadUnit, 0) << area;
        EXPECT_EQ(Loads(), loads) << area;
    }
}

} // namespace
} // namespace kpx
