/*
 * Turns a WordDocument into the XML of an Office Open XML main document part. WriteDocumentXml
 * walks the body blocks in order, giving paragraphs to BodyWriter::Paragraph and tables to
 * BodyWriter::Table, which goes through rows and cells back into Paragraph; runs go through Run to
 * Text or Picture. A shape chosen for each paragraph keeps page-break paragraphs, and a last
 * paragraph after a table, from leaving blank pages. Pictures are named by index through
 * DocxPictureRelationship and DocxPictureTarget. The result is either returned as a string or
 * streamed to a sink.
 */
#include "office/docx/docx_document_xml.h"

#include <cmath>

#include "office/docx/xml_writer.h"

namespace kpx {
namespace {

// Drawing extents are in English Metric Units, 914400 per inch; at 72 points per inch that is
// 12700 per point, so a 72-point side becomes 914400.
constexpr long long kEmuPerPoint = 12700;

// Alignment codes 0, 1 and 2 map to left, center and right; every other value, negatives included,
// becomes justified (both).
const char* Justification(int alignment) {
    switch (alignment) {
    case 0:
        return "left";
    case 1:
        return "center";
    case 2:
        return "right";
    default:
        return "both";
    }
}

// Font sizes are written in half-points: 10.5 pt becomes "21", and 10.25 pt, which doubles to
// 20.5, rounds away from zero to "21" as well.
std::string HalfPoints(double points) {
    return std::to_string(static_cast<long long>(std::lround(points * 2)));
}

void WriteRunFormat(XmlWriter& x, const WordRunFormat& format) {
    x.Open("w:rPr");
    // Bold is set for both normal and complex-script text, and the size below is likewise written
    // twice, as sz and szCs.
    if (format.bold) {
        x.Empty("w:b");
        x.Empty("w:bCs");
    }
    // Sizes are compared after the same half-point rounding, so a size that would write the
    // default's value is left out. The rPr element is written even when it ends up empty.
    if (std::lround(format.size * 2) != std::lround(kDefaultFontSize * 2)) {
        x.Empty("w:sz", {{"w:val", HalfPoints(format.size)}});
        x.Empty("w:szCs", {{"w:val", HalfPoints(format.size)}});
    }
    x.Close();
}

// A section's page: A4, turned for landscape, each side keeping its margin.
void SectionProperties(XmlWriter& x, bool landscape) {
    x.Open("w:sectPr");
    // Landscape swaps the two sides and marks the orientation; portrait writes width and height
    // only. Margins are the same either way.
    const int width = landscape ? kPageHeightTwips : kPageWidthTwips;
    const int height = landscape ? kPageWidthTwips : kPageHeightTwips;
    if (landscape)
        x.Empty("w:pgSz", {{"w:w", std::to_string(width)},
                           {"w:h", std::to_string(height)},
                           {"w:orient", "landscape"}});
    else
        x.Empty("w:pgSz", {{"w:w", std::to_string(width)}, {"w:h", std::to_string(height)}});
    x.Empty("w:pgMar", {{"w:top", std::to_string(kMarginTopBottomTwips)},
                        {"w:right", std::to_string(kMarginLeftRightTwips)},
                        {"w:bottom", std::to_string(kMarginTopBottomTwips)},
                        {"w:left", std::to_string(kMarginLeftRightTwips)},
                        {"w:header", "851"},
                        {"w:footer", "992"},
                        {"w:gutter", "0"}});
    x.Empty("w:cols", {{"w:space", "425"}});
    x.Close();
}

// A paragraph that is nothing but a page break. Written as it stands, it lands on a page of
// its own whenever the table before it fills its page.
bool OnlyPageBreak(const WordParagraph& p) {
    // A paragraph that ends a section is excluded, because it carries section properties that have
    // to be written.
    return !p.endsSection && p.runs.size() == 1 && p.runs[0].kind == WordRun::Kind::PageBreak;
}

// How a body paragraph is written so that no page is left blank.
enum class ParagraphShape {
    AsModelled,
    // An empty paragraph that begins the next page, a point high: the break no longer needs
    // room on the page it ends.
    BeginsPage,
    // Hidden and a point high: the paragraph a document must end with, after a table that
    // may fill its page.
    Hidden,
};

// Writes body content for one document; m_doc is read only for pictures, and m_drawingId numbers
// drawings from 1 across everything this writer emits.
class BodyWriter {
public:
    BodyWriter(const WordDocument& doc, XmlWriter& x) : m_doc(doc), m_x(x) {}

    void Paragraph(const WordParagraph& p, ParagraphShape shape = ParagraphShape::AsModelled) {
        // Both reshaped forms get exact line spacing of 20 twentieths of a point and runs of 2
        // half-points, which makes the paragraph one point high.
        const bool tiny = shape != ParagraphShape::AsModelled;
        m_x.Open("w:p");
        m_x.Open("w:pPr");
        // The pPr children go in the order the schema fixes: page break before, spacing,
        // justification, mark format, then section properties.
        if (shape == ParagraphShape::BeginsPage)
            m_x.Empty("w:pageBreakBefore");
        if (tiny)
            m_x.Empty(
                "w:spacing",
                {{"w:before", "0"}, {"w:after", "0"}, {"w:line", "20"}, {"w:lineRule", "exact"}});
        m_x.Empty("w:jc", {{"w:val", Justification(p.alignment)}});
        if (tiny)
            TinyRunFormat(shape == ParagraphShape::Hidden);
        else
            WriteRunFormat(m_x, p.mark);
        // A section-ending paragraph carries that section's page setup inside its properties.
        if (p.endsSection)
            SectionProperties(m_x, p.sectionLandscape);
        m_x.Close();
        if (shape == ParagraphShape::Hidden) {
            // An empty paragraph is shown even when its mark is hidden; one of hidden text is not.
            m_x.Open("w:r");
            TinyRunFormat(true);
            Text(" ");
            m_x.Close();
        } else if (shape == ParagraphShape::AsModelled) {
            for (const WordRun& run : p.runs)
                Run(run);
        }
        m_x.Close();
    }

    void Table(const WordTable& t) {
        // spans must hold one list per row with one entry per cell, since Row and Cell index them
        // directly. The table width is the sum of the grid columns, in twentieths of a point
        // (dxa).
        const std::vector<int> grid = t.Grid();
        const std::vector<std::vector<int>> spans = t.GridSpans();
        int width = 0;
        for (int w : grid)
            width += w;
        m_x.Open("w:tbl");
        m_x.Open("w:tblPr");
        // Any non-empty style name writes the TableGrid style; without one, single borders go on
        // every outer side and between all cells.
        const bool styled = !t.style.empty();
        if (styled)
            m_x.Empty("w:tblStyle", {{"w:val", "TableGrid"}});
        m_x.Empty("w:tblW", {{"w:w", std::to_string(width)}, {"w:type", "dxa"}});
        if (!styled) { // the borders a Word 8 table gets without a style
            m_x.Open("w:tblBorders");
            for (const char* side :
                 {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
                m_x.Empty(
                    side,
                    {{"w:val", "single"}, {"w:sz", "4"}, {"w:space", "0"}, {"w:color", "auto"}});
            m_x.Close();
        }
        // Only autoFit 0 fixes the column layout; any other value leaves it automatic.
        if (t.autoFit == 0)
            m_x.Empty("w:tblLayout", {{"w:type", "fixed"}});
        // The table's cell margins are written only when either differs from the default, and then
        // both sides are written.
        if (t.cellMarginLeft != kDefaultCellMarginTwips ||
            t.cellMarginRight != kDefaultCellMarginTwips) {
            m_x.Open("w:tblCellMar");
            m_x.Empty("w:left", {{"w:w", std::to_string(t.cellMarginLeft)}, {"w:type", "dxa"}});
            m_x.Empty("w:right", {{"w:w", std::to_string(t.cellMarginRight)}, {"w:type", "dxa"}});
            m_x.Close();
        }
        unsigned look = 0x0400; // no vertical banding
        // The flags are printed as four hex digits: heading rows alone give 0x0420, written
        // "0420", which fits in hex with its terminator.
        look |= t.applyHeadingRows ? 0x0020 : 0;
        look |= t.applyLastRow ? 0x0040 : 0;
        look |= t.applyFirstColumn ? 0x0080 : 0;
        look |= t.applyLastColumn ? 0x0100 : 0;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", look);
        m_x.Empty("w:tblLook", {{"w:val", hex},
                                {"w:firstRow", t.applyHeadingRows ? "1" : "0"},
                                {"w:lastRow", t.applyLastRow ? "1" : "0"},
                                {"w:firstColumn", t.applyFirstColumn ? "1" : "0"},
                                {"w:lastColumn", t.applyLastColumn ? "1" : "0"},
                                {"w:noHBand", "0"},
                                {"w:noVBand", "1"}});
        m_x.Close();
        m_x.Open("w:tblGrid");
        for (int w : grid)
            m_x.Empty("w:gridCol", {{"w:w", std::to_string(w)}});
        m_x.Close();
        for (std::size_t r = 0; r < t.rows.size(); ++r)
            Row(t.rows[r], spans[r]);
        m_x.Close();
    }

private:
    void Row(const WordRow& row, const std::vector<int>& spans) {
        m_x.Open("w:tr");
        // Row properties are written only for a heading row or a row with a height rule; a rule
        // with a height of 0 or less writes no height.
        if (row.heading || row.heightRule != 0) {
            m_x.Open("w:trPr");
            // Heights go from points to twentieths: 15.5 pt gives 310. Rule 2 is exact; any other
            // non-zero rule means at least.
            if (row.heightRule != 0 && row.height > 0)
                m_x.Empty("w:trHeight", {{"w:val", std::to_string(std::lround(row.height * 20))},
                                         {"w:hRule", row.heightRule == 2 ? "exact" : "atLeast"}});
            if (row.heading)
                m_x.Empty("w:tblHeader");
            m_x.Close();
        }
        for (std::size_t c = 0; c < row.cells.size(); ++c)
            Cell(row.cells[c], spans[c]);
        m_x.Close();
    }

    void Cell(const WordCell& cell, int span) {
        m_x.Open("w:tc");
        m_x.Open("w:tcPr");
        m_x.Empty("w:tcW", {{"w:w", std::to_string(cell.width)}, {"w:type", "dxa"}});
        // A span of 1 or less is the default and is not written.
        if (span > 1)
            m_x.Empty("w:gridSpan", {{"w:val", std::to_string(span)}});
        // vMerge with restart opens a vertical merge; without a value it continues the merge from
        // the cell above.
        if (cell.vmerge == VerticalMerge::Restart)
            m_x.Empty("w:vMerge", {{"w:val", "restart"}});
        else if (cell.vmerge == VerticalMerge::Continue)
            m_x.Empty("w:vMerge");
        // A negative margin means unset, and only the sides that are set get written.
        if (cell.marginLeft >= 0 || cell.marginRight >= 0) {
            m_x.Open("w:tcMar");
            if (cell.marginLeft >= 0)
                m_x.Empty("w:left", {{"w:w", std::to_string(cell.marginLeft)}, {"w:type", "dxa"}});
            if (cell.marginRight >= 0)
                m_x.Empty("w:right",
                          {{"w:w", std::to_string(cell.marginRight)}, {"w:type", "dxa"}});
            m_x.Close();
        }
        // Only 1 and 3 are written, as center and bottom; any other value keeps the default top
        // alignment.
        if (cell.verticalAlignment == 1)
            m_x.Empty("w:vAlign", {{"w:val", "center"}});
        else if (cell.verticalAlignment == 3)
            m_x.Empty("w:vAlign", {{"w:val", "bottom"}});
        m_x.Close();
        for (const WordParagraph& p : cell.paragraphs)
            Paragraph(p);
        if (cell.paragraphs.empty()) // a cell must end with a paragraph
            Paragraph(WordParagraph{});
        m_x.Close();
    }

    // Hidden text, with a size of 2 half-points, keeps the tiny paragraphs from showing or taking
    // room.
    void TinyRunFormat(bool hidden) {
        m_x.Open("w:rPr");
        if (hidden)
            m_x.Empty("w:vanish");
        m_x.Empty("w:sz", {{"w:val", "2"}});
        m_x.Empty("w:szCs", {{"w:val", "2"}});
        m_x.Close();
    }

    void Run(const WordRun& run) {
        m_x.Open("w:r");
        // The run format always comes before the run's content, as the schema requires.
        WriteRunFormat(m_x, run.format);
        switch (run.kind) {
        case WordRun::Kind::PageBreak:
            m_x.Empty("w:br", {{"w:type", "page"}});
            break;
        case WordRun::Kind::Picture:
            Picture(run.picture);
            break;
        case WordRun::Kind::Text:
            Text(run.text);
            break;
        }
        m_x.Close();
    }

    // Line feeds are breaks and tabs are tabs; every piece keeps its blanks.
    void Text(const std::string& text) {
        std::size_t start = 0;
        // The loop runs one past the end so the last piece is flushed. For "a\tb\n" it writes text
        // a, a tab, text b and a break; two separators in a row write no empty text between them.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != '\n' && text[i] != '\t')
                continue;
            if (i > start) {
                m_x.Open("w:t");
                // preserve keeps leading and trailing spaces that XML readers could otherwise
                // drop.
                m_x.Attribute("xml:space", "preserve");
                m_x.Text(std::string_view(text).substr(start, i - start));
                m_x.Close();
            }
            if (i < text.size())
                m_x.Empty(text[i] == '\n' ? "w:br" : "w:tab");
            start = i + 1;
        }
    }

    void Picture(int index) {
        // An index outside the document's picture list writes nothing, leaving the run with only
        // its format.
        if (index < 0 || static_cast<std::size_t>(index) >= m_doc.pictures.size())
            return;
        const WordPicture& picture = m_doc.pictures[static_cast<std::size_t>(index)];
        // Point sizes become EMU, and the same cx and cy go into both the inline extent and the
        // shape transform.
        const std::string cx = std::to_string(std::llround(picture.WidthPt() * kEmuPerPoint));
        const std::string cy = std::to_string(std::llround(picture.HeightPt() * kEmuPerPoint));
        // Pre-incrementing gives each drawing its own docPr id: the first picture gets id 1 and
        // the name Picture 1.
        const std::string id = std::to_string(++m_drawingId);
        const std::string name = "Picture " + id;
        m_x.Open("w:drawing");
        m_x.Open("wp:inline");
        for (const char* d : {"distT", "distB", "distL", "distR"})
            m_x.Attribute(d, "0");
        m_x.Empty("wp:extent", {{"cx", cx}, {"cy", cy}});
        m_x.Empty("wp:effectExtent", {{"l", "0"}, {"t", "0"}, {"r", "0"}, {"b", "0"}});
        m_x.Empty("wp:docPr", {{"id", id}, {"name", name}});
        m_x.Open("wp:cNvGraphicFramePr");
        m_x.Empty("a:graphicFrameLocks",
                  {{"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
                   {"noChangeAspect", "1"}});
        m_x.Close();
        m_x.Open("a:graphic");
        m_x.Attribute("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
        m_x.Open("a:graphicData");
        m_x.Attribute("uri", "http://schemas.openxmlformats.org/drawingml/2006/picture");
        m_x.Open("pic:pic");
        m_x.Attribute("xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture");
        m_x.Open("pic:nvPicPr");
        // substr(6) drops the media/ prefix of the target, leaving image1.wmf for index 0.
        m_x.Empty(
            "pic:cNvPr",
            {{"id", "0"}, {"name", DocxPictureTarget(static_cast<std::size_t>(index)).substr(6)}});
        m_x.Open("pic:cNvPicPr");
        m_x.Empty("a:picLocks", {{"noChangeAspect", "1"}});
        m_x.Close();
        m_x.Close();
        m_x.Open("pic:blipFill");
        // The embed id is the picture's relationship id, so it resolves only where the
        // relationships use DocxPictureRelationship for the same index.
        m_x.Empty("a:blip",
                  {{"r:embed", DocxPictureRelationship(static_cast<std::size_t>(index))}});
        m_x.Open("a:stretch");
        m_x.Empty("a:fillRect");
        m_x.Close();
        m_x.Close();
        m_x.Open("pic:spPr");
        m_x.Open("a:xfrm");
        m_x.Empty("a:off", {{"x", "0"}, {"y", "0"}});
        m_x.Empty("a:ext", {{"cx", cx}, {"cy", cy}});
        m_x.Close();
        m_x.Open("a:prstGeom");
        m_x.Attribute("prst", "rect");
        m_x.Empty("a:avLst");
        m_x.Close();
        m_x.Close();
        m_x.Close(); // pic:pic
        m_x.Close(); // a:graphicData
        m_x.Close(); // a:graphic
        m_x.Close(); // wp:inline
        m_x.Close(); // w:drawing
    }

    const WordDocument& m_doc;
    XmlWriter& m_x;
    int m_drawingId = 0;
};

} // namespace

// Ids count from 1: picture 0 is rIdPicture1.
std::string DocxPictureRelationship(std::size_t picture) {
    return "rIdPicture" + std::to_string(picture + 1);
}

// Picture 0 is media/image1.wmf, numbered like its relationship id.
std::string DocxPictureTarget(std::size_t picture) {
    return "media/image" + std::to_string(picture + 1) + ".wmf";
}

namespace {

void WriteDocumentXml(const WordDocument& document, XmlWriter& x) {
    x.Open("w:document");
    x.Attribute("xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    x.Attribute("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    x.Attribute("xmlns:wp",
                "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
    x.Open("w:body");
    BodyWriter body(document, x);
    // afterTable is true only while the block just written was a table.
    bool afterTable = false;
    for (std::size_t i = 0; i < document.body.size(); ++i) {
        const WordBlock& block = document.body[i];
        if (const auto* p = std::get_if<WordParagraph>(&block)) {
            ParagraphShape shape = ParagraphShape::AsModelled;
            // A page-break-only paragraph becomes an empty paragraph that begins the next page,
            // unless it is the last block. The last block is written hidden if it follows a table,
            // is empty and ends no section.
            if (OnlyPageBreak(*p) && i + 1 < document.body.size())
                shape = ParagraphShape::BeginsPage;
            else if (afterTable && i + 1 == document.body.size() && p->Empty() && !p->endsSection)
                shape = ParagraphShape::Hidden;
            body.Paragraph(*p, shape);
            afterTable = false;
        } else {
            if (afterTable) // two tables in a row would be read as one
                body.Paragraph(WordParagraph{});
            body.Table(std::get<WordTable>(block));
            afterTable = true;
        }
    }
    // The body's final section properties come from the document's own orientation.
    SectionProperties(x, document.landscape);
}

} // namespace

// Builds the whole part in memory and returns it.
std::string DocxDocumentXml(const WordDocument& document) {
    XmlWriter x;
    WriteDocumentXml(document, x);
    return x.Finish();
}

// Streams the same XML to the sink; whatever Finish returns is not used.
void WriteDocxDocumentXml(const WordDocument& document, XmlWriter::Sink sink) {
    XmlWriter x(std::move(sink));
    WriteDocumentXml(document, x);
    x.Finish();
}

} // namespace kpx
