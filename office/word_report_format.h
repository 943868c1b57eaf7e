// Texts of the report and the spreadsheet: numbers in the C locale whatever the desktop's,
// padding counted in GBK bytes, record fields as UTF-8, dates in local time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <locale.h>
#include <string>
#include <string_view>

#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/string_format.h"

namespace kpx {

// While it lives, this thread formats and reads numbers in the C locale (the tables' own
// texts too, when they are refilled meanwhile), so a desktop with a decimal comma changes
// nothing in a report.
class CNumericScope {
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t m_previous;
};

// printf into a string, of any length; call it inside a CNumericScope.
template <typename... Args> std::string ReportFormat(const char* format, Args... args) {
    return StringPrintf(format, args...);
}

// text followed by blanks up to width GBK bytes ("%-Ns" on the GBK string); a longer text is
// left whole.
std::string PadToGbkWidth(std::string_view text, std::size_t width);

// A GBK record field as UTF-8, up to its NUL.
template <std::size_t N> std::string FieldUtf8(const char (&field)[N]) {
    return GbkToUtf8(FieldText(field));
}

// "%Y-%m-%d", or with "  %H:%M" after it; empty for a time the C library cannot show.
std::string ReportDate(std::int64_t seconds, bool withTime = false);

// The number a text starts with (blanks allowed before it); 0 when it starts with none.
double LeadingNumber(std::string_view text);

} // namespace kpx
