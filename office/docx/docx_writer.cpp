/*
 * Assembles an Office Open XML package from a WordDocument. Local helpers generate the fixed parts
 * as XML strings: content types, the package and document relationships, styles and settings. The
 * body comes from the document-XML writer, and each picture becomes its own part. DocxParts
 * returns every part as a plain string. BuildDocx puts the same parts into a ZipPackage and
 * streams the body through a DeflatedEntry. SaveDocx builds the whole package first and only then
 * replaces the file at path. The part names added here must match the Override entries and
 * relationship targets written by the helpers.
 */
#include "office/docx/docx_writer.h"

#include <cstring>

#include "office/docx/docx_document_xml.h"
#include "office/docx/xml_writer.h"
#include "office/docx/zip_package.h"
#include "platform/replace_file.h"

namespace kpx {
namespace {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// A prefix: Relationship appends a short type name such as "styles" or "image" to it.
constexpr const char* kRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// A prefix: ContentTypes appends the specific part kind, such as "document.main+xml".
constexpr const char* kWordType = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Default entries type every part by its extension, and Override entries type the three word parts
// by name. Each PartName must match a name that DocxParts and BuildDocx add, with a leading slash.
std::string ContentTypes() {
    XmlWriter x;
    x.Open("Types");
    x.Attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    x.Empty("Default",
            {{"Extension", "rels"},
             {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
    x.Empty("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
    // A picture part needs no Override of its own, provided its name ends in .wmf.
    x.Empty("Default", {{"Extension", "wmf"}, {"ContentType", "image/x-wmf"}});
    const std::string word = kWordType;
    x.Empty("Override",
            {{"PartName", "/word/document.xml"}, {"ContentType", word + "document.main+xml"}});
    x.Empty("Override", {{"PartName", "/word/styles.xml"}, {"ContentType", word + "styles+xml"}});
    x.Empty("Override",
            {{"PartName", "/word/settings.xml"}, {"ContentType", word + "settings+xml"}});
    return x.Finish();
}

void Relationship(XmlWriter& x, const std::string& id, const std::string& type,
                  const std::string& target) {
    x.Empty("Relationship",
            {{"Id", id}, {"Type", std::string(kRelType) + type}, {"Target", target}});
}

// Package-level relationships name only the main document; the id rId1 here is scoped to
// _rels/.rels and does not clash with rId1 in the document's relationships.
std::string PackageRelationships() {
    XmlWriter x;
    x.Open("Relationships");
    x.Attribute("xmlns", kRelNs);
    Relationship(x, "rId1", "officeDocument", "word/document.xml");
    return x.Finish();
}

std::string DocumentRelationships(const WordDocument& document) {
    XmlWriter x;
    x.Open("Relationships");
    x.Attribute("xmlns", kRelNs);
    // rId1 and rId2 are taken by styles and settings, so DocxPictureRelationship must give ids
    // distinct from both.
    Relationship(x, "rId1", "styles", "styles.xml");
    Relationship(x, "rId2", "settings", "settings.xml");
    // Picture i is named by DocxPictureTarget(i) both here and where DocxParts and BuildDocx add
    // its bytes, so the relationship target and the part always agree.
    for (std::size_t i = 0; i < document.pictures.size(); ++i)
        Relationship(x, DocxPictureRelationship(i), "image", DocxPictureTarget(i));
    return x.Finish();
}

// OOXML counts border w:sz in eighths of a point, so 4 draws a half-point single line.
void Border(XmlWriter& x, const char* side) {
    x.Empty(side, {{"w:val", "single"}, {"w:sz", "4"}, {"w:space", "0"}, {"w:color", "auto"}});
}

// A blank Chinese document's defaults: 10.5 pt (五号), 宋体 for East Asian text, justified.
std::string Styles() {
    XmlWriter x;
    x.Open("w:styles");
    x.Attribute("xmlns:w", kMainNs);
    x.Open("w:docDefaults");
    x.Open("w:rPrDefault");
    x.Open("w:rPr");
    x.Empty("w:rFonts", {{"w:ascii", "Times New Roman"},
                         {"w:eastAsia", "宋体"},
                         {"w:hAnsi", "Times New Roman"},
                         {"w:cs", "Times New Roman"}});
    x.Empty("w:kern", {{"w:val", "2"}});
    // w:sz counts half-points, so 21 gives 10.5 pt; w:szCs sets the same size for complex-script
    // text.
    x.Empty("w:sz", {{"w:val", "21"}});
    x.Empty("w:szCs", {{"w:val", "21"}});
    x.Empty("w:lang", {{"w:val", "en-US"}, {"w:eastAsia", "zh-CN"}, {"w:bidi", "ar-SA"}});
    x.Close();
    x.Close();
    x.Open("w:pPrDefault");
    x.Open("w:pPr");
    // w:line is in 240ths of a line under the auto rule, so 240 is single spacing, with no space
    // after paragraphs.
    x.Empty("w:spacing", {{"w:after", "0"}, {"w:line", "240"}, {"w:lineRule", "auto"}});
    x.Close();
    x.Close();
    x.Close();

    x.Open("w:style");
    x.Attribute("w:type", "paragraph");
    x.Attribute("w:default", "1");
    x.Attribute("w:styleId", "Normal");
    x.Empty("w:name", {{"w:val", "Normal"}});
    x.Empty("w:qFormat");
    x.Open("w:pPr");
    x.Empty("w:widowControl", {{"w:val", "0"}});
    x.Empty("w:jc", {{"w:val", "both"}});
    x.Close();
    x.Close();

    x.Open("w:style");
    x.Attribute("w:type", "character");
    x.Attribute("w:default", "1");
    x.Attribute("w:styleId", "DefaultParagraphFont");
    x.Empty("w:name", {{"w:val", "Default Paragraph Font"}});
    x.Empty("w:uiPriority", {{"w:val", "1"}});
    x.Empty("w:semiHidden");
    x.Close();

    x.Open("w:style");
    x.Attribute("w:type", "table");
    x.Attribute("w:default", "1");
    x.Attribute("w:styleId", "TableNormal");
    x.Empty("w:name", {{"w:val", "Normal Table"}});
    x.Empty("w:semiHidden");
    x.Open("w:tblPr");
    // dxa is twentieths of a point: 108 gives 5.4 pt of left and right padding in every cell of a
    // table that does not override it.
    x.Empty("w:tblInd", {{"w:w", "0"}, {"w:type", "dxa"}});
    x.Open("w:tblCellMar");
    x.Empty("w:top", {{"w:w", "0"}, {"w:type", "dxa"}});
    x.Empty("w:left", {{"w:w", "108"}, {"w:type", "dxa"}});
    x.Empty("w:bottom", {{"w:w", "0"}, {"w:type", "dxa"}});
    x.Empty("w:right", {{"w:w", "108"}, {"w:type", "dxa"}});
    x.Close();
    x.Close();
    x.Close();

    // Word's built-in "Table Grid", which a Chinese Word names "网格型".
    x.Open("w:style");
    x.Attribute("w:type", "table");
    x.Attribute("w:styleId", "TableGrid");
    x.Empty("w:name", {{"w:val", "Table Grid"}});
    // Based on TableNormal, so it inherits the cell margins above and only adds borders.
    x.Empty("w:basedOn", {{"w:val", "TableNormal"}});
    x.Empty("w:uiPriority", {{"w:val", "59"}});
    x.Open("w:tblPr");
    x.Open("w:tblBorders");
    // insideH and insideV draw the lines between rows and between columns, giving a full grid.
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
        Border(x, side);
    x.Close();
    x.Close();
    x.Close();
    return x.Finish();
}

std::string Settings() {
    XmlWriter x;
    x.Open("w:settings");
    x.Attribute("xmlns:w", kMainNs);
    x.Empty("w:zoom", {{"w:percent", "100"}});
    x.Empty("w:defaultTabStop", {{"w:val", "420"}});
    x.Empty("w:characterSpacingControl", {{"w:val", "compressPunctuation"}});
    x.Open("w:compat");
    x.Empty("w:compatSetting", {{"w:name", "compatibilityMode"},
                                {"w:uri", "http://schemas.microsoft.com/office/word"},
                                {"w:val", "15"}});
    x.Close();
    return x.Finish();
}

} // namespace

// Builds every part whole in memory, including the body, and returns them in package order.
// Pictures are marked xml=false and carry the metafile bytes copied unchanged into a string.
std::vector<DocxPart> DocxParts(const WordDocument& document) {
    std::vector<DocxPart> parts;
    parts.push_back({"[Content_Types].xml", ContentTypes()});
    parts.push_back({"_rels/.rels", PackageRelationships()});
    parts.push_back({"word/document.xml", DocxDocumentXml(document)});
    parts.push_back({"word/_rels/document.xml.rels", DocumentRelationships(document)});
    parts.push_back({"word/styles.xml", Styles()});
    parts.push_back({"word/settings.xml", Settings()});
    for (std::size_t i = 0; i < document.pictures.size(); ++i) {
        const auto& wmf = document.pictures[i].wmf;
        parts.push_back(
            {"word/" + DocxPictureTarget(i), std::string(wmf.begin(), wmf.end()), false});
    }
    return parts;
}

bool BuildDocx(const WordDocument& document, std::vector<std::uint8_t>& package,
               std::string& error) {
    // The body, by far the largest part, is deflated as it is made and never held whole.
    DeflatedEntry body;
    // Each piece the writer emits is deflated into body at once. Finish has to succeed before the
    // entry is added; on failure it has filled error and nothing else is built.
    WriteDocxDocumentXml(document, [&body](std::string_view piece) { body.Write(piece); });
    if (!body.Finish(error))
        return false;
    ZipPackage zip;
    // Same parts, names and order as DocxParts; a part added to one must be added to the other.
    zip.Add("[Content_Types].xml", ContentTypes());
    zip.Add("_rels/.rels", PackageRelationships());
    zip.Add("word/document.xml", std::move(body));
    zip.Add("word/_rels/document.xml.rels", DocumentRelationships(document));
    zip.Add("word/styles.xml", Styles());
    zip.Add("word/settings.xml", Settings());
    for (std::size_t i = 0; i < document.pictures.size(); ++i) {
        const auto& wmf = document.pictures[i].wmf;
        zip.Add("word/" + DocxPictureTarget(i), std::string(wmf.begin(), wmf.end()));
    }
    // The zip is assembled into package; on failure Build reports through error.
    return zip.Build(package, error);
}

// The package is built fully before path is touched, so a document that cannot be built leaves the
// file as it was.
bool SaveDocx(const WordDocument& document, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> package;
    if (!BuildDocx(document, package, error))
        return false;
    int code = 0;
    std::string keptCopy;
    // On failure code holds an errno-style value for strerror, and whatever ReplaceFileContents
    // put into keptCopy is appended to the message through KeptCopyNote.
    if (!ReplaceFileContents(path, package, {}, &code, &keptCopy)) {
        error = path + ": " + std::strerror(code) + KeptCopyNote(keptCopy);
        return false;
    }
    return true;
}

} // namespace kpx
