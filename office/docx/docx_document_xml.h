// word/document.xml of a WordDocument: the body, its tables and pictures, the A4 section.
#pragma once

#include <string>

#include "office/docx/word_document.h"
#include "office/docx/xml_writer.h"

namespace kpx {

// Pictures are related by these ids and stored under these names (relative to word/).
std::string DocxPictureRelationship(std::size_t picture);
std::string DocxPictureTarget(std::size_t picture);

std::string DocxDocumentXml(const WordDocument& document);
// The same text handed to sink piece by piece as it is made.
void WriteDocxDocumentXml(const WordDocument& document, XmlWriter::Sink sink);

} // namespace kpx
