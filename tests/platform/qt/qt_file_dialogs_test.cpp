// The Qt file dialog is set up from the framework's options.
#include "platform/qt/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/platform/qt/qt_app_fixture.h"

namespace kpx {
namespace {

TEST(QtFileDialogs, OpenAndSaveDialogsTakeFiltersFolderNameAndChecks) {
    test::EnsureQtApp();
    QTemporaryDir dir;
    FileDialogOptions open;
    open.title = "打开";
    open.filter =
        "QZ静载分析文件，测试文件 (*.KPX;*.RWB;*.KPX2;*.RWB2)|*.KPX;*.RWB;*.KPX2;*.RWB2||";
    open.initialFolder = dir.path().toStdString();
    open.fileMustExist = true;
    QFileDialog openDialog;
    QtFileDialogs::Configure(openDialog, open, false);
    EXPECT_EQ(openDialog.windowTitle(), "打开");
    EXPECT_EQ(openDialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(openDialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(openDialog.nameFilters(),
              QStringList{"QZ静载分析文件，测试文件 (*.KPX *.RWB *.KPX2 *.RWB2)"});
    EXPECT_EQ(QDir(openDialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());

    FileDialogOptions save;
    save.title = "保存文件";
    save.filter = "QZ静载测试分析文件(*.KPX;*.KPX2)|*.KPX;*.KPX2|甲|*.a||";
    save.fileName = "新文件";
    save.defaultExtension = ".KPX";
    save.overwritePrompt = true;
    QFileDialog saveDialog;
    QtFileDialogs::Configure(saveDialog, save, true);
    EXPECT_EQ(saveDialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(saveDialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_FALSE(saveDialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saveDialog.defaultSuffix(), "KPX");
    EXPECT_EQ(saveDialog.nameFilters(),
              (QStringList{"QZ静载测试分析文件 (*.KPX *.KPX2)", "甲 (*.a)"}));

    save.overwritePrompt = false;
    QFileDialog quiet;
    QtFileDialogs::Configure(quiet, save, true);
    EXPECT_TRUE(quiet.testOption(QFileDialog::DontConfirmOverwrite));
}

} // namespace
} // namespace kpx
