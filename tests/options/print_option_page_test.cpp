// The print option pages and the general page on a stand-in dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include <stdlib.h>

#include "options/general_page.h"
#include "options/print_option_image.h"
#include "options/print_option_table.h"
#include "page_host_rig.h"
#include "platform/sys_colors.h"

namespace kpx {
namespace {

using test::PageRig;

TEST(ImagePrintOption, LayoutTicksAndFreesTheCurveChecks) {
    PageRig<CImagePrintOption> rig;
    rig.host.print.curveLayout = 0;
    rig.host.print.print[kPrintQs] = 0;
    // Layout 0 forces no curve, so opening leaves the kPrintQs flag at 0 and curve check 0 free.
    rig.Open();
    EXPECT_TRUE(rig.page.CurveEnabled(0));
    EXPECT_EQ(rig.host.print.print[kPrintQs], 0);
    // Layout 3 ticks all three curve checks, disables them and stores 1 in their print flags.
    rig.page.OnLayout(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rig.page.CurveChecked(i));
        EXPECT_FALSE(rig.page.CurveEnabled(i));
    }
    EXPECT_EQ(rig.host.print.print[kPrintQs], 1);
    EXPECT_EQ(rig.host.print.print[kPrintSlgQ], 1);
    // Going back to layout 0 frees the checks but leaves them ticked.
    rig.page.OnLayout(0);
    EXPECT_TRUE(rig.page.CurveEnabled(0));
    EXPECT_TRUE(rig.page.CurveChecked(0));
    // Layout 1 forces only checks 0 and 1, so check 2 stays free, and unticking it clears
    // kPrintSlgQ without touching the layout.
    rig.page.OnLayout(1);
    EXPECT_TRUE(rig.page.CurveEnabled(2));
    rig.page.OnCurveCheck(2, false);
    EXPECT_EQ(rig.host.print.print[kPrintSlgQ], 0);
    EXPECT_EQ(rig.host.print.curveLayout, 1);
}

TEST(ImagePrintOption, OpeningForcesTheStoredLayoutAndKeepsOneNoRadioShows) {
    PageRig<CImagePrintOption> rig;
    // The default layout is 3, so opening ticks kPrintSlgt again.
    rig.host.print.print[kPrintSlgt] = 0; // layout 3 by default
    rig.Open();
    EXPECT_EQ(rig.host.print.print[kPrintSlgt], 1);

    PageRig<CImagePrintOption> wild;
    // Neither 8 nor 4 matches a radio button; other handlers keep them as stored, and like any
    // layout outside 0 to 3 this one forces no check.
    wild.host.print.curveLayout = 8;
    wild.host.print.curveAspect = 4;
    wild.Open();
    wild.page.OnCurveCheck(0, false);
    wild.page.OnSimpleSummaryCheck(false);
    EXPECT_EQ(wild.host.print.curveLayout, 8);
    EXPECT_EQ(wild.host.print.curveAspect, 4);
    EXPECT_TRUE(wild.page.CurveEnabled(0));
}

TEST(ImagePrintOption, OnlyTheSimpleSummaryRedrawsTheThumbnail) {
    PageRig<CImagePrintOption> rig;
    rig.host.print.curveLayout = 0;
    rig.Open();
    const int redraws = rig.window.redraws;
    // A curve check does not redraw; the simple summary and the aspect redraw once each.
    rig.page.OnCurveCheck(1, false);
    EXPECT_EQ(rig.window.redraws, redraws);
    rig.page.OnSimpleSummaryCheck(false);
    EXPECT_EQ(rig.window.redraws, redraws + 1);
    EXPECT_EQ(rig.host.print.simpleSummary, 0);
    rig.page.OnAspect(1);
    EXPECT_EQ(rig.host.print.curveAspect, 1);
    EXPECT_EQ(rig.window.redraws, redraws + 2);
}

TEST(TablePrintOption, TitleSetsTheZeroMinuteRows) {
    PageRig<CTablePrintOption> rig;
    rig.Open();
    // The zero-minute check is unticked by hand first; each title then sets both the check and
    // zeroMinuteRows itself, 1 for titles 3 and 4 and 0 for the rest.
    rig.page.OnCheck(CTablePrintOption::kZeroMinuteCheck, false);
    for (int title : {3, 4, 0, 7}) {
        rig.page.OnTitleChosen(title);
        const bool composite = title == 3 || title == 4;
        EXPECT_EQ(rig.host.print.zeroMinuteRows, composite ? 1 : 0) << title;
        EXPECT_EQ(rig.page.Checked(CTablePrintOption::kZeroMinuteCheck), composite);
        EXPECT_EQ(rig.host.print.titleIndex, title);
    }
    // Check 1154 drives the kPrintAnchor flag.
    rig.page.OnCheck(1154, false);
    EXPECT_EQ(rig.host.print.print[kPrintAnchor], 0);
    rig.page.OnAnnotation(1);
    EXPECT_EQ(rig.host.print.annotation, 1);
}

// Each test gets its own folder: mkdtemp replaces the XXXXXX in place and makes the folder, the
// ASSERT stops the test if that fails, and both folder records point at it before the page opens.
// TearDown deletes it with everything the test made.
class GeneralPageTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kpx_general_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        rig.host.folders = {m_root, m_root};
        rig.Open();
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::string m_root;
    PageRig<CGeneralInfoDialog> rig;
};

TEST_F(GeneralPageTest, BoxShowsTheFolderInForceAfterEachLeaving) {
    EXPECT_EQ(rig.window.texts[1018], m_root);
    // Empty text is accepted, and the box shows the folder in force again.
    EXPECT_TRUE(rig.TypeAndLeave(1018, ""));
    EXPECT_EQ(rig.window.texts[1018], m_root);
    // No to creating a missing folder accepts the leave but keeps the old folder in both the
    // record and the box.
    rig.host.prompt.Answer(IDNO);
    EXPECT_TRUE(rig.TypeAndLeave(1206, m_root + "/无"));
    EXPECT_EQ(rig.host.folders.testFileFolder, m_root);
    EXPECT_EQ(rig.window.texts[1206], m_root);
    // Yes to creating, then OK to the error: the parent is missing too, so the leave is refused
    // and the box goes back.
    rig.host.prompt.Answer(IDYES);
    rig.host.prompt.Answer(IDOK);
    EXPECT_FALSE(rig.TypeAndLeave(1206, m_root + "/无/子"));
    EXPECT_EQ(rig.window.texts[1206], m_root);
    rig.host.prompt.Answer(IDYES);
    // Leading spaces are cut; Yes creates the folder, which is then stored and shown, and the
    // calibration folder is untouched.
    EXPECT_TRUE(rig.TypeAndLeave(1206, "  " + m_root + "/新"));
    EXPECT_EQ(rig.host.folders.testFileFolder, m_root + "/新");
    EXPECT_EQ(rig.window.texts[1206], m_root + "/新");
    EXPECT_EQ(rig.host.folders.calibrationFolder, m_root);
    EXPECT_TRUE(rig.host.prompt.Unexpected().empty());
}

TEST_F(GeneralPageTest, BrowseOpensAtTheBoxTextAndTakesTheChoice) {
    // The text is typed but not left: browse opens at it rather than at the stored folder, and a
    // cancel stores nothing.
    rig.page.OnBoxTyped(1018, "/typed");
    rig.host.files.Cancel();
    rig.page.OnBrowse(1009);
    EXPECT_EQ(rig.host.folders.calibrationFolder, m_root);
    rig.host.files.Answer("/chosen");
    rig.page.OnBrowse(1009);
    EXPECT_EQ(rig.host.folders.calibrationFolder, "/chosen");
    EXPECT_EQ(rig.window.texts[1018], "/chosen");
    ASSERT_EQ(rig.host.files.Requests().size(), 2u);
    EXPECT_EQ(rig.host.files.Requests()[0].options.title, "选择文件夹");
    EXPECT_EQ(rig.host.files.Requests()[0].options.initialFolder, "/typed");
    EXPECT_EQ(rig.host.files.Requests()[1].kind, ScriptedFileDialogs::Kind::Folder);
}

TEST_F(GeneralPageTest, RestoreDefaultsAnsweredNoChangesNothing) {
    rig.page.OnExtendedCheck(true);
    rig.host.graph.style.loadColor = RGB(1, 1, 1);
    // No to the warning changes nothing and runs no OK, and exactly one prompt is shown.
    rig.host.prompt.Answer(IDNO);
    rig.page.OnRestoreDefaults();
    EXPECT_EQ(rig.host.okRuns, 0);
    EXPECT_EQ(rig.host.graph.style.loadColor, RGB(1, 1, 1));
    EXPECT_EQ(rig.host.extended, 1);
    ASSERT_EQ(rig.host.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.host.prompt.Boxes()[0].text, "即将把所有的设置改为默认值，是否继续？");
    EXPECT_EQ(rig.host.prompt.Boxes()[0].caption, "警告");
    EXPECT_EQ(rig.host.prompt.Boxes()[0].flags, MB_YESNO | MB_ICONWARNING);
}

TEST_F(GeneralPageTest, RestoreDefaultsAnsweredYesResetsAndRunsOkWithTheSwitchOff) {
    rig.page.OnExtendedCheck(true);
    rig.host.page.orientation = 1;
    rig.host.print.zeroMinuteRows = 1;
    rig.host.prompt.Answer(IDYES);
    // Yes resets all four records, unticks the switch before OnOK runs, and takes the folders from
    // the program folder, since no install location is stored.
    rig.page.OnRestoreDefaults();
    EXPECT_EQ(rig.host.okRuns, 1);
    EXPECT_EQ(rig.host.extendedAtOk, 0);
    EXPECT_FALSE(rig.page.ExtendedChecked());
    EXPECT_EQ(rig.host.graph.style.loadColor, RGB(255, 255, 0));
    EXPECT_EQ(rig.host.page.orientation, 0);
    EXPECT_EQ(rig.host.print.zeroMinuteRows, 0);
    EXPECT_EQ(rig.host.folders.calibrationFolder, "/opt/kpx/率定表文件");
    EXPECT_EQ(rig.host.folders.testFileFolder, "/opt/kpx/测试文件");
}

TEST_F(GeneralPageTest, RestoreDefaultsTakesTheInstallFolder) {
    rig.host.profile.WriteString("常规", "安装位置", "/srv/kpx");
    rig.host.prompt.Answer(IDYES);
    rig.page.OnRestoreDefaults();
    EXPECT_EQ(rig.host.folders.calibrationFolder, "/srv/kpx");
    EXPECT_EQ(rig.host.folders.testFileFolder, "/srv/kpx");
}

} // namespace
} // namespace kpx
