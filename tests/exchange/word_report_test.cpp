// The report writers through a recording Word backend that passes every call on to the docx
// backend: the calls made, and the document model they build (cells, merges, heading rows,
// texts, pictures), for the cases that matter; the command's paths with scripted dialogs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "curves/qs_view.h"
#include "curves/slgq_view.h"
#include "curves/slgt_view.h"
#include "exchange/docx_word_application.h"
#include "exchange/docx_writer.h"
#include "exchange/word_office.h"
#include "exchange/word_report_command.h"
#include "exchange/word_report_format.h"
#include "exchange/word_report_temp.h"
#include "exchange/word_report_texts.h"
#include "platform/data_exchange.h"
#include "platform/file_dialog.h"
#include "platform/frame.h"
#include "platform/prompt.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/source_table.h"
#include "tests/exchange/recording_opener.h"
#include "tests/tables/record_files.h"
#include "tools/headless_window.h"
#include "tools/table_requests.h"

namespace kpx {
namespace {

// --- a Word backend that writes down every call and passes it on ---

class CallLog {
public:
    // Keeps the application to read its error after every call, so the log can tie a failure to
    // the call that caused it.
    explicit CallLog(const word::Application& app) : m_app(app) {}
    // Called after the inner call has run, so Error() already reflects it. Only the first failure
    // is kept, so firstFailure names the earliest failing call even if later calls also fail.
    void Note(std::string call) {
        calls.push_back(std::move(call));
        if (firstFailure.empty() && !m_app.Error().empty()) {
            firstFailure = calls.back() + ": " + m_app.Error();
        }
    }
    // One wrapper per wrapped object, kept as long as the log.
    template <typename W, typename T> W& Wrap(T& inner) {
        auto& slot = m_wrappers[&inner];
        if (!slot) {
            slot = std::make_unique<Holder<W>>(inner, *this);
        }
        return static_cast<Holder<W>&>(*slot).wrapper;
    }

    std::vector<std::string> calls;
    std::string firstFailure;

private:
    // The virtual destructor lets the map own holders of any wrapper type through one base
    // pointer.
    struct AnyHolder {
        virtual ~AnyHolder() = default;
    };
    template <typename W> struct Holder : AnyHolder {
        template <typename T> Holder(T& inner, CallLog& log) : wrapper(inner, log) {}
        W wrapper;
    };
    const word::Application& m_app;
    std::map<const void*, std::unique_ptr<AnyHolder>> m_wrappers;
};

std::string Args() {
    return "";
}
// Joins the arguments with commas through an ostream, so Args(2, 3) gives "2,3". Bools print as 1
// or 0, and a trailing argument that prints as empty adds no comma.
template <typename T, typename... R> std::string Args(const T& first, const R&... rest) {
    std::ostringstream s;
    s << first;
    const std::string tail = Args(rest...);
    return s.str() + (tail.empty() ? "" : "," + tail);
}
// Expects a member m_log. The inner call runs first, so the note records a call that has already
// happened.
#define KPX_NOTE(name, ...) m_log.Note(std::string(name) + "(" + Args(__VA_ARGS__) + ")")

class RecRange : public word::Range {
public:
    RecRange(word::Range& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    // Lets RecTables::Add pass the wrapped range to the inner backend instead of the wrapper.
    word::Range& Inner() { return m_inner; }
    void InsertAfter(std::string_view text) override {
        m_inner.InsertAfter(text);
        KPX_NOTE("Range.InsertAfter", text);
    }

private:
    word::Range& m_inner;
    CallLog& m_log;
};

class RecFont : public word::Font {
public:
    RecFont(word::Font& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    void SetSize(double points) override {
        m_inner.SetSize(points);
        KPX_NOTE("Font.Size", points);
    }
    void SetBold(int bold) override {
        m_inner.SetBold(bold);
        KPX_NOTE("Font.Bold", bold);
    }

private:
    word::Font& m_inner;
    CallLog& m_log;
};

class RecParagraph : public word::ParagraphFormat {
public:
    RecParagraph(word::ParagraphFormat& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    void SetAlignment(int a) override {
        m_inner.SetAlignment(a);
        KPX_NOTE("ParagraphFormat.Alignment", a);
    }

private:
    word::ParagraphFormat& m_inner;
    CallLog& m_log;
};

class RecCells : public word::Cells {
public:
    RecCells(word::Cells& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    void Merge() override {
        m_inner.Merge();
        KPX_NOTE("Cells.Merge");
    }
    void SetVerticalAlignment(int a) override {
        m_inner.SetVerticalAlignment(a);
        KPX_NOTE("Cells.VerticalAlignment", a);
    }

private:
    word::Cells& m_inner;
    CallLog& m_log;
};

class RecRows : public word::Rows {
public:
    RecRows(word::Rows& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    void SetHeadingFormat(int h) override {
        m_inner.SetHeadingFormat(h);
        KPX_NOTE("Rows.HeadingFormat", h);
    }
    void SetHeight(double p) override {
        m_inner.SetHeight(p);
        KPX_NOTE("Rows.Height", p);
    }
    void SetHeightRule(int r) override {
        m_inner.SetHeightRule(r);
        KPX_NOTE("Rows.HeightRule", r);
    }

private:
    word::Rows& m_inner;
    CallLog& m_log;
};

class RecShape : public word::InlineShape {
public:
    RecShape(word::InlineShape& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    void SetScaleHeight(double p) override {
        m_inner.SetScaleHeight(p);
        KPX_NOTE("InlineShape.ScaleHeight", p);
    }

private:
    word::InlineShape& m_inner;
    CallLog& m_log;
};

class RecShapes : public word::InlineShapes {
public:
    RecShapes(word::InlineShapes& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    word::InlineShape& AddPicture(const std::string& file, bool link, bool save) override {
        word::InlineShape& shape = m_inner.AddPicture(file, link, save);
        // Only the file name is logged, so the temporary folder's path never enters the call log.
        KPX_NOTE("InlineShapes.AddPicture", std::filesystem::path(file).filename().string(), link,
                 save);
        return m_log.Wrap<RecShape>(shape);
    }

private:
    word::InlineShapes& m_inner;
    CallLog& m_log;
};

class RecCell : public word::Cell {
public:
    RecCell(word::Cell& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    // Fetching a range is not itself noted; only calls made on the wrapper are.
    word::Range& Range() override { return m_log.Wrap<RecRange>(m_inner.Range()); }
    void Select() override {
        m_inner.Select();
        KPX_NOTE("Cell.Select");
    }
    void Split(int rows, int columns) override {
        m_inner.Split(rows, columns);
        KPX_NOTE("Cell.Split", rows, columns);
    }

private:
    word::Cell& m_inner;
    CallLog& m_log;
};

class RecTable : public word::Table {
public:
    RecTable(word::Table& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    word::Cell& Cell(int row, int column) override {
        word::Cell& cell = m_inner.Cell(row, column);
        KPX_NOTE("Table.Cell", row, column);
        return m_log.Wrap<RecCell>(cell);
    }
    // Reading the style only forwards the call, so it adds nothing to the log.
    std::string Style() const override { return m_inner.Style(); }
    void SetStyle(const std::string& name) override {
        m_inner.SetStyle(name);
        KPX_NOTE("Table.Style", name);
    }
    void SetApplyStyleHeadingRows(bool on) override {
        m_inner.SetApplyStyleHeadingRows(on);
        KPX_NOTE("Table.ApplyStyleHeadingRows", on);
    }
    void SetApplyStyleLastRow(bool on) override {
        m_inner.SetApplyStyleLastRow(on);
        KPX_NOTE("Table.ApplyStyleLastRow", on);
    }
    void SetApplyStyleFirstColumn(bool on) override {
        m_inner.SetApplyStyleFirstColumn(on);
        KPX_NOTE("Table.ApplyStyleFirstColumn", on);
    }
    void SetApplyStyleLastColumn(bool on) override {
        m_inner.SetApplyStyleLastColumn(on);
        KPX_NOTE("Table.ApplyStyleLastColumn", on);
    }
    void AutoFitBehavior(int b) override {
        m_inner.AutoFitBehavior(b);
        KPX_NOTE("Table.AutoFitBehavior", b);
    }

private:
    word::Table& m_inner;
    CallLog& m_log;
};

class RecTables : public word::Tables {
public:
    RecTables(word::Tables& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    word::Table& Add(word::Range& range, int rows, int columns, int behavior, int fit) override {
        // A range obtained through a recording wrapper is unwrapped so that the inner backend
        // receives its own range object. Any other range is passed on as it is.
        auto* recorded = dynamic_cast<RecRange*>(&range);
        word::Table& table = m_inner.Add(recorded != nullptr ? recorded->Inner() : range, rows,
                                         columns, behavior, fit);
        KPX_NOTE("Tables.Add", rows, columns, behavior, fit);
        return m_log.Wrap<RecTable>(table);
    }

private:
    word::Tables& m_inner;
    CallLog& m_log;
};

class RecSelection : public word::Selection {
public:
    RecSelection(word::Selection& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    word::Font& Font() override { return m_log.Wrap<RecFont>(m_inner.Font()); }
    word::ParagraphFormat& ParagraphFormat() override {
        return m_log.Wrap<RecParagraph>(m_inner.ParagraphFormat());
    }
    word::Cells& Cells() override { return m_log.Wrap<RecCells>(m_inner.Cells()); }
    word::Rows& Rows() override { return m_log.Wrap<RecRows>(m_inner.Rows()); }
    word::Range& Range() override { return m_log.Wrap<RecRange>(m_inner.Range()); }
    word::InlineShapes& InlineShapes() override {
        return m_log.Wrap<RecShapes>(m_inner.InlineShapes());
    }
    void MoveLeft(word::Unit u, int n, word::Extend e) override {
        m_inner.MoveLeft(u, n, e);
        KPX_NOTE("Selection.MoveLeft", int(u), n, int(e));
    }
    void MoveRight(word::Unit u, int n, word::Extend e) override {
        m_inner.MoveRight(u, n, e);
        KPX_NOTE("Selection.MoveRight", int(u), n, int(e));
    }
    void MoveUp(word::Unit u, int n, word::Extend e) override {
        m_inner.MoveUp(u, n, e);
        KPX_NOTE("Selection.MoveUp", int(u), n, int(e));
    }
    void MoveDown(word::Unit u, int n, word::Extend e) override {
        m_inner.MoveDown(u, n, e);
        KPX_NOTE("Selection.MoveDown", int(u), n, int(e));
    }
    void TypeText(std::string_view text) override {
        m_inner.TypeText(text);
        KPX_NOTE("Selection.TypeText", text);
    }
    void TypeParagraph() override {
        m_inner.TypeParagraph();
        KPX_NOTE("Selection.TypeParagraph");
    }
    void InsertBreak(int type) override {
        m_inner.InsertBreak(type);
        KPX_NOTE("Selection.InsertBreak", type);
    }

private:
    word::Selection& m_inner;
    CallLog& m_log;
};

class RecDocument : public word::Document {
public:
    RecDocument(word::Document& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    word::Range& Range() override { return m_log.Wrap<RecRange>(m_inner.Range()); }
    word::Tables& Tables() override { return m_log.Wrap<RecTables>(m_inner.Tables()); }

private:
    word::Document& m_inner;
    CallLog& m_log;
};

class RecDocuments : public word::Documents {
public:
    RecDocuments(word::Documents& inner, CallLog& log) : m_inner(inner), m_log(log) {}
    word::Document& Add(const std::string& name, bool newTemplate, int type) override {
        word::Document& doc = m_inner.Add(name, newTemplate, type);
        KPX_NOTE("Documents.Add", name, newTemplate, type);
        return m_log.Wrap<RecDocument>(doc);
    }

private:
    word::Documents& m_inner;
    CallLog& m_log;
};

// The application the session is given: every call is noted and passed to the docx backend,
// whose model the tests read.
class RecordingApplication : public word::Application {
public:
    // m_log takes m_inner by reference in its constructor; m_inner is declared first, so it is
    // constructed before the log refers to it.
    RecordingApplication() : m_log(m_inner) {}
    word::Documents& Documents() override { return m_log.Wrap<RecDocuments>(m_inner.Documents()); }
    word::Document& ActiveDocument() override {
        return m_log.Wrap<RecDocument>(m_inner.ActiveDocument());
    }
    word::Selection& Selection() override { return m_log.Wrap<RecSelection>(m_inner.Selection()); }
    void SetVisible(bool visible) override {
        m_inner.SetVisible(visible);
        // Noted without its argument, so the log shows only that visibility was set.
        m_log.Note("Application.Visible");
    }
    const std::string& Error() const override { return m_inner.Error(); }
    // Saving forwards the call but is not noted; failures reach the caller through the error
    // string.
    bool SaveAs(const std::string& path, std::string& error) override {
        return m_inner.SaveAs(path, error);
    }

    // Dereferences the docx backend's model, which the tests read after the session has written to
    // it.
    const WordDocument& Model() const { return *m_inner.Model(); }
    const CallLog& Log() const { return m_log; }

private:
    DocxWordApplication m_inner;
    CallLog m_log;
};

// --- the document, its tables and views, and the session on the recording backend ---

struct ExtendedDisplay {
    // Sets the global display flag for one scope and restores the earlier value on destruction, so
    // no other test sees the change.
    explicit ExtendedDisplay(int on) : before(g_bExtendedDisplay) { g_bExtendedDisplay = on; }
    ~ExtendedDisplay() { g_bExtendedDisplay = before; }
    int before;
};

class WordReportTest : public ::testing::Test {
protected:
    // The prompt and frame are attached before the file is read, so any messages during loading
    // reach the scripted prompt. The raw table's columns depend on frame.rawChannels, which
    // loading must have set, hence the check just before.
    void Load(const test::RecordFileShape& shape = {}) {
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        ASSERT_TRUE(doc.ReadFileBytes(test::RecordTestFile(shape)));
        ASSERT_TRUE(summary.CreateTable(kArea, kGatherTableTitle, &parent, IDC_GATHER_TABLE));
        ASSERT_TRUE(detail.Create(kArea, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE));
        ASSERT_GE(frame.rawChannels, 0);
        ASSERT_TRUE(raw.CreateReadOnly(kArea, kSourceTableTitle, &parent, IDC_SOURCE_TABLE));
        raw.SetupColumns(frame.rawChannels);
    }
    // A started session on a recording backend.
    CWordOffice& Office() {
        // Creates the session on first use. The factory stores a raw pointer to the recording
        // application before handing ownership to CWordOffice. Model() and ExpectNoFailure use
        // that pointer, so Office() must be called before them.
        if (!m_office) {
            m_office = std::make_unique<CWordOffice>(doc, &prompt, [this] {
                auto app = std::make_unique<RecordingApplication>();
                m_app = app.get();
                return app;
            });
            EXPECT_TRUE(m_office->Start());
        }
        return *m_office;
    }
    const WordDocument& Model() { return m_app->Model(); }
    // Every call succeeded.
    void ExpectNoFailure() {
        EXPECT_EQ(m_app->Log().firstFailure, "");
        EXPECT_EQ(m_app->Error(), "");
    }
    std::vector<const WordTable*> Tables() {
        std::vector<const WordTable*> tables;
        for (const WordBlock& block : Model().body) {
            // The body is a sequence of paragraph or table blocks. Tables are collected in
            // document order.
            if (const auto* t = std::get_if<WordTable>(&block)) {
                tables.push_back(t);
            }
        }
        return tables;
    }
    std::vector<std::string> Paragraphs() {
        std::vector<std::string> texts;
        for (const WordBlock& block : Model().body) {
            if (const auto* p = std::get_if<WordParagraph>(&block)) {
                texts.push_back(p->Text());
            }
        }
        return texts;
    }
    static std::vector<std::string> RowTexts(const WordTable& t, std::size_t row) {
        std::vector<std::string> texts;
        for (const WordCell& cell : t.rows[row].cells) {
            // Continuation cells of a vertical merge are shown as "^", so expected rows show the
            // merges directly.
            texts.push_back(cell.vmerge == VerticalMerge::Continue ? "^" : cell.Text());
        }
        return texts;
    }
    static std::vector<int> Spans(const WordTable& t, std::size_t row) {
        return t.GridSpans()[row];
    }

    static constexpr Rect kArea{0, 0, 800, 600};
    ScriptedPrompt prompt;
    tools::TableRequests frame;
    CTarnDoc doc;
    tools::HeadlessGridParent parent;
    TableContext context{doc};
    CGatherTable summary{context};
    CLoadTable detail{context};
    CSourceTable raw{context};

private:
    std::unique_ptr<CWordOffice> m_office;
    RecordingApplication* m_app = nullptr;
};

// --- title block ---

TEST_F(WordReportTest, TitleBlockPadsInGbkBytesAndSaysSiteNameThere) {
    Load();
    doc.GetProjectInfo().pileLength = 12.5;
    doc.GetProjectInfo().pileDiameter = 800;
    Office().WriteTitleBlock("单桩竖向抗压静载试验汇总表");
    ExpectNoFailure();
    const std::vector<std::string> p = Paragraphs();
    ASSERT_GE(p.size(), 5u);
    EXPECT_EQ(p[0], "单桩竖向抗压静载试验汇总表");
    EXPECT_EQ(p[1], "");
    // Each label counts 10 GBK bytes, as the byte count below confirms: 10 + 43 + 10 + 17 = 80
    // bytes, whatever mix of one- and two-byte characters fills the padded fields.
    EXPECT_EQ(p[2], "工地名称：" + PadToGbkWidth("江边大桥试验工地", 43) + "试验桩号：" +
                        PadToGbkWidth("S-3", 17));
    EXPECT_EQ(GbkByteCount(p[2]), 10u + 43 + 10 + 17);
    EXPECT_EQ(p[3], "测试日期：" + PadToGbkWidth("2013-05-01", 16) +
                        PadToGbkWidth("桩长： 12.5 m", 28) + PadToGbkWidth("桩径：Φ800 mm", 27));
    // The first block is the title: centred, 18 pt and bold.
    const auto& title = std::get<WordParagraph>(Model().body[0]);
    EXPECT_EQ(title.alignment, word::kAlignCenter);
    ASSERT_FALSE(title.runs.empty());
    EXPECT_EQ(title.runs[0].format.size, 18.0);
    EXPECT_TRUE(title.runs[0].format.bold);
    const auto& line = std::get<WordParagraph>(Model().body[2]);
    EXPECT_EQ(line.alignment, word::kAlignJustify);
    EXPECT_FALSE(line.runs[0].format.bold);
    EXPECT_EQ(line.runs[0].format.size, 10.5);
    // The paragraph below the block, where the table goes, is centred.
    EXPECT_EQ(std::get<WordParagraph>(Model().body.back()).alignment, word::kAlignCenter);
}

TEST_F(WordReportTest, TitleBlockLinesOfFoundationAndPileTests) {
    Load();
    struct Case {
        int foundation;
        double area, ratio, length;
        int diameter, shape;
        std::string second;
    } cases[] = {
        {1, 2.0, 0.25, 0, 0, 0,
         PadToGbkWidth("压板面积：2.00 ㎡", 28) + PadToGbkWidth("置换率：0.250", 27)},
        {1, 0.01, 0.0, 0, 0, 0, PadToGbkWidth("压板面积：", 28) + PadToGbkWidth("置换率：", 27)},
        {0, 1, 1, 0.0, 0, 0, PadToGbkWidth("桩长：", 28) + PadToGbkWidth("桩径：", 27)},
        {0, 1, 1, 9.0, 400, 1,
         PadToGbkWidth("桩长：  9.0 m", 28) + PadToGbkWidth("桩径：400×400 mm", 27)},
    };
    for (const Case& c : cases) {
        PROJECT_INFO& p = doc.GetProjectInfo();
        p.foundation = c.foundation;
        p.plateArea = c.area;
        p.replacementRatio = c.ratio;
        p.pileLength = c.length;
        p.pileDiameter = c.diameter;
        // A pile shape of 1 switches the diameter from "Φ" to the side × side form.
        doc.GetPileShape() = c.shape;
        const CNumericScope numbers;
        const std::array<std::string, 2> lines = TitleBlockLines(doc);
        EXPECT_EQ(lines[0].find(c.foundation ? "试验点号：" : "试验桩号：") != std::string::npos,
                  true);
        EXPECT_EQ(lines[1], "测试日期：" + PadToGbkWidth("2013-05-01", 16) + c.second);
    }
}

TEST_F(WordReportTest, EverySectionTitleBeginsWithTheChosenReportTitle) {
    Load(test::RecordFileShape{});
    doc.GetPrintOptions().titleIndex = 3;
    // Summary, detail and raw sections are on and curves are off. Section titles are found by
    // their 18 pt runs, and each must begin with the title chosen by index 3.
    ReportSections all{1, 1, 1, 0};
    ReportSources sources{&summary, &detail, &raw};
    ASSERT_TRUE(WriteReportSections(Office(), all, sources, ""));
    ExpectNoFailure();
    std::vector<std::string> titles;
    for (const WordBlock& block : Model().body) {
        const auto* p = std::get_if<WordParagraph>(&block);
        if (p != nullptr && !p->runs.empty() && p->runs[0].format.size == 18.0) {
            titles.push_back(p->Text());
        }
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"单桩复合地基静载试验汇总表", "单桩复合地基静载试验详测表",
                                        "单桩复合地基静载试验原始记录表"}));
}

// --- summary table ---

TEST_F(WordReportTest, SummaryTableHeaderBodyAndClosingRow) {
    Load();
    summary.FillTable();
    Office().WriteTitleBlock("汇总表");
    // The header is given the row count up front: the table gets two heading rows, one row a grade
    // and a closing row, which gives grades + 3.
    Office().WriteSummaryHeader(summary.GetRowCount() + 2);
    Office().WriteSummaryBody(summary);
    ExpectNoFailure();
    ASSERT_EQ(Tables().size(), 1u);
    const WordTable& t = *Tables()[0];
    const int grades = doc.GetTestData().GetGradeCount();
    ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(grades + 3));
    EXPECT_EQ(t.style, word::kGridStyle);
    EXPECT_EQ(RowTexts(t, 0),
              (std::vector<std::string>{"序 号", "荷 载\n(kN)", "历 时(min)", "沉降10(mm)"}));
    // Four cells cover six grid columns: the two time and settlement headings each span two.
    EXPECT_EQ(Spans(t, 0), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(RowTexts(t, 1),
              (std::vector<std::string>{"^", "^", "本 级", "累 计", "本 级", "累 计"}));
    EXPECT_TRUE(t.rows[0].heading && t.rows[1].heading);
    EXPECT_FALSE(t.rows[2].heading);
    for (int g = 0; g < grades; ++g) {
        std::vector<std::string> expected;
        for (int col = 0; col < 6; ++col) {
            // The summary grid has a heading row of its own, so grade g is its row g + 1.
            expected.push_back(summary.GetItemText(g + 1, col));
        }
        EXPECT_EQ(RowTexts(t, static_cast<std::size_t>(g) + 2), expected) << "grade " << g;
    }
    const WordRow& closing = t.rows.back();
    ASSERT_EQ(closing.cells.size(), 1u);
    EXPECT_EQ(closing.cells[0].Text(), SummaryClosingText(doc));
    EXPECT_EQ(closing.cells[0].paragraphs[0].alignment, word::kAlignJustify);
    EXPECT_EQ(closing.cells[0].Text().rfind("最大沉降量:", 0), 0u);
    // The selection is below the table.
    EXPECT_EQ(std::get<WordParagraph>(Model().body.back()).alignment, word::kAlignJustify);
}

TEST_F(WordReportTest, SummaryClosingRowWithAndWithoutUnloading) {
    struct Case {
        int unloadingGrades;
        int direction;
        std::string text;
    } cases[] = {
        {0, 1,
         PadToGbkWidth("最大沉降量:   2.35 mm", 31) + PadToGbkWidth("最大回弹量:", 30) +
             PadToGbkWidth("回弹率:", 20)},
        {0, 2,
         PadToGbkWidth("最大上拔量:   2.35 mm", 31) + PadToGbkWidth("最大回弹量:", 30) +
             PadToGbkWidth("回弹率:", 20)},
        {2, 1,
         PadToGbkWidth("最大沉降量:   2.35 mm", 31) + PadToGbkWidth("最大回弹量:   0.42 mm", 30) +
             PadToGbkWidth("回弹率: 17.87%", 20)},
    };
    for (const Case& c : cases) {
        CTarnDoc d;
        d.SetPrompt(&prompt);
        test::RecordFileShape shape;
        shape.unloadingGrades = c.unloadingGrades;
        ASSERT_TRUE(d.ReadFileBytes(test::RecordTestFile(shape)));
        d.GetProjectInfo().testDirection = c.direction;
        // Averages are recalculated after the direction changes, so the closing text uses values
        // that match it.
        d.RecalcAverages();
        const CNumericScope numbers;
        EXPECT_EQ(SummaryClosingText(d), c.text) << c.unloadingGrades << " " << c.direction;
    }
}

// --- detailed table ---

TEST_F(WordReportTest, DetailTableRowsShownWithAndWithoutZeroMinuteRows) {
    struct Case {
        int zeroMinuteRows;
        int grade0Readings; // readings grade 0 is given
    } cases[] = {{0, 1}, {1, 1}, {0, 3}, {1, 3}};
    for (const Case& c : cases) {
        CTarnDoc d;
        d.SetPrompt(&prompt);
        ASSERT_TRUE(d.ReadFileBytes(test::RecordTestFile()));
        d.GetPrintOptions().zeroMinuteRows = c.zeroMinuteRows;
        CTestData& data = d.GetTestData();
        // Pads grade 0 with readings to check that grade 0 never adds rows, whatever its count.
        while (data.GetReadingCount(0) < c.grade0Readings) {
            data.InsertReading(0, 0);
        }
        TableContext ctx(d);
        CLoadTable table(ctx);
        ASSERT_TRUE(table.Create(kArea, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE));
        RecordingApplication* app = nullptr;
        // Each case builds its own document, table and session, so the fixture's Office() is not
        // used and the application pointer is captured here.
        CWordOffice office(d, &prompt, [&app] {
            auto a = std::make_unique<RecordingApplication>();
            app = a.get();
            return a;
        });
        ASSERT_TRUE(office.Start());
        office.WriteDetailTable(table);
        EXPECT_EQ(app->Log().firstFailure, "");
        // Grade 1 from its 0-minute reading, later grades from reading 1 unless the option.
        int shown = 0;
        for (int g = 1; g < data.GetGradeCount(); ++g) {
            // Every row of grade 1 is shown. Later grades lose their 0-minute row unless
            // zeroMinuteRows is set.
            shown += data.GetReadingCount(g) - ((g == 1 || c.zeroMinuteRows) ? 0 : 1);
        }
        const auto& t = std::get<WordTable>(app->Model().body[0]);
        ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(shown + 2))
            << c.zeroMinuteRows << " " << c.grade0Readings;
        // No empty row: every data row has its time.
        for (std::size_t r = 2; r < t.rows.size(); ++r) {
            EXPECT_NE(t.rows[r].cells[1].Text(), "") << r;
        }
        // Grade 2's first row is its 0-minute row only with the option.
        const std::size_t grade2 = 2 + static_cast<std::size_t>(data.GetReadingCount(1));
        EXPECT_EQ(t.rows[grade2].cells[1].Text(), c.zeroMinuteRows ? "0" : "5");
    }
}

TEST_F(WordReportTest, DetailTableCellsMergesAndHeader) {
    Load();
    doc.GetPrintOptions().zeroMinuteRows = 0;
    Office().WriteDetailTable(detail);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    // Channels 1 and 2 averaged, 3 on the anchor pile, one more to make four.
    ASSERT_EQ(t.rows[1].cells.size(), 9u);
    EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{"荷 载(kN)", "观测时间(min)", "读 数 (mm)",
                                                        "平均沉降(mm)"}));
    // Nine cells in the second row: load, two time columns, four readings and two settlements,
    // under spans of 1, 2, 4 and 2.
    EXPECT_EQ(Spans(t, 0), (std::vector<int>{1, 2, 4, 2}));
    EXPECT_EQ(RowTexts(t, 1), (std::vector<std::string>{"^", "本 级", "累 计", "表 1", "表 2",
                                                        "表 3", "表 4", "本 级", "累 计"}));
    EXPECT_TRUE(t.rows[0].heading && t.rows[1].heading && !t.rows[2].heading);
    // Grade 1 (200 kN): readings 0, 5 and 10 minutes after it began, merged load cell.
    const CTestData& data = doc.GetTestData();
    EXPECT_EQ(RowTexts(t, 2)[0], "200");
    EXPECT_EQ(t.rows[2].cells[0].vmerge, VerticalMerge::Restart);
    EXPECT_EQ(t.rows[3].cells[0].vmerge, VerticalMerge::Continue);
    const std::vector<std::string> first = RowTexts(t, 2);
    EXPECT_EQ(first[1], "0");
    EXPECT_EQ(first[2], "0");
    // The anchor channel and the unused fourth show "--" in place of a reading.
    EXPECT_EQ(first[5], "--"); // anchor channel 3, not averaged
    EXPECT_EQ(first[6], "--");
    EXPECT_EQ(first[7], "0.00");
    // Cumulative minutes carry the grade times of the grades before.
    const std::size_t grade2 = 2 + static_cast<std::size_t>(data.GetReadingCount(1));
    const std::vector<std::string> later = RowTexts(t, grade2);
    EXPECT_EQ(later[0], "400");
    // The cumulative time of grade 2's first shown row (5 minutes) adds grade 1's total time.
    EXPECT_EQ(later[2], std::to_string(5 + data.GetGradeTime(1)));
    // Every data cell centred vertically.
    for (std::size_t r = 2; r < t.rows.size(); ++r) {
        for (const WordCell& cell : t.rows[r].cells) {
            EXPECT_EQ(cell.verticalAlignment, word::kCellAlignCenter);
        }
    }
}

TEST_F(WordReportTest, ManyRowsInOneGradeMergeWhole) {
    Load();
    doc.GetPrintOptions().zeroMinuteRows = 0;
    CTestData& data = doc.GetTestData();
    while (data.GetReadingCount(1) < 300) {
        // Inserts before the last reading until grade 1 holds 300.
        data.InsertReading(1, data.GetReadingCount(1) - 1);
    }
    Office().WriteDetailTable(detail);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    // All 300 rows of grade 1 (rows 2 to 301) form one vertical merge. Grade 1 shows its 0-minute
    // row even without the option.
    EXPECT_EQ(t.MergeBottom(2, 0), 2 + 299);
    EXPECT_EQ(t.rows[302].cells[0].vmerge, VerticalMerge::Restart);
}

// --- raw-record table ---

TEST_F(WordReportTest, RawRecordTableHeaderRunsAndCutRemark) {
    Load();
    // Extended display is on for this test only. The first data rows show twelve grid columns:
    // five single ones, four reading channels, two settlements and the remark.
    const ExtendedDisplay extended(1);
    // Record 1, at table row 4, is marked as a communication error; its remark is expected cut to
    // two characters.
    doc.GetRawRecords()[1].kind = kRawCommError;
    Office().WriteRawRecordTable(raw);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    const int count = raw.RecordCount();
    ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(count + 3));
    EXPECT_EQ(RowTexts(t, 0), (std::vector<std::string>{
                                  "本级\n荷载\n(kN)", "实测\n荷载\n(kN)", "实测\n油压\n(MPa)",
                                  "记录\n时间\n时:分", "实际\n间隔\n(min)", "实 测 读 数 (mm)",
                                  "本级\n沉降\n(mm)", "平均\n沉降\n(mm)", "备注"}));
    EXPECT_EQ(Spans(t, 0), (std::vector<int>{1, 1, 1, 1, 1, 4, 1, 1, 1}));
    EXPECT_EQ(RowTexts(t, 1)[5], "表 1");
    // The channel header cell in row 1 merges down over row 2, leaving a continuation there.
    EXPECT_EQ(RowTexts(t, 2)[5], "^");
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(t.rows[static_cast<std::size_t>(r)].heading);
    }
    EXPECT_FALSE(t.rows[3].heading);
    // The first grade's three records: one merged load cell, the remark cut to two characters.
    EXPECT_EQ(RowTexts(t, 3)[0], "0");
    // The first grade's three records, rows 3 to 5, share one load cell.
    EXPECT_EQ(t.MergeBottom(3, 0), 5);
    EXPECT_EQ(RowTexts(t, 4).back(), "通讯");
    const std::vector<std::string> row = RowTexts(t, 6);
    EXPECT_EQ(row[0], "200");
    // Table row 6 holds record 3, which is row 4 of the raw grid: the grid has one heading row of
    // its own.
    EXPECT_EQ(row[1], raw.GetItemText(4, 1));
    EXPECT_EQ(row[8], "--"); // channel 4: not in use
    EXPECT_EQ(row[10], raw.GetItemText(4, raw.AverageColumn()));
    // The this-grade settlement from the last record before the grade.
    // The this-grade settlement: from 0 in grade 1, from the last record before the grade later.
    const int mean = raw.AverageColumn();
    EXPECT_EQ(row[9], raw.GetItemText(4, mean).substr(2));
    // Table row 9 (record 6) takes its settlement as the average of grid row 7 minus that of grid
    // row 6, the last record before its grade, formatted to two decimals.
    EXPECT_EQ(RowTexts(t, 9)[9], ReportFormat("%.2f", LeadingNumber(raw.GetItemText(7, mean)) -
                                                          LeadingNumber(raw.GetItemText(6, mean))));
}

TEST_F(WordReportTest, ManyRunsOfRecordsMergeRight) {
    Load();
    // 300 runs of two records each, the loads alternating.
    std::vector<RAW_RECORD>& records = doc.GetRawRecords();
    const RAW_RECORD model = records[0];
    // Six hundred copies of the first record, put into pairs whose load alternates, so each pair
    // is its own run with its own merge.
    records.assign(600, model);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].targetLoad = (i / 2) % 2 == 0 ? 100 : 200;
        records[i].gradeId = static_cast<int>(i / 2);
    }
    // The table reads its record count from rawCount, which must match the vector's new size.
    doc.GetInstrumentInfo().rawCount = 600;
    Office().WriteRawRecordTable(raw);
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    // Each run starts a new merge at its first row and ends it one row later.
    for (std::size_t r = 3; r < t.rows.size(); r += 2) {
        ASSERT_EQ(t.rows[r].cells[0].vmerge, VerticalMerge::Restart) << r;
        ASSERT_EQ(t.MergeBottom(r, 0), static_cast<int>(r) + 1) << r;
    }
}

// --- parameter block and curve page ---

TEST_F(WordReportTest, ParameterBlockCellsAndIntervalLists) {
    Load();
    Office().WriteParameterBlock("原始记录表");
    ExpectNoFailure();
    const WordTable& t = *Tables()[0];
    ASSERT_EQ(t.rows.size(), 10u);
    // The expected cell counts in each of the ten rows.
    const std::size_t cells[10] = {2, 3, 2, 2, 3, 2, 1, 2, 1, 1};
    for (std::size_t r = 0; r < 10; ++r) {
        EXPECT_EQ(t.rows[r].cells.size(), cells[r]) << r;
    }
    // The first cell is about twice as wide as the second, within 2 units.
    EXPECT_NEAR(t.rows[0].cells[0].width, 2 * t.rows[0].cells[1].width, 2);
    EXPECT_EQ(RowTexts(t, 0),
              (std::vector<std::string>{"工程名称：江边大桥试验工地", "试验桩号：S-3"}));
    EXPECT_EQ(RowTexts(t, 2)[1], "测试仪器编号：U-42");
    EXPECT_EQ(RowTexts(t, 2)[0], "  GPS坐标信息：经度=113.500000, 纬度=22.250000");
    EXPECT_EQ(RowTexts(t, 5),
              (std::vector<std::string>{"位移测试通道：s1   s2   ", "锚桩位移监测通道：s3   "}));
    // 0, 5, 10, 15, 15, 15, 30, 30, 30 ...: eight numbers, then "...  分".
    EXPECT_EQ(RowTexts(t, 8)[0],
              "加载读数间隔：0    5    10    15    15    15    30    30    ...  分");
    EXPECT_EQ(RowTexts(t, 9)[0], "卸载读数间隔：0    15    15    30    30    30    ...  分");
}

TEST_F(WordReportTest, IntervalListsEndWhereTheyStartRepeating) {
    struct Case {
        std::int32_t values[12];
        int first;
        std::string text;
    } cases[] = {
        {{0, 5, 10, 15, 15, 15, 30, 30, 30, 30, 30, 30},
         7,
         "0    5    10    15    15    15    30    30    ...  分"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         7,
         "1    2    3    4    5    6    7    8    9    10    11    12    "},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11},
         7,
         "1    2    3    4    5    6    7    8    9    10    11    ...  分"},
        {{0, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30, 30},
         5,
         "0    15    15    30    30    30    ...  分"},
    };
    const CNumericScope numbers;
    for (const Case& c : cases) {
        EXPECT_EQ(IntervalListText(c.values, c.first), c.text);
    }
}

TEST_F(WordReportTest, CurveHeaderAndPicturesInTheirCells) {
    Load();
    CurveContext curves(doc);
    curves.prompt = &prompt;
    CQ_s qs(curves);
    Cs_lgt slgt(curves);
    Cs_lgQ slgq(curves);
    // Only the curve views are given; the three table slots are null because only the curve
    // section is on.
    ReportSources sources{nullptr, nullptr, nullptr, &qs, &slgt, &slgq};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kpx_word_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string base = folder.string() + "/";
    // The base ends in "/" because the metafile names are appended to it.
    ASSERT_TRUE(WriteReportSections(Office(), ReportSections{0, 0, 0, 1}, sources, base));
    ExpectNoFailure();
    const std::vector<const WordTable*> tables = Tables();
    ASSERT_EQ(tables.size(), 2u);
    const WordTable& h = *tables[0];
    const int grades = doc.GetTestData().GetLoadGradeCount();
    ASSERT_EQ(h.rows.size(), 4u);
    EXPECT_EQ(RowTexts(h, 0),
              (std::vector<std::string>{"工程名称： 江边大桥试验工地", "试验桩号： S-3"}));
    EXPECT_EQ(RowTexts(h, 1),
              (std::vector<std::string>{"测试日期： 2013-05-01", "桩长：", "桩径："}));
    // One column per load grade under the header: its load, and its settlement to two decimals.
    std::vector<std::string> loads{"荷载(kN)"}, settlements{"沉降(mm)"};
    for (int g = 0; g < grades; ++g) {
        loads.push_back(std::to_string(doc.GetTestData().GetGradeLoad(g)));
        settlements.push_back(ReportFormat("%.2f", doc.GetTestData().GetGradeSettlement(g)));
    }
    EXPECT_EQ(RowTexts(h, 2), loads);
    EXPECT_EQ(RowTexts(h, 3), settlements);
    EXPECT_NEAR(h.rows[2].cells[0].width, 2 * h.rows[2].cells[1].width, 2);

    const WordTable& p = *tables[1];
    ASSERT_EQ(p.rows.size(), 2u);
    ASSERT_EQ(Model().pictures.size(), 3u);
    for (const WordPicture& picture : Model().pictures) {
        EXPECT_EQ(picture.scalePercent, 50.0);
        // 133.3 x 200 mm at half size: inside a cell of half the text width.
        EXPECT_NEAR(picture.HeightPt(), 100.0 / 25.4 * 72, 1.0);
        // Multiplying by 20 turns points into the twentieths of a point in which the cell widths
        // are compared.
        EXPECT_LT(picture.WidthPt() * 20, p.rows[0].cells[0].width);
    }
    // Three curves in a 2 × 2 grid: both cells of the first row, the first of the second row, and
    // the last cell empty.
    const int expected[2][2] = {{1, 1}, {1, 0}};
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_TRUE(p.rows[r].height >= 293.98 && p.rows[r].heightRule == word::kRowHeightAtLeast);
        for (std::size_t c = 0; c < 2; ++c) {
            int inCell = 0;
            for (const WordParagraph& para : p.rows[r].cells[c].paragraphs) {
                for (const WordRun& run : para.runs) {
                    inCell += run.kind == WordRun::Kind::Picture;
                }
            }
            EXPECT_EQ(inCell, expected[r][c]) << r << c;
            EXPECT_EQ(p.rows[r].cells[c].verticalAlignment, word::kCellAlignCenter);
        }
    }
    // The metafiles are gone once inserted.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

// --- numbers and the file ---

TEST_F(WordReportTest, NumbersAreWrittenWithADecimalPointWhateverTheDesktopSays) {
    Load();
    const char* comma = nullptr;
    // Probes a few locales that use a decimal comma. The current setting is restored after each
    // probe, so a failed or partial probe leaves it unchanged.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            comma = name;
        }
        std::setlocale(LC_NUMERIC, before.c_str());
        if (comma != nullptr) {
            break;
        }
    }
    if (comma == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, comma);
    doc.GetProjectInfo().pileLength = 12.5;
    Office().WriteTitleBlock("t");
    Office().WriteDetailTable(detail);
    // The locale is restored before the assertions run, so a failure does not leave later tests
    // under the comma locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_NE(Paragraphs()[3].find("12.5 m"), std::string::npos);
    // The last cell of the first data row is a settlement with two decimals, so it must hold a
    // point and no comma.
    EXPECT_EQ(Tables()[0]->rows[2].cells.back().Text().find(','), std::string::npos);
}

TEST_F(WordReportTest, EveryPartOfAFullReportIsWellFormedXml) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    Load();
    CurveContext curves(doc);
    CQ_s qs(curves);
    Cs_lgt slgt(curves);
    Cs_lgQ slgq(curves);
    const ReportTempFolder folder;
    ReportSources sources{&summary, &detail, &raw, &qs, &slgt, &slgq};
    ASSERT_TRUE(WriteReportSections(Office(), ReportSections{1, 1, 1, 1}, sources, folder.Base()));
    ExpectNoFailure();
    // Every XML part is written in turn to the same file and checked with xmllint; parts that are
    // not XML are skipped.
    for (const DocxPart& part : DocxParts(Model())) {
        if (!part.xml) {
            continue;
        }
        const std::string file = folder.Base() + "part.xml";
        std::ofstream(file, std::ios::binary) << part.bytes;
        EXPECT_EQ(std::system(("xmllint --noout " + file + " 2>/dev/null").c_str()), 0)
            << part.name;
    }
}

// --- the command ---

class ScriptedOptions : public ReportOptionsDialog {
public:
    // Records the raw-records flag on every call. With no scripted answer it cancels, as the
    // user's cancel would.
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
        Load();
        // The folder is named after the process and the test, and cleared first, so each test
        // starts empty.
        folder = std::filesystem::temp_directory_path() /
                 ("kpx_word_cmd_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The document's path sets the name proposed in the file dialog: pile.RWB gives pile.docx.
        doc.SetPathName((folder / "pile.RWB").string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Run() {
        WordExportSteps steps(doc, prompt, dialogs, opener, options);
        steps.sources = {&summary, &detail, &raw, &qs, &slgt, &slgq};
        // Records the busy on and off calls, so tests can check that they come in a pair even when
        // the export fails.
        steps.busy = [this](bool on) { busy.push_back(on); };
        RunWordExport(steps);
    }
    // The report's metafiles' folders left behind under the temporary folder.
    static int LeftoverPictureFolders() {
        int n = 0;
        // The roots searched for the report's temporary picture folders: the runtime folder,
        // TMPDIR and /tmp, each skipped if it is unset or not a directory.
        const char* roots[] = {std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), "/tmp"};
        for (const char* root : roots) {
            std::error_code ec;
            if (root == nullptr || !std::filesystem::is_directory(root, ec)) {
                continue;
            }
            for (const auto& e : std::filesystem::directory_iterator(root, ec)) {
                // Counts only folders named kpx-report-… that still hold the Q-s metafile, so
                // unrelated temporary folders are not counted.
                n += e.path().filename().string().rfind("kpx-report-", 0) == 0 &&
                     std::filesystem::exists(e.path() / "_Qs.WMF");
            }
        }
        return n;
    }

    std::filesystem::path folder;
    ScriptedFileDialogs dialogs;
    ScriptedOptions options;
    test::RecordingOpener opener;
    std::vector<bool> busy;
    CurveContext curves{doc};
    CQ_s qs{curves};
    Cs_lgt slgt{curves};
    Cs_lgQ slgq{curves};
};

TEST_F(WordExportCommandTest, ProposesTheTestsNameAndWritesOpensAndSaysDone) {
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
    // Busy is turned on once and off once, around the whole export.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(LeftoverPictureFolders(), 0);
}

TEST_F(WordExportCommandTest, CancelInEitherDialogWritesNothing) {
    // No answer is scripted, so the options dialog cancels and the file dialog is never shown.
    Run(); // the options dialog cancelled
    EXPECT_TRUE(dialogs.Requests().empty());
    options.answer = ReportSections{};
    dialogs.Cancel();
    Run();
    EXPECT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_TRUE(prompt.Boxes().empty());
    EXPECT_TRUE(opener.opened.empty());
    // The folder holds nothing because the document's path only names pile.RWB and no file was
    // written there.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(WordExportCommandTest, AFileThatCannotBeWrittenIsSaidAndNothingOpens) {
    options.answer = ReportSections{1, 0, 0, 1};
    // The missing subfolder makes the save fail after the report has been built.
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
    std::ofstream(target) << "older";
    options.answer = ReportSections{1, 0, 0, 0};
    dialogs.Answer(target);
    // A backend whose every call fails from the start.
    WordExportSteps steps(doc, prompt, dialogs, opener, options);
    steps.sources = {&summary, &detail, &raw, &qs, &slgt, &slgq};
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
    // When nothing can open a .docx, a second message box names the written file.
    opener.opens = false;
    Run();
    ASSERT_EQ(prompt.Boxes().size(), 2u);
    EXPECT_EQ(prompt.Boxes()[0].text, "转换完成");
    EXPECT_NE(prompt.Boxes()[1].text.find(target), std::string::npos);
}

TEST_F(WordExportCommandTest, TheRawRecordBoxNeedsMoreThanOneRecord) {
    // With a single raw record, the options dialog is asked with raw records not allowed, whatever
    // the scripted answer.
    doc.GetInstrumentInfo().rawCount = 1;
    options.answer = ReportSections{0, 0, 1, 0};
    dialogs.Answer((folder / "r.docx").string());
    Run();
    EXPECT_EQ(options.asked, (std::vector<bool>{false}));
}

} // namespace
} // namespace kpx
