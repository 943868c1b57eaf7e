// The parameter pane: its five views behind the tabs, their scroll areas and enable states,
// and a picture of each form at the pane's size.
#include <cstring>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include "forms/param_forms.h"
#include "tests/forms/qt/pane_rig.h"
#include "tests/record/qt/screenshots.h"

namespace kpx {
namespace {

class Pane : public ::testing::Test, protected test::PaneRig {};

TEST_F(Pane, StartsOnTheProjectTabWithTheOtherViewsHiddenInTabOrder) {
    const char* titles[] = {"工程参数", "位移参数", "试验标准", "控制参数", "报警参数"};
    ASSERT_EQ(pane->Strip()->Panes().GetSheetCount(), kFormCount);
    for (int i = 0; i < kFormCount; ++i) {
        ParamViewWidget* view = pane->ViewWidget(i);
        EXPECT_EQ(pane->Strip()->Panes().GetSheet(i)->GetWindowText(), titles[i]);
        EXPECT_EQ(view->isVisible(), i == 0) << titles[i];
        EXPECT_EQ(view->objectName(), "61450");
        // Each view is a scroll area as large as its form wants to be.
        EXPECT_EQ(view->widget(), pane->FormWidget(i));
        EXPECT_EQ(view->widget()->size(), view->widget()->sizeHint()) << titles[i];
    }
    EXPECT_EQ(pane->Strip()->ActiveSheet(), pane->ViewWidget(0));
    // The views lie above the strip and fill the pane's width.
    const QRect strip = pane->Strip()->geometry();
    EXPECT_EQ(pane->ViewWidget(0)->geometry(), QRect(0, 0, pane->width(), strip.top()));
    EXPECT_EQ(strip.bottom(), pane->height() - 1);
    EXPECT_FALSE(doc.IsModified());
}

// A start shows one form: the others get their windows when first needed, showing what their
// forms hold by then.
TEST_F(Pane, AHiddenFormGetsItsWindowWhenShownOrRefusingAField) {
    for (int i = 1; i < kFormCount; ++i)
        EXPECT_EQ(pane->ViewWidget(i)->widget(), nullptr) << i;

    std::memset(doc.m_TestHeader.siteName, 0, sizeof doc.m_TestHeader.siteName);
    std::memcpy(doc.m_TestHeader.siteName, "North yard", 10);
    std::memset(doc.m_TestHeader.gaugeNo[3], '7', sizeof doc.m_TestHeader.gaugeNo[3]);
    doc.UpdateAllViews(nullptr, kHintReloadForms);
    EXPECT_EQ(pane->ViewWidget(1)->widget(), nullptr);

    // The channels form holds a number one byte too long for its field: the commit tells so
    // and brings the form's new window forward with the field focused.
    Commit();
    EXPECT_EQ(Messages(), std::vector<std::string>{"输入的字符请不要多于 31 个。"});
    auto* gauge = Control<QLineEdit>(1, CWeiYiDlg::GaugeId(4));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(pane->Strip()->ActiveSheet(), pane->ViewWidget(1));
    EXPECT_EQ(QApplication::focusWidget(), gauge);
    EXPECT_EQ(gauge->text(), QString(32, '7'));
    EXPECT_EQ(pane->ViewWidget(1)->widget(), pane->FormWidget(1));
    EXPECT_EQ(pane->ViewWidget(2)->widget(), nullptr);

    // Shown later, another form's window has the values loaded while it had none.
    doc.m_TestHeader.loadGradeCount = 12;
    doc.UpdateAllViews(nullptr, kHintReloadForms);
    Show(2);
    ASSERT_NE(pane->ViewWidget(2)->widget(), nullptr);
    EXPECT_EQ(Control<QLineEdit>(2, CShiYanDlg::kGrades)->text(), "12");
    EXPECT_EQ(Control<QLineEdit>(0, CParaDialog::kSite)->text(), "North yard");
}

TEST_F(Pane, AFormLargerThanThePaneScrolls) {
    Show(1);
    ParamViewWidget* view = pane->ViewWidget(1);
    ASSERT_GT(pane->FormWidget(1)->height(), view->viewport()->height());
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->verticalScrollBar()->maximum(),
              pane->FormWidget(1)->height() - view->viewport()->height());
}

TEST_F(Pane, Hints50And55DisableAndEnableEveryViewWithItsForm) {
    doc.UpdateAllViews(nullptr, kHintDisableViews);
    for (int i = 0; i < kFormCount; ++i) {
        EXPECT_FALSE(pane->ViewWidget(i)->isEnabled()) << i;
        EXPECT_FALSE(pane->FormWidget(i)->isEnabled()) << i;
    }
    doc.UpdateAllViews(nullptr, kHintEnableViews);
    for (int i = 0; i < kFormCount; ++i)
        EXPECT_TRUE(pane->FormWidget(i)->isEnabled()) << i;
    // The controls the forms disable stay disabled.
    EXPECT_FALSE(Control<QWidget>(2, CShiYanDlg::kHorizontal)->isEnabled());
}

TEST_F(Pane, TheViewsLeaveTheDocumentWithThePane) {
    EXPECT_EQ(doc.GetViews().size(), static_cast<std::size_t>(kFormCount));
    pane.reset();
    EXPECT_TRUE(doc.GetViews().empty());
    doc.UpdateAllViews(nullptr, kHintCommitForms);
}

TEST_F(Pane, PicturesOfThePaneAndEachForm) {
    const char* names[] = {"project", "channels", "standard", "load_control", "alarm"};
    for (int i = 0; i < kFormCount; ++i) {
        Show(i);
        test::SaveScreenshot(*pane, (std::string("forms_pane_") + names[i] + ".png").c_str());
        test::SaveScreenshot(*pane->FormWidget(i),
                             (std::string("forms_whole_") + names[i] + ".png").c_str());
    }
    Show(0);
    test::SaveScreenshot(*pane, "forms_pane.png");
    EXPECT_TRUE(prompt.Boxes().empty());
}

} // namespace
} // namespace kpx
