// The reading-interval dialog on screen: its edits, the checked OK and what reaches the document.
#include "curves/qt/change_gap.h"

#include <cstring>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/record/qt/screenshots.h"

namespace kpx {
namespace {

// Members are built in declaration order. The app is set up first, then the document, the prompt
// and the dialog that uses both, and only then are the snapshots taken. The snapshots therefore
// hold the document as it is once the dialog exists.
class ChangeGapTest : public ::testing::Test {
protected:
    ChangeGapTest()
        : app((test::EnsurePaintingApp(), 0)), dialog(doc, prompt),
          projectBefore(doc.GetProjectInfo()), headerBefore(doc.m_TestHeader) {}

    // Any box the scripted prompt was not told to expect fails the test.
    void TearDown() override { EXPECT_TRUE(prompt.Unexpected().empty()); }

    // The dialog is shown and the test waits until it is active, so focus and key events reach it.
    // The wait's result is ignored.
    void Show() {
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialog);
    }

    // Both the project info and the test header are compared byte for byte with their snapshots.
    bool DocumentUnchanged() const {
        return std::memcmp(&doc.GetProjectInfo(), &projectBefore, sizeof projectBefore) == 0 &&
               std::memcmp(&doc.m_TestHeader, &headerBefore, sizeof headerBefore) == 0;
    }

    int app;
    CTarnDoc doc;
    ScriptedPrompt prompt;
    CChangeGap dialog;
    const PROJECT_INFO projectBefore;
    const TEST_HEADER headerBefore;
};

// Each row's first edit, index 0, is disabled. All edits are centred and show the project's
// intervals. Focus starts on the first enabled load edit, and an edit takes digits only.
TEST_F(ChangeGapTest, ShowsTheProjectsIntervalsWithTheFirstOfEachRowDisabled) {
    EXPECT_EQ(dialog.windowTitle(), "修改采样间隔时间");
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("加载采样间隔时间 (分):"));
    EXPECT_TRUE(labels.contains("卸载采样间隔时间 (分):"));
    EXPECT_EQ(dialog.OkButton()->text(), "确定");
    EXPECT_EQ(dialog.CancelButton()->text(), "取消");

    const PROJECT_INFO& project = doc.GetProjectInfo();
    for (int i = 0; i < kGapsPerRow; ++i) {
        SCOPED_TRACE(i);
        for (QLineEdit* edit : {dialog.LoadEdit(i), dialog.UnloadEdit(i)}) {
            EXPECT_EQ(edit->isEnabled(), i != 0);
            EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
        EXPECT_EQ(dialog.LoadEdit(i)->text(), QString::number(project.loadIntervals[i]));
        EXPECT_EQ(dialog.UnloadEdit(i)->text(), QString::number(project.unloadIntervals[i]));
    }
    EXPECT_EQ(dialog.LoadEdit(1)->text(), "5");
    EXPECT_EQ(dialog.UnloadEdit(4)->text(), "180");

    Show();
    EXPECT_EQ(dialog.focusWidget(), dialog.LoadEdit(1));
    test::SaveScreenshot(dialog, "change_gap.png");

    // Digits only: letters, signs and points are not typed.
    QLineEdit* edit = dialog.LoadEdit(2);
    edit->clear();
    // Letters, the minus sign and the point are dropped as they are typed, leaving "123".
    QTest::keyClicks(edit, "1a-2.3");
    EXPECT_EQ(edit->text(), "123");
}

// Return in an edit triggers the checked OK. Zero and the upper bound 65535 are taken, and an
// emptied edit is written as 0. Both the project info and the test header receive the values.
TEST_F(ChangeGapTest, OkWritesTheProjectAndTheHeaderAndZeroIsAllowed) {
    Show();
    dialog.LoadEdit(1)->setText("0");
    dialog.LoadEdit(11)->setText("65535");
    dialog.UnloadEdit(3)->setText("");
    dialog.UnloadEdit(11)->setText("240");
    QTest::keyClick(dialog.LoadEdit(1), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompt.Boxes().empty());

    // The typed values sit at positions 1 and 11 of the load row and 3 and 11 of the unload row;
    // every other position keeps the value shown on opening.
    const std::vector<int> load = {0, 0, 10, 15, 15, 15, 30, 30, 30, 30, 30, 65535};
    const std::vector<int> unload = {0, 15, 15, 0, 180, 180, 180, 180, 180, 180, 180, 240};
    for (int i = 0; i < kGapsPerRow; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.GetProjectInfo().loadIntervals[i], load[i]);
        EXPECT_EQ(doc.GetProjectInfo().unloadIntervals[i], unload[i]);
        EXPECT_EQ(doc.m_TestHeader.loadIntervals[i], load[i]);
        EXPECT_EQ(doc.m_TestHeader.unloadIntervals[i], unload[i]);
    }
}

// The answer to the box is queued before OK is clicked. 65536 brings one exclamation box, and the
// dialog stays open with the bad edit focused and its text selected. The check runs before
// anything is written, so the good edit at LoadEdit(3) is not saved either.
TEST_F(ChangeGapTest, IntervalAbove65535KeepsTheDialogOpenAndWritesNothing) {
    Show();
    prompt.Answer(IDOK);
    dialog.LoadEdit(3)->setText("20"); // a good edit before the bad one is not written either
    QLineEdit* bad = dialog.UnloadEdit(6);
    bad->setText("65536");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "请输入一个 0 至 65535 之间的整数。");
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), bad);
    EXPECT_EQ(bad->selectedText(), "65536");
    EXPECT_TRUE(DocumentUnchanged());

    // Cancel after a refusal still writes nothing.
    QTest::keyClick(bad, Qt::Key_Escape);
    // After a refusal, Escape rejects the dialog, and the document still matches its snapshots.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(DocumentUnchanged());
}

// The first unload interval, 70000, is over the bound and starts in a disabled edit. The refused
// OK enables that edit so the value can be corrected, and a value of 0 is then accepted. This
// dialog uses its own prompt, so the fixture's prompt sees no boxes.
TEST_F(ChangeGapTest, WildFirstIntervalFromAFileCanBeMended) {
    doc.GetProjectInfo().unloadIntervals[0] = 70000;
    ScriptedPrompt boxes;
    boxes.Answer(IDOK);
    CChangeGap wild(doc, boxes);
    wild.show();
    ASSERT_FALSE(wild.UnloadEdit(0)->isEnabled());
    EXPECT_EQ(wild.UnloadEdit(0)->text(), "70000");
    QTest::mouseClick(wild.OkButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(wild.isVisible());
    EXPECT_TRUE(wild.UnloadEdit(0)->isEnabled());

    wild.UnloadEdit(0)->setText("0");
    QTest::mouseClick(wild.OkButton(), Qt::LeftButton);
    EXPECT_EQ(wild.result(), QDialog::Accepted);
    EXPECT_EQ(doc.GetProjectInfo().unloadIntervals[0], 0);
    EXPECT_TRUE(boxes.Unexpected().empty());
}

} // namespace
} // namespace kpx
