// A test just opened and left untouched stays unmodified through the parameter forms' commit
// that the interval command, printing and saving send, so closing it asks nothing.
#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/qt/qt_reading_edit_dialogs.h"
#include "platform/command_ids.h"
#include "platform/view.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"
#include "tests/shell/qt/frame_rig.h"

namespace kpx {
namespace {

using test::FrameRig;

// The file the case opens, written into the rig's folder where it needs writing.
struct OpenCase {
    const char* name;
    std::string (*path)(FrameRig& rig);
};

std::string Sample(FrameRig&) {
    return KPX_SOURCE_DIR "/examples/sample.RWB";
}

std::string InstrumentFile(FrameRig& rig) {
    return rig.File("t.RWB", test::ReadableTestFile());
}

// An analysis file as the program saves one from the instrument file.
std::string AnalysisFile(FrameRig& rig) {
    EXPECT_TRUE(rig.app->OpenDocumentFile(InstrumentFile(rig)));
    const std::string path = rig.dir.filePath("t.KPX").toStdString();
    rig.prompt.Answer(IDYES);
    rig.files.Answer(path);
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_FILE_SAVE));
    EXPECT_TRUE(rig.files.AllAnswersUsed());
    rig.prompt = ScriptedPrompt{};
    return path;
}

TEST(FrameCommitTest, CommitsOnAFreshlyOpenedFileLeaveItUnmodified) {
    const OpenCase cases[] = {
        {"the sample", Sample},
        {"an instrument file", InstrumentFile},
        {"an analysis file", AnalysisFile},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        ASSERT_TRUE(rig.started);
        const std::string path = c.path(rig);
        ASSERT_TRUE(rig.app->OpenDocumentFile(path));
        rig.Show();
        CMainFrame& frame = rig.Frame();
        EXPECT_EQ(rig.Doc().GetPathName(), path);
        EXPECT_FALSE(rig.Doc().IsModified());

        // The interval command commits the forms before its dialog, which is cancelled here.
        int dialogs = 0;
        frame.ReadingDialogs().SetRunner([&dialogs](QDialog&) {
            ++dialogs;
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(frame.Router().Execute(ID_CHANGE_INTERVAL));
        EXPECT_EQ(dialogs, 1);
        EXPECT_FALSE(rig.Doc().IsModified());
        rig.Doc().UpdateAllViews(nullptr, kHintCommitForms);
        EXPECT_FALSE(rig.Doc().IsModified());

        // Closing asks nothing.
        EXPECT_TRUE(frame.close());
        EXPECT_TRUE(rig.prompt.Boxes().empty());
    }
}

// Values a form holds reach the test's header only on a commit; a report or an export made
// before the next save must still show them, so those commands commit first.
TEST(FrameCommitTest, ReportCommandsCommitTheFormsFirst) {
    struct HintLog : View {
        void OnUpdate(View*, std::intptr_t hint, void*) override { hints.push_back(hint); }
        std::vector<std::intptr_t> hints;
    };
    FrameRig rig;
    ASSERT_TRUE(rig.started);
    ASSERT_TRUE(rig.app->OpenDocumentFile(KPX_SOURCE_DIR "/examples/sample.RWB"));
    rig.Show();
    HintLog log;
    rig.Doc().AddView(&log);
    rig.files.Cancel();
    EXPECT_TRUE(rig.Frame().Router().Execute(ID_EXPORT_EXCEL));
    rig.Doc().RemoveView(&log);
    EXPECT_TRUE(rig.files.AllAnswersUsed());
    ASSERT_FALSE(log.hints.empty());
    EXPECT_EQ(log.hints.front(), kHintCommitForms);
    EXPECT_FALSE(rig.Doc().IsModified());
}

} // namespace
} // namespace kpx
