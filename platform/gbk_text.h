// Conversion between the GBK bytes of the files and the UTF-8 strings held in memory.
#pragma once

#include <string>
#include <string_view>

namespace kpx {

// Bytes that do not form a character of the source encoding become '?'.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

} // namespace kpx
