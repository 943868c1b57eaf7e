// Opening files in every way the program knows: File > Open and the status its preview
// leaves, the command line, the recent files, a drop; New by key and by menu.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/command_ids.h"
#include "platform/qt/qt_command_binder.h"
#include "record/file_messages.h"
#include "record/globals.h"
#include "record/open_command.h"
#include "record/qt/new_file_wizard.h"
#include "record/qt/preview_file_dialog.h"
#include "record/qt/wizard_new_test_ui.h"
#include "record/tarn_doc.h"
#include "shell/qt/doc_command_target.h"
#include "tables/qt/table_pane_widget.h"
#include "tests/shell/qt/frame_rig.h"

namespace kpx {
namespace {

using test::FrameRig;

// The open dialog closed with OK on path, as a user choosing it does.
CTarnApp::OpenDialogRunner Choosing(const std::string& path) {
    // Captures the path by value because the runner outlives this call. Invoking accept directly
    // closes the dialog as Accepted, so result() reports it without an event loop.
    return [path](CPreviewFileDlg& dialog) {
        dialog.selectFile(QString::fromStdString(path));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        return dialog.result();
    };
}

// One File > Open scenario: the file's bytes, the answer queued for the one question, whether the
// document ends up on that path, and the text of the one box expected.
struct OpenCase {
    const char* name;
    std::vector<std::uint8_t> (*bytes)();
    int answer; // to the one question, 0 for none
    bool opens;
    const char* box; // the one box shown, null for none
};

// Bytes with no test-file header; opening them ends in kMsgCannotOpenFile.
std::vector<std::uint8_t> NotATestFile() {
    return {'n', 'o', 't', ' ', 'a', ' ', 't', 'e', 's', 't'};
}

TEST(OpenFilesTest, FileOpenActsOnThePreviewStatus) {
    const OpenCase cases[] = {
        {"readable", test::ReadableTestFile, 0, true, nullptr},
        {"newer", test::NewerVersionFile, 0, false, kMsgNewerVersion},
        {"unknown kind", test::UnknownKindFile, 0, false, kMsgUnknownType},
        {"unfinished, yes", test::UnfinishedFile, IDYES, true, kMsgUnfinished},
        {"unfinished, no", test::UnfinishedFile, IDNO, false, kMsgUnfinished},
        {"no test file", NotATestFile, 0, false, kMsgCannotOpenFile},
    };
    // Each case gets a fresh rig, so the first-open flag starts at 1 and the recent list starts
    // empty.
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        const std::string path = rig.File("chosen.RWB", c.bytes());
        // A question gets the case's answer, and a plain box is dismissed with IDOK. When no box
        // is expected nothing is queued, so any box that appears is left unanswered and shows up
        // in Unexpected.
        if (c.answer != 0) {
            rig.prompt.Answer(c.answer);
        } else if (c.box != nullptr) {
            rig.prompt.Answer(IDOK);
        }
        ASSERT_EQ(rig.app->FirstOpenFlag(), 1);
        rig.app->SetOpenDialogRunner(Choosing(path));
        EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_OPEN));
        // The open clears the first-open flag whatever the file turns out to be, and the header
        // check is left on.
        EXPECT_EQ(rig.app->FirstOpenFlag(), 0);
        EXPECT_EQ(g_bCheckHeaderOnOpen, 1);
        EXPECT_EQ(rig.Doc().GetPathName() == path, c.opens);
        if (c.box == nullptr) {
            EXPECT_TRUE(rig.prompt.Boxes().empty());
        } else {
            ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
            EXPECT_EQ(rig.prompt.Boxes()[0].text, c.box);
            // The program's name as caption.
            EXPECT_EQ(rig.prompt.Boxes()[0].caption, "");
        }
        EXPECT_TRUE(rig.prompt.Unexpected().empty());
        if (c.opens) {
            // The tables and the title follow the file.
            EXPECT_EQ(rig.Frame().windowTitle(), QStringLiteral("chosen.RWB - QZ静载测试分析系统"));
            EXPECT_NE(rig.Frame().GetTablePane()->View().GetSourceTable(), nullptr);
            ASSERT_EQ(rig.app->RecentFiles().Paths().size(), 1u);
            EXPECT_EQ(rig.app->RecentFiles().Paths()[0], path);
        }
    }
}

// A rejected dialog leaves FirstOpenFlag at 1 and shows no box, yet Execute still reports the
// command as handled.
TEST(OpenFilesTest, ACancelledDialogOpensNothingAndKeepsTheFirstOpenFolder) {
    FrameRig rig;
    rig.app->SetOpenDialogRunner([](CPreviewFileDlg& dialog) {
        dialog.reject();
        return dialog.result();
    });
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_OPEN));
    EXPECT_EQ(rig.app->FirstOpenFlag(), 1);
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

// On a modified document the save question comes first. Cancel returns OpenResult::Cancelled and
// keeps the empty path; No discards the changes and opens, leaving the document unmodified.
TEST(OpenFilesTest, AnOpenAsksToSaveFirstAndACancelOpensNothing) {
    FrameRig rig;
    const std::string path = rig.File("a.RWB", test::ReadableTestFile());
    rig.Doc().SetModifiedFlag(true);
    rig.prompt.Answer(IDCANCEL);
    EXPECT_EQ(rig.app->OpenDocument(path), OpenResult::Cancelled);
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_NE(rig.prompt.Boxes()[0].text.find("是否保存对"), std::string::npos);
    EXPECT_TRUE(rig.Doc().GetPathName().empty());
    // No drops the changes and opens.
    rig.prompt.Answer(IDNO);
    EXPECT_EQ(rig.app->OpenDocument(path), OpenResult::Opened);
    EXPECT_EQ(rig.Doc().GetPathName(), path);
    EXPECT_FALSE(rig.Doc().IsModified());
}

TEST(OpenFilesTest, TheCommandLinesFileIsCheckedAndAnUnreadableOneIsNamed) {
    {
        // A missing path still lets the program start. The box carries the message, a newline and
        // the path, and the document falls back to a new test of 16 grades.
        FrameRig rig({"/no/such/folder/pile.RWB"});
        EXPECT_TRUE(rig.started);
        ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
        EXPECT_EQ(rig.prompt.Boxes()[0].text,
                  std::string(kMsgCannotOpenFile) + "\n/no/such/folder/pile.RWB");
        // The program goes on with a new test.
        EXPECT_EQ(rig.Doc().GetTestData().GetGradeCount(), 16);
    }
    {
        // The probe rig only provides a folder to write the file into, since the real rig takes
        // the path when it is constructed.
        FrameRig probe;
        const std::string newer = probe.File("newer.RWB", test::NewerVersionFile());
        FrameRig rig({newer});
        ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
        EXPECT_EQ(rig.prompt.Boxes()[0].text, kMsgNewerVersion);
        EXPECT_TRUE(rig.Doc().GetPathName().empty());
    }
    {
        FrameRig probe;
        const std::string good = probe.File("good.RWB", test::ReadableTestFile());
        FrameRig rig({good});
        EXPECT_TRUE(rig.prompt.Boxes().empty());
        EXPECT_EQ(rig.Doc().GetPathName(), good);
    }
}

TEST(OpenFilesTest, ARecentFileThatNoLongerOpensIsDropped) {
    FrameRig rig;
    const std::string kept = rig.File("kept.RWB", test::ReadableTestFile());
    const std::string gone = rig.File("gone.RWB", test::ReadableTestFile());
    ASSERT_TRUE(rig.app->OpenDocumentFile(kept));
    ASSERT_TRUE(rig.app->OpenDocumentFile(gone));
    // The list is newest first, so ID_FILE_MRU_FILE1 refers to gone.
    ASSERT_EQ(rig.app->RecentFiles().Paths(), (std::vector<std::string>{gone, kept}));
    std::filesystem::remove(gone);

    // A cancelled save question keeps the entry.
    rig.Doc().SetModifiedFlag(true);
    rig.prompt.Answer(IDCANCEL);
    // The save question answered Cancel stops the open before the file is tried, so both entries
    // remain.
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_MRU_FILE1));
    EXPECT_EQ(rig.app->RecentFiles().Paths().size(), 2u);
    rig.Doc().SetModifiedFlag(false);

    // The file that has gone is named and leaves the list; the other one opens from it.
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_MRU_FILE1));
    EXPECT_EQ(rig.app->RecentFiles().Paths(), (std::vector<std::string>{kept}));
    ASSERT_EQ(rig.prompt.Boxes().size(), 2u);
    EXPECT_NE(rig.prompt.Boxes()[1].text.find(gone), std::string::npos);
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_MRU_FILE1));
    EXPECT_EQ(rig.Doc().GetPathName(), kept);

    // The list is in the profile at the end.
    rig.app->ExitInstance();
    RecentFileList stored(4);
    stored.Load(*rig.Reread());
    EXPECT_EQ(stored.Paths(), (std::vector<std::string>{kept}));
}

TEST(OpenFilesTest, ADeclinedUnfinishedTestKeepsItsRecentEntry) {
    FrameRig rig;
    const std::string kept = rig.File("kept.RWB", test::ReadableTestFile());
    const std::string unfinished = rig.File("unfinished.RWB", test::UnfinishedFile());
    rig.prompt.Answer(IDYES);
    ASSERT_TRUE(rig.app->OpenDocumentFile(unfinished));
    ASSERT_TRUE(rig.app->OpenDocumentFile(kept));
    const std::vector<std::string> both{kept, unfinished};
    // kept was opened last, so ID_FILE_MRU_FILE1 + 1 is the unfinished file.
    ASSERT_EQ(rig.app->RecentFiles().Paths(), both);

    // No to the question opens nothing and drops nothing; Yes then opens it from the list.
    rig.prompt.Answer(IDNO);
    // No to the unfinished question opens nothing and drops nothing: the list and the current path
    // are unchanged.
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_MRU_FILE1 + 1));
    ASSERT_EQ(rig.prompt.Boxes().size(), 2u);
    EXPECT_EQ(rig.prompt.Boxes()[1].text, kMsgUnfinished);
    EXPECT_EQ(rig.app->RecentFiles().Paths(), both);
    EXPECT_EQ(rig.Doc().GetPathName(), kept);
    rig.prompt.Answer(IDYES);
    // Yes opens it and moves it to the front of the list.
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(rig.Doc().GetPathName(), unfinished);
    EXPECT_EQ(rig.app->RecentFiles().Paths(), (std::vector<std::string>{unfinished, kept}));
    EXPECT_TRUE(rig.prompt.Unexpected().empty());
}

TEST(OpenFilesTest, ADroppedFileOpensWithTheHeaderCheck) {
    FrameRig rig;
    rig.Show();
    const std::string good = rig.File("dropped.RWB", test::ReadableTestFile());
    const std::string newer = rig.File("newer.RWB", test::NewerVersionFile());
    rig.prompt.Answer(IDOK);
    // The newer file is dropped first; its single box is answered by the queued IDOK, and it does
    // not open. The readable file dropped after it does.
    for (const std::string& path : {newer, good}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&rig.Frame(), &enter);
        // The drag-enter event must be accepted, or the drop that follows would not be delivered.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&rig.Frame(), &drop);
    }
    ASSERT_EQ(rig.prompt.Boxes().size(), 1u);
    EXPECT_EQ(rig.prompt.Boxes()[0].text, kMsgNewerVersion);
    EXPECT_EQ(rig.Doc().GetPathName(), good);
}

TEST(OpenFilesTest, CtrlNMakesANewTestWithoutTheWizardTheMenuItemRunsIt) {
    FrameRig rig;
    ASSERT_TRUE(rig.app->OpenDocumentFile(rig.File("t.RWB", test::ReadableTestFile())));
    rig.Show();
    int wizards = 0;
    // Counts wizard runs and rejects each one, so the menu path ends without a new test being
    // made.
    rig.Frame().DocTarget().NewTestUi().SetRunner([&wizards](CNewFileWizard&) {
        ++wizards;
        return int(QDialog::Rejected);
    });

    // Ctrl+N replaces the open file with a fresh 16-grade test with no path, and runs no wizard.
    QTest::keyClick(&rig.Frame(), Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(wizards, 0);
    EXPECT_TRUE(rig.Doc().GetPathName().empty());
    EXPECT_EQ(rig.Doc().GetTestData().GetGradeCount(), 16);

    QAction* item = rig.Frame().Binder().MenuAction(ID_NEW_TEST);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().left(2), QStringLiteral("新建"));
    // The menu item for the same kind of command runs the wizard instead. Rejecting it shows no
    // box.
    item->trigger();
    EXPECT_EQ(wizards, 1);
    EXPECT_TRUE(rig.prompt.Boxes().empty());
}

} // namespace
} // namespace kpx
