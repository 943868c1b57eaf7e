// A WordDocument as an Office Open XML package (.docx): the parts, the zip, the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "office/docx/word_document.h"

namespace kpx {

struct DocxPart {
    std::string name; // in the package, without a leading slash
    std::string bytes;
    bool xml = true;
};

// Every part, [Content_Types].xml first.
std::vector<DocxPart> DocxParts(const WordDocument& document);
bool BuildDocx(const WordDocument& document, std::vector<std::uint8_t>& package,
               std::string& error);
// Built whole, then written beside path and renamed over it: a failure leaves the old file.
bool SaveDocx(const WordDocument& document, const std::string& path, std::string& error);

} // namespace kpx
