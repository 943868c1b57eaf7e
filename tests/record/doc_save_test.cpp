// Tests of the document's new, open and save steps, their questions and the document's commands.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/command.h"
#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/fixed_field.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "platform/view.h"
#include "record/doc_save.h"
#include "record/file_writer.h"
#include "record/globals.h"
#include "record/new_test.h"
#include "record/tarn_doc.h"
#include "record/update_hint.h"

namespace kpx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Records every menu-enable call and every recent-file addition in call order, so a test can
// compare the exact sequence the document issued. All other frame calls go to NullFrame.
class Frame : public NullFrame {
public:
    void EnableMenuItem(int id, bool enabled) override { menu.emplace_back(id, enabled); }
    void AddToRecentFileList(std::string_view path) override { recent.emplace_back(path); }
    // Each pair holds a command id and whether the document enabled or greyed it, in the order the
    // calls came.
    std::vector<std::pair<int, bool>> menu;
    std::vector<std::string> recent;
};

// Collects each update hint the document broadcasts and ignores the sender and the extra pointer.
// Tests clear it just before the step they check, so that only that step's hints remain.
class Hints : public View {
public:
    void OnUpdate(View*, std::intptr_t hint, void*) override { hints.push_back(hint); }
    std::vector<std::intptr_t> hints;
};

// The questions and captions of saving, as the user reads them.
constexpr char kAskTestAsAnalysis[] =
    "后缀名.RWB或.RWB2测试文件 将另存为 后缀名.KPX或.KPX2分析文件，是否继续？";
// Tests compare these with the prompt boxes character for character, so a change to the document's
// texts has to be made here as well.
constexpr char kAskOldFileFormat[] =
    "将老版本rwb文件保存成什么格式？\n\n选择“是”将保存为分析文件KPX格式\n\n"
    "选择“否”将保存为新的RWB文件格式\n\n选择“取消”取消本次操作";
constexpr char kOldFileFormatCaption[] = "转换数据格式";
constexpr char kAskRestore[] = "从原始数据恢复将废除对数据进行的所有修改!\n您是否继续?";
constexpr char kRestoreCaption[] = "警告";

template <typename T> T At(const Bytes& b, std::size_t offset) {
    T v{};
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

// ---- Decisions --------------------------------------------------------------------------

TEST(SaveDecisionTest, ProposedNameCutsTheFileNamesExtensionOnly) {
    // Each case gives a document path, a title, and the name ProposedSaveName must return.
    struct Case {
        const char* pathName;
        const char* title;
        const char* proposed;
    };
    // The cases show the rule. Only the last path component's extension is looked at, so the dot
    // in data.2014 or in a.b is not an extension. Upper-case .RWB and .RWB2 become .KPX and .KPX2.
    // Any other extension, including lower-case .rwb, mixed-case .Rwb2 and .KPX itself, is cut
    // off. A name that is only an extension is still mapped. With an empty path the title is used,
    // and empty inputs give an empty name.
    for (const Case c : {
             Case{"", "新文件.KPX", "新文件"},
             Case{"/d/data.2014/pile3.RWB", "", "/d/data.2014/pile3.KPX"},
             Case{"/d/data.2014/pile3.RWB2", "", "/d/data.2014/pile3.KPX2"},
             Case{"/d/data.2014/pile3", "", "/d/data.2014/pile3"},
             Case{"/d/pile3.rwb", "", "/d/pile3"},
             Case{"/d/pile3.Rwb2", "", "/d/pile3"},
             Case{"/d/pile3.KPX", "", "/d/pile3"},
             Case{"/d/a.b.RWB", "", "/d/a.b.KPX"},
             // A name that is only an extension.
             Case{"/d/.RWB", "", "/d/.KPX"},
             Case{"/d/data.2014/.RWB2", "", "/d/data.2014/.KPX2"},
             Case{"", ".RWB", ".KPX"},
             Case{".RWB", "", ".KPX"},
             Case{"", "", ""},
         }) {
        // Streaming the path makes a failing expectation name its case.
        EXPECT_EQ(ProposedSaveName(c.pathName, c.title), c.proposed) << c.pathName;
    }
}

// Each case gives the origin, the path, the answer to the old-file format question, and the plan
// PlanSave must produce.
TEST(SaveDecisionTest, PathAndKindForEachOrigin) {
    struct Case {
        int origin;
        const char* path;
        int answer;
        const char* written;
        int kind;
        bool takesName;
        bool rebuild;
    };
    // Unlike ProposedSaveName, PlanSave maps lower-case .rwb2 too. takesName is true only when the
    // written path differs from the given one. An old test file always sets rebuild. Yes gives
    // .KPX, while No gives .RWB and kKindTestFile even from a .KPX path or from a name without an
    // extension. An analysis origin keeps its path, even one ending in .RWB.
    for (const Case c : {
             Case{kOriginTestFile, "/d/p.RWB", 0, "/d/p.KPX", kKindReadingsRaw, true, false},
             Case{kOriginTestFile, "/d/p.rwb2", 0, "/d/p.KPX2", kKindReadingsRaw, true, false},
             Case{kOriginTestFile, "/d/p.KPX", 0, "/d/p.KPX", kKindReadingsRaw, false, false},
             Case{kOriginTestFile, "/d/data.2014/p", 0, "/d/data.2014/p", kKindReadingsRaw, false,
                  false},
             Case{kOriginTestFile, "/d/.RWB", 0, "/d/.KPX", kKindReadingsRaw, true, false},
             Case{kOriginTestFile, "/d/data.2014/.rwb2", 0, "/d/data.2014/.KPX2", kKindReadingsRaw,
                  true, false},
             Case{kOriginOldTestFile, "/d/.RWB", IDYES, "/d/.KPX", kKindReadingsRaw, true, true},
             Case{kOriginOldTestFile, "/d/.KPX", IDNO, "/d/.RWB", kKindTestFile, true, true},
             Case{kOriginOldTestFile, "/d/old.RWB", IDYES, "/d/old.KPX", kKindReadingsRaw, true,
                  true},
             Case{kOriginOldTestFile, "/d/old.KPX", IDYES, "/d/old.KPX", kKindReadingsRaw, false,
                  true},
             Case{kOriginOldTestFile, "/d/old.KPX", IDNO, "/d/old.RWB", kKindTestFile, true, true},
             Case{kOriginOldTestFile, "/d/data.2014/old", IDNO, "/d/data.2014/old.RWB",
                  kKindTestFile, true, true},
             Case{kOriginAnalysis, "/d/p.RWB", 0, "/d/p.RWB", kKindReadings, false, false},
             Case{kOriginAnalysisRaw, "/d/p", 0, "/d/p", kKindReadingsRaw, false, false},
         }) {
        SCOPED_TRACE(testing::Message() << c.origin << " " << c.path);
        // The second argument is the document's current kind: analysis-raw documents pass
        // kKindReadingsRaw, and every other case passes kKindReadings.
        const SavePlan plan =
            PlanSave(c.origin, c.origin == kOriginAnalysisRaw ? kKindReadingsRaw : kKindReadings,
                     c.path, c.answer);
        EXPECT_FALSE(plan.cancelled);
        EXPECT_EQ(plan.path, c.written);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.takesPathName, c.takesName);
        EXPECT_EQ(plan.rebuildSnapshots, c.rebuild);
    }
    // A cancel answer to the format question gives a cancelled plan.
    EXPECT_TRUE(PlanSave(5, 2, "/d/old.RWB", IDCANCEL).cancelled);
}

// Checks the text, caption and button flags of each question box the save and restore steps build.
// The overwrite question embeds the path it names.
TEST(SaveDecisionTest, QuestionsAndTheirButtons) {
    const PromptBox overwrite = OverwriteQuestion("/d/p.KPX");
    EXPECT_EQ(overwrite.text, "文件 /d/p.KPX 已存在，是否覆盖？");
    EXPECT_EQ(overwrite.flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    const PromptBox restore = RestoreQuestion();
    EXPECT_EQ(restore.text, kAskRestore);
    EXPECT_EQ(restore.caption, kRestoreCaption);
    EXPECT_EQ(restore.flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(OldFileFormatQuestion().text, kAskOldFileFormat);
    EXPECT_EQ(OldFileFormatQuestion().caption, kOldFileFormatCaption);
    EXPECT_EQ(OldFileFormatQuestion().flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(SaveTestAsAnalysisQuestion().text, kAskTestAsAnalysis);
    EXPECT_EQ(SaveTestAsAnalysisQuestion().caption, ""); // the program's name
    EXPECT_EQ(SaveTestAsAnalysisQuestion().flags, unsigned(MB_YESNO | MB_ICONQUESTION));
}

// ---- New document -----------------------------------------------------------------------

TEST(NewDocumentTest, SixteenDefaultGradesAndTheUploadGreyed) {
    // Fills the document with state OnNewDocument must reset: path, modified flag, origin, kind 3,
    // a mark and a raw count. It also sets a pile number, which must survive.
    CTarnDoc doc;
    Frame frame;
    doc.SetFrame(&frame);
    doc.SetPathName("/d/old.KPX");
    doc.SetModifiedFlag(true);
    doc.SetOrigin(kOriginTestFile);
    doc.SetKindToWrite(3);
    doc.AddMark(5, 1.0);
    CopyToField(doc.m_TestHeader.pileNo, "KEEP");
    doc.GetInstrumentInfo().rawCount = 4;

    ASSERT_TRUE(doc.OnNewDocument());
    const CTestData& data = doc.GetTestData();
    ASSERT_EQ(data.GetGradeCount(), 16);
    // Eleven loading grades go from 0 to 1000 in steps of 100, then five unloading grades go from
    // 800 back to 0 in steps of 200. Grade 0 has one reading and the others have two, giving 1 +
    // 15 × 2 = 31 readings.
    const int loads[16] = {0,   100, 200,  300, 400, 500, 600, 700,
                           800, 900, 1000, 800, 600, 400, 200, 0};
    for (int g = 0; g < 16; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(data.GetReadingCount(g), g == 0 ? 1 : 2);
        READING_REC r{};
        data.GetReading(r, g, 0);
        EXPECT_EQ(r.grade, g);
        EXPECT_EQ(r.load, loads[g]);
        // Grades 0 to 10 are loading grades (flag 1), and grades 11 to 15 are unloading grades
        // (flag 0).
        EXPECT_EQ(r.loading, g <= 10 ? 1 : 0);
        EXPECT_EQ(r.average, 0.0);
    }
    // Default tables: loading reads at 0, 5; unloading at 0, 15.
    EXPECT_EQ(data.GetGradeTime(1), 5);
    EXPECT_EQ(data.GetGradeTime(12), 15);
    EXPECT_EQ(doc.GetOrigin(), kOriginAnalysis);
    EXPECT_EQ(doc.GetKindToWrite(), 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "新文件.KPX");
    EXPECT_EQ(doc.GetMarkCount(), 0);
    EXPECT_EQ(doc.GetInstrumentInfo().rawCount, 0);
    EXPECT_STREQ(doc.m_TestHeader.pileNo, "KEEP"); // a new test keeps the header
    // The frame must have seen exactly one menu call: the upload item greyed.
    EXPECT_EQ(frame.menu, (std::vector<std::pair<int, bool>>{{ID_UPLOAD, false}}));
}

// ---- Files on disk ----------------------------------------------------------------------

// A finished instrument test file of three raw records in two grades.
Bytes TestFileBytes(int unfinished = 0) {
    TEST_HEADER h;
    InitTestHeader(h);
    h.settingsSize = 68;
    h.channelEnabled[0] = h.channelUse[0] = h.averaged[0] = 1;
    std::vector<RAW_RECORD> raw(3);
    for (int i = 0; i < 3; ++i) {
        raw[i].time = 1400000000 + 60 * i;
        raw[i].loading = 1;
        raw[i].gradeId = i == 0 ? 0 : 1;
        raw[i].targetLoad = i == 0 ? 0 : 100;
        raw[i].displacement[0] = 0.5 * i;
    }
    const std::vector<RECORD_SETTINGS> settings(3);
    Bytes b = BuildTestFile(h, {raw, {}, settings});
    std::memcpy(b.data() + 256, &unfinished, sizeof unfinished);
    return b;
}

// An old instrument file of one record.
Bytes OldFileBytes() {
    Bytes b(1428 + 84, 0);
    std::memcpy(b.data(), "hobvex", 6);
    std::memcpy(b.data() + 46, "20130501", 8);
    const std::uint16_t n = 1;
    std::memcpy(b.data() + 398, &n, sizeof n);
    const std::int16_t loading = 1;
    const double day = 41395.0;
    std::memcpy(b.data() + 1428 + 2, &loading, sizeof loading);
    std::memcpy(b.data() + 1428 + 4, &day, sizeof day);
    std::memcpy(b.data() + 1428 + 12, "08:30:00", 8);
    return b;
}

class DocFileTest : public ::testing::Test {
protected:
    // The folder name carries the process id and the test name, so parallel runs and separate
    // tests never share files. Removing it first clears leftovers of an aborted run. The data.2014
    // subfolder gives a folder name with a dot in it.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kpx_doc_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data.2014");
        doc.SetFrame(&frame);
        doc.SetPrompt(&prompt);
        doc.SetFileDialogs(&dialogs);
        doc.AddView(&view);
        // The header check is a global that some tests turn off, so each test starts with it on.
        g_bCheckHeaderOnOpen = 1;
    }
    // After restoring the global, checks that no prompt or dialog came unscripted and that every
    // scripted answer was used. Each test must therefore script exactly the questions the code
    // asks, in their order.
    void TearDown() override {
        fs::remove_all(dir);
        g_bCheckHeaderOnOpen = 1;
        EXPECT_TRUE(prompt.Unexpected().empty());
        EXPECT_TRUE(prompt.AllAnswersUsed());
        EXPECT_TRUE(dialogs.Unexpected().empty());
        EXPECT_TRUE(dialogs.AllAnswersUsed());
    }

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next line reads or opens it.
    static void Store(const fs::path& path, const Bytes& b) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // Reads every byte of the file. A file that cannot be opened gives an empty vector.
    static Bytes Load(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The texts of all boxes shown so far, in the order they were shown.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : prompt.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // The absolute path of name inside this test's folder.
    std::string P(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    CTarnDoc doc;
    Frame frame;
    ScriptedPrompt prompt;
    ScriptedFileDialogs dialogs;
    Hints view;
};

// An empty path forces the save dialog. With the first-open flag at 1, the dialog starts in the
// test-file folder, and the save lowers the flag to 0.
TEST_F(DocFileTest, NewDocumentSaveAsWritesKindTwoUnderTheProposedName) {
    doc.OnNewDocument();
    doc.SetModifiedFlag(true);
    int firstOpen = 1;
    doc.SetFirstOpenFlag(&firstOpen);
    doc.GetFolders().testFileFolder = P("data.2014");
    // The answer has no extension and the default extension is empty, so the file is written under
    // exactly this name.
    dialogs.Answer(P("新文件"));
    view.hints.clear();

    ASSERT_TRUE(doc.DoSave(""));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const FileDialogOptions& o = dialogs.Requests()[0].options;
    EXPECT_EQ(dialogs.Requests()[0].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(o.title, "保存文件");
    EXPECT_EQ(o.filter, "QZ静载测试分析文件(*.KPX;*.KPX2)|*.KPX;*.KPX2|");
    EXPECT_EQ(o.fileName, "新文件");
    EXPECT_EQ(o.defaultExtension, "");
    EXPECT_EQ(o.initialFolder, P("data.2014"));
    EXPECT_TRUE(o.overwritePrompt);
    EXPECT_TRUE(o.pathMustExist);
    EXPECT_EQ(firstOpen, 0);

    const Bytes b = Load(dir / "新文件");
    // The size check keeps the reads at offsets 18 and 1896 inside the data.
    ASSERT_GE(b.size(), 1900u);
    // The int at offset 18 is the kind the file was written as: 2 for a new test.
    EXPECT_EQ(At<std::int32_t>(b, 18), 2);
    EXPECT_EQ(At<std::int32_t>(b, 1896), 31); // 1 + 15 x 2 readings
    // The save broadcasts exactly one hint, the one that commits the forms.
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintCommitForms});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), P("新文件"));
    EXPECT_EQ(frame.recent, std::vector<std::string>{P("新文件")});
    EXPECT_TRUE(prompt.Boxes().empty());

    // The flag is down now: the next dialog starts wherever the dialog itself remembers.
    dialogs.Cancel();
    // Cancelling the dialog fails the save. Since the flag is now 0, no initial folder is passed,
    // and the proposed name is the path just saved.
    EXPECT_FALSE(doc.DoSave(""));
    EXPECT_EQ(dialogs.Requests()[1].options.initialFolder, "");
    EXPECT_EQ(dialogs.Requests()[1].options.fileName, P("新文件"));
}

// With a path already set, the save writes there directly, replacing the 10 stored bytes, with no
// dialog and no question.
TEST_F(DocFileTest, AnalysisFileSavesOnItsOwnPathWithoutAnyQuestion) {
    doc.OnNewDocument();
    Store(dir / "p.KPX", Bytes(10, 0x55));
    doc.SetPathName(P("p.KPX"));
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(At<std::int32_t>(Load(dir / "p.KPX"), 18), 2);
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_TRUE(prompt.Boxes().empty());
}

// The opened test file is not overwritten. After one yes to the analysis question, the dialog
// proposes pile3.KPX in the same dotted folder, kind 3 is written there, and the .RWB stays byte
// for byte as it was.
TEST_F(DocFileTest, TestFileInADottedFolderIsSavedAsKindThreeBesideIt) {
    const Bytes testBytes = TestFileBytes();
    Store(dir / "data.2014" / "pile3.RWB", testBytes);
    ASSERT_TRUE(doc.OnOpenDocument(P("data.2014/pile3.RWB")));
    EXPECT_EQ(doc.GetOrigin(), kOriginTestFile);
    EXPECT_EQ(frame.recent.back(), P("data.2014/pile3.RWB"));

    prompt.Answer(IDYES);
    dialogs.Answer(P("data.2014/pile3.KPX"));
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kAskTestAsAnalysis});
    EXPECT_EQ(prompt.Boxes()[0].caption, "");
    EXPECT_EQ(prompt.Boxes()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(dialogs.Requests()[0].options.fileName, P("data.2014/pile3.KPX"));
    EXPECT_EQ(At<std::int32_t>(Load(dir / "data.2014" / "pile3.KPX"), 18), 3);
    EXPECT_EQ(Load(dir / "data.2014" / "pile3.RWB"), testBytes);
    EXPECT_EQ(doc.GetTitle(), "pile3.KPX");
    EXPECT_EQ(doc.GetKindToWrite(), 3);
}

// A file named only ".RWB" still maps to ".KPX", so the test data is never replaced.
TEST_F(DocFileTest, TestFileNamedOnlyByItsExtensionIsNeverWrittenOverAsKindThree) {
    const Bytes testBytes = TestFileBytes();
    Store(dir / ".RWB", testBytes);
    ASSERT_TRUE(doc.OnOpenDocument(P(".RWB")));
    ASSERT_EQ(doc.GetOrigin(), kOriginTestFile);

    // The proposal, confirmed as it is.
    prompt.Answer(IDYES);
    dialogs.Answer(P(".KPX"));
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(dialogs.Requests()[0].options.fileName, P(".KPX"));
    EXPECT_EQ(At<std::int32_t>(Load(dir / ".KPX"), 18), 3);
    EXPECT_EQ(Load(dir / ".RWB"), testBytes);
    EXPECT_EQ(doc.GetPathName(), P(".KPX"));

    // The test file itself picked in the dialog: the analysis file goes beside it.
    doc.SetPathName(P(".RWB"));
    doc.SetOrigin(kOriginTestFile);
    prompt.Answer(IDYES);
    dialogs.Answer(P(".RWB"));
    // The answers are taken in order: the analysis question, the dialog, then the overwrite
    // question about the mapped .KPX, which exists from the first round.
    prompt.Answer(IDYES); // replace the .KPX written before
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(BoxTexts().back(), "文件 " + P(".KPX") + " 已存在，是否覆盖？");
    EXPECT_EQ(Load(dir / ".RWB"), testBytes);
    EXPECT_EQ(At<std::int32_t>(Load(dir / ".KPX"), 18), 3);
    EXPECT_EQ(doc.GetPathName(), P(".KPX"));
}

// No to the analysis question ends the save before any dialog. The flag and kind 1 set by the open
// stay.
TEST_F(DocFileTest, TestFileQuestionAnsweredNoShowsNoDialog) {
    Store(dir / "pile3.RWB", TestFileBytes());
    ASSERT_TRUE(doc.OnOpenDocument(P("pile3.RWB")));
    doc.SetModifiedFlag(true);
    prompt.Answer(IDNO);
    EXPECT_FALSE(doc.DoSave(doc.GetPathName()));
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetKindToWrite(), 1);
}

TEST_F(DocFileTest, MappedNameOfAnExistingFileIsAskedBeforeItIsReplaced) {
    const Bytes test = TestFileBytes();
    const Bytes other(100, 0x77);
    Store(dir / "pile3.RWB", test);
    Store(dir / "pile3.KPX", other);
    ASSERT_TRUE(doc.OnOpenDocument(P("pile3.RWB")));
    doc.SetModifiedFlag(true);

    // The user picks the test file itself; the save would go to pile3.KPX, which he never
    // chose: No keeps both files and the document as they were.
    prompt.Answer(IDYES);
    dialogs.Answer(P("pile3.RWB"));
    prompt.Answer(IDNO);
    EXPECT_FALSE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(BoxTexts().back(), "文件 " + P("pile3.KPX") + " 已存在，是否覆盖？");
    EXPECT_EQ(Load(dir / "pile3.KPX"), other);
    EXPECT_EQ(Load(dir / "pile3.RWB"), test);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetKindToWrite(), 1);
    EXPECT_EQ(doc.GetPathName(), P("pile3.RWB"));

    // The same choice, now confirmed: the mapped file is replaced and the source stays untouched.
    prompt.Answer(IDYES);
    dialogs.Answer(P("pile3.RWB"));
    prompt.Answer(IDYES);
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(At<std::int32_t>(Load(dir / "pile3.KPX"), 18), 3);
    EXPECT_EQ(Load(dir / "pile3.RWB"), test);
    // The document names the file written, not the one typed.
    EXPECT_EQ(doc.GetPathName(), P("pile3.KPX"));
    EXPECT_EQ(frame.recent.back(), P("pile3.KPX"));
}

// Each attempt scripts three answers: the analysis question, the dialog name old.KPX, and the
// old-file format question.
TEST_F(DocFileTest, OldFileConversionNeverReplacesTheSourceUnasked) {
    const Bytes old = OldFileBytes();
    Store(dir / "old.RWB", old);
    ASSERT_TRUE(doc.OnOpenDocument(P("old.RWB")));
    ASSERT_EQ(doc.GetOrigin(), kOriginOldTestFile);
    doc.SetModifiedFlag(true);
    auto save = [&](int formatAnswer) {
        prompt.Answer(IDYES); // save as an analysis file?
        dialogs.Answer(P("old.KPX"));
        prompt.Answer(formatAnswer);
    };

    // Cancel at the format question writes nothing.
    save(IDCANCEL);
    EXPECT_FALSE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(dialogs.Requests()[0].options.fileName, P("old.KPX"));
    EXPECT_FALSE(fs::exists(dir / "old.KPX"));

    // No turns the target into old.RWB, the source itself, which exists. Answering No to the
    // overwrite question keeps its bytes and the modified flag.
    save(IDNO); // a new RWB file: the source itself
    prompt.Answer(IDNO);
    EXPECT_FALSE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(BoxTexts().back(), "文件 " + P("old.RWB") + " 已存在，是否覆盖？");
    EXPECT_EQ(Load(dir / "old.RWB"), old);
    EXPECT_TRUE(doc.IsModified());

    // Yes to the overwrite writes a new-format file of kind 1 over the source. The conversion
    // rebuilds one record setting per raw record and sets settingsSize to 68.
    save(IDNO);
    prompt.Answer(IDYES);
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    const Bytes written = Load(dir / "old.RWB");
    // The string stops at the first zero byte, so this checks the tag and that a zero byte follows
    // it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data())), "MROVA");
    EXPECT_EQ(At<std::int32_t>(written, 18), 1);
    EXPECT_EQ(doc.GetKindToWrite(), 1);
    EXPECT_EQ(doc.GetPathName(), P("old.RWB"));
    EXPECT_FALSE(fs::exists(dir / "old.KPX"));
    EXPECT_EQ(doc.GetRecordSettings().size(), doc.GetRawRecords().size());
    EXPECT_EQ(doc.m_TestHeader.settingsSize, 68);
    // The first two boxes are from the first attempt: the analysis question, then the format
    // question with its caption and three buttons.
    EXPECT_EQ(prompt.Boxes()[0].text, kAskTestAsAnalysis);
    EXPECT_EQ(prompt.Boxes()[1].text, kAskOldFileFormat);
    EXPECT_EQ(prompt.Boxes()[1].caption, kOldFileFormatCaption);
    EXPECT_EQ(prompt.Boxes()[1].flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
}

// Yes to the format question writes kind 3 to old.KPX, and the document takes that path.
TEST_F(DocFileTest, OldFileSavedAsAnalysisFileGetsKindThree) {
    Store(dir / "old.RWB", OldFileBytes());
    ASSERT_TRUE(doc.OnOpenDocument(P("old.RWB")));
    prompt.Answer(IDYES);
    dialogs.Answer(P("old.KPX"));
    prompt.Answer(IDYES);
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(At<std::int32_t>(Load(dir / "old.KPX"), 18), 3);
    EXPECT_EQ(doc.GetPathName(), P("old.KPX"));
}

// The dialog names a file in a folder that does not exist, so the write fails. One error box
// (answered OK) follows the analysis question, and path, kind and modified flag stay as the open
// left them.
TEST_F(DocFileTest, FailedWriteReportsAndKeepsTheDocument) {
    Store(dir / "pile3.RWB", TestFileBytes());
    ASSERT_TRUE(doc.OnOpenDocument(P("pile3.RWB")));
    doc.SetModifiedFlag(true);
    prompt.Answer(IDYES);
    dialogs.Answer(P("missing/pile3.KPX"));
    prompt.Answer(IDOK);
    EXPECT_FALSE(doc.DoSave(doc.GetPathName()));
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes()[1].text, "保存文档失败。");
    EXPECT_EQ(prompt.Boxes()[1].flags, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetKindToWrite(), 1);
    EXPECT_EQ(doc.GetPathName(), P("pile3.RWB"));
}

// The stored file is read-only for everyone, so the direct save fails with the error box. The
// bytes stay, and the folder still holds just p.KPX and data.2014, so no temporary file is left.
TEST_F(DocFileTest, ReadOnlyFileIsReportedAndKeptAsItWas) {
    const Bytes protectedBytes(10, 0x55);
    Store(dir / "p.KPX", protectedBytes);
    fs::permissions(dir / "p.KPX",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    doc.OnNewDocument();
    doc.SetPathName(P("p.KPX"));
    doc.SetModifiedFlag(true);
    prompt.Answer(IDOK);
    EXPECT_FALSE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存文档失败。"});
    EXPECT_EQ(Load(dir / "p.KPX"), protectedBytes);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), P("p.KPX"));
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir), {}).size(), 2u);
    EXPECT_TRUE(IsReadOnlyFile(P("p.KPX")));
    EXPECT_FALSE(IsReadOnlyFile(P("missing.KPX")));
}

// Under a file-size limit (with its signal ignored, as the program does) the write fails
// like one on a full disk: reported, the old file whole, no temporary left, the edits kept.
TEST_F(DocFileTest, AFileSizeLimitFailsTheSaveAndLeavesTheOldFile) {
    const Bytes old(3000, 0x55);
    Store(dir / "p.KPX", old);
    const auto files = std::vector<fs::path>(fs::directory_iterator(dir), {}).size();
    doc.OnNewDocument();
    doc.SetPathName(P("p.KPX"));
    doc.SetModifiedFlag(true);
    prompt.Answer(IDOK);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096; // below the 6612 bytes of a new test's file
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = doc.DoSave(doc.GetPathName());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存文档失败。"});
    EXPECT_EQ(Load(dir / "p.KPX"), old);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir), {}).size(), files);
}

// Two windows on one file, or another program: a save that would replace work it has not
// seen names the file first; No writes nothing, and the document's own saves never ask.
TEST_F(DocFileTest, AFileChangedSinceItWasReadOrSavedIsNamedBeforeItIsReplaced) {
    const std::string path = P("pile.KPX");
    using Change = void (*)(const std::string&);
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"another window saved over it",
         [](const std::string& p) {
             CTarnDoc other;
             ASSERT_TRUE(other.ReadFromPath(p));
             (*other.GetTestData().GetGrade(1))[0].displacement[0] = 7.77;
             ASSERT_TRUE(other.WriteToPath(p));
         }},
        {"written in place, same size, later time",
         [](const std::string& p) {
             Bytes b = Load(p);
             // Flipping one bit keeps the size. The modification time is then moved 5 seconds
             // later.
             b[b.size() - 1] ^= 1;
             std::fstream(p, std::ios::binary | std::ios::in | std::ios::out)
                 .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
             const fs::file_time_type t = fs::last_write_time(p);
             fs::last_write_time(p, t + std::chrono::seconds(5));
         }},
        {"grown in place, same time",
         [](const std::string& p) {
             // Appending one byte and restoring the time leaves only the size changed.
             const fs::file_time_type t = fs::last_write_time(p);
             std::ofstream(p, std::ios::binary | std::ios::app).put('\0');
             fs::last_write_time(p, t);
         }},
    };
    g_bCheckHeaderOnOpen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate document writes a fresh file for each case, which the fixture's document then
        // opens.
        CTarnDoc first;
        first.OnNewDocument();
        ASSERT_TRUE(first.WriteToPath(path));
        ASSERT_TRUE(doc.OnOpenDocument(path));
        c.change(path);
        const Bytes theirs = Load(path);
        const std::size_t shown = prompt.Boxes().size();

        doc.SetModifiedFlag(true);
        prompt.Answer(IDNO);
        // No to the changed-file question fails the save, leaves the other program's bytes in
        // place, and keeps the edits marked.
        EXPECT_FALSE(doc.DoFileSave());
        ASSERT_EQ(prompt.Boxes().size(), shown + 1);
        EXPECT_EQ(prompt.Boxes().back().text, "文件 " + path + " 已被其他程序修改。是否覆盖？");
        EXPECT_EQ(prompt.Boxes().back().caption, "提示");
        EXPECT_EQ(prompt.Boxes().back().flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(Load(path), theirs);
        EXPECT_TRUE(doc.IsModified());

        // Yes writes the document's contents and clears the modified flag.
        prompt.Answer(IDYES);
        EXPECT_TRUE(doc.DoFileSave());
        EXPECT_NE(Load(path), theirs);
        EXPECT_FALSE(doc.IsModified());
        // The file is the document's own now: its next save asks nothing.
        doc.SetModifiedFlag(true);
        EXPECT_TRUE(doc.DoFileSave());
        // Two boxes per case, one for each question answered. The third save added none.
        EXPECT_EQ(prompt.Boxes().size(), shown + 2);
    }
}

// Three situations in which no changed-file question may appear: a write the document was told
// about, a file removed since it was read, and a name chosen in the save dialog.
TEST_F(DocFileTest, OnlyAChangeByAnotherProgramOfTheDocumentsOwnFileAsks) {
    g_bCheckHeaderOnOpen = 0;
    const std::string path = P("pile.KPX");
    CTarnDoc first;
    first.OnNewDocument();
    ASSERT_TRUE(first.WriteToPath(path));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // The program's own write into the file (the upload's write-back) is no other's work.
    std::ofstream(path, std::ios::binary | std::ios::app).put('\0');
    // NoteOwnWrite makes the document accept the appended byte as its own write, so the next save
    // asks nothing.
    doc.NoteOwnWrite(path);
    EXPECT_TRUE(doc.DoFileSave());
    // A file removed meanwhile holds nobody's work.
    fs::remove(path);
    // The save recreates the removed file without asking.
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(fs::exists(path));
    // A new test saved over a file that changed: the save dialog has asked about it.
    ASSERT_TRUE(first.WriteToPath(path));
    doc.OnNewDocument();
    // Writing the file again changes it after the new document's reset. The path chosen in the
    // dialog then goes through without the changed-file question.
    dialogs.Answer(path);
    EXPECT_TRUE(doc.DoSave(""));
    EXPECT_TRUE(prompt.Boxes().empty());
}

// Write permission is taken from the folder but not from the file inside it. A save of that file
// must still succeed, while creating a new file there must fail.
TEST_F(DocFileTest, FolderThatMayNotBeChangedStillTakesTheSaveOfItsWritableFile) {
    const fs::path folder = dir / "locked";
    fs::create_directories(folder);
    Store(folder / "p.KPX", Bytes(5000, 0x55));
    fs::permissions(folder, fs::perms(0555));
    // Put the folder back however the test ends, so that it can be cleaned away.
    struct Unlock {
        fs::path folder;
        ~Unlock() { fs::permissions(folder, fs::perms(0755)); }
    } unlock{folder};
    // A privileged user may change any folder; the route this test is after is not taken.
    if (std::ofstream(folder / "probe")) {
        fs::remove(folder / "probe");
        GTEST_SKIP() << "the folder stays writable for this user";
    }

    doc.OnNewDocument();
    doc.SetPathName((folder / "p.KPX").string());
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
    const Bytes written = Load(folder / "p.KPX");
    EXPECT_EQ(written.size(), 1900u + 31u * 152u); // no old bytes left past the new end
    EXPECT_EQ(At<std::int32_t>(written, 18), 2);
    EXPECT_FALSE(doc.IsModified());
    // Only p.KPX is in the folder, so the save left no other file behind.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder), {}).size(), 1u);

    // A new file cannot be made there: reported, and nothing changes.
    doc.SetModifiedFlag(true);
    prompt.Answer(IDOK);
    // Saving to a new name in the locked folder fails and shows only the error box.
    EXPECT_FALSE(doc.DoSave((folder / "new.KPX").string()));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存文档失败。"});
    EXPECT_TRUE(doc.IsModified());
}

// Without file dialogs, a save that needs one is cancelled, and nothing appears in the test-file
// folder.
TEST_F(DocFileTest, SaveWithoutDialogsIsCancelled) {
    doc.SetFileDialogs(nullptr);
    doc.OnNewDocument();
    EXPECT_FALSE(doc.DoSave(""));
    EXPECT_TRUE(fs::is_empty(dir / "data.2014"));
}

// Three opens that must fail without touching the loaded document. First, a file carrying the tag,
// a version double at offset 10 and kind 2 at offset 18, which is refused with a message.
TEST_F(DocFileTest, RefusedOpenLeavesTheDocumentAsItWas) {
    doc.OnNewDocument();
    doc.SetPathName(P("kept.KPX"));
    doc.SetModifiedFlag(true);
    Bytes newer(2000, 0);
    std::memcpy(newer.data(), "MROVA", 5);
    const double version = 2013.0918;
    const std::int32_t kind = 2;
    std::memcpy(newer.data() + 10, &version, sizeof version);
    std::memcpy(newer.data() + 18, &kind, sizeof kind);
    Store(dir / "newer.KPX", newer);
    prompt.Answer(IDOK);
    EXPECT_FALSE(doc.OnOpenDocument(P("newer.KPX")));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"该文件为高版本所创建文件, 无法打开 ！"});

    Store(dir / "unfinished.RWB", TestFileBytes(1));
    // No to the question about the unfinished file refuses the open.
    prompt.Answer(IDNO);
    EXPECT_FALSE(doc.OnOpenDocument(P("unfinished.RWB")));

    // A folder where the recent-file list names a file: refused without a word.
    fs::create_directories(dir / "folder.RWB");
    const std::size_t boxes = prompt.Boxes().size();
    EXPECT_FALSE(doc.OnOpenDocument(P("folder.RWB")));
    EXPECT_EQ(prompt.Boxes().size(), boxes);

    // The new test's 16 grades, its path and its modified flag all survived the three refusals.
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 16);
    EXPECT_EQ(doc.GetPathName(), P("kept.KPX"));
    EXPECT_TRUE(doc.IsModified());
}

// With the header check off, the unfinished file opens without a question. Its two raw grades
// replace the data, the modified flag is cleared, and the title is the file name.
TEST_F(DocFileTest, OpenAfterTheDialogsOwnCheckAsksNothing) {
    Store(dir / "unfinished.RWB", TestFileBytes(1));
    g_bCheckHeaderOnOpen = 0;
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnOpenDocument(P("unfinished.RWB")));
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "unfinished.RWB");
}

// ---- Commands ---------------------------------------------------------------------------

class DocCommandTest : public ::testing::Test {
protected:
    // Command tests need only a prompt and a view: no frame and no file dialogs.
    void SetUp() override {
        doc.SetPrompt(&prompt);
        doc.AddView(&view);
    }
    void TearDown() override {
        EXPECT_TRUE(prompt.Unexpected().empty());
        EXPECT_TRUE(prompt.AllAnswersUsed());
    }
    // The state the document's update handler gives a menu item enabled before.
    bool Enabled(int id) {
        CommandState state;
        StateCmdUI ui(id, state);
        EXPECT_TRUE(doc.OnUpdateDocCommand(ui)) << id;
        return state.enabled;
    }
    // Raw records in two grades, as an instrument test file gives them.
    void GiveRawRecords() {
        auto& raw = doc.GetRawRecords();
        raw.assign(4, RAW_RECORD{});
        for (int i = 0; i < 4; ++i) {
            raw[i].loading = 1;
            raw[i].gradeId = i < 2 ? 0 : 1;
            raw[i].targetLoad = i < 2 ? 0 : 250;
        }
        doc.GetInstrumentInfo().rawCount = 4;
        doc.GetInstrumentInfo().channelUse[0] = kChannelTestPile;
    }

    CTarnDoc doc;
    ScriptedPrompt prompt;
    Hints view;
};

// A ten-grade test without unloading lets the add-unloading command run once and bring the grade
// count to 16. After that it is greyed.
TEST_F(DocCommandTest, AddUnloadingMarksTheDocumentModified) {
    NewTestValues v;
    v.gradeCount = 10;
    v.firstMultiple = 1;
    v.includeUnloading = 0;
    ASSERT_TRUE(doc.BuildNewTest(v));
    doc.SetModifiedFlag(false);
    view.hints.clear();
    EXPECT_TRUE(Enabled(ID_ADD_UNLOADING));

    EXPECT_TRUE(doc.OnDocCommand(ID_ADD_UNLOADING));
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 16);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintDataChanged});
    EXPECT_FALSE(Enabled(ID_ADD_UNLOADING));

    // Greyed now; a stray call adds nothing.
    doc.OnAddUnloading();
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 16);
}

// Without raw records, restore is greyed, and a direct call does nothing: no box, no beep.
TEST_F(DocCommandTest, RestoreIsGreyedWithoutRawRecordsAndAsksFirst) {
    doc.OnNewDocument();
    EXPECT_FALSE(Enabled(ID_RESTORE_FROM_RAW));
    doc.OnRestoreFromRaw();
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_TRUE(prompt.Beeps().empty());

    GiveRawRecords();
    EXPECT_TRUE(Enabled(ID_RESTORE_FROM_RAW));
    doc.AddMark(1, 2.0);
    prompt.Answer(IDCANCEL);
    EXPECT_TRUE(doc.OnDocCommand(ID_RESTORE_FROM_RAW));
    // With raw records, the command beeps once with 0 before asking. Cancel keeps the grades, the
    // mark and the flag, and sends no hint.
    EXPECT_EQ(prompt.Beeps(), std::vector<unsigned>{0});
    ASSERT_EQ(prompt.Boxes().size(), 1u);
    EXPECT_EQ(prompt.Boxes()[0].text, kAskRestore);
    EXPECT_EQ(prompt.Boxes()[0].caption, kRestoreCaption);
    EXPECT_EQ(prompt.Boxes()[0].flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 16);
    EXPECT_EQ(doc.GetMarkCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(view.hints.empty());

    prompt.Answer(IDOK);
    // OK rebuilds two grades from the raw records, with grade 1 at the 250 target, clears the
    // marks, marks the document modified, and sends one data-changed hint.
    doc.OnRestoreFromRaw();
    EXPECT_EQ(doc.GetTestData().GetGradeCount(), 2);
    EXPECT_EQ(doc.GetTestData().GetGradeLoad(1), 250);
    EXPECT_EQ(doc.GetMarkCount(), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintDataChanged});
}

// The whole edited project struct must be copied back, compared byte for byte with memcmp. The
// document is then marked modified and sends one data-changed hint.
TEST_F(DocCommandTest, ChannelSetupCopiesTheEditedProjectBack) {
    PROJECT_INFO edited = doc.GetProjectInfo();
    edited.channelUse[3] = kChannelAnchorPile;
    edited.averaged[0] = 0;
    doc.ApplyChannelSetup(edited);
    EXPECT_EQ(std::memcmp(&doc.GetProjectInfo(), &edited, sizeof edited), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints, std::vector<std::intptr_t>{kHintDataChanged});
}

TEST_F(DocCommandTest, UpdateRulesOfTheOtherCommands) {
    // Save follows the modified flag. The commands in the loop are enabled in this state.
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
    for (const int id : {ID_NEW_TEST, ID_CALIBRATION_TOOL, ID_CHANNEL_SETUP, ID_NO_OPERATION})
        EXPECT_TRUE(Enabled(id)) << id;

    // The upload item keeps what the last reader gave it.
    CommandState upload{false, 0, {}};
    StateCmdUI ui(ID_UPLOAD, upload);
    EXPECT_FALSE(doc.OnUpdateDocCommand(ui));
    EXPECT_FALSE(upload.enabled);
    EXPECT_FALSE(doc.OnDocCommand(ID_UPLOAD));
    EXPECT_TRUE(doc.OnDocCommand(ID_NO_OPERATION));
}

} // namespace
} // namespace kpx
