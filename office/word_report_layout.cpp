/*
 * Estimates how wide texts are, in ems, from a fixed table of character advances, and fits font
 * sizes and column widths to a page's text width. TextEms gives a text's widest line. FitTextSize
 * and FitColumns then step a size down in half points until that width fits. FitColumns also
 * scales the chosen widths so they fill the total exactly. FitWideTable runs FitColumns with the
 * wide tables' padding and size bounds, at the portrait or landscape width.
 */
#include "office/word_report_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "office/docx/word_document.h"
#include "platform/utf8_text.h"

namespace kpx {

namespace {

// Times New Roman's advances in 1/1000 em for ' ' to '~'.
constexpr short kLatinWidths[95] = {
    250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278, // ' '..'/'
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, // '0'..'?'
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722, // '@'..'O'
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500, // 'P'..'_'
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500, // '`'..'o'
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,      // 'p'..'~'
};

// The office program's glyphs may be a little wider than these (substituted faces, hinting).
constexpr double kSlack = 1.08;

} // namespace

// Printable ASCII takes its width from the table, and any character from 0x80 up counts as one em.
// Control characters other than a newline add nothing. For example, "10" gives 0.5 + 0.5 = 1.0 em,
// times kSlack = 1.08.
double TextEms(std::string_view utf8) {
    double widest = 0;
    double line = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, i);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if (c >= 0x20 && c < 0x7F) {
            line += kLatinWidths[c - 0x20] / 1000.0;
        } else if (c >= 0x80) {
            line += 1.0;
        }
    }
    return std::max(widest, line) * kSlack;
}

// The start is rounded down to a half point, so 10.7 gives 10.5. The result never drops below 1,
// even when the text still does not fit at that size.
double FitTextSize(double ems, double width, double largest) {
    double size = std::floor(largest * 2) / 2;
    while (size > 1 && ems * size > width) {
        size -= 0.5;
    }
    return std::max(size, 1.0);
}

// For each size from largest down, in half points, every column gets its text at that size plus
// padding. A span whose text is wider than its columns' sum adds the shortfall to those columns in
// equal shares. Spans that are empty or run past the last column are skipped.
ColumnFit FitColumns(const std::vector<double>& ems, double total, double padding, double largest,
                     double smallest, const std::vector<ColumnSpan>& spans) {
    ColumnFit fit;
    auto widthsAt = [&](double size) {
        std::vector<double> widths;
        for (const double e : ems) {
            widths.push_back(e * size + padding);
        }
        for (const ColumnSpan& span : spans) {
            if (span.count == 0 || span.first + span.count > widths.size()) {
                continue;
            }
            const auto from = widths.begin() + static_cast<std::ptrdiff_t>(span.first);
            const auto to = from + static_cast<std::ptrdiff_t>(span.count);
            const double missing = span.ems * size + padding - std::accumulate(from, to, 0.0);
            if (missing > 0) {
                std::for_each(from, to,
                              [&](double& w) { w += missing / static_cast<double>(span.count); });
            }
        }
        return widths;
    };
    // Scales the widths both up and down to fill total exactly. For example, 100 and 50 across 300
    // become 200 and 100. An all-zero sum is left unscaled.
    auto spread = [total](std::vector<double> widths) {
        const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
        if (sum > 0) {
            for (double& w : widths) {
                w *= total / sum;
            }
        }
        return widths;
    };
    // The 1e-9 lets smallest itself be tried despite the rounding of repeated subtraction.
    for (double size = largest; size >= smallest - 1e-9; size -= 0.5) {
        const std::vector<double> widths = widthsAt(size);
        if (std::accumulate(widths.begin(), widths.end(), 0.0) <= total) {
            fit.fontSize = size;
            fit.widths = spread(widths);
            fit.fits = true;
            return fit;
        }
    }
    // Nothing fits, so the widths at the smallest size are squeezed into total and fits stays
    // false.
    fit.fontSize = smallest;
    fit.widths = spread(widthsAt(smallest));
    return fit;
}

double LineHeight(double fontSize) {
    return 1.5 * fontSize;
}

int PageTextWidthTwips(bool landscape) {
    return landscape ? kLandscapeTextWidthTwips : kTextWidthTwips;
}

double PageTextWidthPt(bool landscape) {
    return PageTextWidthTwips(landscape) / 20.0;
}

ColumnFit FitWideTable(const std::vector<double>& ems, const std::vector<ColumnSpan>& spans,
                       bool landscape) {
    return FitColumns(ems, PageTextWidthPt(landscape), 2 * kWideTableCellPadding, kDefaultFontSize,
                      kWideTableSmallestFontSize, spans);
}

} // namespace kpx
