// The .docx package: well-formed parts, what Word insists on (grid, spans, merges, paragraphs
// in cells, blanks, breaks, drawing ids, the wmf type), the zip, the file written whole, and
// LibreOffice reading it (PDF text and a page to look at).
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "office/docx/docx_document_xml.h"
#include "office/docx/docx_word_application.h"
#include "office/docx/docx_writer.h"
#include "office/docx/xml_writer.h"
#include "platform/wmf_dc.h"
#include "tests/office/soffice_convert.h"

namespace kpx {
namespace {

namespace fs = std::filesystem;
using word::Extend;
using word::Unit;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kpx_docx_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWmf(const std::string& path) {
    WmfDc::Options options;
    options.playerFrame = true;
    options.bounds = {0, -2000, 1333, 0};
    WmfDc dc(options);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectObject(LogPen{PS_SOLID, 8, RGB(200, 0, 0)});
    dc.Rectangle(40, -40, 1293, -1960);
    dc.MoveTo(40, -1960);
    dc.LineTo(1293, -40);
    dc.SelectObject(MakeFont(-80, FW_NORMAL, "Arial"));
    dc.TextOut(200, -1000, "WMF-PICTURE");
    const std::vector<std::uint8_t> bytes = dc.Finish();
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

// A small report: a title, a table whose rows split differently, a vertical merge, texts with
// blanks and line feeds, two pictures in cells and a page break.
void BuildSample(word::Application& app, const std::string& wmf) {
    app.Documents().Add("", false, word::kBlankDocument);
    word::Selection& sel = app.Selection();
    sel.Font().SetSize(18);
    sel.Font().SetBold(word::kToggle);
    sel.ParagraphFormat().SetAlignment(word::kAlignCenter);
    sel.TypeText("单桩竖向抗压静载试验汇总表");
    sel.TypeParagraph();
    sel.Font().SetBold(word::kToggle);
    sel.ParagraphFormat().SetAlignment(word::kAlignJustify);
    sel.Font().SetSize(10.5);
    sel.TypeParagraph();
    sel.TypeText("工地名称：A&B <site>    试验桩号：P-1   ");
    sel.TypeParagraph();
    sel.ParagraphFormat().SetAlignment(word::kAlignCenter);

    word::Table& t = app.ActiveDocument().Tables().Add(sel.Range(), 3, 4, word::kWord8Table,
                                                       word::kAutoFitFixed);
    if (t.Style() != word::kGridStyle)
        t.SetStyle(word::kGridStyle);
    t.SetApplyStyleHeadingRows(true);
    t.SetApplyStyleLastRow(true);
    t.SetApplyStyleFirstColumn(true);
    t.SetApplyStyleLastColumn(true);
    // Column 1 over rows 1-2, columns 3-4 merged in row 1.
    t.Cell(1, 1).Select();
    sel.MoveDown(Unit::Line, 1, Extend::Extend);
    sel.Cells().Merge();
    sel.TypeText("荷 载\n(kN)");
    t.Cell(1, 2).Range().InsertAfter("序 号");
    t.Cell(1, 3).Select();
    sel.MoveRight(Unit::Character, 1, Extend::Extend);
    sel.Cells().Merge();
    sel.TypeText("历 时(min)");
    t.Cell(2, 3).Range().InsertAfter("本 级");
    t.Cell(2, 4).Range().InsertAfter("累 计");
    t.Cell(1, 2).Select();
    sel.MoveDown(Unit::Line, 1, Extend::Extend);
    sel.Rows().SetHeadingFormat(word::kTrue);
    t.Cell(3, 1).Split(1, 3);
    t.Cell(3, 1).Range().InsertAfter("  1");
    t.Cell(3, 2).Range().InsertAfter("2  ");
    t.Cell(3, 3).Range().InsertAfter("三");
    t.Cell(3, 4).Range().InsertAfter("四");
    t.Cell(3, 5).Range().InsertAfter("五");
    t.Cell(3, 5).Select();
    sel.MoveDown(Unit::Line, 1, Extend::Move);
    sel.ParagraphFormat().SetAlignment(word::kAlignCenter);

    // The curve page's picture table, right below: rows at least 293.9895 pt, centred.
    word::Table& p = app.ActiveDocument().Tables().Add(sel.Range(), 2, 2, word::kWord8Table,
                                                       word::kAutoFitFixed);
    p.SetStyle(word::kGridStyle);
    p.AutoFitBehavior(word::kAutoFitFixed);
    p.Cell(1, 1).Select();
    sel.MoveRight(Unit::Character, 1, Extend::Extend);
    sel.MoveDown(Unit::Line, 1, Extend::Extend);
    sel.Rows().SetHeightRule(word::kRowHeightAtLeast);
    sel.Rows().SetHeight(293.9895);
    sel.Cells().SetVerticalAlignment(word::kCellAlignCenter);
    p.Cell(1, 1).Select();
    sel.InlineShapes().AddPicture(wmf, false, true).SetScaleHeight(50);
    p.Cell(1, 2).Select();
    sel.InlineShapes().AddPicture(wmf, false, true).SetScaleHeight(50);
    p.Cell(2, 2).Select();
    sel.MoveDown(Unit::Line, 1, Extend::Move);
    sel.ParagraphFormat().SetAlignment(word::kAlignJustify);
    sel.InsertBreak(word::kPageBreak);
    sel.TypeText("第二页");
}

class DocxWriterTest : public ::testing::Test {
protected:
    DocxWriterTest() {
        WriteWmf(dir / "picture.wmf");
        BuildSample(app, dir / "picture.wmf");
    }
    const WordDocument& Doc() { return *app.Model(); }

    // xmllint's answer to an XPath over a part (elements by local name).
    std::string XPath(const std::string& file, const std::string& expression) {
        const test::ToolRun run = test::RunTool({"xmllint", "--xpath", expression, file}, 30);
        std::string out = run.output;
        while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
            out.pop_back();
        return out;
    }

    TempDir dir;
    DocxWordApplication app;
};

TEST_F(DocxWriterTest, EveryXmlPartIsWellFormed) {
    ASSERT_EQ(app.Error(), "");
    if (!test::HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    std::set<std::string> names;
    for (const DocxPart& part : DocxParts(Doc())) {
        names.insert(part.name);
        if (!part.xml)
            continue;
        SCOPED_TRACE(part.name);
        const std::string file = dir / "part.xml";
        WriteBytes(file, part.bytes);
        const test::ToolRun run = test::RunTool({"xmllint", "--noout", file}, 30);
        EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output;
    }
    EXPECT_EQ(names, (std::set<std::string>{"[Content_Types].xml", "_rels/.rels",
                                            "word/document.xml", "word/_rels/document.xml.rels",
                                            "word/styles.xml", "word/settings.xml",
                                            "word/media/image1.wmf", "word/media/image2.wmf"}));
}

TEST_F(DocxWriterTest, DocumentIsWhatWordInsistsOn) {
    ASSERT_EQ(app.Error(), "");
    if (!test::HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    std::string documentXml, contentTypes, styles, rels;
    for (const DocxPart& part : DocxParts(Doc())) {
        if (part.name == "word/document.xml")
            documentXml = part.bytes;
        else if (part.name == "[Content_Types].xml")
            contentTypes = part.bytes;
        else if (part.name == "word/styles.xml")
            styles = part.bytes;
        else if (part.name == "word/_rels/document.xml.rels")
            rels = part.bytes;
    }
    const std::string file = dir / "document.xml";
    WriteBytes(file, documentXml);
    auto count = [&](const std::string& path) { return XPath(file, "count(" + path + ")"); };
    const std::string tc = "//*[local-name()='tc']";
    // Every cell ends with a paragraph.
    EXPECT_EQ(count(tc + "[not(*[last()][local-name()='p'])]"), "0");
    // Each row's spans add up to the grid: 4 columns, one split into 3, give 6 grid columns.
    const std::string first = "//*[local-name()='tbl'][1]";
    EXPECT_EQ(count(first + "/*[local-name()='tblGrid']/*[local-name()='gridCol']"), "6");
    EXPECT_EQ(count("//*[local-name()='tbl']"), "2"); // kept apart by a paragraph
    for (int row = 1; row <= 3; ++row) {
        const std::string r = first + "/*[local-name()='tr'][" + std::to_string(row) + "]";
        const std::string spans = XPath(
            file,
            "sum(" + r +
                "/*[local-name()='tc']/*[local-name()='tcPr']/*[local-name()='gridSpan']/@*)");
        const std::string single = count(
            r + "/*[local-name()='tc'][not(*[local-name()='tcPr']/*[local-name()='gridSpan'])]");
        EXPECT_EQ(std::stoi(spans) + std::stoi(single), 6) << "row " << row;
    }
    // The vertical merge has a cell in both rows; heading rows repeat; heights at least.
    EXPECT_EQ(count("//*[local-name()='vMerge'][@*='restart']"), "1");
    EXPECT_EQ(count("//*[local-name()='vMerge'][not(@*)]"), "1");
    EXPECT_EQ(count("//*[local-name()='tblHeader']"), "2");
    EXPECT_EQ(count("//*[local-name()='trHeight'][@*='atLeast']"), "2");
    EXPECT_NE(documentXml.find("w:trHeight w:val=\"5880\""), std::string::npos);
    // Blanks kept, line feed a break, markup escaped.
    EXPECT_NE(documentXml.find("<w:t xml:space=\"preserve\">  1</w:t>"), std::string::npos);
    EXPECT_NE(
        documentXml.find(
            "<w:t xml:space=\"preserve\">荷 载</w:t><w:br/><w:t xml:space=\"preserve\">(kN)</w:t>"),
        std::string::npos);
    EXPECT_NE(documentXml.find("A&amp;B &lt;site&gt;    试验桩号：P-1   "), std::string::npos);
    EXPECT_EQ(count("//*[local-name()='t'][not(@xml:space='preserve')]"), "0");
    // Drawing ids unique; the extent is half the natural 133.3 x 200 mm.
    std::set<std::string> ids;
    const std::regex docPr("<wp:docPr id=\"(\\d+)\"");
    for (auto it = std::sregex_iterator(documentXml.begin(), documentXml.end(), docPr);
         it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(ids.insert((*it)[1]).second) << "id " << (*it)[1];
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_NE(documentXml.find("<wp:extent cx=\"2399400\" cy=\"3600000\"/>"), std::string::npos);
    // The page break, a paragraph of its own after the picture table, begins the next page.
    EXPECT_EQ(count("//*[local-name()='br'][@*='page']"), "0");
    EXPECT_EQ(count("//*[local-name()='pageBreakBefore']"), "1");
    // A4 portrait with 2.54 / 3.17 cm margins; the grid style; wmf declared.
    EXPECT_NE(documentXml.find("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"), std::string::npos);
    EXPECT_NE(documentXml.find("w:top=\"1440\" w:right=\"1797\" w:bottom=\"1440\" w:left=\"1797\""),
              std::string::npos);
    EXPECT_NE(documentXml.find("<w:tblStyle w:val=\"TableGrid\"/>"), std::string::npos);
    EXPECT_NE(styles.find("<w:name w:val=\"Table Grid\"/>"), std::string::npos);
    EXPECT_NE(styles.find("w:eastAsia=\"宋体\""), std::string::npos);
    EXPECT_NE(styles.find("<w:sz w:val=\"21\"/>"), std::string::npos);
    EXPECT_NE(contentTypes.find("Extension=\"wmf\" ContentType=\"image/x-wmf\""),
              std::string::npos);
    EXPECT_NE(rels.find("Target=\"media/image2.wmf\""), std::string::npos);
}

// Where a page could be left blank: a paragraph that holds nothing but a page break (after
// a table that fills its page it would land on a page of its own) becomes an empty paragraph
// that begins the next page, a point high; a break after text stays in its paragraph; the
// paragraph a document ends with after a table is hidden and a point high, one after text is
// not.
TEST(DocxPageBreakTest, NoParagraphIsLeftToFillAPageOfItsOwn) {
    struct Case {
        const char* name;
        bool tableFirst;
        const char* before; // typed before the break, below the table
        bool breakThenText; // a break, then a text
        int pageBreaks, beginsPage, hidden;
    } cases[] = {
        {"table, break, text", true, "", true, 0, 1, 0},
        {"text and break, text", false, "一", true, 1, 0, 0},
        {"table last", true, "", false, 0, 0, 1},
        {"table, text last", true, "二", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocxWordApplication app;
        app.Documents().Add("", false, word::kBlankDocument);
        word::Selection& sel = app.Selection();
        if (c.tableFirst) {
            word::Table& t = app.ActiveDocument().Tables().Add(sel.Range(), 2, 2, word::kWord8Table,
                                                               word::kAutoFitFixed);
            t.Cell(2, 1).Select();
            sel.MoveDown(Unit::Line, 1, Extend::Move);
        }
        sel.TypeText(c.before);
        if (c.breakThenText) {
            sel.InsertBreak(word::kPageBreak);
            sel.TypeText("三");
        }
        ASSERT_EQ(app.Error(), "");
        const std::string xml = DocxDocumentXml(*app.Model());
        auto occurs = [&xml](const std::string& what) {
            std::size_t n = 0;
            for (std::size_t at = xml.find(what); at != std::string::npos;
                 at = xml.find(what, at + 1))
                ++n;
            return static_cast<int>(n);
        };
        EXPECT_EQ(occurs("<w:br w:type=\"page\"/>"), c.pageBreaks);
        EXPECT_EQ(occurs("<w:pageBreakBefore/>"), c.beginsPage);
        EXPECT_EQ(occurs("<w:vanish/>"), 2 * c.hidden); // the mark's and the text's
        const int tiny = c.beginsPage + c.hidden;
        EXPECT_EQ(occurs("w:line=\"20\" w:lineRule=\"exact\""), tiny);
        for (const char* text : {"一", "二", "三"})
            EXPECT_EQ(occurs(text), std::string(c.before) == text ||
                                        (c.breakThenText && std::string(text) == "三"))
                << text;
    }
}

TEST(XmlWriterTest, EscapesAndMendsText) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&apos;"},
        {"x\x01y\x1Fz", "xyz"},                   // controls XML cannot hold
        {"\xE5\x90", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // a cut character, byte by byte
        {"tab\tlf\n", "tab&#9;lf&#10;"},
        {"汉字  ", "汉字  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlWriter::Escape(c.in), c.out) << c.in;
}

TEST_F(DocxWriterTest, TheZipHoldsEveryPart) {
    ASSERT_EQ(app.Error(), "");
    std::vector<std::uint8_t> package;
    std::string error;
    ASSERT_TRUE(BuildDocx(Doc(), package, error)) << error;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &ze);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    ASSERT_NE(zip, nullptr) << zip_error_strerror(&ze);
    const std::vector<DocxPart> parts = DocxParts(Doc());
    ASSERT_EQ(zip_get_num_entries(zip, 0), static_cast<zip_int64_t>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_STREQ(zip_get_name(zip, i, 0), parts[i].name.c_str());
        zip_file_t* f = zip_fopen_index(zip, i, 0);
        ASSERT_NE(f, nullptr);
        std::string bytes(parts[i].bytes.size() + 1, '\0');
        const zip_int64_t n = zip_fread(f, bytes.data(), bytes.size());
        zip_fclose(f);
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        EXPECT_EQ(bytes, parts[i].bytes) << parts[i].name;
    }
    zip_close(zip);
}

// A large body goes into the package piece by piece, deflated as it comes, and reads back
// whole: the same text as made in one piece, its size and CRC checked by libzip.
TEST(DocxStreamTest, ALargeBodyIsStreamedIntoThePackageUnchanged) {
    DocxWordApplication big;
    big.Documents().Add("", false, word::kBlankDocument);
    word::Table& t = big.ActiveDocument().Tables().Add(big.Selection().Range(), 3000, 6,
                                                       word::kWord8Table, word::kAutoFitFixed);
    for (int r = 1; r <= 3000; ++r)
        for (int c = 1; c <= 6; ++c)
            t.Cell(r, c).Range().InsertAfter(std::to_string(r * c) + " <&>");
    ASSERT_EQ(big.Error(), "");
    const std::string whole = DocxDocumentXml(*big.Model());
    std::vector<std::string> pieces;
    WriteDocxDocumentXml(*big.Model(), [&](std::string_view piece) { pieces.emplace_back(piece); });
    ASSERT_GT(pieces.size(), 10u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LT(piece.size(), XmlWriter::kFlushBytes + 4096);
        joined += piece;
    }
    EXPECT_EQ(joined, whole);

    std::vector<std::uint8_t> package;
    std::string error;
    ASSERT_TRUE(BuildDocx(*big.Model(), package, error)) << error;
    EXPECT_LT(package.size(), whole.size() / 10);
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &ze);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    ASSERT_NE(zip, nullptr) << zip_error_strerror(&ze);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(zip, "word/document.xml", 0, &st), 0);
    EXPECT_EQ(st.size, whole.size());
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    zip_file_t* f = zip_fopen(zip, "word/document.xml", 0);
    ASSERT_NE(f, nullptr);
    std::string read(whole.size() + 1, '\0');
    const zip_int64_t n = zip_fread(f, read.data(), read.size());
    EXPECT_EQ(zip_fclose(f), 0); // the CRC matched
    read.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(read, whole);
    zip_close(zip);
}

TEST_F(DocxWriterTest, SavedWholeOrNotAtAll) {
    ASSERT_EQ(app.Error(), "");
    std::string error;
    const std::string target = dir / "report.docx";
    WriteBytes(target, "older report");
    EXPECT_FALSE(app.SaveAs(dir / "missing/report.docx", error));
    EXPECT_NE(error.find("missing/report.docx"), std::string::npos) << error;
    // A report that failed half way is never saved, and the older file stays.
    app.Selection().MoveLeft(Unit::Line, 1, Extend::Move);
    ASSERT_NE(app.Error(), "");
    EXPECT_FALSE(app.SaveAs(target, error));
    EXPECT_EQ(ReadBytes(target), "older report");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);

    DocxWordApplication good;
    BuildSample(good, dir / "picture.wmf");
    ASSERT_TRUE(good.SaveAs(target, error)) << error;
    EXPECT_EQ(ReadBytes(target).substr(0, 2), "PK");
}

TEST_F(DocxWriterTest, LibreOfficeReadsTheTablesAndPictures) {
    ASSERT_EQ(app.Error(), "");
    if (!test::HaveTool("soffice") || !test::HaveTool("pdftotext"))
        GTEST_SKIP() << "soffice (libreoffice-writer-nogui) or poppler-utils is not installed";
    const std::string out = KPX_TEST_OUTPUT_DIR;
    const std::string docx = out + "/docx_sample.docx";
    std::string error;
    ASSERT_TRUE(app.SaveAs(docx, error)) << error;
    const std::string pdf = test::SofficeConvert(docx, out, "pdf", error);
    ASSERT_FALSE(pdf.empty()) << error;
    const std::string text = test::PdfText(pdf);
    // The texts in order, blanks and breaks kept.
    std::size_t at = 0;
    for (const char* expected :
         {"单桩竖向抗压静载试验汇总表", "工地名称：A&B <site>", "试验桩号：P-1", "荷 载", "(kN)",
          "序 号", "历 时(min)", "本 级", "累 计", "1", "2", "三", "四", "五", "WMF-PICTURE",
          "WMF-PICTURE", "第二页"}) {
        const std::size_t found = text.find(expected, at);
        EXPECT_NE(found, std::string::npos) << expected << "\n" << text;
        if (found != std::string::npos)
            at = found;
    }
    // The page break: the last text is on page 2.
    EXPECT_NE(text.find('\f'), std::string::npos);
    EXPECT_GT(text.find("第二页"), text.find('\f'));
    ASSERT_TRUE(test::PdfPagePng(pdf, 1, 100, out + "/docx_sample_page1"));
}

} // namespace
} // namespace kpx
