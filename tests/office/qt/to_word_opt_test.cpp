// CToWordOpt with the keyboard and the mouse, and the Word and spreadsheet commands on Qt with
// scripted dialogs: the real options dialog, the wait cursor, the file, the boxes.
#include "office/qt/to_word_opt.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "office/qt/word_export_command.h"
#include "platform/file_dialog.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tests/platform/qt/qt_test_env.h"
#include "tests/tables/record_files.h"

namespace kpx {
namespace {

// Each test gets a fresh fixture, so the ScriptedPrompt's Boxes() holds only the messages of that
// test; SetUp makes sure the painting application exists before any dialog is built.
class ToWordOptTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsurePaintingApp(); }
    ScriptedPrompt prompt;
};

TEST_F(ToWordOptTest, BoxesStartAsTheCommandWantsThem) {
    // Both values of the allow flag are tried: only the raw-record box's enabled state follows it,
    // and the four boxes start checked or unchecked the same way either way.
    for (const bool allow : {false, true}) {
        CToWordOpt dialog(allow, prompt);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "输出到word选项");
        EXPECT_TRUE(dialog.SummaryBox()->isChecked());
        EXPECT_FALSE(dialog.DetailBox()->isChecked());
        EXPECT_FALSE(dialog.RawRecordsBox()->isChecked());
        EXPECT_TRUE(dialog.CurvesBox()->isChecked());
        EXPECT_EQ(dialog.RawRecordsBox()->isEnabled(), allow);
        // The object names must lead to the same boxes as the accessors, so a lookup by name and a
        // lookup by accessor cannot drift apart.
        EXPECT_EQ(dialog.findChild<QCheckBox*>("1164"), dialog.RawRecordsBox());
        EXPECT_EQ(dialog.findChild<QCheckBox*>("1209"), dialog.SummaryBox());
    }
}

TEST_F(ToWordOptTest, TheKeyboardChoosesAndEnterConfirms) {
    CToWordOpt dialog(true, prompt);
    dialog.show();
    // The dialog is made active and waited on so that key clicks sent to focusWidget() reach it;
    // with no active window the focus widget could be null.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(dialog.SummaryBox()->hasFocus());
    // Each key goes to whatever has focus at that moment, because Tab moves it: summary, then
    // detail, then raw records (enabled, as allow is true here).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // summary off
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(dialog.DetailBox()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // detail on
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // raw records on
    // Return accepts, so Sections() reads summary 0, detail 1, raw records 1, and curves 1, which
    // was never touched and keeps its start value.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialog.Accepted());
    const ReportSections s = dialog.Sections();
    EXPECT_EQ(s.summary, 0);
    EXPECT_EQ(s.detail, 1);
    EXPECT_EQ(s.rawRecords, 1);
    EXPECT_EQ(s.curves, 1);
}

// Escape with allow false rejects the dialog and hides it.
TEST_F(ToWordOptTest, EscapeCancels) {
    CToWordOpt dialog(false, prompt);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.Accepted());
    EXPECT_FALSE(dialog.isVisible());
}

// Notes each path it is asked to open and reports success without starting any program.
class RecordingOpener : public DesktopOpener {
public:
    bool Open(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
    std::vector<std::string> opened;
};

// The command with the real options dialog, answered by a click once it is up.
TEST_F(ToWordOptTest, TheWordCommandAsksWritesAndOpens) {
    // The folder's name carries the process id, so two test processes running at once write to
    // different folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kpx_word_qt_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    CTarnDoc doc;
    doc.SetPrompt(&prompt);
    ASSERT_TRUE(doc.ReadFileBytes(test::RecordTestFile()));
    CurveContext curves(doc);
    curves.prompt = &prompt;
    CQ_s qs(curves);
    Cs_lgt slgt(curves);
    Cs_lgQ slgq(curves);
    ScriptedFileDialogs dialogs;
    const std::string target = (dir / "report.docx").string();
    // The scripted save dialog answers with this path the first time it is asked.
    dialogs.Answer(target);
    RecordingOpener opener;
    ExportCommandEnv env(doc, prompt, dialogs);
    env.qs = &qs;
    env.slgt = &slgt;
    env.slgq = &slgq;
    env.opener = &opener;
    bool sawDialog = false;
    // A zero-delay timer fires only once an event loop runs; here that is while OnExportWord waits
    // on the modal options dialog, so activeModalWidget() is that dialog when the lambda runs.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CToWordOpt*>(QApplication::activeModalWidget());
        sawDialog = dialog != nullptr;
        if (dialog != nullptr) {
            EXPECT_FALSE(dialog->RawRecordsBox()->isEnabled()); // no raw-record table given
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        }
    });
    OnExportWord(env);
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(opener.opened, (std::vector<std::string>{target}));
    // After the export exactly one box is shown, the completion message.
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "转换完成");
    // A null override cursor shows that every wait cursor the command set has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    std::filesystem::remove_all(dir);
}

// A blank document has no raw records, so the command stops before asking for a file (no dialog
// requests) and says why in a single box.
TEST_F(ToWordOptTest, TheSpreadsheetCommandWithoutRawRecordsSaysSo) {
    CTarnDoc doc;
    ScriptedFileDialogs dialogs;
    ExportCommandEnv env(doc, prompt, dialogs);
    RecordingOpener opener;
    env.opener = &opener;
    OnExportExcel(env);
    EXPECT_TRUE(dialogs.Requests().empty());
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "该试验没有原始记录，无法输出。");
}

} // namespace
} // namespace kpx
