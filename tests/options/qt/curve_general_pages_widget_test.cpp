// The curve pages and the general page in the options dialog, offscreen: typed boxes and
// spins, colour buttons, the folder boxes on a temporary folder, browse and restore defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "options/qt/color_button.h"
#include "options/qt/updown_page_widget.h"
#include "record/globals.h"
#include "tests/options/qt/pages_window_rig.h"

namespace kpx {
namespace {

using test::PagesWindowTest;

TEST_F(PagesWindowTest, CurveBoxStoresWhileTypingAndShowsTheValueOnLeaving) {
    auto dialog = Open(kStartGraphStyle);
    OptionPageWidget& page = Select(*dialog, kItemCurveStyle);
    QLineEdit* width = page.Box(1089);
    // The box shows the stored value in millimetres with one decimal, padded and followed by the
    // unit.
    EXPECT_EQ(width->text(), QStringLiteral(" 0.1 mm"));
    // Typing stores at once, with 1.26 mm rounding to 13 tenths, but the text stays as typed until
    // the box is left.
    TypeInto(width, "1.26");
    EXPECT_EQ(dialog->Logic().GetGraphSettings().style.loadLineWidth, 13);
    EXPECT_EQ(width->text(), QStringLiteral("1.26"));
    QTest::keyClick(width, Qt::Key_Tab);
    EXPECT_EQ(width->text(), QStringLiteral(" 1.3 mm"));
    // 9 mm is above the box's range: leaving stores 40 and shows 4.0 mm, with no prompt.
    TypeInto(page.Box(1087), "9");
    QTest::keyClick(page.Box(1087), Qt::Key_Tab);
    EXPECT_EQ(dialog->Logic().GetGraphSettings().style.pointDiameter, 40);
    EXPECT_EQ(page.Box(1087)->text(), QStringLiteral(" 4.0 mm"));
    // Clicking control 1057 stores 0 in solidPoints.
    Click(page.Control(1057));
    EXPECT_EQ(dialog->Logic().GetGraphSettings().style.solidPoints, 0);
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(PagesWindowTest, HeightSpinStopsAtTheTopOfItsRange) {
    doc.GetGraphSettings().layout.titleFontHeight = 190;
    auto dialog = Open(kStartGraphStyle);
    OptionPageWidget& page = Select(*dialog, kItemCoord);
    auto* spin = qobject_cast<PageUpDown*>(page.Control(1091));
    // From 190 the first step reaches 200, the top of the range, and the second step keeps it
    // there; the box shows the height in whole millimetres.
    ClickStep(spin, +1);
    ClickStep(spin, +1);
    EXPECT_EQ(dialog->Logic().GetGraphSettings().layout.titleFontHeight, 200);
    EXPECT_EQ(page.Box(1099)->text(), QStringLiteral("  20 mm"));
}

TEST_F(PagesWindowTest, ColourButtonTakesTheChosenColourAndCancelKeepsIt) {
    auto dialog = Open(kStartGraphStyle);
    OptionPageWidget& page = Select(*dialog, kItemMark);
    auto* button = qobject_cast<CColorButton*>(page.Control(1108));
    ASSERT_NE(button, nullptr);
    const COLORREF before = dialog->Logic().GetGraphSettings().layout.backColor;
    EXPECT_EQ(button->GetColor(), before);
    // A cancelled chooser keeps the colour.
    colors.Cancel();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialog->Logic().GetGraphSettings().layout.backColor, before);
    colors.Answer(RGB(10, 20, 30));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialog->Logic().GetGraphSettings().layout.backColor, RGB(10, 20, 30));
    EXPECT_EQ(button->GetColor(), RGB(10, 20, 30));
    ASSERT_EQ(colors.Requests().size(), 2u);
    // Each request opens at the colour in force, so after the cancel the second request still
    // carries the first colour.
    EXPECT_EQ(colors.Requests()[1], before);
    // Nothing reaches the document before OK.
    EXPECT_EQ(doc.GetGraphSettings().layout.backColor, before);
}

// Puts both document folders on a fresh temporary folder made by mkdtemp before any dialog opens;
// TearDown removes it and all it holds.
class GeneralPageWindowTest : public PagesWindowTest {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kpx_general_qt_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        doc.GetFolders() = {root, root};
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Types into the calibration box and leaves it for its neighbour.
    QLineEdit* LeaveWith(OptionPageWidget& page, const std::string& text) {
        QLineEdit* box = page.Box(1018);
        TypeInto(box, text.c_str());
        // Tab moves the focus to the next control, which is what leaves the box and makes the page
        // check and store it.
        QTest::keyClick(box, Qt::Key_Tab);
        return box;
    }
    // Builds a QString from UTF-8 so that folder names in Chinese compare equal to the box text.
    QString Q(const std::string& s) { return QString::fromStdString(s); }

    std::string root;
};

TEST_F(GeneralPageWindowTest, FolderBoxesFollowTheFolderRule) {
    auto dialog = Open(kStartNone);
    OptionPageWidget& page = Select(*dialog, kItemGeneral);
    const FOLDER_PATHS& working = dialog->Logic().GetFolders();
    EXPECT_EQ(page.Box(1018)->text(), Q(root));
    std::filesystem::create_directory(root + "/甲");
    // Leading spaces are cut, and the existing folder is stored without a prompt.
    EXPECT_EQ(LeaveWith(page, "   " + root + "/甲")->text(), Q(root + "/甲"));
    EXPECT_EQ(working.calibrationFolder, root + "/甲");
    // Empty text keeps the folder in force, and the box shows it again.
    EXPECT_EQ(LeaveWith(page, "")->text(), Q(root + "/甲"));
    // No keeps the old folder and creates nothing; Yes then creates the folder and stores it.
    // These are the only two questions asked.
    prompt.Answer(IDNO);
    EXPECT_EQ(LeaveWith(page, root + "/乙")->text(), Q(root + "/甲"));
    EXPECT_FALSE(std::filesystem::exists(root + "/乙"));
    prompt.Answer(IDYES);
    EXPECT_EQ(LeaveWith(page, root + "/乙")->text(), Q(root + "/乙"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/乙"));
    EXPECT_EQ(working.calibrationFolder, root + "/乙");
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes()[0].text, "该文件夹不存在，是否创建该文件夹？");
    EXPECT_EQ(prompt.Boxes()[0].caption, "警告");
    EXPECT_EQ(working.testFileFolder, root);
    EXPECT_TRUE(prompt.Unexpected().empty());
}

TEST_F(GeneralPageWindowTest, MissingParentTellsThePathAndTheBoxShowsTheFolderInForce) {
    auto dialog = Open(kStartNone);
    OptionPageWidget& page = Select(*dialog, kItemGeneral);
    prompt.Answer(IDYES);
    prompt.Answer(IDOK);
    const std::string wanted = root + "/缺/子";
    QLineEdit* box = LeaveWith(page, wanted);
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    // The parent folder does not exist, so creating fails after Yes, and the error names the full
    // path wanted.
    EXPECT_EQ(prompt.Boxes()[1].text, "无法建立指定的文件夹：" + wanted);
    EXPECT_EQ(prompt.Boxes()[1].caption, "错误");
    EXPECT_EQ(prompt.Boxes()[1].flags, MB_OK | MB_ICONERROR);
    // The box shows the folder in force again and keeps the focus, and the record is unchanged.
    EXPECT_EQ(box->text(), Q(root));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(dialog->Logic().GetFolders().calibrationFolder, root);
    EXPECT_TRUE(prompt.Unexpected().empty());
}

TEST_F(GeneralPageWindowTest, BrowseOpensAtTheBoxTextAndTakesTheChosenFolder) {
    auto dialog = Open(kStartNone);
    OptionPageWidget& page = Select(*dialog, kItemGeneral);
    files.Answer(root + "/选");
    Click(page.Control(1205));
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_EQ(files.Requests()[0].kind, ScriptedFileDialogs::Kind::Folder);
    EXPECT_EQ(files.Requests()[0].options.title, "选择文件夹");
    // The chooser opens at the test-file folder in force, and its answer fills box 1206 and the
    // working record.
    EXPECT_EQ(files.Requests()[0].options.initialFolder, root);
    EXPECT_EQ(page.Box(1206)->text(), Q(root + "/选"));
    EXPECT_EQ(dialog->Logic().GetFolders().testFileFolder, root + "/选");
}

TEST_F(GeneralPageWindowTest, RestoreDefaultsNoKeepsEverythingAndYesClosesWithDefaults) {
    // Setting the global switch before opening makes the dialog tick check 1162.
    g_bExtendedDisplay = 1;
    doc.GetPageSetup().orientation = 1;
    auto dialog = Open(kStartNone);
    OptionPageWidget& page = Select(*dialog, kItemGeneral);
    auto* extended = static_cast<QCheckBox*>(page.Control(1162));
    EXPECT_TRUE(extended->isChecked());
    prompt.Answer(IDNO);
    // No leaves the dialog open with result 0, its working page setup unchanged and no view told.
    Click(page.Control(1175));
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Logic().GetPageSetup().orientation, 1);
    EXPECT_TRUE(view.updates.empty());

    prompt.Answer(IDYES);
    // Yes ends the dialog with IDOK and the defaults reach the document; with no install location
    // stored, the folders come from the frame's program folder.
    Click(page.Control(1175));
    EXPECT_EQ(dialog->Result(), IDOK);
    EXPECT_EQ(doc.GetGraphSettings().style.loadColor, RGB(255, 255, 0));
    EXPECT_EQ(doc.GetGraphSettings().style.unloadColor, RGB(255, 255, 0));
    EXPECT_EQ(doc.GetPageSetup().orientation, 0);
    EXPECT_EQ(doc.GetPageSetup().paperWidth, 2100);
    EXPECT_EQ(doc.GetPrintOptions().zeroMinuteRows, 0);
    EXPECT_EQ(doc.GetFolders().calibrationFolder, frame.folder + "率定表文件");
    EXPECT_EQ(doc.GetFolders().testFileFolder, frame.folder + "测试文件");
    EXPECT_EQ(g_bExtendedDisplay, 0);
    EXPECT_FALSE(extended->isChecked());
    // The views and the summary request already see the switch off.
    ASSERT_FALSE(view.updates.empty());
    EXPECT_EQ(view.updates[0].extendedDisplay, 0);
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].extendedDisplay, 0);
    // Two prompts in all: the No and the Yes answers each followed the same warning.
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes()[0].text, "即将把所有的设置改为默认值，是否继续？");
}

TEST_F(GeneralPageWindowTest, RestoreDefaultsTakesTheInstallFolder) {
    // The install location is written to the profile before opening, and at OK it becomes both
    // folders in the document.
    profile.WriteString("常规", "安装位置", root);
    auto dialog = Open(kStartNone);
    OptionPageWidget& page = Select(*dialog, kItemGeneral);
    prompt.Answer(IDYES);
    Click(page.Control(1175));
    EXPECT_EQ(doc.GetFolders().calibrationFolder, root);
    EXPECT_EQ(doc.GetFolders().testFileFolder, root);
}

} // namespace
} // namespace kpx
