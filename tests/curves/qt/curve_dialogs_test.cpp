// The mark, coordinates, export and channel dialogs typed into and closed as a user would.
#include "curves/channel_setup_command.h"
#include "curves/qt/channel_setup_dialog.h"
#include "curves/qt/coord_dialog.h"
#include "curves/qt/export_dialog.h"
#include "curves/qt/marked_dialog.h"
#include "curves/qt/qt_curve_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "tests/curves/curve_rig.h"
#include "tests/platform/qt/qt_test_env.h"

namespace kpx {
namespace {

class CurveDialogsTest : public ::testing::Test {
protected:
    // The comma expression runs EnsurePaintingApp() while app is initialised; app is the first
    // member, so the application exists before the document and any dialog is built. The test data
    // has loads 0, 100 and 200 with settlements 0.0, 1.0 and 3.0, the points every case below
    // interpolates between.
    CurveDialogsTest() : app((test::EnsurePaintingApp(), 0)) {
        test::FillTest(doc, {{1, 0, 0.0}, {1, 100, 1.0}, {1, 200, 3.0}});
    }
    // Runs after each test, so anything the scripted prompt lists as unexpected fails the test
    // that caused it, even when the test's own expectations passed.
    ~CurveDialogsTest() override { EXPECT_TRUE(prompt.Unexpected().empty()); }

    // Focus changes reach a dialog only while its window is the active one.
    static void ShowActive(QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }

    // Focus comes first, then select all, so the typed keys replace the edit's whole text instead
    // of appending. The edit then holds the focus that a later focus change takes away from it,
    // which the coordinate dialog checks on.
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    int app;
    CTarnDoc doc;
    ScriptedPrompt prompt;
};

TEST_F(CurveDialogsTest, MarkByLoadAndBySettlementFillTheOtherEdits) {
    // Mark by load is the starting mode: only the load edit is open and the settlement follows it.
    CMarkedDialog d(doc.GetTestData(), "kPa", prompt, nullptr);
    d.show();
    EXPECT_EQ(d.UnitLabel()->text(), "kPa");
    EXPECT_TRUE(d.LoadEdit()->isEnabled());
    EXPECT_FALSE(d.SettlementEdit()->isEnabled());
    Type(d.LoadEdit(), "150");
    // 150 lies halfway between loads 100 and 200, so the settlement is 1.0 + 0.5 × (3.0 − 1.0) =
    // 2.0, shown with two decimals in a field of six. The ratio 2.0 / 150 = 0.0133 shows as 0.013.
    EXPECT_EQ(d.SettlementEdit()->text(), "  2.00");
    EXPECT_EQ(d.RatioEdit()->text(), "0.013");
    // Load 0 sits on the first point, settlement 0.0; the ratio reads 0.000 rather than being left
    // blank.
    Type(d.LoadEdit(), "0");
    EXPECT_EQ(d.RatioEdit()->text(), "0.000");

    d.TypeButton(kMarkBySettlement)->click();
    EXPECT_FALSE(d.LoadEdit()->isEnabled());
    EXPECT_TRUE(d.SettlementEdit()->isEnabled());
    // Settlement 2.5 lies three quarters of the way from 1.0 to 3.0, so the load is 100 + 0.75 ×
    // 100 = 175. The ratio 2.5 / 175 = 0.0143 shows as 0.014.
    Type(d.SettlementEdit(), "2.5");
    EXPECT_EQ(d.LoadEdit()->text(), "175");
    EXPECT_EQ(d.RatioEdit()->text(), "0.014");
    // A lone minus sign is not a number yet: no box, nothing computed.
    Type(d.SettlementEdit(), "-");
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(d.LoadEdit()->text(), "175");
    Type(d.SettlementEdit(), "2.5");
    // With 2.5 typed again the edit holds a number, and OK accepts the load worked out from it.
    d.OkButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.IsValid());
    EXPECT_EQ(d.Values().load, 175);
}

TEST_F(CurveDialogsTest, MarkOkWithoutAPointSaysSoAndStaysOpen) {
    CMarkedDialog d(doc.GetTestData(), "kN", prompt, nullptr);
    d.show();
    // 300 is past the largest load, 200, so no point of the curve matches it.
    Type(d.LoadEdit(), "300");
    // The box's answer is scripted before the click that shows the box.
    prompt.Answer(IDOK);
    d.OkButton()->click();
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "标记点不在曲线范围内！");
    EXPECT_EQ(prompt.Boxes()[0].caption, "提示");
    // After the box the dialog is still shown, so the value can be corrected in place.
    EXPECT_TRUE(d.isVisible());

    // Free mode: a point inside the test's extremes is taken as typed; the ratio of the mode
    // before goes.
    Type(d.LoadEdit(), "150");
    EXPECT_EQ(d.RatioEdit()->text(), "0.013");
    d.TypeButton(kMarkFree)->click();
    EXPECT_EQ(d.RatioEdit()->text(), "");
    EXPECT_TRUE(d.LoadEdit()->isEnabled() && d.SettlementEdit()->isEnabled());
    EXPECT_FALSE(d.RatioEdit()->isEnabled());
    Type(d.LoadEdit(), "180");
    Type(d.SettlementEdit(), "2.75");
    EXPECT_EQ(d.RatioEdit()->text(), ""); // free marks compute nothing
    d.OkButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Both values come back exactly as typed, with no interpolation onto the curve.
    EXPECT_EQ(d.Values().load, 180);
    EXPECT_DOUBLE_EQ(d.Values().settlement, 2.75);

    // An empty edit on OK gets the framework's message.
    CMarkedDialog e(doc.GetTestData(), "kN", prompt, nullptr);
    e.show();
    // clear() rather than Type, because typing nothing would leave the selected text in place.
    e.LoadEdit()->clear();
    prompt.Answer(IDOK);
    e.OkButton()->click();
    // back() because the prompt's box list is shared by both dialogs in this test.
    EXPECT_EQ(prompt.Boxes().back().text, "请输入一个整数。");
    EXPECT_TRUE(e.isVisible());
}

TEST_F(CurveDialogsTest, CoordRefusalsRetryAndCancelChecksNothing) {
    // xMax 200 equals the largest load, so it passes the data check; the axes start in automatic
    // mode.
    CoordValues presets;
    presets.xMax = 200;
    presets.yMax = 1.0; // below the data too: leaving it would be refused as well
    presets.yMin = 0.0;
    presets.axisMode = kAxisAuto;
    presets.unit = "kN";
    CCoordDialog d(doc.GetTestData(), presets, prompt, nullptr);
    ShowActive(d);
    // Automatic mode keeps the limit edits closed until manual is chosen.
    EXPECT_FALSE(d.Edit(kCoordXMax)->isEnabled());
    EXPECT_TRUE(d.DirectionButton(kYDown)->isChecked());
    d.AxisButton(kAxisManual)->click();
    ASSERT_TRUE(d.Edit(kCoordXMax)->isEnabled());

    // x max below the largest load: beep, box, Retry back into the edit, previous value. The
    // way back leaves the y max edit without refusing it too.
    Type(d.Edit(kCoordXMax), "150");
    // Retry is scripted before the focus change that triggers the check.
    prompt.Answer(IDRETRY);
    // Leaving the x max edit with a Tab focus change is what runs its check; the box appears
    // during this call.
    d.Edit(kCoordYMax)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "横坐标最大值小于最大荷载值!");
    EXPECT_EQ(prompt.Boxes()[0].caption, "错误");
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_RETRYCANCEL | MB_ICONSTOP);
    EXPECT_EQ(prompt.Beeps().size(), 1u);
    // The refused 150 is replaced by the edit's previous value, 200.
    EXPECT_EQ(d.Edit(kCoordXMax)->text(), "200");
    EXPECT_TRUE(d.Edit(kCoordXMax)->hasFocus());

    // A limit inside the data typed, then Cancel: no check.
    Type(d.Edit(kCoordYMax), "2");
    // Mouse focus reason, as a real press on Cancel gives before its click. The y max edit losing
    // focus this way raises nothing, so the count stays at one although 2 is below the largest
    // settlement, 3.0.
    d.CancelButton()->setFocus(Qt::MouseFocusReason);
    d.CancelButton()->click();
    EXPECT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.Accepted());
}

TEST_F(CurveDialogsTest, CoordOkChecksEverythingOnceAndUpWritesOnlyWhenChosen) {
    CoordValues presets;
    presets.xMax = 200;
    // yMax 5.0 is above the largest settlement, 3.0, and yMin 0.0 equals the smallest, so only the
    // typed minimum can be refused.
    presets.yMax = 5.0;
    presets.yMin = 0.0;
    presets.axisMode = kAxisManual;
    presets.unit = "kPa";
    CCoordDialog d(doc.GetTestData(), presets, prompt, nullptr);
    d.show();
    // Enter in an edit: OK with its checks; the minimum above the data is refused once.
    Type(d.Edit(kCoordYMin), "0.5");
    // Cancel on the box; the dialog still stays open.
    prompt.Answer(IDCANCEL);
    QTest::keyClick(d.Edit(kCoordYMin), Qt::Key_Return);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "纵坐标最小值大于最小沉降量!");
    EXPECT_TRUE(d.isVisible());
    // −1 is below the smallest settlement, 0.0, so the second Return passes every check.
    Type(d.Edit(kCoordYMin), "-1");
    d.DirectionButton(kYUp)->click();
    QTest::keyClick(d.Edit(kCoordYMin), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.Accepted());
    EXPECT_EQ(d.Values().yDirection, kYUp);
    EXPECT_DOUBLE_EQ(d.Values().yMin, -1.0);
    // Still one box: the accepted OK raised none, and the first refusal was not repeated.
    EXPECT_EQ(prompt.Boxes().size(), 1u);

    // Limits that pass the data but cannot scale: refused on OK.
    CoordValues flat = presets;
    flat.yMax = 0.0;
    flat.yMin = 0.0;
    // Every settlement is 0.0, so yMax 0.0 and yMin 0.0 both pass the data checks and only their
    // order fails.
    test::FillTest(doc, {{1, 0, 0.0}, {1, 100, 0.0}});
    CCoordDialog e(doc.GetTestData(), flat, prompt, nullptr);
    e.show();
    prompt.Answer(IDCANCEL);
    e.OkButton()->click();
    EXPECT_EQ(prompt.Boxes().back().text, "纵坐标最大值必须大于纵坐标最小值!");
    // Accepted() stays false after a refused OK, not only after Cancel.
    EXPECT_FALSE(e.Accepted());
}

TEST_F(CurveDialogsTest, ExportSpinStepsByTenAndTypedValuesStay) {
    CExportDialog d(prompt, nullptr);
    ShowActive(d);
    // The ratio starts at 150 with the first colour button checked; the spin position is the ratio
    // divided by ten.
    EXPECT_EQ(d.RatioEdit()->text(), "150");
    EXPECT_TRUE(d.ColourButton(0)->isChecked());
    EXPECT_EQ(d.SpinPosition(), 15);
    // One step up adds ten: 150 → 160.
    d.UpButton()->click();
    EXPECT_EQ(d.RatioEdit()->text(), "160");
    // 155 is not a multiple of ten. Moving the focus to OK keeps it as typed, and the spin
    // position follows it to 15, which is 155 / 10 with the remainder dropped.
    Type(d.RatioEdit(), "155");
    d.OkButton()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d.RatioEdit()->text(), "155");
    EXPECT_EQ(d.SpinPosition(), 15);
    // 120 steps of ten from 155 would pass 1000, so the ratio stops at the top of its range.
    for (int i = 0; i < 120; ++i)
        d.OnDeltaposSpin(1);
    EXPECT_EQ(d.Ratio(), 1000u);
    // 120 steps down stop at the bottom of the range, 10.
    for (int i = 0; i < 120; ++i)
        d.OnDeltaposSpin(-1);
    EXPECT_EQ(d.Ratio(), 10u);
    // Out of range: the framework's range message, and the dialog stays.
    Type(d.RatioEdit(), "5");
    prompt.Answer(IDOK);
    d.OkButton()->click();
    EXPECT_EQ(prompt.Boxes().back().text, "请输入一个 10 至 1000 之间的整数。");
    EXPECT_TRUE(d.isVisible());
    Type(d.RatioEdit(), "155");
    // The second colour button, index 1, is what ColourMode() then returns.
    d.ColourButton(1)->click();
    d.OkButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Ratio(), 155u);
    EXPECT_EQ(d.ColourMode(), 1);
}

TEST_F(CurveDialogsTest, ChannelRowsEnableAnchorNumbersAndOkWritesTheCopy) {
    // A copy of the project info: the dialog writes into this copy, which the checks below read,
    // and not into the document.
    PROJECT_INFO info = doc.GetProjectInfo();
    info.channelUse[1] = 2;
    std::strcpy(info.anchorPileNo[1], "A1");
    CChannelSetupDialog d(info, prompt, nullptr);
    d.show();
    // Channel 0's box starts at index 1 with its anchor edit closed. Channel 1, set to use 2
    // above, has its anchor edit open showing A1; use 2 is the one that opens the anchor number.
    EXPECT_EQ(d.UseBox(0)->currentIndex(), 1);
    EXPECT_FALSE(d.AnchorEdit(0)->isEnabled());
    EXPECT_TRUE(d.AnchorEdit(1)->isEnabled());
    EXPECT_EQ(d.AnchorEdit(1)->text(), "A1");
    // Index 0 for channel 0 also clears its averaged flag on OK, as the checks after accept()
    // show.
    d.UseBox(0)->setCurrentIndex(0);
    d.UseBox(2)->setCurrentIndex(2);
    EXPECT_TRUE(d.AnchorEdit(2)->isEnabled());
    d.AnchorEdit(2)->setMaxLength(100); // as if pasted past the limit
    d.AnchorEdit(2)->setText(QString::fromUtf8("锚桩一二三四五六七八"));
    // accept() writes the rows back into info.
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(info.channelUse[0], 0);
    EXPECT_EQ(info.averaged[0], 0);
    EXPECT_EQ(info.channelUse[2], 2);
    // Ten characters typed, seven kept: at two bytes each that is 14.
    EXPECT_EQ(std::strlen(info.anchorPileNo[2]), 14u); // 7 characters, no half of one
}

TEST_F(CurveDialogsTest, TheDialogsInterfaceReturnsWhatOkLeft) {
    QtCurveDialogs dialogs(nullptr, prompt);
    // The runner stands in for running each dialog: it drives the dialog according to its type and
    // returns its result, which the interface methods read.
    dialogs.SetRunner([](QDialog& d) {
        if (auto* mark = dynamic_cast<CMarkedDialog*>(&d)) {
            mark->show();
            // Load 100 is the second test point, so the settlement comes back as exactly 1.0.
            Type(mark->LoadEdit(), "100");
            mark->OkButton()->click();
        } else if (auto* coord = dynamic_cast<CCoordDialog*>(&d)) {
            // Rejected, so Coordinates returns false.
            coord->reject();
        } else if (auto* exp = dynamic_cast<CExportDialog*>(&d)) {
            exp->show();
            exp->ColourButton(1)->click();
            // The ratio is left at its starting 150.
            exp->accept();
        } else if (auto* channels = dynamic_cast<CChannelSetupDialog*>(&d)) {
            // Channel 0 goes to index 0, so the document's info reads channelUse 0 and averaged 0
            // afterwards.
            channels->UseBox(0)->setCurrentIndex(0);
            channels->accept();
        }
        return d.result();
    });
    int load = 0;
    double settlement = 0;
    EXPECT_TRUE(dialogs.Mark(doc.GetTestData(), "kN", load, settlement));
    EXPECT_EQ(load, 100);
    EXPECT_DOUBLE_EQ(settlement, 1.0);
    CoordValues v;
    EXPECT_FALSE(dialogs.Coordinates(doc.GetTestData(), v));
    int colour = 0;
    unsigned ratio = 0;
    EXPECT_TRUE(dialogs.ExportOptions(colour, ratio));
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(ratio, 150u);

    // The document's channel command: the copy goes in on OK, with kHintDataChanged.
    test::SpyView spy;
    // The spy sees the one update the command sends.
    doc.AddView(&spy);
    EXPECT_TRUE(RunChannelSetup(doc, dialogs));
    doc.RemoveView(&spy);
    EXPECT_EQ(doc.GetProjectInfo().channelUse[0], 0);
    EXPECT_EQ(doc.GetProjectInfo().averaged[0], 0);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(spy.updates.size(), 1u);
    EXPECT_EQ(spy.updates[0].hint, kHintDataChanged);
}

} // namespace
} // namespace kpx
