// The Qt file dialog is set up from the framework's options.
#include "platform/qt/qt_file_dialogs.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt/file_kind_icons.h"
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

// What a save dialog does with a name accepted in it: whether it closed, and the text of the
// box it showed (closed at once) when it stayed.
struct AcceptOutcome {
    bool accepted = false;
    QString box;
};

// The name as typed into the dialog showing folder.
AcceptOutcome AcceptName(const QString& folder, const QString& name, bool pathMustExist) {
    FileDialogOptions save;
    save.pathMustExist = pathMustExist;
    CheckedFileDialog dialog;
    QtFileDialogs::Configure(dialog, save, true);
    dialog.SetPathMustExist(pathMustExist);
    dialog.setDirectory(folder);
    dialog.show();
    dialog.selectFile(name);
    AcceptOutcome outcome;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            outcome.box = box->text();
            // For a look: the dialog that stays, and its box.
            dialog.grab().save(KPX_TEST_OUTPUT_DIR "/save_dialog_missing_folder.png");
            box->grab().save(KPX_TEST_OUTPUT_DIR "/save_dialog_missing_folder_box.png");
            box->close();
        }
    });
    closer.start(10);
    dialog.accept();
    outcome.accepted = dialog.result() == QDialog::Accepted;
    return outcome;
}

TEST(QtFileDialogs, ASaveDialogWhosePathMustExistRefusesAMissingFolderAndStaysOpen) {
    test::EnsureQtApp();
    QTemporaryDir dir;
    const QString missing = dir.path() + "/没有的文件夹/report.docx";
    const AcceptOutcome refused = AcceptName(dir.path(), "没有的文件夹/report.docx", true);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.box, QtFileDialogs::MissingFolderText(missing));
    EXPECT_TRUE(refused.box.contains("路径不存在"));

    const AcceptOutcome present = AcceptName(dir.path(), "report.docx", true);
    EXPECT_TRUE(present.accepted);
    EXPECT_TRUE(present.box.isEmpty());
    // Without the option any name is taken, as before.
    EXPECT_TRUE(AcceptName(dir.path(), "没有的文件夹/report.docx", false).accepted);
}

// Qt's own list opens a file without an extension to guess its type, and on some files
// (/proc/kmsg) that read never returns; the program's lists name and draw a file unopened.
TEST(QtFileDialogs, TheListNamesAndDrawsAFileWithoutOpeningIt) {
    test::EnsureQtApp();
    QTemporaryDir dir;
    const QString path = dir.path() + "/kmsg";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<6>a kernel line\n");
    }
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, path.toLocal8Bit().constData(), IN_OPEN | IN_ACCESS), 0);
    const QFileInfo info(path);
    EXPECT_EQ(FileKindIcons().type(info), "文件");
    EXPECT_FALSE(FileKindIcons().icon(info).isNull());
    char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the list opened the file";
    ::close(watch);
    EXPECT_EQ(FileKindIcons().type(QFileInfo(dir.path())), "文件夹");
    EXPECT_EQ(FileKindIcons().type(QFileInfo(dir.path() + "/sample.rwb")), "RWB 文件");

    // Every dialog the program shows lists its files so.
    QFileDialog dialog;
    QtFileDialogs::Configure(dialog, FileDialogOptions{}, true);
    EXPECT_EQ(dialog.iconProvider(), &FileKindIcons());
    QFileDialog folder;
    QtFileDialogs::ConfigureFolder(folder, "", "");
    EXPECT_EQ(folder.iconProvider(), &FileKindIcons());
}

} // namespace
} // namespace kpx
