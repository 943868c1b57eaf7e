// The calibration-table dialog without widgets: its questions, answers, flags and files.
#include "calibration/calib_tool.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calibration/calib_file.h"
#include "calibration/calib_header.h"
#include "calibration/calib_texts.h"
#include "platform/file_dialog.h"
#include "platform/gbk_text.h"
#include "platform/prompt.h"
#include "tests/calibration/calib_fixtures.h"

namespace kpx {
namespace {

using test::CalibBytes;
using test::LoadBytes;

// The flags every yes/no question box carries, compared with what the scripted prompt recorded.
constexpr unsigned kQuestion = MB_YESNO | MB_ICONQUESTION;

// Each test gets a fresh CalibToolState on the base fixture's folder, wired to a scripted prompt
// and scripted file dialogs. Answers are queued before the call that asks for them. Teardown fails
// the test if a box or dialog appeared without an answer, or if a queued answer was never used.
class CalibToolTest : public test::CalibFolderTest {
protected:
    void SetUp() override {
        test::CalibFolderTest::SetUp();
        // Files the tool saves land in dir, which the tests inspect through Names().
        tool = std::make_unique<CalibToolState>(dir.string(), prompt, dialogs);
    }
    void TearDown() override {
        // front() is reached only when the check fails, that is when the list is not empty,
        // because gtest evaluates the streamed message only on failure.
        EXPECT_TRUE(prompt.Unexpected().empty()) << prompt.Unexpected().front().text;
        // A test that queues an answer the tool never asks for fails here.
        EXPECT_TRUE(prompt.AllAnswersUsed());
        EXPECT_TRUE(dialogs.Unexpected().empty());
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        test::CalibFolderTest::TearDown();
    }

    // Sets the four parameters as if typed; nothing is checked until OnNewEntries or OnOK.
    void Fill(const char* number, const char* date, const char* range, const char* interval) {
        CalibFields& f = tool->Fields();
        f.number = number;
        f.date = date;
        f.maxRange = range;
        f.interval = interval;
    }
    // Parameters and rows of a new table, as the user makes them.
    void MakeTable(const char* number = "W1") {
        // Range 10 by interval 5 gives the three rows 0, 5 and 10. On an empty list no box
        // appears, so callers queue no answer.
        Fill(number, "2024-05-18", "10", "5");
        tool->OnNewEntries();
        ASSERT_EQ(tool->Rows().size(), 3u);
    }
    void Edit(int row, int column, const std::string& text) {
        // Opening the editor must succeed; the text is then committed through the focus-loss
        // handler, as when the user leaves the cell.
        ASSERT_TRUE(tool->OnDblclkList(row, column));
        tool->OnKillfocusCellEdit(text);
    }
    void ChooseType(int type) {
        // The radio value is set first and its handler raised afterwards, as the dialog does; the
        // handler may set the value back.
        tool->Fields().tableType = type;
        tool->OnTableType();
    }
    void ChooseSource(int source) {
        tool->Fields().tableSource = source;
        tool->OnTableSource();
    }
    // The texts of the boxes shown since the last call.
    std::vector<std::string> Shown() {
        // Returns only the boxes since the previous call and moves seen past them, so each check
        // sees just the boxes its own step raised.
        std::vector<std::string> texts;
        for (std::size_t i = seen; i < prompt.Boxes().size(); ++i)
            texts.push_back(prompt.Boxes()[i].text);
        seen = prompt.Boxes().size();
        return texts;
    }
    std::vector<std::string> Column2() const {
        std::vector<std::string> values;
        for (const CalibRow& row : tool->Rows())
            values.push_back(row.column2);
        return values;
    }

    ScriptedPrompt prompt;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<CalibToolState> tool;
    // Index into prompt.Boxes() of the first box Shown has not yet returned.
    std::size_t seen = 0;
};

using Texts = std::vector<std::string>;

TEST_F(CalibToolTest, StartsAsANewDisplacementTable) {
    // Type 0 and source 0 are the starting state: a new displacement table, with the new-entry
    // controls shown and both value columns 114 wide.
    EXPECT_EQ(tool->Fields().tableType, 0);
    EXPECT_EQ(tool->Fields().tableSource, 0);
    EXPECT_EQ(tool->TypeInForce(), 0);
    EXPECT_FALSE(tool->IsModified());
    EXPECT_FALSE(tool->IsOpened());
    EXPECT_TRUE(tool->NewEntriesShown());
    EXPECT_EQ(tool->RangeLabel(), "位移表最大量程(mm):");
    EXPECT_EQ(tool->IntervalLabel(), "率 定 间 隔(mm):");
    EXPECT_EQ(tool->ColumnTitle(0), "序号");
    EXPECT_EQ(tool->ColumnTitle(1), "位移(mm)");
    EXPECT_EQ(tool->ColumnTitle(2), "频率(HZ)");
    EXPECT_EQ(tool->ColumnWidth(1), 114);
    EXPECT_EQ(tool->ColumnWidth(2), 114);
}

TEST_F(CalibToolTest, MakingRowsChecksAsksAndLeavesTheFlagAlone) {
    // Any empty parameter stops it.
    for (int empty = 0; empty < 4; ++empty) {
        // "D" is no date, yet making rows never checks the date, so only the emptied field stops
        // it.
        Fill("W1", "D", "10", "5");
        std::string* fields[] = {&tool->Fields().number, &tool->Fields().date,
                                 &tool->Fields().maxRange, &tool->Fields().interval};
        // Empties number, date, range and interval in turn.
        fields[empty]->clear();
        // The empty-parameter message is an OK box, so one OK is queued each time.
        prompt.Answer(IDOK);
        tool->OnNewEntries();
        EXPECT_EQ(Shown(), Texts{kMsgCalibEmptyParameters}) << empty;
        EXPECT_TRUE(tool->Rows().empty());
    }

    MakeTable();
    EXPECT_TRUE(Shown().empty()) << "an empty list is filled without a question";
    EXPECT_FALSE(tool->IsModified());
    // The edit makes the table modified, so the next rebuild has a row value to lose.
    Edit(1, 2, "1611");

    // Rows there: No keeps them, Yes makes new ones; neither touches the modified flag.
    tool->Fields().maxRange = "20";
    // No to the clearing question keeps the three rows and the edited 1611.
    prompt.Answer(IDNO);
    tool->OnNewEntries();
    EXPECT_EQ(Shown(), Texts{kAskCalibClearForRows});
    EXPECT_EQ(prompt.Boxes().back().flags, kQuestion);
    EXPECT_EQ(Column2(), (Texts{"", "1611", ""}));
    prompt.Answer(IDYES);
    // Yes rebuilds from range 20 by 5, which gives five rows, and the 1611 is gone.
    tool->OnNewEntries();
    EXPECT_EQ(Shown(), Texts{kAskCalibClearForRows});
    EXPECT_EQ(tool->Rows().size(), 5u);
    EXPECT_TRUE(tool->IsModified());

    // Too many rows are refused before anything is asked or lost.
    tool->Fields().interval = "0.0001";
    // Range 20 by 0.0001 would make 200,001 rows, over the limit. Only an OK box naming 10000
    // appears, and the five rows stay.
    prompt.Answer(IDOK);
    tool->OnNewEntries();
    const Texts refused = Shown();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("10000"), std::string::npos) << refused[0];
    EXPECT_EQ(tool->Rows().size(), 5u);
}

TEST_F(CalibToolTest, EditingACell) {
    MakeTable();
    // Only columns 1 and 2 of a row edit.
    for (const auto& [row, column] :
         std::vector<std::pair<int, int>>{{0, 0}, {-1, 1}, {3, 1}, {0, 3}, {-1, -1}})
        EXPECT_FALSE(tool->OnDblclkList(row, column)) << row << "," << column;
    // None of the refused double-clicks left an editor open.
    EXPECT_FALSE(tool->IsEditing());

    ASSERT_TRUE(tool->OnDblclkList(1, 1));
    EXPECT_EQ(tool->EditRow(), 1);
    EXPECT_EQ(tool->EditColumn(), 1);
    // On commit column 1 is rounded to two decimals, and an accepted commit marks the table
    // modified.
    tool->OnKillfocusCellEdit("1.5");
    EXPECT_FALSE(tool->IsEditing());
    EXPECT_EQ(tool->Rows()[1].column1, "1.50");
    EXPECT_TRUE(tool->IsModified());
    // Column 2 keeps the text as typed, with no reformatting.
    Edit(1, 2, "1.5");
    EXPECT_EQ(tool->Rows()[1].column2, "1.5");
    Edit(1, 2, "");
    EXPECT_EQ(tool->Rows()[1].column2, "") << "column 2 may be emptied again";

    // A cancelled edit changes nothing; a commit without an edit neither.
    ASSERT_TRUE(tool->OnDblclkList(0, 2));
    // Cancelling closes the editor, so the later commit finds no open edit and is ignored.
    tool->CancelCellEdit();
    tool->OnKillfocusCellEdit("late");
    EXPECT_EQ(tool->Rows()[0].column2, "");

    // Neither source radio chosen: the message instead of the editor.
    tool->Fields().tableSource = -1;
    // With no source chosen the double-click raises an OK box instead of an editor.
    prompt.Answer(IDOK);
    EXPECT_FALSE(tool->OnDblclkList(0, 1));
    EXPECT_EQ(Shown(), Texts{kMsgCalibChooseSource});
    EXPECT_FALSE(tool->IsEditing());
}

// As every number cell of the program: what is no number is refused and changes nothing.
TEST_F(CalibToolTest, ACellThatIsNoNumberIsRefusedAndKeepsItsText) {
    MakeTable();
    for (const auto& [column, text] : std::vector<std::pair<int, std::string>>{
             {1, "abc"}, {1, ""}, {1, "1e400"}, {1, "inf,1,5"}, {2, "nan"}, {2, "17Hz"}}) {
        SCOPED_TRACE(text);
        // Row 2 as it was, to show that each refused commit leaves it untouched.
        const CalibRow before = tool->Rows()[2];
        prompt.Answer(IDOK);
        ASSERT_TRUE(tool->OnDblclkList(2, column));
        // A refused commit returns false, closes the editor and leaves the row and the modified
        // flag as they were.
        EXPECT_FALSE(tool->OnKillfocusCellEdit(text));
        EXPECT_EQ(Shown(), Texts{"请输入一个数字。"});
        // A refusal is an exclamation OK box, unlike the question boxes.
        EXPECT_EQ(prompt.Boxes().back().flags, unsigned(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(tool->Rows()[2], before);
        EXPECT_FALSE(tool->IsModified());
        EXPECT_FALSE(tool->IsEditing());
    }
    // Unmodified, the new table is not saved behind the user's back either.
    prompt.Answer(IDNO);
    // true means the dialog may close. A new unmodified table first asks kAskCalibSaveUnmodified,
    // and No writes nothing.
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), Texts{kAskCalibSaveUnmodified});
    EXPECT_TRUE(Names().empty());
}

// A file may hold what the editor refuses: it opens with a word, and is not saved so.
TEST_F(CalibToolTest, AFileRowThatIsNoNumberIsToldAndNotSavedBack) {
    const auto path = dir / "W9.wld";
    // A GBK file with a title line, four parameter lines, a header line and then rows. Its second
    // row splits at the first comma into "inf" and "1,5".
    const std::string file = Utf8ToGbk("位移计率定表\n编号：,W9\n率定日期：,2024.05.18\n"
                                       "率定最大量程（mm）：,10\n率定间隔（mm）：,5\n"
                                       "位移（mm）,频率（Hz）\n0.00,1523\ninf,1,5\n10.00,\n");
    test::StoreBytes(path, file);
    // Opening raises one OK box that names the file and the bad row. The row is 2, counting from
    // the first data row.
    prompt.Answer(IDOK);
    dialogs.Answer(path.string());
    ChooseSource(kCalibSourceOpenTable);
    EXPECT_EQ(Shown(), Texts{"文件 " + path.string() + " 第 2 行的数值不是数字，请修改后再保存。"});
    ASSERT_EQ(tool->Rows().size(), 3u);
    EXPECT_EQ(tool->Rows()[1], (CalibRow{"inf", "1,5"})) << "shown as the file has it";

    // Another cell mended: the save still refuses the row, and the file stays as it was.
    Edit(0, 2, "1524");
    prompt.Answer(IDYES);
    prompt.Answer(IDOK);
    EXPECT_FALSE(tool->OnOK());
    EXPECT_EQ(Shown(), (Texts{kAskCalibSave, "第 2 行的数值不是数字，请修改后再保存。"}));
    // The refused save leaves the file byte for byte as it was.
    EXPECT_EQ(LoadBytes(path), test::AsBytes(file));

    // The row mended, the table saves.
    Edit(1, 1, "5");
    Edit(1, 2, "1611");
    prompt.Answer(IDYES);
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), Texts{kAskCalibSave});
    // Read back, column 1 holds the normalised text and row 3 keeps its empty column 2.
    const CalibReadResult saved = ReadCalibFile(LoadBytes(path));
    EXPECT_EQ(saved.table.rows,
              (std::vector<CalibRow>{{"0.00", "1524"}, {"5.00", "1611"}, {"10.00", ""}}));
}

TEST_F(CalibToolTest, ChangingTheType) {
    // An empty list changes without a question; the fields stay.
    Fill("J01", "D", "3000", "1000");
    // On an empty list the type changes at once: labels and column titles become the jack's and
    // both widths stay 114.
    ChooseType(kCalibJack);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(tool->TypeInForce(), kCalibJack);
    EXPECT_EQ(tool->Fields().number, "J01");
    EXPECT_EQ(tool->RangeLabel(), "位移表最大量程(KN)");
    EXPECT_EQ(tool->IntervalLabel(), "率定间隔(KN)");
    EXPECT_EQ(tool->ColumnTitle(1), "荷载(KN)");
    EXPECT_EQ(tool->ColumnTitle(2), "压强(Mpa)");
    EXPECT_EQ(tool->ColumnWidth(1), 114);
    EXPECT_EQ(tool->ColumnWidth(2), 114);

    // The type in force chosen again does nothing.
    ChooseType(kCalibJack);
    EXPECT_TRUE(Shown().empty());

    // With rows: No puts the radio back and keeps everything.
    tool->OnNewEntries();
    // 3000 by 1000 gives four rows, and the edit makes the table modified, so leaving the type now
    // asks.
    Edit(1, 2, "8.6");
    // No sets the radio back to jack; the type in force, rows, flag and titles are unchanged.
    prompt.Answer(IDNO);
    ChooseType(kCalibDisplacement);
    EXPECT_EQ(Shown(), Texts{kAskCalibToDisplacement});
    EXPECT_EQ(tool->Fields().tableType, kCalibJack);
    EXPECT_EQ(tool->TypeInForce(), kCalibJack);
    EXPECT_EQ(tool->Rows().size(), 4u);
    EXPECT_TRUE(tool->IsModified());
    EXPECT_EQ(tool->ColumnTitle(1), "荷载(KN)");

    // Yes empties list and fields and starts a new table.
    prompt.Answer(IDYES);
    // After Yes the table is new: rows and fields are empty, the flag is cleared and the source is
    // back to new. The columns are now 120 and 121 wide.
    ChooseType(kCalibDisplacement);
    EXPECT_EQ(Shown(), Texts{kAskCalibToDisplacement});
    EXPECT_TRUE(tool->Rows().empty());
    EXPECT_EQ(tool->Fields().number, "");
    EXPECT_EQ(tool->Fields().interval, "");
    EXPECT_FALSE(tool->IsModified());
    EXPECT_EQ(tool->Fields().tableSource, 0);
    EXPECT_EQ(tool->RangeLabel(), "位移表最大量程(mm)");
    EXPECT_EQ(tool->IntervalLabel(), "率定间隔(mm)");
    EXPECT_EQ(tool->ColumnTitle(1), "位移(mm)");
    EXPECT_EQ(tool->ColumnTitle(2), "频率(HZ)");
    EXPECT_EQ(tool->ColumnWidth(1), 120);
    EXPECT_EQ(tool->ColumnWidth(2), 121);

    // To jack the question is the jack's.
    MakeTable();
    // Going to jack with rows asks kAskCalibToJack, and No keeps the radio on displacement.
    prompt.Answer(IDNO);
    ChooseType(kCalibJack);
    EXPECT_EQ(Shown(), Texts{kAskCalibToJack});
    EXPECT_EQ(tool->Fields().tableType, kCalibDisplacement);
}

// An opened, unmodified table changes type without a question and becomes a new table: not opened,
// source new and no path.
TEST_F(CalibToolTest, ChangingTheTypeMakesAnOpenedTableNew) {
    // A minimal file: title, number, date, range and interval lines, a header line and no rows.
    test::StoreBytes(dir / "W1.wld", Utf8ToGbk("t\nn,W1\nd,D\nr,10\ni,5\nc\n"));
    // No discard question is queued, because nothing is modified yet.
    dialogs.Answer((dir / "W1.wld").string());
    ChooseSource(kCalibSourceOpenTable);
    ASSERT_TRUE(tool->IsOpened());
    ASSERT_FALSE(tool->NewEntriesShown());
    ChooseType(kCalibJack);
    EXPECT_FALSE(tool->IsOpened());
    EXPECT_TRUE(tool->NewEntriesShown());
    EXPECT_EQ(tool->Fields().tableSource, 0);
    EXPECT_EQ(tool->CurrentPath(), "");
}

TEST_F(CalibToolTest, ChoosingANewTable) {
    // Unmodified: emptied without a question.
    MakeTable();
    // An unmodified table is emptied with no box.
    ChooseSource(kCalibSourceNewTable);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(tool->Rows().empty());
    EXPECT_EQ(tool->Fields().number, "");

    // Modified: No keeps the table, Yes drops it.
    MakeTable();
    // The edit makes the table modified, so the next choice of a new table asks.
    Edit(0, 2, "1500");
    prompt.Answer(IDNO);
    ChooseSource(kCalibSourceNewTable);
    EXPECT_EQ(Shown(), Texts{kAskCalibDiscardForNew});
    EXPECT_EQ(tool->Rows().size(), 3u);
    EXPECT_TRUE(tool->IsModified());
    EXPECT_EQ(tool->Fields().number, "W1");
    prompt.Answer(IDYES);
    ChooseSource(kCalibSourceNewTable);
    EXPECT_EQ(Shown(), Texts{kAskCalibDiscardForNew});
    EXPECT_TRUE(tool->Rows().empty());
    EXPECT_FALSE(tool->IsModified());
    EXPECT_EQ(tool->Fields().tableSource, 0);
}

// The open dialog's title, filter and default extension follow the type in force, and it starts in
// the tool's folder.
TEST_F(CalibToolTest, OpeningAsksForTheTypesFileInTheFolder) {
    struct Case {
        int type;
        const char* title;
        const char* filter;
        const char* extension;
    };
    const Case cases[] = {
        {kCalibDisplacement, "打开位移率定表文件", "位移率定表文件 (*.wld) |*.wld||", ".wld"},
        {kCalibJack, "打开千斤顶率定表文件", "千斤顶率定文件 (*.qld) |*.qld||", ".qld"},
    };
    for (const Case& c : cases) {
        ChooseType(c.type);
        // The dialog is answered with Cancel.
        dialogs.Cancel();
        ChooseSource(kCalibSourceOpenTable);
        // Options of the most recent dialog request.
        const FileDialogOptions& o = dialogs.Requests().back().options;
        EXPECT_EQ(dialogs.Requests().back().kind, ScriptedFileDialogs::Kind::Open);
        EXPECT_EQ(o.title, c.title);
        EXPECT_EQ(o.filter, c.filter);
        EXPECT_EQ(o.defaultExtension, c.extension);
        EXPECT_EQ(o.initialFolder, dir.string());
        // Cancel: the radio shows what the table still is.
        EXPECT_EQ(tool->Fields().tableSource, 0);
        EXPECT_FALSE(tool->IsOpened());
    }
}

TEST_F(CalibToolTest, OpeningReadsTheFile) {
    const auto path = dir / "J01.qld";
    // A reference jack file from the fixtures is opened from the test's folder.
    std::filesystem::copy_file(test::kCalibReferenceDir / "J01.qld", path);
    ChooseType(kCalibJack);
    // A jack table numbered "X", modified by one edit.
    MakeTable("X");
    Edit(0, 2, "1");

    // Modified: No stops before the file dialog.
    prompt.Answer(IDNO);
    // After No no dialog is requested and the radio goes back to new.
    ChooseSource(kCalibSourceOpenTable);
    EXPECT_EQ(Shown(), Texts{kAskCalibDiscardForOpen});
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_EQ(tool->Fields().tableSource, 0);

    prompt.Answer(IDYES);
    // Yes to discarding, then the dialog returns the copied file.
    dialogs.Answer(path.string());
    ChooseSource(kCalibSourceOpenTable);
    EXPECT_EQ(Shown(), Texts{kAskCalibDiscardForOpen});
    const CalibTable ref = test::JackReference();
    // Every field and row equals the reference table. The table is opened and unmodified, the
    // new-entry controls are hidden, the source is 1 and the path is kept for saving back.
    EXPECT_EQ(tool->Fields().number, ref.number);
    EXPECT_EQ(tool->Fields().date, ref.date);
    EXPECT_EQ(tool->Fields().maxRange, ref.maxRange);
    EXPECT_EQ(tool->Fields().interval, ref.interval);
    EXPECT_EQ(tool->Rows(), ref.rows);
    EXPECT_TRUE(tool->IsOpened());
    EXPECT_FALSE(tool->IsModified());
    EXPECT_FALSE(tool->NewEntriesShown());
    EXPECT_EQ(tool->CurrentPath(), path.string());
    EXPECT_EQ(tool->Fields().tableSource, 1);
    EXPECT_EQ(tool->TypeInForce(), kCalibJack);
}

TEST_F(CalibToolTest, AFileThatCannotBeReadLeavesTheTable) {
    struct Case {
        const char* name;
        const char* file; // created with these bytes; null: none there
        const char* says;
    };
    // Only two lines, fewer than the header needs.
    test::StoreBytes(dir / "short.wld", "t\nn,1\n");
    test::StoreBytes(dir / "utf8.wld", "位移计率定表\nn,1\nd,2\nr,3\ni,4\nc\n");
    // A folder carrying the file extension.
    std::filesystem::create_directory(dir / "folder.wld");
    const Case cases[] = {
        {"short.wld", "short.wld", "只有 2 行"},
        {"utf8.wld", "utf8.wld", "第 1 行"},
        {"missing.wld", nullptr, "文件或文件夹不存在"},
        {"folder.wld", "folder.wld", "这是一个文件夹"},
    };
    MakeTable();
    // The edit makes the table modified, which each failed open must leave intact.
    Edit(0, 2, "1500");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        // Each round: Yes to discarding, the path from the dialog, then OK for the error box.
        prompt.Answer(IDYES);
        prompt.Answer(IDOK);
        dialogs.Answer(path);
        ChooseSource(kCalibSourceOpenTable);
        const Texts shown = Shown();
        ASSERT_EQ(shown.size(), 2u);
        // The error box names the path and the reason given for the case.
        EXPECT_NE(shown[1].find(path), std::string::npos) << shown[1];
        EXPECT_NE(shown[1].find(c.says), std::string::npos) << shown[1];
        EXPECT_EQ(prompt.Boxes().back().flags, unsigned(MB_OK | MB_ICONERROR));
        // The modified table survives every failure.
        EXPECT_EQ(Column2(), (Texts{"1500", "", ""}));
        EXPECT_EQ(tool->Fields().number, "W1");
        EXPECT_TRUE(tool->IsModified());
        EXPECT_FALSE(tool->IsOpened());
        EXPECT_EQ(tool->Fields().tableSource, 0);
    }
}

TEST_F(CalibToolTest, SavingDecisionsOfAnUnmodifiedTable) {
    MakeTable();
    const auto path = dir / "W1.wld";
    // New and unmodified: No closes without writing.
    prompt.Answer(IDNO);
    // A new unmodified table asks first; No closes without writing.
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), Texts{kAskCalibSaveUnmodified});
    EXPECT_TRUE(Names().empty());
    // Yes, then No to saving: back to the dialog.
    prompt.Answer(IDYES);
    // Yes to the first question, then No to kAskCalibSave: OnOK returns false and nothing is
    // written.
    prompt.Answer(IDNO);
    EXPECT_FALSE(tool->OnOK());
    EXPECT_EQ(Shown(), (Texts{kAskCalibSaveUnmodified, kAskCalibSave}));
    EXPECT_TRUE(Names().empty());
    // Yes and Yes: written.
    prompt.Answer(IDYES);
    prompt.Answer(IDYES);
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), (Texts{kAskCalibSaveUnmodified, kAskCalibSave}));
    // The file takes the number's name with the displacement extension.
    EXPECT_EQ(Names(), Texts{"W1.wld"});

    // Opened and unmodified: closes at once and leaves the file alone.
    test::StoreBytes(path, "t\nn,W1\nd,D\nr,10\ni,5\nc\n1,2\n");
    // Setting the time to the clock's epoch lets any write show up as a change.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type{});
    // No discard question is queued: after the save the table counts as unmodified.
    dialogs.Answer(path.string());
    ChooseSource(kCalibSourceOpenTable);
    // An opened, unmodified table closes with no box, and the unchanged time shows nothing was
    // written.
    EXPECT_TRUE(tool->OnOK());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(std::filesystem::last_write_time(path), std::filesystem::file_time_type{});
}

TEST_F(CalibToolTest, AJackTableNumberedJ01SavesAsJ01Qld) {
    ChooseType(kCalibJack);
    Fill("J01", "2023.11.02", "3000", "1000");
    tool->OnNewEntries();
    // 3000 by 1000 gives the four rows 0, 1000, 2000 and 3000.
    const char* pressures[] = {"0", "8.6", "17.3", "25.9"};
    for (int r = 0; r < 4; ++r)
        Edit(r, 2, pressures[r]);
    prompt.Answer(IDYES);
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), Texts{kAskCalibSave});
    EXPECT_EQ(Names(), Texts{"J01.qld"});
    // The written bytes equal the reference file exactly, which pins the whole format.
    EXPECT_EQ(LoadBytes(dir / "J01.qld"), LoadBytes(test::kCalibReferenceDir / "J01.qld"));
}

TEST_F(CalibToolTest, AnOpenedTableIsWrittenBackToItsFile) {
    // Saved by a spreadsheet program: CRLF and quotes.
    const auto path = dir / "sheet.wld";
    // CRLF line ends, a quoted number and a date written with 年, 月 and 日.
    test::StoreBytes(path,
                     Utf8ToGbk("位移计率定表\r\n编号：,\"W-07\"\r\n率定日期：,\"2024年5月18日\"\r\n"
                               "r,10\r\ni,2.5\r\nc\r\n0.00,1523.4\r\n2.50,1611.0\r\n"));
    dialogs.Answer(path.string());
    ChooseSource(kCalibSourceOpenTable);
    // "2.5" commits as "2.50", the same text as before, but the commit still marks the table
    // modified, so OnOK asks to save.
    Edit(1, 1, "2.5");
    prompt.Answer(IDYES);
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), Texts{kAskCalibSave}) << "its own file: no question of replacing";
    EXPECT_EQ(Names(), Texts{"sheet.wld"}) << "written back, not to the number's name";
    CalibTable expected = test::DisplacementReference();
    expected.rows = {{"0.00", "1523.4"}, {"2.50", "1611.0"}};
    // The file ends up exactly as WriteCalibFile renders the expected table, not as the
    // spreadsheet wrote it.
    EXPECT_EQ(LoadBytes(path), WriteCalibFile(expected));
}

TEST_F(CalibToolTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    const auto path = dir / "W1.wld";
    // An existing file of the number's name holding unrelated bytes.
    test::StoreBytes(path, "old");
    MakeTable();
    Edit(0, 2, "1500");
    // Yes to saving and No to replacing: OnOK returns false and both the file and the rows stay.
    prompt.Answer(IDYES);
    prompt.Answer(IDNO);
    EXPECT_FALSE(tool->OnOK());
    // The replace question names the full path.
    const std::string question = "文件 " + path.string() + " 已存在，是否覆盖？";
    EXPECT_EQ(Shown(), (Texts{kAskCalibSave, question}));
    EXPECT_EQ(prompt.Boxes().back().caption, "提示");
    EXPECT_EQ(prompt.Boxes().back().flags, kQuestion);
    EXPECT_EQ(LoadBytes(path), test::AsBytes("old"));
    EXPECT_EQ(tool->Rows().size(), 3u);

    // Yes twice replaces the file, and reading it back shows the edit.
    prompt.Answer(IDYES);
    prompt.Answer(IDYES);
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), (Texts{kAskCalibSave, question}));
    EXPECT_EQ(ReadCalibFile(LoadBytes(path)).table.rows[0].column2, "1500");
}

TEST_F(CalibToolTest, ANumberThatIsNoPlainFileNameIsRefused) {
    const auto inner = dir / "inner";
    std::filesystem::create_directory(inner);
    std::filesystem::create_directory(inner / "sub");
    // A tool on inner, so a number with a path part would write into sub, into dir or outside it.
    // The checks after the loop show none of these happened.
    tool = std::make_unique<CalibToolState>(inner.string(), prompt, dialogs);
    MakeTable();
    Edit(0, 2, "1500");
    // Empty, dot names, relative and absolute paths, a backslash and a tab are each refused with a
    // box that begins by quoting the number.
    for (const char* number : {"", ".", "..", "../W1", "sub/W1", "/tmp/W1", "a\\b", "a\tb"}) {
        SCOPED_TRACE(number);
        tool->Fields().number = number;
        prompt.Answer(IDYES);
        prompt.Answer(IDOK);
        EXPECT_FALSE(tool->OnOK());
        const Texts shown = Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].rfind("编号“" + std::string(number) + "”不能作为文件名", 0), 0u)
            << shown[1];
        EXPECT_EQ(tool->Rows().size(), 3u);
    }
    // dir holds nothing but inner, so "../W1" wrote nothing.
    EXPECT_EQ(Names(), Texts{"inner"});
    EXPECT_TRUE(std::filesystem::is_empty(inner / "sub"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/W1.wld"));
}

TEST_F(CalibToolTest, AFailedSaveSaysWhyAndKeepsTableAndFile) {
    // The folder has gone.
    tool = std::make_unique<CalibToolState>((dir / "gone").string(), prompt, dialogs);
    MakeTable();
    Edit(0, 2, "1500");
    // Yes to saving, then OK for the error box.
    prompt.Answer(IDYES);
    prompt.Answer(IDOK);
    EXPECT_FALSE(tool->OnOK());
    Texts shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    // The message gives the full path and the cause.
    EXPECT_EQ(shown[1],
              "无法保存率定表文件 " + (dir / "gone" / "W1.wld").string() + " ：文件或文件夹不存在");
    EXPECT_EQ(prompt.Boxes().back().flags, unsigned(MB_OK | MB_ICONERROR));
    // The table stays modified with its rows.
    EXPECT_TRUE(tool->IsModified());
    EXPECT_EQ(Column2(), (Texts{"1500", "", ""}));

    // The disk fills while the table is written: the old table stays whole.
    tool = std::make_unique<CalibToolState>(dir.string(), prompt, dialogs);
    MakeTable();
    Edit(0, 2, "1500");
    // An existing W1.wld holding the reference table's bytes.
    const CalibBytes old = WriteCalibFile(test::DisplacementReference());
    test::StoreBytes(dir / "W1.wld", std::string(old.begin(), old.end()));
    // FileCalls lets the test replace the write call; this one fails every write with ENOSPC, as a
    // full disk would.
    FileCalls full;
    full.writeAt = [](int, const void*, std::size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    tool->SetFileCalls(full);
    // Yes to saving, Yes to replacing W1.wld, then OK for the error box.
    prompt.Answer(IDYES);
    prompt.Answer(IDYES);
    prompt.Answer(IDOK);
    EXPECT_FALSE(tool->OnOK());
    shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], "无法保存率定表文件 " + (dir / "W1.wld").string() + " ：磁盘空间不足");
    // The old file is whole, and no other file is left in the folder.
    EXPECT_EQ(LoadBytes(dir / "W1.wld"), old);
    EXPECT_EQ(Names(), Texts{"W1.wld"});

    // A folder where the file would go.
    tool->SetFileCalls({});
    // With the default calls back, a folder stands where F.wld would go. The answers are Yes to
    // saving, Yes to the second question and OK for the error.
    tool->Fields().number = "F";
    std::filesystem::create_directory(dir / "F.wld");
    prompt.Answer(IDYES);
    prompt.Answer(IDYES);
    prompt.Answer(IDOK);
    EXPECT_FALSE(tool->OnOK());
    shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[2].find("这是一个文件夹"), std::string::npos) << shown[2];

    // And the save succeeds once the way is free.
    tool->Fields().number = "W2";
    // W2.wld does not exist yet, so one Yes saves it.
    prompt.Answer(IDYES);
    EXPECT_TRUE(tool->OnOK());
    // Only the folder, the untouched W1.wld and the new W2.wld are present.
    EXPECT_EQ(Names(), (Texts{"F.wld", "W1.wld", "W2.wld"}));
}

TEST_F(CalibToolTest, AParameterNoTableHasIsRefusedAndNeverReachesTheFile) {
    const Texts bad = {"inf", "nan", "-inf", "1e40", "-1e39", "1e400"};
    const std::string number = "请输入一个数字。";
    const std::string range = "请输入一个 0 至 1000 之间的数字。";
    struct Case {
        CalibField field;
        std::string text;
        std::string message;
    };
    std::vector<Case> cases;
    for (const std::string& text : bad) {
        // 1e40 and -1e39 are finite, so range and interval get the range message. Infinities, NaN
        // and 1e400 get the number message, and any bad date gets the date message.
        const bool isNumber = text == "1e40" || text == "-1e39";
        cases.push_back({kCalibFieldDate, text, kMsgCalibEnterDate});
        cases.push_back({kCalibFieldRange, text, isNumber ? range : number});
        cases.push_back({kCalibFieldInterval, text, isNumber ? range : number});
    }
    cases.push_back({kCalibFieldDate, "2024.13.01", kMsgCalibEnterDate});
    cases.push_back({kCalibFieldRange, "5000", range});
    // A negative interval falls outside 0 to 1000.
    cases.push_back({kCalibFieldInterval, "-2.5", range});

    MakeTable();
    Edit(1, 2, "1611");
    const auto path = dir / "W1.wld";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every field is reset before one is made bad, so each case tests a single field.
        Fill("W1", "2024-05-18", "10", "5");
        std::string* fields[] = {&tool->Fields().number, &tool->Fields().date,
                                 &tool->Fields().maxRange, &tool->Fields().interval};
        *fields[c.field] = c.text;
        // Saving: asked, then refused with the field named; nothing is written.
        prompt.Answer(IDYES);
        prompt.Answer(IDOK);
        EXPECT_FALSE(tool->OnOK());
        EXPECT_EQ(Shown(), (Texts{kAskCalibSave, c.message}));
        // A refusal is an exclamation OK box.
        EXPECT_EQ(prompt.Boxes().back().flags, MB_OK | MB_ICONEXCLAMATION);
        // CalibField values index the array above, in the order number, date, range, interval.
        EXPECT_EQ(tool->RefusedField(), c.field);
        EXPECT_FALSE(std::filesystem::exists(path));
        // Making rows: the date is not asked for; range and interval refuse before the
        // question, and the rows stay.
        if (c.field != kCalibFieldDate) {
            // OK for the refusal that making rows raises.
            prompt.Answer(IDOK);
            tool->OnNewEntries();
            EXPECT_EQ(Shown(), Texts{c.message});
            EXPECT_EQ(tool->RefusedField(), c.field);
            // The rows and the edited 1611 stay.
            EXPECT_EQ(Column2(), (Texts{"", "1611", ""}));
        }
    }

    // Mended, it saves; the file holds numbers and a date, nothing else.
    Fill("W1", "2024-05-18", "10", "5");
    prompt.Answer(IDYES);
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), Texts{kAskCalibSave});
    // A successful save clears the refused field.
    EXPECT_EQ(tool->RefusedField(), kCalibFieldNone);
    const CalibBytes saved = LoadBytes(path);
    const std::string text(saved.begin(), saved.end());
    // Neither infinity nor NaN reaches the file in any spelling.
    for (const char* word : {"inf", "nan", "INF", "NAN"})
        EXPECT_EQ(text.find(word), std::string::npos) << word;
    const CalibReadResult read = ReadCalibFile(saved);
    // Parameters are stored as typed; the date is not reformatted.
    EXPECT_EQ(read.table.date, "2024-05-18");
    EXPECT_EQ(read.table.maxRange, "10");
    EXPECT_EQ(read.table.interval, "5");
}

TEST_F(CalibToolTest, AJacksRangeIsInKilonewtonsAndAnEmptyParameterIsSavedAsItIs) {
    ChooseType(kCalibJack);
    // 30000 by 5000 gives seven rows, within a jack's limit of 100000.
    Fill("J02", "2023.11.02", "30000", "5000");
    tool->OnNewEntries();
    ASSERT_EQ(tool->Rows().size(), 7u);
    Edit(1, 2, "8.6");
    // An empty date stops making rows but not saving, and the file holds it empty.
    tool->Fields().date.clear();
    prompt.Answer(IDYES);
    EXPECT_TRUE(tool->OnOK());
    EXPECT_EQ(Shown(), Texts{kAskCalibSave});
    EXPECT_EQ(ReadCalibFile(LoadBytes(dir / "J02.qld")).table.date, "");
}

TEST_F(CalibToolTest, TextsTheFileCannotHoldAreRefused) {
    MakeTable();
    // A cell takes numbers only, so such a text never reaches a row.
    prompt.Answer(IDOK);
    ASSERT_TRUE(tool->OnDblclkList(1, 2));
    // An emoji with digits is no number, so the cell refuses it.
    EXPECT_FALSE(tool->OnKillfocusCellEdit("16😀"));
    EXPECT_EQ(Shown(), Texts{"请输入一个数字。"});
    EXPECT_EQ(tool->Rows()[1].column2, "");

    Edit(1, 2, "16");
    // A date holding a line break is refused at save with a message about characters the file
    // cannot hold, and nothing is written.
    tool->Fields().date = "2024\n05";
    prompt.Answer(IDYES);
    prompt.Answer(IDOK);
    EXPECT_FALSE(tool->OnOK());
    EXPECT_EQ(Shown().back().rfind("率定日期含有无法保存的字符", 0), 0u);
    EXPECT_TRUE(Names().empty());
}

} // namespace
} // namespace kpx
