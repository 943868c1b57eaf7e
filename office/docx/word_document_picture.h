// A picture for the document from a placeable Windows metafile: its bytes and natural size.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "office/docx/word_document.h"

namespace kpx {

// The size is the placeable header's box in its units per inch. False with error for
// anything else (no placeable header, an empty box, no metafile header after it).
bool PictureFromWmf(std::span<const std::uint8_t> bytes, WordPicture& picture, std::string& error);
// The same for a file, read whole; a missing or unreadable file is an error.
bool PictureFromWmfFile(const std::string& path, WordPicture& picture, std::string& error);

} // namespace kpx
