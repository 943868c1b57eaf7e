// The new-test wizard on screen: its controls, the range messages, the refusal, and the command.
#include "record/qt/new_file_wizard.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/prompt.h"
#include "record/qt/wizard_new_test_ui.h"
#include "record/tarn_doc.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/record/qt/screenshots.h"

namespace kpx {
namespace {

constexpr char kRefusal[] = "对不起! 部分参数输入错误, 无法建立新文件!";

class WizardTest : public ::testing::Test {
protected:
    // The comma expression runs EnsurePaintingApp before any widget exists. app is declared first,
    // so it is set up before prompt and before wizard, which is built with prompt.
    WizardTest() : app((test::EnsurePaintingApp(), 0)), wizard(prompt) {}

    // Anything the prompt recorded as unexpected fails the test.
    void TearDown() override { EXPECT_TRUE(prompt.Unexpected().empty()); }

    // Shows the wizard without a modal loop and presses OK as the user would.
    void PressOk() {
        // The range test presses OK many times on a dialog that stays open, so the dialog is
        // opened only once.
        if (!wizard.isVisible())
            wizard.open();
        QTest::mouseClick(wizard.OkButton(), Qt::LeftButton);
    }

    int app;
    ScriptedPrompt prompt;
    CNewFileWizard wizard;
};

// A wizard built from given values shows each value in its control. The default wizard shows
// unloading checked, 5 as the second load interval and 180 as the fifth unload interval.
TEST_F(WizardTest, ShowsTheGivenValuesInEveryControl) {
    NewTestValues v;
    v.includeUnloading = 0;
    v.maxLoad = 2500;
    v.gradeCount = 12;
    v.firstMultiple = 3;
    for (int i = 0; i < kWizardIntervalCount; ++i) {
        v.loadIntervals[i] = 100 + i;
        v.unloadIntervals[i] = 200 + i;
    }
    CNewFileWizard given(prompt, nullptr, v);
    EXPECT_EQ(given.windowTitle(), "建立一个新文件");
    EXPECT_FALSE(given.IncludeUnloadingBox()->isChecked());
    EXPECT_EQ(given.MaxLoadEdit()->text(), "2500");
    EXPECT_EQ(given.GradeCountEdit()->text(), "12");
    EXPECT_EQ(given.FirstMultipleEdit()->text(), "3");
    for (int i = 0; i < kWizardIntervalCount; ++i) {
        EXPECT_EQ(given.LoadIntervalEdit(i)->text(), QString::number(100 + i)) << i;
        EXPECT_EQ(given.UnloadIntervalEdit(i)->text(), QString::number(200 + i)) << i;
    }

    // The defaults, and the system's texts on the controls.
    EXPECT_TRUE(wizard.IncludeUnloadingBox()->isChecked());
    EXPECT_EQ(wizard.IncludeUnloadingBox()->text(), "  包含卸载数据");
    EXPECT_EQ(wizard.LoadIntervalEdit(1)->text(), "5");
    EXPECT_EQ(wizard.UnloadIntervalEdit(4)->text(), "180");
    EXPECT_EQ(wizard.OkButton()->text(), "确定");
    EXPECT_EQ(wizard.CancelButton()->text(), "取消");
    QStringList labels;
    for (const QLabel* label : wizard.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"最大预估载荷:", "kN", "分级数:", "首次加载级数:",
                             "加载采样间隔时间 (分):", "卸载采样间隔时间 (分):"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;

    test::SaveScreenshot(wizard, "new_file_wizard.png");
}

// A 0 at position 5 of either list is refused with one error box and a beep of 0, and the dialog
// closes as rejected. Each pass uses its own prompt with a single IDOK answer for that box.
TEST_F(WizardTest, ZeroIntervalAfterPositionZeroIsRefusedAndClosesAsCancelled) {
    for (const bool unloading : {false, true}) {
        SCOPED_TRACE(unloading ? "unloading" : "loading");
        ScriptedPrompt refusals;
        refusals.Answer(IDOK);
        CNewFileWizard w(refusals);
        w.open();
        (unloading ? w.UnloadIntervalEdit(5) : w.LoadIntervalEdit(5))->setText("0");
        QTest::mouseClick(w.OkButton(), Qt::LeftButton);
        ASSERT_EQ(refusals.Boxes().size(), 1u);
        EXPECT_EQ(refusals.Boxes()[0].text, kRefusal);
        EXPECT_EQ(refusals.Boxes()[0].caption, "错误");
        EXPECT_EQ(refusals.Boxes()[0].flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(refusals.Beeps(), std::vector<unsigned>{0});
        EXPECT_TRUE(refusals.Unexpected().empty());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
}

// The fields are read loosely: " 3" gives 3, "7min" gives 7 and "abc" gives 0. A 0 at position 0
// of either list passes.
TEST_F(WizardTest, OkGivesTheEnteredValuesAndZeroAtPositionZeroIsAccepted) {
    wizard.IncludeUnloadingBox()->setChecked(false);
    wizard.MaxLoadEdit()->setText("500");
    wizard.GradeCountEdit()->setText(" 3");
    wizard.FirstMultipleEdit()->setText("1");
    wizard.LoadIntervalEdit(0)->setText("0");
    wizard.LoadIntervalEdit(11)->setText("45");
    wizard.UnloadIntervalEdit(0)->setText("abc"); // reads as 0, which position 0 may be
    wizard.UnloadIntervalEdit(3)->setText("7min");
    PressOk();
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);

    // expected starts from the defaults, so loadIntervals[0] stays at its default, which must
    // equal the entered 0 for the comparison to pass.
    NewTestValues expected;
    expected.includeUnloading = 0;
    expected.maxLoad = 500;
    expected.gradeCount = 3;
    expected.firstMultiple = 1;
    expected.loadIntervals[11] = 45;
    expected.unloadIntervals[0] = 0;
    expected.unloadIntervals[3] = 7;
    const NewTestValues& got = wizard.Values();
    EXPECT_EQ(got.includeUnloading, expected.includeUnloading);
    EXPECT_EQ(got.maxLoad, expected.maxLoad);
    EXPECT_EQ(got.gradeCount, expected.gradeCount);
    EXPECT_EQ(got.firstMultiple, expected.firstMultiple);
    EXPECT_EQ(got.loadIntervals, expected.loadIntervals);
    EXPECT_EQ(got.unloadIntervals, expected.unloadIntervals);
}

// Each out-of-range value brings one warning box, answered with IDOK. The dialog stays open with
// the text selected, and the old text is put back so that only one field is wrong at a time.
TEST_F(WizardTest, ValueOutOfRangeKeepsTheDialogOpenWithTheRangeMessage) {
    struct Case {
        QLineEdit* edit;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {wizard.GradeCountEdit(), "31", "请输入一个 1 至 30 之间的整数。"},
        {wizard.GradeCountEdit(), "0", "请输入一个 1 至 30 之间的整数。"},
        {wizard.MaxLoadEdit(), "100001", "请输入一个 1 至 100000 之间的整数。"},
        {wizard.FirstMultipleEdit(), "10", "请输入一个 1 至 9 之间的整数。"},
        {wizard.FirstMultipleEdit(), "x", "请输入一个整数。"},
        // Intervals the saved header could only keep wrapped to 16 bits.
        {wizard.LoadIntervalEdit(3), "70000", "请输入一个 0 至 65535 之间的整数。"},
        {wizard.UnloadIntervalEdit(11), "99999", "请输入一个 0 至 65535 之间的整数。"},
        {wizard.UnloadIntervalEdit(0), "-5", "请输入一个 0 至 65535 之间的整数。"},
    };
    std::size_t boxes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString before = c.edit->text();
        c.edit->setText(c.text);
        prompt.Answer(IDOK);
        PressOk();
        ASSERT_EQ(prompt.Boxes().size(), ++boxes);
        EXPECT_EQ(prompt.Boxes().back().text, c.message);
        EXPECT_EQ(prompt.Boxes().back().flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(c.edit->selectedText(), c.text); // the refused field is ready for retyping
        c.edit->setText(before);
    }
    // Range warnings do not beep, unlike the refusal of a zero interval.
    EXPECT_TRUE(prompt.Beeps().empty());
    EXPECT_EQ(wizard.Values().gradeCount, 10); // refused values are not taken
    // 10, 1000 and the default intervals are the wizard's starting values, which remain because
    // every press was refused.
    EXPECT_EQ(wizard.Values().maxLoad, 1000);
    EXPECT_EQ(wizard.Values().loadIntervals, NewTestValues{}.loadIntervals);
    EXPECT_EQ(wizard.Values().unloadIntervals, NewTestValues{}.unloadIntervals);

    // Corrected, the same dialog accepts.
    wizard.GradeCountEdit()->setText("30");
    // The upper bounds 30 and 65535 are themselves accepted.
    wizard.LoadIntervalEdit(3)->setText("65535");
    PressOk();
    EXPECT_EQ(prompt.Boxes().size(), boxes);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.Values().gradeCount, 30);
    EXPECT_EQ(wizard.Values().loadIntervals[3], 65535);
}

// Cancel rejects the dialog and keeps the starting grade count of 10, although 5 was typed.
TEST_F(WizardTest, CancelChangesNothing) {
    wizard.open();
    wizard.GradeCountEdit()->setText("5");
    QTest::mouseClick(wizard.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_EQ(wizard.Values().gradeCount, 10);
    EXPECT_TRUE(prompt.Boxes().empty());
}

// ---- The command ---------------------------------------------------------------------------

class NewTestCommandTest : public WizardTest {
protected:
    // The document asks its questions through the same scripted prompt as the wizard.
    NewTestCommandTest() : ui(doc, prompt) { doc.SetPrompt(&prompt); }

    // The wizard as the user fills it: 5 grades from the fifth multiple, no unloading.
    void FillAndConfirm() {
        // The runner takes the place of running the wizard modally. It counts each run, fills in
        // the wizard and hands the dialog's result back to the command.
        ui.SetRunner([this](CNewFileWizard& w) {
            ++wizards;
            w.open();
            w.IncludeUnloadingBox()->setChecked(false);
            w.GradeCountEdit()->setText("5");
            w.FirstMultipleEdit()->setText("5");
            QTest::mouseClick(w.OkButton(), Qt::LeftButton);
            return w.result();
        });
    }

    CTarnDoc doc;
    WizardNewTestUi ui;
    int wizards = 0;
};

// One run of the wizard gives two grades, 0 and 1000; 1000 equals the wizard's default maximum
// load.
TEST_F(NewTestCommandTest, WizardValuesBuildTheTest) {
    FillAndConfirm();
    ASSERT_TRUE(doc.OnFileNew(ui));
    EXPECT_EQ(wizards, 1);
    const CTestData& grades = doc.GetTestData();
    ASSERT_EQ(grades.GetGradeCount(), 2);
    EXPECT_EQ(grades.GetGradeLoad(0), 0);
    EXPECT_EQ(grades.GetGradeLoad(1), 1000);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(prompt.Boxes().empty()); // an unmodified document is not asked about
}

// Cancel on the save question stops before the wizard runs, and No lets it run.
TEST_F(NewTestCommandTest, ModifiedDocumentIsAskedAboutFirst) {
    FillAndConfirm();
    doc.SetTitle("新文件.KPX");
    doc.SetModifiedFlag(true);
    prompt.Answer(IDCANCEL);
    EXPECT_FALSE(doc.OnFileNew(ui));
    EXPECT_EQ(wizards, 0);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "是否保存对 新文件.KPX 的更改？");
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);

    prompt.Answer(IDNO);
    EXPECT_TRUE(doc.OnFileNew(ui));
    EXPECT_EQ(wizards, 1);

    // Yes saves to the document's file before the new test replaces it.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kpx_wizard_" + std::to_string(::getpid()) + ".KPX");
    // Removing any earlier file makes the existence check prove that Yes saved the document.
    std::filesystem::remove(file);
    doc.SetPathName(file.string());
    doc.SetModifiedFlag(true);
    prompt.Answer(IDYES);
    EXPECT_TRUE(doc.OnFileNew(ui));
    // The question names the title while no path is set, and the full path once one is.
    EXPECT_EQ(prompt.Boxes().back().text, "是否保存对 " + file.string() + " 的更改？");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(wizards, 2);
    std::filesystem::remove(file);
}

} // namespace
} // namespace kpx
