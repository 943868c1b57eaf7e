// The project form: label sets, the pressure-method lock and its refusals, the project block
// that follows each keystroke, the load unit, the averaged channels and the header fields.
#include "forms/para_dialog.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "forms/form_text.h"
#include "platform/gbk_text.h"
#include "record/update_hint.h"
#include "tests/forms/form_rig.h"

namespace kpx {
namespace {

using P = CParaDialog;

// Each test starts from a new document after the forms' first update and an unmodified flag, with
// a fake host that records focus moves.
class ProjectForm : public ::testing::Test, protected test::FormRig {
protected:
    ProjectForm() { form.SetHost(&host); }
    ~ProjectForm() override { form.SetHost(nullptr); }

    const FormControls& Ctl() const { return form.Controls(); }
    // H() gives writable access to the header, used both to set up file state before a reload and
    // to read what a commit writes.
    TEST_HEADER& H() { return doc.m_TestHeader; }

    CParaDialog& form = forms.Project();
    test::FakeHost host;
};

TEST_F(ProjectForm, TheLabelSetFollowsPileOrFoundation) {
    struct Case {
        int choice;
        const char* lengthOrArea;
        const char* diameterOrRatio;
        const char* number;
        bool pileEditsShown;
    };
    // Choice 1 is a foundation, showing the plate-area and ratio edits. Choice 0 is a pile,
    // showing the length and diameter edits. The project block's foundation field takes the choice
    // index.
    const Case cases[] = {
        {1, "压板面积", "置 换 率", "试验点号", false},
        {0, "桩     长", "桩     径", "试验桩号", true}, // five blanks between the characters
    };
    for (const Case& c : cases) {
        Choose(form, P::kPile, c.choice);
        EXPECT_EQ(Ctl().Text(P::kLengthOrAreaLabel), c.lengthOrArea);
        EXPECT_EQ(Ctl().Text(P::kDiameterOrRatioLabel), c.diameterOrRatio);
        EXPECT_EQ(Ctl().Text(P::kNumberLabel), c.number);
        EXPECT_EQ(Ctl().IsVisible(P::kPileLength), c.pileEditsShown);
        EXPECT_EQ(Ctl().IsVisible(P::kDiameter), c.pileEditsShown);
        EXPECT_EQ(Ctl().IsVisible(P::kPlateArea), !c.pileEditsShown);
        EXPECT_EQ(Ctl().IsVisible(P::kRatio), !c.pileEditsShown);
        EXPECT_EQ(doc.GetProjectInfo().foundation, c.choice);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(ProjectForm, TheEditsOfTheMethodInForceAreReadOnly) {
    const int editIds[] = {P::kBore,         P::kJackNo,      P::kCalibrationK,
                           P::kCalibrationB, P::kRegressionK, P::kRegressionB};
    struct Case {
        int method;
        bool readOnly[6];
    };
    // The columns follow editIds. Each method locks only its own inputs: 0 locks the bore, 1 the
    // jack number, 2 the calibration pair and 3 the regression pair. The defaults of a new
    // document are accepted by every method, so no box appears.
    const Case cases[] = {
        {2, {false, false, true, true, false, false}},
        {1, {false, true, false, false, false, false}},
        {3, {false, false, false, false, true, true}},
        {0, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        Choose(form, P::kCylinderMethod, c.method);
        EXPECT_EQ(H().pressureCalc, c.method);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Ctl().IsReadOnly(editIds[i]), c.readOnly[i])
                << "method " << c.method << " edit " << editIds[i];
    }
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(ProjectForm, AcceptedMethodsWriteTheHeaderAndMarkTheDocument) {
    Type(form, P::kCalibrationK, "12.5");
    Type(form, P::kCalibrationB, "0.25");
    Type(form, P::kRegressionK, "3");
    doc.SetModifiedFlag(false);
    // Accepting method 2 writes the typed calibration pair into the header's equation fields.
    Choose(form, P::kCylinderMethod, 2);
    EXPECT_EQ(H().pressureCalc, 2);
    EXPECT_FLOAT_EQ(H().equationK, 12.5f);
    EXPECT_FLOAT_EQ(H().equationB, 0.25f);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    Type(form, P::kJackNo, "千斤顶-7");
    doc.SetModifiedFlag(false);
    // Switching to method 1 stores the jack number, unlocks the calibration edits and locks the
    // jack-number edit.
    Choose(form, P::kCylinderMethod, 1);
    EXPECT_EQ(H().pressureCalc, 1);
    EXPECT_STREQ(FieldToUtf8(H().jackNo).c_str(), "千斤顶-7");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(Ctl().IsReadOnly(P::kCalibrationK));
    EXPECT_TRUE(Ctl().IsReadOnly(P::kJackNo));
}

TEST_F(ProjectForm, ARefusedMethodShowsItsErrorAndReturnsToTheMethodInForce) {
    struct Case {
        int method;
        int field;
        const char* text;
        std::string_view message;
    };
    const Case cases[] = {
        {0, P::kBore, "0", P::kMsgBoreNotPositive},
        {0, P::kBore, "-140", P::kMsgBoreNotPositive},
        {2, P::kCalibrationK, "0", P::kMsgCalibrationKNotPositive},
        // The regression equation's own k decides, whatever the calibration equation's is.
        {3, P::kRegressionK, "-1", P::kMsgRegressionKNotPositive},
    };
    // The method in force is the table, chosen first.
    Choose(form, P::kCylinderMethod, 1);
    // Method 1 is chosen first, so each refusal must put the radio back to 1, not to a default.
    // The header must stay byte for byte the same, and the document must stay unmodified.
    for (const Case& c : cases) {
        Type(form, c.field, c.text);
        const TEST_HEADER before = H();
        doc.SetModifiedFlag(false);
        const std::size_t shown = prompt.Boxes().size();
        Choose(form, P::kCylinderMethod, c.method);
        ASSERT_EQ(prompt.Boxes().size(), shown + 1) << c.message;
        EXPECT_EQ(prompt.Boxes().back().text, c.message);
        EXPECT_EQ(prompt.Boxes().back().flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(Ctl().Value(P::kCylinderMethod), 1) << c.message;
        EXPECT_TRUE(Ctl().IsReadOnly(P::kJackNo));
        EXPECT_EQ(std::memcmp(&before, &H(), sizeof before), 0) << c.message;
        EXPECT_FALSE(doc.IsModified());
        // The field is mended to 5 so that a later case is refused only by its own bad value.
        Type(form, c.field, "5");
    }
}

TEST_F(ProjectForm, AfterALoadTheRefusedChoiceReturnsToTheFilesMethod) {
    // The file's method 2 with a zero bore makes method 0 refusable. The radio returns to 2, the
    // method loaded from the file.
    H().pressureCalc = 2;
    H().cylinderBore = 0;
    H().equationK = 7;
    Reload();
    EXPECT_EQ(Ctl().Text(P::kCalibrationK), "7");
    EXPECT_TRUE(Ctl().IsReadOnly(P::kCalibrationK));
    Choose(form, P::kCylinderMethod, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string(P::kMsgBoreNotPositive)});
    EXPECT_EQ(Ctl().Value(P::kCylinderMethod), 2);
    EXPECT_EQ(H().pressureCalc, 2);
}

TEST_F(ProjectForm, EachKeystrokeReachesTheProjectBlockAndMarksTheDocument) {
    Type(form, P::kSite, "南京");
    EXPECT_TRUE(doc.IsModified());
    // The project block holds the site as GBK bytes, not UTF-8.
    EXPECT_STREQ(doc.GetProjectInfo().siteName, Utf8ToGbk("南京").c_str());
    Type(form, P::kPileNo, "A-12");
    Type(form, P::kPileLength, "12.5");
    Type(form, P::kDiameter, "600");
    Choose(form, P::kRound, 1);
    const PROJECT_INFO& pi = doc.GetProjectInfo();
    EXPECT_STREQ(pi.pileNo, "A-12");
    EXPECT_DOUBLE_EQ(pi.pileLength, 12.5);
    EXPECT_EQ(pi.pileDiameter, 600);
    EXPECT_EQ(doc.GetPileShape(), 1);
    // A text that is no number leaves the number it stood for; an empty one reads 0.
    Type(form, P::kPileLength, "12.5x");
    EXPECT_DOUBLE_EQ(pi.pileLength, 12.5);
    Type(form, P::kPileLength, "");
    EXPECT_DOUBLE_EQ(pi.pileLength, 0.0);
}

TEST_F(ProjectForm, KeystrokesReadSilentlyAndTheCommitTellsTheFirstRefusalOnce) {
    // Both the bore and the jack count are bad, but only the first refusal reaches a box, and it
    // uses the exclamation icon rather than the error icon used for method refusals.
    Type(form, P::kBore, "abc");
    Type(form, P::kJackCount, "300");
    Type(form, P::kSite, "某工地二");
    EXPECT_TRUE(prompt.Boxes().empty());

    const std::int32_t bore = H().cylinderBore;
    const std::uint8_t jacks = H().jackCount;
    Commit();
    ASSERT_EQ(Messages(), std::vector<std::string>{"请输入一个整数。"});
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(host.focused, std::vector<int>{P::kBore});
    // The refused fields keep their header values; the fields after them are stored.
    EXPECT_EQ(H().cylinderBore, bore);
    EXPECT_EQ(H().jackCount, jacks);
    EXPECT_EQ(FieldToUtf8(H().siteName), "某工地二");
    // The untouched edits still write their texts, so the commit went on past the refused fields.
    EXPECT_STREQ(H().jackNo, "200301");
    EXPECT_FLOAT_EQ(H().equationK, 0.02211f);
    // The refused texts stay for the user to mend.
    EXPECT_EQ(Ctl().Text(P::kBore), "abc");
}

TEST_F(ProjectForm, RangesFitTheirFieldsAndTellTheirMessages) {
    struct Case {
        int field;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {P::kJackCount, "256", "请输入一个 0 至 255 之间的整数。"},
        {P::kJackCount, "x", "请输入一个整数。"},
        {P::kCalibrationK, "200000000", "请输入一个 0 至 1e+08 之间的数字。"},
        {P::kCalibrationB, "-0.5x", "请输入一个数字。"},
        {P::kRegressionB, "1,5", "请输入一个数字。"},
        {P::kPileLength, "1O", "请输入一个数字。"},
        {P::kDiameter, "8.5", "请输入一个整数。"},
        {P::kSite, std::string(65, 'a'), "输入的字符请不要多于 64 个。"},
        {P::kSite, std::string(63, 'a') + "工", "输入的字符请不要多于 64 个。"},
    };
    for (const Case& c : cases) {
        Type(form, c.field, c.text);
        // A fresh pile number is typed after the bad field, so each case can show that the fields
        // after a refusal are still stored.
        Type(form, P::kPileNo, "P" + std::to_string(c.field));
        const TEST_HEADER before = H();
        prompt = ScriptedPrompt{};
        Commit();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.text;
        // The refused edit gets the focus back.
        EXPECT_EQ(host.focused.back(), c.field);
        EXPECT_EQ(FieldToUtf8(H().pileNo), "P" + std::to_string(c.field));
        // Nothing of the refused field reaches the header.
        TEST_HEADER expected = H();
        switch (c.field) {
        case P::kJackCount:
            expected.jackCount = before.jackCount;
            break;
        case P::kCalibrationK:
        case P::kCalibrationB:
            // A refused calibration text changes nothing, because the header's equation fields are
            // written from the regression edits here.
            break; // not the pair in force: the regression pair was written
        case P::kRegressionB:
            expected.equationB = before.equationB;
            break;
        case P::kPileLength:
            expected.pileLength = before.pileLength;
            break;
        case P::kDiameter:
            expected.pileDiameter = before.pileDiameter;
            break;
        case P::kSite:
            std::memcpy(expected.siteName, before.siteName, sizeof before.siteName);
            break;
        default:
            break;
        }
        EXPECT_EQ(std::memcmp(&expected, &H(), sizeof expected), 0) << c.text;
        // A valid text is put back so that the next case's commit sees only its own refusal.
        Type(form, c.field, "1");
    }
}

TEST_F(ProjectForm, ASiteOf64BytesEndingInAChineseCharacterFitsTheHeaderAndIsCutForTheBlock) {
    // Sixty-two bytes plus a two-byte character make 64 bytes. That fills the 65-byte header field
    // with its NUL.
    const std::string site = std::string(62, 's') + "工"; // 62 + 2 GBK bytes
    Type(form, P::kPileNo, "P1");
    Type(form, P::kSite, site);
    const PROJECT_INFO& pi = doc.GetProjectInfo();
    // The block's 64 bytes hold 63: the character that would straddle the NUL goes whole.
    EXPECT_EQ(std::strlen(pi.siteName), 62u);
    EXPECT_STREQ(pi.pileNo, "P1");
    Commit();
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(H().siteName[64], '\0');
    EXPECT_EQ(FieldToUtf8(H().siteName), site);
    // The serial number is never written from its edit, so it stays empty.
    EXPECT_EQ(H().serialNo[0], '\0');
    EXPECT_STREQ(H().pileNo, "P1");
}

TEST_F(ProjectForm, HeaderTextsWithoutTheirNulAreReadUpToTheFieldWidth) {
    // Fields filled to their full width with no NUL are read up to their width: 65, 25, 25, 32 and
    // 16 bytes.
    std::memset(H().siteName, 'A', sizeof H().siteName);
    std::memset(H().serialNo, 'B', sizeof H().serialNo);
    std::memset(H().pileNo, 'C', sizeof H().pileNo);
    std::memset(H().jackNo, 'J', sizeof H().jackNo);
    std::memset(H().pressureSensorNo, 'S', sizeof H().pressureSensorNo);
    Reload();
    EXPECT_EQ(Ctl().Text(P::kSite), std::string(65, 'A'));
    EXPECT_EQ(Ctl().Text(P::kSerialNo), std::string(25, 'B'));
    EXPECT_EQ(Ctl().Text(P::kPileNo), std::string(25, 'C'));
    EXPECT_EQ(Ctl().Text(P::kJackNo), std::string(32, 'J'));
    EXPECT_EQ(Ctl().Text(P::kSensorNo), std::string(16, 'S'));
    // Longer than the edits take: the commit says so and keeps the file's bytes.
    Commit();
    // The 65-byte site is longer than the 64 the edit allows. The commit reports this and leaves
    // the file's bytes as they were.
    EXPECT_EQ(Messages(), std::vector<std::string>{"输入的字符请不要多于 64 个。"});
    EXPECT_EQ(std::string(H().siteName, 65), std::string(65, 'A'));
}

TEST_F(ProjectForm, KpaConvertsEveryLoadOnceAndLocksThePlateArea) {
    test::HintSpy spy;
    doc.AddView(&spy);
    Choose(form, P::kPile, 1);
    Type(form, P::kPlateArea, "2");
    const int before = doc.GetTestData().GetGradeLoad(3);
    // With a plate area of 2, switching to kPa divides each grade load by 2 using integer
    // division, then sends a data-changed hint from the forms' first view.
    Choose(form, P::kKn, 1);
    EXPECT_EQ(doc.GetTestData().GetGradeLoad(3), before / 2);
    EXPECT_EQ(doc.GetProjectInfo().loadUnit, 1);
    EXPECT_FALSE(Ctl().IsEnabled(P::kPlateArea));
    ASSERT_FALSE(spy.hints.empty());
    EXPECT_EQ(spy.hints.back(), kHintDataChanged);
    EXPECT_EQ(spy.senders.back(), &forms.ViewAt(0));
    // Switching back to kN restores the load and unlocks the plate-area edit.
    Choose(form, P::kKn, 0);
    EXPECT_EQ(doc.GetTestData().GetGradeLoad(3), before);
    EXPECT_TRUE(Ctl().IsEnabled(P::kPlateArea));
    EXPECT_TRUE(prompt.Boxes().empty());
    doc.RemoveView(&spy);
}

TEST_F(ProjectForm, KpaWithoutAPlateAreaIsRefusedAndTheLoadsStay) {
    Choose(form, P::kPile, 1);
    // An empty, zero or negative plate area is refused with the error icon. The radio, the load
    // unit and the loads stay as they were.
    for (const char* area : {"", "0", "-1"}) {
        Type(form, P::kPlateArea, area);
        const int before = doc.GetTestData().GetGradeLoad(3);
        prompt = ScriptedPrompt{};
        Choose(form, P::kKn, 1);
        EXPECT_EQ(Messages(), std::vector<std::string>{"压板面积不能小于等于0"}) << area;
        EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(Ctl().Value(P::kKn), 0);
        EXPECT_EQ(doc.GetProjectInfo().loadUnit, 0);
        EXPECT_EQ(doc.GetTestData().GetGradeLoad(3), before);
        EXPECT_TRUE(Ctl().IsEnabled(P::kPlateArea));
    }
}

TEST_F(ProjectForm, ALoadedKpaTestLocksThePlateAreaAndAKnTestFreesIt) {
    // A kPa file locks the plate-area edit on load, and a kN file unlocks it.
    H().loadUnit = 1;
    Reload();
    EXPECT_FALSE(Ctl().IsEnabled(P::kPlateArea));
    H().loadUnit = 0;
    Reload();
    EXPECT_TRUE(Ctl().IsEnabled(P::kPlateArea));
}

TEST_F(ProjectForm, ADataChangeRewritesOnlyItsFieldsAndLeavesWhatWasTyped) {
    const std::pair<int, const char*> typed[] = {
        {P::kBore, "321"},         {P::kJackCount, "3"},      {P::kJackNo, "J9"},
        {P::kCalibrationK, "7"},   {P::kCalibrationB, "0.5"}, {P::kRegressionK, "0.5"},
        {P::kRegressionB, "-0.1"}, {P::kSerialNo, "S-1"},     {P::kSensorNo, "PS-2"},
        {P::kSite, "工地三"},
    };
    for (const auto& [id, text] : typed)
        Type(form, id, text);
    PROJECT_INFO& pi = doc.GetProjectInfo();
    pi.plateArea = 0.5;
    pi.replacementRatio = 0.25;
    pi.testDate = 1700000000;
    doc.GetPileShape() = 1;
    // A data-changed hint rewrites only the plate area, ratio, date and shape from the block, with
    // three decimals for the numbers. Texts typed elsewhere survive.
    doc.UpdateAllViews(nullptr, kHintDataChanged);
    for (const auto& [id, text] : typed)
        EXPECT_EQ(Ctl().Text(id), text) << id;
    EXPECT_EQ(Ctl().Text(P::kPlateArea), "0.500");
    EXPECT_EQ(Ctl().Text(P::kRatio), "0.250");
    EXPECT_EQ(Ctl().Date(P::kDate), 1700000000);
    EXPECT_EQ(Ctl().Value(P::kRound), 1);
}

TEST_F(ProjectForm, AveragingButtonsWriteBothRecordsAndMarkTheDocument) {
    test::HintSpy spy;
    doc.AddView(&spy);
    // Clicking averaging button 2 flips it on. It writes both the project block and the header,
    // and sends exactly one data-changed hint.
    Click(form, P::kFirstAverage + 2);
    EXPECT_EQ(doc.GetProjectInfo().averaged[2], 1);
    EXPECT_EQ(H().averaged[2], 1);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(spy.hints.size(), 1u);
    EXPECT_EQ(spy.hints[0], kHintDataChanged);
    doc.RemoveView(&spy);
}

TEST_F(ProjectForm, TheCommitSetsTheAveragingButtonsFromTheHeader) {
    H().averaged[4] = 1;
    H().channelEnabled[4] = 1;
    H().channelEnabled[6] = 1;
    Commit();
    // Each button is checked from the header's averaged flag and enabled from its channel flag.
    // Here only channel 4 is checked, and only channels 4 and 6 are enabled.
    for (int i = 0; i < kChannelCount; ++i) {
        EXPECT_EQ(Ctl().Value(P::kFirstAverage + i), i == 4 ? 1 : 0) << i;
        EXPECT_EQ(Ctl().IsEnabled(P::kFirstAverage + i), i == 4 || i == 6) << i;
    }
}

TEST_F(ProjectForm, TheDateReachesTheBlockWhenThePickerLosesTheFocus) {
    form.Controls().SetDate(P::kDate, 1650000000);
    // The change notice alone does not store the date. Only losing the focus does.
    form.OnControlChanged(P::kDate);
    EXPECT_NE(doc.GetProjectInfo().testDate, 1650000000);
    form.OnControlFocusLost(P::kDate);
    EXPECT_EQ(doc.GetProjectInfo().testDate, 1650000000);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    // Losing the focus again with the same date does not mark the document.
    form.OnControlFocusLost(P::kDate);
    EXPECT_FALSE(doc.IsModified());
    Commit();
    EXPECT_EQ(H().testDate, 1650000000);
}

TEST_F(ProjectForm, SerialAndSensorNumbersAreShownButNeverStored) {
    Utf8ToField(H().serialNo, "LS-2024-001");
    Utf8ToField(H().pressureSensorNo, "PS9");
    Reload();
    EXPECT_EQ(Ctl().Text(P::kSerialNo), "LS-2024-001");
    EXPECT_EQ(Ctl().Text(P::kSensorNo), "PS9");
    // The typed texts are dropped at the commit, and the header keeps the loaded numbers.
    Type(form, P::kSerialNo, "other");
    Type(form, P::kSensorNo, "other");
    Commit();
    EXPECT_STREQ(H().serialNo, "LS-2024-001");
    EXPECT_STREQ(H().pressureSensorNo, "PS9");
}

TEST_F(ProjectForm, LoadingShowsNumbersWithThreeDecimalsAndTheCalibrationPairByMethod) {
    H().pileLength = 12.5f;
    H().plateArea = 0.25f;
    H().replacementRatio = 0.1f;
    H().pileDiameter = 1200;
    H().equationK = 0.1f;
    H().equationB = -0.2f;
    H().pressureCalc = 3;
    Reload();
    // Pile length, plate area and ratio show three decimals, and the diameter shows as an integer.
    EXPECT_EQ(Ctl().Text(P::kPileLength), "12.500");
    EXPECT_EQ(Ctl().Text(P::kPlateArea), "0.250");
    EXPECT_EQ(Ctl().Text(P::kRatio), "0.100");
    EXPECT_EQ(Ctl().Text(P::kDiameter), "1200");
    // Floats show their own precision.
    EXPECT_EQ(Ctl().Text(P::kRegressionK), "0.1");
    EXPECT_EQ(Ctl().Text(P::kRegressionB), "-0.2");
    // With method 3, the header's pair fills the regression edits, and the calibration K edit does
    // not receive the header's 0.1.
    EXPECT_EQ(Ctl().Text(P::kCalibrationK), "50");
}

TEST_F(ProjectForm, EnterMovesOnAndEscapeDoesNothing) {
    form.OnOK();
    form.OnCancel();
    // Enter moves the focus to the next control once, and Escape does not touch the host.
    EXPECT_EQ(host.nexts, 1);
}

} // namespace
} // namespace kpx
