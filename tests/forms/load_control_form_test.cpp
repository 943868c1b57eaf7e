// The load control form: the replenish block, the unit label, the upload-mode list, the
// load-sensor type always stored as oil pressure, and the four text edits that commit at once.
#include "forms/he_zai_dlg.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "forms/form_text.h"
#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

using Z = CHeZaiDlg;

// Each test starts from a new document after the forms' first update, with the modified flag
// cleared by the rig. The fixture adds a fake host so that focus moves can be checked.
class LoadControlForm : public ::testing::Test, protected test::FormRig {
protected:
    LoadControlForm() { form.SetHost(&host); }
    // The host is a member of this class, so it is destroyed before the FormRig base that owns the
    // form. Detaching it first keeps the form from holding a pointer to a destroyed host.
    ~LoadControlForm() override { form.SetHost(nullptr); }

    const FormControls& Ctl() const { return form.Controls(); }
    // Which of 1245, 1249, 1242, 1243, 1246, 1247, 1248 are shown, and label 1248.
    std::string Block() const {
        // Builds one '1' or '0' per control in the fixed order of the list, then a space and the
        // unit label's text. For example, "1111101 kN" means everything is shown except the
        // percent edit, and the label reads kN.
        std::string shown;
        for (int id : {Z::kModeLabel, Z::kDropLabel, Z::kByValue, Z::kByPercent, Z::kDropKn,
                       Z::kDropPercent, Z::kUnitLabel})
            shown += Ctl().IsVisible(id) ? '1' : '0';
        return shown + " " + Ctl().Text(Z::kUnitLabel);
    }

    CHeZaiDlg& form = forms.LoadControl();
    test::FakeHost host;
};

TEST_F(LoadControlForm, TheReplenishBlockFollowsItsRadios) {
    // A new document replenishes by value, so the kN edit is shown and the percent edit is hidden.
    EXPECT_EQ(Block(), "1111101 kN");
    const std::pair<int, const char*> steps[] = {
        {Z::kByPercent, "1111011 %"},  {Z::kNoReplenish, "0000000 %"},
        {Z::kReplenish, "1111011 %"}, // back with the mode that was in force
        {Z::kByValue, "1111101 kN"},   {Z::kNoReplenish, "0000000 kN"},
        {Z::kReplenish, "1111101 kN"},
    };
    for (const auto& [id, expected] : steps) {
        // The replenish radios form the group that starts at kReplenish, and the mode radios form
        // the group that starts at kByValue. The index is 1 for the second button of either group.
        // For example, kByPercent gives group kByValue with index 1.
        const int group =
            id == Z::kReplenish || id == Z::kNoReplenish ? Z::kReplenish : Z::kByValue;
        // The flag is cleared before each click, so every step must mark the document on its own.
        // The unit label keeps its last text while the block is hidden, as in "0000000 %".
        doc.SetModifiedFlag(false);
        Choose(form, group, id == Z::kNoReplenish || id == Z::kByPercent ? 1 : 0);
        EXPECT_EQ(Block(), expected) << id;
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(LoadControlForm, AFileReplenishingByPercentageLoadsWithThePercentEdit) {
    TEST_HEADER& h = doc.m_TestHeader;
    // A stored 0 selects the replenish block, and 1 hides it, as the second reload shows.
    h.loadReplenish = 0;
    h.replenishBy = 1;
    Reload();
    EXPECT_EQ(Block(), "1111011 %");
    h.loadReplenish = 1;
    Reload();
    EXPECT_EQ(Block(), "0000000 %");
}

TEST_F(LoadControlForm, TypingInTheInstrumentNumberCommitsTheWholeFormSilently) {
    Type(form, Z::kPressurisingTime, "2001"); // out of range: kept, told at the commit
    Type(form, Z::kDropKn, "55.5");
    // The force-sensor choice still stores 1, the oil-pressure value.
    Choose(form, Z::kForceSensor, 0);
    doc.SetModifiedFlag(false);
    // A keystroke in this edit stores every field that reads well and skips the out-of-range time
    // (it stays 0) without a message box. The message waits for the commit.
    Type(form, Z::kInstrumentNo, "Q");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(prompt.Boxes().empty());
    const TEST_HEADER& h = doc.m_TestHeader;
    EXPECT_STREQ(h.instrumentNo, "Q");
    EXPECT_FLOAT_EQ(h.loadDropKn, 55.5f);
    EXPECT_EQ(h.loadSensorType, 1);
    EXPECT_EQ(h.maxPressurisingTime, 0);
    Commit();
    EXPECT_EQ(Messages(), std::vector<std::string>{"请输入一个 0 至 2000 之间的整数。"});
    EXPECT_EQ(host.focused, std::vector<int>{Z::kPressurisingTime});
    EXPECT_EQ(h.maxPressurisingTime, 0);
}

TEST_F(LoadControlForm, NumbersTakeFifteenBytesAndEndWithTheirNul) {
    Type(form, Z::kInstrumentNo, std::string(15, '8'));
    // Seven ASCII bytes plus four Chinese characters at two GBK bytes each make exactly 15 bytes.
    // Byte 15 stays NUL.
    Type(form, Z::kUploadNo, std::string(7, 'u') + "上传编号"); // 7 + 8 GBK bytes
    EXPECT_EQ(std::string(doc.m_TestHeader.instrumentNo, 15), std::string(15, '8'));
    EXPECT_EQ(doc.m_TestHeader.instrumentNo[15], '\0');
    EXPECT_EQ(FieldToUtf8(doc.m_TestHeader.uploadNo), std::string(7, 'u') + "上传编号");
    EXPECT_EQ(doc.m_TestHeader.uploadNo[15], '\0');
    // Fourteen bytes plus two make 16, one more than fits. The commit refuses the text and keeps
    // the previous value.
    Type(form, Z::kUploadNo, std::string(14, 'u') + "号");
    Commit();
    EXPECT_EQ(Messages(), std::vector<std::string>{"输入的字符请不要多于 15 个。"});
    EXPECT_EQ(FieldToUtf8(doc.m_TestHeader.uploadNo), std::string(7, 'u') + "上传编号");
}

TEST_F(LoadControlForm, RangesAndTheCoordinatesWholeParts) {
    struct Case {
        int field;
        const char* text;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {Z::kPressureRange, "3001", "请输入一个 0 至 3000 之间的整数。"},
        {Z::kDropKn, "2000.5", "请输入一个 0 至 2000 之间的数字。"},
        {Z::kDropPercent, "-1", "请输入一个 0 至 1000 之间的数字。"},
        {Z::kLongitude, "361", "请输入一个 0 至 360 之间的整数。"},
        {Z::kLongitude, "360.75", ""},
        {Z::kLatitude, "-0.5", ""},
        {Z::kLatitude, "-1", "请输入一个 0 至 360 之间的整数。"},
        {Z::kLatitude, "北纬", "请输入一个数字。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Type(form, c.field, c.text);
        // The prompt is reset so that Messages holds only this case's box.
        prompt = ScriptedPrompt{};
        Commit();
        if (*c.message)
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(prompt.Boxes().empty());
        // A valid text is put back so that the next case's commit can only be refused by its own
        // field.
        Type(form, c.field, "1");
    }
    // Only the whole part is range-checked, so 360.75 passes and -0.5 (whole part 0) passes while
    // -1 fails. The stored value keeps its fraction.
    Type(form, Z::kLongitude, "118.7969");
    Commit();
    EXPECT_DOUBLE_EQ(doc.m_TestHeader.longitude, 118.7969);
}

TEST_F(LoadControlForm, TheUploadListKeepsItsOrderAndStoresTheIndex) {
    const std::vector<std::string> expected = {
        "Merrow模式", "关闭", "Qorvane模式", "Calder模式", "Qorvane-VKM模式", "Qorvane-VK模式"};
    EXPECT_EQ(Ctl().Entries(Z::kUploadMode), expected);
    // A new document selects index 1, the second entry.
    EXPECT_EQ(Ctl().Value(Z::kUploadMode), 1);
    Choose(form, Z::kUploadMode, 4);
    EXPECT_TRUE(doc.IsModified());
    Commit();
    EXPECT_EQ(doc.m_TestHeader.uploadMode, 4);
    // An index with no list entry leaves the list with no selection (-1). The commit then leaves
    // the stored 9 untouched instead of writing -1.
    doc.m_TestHeader.uploadMode = 9; // no entry: none shown, and kept
    Reload();
    EXPECT_EQ(Ctl().Value(Z::kUploadMode), -1);
    Commit();
    EXPECT_EQ(doc.m_TestHeader.uploadMode, 9);
    EXPECT_FALSE(Ctl().IsEnabled(Z::kForceSensor));
    EXPECT_TRUE(Ctl().IsEnabled(Z::kOilSensor));
}

TEST_F(LoadControlForm, AStoredTimeOutsideTheRangeIsShownWholeAndKept) {
    // The stored time is shown in full even though the commit refuses it. The commit reports the
    // range but keeps 100000.
    doc.m_TestHeader.maxPressurisingTime = 100000;
    Reload();
    EXPECT_EQ(Ctl().Text(Z::kPressurisingTime), "100000");
    Commit();
    EXPECT_EQ(doc.m_TestHeader.maxPressurisingTime, 100000);
    EXPECT_EQ(Messages(), std::vector<std::string>{"请输入一个 0 至 2000 之间的整数。"});
}

} // namespace
} // namespace kpx
