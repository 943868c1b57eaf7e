// UTF-8 code points, read and written: the in-memory texts' own encoding, beside GBK's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kpx {

// The code point at text[i] and the index after it; malformed bytes count as one U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);
// The code point's bytes at the end of out.
void AppendUtf8(std::string& out, char32_t c);
// Code points in the text.
std::size_t CountCodePoints(std::string_view text);

} // namespace kpx
