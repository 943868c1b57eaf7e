// The Word interface's document model: typing and formats, table moves, splits and merges,
// the grid, vertical merges, pictures and the failure rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "office/docx/docx_word_application.h"
#include "office/docx/word_document_picture.h"
#include "platform/wmf_dc.h"

namespace kpx {
namespace {

using word::Extend;
using word::Unit;

// Fixture for the document model: each test starts with an application that already has its one
// blank document, and the helpers read the model behind the Word-style calls.
class WordModelTest : public ::testing::Test {
public:
    // The document must be added first. The application test at the end shows that calls made
    // before Documents().Add fail, and that a second Add fails too.
    WordModelTest() { app.Documents().Add("", false, word::kBlankDocument); }

    word::Selection& Sel() { return app.Selection(); }
    // Tests take references through this into the live model and read them again after later
    // edits, as CellText(t, ...) does in the table-move test.
    const WordDocument& Doc() { return *app.Model(); }
    const WordPlace& Place() { return app.SelectionState()->Place(); }
    // Both std::get and at() throw if the block is not a table or the index is past the body, so a
    // wrong layout fails loudly instead of reading the wrong block.
    const WordTable& TableAt(std::size_t block) {
        return std::get<WordTable>(Doc().body.at(block));
    }
    const WordParagraph& ParagraphAt(std::size_t block) {
        return std::get<WordParagraph>(Doc().body.at(block));
    }
    // Rows and cells here are 0-based model indexes, unlike word::Table::Cell, which takes 1-based
    // row and column.
    std::string CellText(const WordTable& t, std::size_t r, std::size_t c) {
        return t.rows.at(r).cells.at(c).Text();
    }
    // Below the table the selection is in, with no paragraph between.
    word::Table& AddTableBelow() {
        Sel().MoveDown(Unit::Line, 1, Extend::Move);
        return AddTable(1, 2);
    }
    // The table goes in at Sel().Range(), so where the selection is decides the body order: on a
    // blank document the table becomes block 0, ahead of the paragraph it was added at.
    word::Table& AddTable(int rows, int columns) {
        return app.ActiveDocument().Tables().Add(Sel().Range(), rows, columns, word::kWord8Table,
                                                 word::kAutoFitFixed);
    }
    // Where the selection is, as "r,c" (1-based), "row end r", "cells r1-r2 x0-x1" or "para b".
    std::string Where() {
        const WordPlace& p = Place();
        // RowEnd and Cells are checked before InTable, so those kinds get their own wording
        // instead of a plain "r,c". The Cells form reports only the row span.
        if (p.kind == WordPlace::Kind::RowEnd)
            return "row end " + std::to_string(p.row + 1);
        if (p.kind == WordPlace::Kind::Cells)
            return "cells " + std::to_string(p.row + 1) + "-" + std::to_string(p.lastRow + 1);
        // Place holds 0-based row and cell, so 1 is added to each to match Word's numbering. For
        // example, row 0 and cell 1 give "1,2".
        if (p.InTable())
            return std::to_string(p.row + 1) + "," + std::to_string(p.cell + 1);
        // The block index is printed as stored, so "para 1" is the second body block.
        return "para " + std::to_string(p.block);
    }

    DocxWordApplication app;
};

// Formats set before typing apply to the typed text. The second bold toggle turns bold off again.
// An empty paragraph keeps the last format as its paragraph mark.
TEST_F(WordModelTest, TitleBlockFormatsCarryOnAndBoldToggles) {
    Sel().Font().SetSize(18);
    Sel().Font().SetBold(word::kToggle);
    Sel().ParagraphFormat().SetAlignment(word::kAlignCenter);
    Sel().TypeText("标题");
    Sel().TypeParagraph();
    Sel().Font().SetBold(word::kToggle);
    // These settings come after the first TypeParagraph, so they apply to the new paragraph, while
    // the title stays centered.
    Sel().ParagraphFormat().SetAlignment(word::kAlignJustify);
    Sel().Font().SetSize(10.5);
    Sel().TypeParagraph();
    Sel().TypeText("工地名称：  x  ");
    ASSERT_EQ(app.Error(), "");
    ASSERT_EQ(Doc().body.size(), 3u);
    const WordParagraph& title = ParagraphAt(0);
    EXPECT_EQ(title.alignment, word::kAlignCenter);
    ASSERT_EQ(title.runs.size(), 1u);
    // Aggregate order is size then bold: 18 pt bold.
    EXPECT_EQ(title.runs[0].format, (WordRunFormat{18, true}));
    const WordParagraph& empty = ParagraphAt(1);
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.alignment, word::kAlignJustify);
    EXPECT_EQ(empty.mark, (WordRunFormat{10.5, false}));
    EXPECT_EQ(ParagraphAt(2).Text(), "工地名称：  x  ");
    EXPECT_EQ(ParagraphAt(2).runs[0].format, (WordRunFormat{10.5, false}));
}

TEST_F(WordModelTest, BoldValues) {
    // Each case gives the bold value set beforehand, the value passed, and the bold state expected
    // afterwards.
    struct Case {
        int value;
        bool before, after;
    } cases[] = {{word::kToggle, false, true},
                 {word::kToggle, true, false},
                 {word::kTrue, false, true},
                 {1, false, true},
                 {word::kFalse, true, false}};
    for (const Case& c : cases) {
        // Bold is reset each time so that no case depends on the state the previous case left
        // behind.
        Sel().Font().SetBold(c.before ? word::kTrue : word::kFalse);
        Sel().Font().SetBold(c.value);
        EXPECT_EQ(app.SelectionState()->Format().bold, c.after) << c.value;
    }
}

TEST_F(WordModelTest, TableMovesAsTheWritersRelyOn) {
    Sel().ParagraphFormat().SetAlignment(word::kAlignCenter);
    word::Table& table = AddTable(3, 3);
    ASSERT_EQ(Doc().body.size(), 2u); // the table, then the paragraph it was added at
    EXPECT_EQ(Where(), "1,1");
    const WordTable& t = TableAt(0);
    // A new row spans the full text width when the fixed auto-fit is used.
    EXPECT_EQ(t.rows[0].Width(), kTextWidthTwips);
    // New cell paragraphs take the alignment of the paragraph the table was inserted at.
    EXPECT_EQ(t.rows[0].cells[0].paragraphs[0].alignment, word::kAlignCenter);

    // Each step names an action, a repeat count (unused for typing) and the place expected after
    // it.
    struct Step {
        const char* what;
        int count;
        const char* where;
    } steps[] = {
        {"type a", 0, "1,1"},      {"right", 1, "1,2"}, {"type bb", 0, "1,2"}, {"right", 1, "1,3"},
        {"right", 1, "row end 1"}, {"right", 1, "2,1"}, {"type c", 0, "2,1"},  {"up", 1, "1,1"},
        {"down", 1, "2,1"},        {"down", 1, "3,1"},  {"right", 1, "3,2"},   {"left", 1, "3,1"},
        {"left", 1, "2,3"},        {"down", 1, "3,3"},  {"down", 1, "para 1"},
    };
    for (const Step& s : steps) {
        const std::string what = s.what;
        // rfind with position 0 is a starts-with test. substr(5) drops the "type " prefix.
        if (what.rfind("type ", 0) == 0)
            Sel().TypeText(what.substr(5));
        else if (what == "right")
            Sel().MoveRight(Unit::Character, s.count, Extend::Move);
        else if (what == "left")
            Sel().MoveLeft(Unit::Character, s.count, Extend::Move);
        else if (what == "up")
            Sel().MoveUp(Unit::Line, s.count, Extend::Move);
        else
            Sel().MoveDown(Unit::Line, s.count, Extend::Move);
        // The action and count are streamed so that a failure names the step that went wrong.
        EXPECT_EQ(Where(), s.where) << what << " " << s.count;
    }
    EXPECT_EQ(app.Error(), "");
    // From the end of "bb", its length + 1 to the left is the previous cell.
    table.Cell(1, 2).Select();
    // Selecting a cell and moving right once collapses the selection to the end of the cell's
    // text. Here that is offset 2, the length of "bb".
    Sel().MoveRight(Unit::Character, 1, Extend::Move);
    EXPECT_EQ(Where(), "1,2");
    EXPECT_EQ(Place().offset, 2);
    // Trace: two steps reach the start of "bb" and the third crosses into cell 1,1.
    Sel().MoveLeft(Unit::Character, 3, Extend::Move);
    EXPECT_EQ(Where(), "1,1");
    EXPECT_EQ(CellText(t, 0, 0), "a");
    EXPECT_EQ(CellText(t, 1, 0), "c");
}

// Worked example with w = 100. Splitting row 1 into 3 gives 33, 33 and 34, because the last cell
// takes the remainder. Merging the first two gives 66 and 34. Row 2 stays 33, 33, 34 and row 3
// halves to 50, 50. The union of edges is 33, 50, 66 and 100, so the grid is 33, 17, 16, 34. The
// 66 cell spans 3 columns, the middle 33 cell spans 2, and each 50 cell spans 2.
TEST_F(WordModelTest, SplitDividesAndMergeSums) {
    word::Table& table = AddTable(3, 1);
    // Split takes rows then columns: 1 row of 3 cells.
    table.Cell(1, 1).Split(1, 3);
    Sel().MoveRight(Unit::Character, 1, Extend::Extend); // the first cell
    Sel().MoveRight(Unit::Character, 1, Extend::Extend); // and the second
    Sel().Cells().Merge();
    table.Cell(2, 1).Split(1, 3);
    table.Cell(3, 1).Split(1, 2);
    ASSERT_EQ(app.Error(), "");
    const WordTable& t = TableAt(0);
    const int w = kTextWidthTwips;
    std::vector<int> row0, row1, row2;
    for (const WordCell& c : t.rows[0].cells)
        row0.push_back(c.width);
    for (const WordCell& c : t.rows[1].cells)
        row1.push_back(c.width);
    for (const WordCell& c : t.rows[2].cells)
        row2.push_back(c.width);
    EXPECT_EQ(row0, (std::vector<int>{2 * w / 3, w - 2 * w / 3}));
    EXPECT_EQ(row1, (std::vector<int>{w / 3, 2 * w / 3 - w / 3, w - 2 * w / 3}));
    EXPECT_EQ(row2, (std::vector<int>{w / 2, w - w / 2}));
    // The grid is the union of the rows' edges; each span covers its share.
    const std::vector<int> grid = t.Grid();
    EXPECT_EQ(std::accumulate(grid.begin(), grid.end(), 0), w);
    EXPECT_EQ(grid, (std::vector<int>{w / 3, w / 2 - w / 3, 2 * w / 3 - w / 2, w - 2 * w / 3}));
    EXPECT_EQ(t.GridSpans(), (std::vector<std::vector<int>>{{3, 1}, {1, 2, 1}, {2, 2}}));
}

// Merging rows 1 to 3 of column 1 marks the top cell Restart and the covered cells Continue. Row 4
// is left as None.
TEST_F(WordModelTest, VerticalMergeKeepsACellInEveryRow) {
    word::Table& table = AddTable(4, 3);
    table.Cell(1, 1).Range().InsertAfter("荷 载\n(kN)");
    table.Cell(2, 1).Range().InsertAfter("x");
    table.Cell(1, 1).Select();
    // An extended two-line move down spans rows 1 to 3 of the first column.
    Sel().MoveDown(Unit::Line, 2, Extend::Extend);
    Sel().Cells().Merge();
    ASSERT_EQ(app.Error(), "");
    const WordTable& t = TableAt(0);
    EXPECT_EQ(t.rows[0].cells[0].vmerge, VerticalMerge::Restart);
    EXPECT_EQ(t.rows[1].cells[0].vmerge, VerticalMerge::Continue);
    EXPECT_EQ(t.rows[2].cells[0].vmerge, VerticalMerge::Continue);
    EXPECT_EQ(t.rows[3].cells[0].vmerge, VerticalMerge::None);
    // The covered cells' texts are joined onto the top cell with newlines. Row 3 was empty and
    // adds nothing.
    EXPECT_EQ(CellText(t, 0, 0), "荷 载\n(kN)\nx");
    EXPECT_TRUE(t.rows[1].cells[0].Empty());
    // Down from the merged cell is the first cell below it; right skips covered cells.
    Sel().MoveDown(Unit::Line, 1, Extend::Move);
    EXPECT_EQ(Where(), "4,1");
    table.Cell(1, 3).Select();
    // Trace: the first move collapses to the end of cell 1,3, the second reaches row end 1, and
    // the third lands on 2,2 because 2,1 is covered.
    Sel().MoveRight(Unit::Character, 3, Extend::Move);
    EXPECT_EQ(Where(), "2,2");
    // The columns keep counting the covered cells.
    table.Cell(2, 2).Range().InsertAfter("本 级");
    EXPECT_EQ(CellText(t, 1, 1), "本 级");
    EXPECT_EQ(app.Error(), "");
    // Writing into a covered cell records an error that mentions the vertical merge.
    table.Cell(2, 1).Range().InsertAfter("?");
    EXPECT_NE(app.Error().find("vertical merge"), std::string::npos);
}

TEST_F(WordModelTest, SplitIntoRowsMakesBothRowsWhole) {
    // The curve header: row 3 into 2 rows of G + 2 cells, the first two merged in both.
    word::Table& table = AddTable(3, 1);
    const int g = 4;
    // Split(2, g + 2) turns row 3 into two rows of 6 cells each, so the table grows to 4 rows.
    table.Cell(3, 1).Split(2, g + 2);
    // Rows 3 and 4 are the two rows the split made. Merging their first two cells leaves g + 1 = 5
    // cells in each.
    for (int row : {3, 4}) {
        table.Cell(row, 1).Select();
        Sel().MoveRight(Unit::Character, 1, Extend::Extend);
        Sel().Cells().Merge();
    }
    ASSERT_EQ(app.Error(), "");
    const WordTable& t = TableAt(0);
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[2].cells.size(), static_cast<std::size_t>(g + 1));
    EXPECT_EQ(t.rows[3].cells.size(), static_cast<std::size_t>(g + 1));
    EXPECT_EQ(t.rows[3].Width(), kTextWidthTwips);
    // The merged cells have the same width in both rows, so the new rows keep matching edges.
    EXPECT_EQ(t.rows[2].cells[0].width, t.rows[3].cells[0].width);
    // In a row of several cells, the others span the new rows.
    word::Table& other = AddTableBelow();
    // Splitting cell 2 of a 1x2 table into 2 rows leaves cell 1 spanning both rows as Restart over
    // Continue. The new row's second cell is unmerged.
    other.Cell(1, 2).Split(2, 1);
    const WordTable& o = TableAt(1);
    ASSERT_EQ(o.rows.size(), 2u);
    EXPECT_EQ(o.rows[0].cells[0].vmerge, VerticalMerge::Restart);
    EXPECT_EQ(o.rows[1].cells[0].vmerge, VerticalMerge::Continue);
    EXPECT_EQ(o.rows[1].cells[1].vmerge, VerticalMerge::None);
    EXPECT_EQ(app.Error(), "");
}

TEST_F(WordModelTest, LongRunsMergeWhole) {
    // More rows per grade and more runs than 8-bit counters hold.
    const int rows = 600, run = 300;
    word::Table& table = AddTable(rows, 6);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 6; ++c)
            table.Cell(r, c).Range().InsertAfter(std::to_string(r));
    // The loop runs for first = 1 and 301. Each pass extends 299 lines down and so merges 300 rows
    // of column 1.
    for (int first = 1; first <= rows; first += run) {
        table.Cell(first, 1).Select();
        Sel().MoveDown(Unit::Line, run - 1, Extend::Extend);
        Sel().Cells().Merge();
    }
    table.Cell(1, 1).Select();
    // Five extended moves right and 599 down select the whole 600 x 6 block, including the merged
    // cells.
    Sel().MoveRight(Unit::Character, 5, Extend::Extend);
    Sel().MoveDown(Unit::Line, rows - 1, Extend::Extend);
    Sel().Cells().SetVerticalAlignment(word::kCellAlignCenter);
    ASSERT_EQ(app.Error(), "");
    const WordTable& t = TableAt(0);
    EXPECT_EQ(t.rows[0].cells[0].vmerge, VerticalMerge::Restart);
    EXPECT_EQ(t.rows[run - 1].cells[0].vmerge, VerticalMerge::Continue);
    EXPECT_EQ(t.rows[run].cells[0].vmerge, VerticalMerge::Restart);
    // Row 301 (index 300) is a Restart cell holding one paragraph per merged row, 300 in all.
    EXPECT_EQ(t.rows[run].cells[0].paragraphs.size(), static_cast<std::size_t>(run));
    EXPECT_EQ(t.rows[rows - 1].cells[5].verticalAlignment, word::kCellAlignCenter);
    // Each cell was filled with its 1-based row number, so the last row reads "600".
    EXPECT_EQ(CellText(t, rows - 1, 5), std::to_string(rows));
}

TEST_F(WordModelTest, RowsAndCellsOfTheSelection) {
    word::Table& table = AddTable(3, 2);
    table.Cell(1, 1).Select();
    Sel().MoveDown(Unit::Line, 1, Extend::Extend);
    // Heading format applies to every row the selection touches: rows 1 and 2 here.
    Sel().Rows().SetHeadingFormat(word::kTrue);
    table.Cell(3, 1).Select();
    Sel().MoveRight(Unit::Character, 1, Extend::Extend);
    Sel().Cells().SetVerticalAlignment(word::kCellAlignCenter);
    // The selection is now cells 3,1 to 3,2, so the height rule and height go to row 3 only.
    // Untouched rows keep 0.
    Sel().Rows().SetHeightRule(word::kRowHeightAtLeast);
    Sel().Rows().SetHeight(293.9895);
    ASSERT_EQ(app.Error(), "");
    const WordTable& t = TableAt(0);
    EXPECT_TRUE(t.rows[0].heading);
    EXPECT_TRUE(t.rows[1].heading);
    EXPECT_FALSE(t.rows[2].heading);
    EXPECT_EQ(t.rows[2].cells[0].verticalAlignment, word::kCellAlignCenter);
    EXPECT_EQ(t.rows[2].cells[1].verticalAlignment, word::kCellAlignCenter);
    EXPECT_EQ(t.rows[1].cells[0].verticalAlignment, 0);
    EXPECT_DOUBLE_EQ(t.rows[2].height, 293.9895);
    EXPECT_EQ(t.rows[2].heightRule, word::kRowHeightAtLeast);
    EXPECT_EQ(t.rows[1].heightRule, 0);
    // A one-character move left collapses the block to its start.
    Sel().MoveLeft(Unit::Character, 1, Extend::Move);
    EXPECT_EQ(Where(), "3,1");
}

TEST_F(WordModelTest, StyleAndPageBreak) {
    word::Table& table = AddTable(1, 1);
    // A new table does not start with the grid style.
    EXPECT_NE(table.Style(), word::kGridStyle);
    table.SetStyle(word::kGridStyle);
    EXPECT_EQ(table.Style(), word::kGridStyle);
    table.SetApplyStyleHeadingRows(true);
    table.Cell(1, 1).Select();
    // A move down from the only cell of a one-row table leaves the table for the paragraph after
    // it, block 1.
    Sel().MoveDown(Unit::Line, 1, Extend::Move);
    // The page break becomes paragraph 1's single run, and the selection moves to a new paragraph
    // 2, giving three blocks.
    Sel().InsertBreak(word::kPageBreak);
    ASSERT_EQ(app.Error(), "");
    ASSERT_EQ(Doc().body.size(), 3u);
    ASSERT_EQ(ParagraphAt(1).runs.size(), 1u);
    EXPECT_EQ(ParagraphAt(1).runs[0].kind, WordRun::Kind::PageBreak);
    EXPECT_EQ(Where(), "para 2");
    EXPECT_TRUE(TableAt(0).applyHeadingRows);
}

// Writes a placeable WMF in MM_LOMETRIC units of 0.1 mm. Its bounds are 1333 by 2000 units, that
// is 133.3 by 200 mm. It draws an inset frame and a diagonal, and returns the path so the call can
// be chained.
std::string WriteTestWmf(const std::string& path) {
    WmfDc::Options options;
    options.playerFrame = true;
    options.bounds = {0, -2000, 1333, 0};
    WmfDc dc(options);
    // In MM_LOMETRIC y grows upward, which is why every y coordinate drawn here is negative.
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectObject(LogPen{PS_SOLID, 5, RGB(0, 0, 160)});
    dc.Rectangle(20, -20, 1313, -1980);
    dc.MoveTo(20, -1980);
    dc.LineTo(1313, -20);
    const std::vector<std::uint8_t> bytes = dc.Finish();
    // The file is written in binary mode so the metafile bytes reach disk unaltered.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST_F(WordModelTest, PictureAtHalfItsNaturalSize) {
    // The process id in the file name keeps parallel test runs from sharing the file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kpx_word_model_" + std::to_string(getpid()) + ".wmf"))
                                 .string();
    WriteTestWmf(path);
    word::Table& table = AddTable(1, 2);
    table.Cell(1, 2).Select();
    word::InlineShape& shape = Sel().InlineShapes().AddPicture(path, false, true);
    // Scaling the height to 50 also halves the width, as both checks below show.
    shape.SetScaleHeight(50);
    std::filesystem::remove(path); // read at once: may go right after
    ASSERT_EQ(app.Error(), "");
    ASSERT_EQ(Doc().pictures.size(), 1u);
    const WordPicture& p = Doc().pictures[0];
    // The natural size in points is millimetres / 25.4 * 72: 133.3 mm gives about 377.9 pt and 200
    // mm gives about 566.9 pt.
    EXPECT_NEAR(p.naturalWidthPt, 133.3 / 25.4 * 72, 0.1);
    EXPECT_NEAR(p.naturalHeightPt, 200 / 25.4 * 72, 0.01);
    EXPECT_NEAR(p.WidthPt(), p.naturalWidthPt / 2, 1e-9);
    EXPECT_NEAR(p.HeightPt(), p.naturalHeightPt / 2, 1e-9);
    // The picture run lands in cell 1,2's first paragraph, where the selection was.
    const WordRun& run = TableAt(0).rows[0].cells[1].paragraphs[0].runs.at(0);
    EXPECT_EQ(run.kind, WordRun::Kind::Picture);
}

// Three inputs are refused: ten zero bytes, a metafile written without the placeable header, and a
// missing file, whose error names the path.
TEST(WordPictureTest, RefusesWhatIsNoPlaceableMetafile) {
    WordPicture picture;
    std::string error;
    const std::vector<std::uint8_t> shortBytes(10, 0);
    EXPECT_FALSE(PictureFromWmf(shortBytes, picture, error));
    WmfDc::Options bare;
    bare.placeable = false;
    WmfDc dc(bare);
    dc.LineTo(5, 5);
    EXPECT_FALSE(PictureFromWmf(dc.Finish(), picture, error));
    EXPECT_FALSE(PictureFromWmfFile("/nonexistent/kpx.wmf", picture, error));
    EXPECT_NE(error.find("/nonexistent/kpx.wmf"), std::string::npos);
}

TEST_F(WordModelTest, AFailedCallStopsTheReportAndItIsNotSaved) {
    struct Case {
        const char* name;
        void (*call)(WordModelTest&);
        const char* message;
    } cases[] = {
        {"cell out of range", [](WordModelTest& t) { t.AddTable(2, 2).Cell(3, 1).Select(); },
         "does not exist"},
        {"missing picture",
         [](WordModelTest& t) {
             t.Sel().InlineShapes().AddPicture("/nonexistent.wmf", false, true);
         },
         "nonexistent"},
        {"unknown style", [](WordModelTest& t) { t.AddTable(1, 1).SetStyle("Fancy"); }, "Fancy"},
        {"merge outside a table", [](WordModelTest& t) { t.Sel().Cells().Merge(); }, "Merge"},
        {"table in a table",
         [](WordModelTest& t) {
             // After the first AddTable the selection sits in cell 1,1, so the second table would
             // go inside it.
             t.AddTable(1, 1);
             t.AddTable(1, 1);
         },
         "table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The local subclass gives each case a new fixture, with a fresh application and document.
        // TestBody has to be overridden because Test declares it pure virtual.
        struct Fresh : WordModelTest {
            void TestBody() override {}
        } t;
        c.call(t);
        EXPECT_NE(t.app.Error().find(c.message), std::string::npos) << t.app.Error();
        const std::size_t blocks = t.app.Model()->body.size();
        // Typing and a new paragraph after the failure must leave the body size unchanged.
        t.Sel().TypeText("after");
        t.Sel().TypeParagraph();
        EXPECT_EQ(t.app.Model()->body.size(), blocks); // later calls change nothing
        std::string error;
        const std::string path =
            (std::filesystem::temp_directory_path() / "kpx_never.docx").string();
        // SaveAs must fail and leave no file behind once any call has failed.
        EXPECT_FALSE(t.app.SaveAs(path, error));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(WordApplicationTest, NothingWorksBeforeTheDocumentAndOnlyOneIsMade) {
    DocxWordApplication app;
    // Before Documents().Add, typing records an error that names Documents.Add.
    app.Selection().TypeText("x");
    EXPECT_NE(app.Error().find("Documents.Add"), std::string::npos);
    DocxWordApplication twice;
    twice.Documents().Add("", false, word::kBlankDocument);
    twice.Documents().Add("", false, word::kBlankDocument);
    EXPECT_NE(twice.Error().find("one document"), std::string::npos);
}

} // namespace
} // namespace kpx
