// Number, padding and date texts shared by the report writers and the spreadsheet export.
#include "office/word_report_format.h"

#include <cmath>
#include <cstdlib>

#include "platform/data_exchange.h"
#include "platform/local_time.h"

namespace kpx {

namespace {

// The C locale is created on the first call and shared by every later call, the scopes and
// LeadingNumber alike.
locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

// uselocale returns the thread's locale as it was, and the destructor puts that back. Nested
// scopes therefore unwind in order.
CNumericScope::CNumericScope() : m_previous(::uselocale(CLocale())) {}

CNumericScope::~CNumericScope() {
    ::uselocale(m_previous);
}

// Counting GBK bytes makes a Chinese character take two columns. For example, "ab" at width 5 gets
// three blanks.
std::string PadToGbkWidth(std::string_view text, std::size_t width) {
    std::string padded(text);
    const std::size_t bytes = GbkByteCount(text);
    if (bytes < width) {
        padded.append(width - bytes, ' ');
    }
    return padded;
}

std::string ReportDate(std::int64_t seconds, bool withTime) {
    const std::optional<LocalDateTime> t = ToLocal(seconds);
    if (!t) {
        return std::string();
    }
    const CNumericScope c;
    if (withTime) {
        return ReportFormat("%04d-%02d-%02d  %02d:%02d", t->year, t->month, t->day, t->hour,
                            t->minute);
    }
    return ReportFormat("%04d-%02d-%02d", t->year, t->month, t->day);
}

// This reads in the C locale whatever scope is active. A text with no number, or one giving inf or
// nan, yields 0. For example, "  12.5mm" gives 12.5.
double LeadingNumber(std::string_view text) {
    const std::string copy(text); // strtod needs the terminating NUL
    char* end = nullptr;
    const double v = ::strtod_l(copy.c_str(), &end, CLocale());
    return end == copy.c_str() || !std::isfinite(v) ? 0.0 : v;
}

} // namespace kpx
