// A recording Word backend that passes every call on to the docx backend, and the fixture the
// report tests share: the document, its tables, and a session on that backend whose calls and
// model (cells, merges, heading rows, texts, pictures) the tests read.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "office/docx/docx_word_application.h"
#include "office/word_office.h"
#include "platform/prompt.h"
#include "record/globals.h"
#include "record/tarn_doc.h"
#include "tables/gather_table.h"
#include "tables/load_table.h"
#include "tables/source_table.h"
#include "tests/tables/record_files.h"
#include "tools/headless_window.h"
#include "tools/table_requests.h"

namespace kpx::test {

class CallLog {
public:
    explicit CallLog(const word::Application& app) : m_app(app) {}
    // Appends the call text, then checks the backend's error. Pass notes only after the inner call
    // has run, so the first call that leaves Error non-empty is recorded together with that error.
    // Later calls never overwrite firstFailure.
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
    // A type-erased base with a virtual destructor, so the map's unique_ptrs destroy each
    // Holder<W> with its real type.
    struct AnyHolder {
        virtual ~AnyHolder() = default;
    };
    template <typename W> struct Holder : AnyHolder {
        template <typename T> Holder(T& inner, CallLog& log) : wrapper(inner, log) {}
        W wrapper;
    };
    // The application whose Error is polled after each noted call.
    const word::Application& m_app;
    std::map<const void*, std::unique_ptr<AnyHolder>> m_wrappers;
};

// The arguments of a call as the log shows them: enums by their numbers.
inline std::string CallArgs() {
    return "";
}
// Enums are cast to int, and every other value is streamed as is. Parts are joined by commas with
// none at the end. For example, CallArgs(2.5, true) gives "2.5,1", because bool streams as 1
// without boolalpha. No arguments give "".
template <typename T, typename... R> std::string CallArgs(const T& first, const R&... rest) {
    std::ostringstream s;
    if constexpr (std::is_enum_v<T>) {
        s << static_cast<int>(first);
    } else {
        s << first;
    }
    const std::string tail = CallArgs(rest...);
    return s.str() + (tail.empty() ? "" : "," + tail);
}

// A wrapper of one backend object: each setter passes the call on, then notes it.
template <typename I> class Recorded : public I {
public:
    // Derives from the backend interface I, so a wrapper can stand wherever the report code
    // expects I&. Every call is forwarded to m_inner.
    Recorded(I& inner, CallLog& log) : m_inner(inner), m_log(log) {}

protected:
    // P is deduced from the member pointer and A from the arguments, so each argument converts to
    // the parameter type at the inner call.
    template <typename... P, typename... A>
    void Pass(void (I::*call)(P...), const char* name, const A&... args) {
        (m_inner.*call)(args...);
        Note(name, args...);
    }
    template <typename... A> void Note(const char* name, const A&... args) {
        m_log.Note(std::string(name) + "(" + CallArgs(args...) + ")");
    }
    I& m_inner;
    CallLog& m_log;
};

class RecRange : public Recorded<word::Range> {
public:
    using Recorded::Recorded;
    // Lets RecTables hand the inner backend its own range instead of this wrapper.
    word::Range& Inner() { return m_inner; }
    void InsertAfter(std::string_view text) override {
        Pass(&word::Range::InsertAfter, "Range.InsertAfter", text);
    }
};

class RecFont : public Recorded<word::Font> {
public:
    using Recorded::Recorded;
    void SetSize(double points) override { Pass(&word::Font::SetSize, "Font.Size", points); }
    void SetBold(int bold) override { Pass(&word::Font::SetBold, "Font.Bold", bold); }
};

class RecParagraph : public Recorded<word::ParagraphFormat> {
public:
    using Recorded::Recorded;
    void SetAlignment(int a) override {
        Pass(&word::ParagraphFormat::SetAlignment, "ParagraphFormat.Alignment", a);
    }
};

class RecCells : public Recorded<word::Cells> {
public:
    using Recorded::Recorded;
    void Merge() override { Pass(&word::Cells::Merge, "Cells.Merge"); }
    void SetVerticalAlignment(int a) override {
        Pass(&word::Cells::SetVerticalAlignment, "Cells.VerticalAlignment", a);
    }
    void SetWidth(double width, int ruler) override {
        Pass(&word::Cells::SetWidth, "Cells.SetWidth", width, ruler);
    }
};

class RecRows : public Recorded<word::Rows> {
public:
    using Recorded::Recorded;
    void SetHeadingFormat(int h) override {
        Pass(&word::Rows::SetHeadingFormat, "Rows.HeadingFormat", h);
    }
    void SetHeight(double p) override { Pass(&word::Rows::SetHeight, "Rows.Height", p); }
    void SetHeightRule(int r) override { Pass(&word::Rows::SetHeightRule, "Rows.HeightRule", r); }
};

class RecShape : public Recorded<word::InlineShape> {
public:
    using Recorded::Recorded;
    void SetScaleHeight(double p) override {
        Pass(&word::InlineShape::SetScaleHeight, "InlineShape.ScaleHeight", p);
    }
};

class RecPageSetup : public Recorded<word::PageSetup> {
public:
    using Recorded::Recorded;
    void SetOrientation(int o) override {
        Pass(&word::PageSetup::SetOrientation, "PageSetup.Orientation", o);
    }
};

class RecShapes : public Recorded<word::InlineShapes> {
public:
    using Recorded::Recorded;
    // The picture is added to the inner backend first. Only the file name is logged, so the log
    // does not depend on the temporary folder. The returned shape is wrapped, so its ScaleHeight
    // calls are logged too.
    word::InlineShape& AddPicture(const std::string& file, bool link, bool save) override {
        word::InlineShape& shape = m_inner.AddPicture(file, link, save);
        Note("InlineShapes.AddPicture", std::filesystem::path(file).filename().string(), link,
             save);
        return m_log.Wrap<RecShape>(shape);
    }
};

class RecCell : public Recorded<word::Cell> {
public:
    using Recorded::Recorded;
    word::Range& Range() override { return m_log.Wrap<RecRange>(m_inner.Range()); }
    void Select() override { Pass(&word::Cell::Select, "Cell.Select"); }
    void Split(int rows, int columns) override {
        Pass(&word::Cell::Split, "Cell.Split", rows, columns);
    }
    void SetLeftPadding(double p) override {
        Pass(&word::Cell::SetLeftPadding, "Cell.LeftPadding", p);
    }
    void SetRightPadding(double p) override {
        Pass(&word::Cell::SetRightPadding, "Cell.RightPadding", p);
    }
};

class RecTable : public Recorded<word::Table> {
public:
    using Recorded::Recorded;
    word::Cell& Cell(int row, int column) override {
        word::Cell& cell = m_inner.Cell(row, column);
        Note("Table.Cell", row, column);
        return m_log.Wrap<RecCell>(cell);
    }
    // A const read, passed through without being logged.
    std::string Style() const override { return m_inner.Style(); }
    void SetStyle(const std::string& name) override {
        Pass(&word::Table::SetStyle, "Table.Style", name);
    }
    void SetApplyStyleHeadingRows(bool on) override {
        Pass(&word::Table::SetApplyStyleHeadingRows, "Table.ApplyStyleHeadingRows", on);
    }
    void SetApplyStyleLastRow(bool on) override {
        Pass(&word::Table::SetApplyStyleLastRow, "Table.ApplyStyleLastRow", on);
    }
    void SetApplyStyleFirstColumn(bool on) override {
        Pass(&word::Table::SetApplyStyleFirstColumn, "Table.ApplyStyleFirstColumn", on);
    }
    void SetApplyStyleLastColumn(bool on) override {
        Pass(&word::Table::SetApplyStyleLastColumn, "Table.ApplyStyleLastColumn", on);
    }
    void AutoFitBehavior(int b) override {
        Pass(&word::Table::AutoFitBehavior, "Table.AutoFitBehavior", b);
    }
    void SetLeftPadding(double p) override {
        Pass(&word::Table::SetLeftPadding, "Table.LeftPadding", p);
    }
    void SetRightPadding(double p) override {
        Pass(&word::Table::SetRightPadding, "Table.RightPadding", p);
    }
};

class RecTables : public Recorded<word::Tables> {
public:
    using Recorded::Recorded;
    word::Table& Add(word::Range& range, int rows, int columns, int behavior, int fit) override {
        // A range that came from a wrapper is unwrapped before the inner Add, and any other range
        // is passed unchanged. The new table is wrapped, so its cell and style calls reach the
        // log.
        auto* recorded = dynamic_cast<RecRange*>(&range);
        word::Table& table = m_inner.Add(recorded != nullptr ? recorded->Inner() : range, rows,
                                         columns, behavior, fit);
        Note("Tables.Add", rows, columns, behavior, fit);
        return m_log.Wrap<RecTable>(table);
    }
};

class RecSelection : public Recorded<word::Selection> {
public:
    using Recorded::Recorded;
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
    word::PageSetup& PageSetup() override { return m_log.Wrap<RecPageSetup>(m_inner.PageSetup()); }
    void MoveLeft(word::Unit u, int n, word::Extend e) override {
        Pass(&word::Selection::MoveLeft, "Selection.MoveLeft", u, n, e);
    }
    void MoveRight(word::Unit u, int n, word::Extend e) override {
        Pass(&word::Selection::MoveRight, "Selection.MoveRight", u, n, e);
    }
    void MoveUp(word::Unit u, int n, word::Extend e) override {
        Pass(&word::Selection::MoveUp, "Selection.MoveUp", u, n, e);
    }
    void MoveDown(word::Unit u, int n, word::Extend e) override {
        Pass(&word::Selection::MoveDown, "Selection.MoveDown", u, n, e);
    }
    void TypeText(std::string_view text) override {
        Pass(&word::Selection::TypeText, "Selection.TypeText", text);
    }
    void TypeParagraph() override {
        Pass(&word::Selection::TypeParagraph, "Selection.TypeParagraph");
    }
    void InsertBreak(int type) override {
        Pass(&word::Selection::InsertBreak, "Selection.InsertBreak", type);
    }
};

class RecDocument : public Recorded<word::Document> {
public:
    using Recorded::Recorded;
    word::Range& Range() override { return m_log.Wrap<RecRange>(m_inner.Range()); }
    word::Tables& Tables() override { return m_log.Wrap<RecTables>(m_inner.Tables()); }
};

class RecDocuments : public Recorded<word::Documents> {
public:
    using Recorded::Recorded;
    word::Document& Add(const std::string& name, bool newTemplate, int type) override {
        word::Document& doc = m_inner.Add(name, newTemplate, type);
        Note("Documents.Add", name, newTemplate, type);
        return m_log.Wrap<RecDocument>(doc);
    }
};

// The application the session is given: every call is noted and passed to the docx backend,
// whose model the tests read.
class RecordingApplication : public word::Application {
public:
    // m_inner is declared before m_log, so it is already built when the log takes a reference to
    // it.
    RecordingApplication() : m_log(m_inner) {}
    word::Documents& Documents() override { return m_log.Wrap<RecDocuments>(m_inner.Documents()); }
    word::Document& ActiveDocument() override {
        return m_log.Wrap<RecDocument>(m_inner.ActiveDocument());
    }
    word::Selection& Selection() override { return m_log.Wrap<RecSelection>(m_inner.Selection()); }
    // Noted without its argument, unlike the setters routed through Pass.
    void SetVisible(bool visible) override {
        m_inner.SetVisible(visible);
        m_log.Note("Application.Visible");
    }
    const std::string& Error() const override { return m_inner.Error(); }
    // Not logged, so saving never adds to the call list or to firstFailure.
    bool SaveAs(const std::string& path, std::string& error) override {
        return m_inner.SaveAs(path, error);
    }

    // Dereferences the docx backend's model pointer. The tests read the cells, merges, texts and
    // pictures from there.
    const WordDocument& Model() const { return *m_inner.Model(); }
    const CallLog& Log() const { return m_log; }

private:
    DocxWordApplication m_inner;
    CallLog m_log;
};

// A session of `doc` on a recording backend, which `app` is set to once it is made.
inline std::unique_ptr<CWordOffice> RecordingOffice(CTarnDoc& doc, ScriptedPrompt& prompt,
                                                    RecordingApplication*& app) {
    // The lambda captures the caller's pointer by reference, so that pointer must outlive the
    // session's use of the factory. It is set only when the session calls the factory. The session
    // owns the application, and app is a plain non-owning pointer to it.
    return std::make_unique<CWordOffice>(doc, &prompt, [&app] {
        auto made = std::make_unique<RecordingApplication>();
        app = made.get();
        return made;
    });
}

// Sets the global g_bExtendedDisplay for one scope and restores the earlier value when destroyed.
struct ExtendedDisplay {
    explicit ExtendedDisplay(int on) : before(g_bExtendedDisplay) { g_bExtendedDisplay = on; }
    ~ExtendedDisplay() { g_bExtendedDisplay = before; }
    int before;
};

class WordReportTest : public ::testing::Test {
protected:
    void Load(const RecordFileShape& shape = {}) {
        // The prompt and frame are attached before the record bytes are read, so messages and
        // table requests during loading reach the test's objects.
        doc.SetPrompt(&prompt);
        doc.SetFrame(&frame);
        ASSERT_TRUE(doc.ReadFileBytes(RecordTestFile(shape)));
        ASSERT_TRUE(summary.CreateTable(kArea, kGatherTableTitle, &parent, IDC_GATHER_TABLE));
        ASSERT_TRUE(detail.Create(kArea, kLoadTableTitle, &parent, IDC_LOAD_DETAIL_TABLE));
        // rawChannels is checked before it is used as the raw table's column count.
        ASSERT_GE(frame.rawChannels, 0);
        ASSERT_TRUE(raw.CreateReadOnly(kArea, kSourceTableTitle, &parent, IDC_SOURCE_TABLE));
        raw.SetupColumns(frame.rawChannels);
    }
    // A started session on a recording backend.
    CWordOffice& Office() {
        // Built and started only once, on first use. Model and ExpectNoFailure dereference m_app,
        // so Office must be called before either of them.
        if (!m_office) {
            m_office = RecordingOffice(doc, prompt, m_app);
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
    // Walks the body blocks in document order and keeps pointers to the tables inside the model.
    std::vector<const WordTable*> Tables() {
        std::vector<const WordTable*> tables;
        for (const WordBlock& block : Model().body) {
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
            // A cell that continues a vertical merge shows as "^", so expected rows can mark
            // merged cells in one string.
            texts.push_back(cell.vmerge == VerticalMerge::Continue ? "^" : cell.Text());
        }
        return texts;
    }
    // row must index an existing row of GridSpans.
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
    // Declared after the tables, so the session is destroyed before them and before doc and
    // prompt, which it refers to.
    std::unique_ptr<CWordOffice> m_office;
    // Non-owning, and set by RecordingOffice's factory when Office first starts the session.
    RecordingApplication* m_app = nullptr;
};

} // namespace kpx::test
