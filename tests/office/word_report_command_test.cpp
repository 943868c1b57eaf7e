// The Word export command's paths with scripted dialogs on the recording backend.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "office/word_report_command.h"
#include "office/word_report_temp.h"
#include "platform/file_dialog.h"
#include "platform/frame.h"
#include "tests/office/recording_opener.h"
#include "tests/office/word_report_rig.h"

namespace kpx {
namespace {

using test::WordReportTest;

// --- the command ---

class ScriptedOptions : public ReportOptionsDialog {
public:
    bool Ask(bool allowRawRecords, ReportSections& sections) override {
        asked.push_back(allowRawRecords);
        if (!answer) {
            return false;
        }
        sections = *answer;
        return true;
    }
    std::optional<ReportSections> answer;
    std::vector<bool> asked;
};

class WordExportCommandTest : public WordReportTest {
protected:
    void SetUp() override {
        // Load runs before anything else so that the summary, detail and raw tables exist when Run
        // hands them to the steps. Shape is virtual, so a subclass loads a differently shaped
        // record file through this same SetUp.
        Load(Shape());
        // The folder name joins the process id and the current test's name, so tests in other
        // processes and other tests in this run each get their own folder. The document's path is
        // set inside it, which is where the proposed report name is expected to land.
        folder = std::filesystem::temp_directory_path() /
                 ("kpx_word_cmd_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing before creating clears anything an earlier run left behind, for example one
        // that ended before TearDown.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        doc.SetPathName((folder / "pile.RWB").string());
        // The report's temporary folders go under a root of this test's own, so that tests
        // running beside it in other processes do not count.
        runtime = folder.string() + "_runtime";
        std::filesystem::remove_all(runtime);
        std::filesystem::create_directories(runtime);
        // The previous value is kept so TearDown can put it back. If the variable was not set,
        // savedRuntime stays empty and TearDown unsets it instead.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            savedRuntime = old;
        }
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // Restores XDG_RUNTIME_DIR exactly as SetUp found it, then deletes the test folder and the
    // runtime root.
    void TearDown() override {
        if (savedRuntime) {
            ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(runtime);
    }
    virtual test::RecordFileShape Shape() const { return {}; }
    // Builds fresh steps on every call, so one test can Run twice. The dialogs, options, opener
    // and busy vector are fixture members, so their records build up across runs. Each busy switch
    // is appended, so one run that turns it on and then off leaves {true, false}.
    void Run() {
        WordExportSteps steps(doc, prompt, dialogs, opener, options);
        steps.sources = {&summary, &detail, &raw, &qs, &slgt, &slgq};
        steps.busy = [this](bool on) { busy.push_back(on); };
        RunWordExport(steps);
    }
    // The report's metafiles' folders left behind under the temporary root.
    int LeftoverPictureFolders() const {
        // rfind with position 0 is a starts-with test, and the bool adds 0 or 1 to the count. With
        // the error_code overload, a runtime folder that cannot be listed gives an empty loop and
        // a count of 0.
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(runtime, ec)) {
            n += e.path().filename().string().rfind("kpx-report-", 0) == 0;
        }
        return n;
    }

    std::filesystem::path folder;
    std::filesystem::path runtime;
    std::optional<std::string> savedRuntime;
    ScriptedFileDialogs dialogs;
    ScriptedOptions options;
    test::RecordingOpener opener;
    std::vector<bool> busy;
    // The curve context binds to the base fixture's doc, which is already built because base
    // members come first. The three curve views take the context by reference, so they must be
    // declared after it.
    CurveContext curves{doc};
    CQ_s qs{curves};
    Cs_lgt slgt{curves};
    Cs_lgQ slgq{curves};
};

TEST_F(WordExportCommandTest, ProposesTheTestsNameAndWritesOpensAndSaysDone) {
    // All four sections are chosen. The proposed name takes the document's stem "pile" with .docx
    // in the same folder. options.asked being {true} shows the default record file has enough raw
    // records for the raw box to be offered.
    options.answer = ReportSections{1, 1, 1, 1};
    const std::string target = (folder / "report.docx").string();
    dialogs.Answer(target);
    Run();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const FileDialogOptions& asked = dialogs.Requests()[0].options;
    EXPECT_EQ(asked.title, "输出到Word文档");
    EXPECT_EQ(asked.filter, "Word 文档 (*.docx)|*.docx");
    EXPECT_EQ(asked.fileName, (folder / "pile.docx").string());
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(options.asked, (std::vector<bool>{true}));
    EXPECT_TRUE(std::filesystem::file_size(target) > 1000);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "转换完成");
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{target}));
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(LeftoverPictureFolders(), 0);
}

TEST_F(WordExportCommandTest, CancelInEitherDialogWritesNothing) {
    // With no answer set, ScriptedOptions::Ask returns false. The export stops before any file
    // dialog is shown.
    Run(); // the options dialog cancelled
    EXPECT_TRUE(dialogs.Requests().empty());
    // The second run gets past the options dialog but cancels the file dialog. That leaves exactly
    // one request in total, no box, nothing opened and an empty folder.
    options.answer = ReportSections{};
    dialogs.Cancel();
    Run();
    EXPECT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(WordExportCommandTest, AFileThatCannotBeWrittenIsSaidAndNothingOpens) {
    options.answer = ReportSections{1, 0, 0, 1};
    // The parent folder "missing" is never created, so writing the report fails. The busy pair and
    // the cleanup of picture folders are still expected.
    dialogs.Answer((folder / "missing" / "report.docx").string());
    Run();
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "建立文件失败！");
    EXPECT_EQ(prompt.Boxes()[0].caption, "错误");
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(LeftoverPictureFolders(), 0);
}

TEST_F(WordExportCommandTest, AMetafileThatCannotBeWrittenEndsTheReport) {
    // The view says why; the report stops after the curve header and is not saved.
    ReportSources sources{nullptr, nullptr, nullptr, &qs, &slgt, &slgq};
    curves.prompt = &prompt;
    EXPECT_FALSE(WriteReportSections(Office(), ReportSections{0, 0, 0, 1}, sources,
                                     (folder / "missing").string() + "/"));
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, "建立文件失败！");
    EXPECT_EQ(Tables().size(), 1u);
    EXPECT_TRUE(Model().pictures.empty());
}

TEST_F(WordExportCommandTest, AnOlderFileOfTheNameStaysWholeWhenTheReportFails) {
    const std::string target = (folder / "report.docx").string();
    // A file with the chosen name already holds the word "older". After the failed export, reading
    // its first word back must still give "older".
    std::ofstream(target) << "older";
    options.answer = ReportSections{1, 0, 0, 0};
    dialogs.Answer(target);
    // A backend whose every call fails from the start.
    WordExportSteps steps(doc, prompt, dialogs, opener, options);
    steps.sources = {&summary, &detail, &raw, &qs, &slgt, &slgq};
    // The factory replaces the default backend with a docx application put into its failed state
    // before any call is made.
    steps.factory = [] {
        auto app = std::make_unique<DocxWordApplication>();
        app->Fail("broken");
        return app;
    };
    RunWordExport(steps);
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "older");
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_FALSE(prompt.Boxes().empty());
    EXPECT_NE(prompt.Boxes().back().text, "转换完成");
}

TEST_F(WordExportCommandTest, WithoutAnApplicationForDocxTheFileIsNamed) {
    options.answer = ReportSections{1, 0, 0, 0};
    const std::string target = (folder / "r.docx").string();
    dialogs.Answer(target);
    // opener.opens false stands for a system with no application registered for .docx. A second
    // box naming the target path then follows the done box.
    opener.opens = false;
    Run();
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes()[0].text, "转换完成");
    EXPECT_NE(prompt.Boxes()[1].text.find(target), std::string::npos);
}

TEST_F(WordExportCommandTest, TheRawRecordBoxNeedsMoreThanOneRecord) {
    // With only one raw record, the options dialog is asked with allowRawRecords false, even
    // though the scripted answer picks the raw section.
    doc.GetInstrumentInfo().rawCount = 1;
    options.answer = ReportSections{0, 0, 1, 0};
    dialogs.Answer((folder / "r.docx").string());
    Run();
    EXPECT_EQ(options.asked, (std::vector<bool>{false}));
}

// A test beyond the rows of a Word table: 36,300 records, almost as many detailed rows.
class LongTestExportTest : public WordExportCommandTest {
protected:
    // Ten loading grades of 3,300 readings each, with no unloading grades and no modified
    // readings. The test then asserts that the raw table holds 36,300 records.
    test::RecordFileShape Shape() const override {
        test::RecordFileShape shape;
        shape.loadingGrades = 10;
        shape.unloadingGrades = 0;
        shape.readingsPerGrade = 3300;
        shape.modifiedEvery = 0;
        return shape;
    }
};

// The detail table (33,002 rows) and the raw table (36,303 rows) both pass Word's 32,767-row
// limit. Both are named in one warning box with an exclamation icon. The remaining sections are
// still saved, the done box follows, and the file is opened.
TEST_F(LongTestExportTest, TablesTooLongForWordAreSaidAndTheRestIsWritten) {
    ASSERT_EQ(raw.RecordCount(), 36300);
    options.answer = ReportSections{1, 1, 1, 1};
    const std::string target = (folder / "long.docx").string();
    dialogs.Answer(target);
    Run();
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    const std::string& said = prompt.Boxes()[0].text;
    EXPECT_NE(said.find("单桩竖向抗压静载试验详测表有 33002 行"), std::string::npos) << said;
    EXPECT_NE(said.find("单桩竖向抗压静载试验原始记录表有 36303 行，多于 Word 表格最多能容纳的 "
                        "32767 行，报告中不写入这张表。"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("其余部分照常写入"), std::string::npos);
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(prompt.Boxes()[1].text, "转换完成");
    EXPECT_EQ(opener.opened, (std::vector<std::string>{target}));
    EXPECT_GT(std::filesystem::file_size(target), 0u);
}

TEST_F(LongTestExportTest, OnlyATableTooLongChosenWritesNothing) {
    // When the only chosen section is the raw table and it is too long, one box names it without
    // the "rest is written" clause. Nothing is opened and no file is created.
    options.answer = ReportSections{0, 0, 1, 0};
    dialogs.Answer((folder / "raw.docx").string());
    Run();
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_NE(prompt.Boxes()[0].text.find("原始记录表有 36303 行"), std::string::npos);
    EXPECT_EQ(prompt.Boxes()[0].text.find("其余部分"), std::string::npos);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "raw.docx"));
}

} // namespace
} // namespace kpx
