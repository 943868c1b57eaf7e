// The spreadsheet export: the file's name rule, its GBK lines and fields, and the command's
// paths (cancel, an unwritable file, no raw records, no application).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "office/excel_export.h"
#include "office/word_office.h"
#include "office/word_report_command.h"
#include "platform/file_dialog.h"
#include "platform/frame.h"
#include "platform/gbk_text.h"
#include "platform/prompt.h"
#include "record/tarn_doc.h"
#include "tables/source_table.h"
#include "tests/office/recording_opener.h"
#include "tests/tables/record_files.h"
#include "tools/headless_window.h"
#include "tools/table_requests.h"

namespace kpx {
namespace {

// Returns one more part than there are separators and keeps empty parts. For example, "a\n" gives
// {"a", ""} and an empty text gives {""}, which lets tests see a trailing separator.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // start moves one past each separator found, so neighbouring separators yield an empty part.
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The extension check is case-sensitive: only a name ending in lower-case ".xls" is kept as is. So
// "a.XLS" becomes "a.XLS.xls", and "xls", which has no dot, becomes "xls.xls".
TEST(ExcelFilePath, AppendsTheExtensionUnlessTheNameEndsInExactlyIt) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/d/a.xls", "/d/a.xls"}, {"/d/a.XLS", "/d/a.XLS.xls"},   {"/d/a.Xls", "/d/a.Xls.xls"},
        {"/d/a", "/d/a.xls"},     {"/d/a.xlsx", "/d/a.xlsx.xls"}, {"xls", "xls.xls"},
        {"/d/.xls", "/d/.xls"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExcelFilePath(c.chosen), c.written) << c.chosen;
    }
}

using test::RecordingOpener;

// Fixture: loads the record test file into the document and builds a read-only source table over
// the frame's raw channels. Each test gets a temporary folder named by process id and test name.
class ExcelExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        // An ASSERT in SetUp stops the test before its body runs.
        ASSERT_TRUE(doc.ReadFileBytes(test::RecordTestFile()));
        ASSERT_TRUE(
            raw.CreateReadOnly(Rect{0, 0, 800, 600}, kSourceTableTitle, &parent, IDC_SOURCE_TABLE));
        raw.SetupColumns(frame.rawChannels);
        folder = std::filesystem::temp_directory_path() /
                 ("kpx_xls_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is removed first so files left by an earlier run cannot affect emptiness
        // checks.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // ExcelFileText returns GBK bytes. They are converted to UTF-8 so they can be compared with
    // the literals here.
    std::string Utf8Lines() { return GbkToUtf8(ExcelFileText(raw)); }
    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ScriptedPrompt prompt;
    tools::TableRequests frame;
    CTarnDoc doc;
    tools::HeadlessGridParent parent;
    // Members are built in declaration order, so doc exists before context refers to it, and
    // context before raw.
    TableContext context{doc};
    CSourceTable raw{context};
    std::filesystem::path folder;
    ScriptedFileDialogs dialogs;
    RecordingOpener opener;
};

TEST_F(ExcelExportTest, HeaderAndRecordLinesHoldTwelveFieldsEndedByLf) {
    const std::string bytes = ExcelFileText(raw);
    // Lines end in LF alone.
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    // No UTF-8 byte-order mark at the start.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), std::string::npos); // no mark
    const std::vector<std::string> lines = Split(GbkToUtf8(bytes), '\n');
    // One header line, one line per record, and an empty last part after the final LF.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(raw.RecordCount()) + 2);
    EXPECT_EQ(lines.back(), ""); // the last line ends with LF too
    EXPECT_EQ(lines[0],
              "本级荷载(kN)\t实测荷载(kN)\t实测油压(MPa)\t记录时间(时:分)\t实际间隔(min)\t"
              "表 1\t表 2\t表 3\t表 4\t本级沉降(mm)\t平均沉降(mm)\t备注");
    // FillTable fills the grid so GetItemText returns what the table displays.
    raw.FillTable(); // what the table shows, to compare with
    // i runs from 1 to size - 2, which skips the header and the empty tail. Table row i is
    // compared with record i - 1.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[i], '\t');
        // Twelve fields, each followed by a tab: the line ends with a tab before its LF.
        ASSERT_EQ(fields.size(), 13u) << i;
        EXPECT_EQ(fields.back(), "");
        const int row = static_cast<int>(i);
        // Field 0 is the record's target load, written as an integer.
        EXPECT_EQ(fields[0], std::to_string(doc.GetRawRecords()[i - 1].targetLoad));
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(fields[static_cast<std::size_t>(k)], raw.GetItemText(row, k));
        }
        EXPECT_EQ(fields[8], "--"); // channel 4 is not in use
        EXPECT_EQ(fields[10], raw.GetItemText(row, raw.AverageColumn()));
        EXPECT_EQ(fields[11], raw.GetItemText(row, raw.RemarkColumn()));
    }
    // Records of one grade start with one grade load; the first grade settles from 0.
    EXPECT_EQ(Split(lines[1], '\t')[9], "0.01");
}

// loadUnit 1 switches the load names from kN to kPa. testDirection 2 switches both settlement
// names to 上拔.
TEST_F(ExcelExportTest, NamesFollowTheLoadUnitAndDirection) {
    const struct {
        int unit, direction;
        const char* start;
        const char* end;
    } cases[] = {
        {0, 1, "本级荷载(kN)\t实测荷载(kN)\t", "本级沉降(mm)\t平均沉降(mm)\t备注"},
        {1, 1, "本级荷载(kPa)\t实测荷载(kPa)\t", "本级沉降(mm)\t平均沉降(mm)\t备注"},
        {0, 2, "本级荷载(kN)\t实测荷载(kN)\t", "本级上拔(mm)\t平均上拔(mm)\t备注"},
    };
    for (const auto& c : cases) {
        doc.GetProjectInfo().loadUnit = c.unit;
        doc.GetProjectInfo().testDirection = c.direction;
        // The header is built afresh from the document on each call, so changes to the project
        // info show up at once.
        const std::string header = Split(Utf8Lines(), '\n')[0];
        EXPECT_EQ(header.rfind(c.start, 0), 0u) << header;
        EXPECT_EQ(header.substr(header.size() - std::string(c.end).size()), c.end);
    }
}

TEST_F(ExcelExportTest, TheCommandWritesTheChosenNameAndOpensIt) {
    // The chosen "raw.XLS" does not end in lower-case ".xls", so the command writes "raw.XLS.xls".
    dialogs.Answer((folder / "raw.XLS").string());
    RunExcelExport(doc, prompt, dialogs, opener, &raw);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const FileDialogOptions& asked = dialogs.Requests()[0].options;
    EXPECT_EQ(asked.title, "输出到Excel文档");
    EXPECT_EQ(asked.filter, "Microsoft Excel 工作簿 (*.xls)|*.xls");
    // The file name and default extension are left empty, so the dialog adds no extension itself.
    EXPECT_EQ(asked.fileName, "");
    EXPECT_EQ(asked.defaultExtension, "");
    EXPECT_TRUE(asked.overwritePrompt);
    const std::filesystem::path written = folder / "raw.XLS.xls";
    EXPECT_EQ(ReadAll(written), ExcelFileText(raw));
    EXPECT_FALSE(std::filesystem::exists(folder / "raw.XLS"));
    // The file that was written is the one handed to the opener.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{written.string()}));
    EXPECT_TRUE(prompt.Boxes().empty());
}

TEST_F(ExcelExportTest, AnUnwritableFileIsSaidAndNothingIsOpened) {
    dialogs.Answer((folder / "no" / "such" / "raw.xls").string());
    RunExcelExport(doc, prompt, dialogs, opener, &raw);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    // A path through folders that do not exist cannot be created. The command shows one error box
    // and opens nothing.
    EXPECT_EQ(prompt.Boxes()[0].text, "建立文件失败！");
    EXPECT_EQ(prompt.Boxes()[0].caption, "错误");
    EXPECT_EQ(prompt.Boxes()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ExcelExportTest, WithoutRawRecordsAShortMessageAndNoDialog) {
    // Two ways to have no raw records: no table at all, and a raw count of 0. Neither reaches the
    // dialog or writes a file.
    RunExcelExport(doc, prompt, dialogs, opener, nullptr);
    doc.GetInstrumentInfo().rawCount = 0;
    RunExcelExport(doc, prompt, dialogs, opener, &raw);
    EXPECT_TRUE(dialogs.Requests().empty());
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes()[1].text, kMsgNoRawRecords);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ExcelExportTest, CancelWritesNothingAndAnAppendedNameIsAskedAbout) {
    // Cancelling the dialog writes nothing.
    dialogs.Cancel();
    RunExcelExport(doc, prompt, dialogs, opener, &raw);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // "old" becomes "old.xls", which the dialog never asked about.
    std::ofstream(folder / "old.xls") << "kept";
    dialogs.Answer((folder / "old").string());
    // The dialog's overwrite prompt only covered "old", so the command asks itself about
    // "old.xls". Answering no keeps the existing file.
    prompt.Answer(IDNO);
    RunExcelExport(doc, prompt, dialogs, opener, &raw);
    EXPECT_EQ(ReadAll(folder / "old.xls"), "kept");
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_NE(prompt.Boxes()[0].text.find("old.xls"), std::string::npos);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ExcelExportTest, WithoutAnApplicationTheFileIsNamed) {
    dialogs.Answer((folder / "r.xls").string());
    // When the opener cannot open the file, a box names the path that was written.
    opener.opens = false;
    RunExcelExport(doc, prompt, dialogs, opener, &raw);
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_NE(prompt.Boxes()[0].text.find((folder / "r.xls").string()), std::string::npos);
}

} // namespace
} // namespace kpx
