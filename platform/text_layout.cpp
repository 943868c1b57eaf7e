// DrawText's layout decisions, kept free of any font engine so that they can be tested.
#include "platform/text_layout.h"

#include <algorithm>

#include "platform/dc_types.h"
#include "platform/utf8_text.h"

namespace kpx {

// Inclusive ranges, checked one after another; a code point that falls between two of them, such
// as U+303F, counts as narrow.
bool IsWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

namespace {

// Three ASCII dots, measured by the same width function as the text they end.
constexpr std::string_view kEllipsis = "...";

// A lone '&' is dropped and the character after it kept; "&&" yields one '&' and consumes both
// bytes; a trailing '&' is dropped. Example: "&File && Edit" becomes "File & Edit".
std::string StripPrefix(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// "\r\n" counts as one break, but "\n\n" or "\r\r" leave an empty paragraph between them. The text
// after the last break is always pushed, so "a\n" gives "a" and "", and an empty text gives one
// empty paragraph.
std::vector<std::string_view> SplitParagraphs(std::string_view text) {
    std::vector<std::string_view> paras;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            paras.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    paras.push_back(text.substr(start));
    return paras;
}

// Only spaces are trimmed; tabs and other blanks stay.
std::string_view TrimTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// Byte offsets where a line may end: after a run of spaces, and before and after every
// wide character.
std::vector<std::size_t> BreakPoints(std::string_view para) {
    std::vector<std::size_t> points;
    char32_t prev = 0;
    for (std::size_t i = 0; i < para.size();) {
        std::size_t at = i;
        char32_t c = DecodeUtf8(para, i);
        // A break goes before c, never at offset 0 and never before a space, so a run of spaces
        // stays with the word before it: "ab  cd" gives the points 4 and 6.
        if (at > 0 && c != U' ' && (prev == U' ' || IsWideCodePoint(c) || IsWideCodePoint(prev))) {
            points.push_back(at);
        }
        prev = c;
    }
    // The paragraph's end is always the last point, so WrapParagraph's scans always find a point
    // past start.
    points.push_back(para.size());
    return points;
}

// Greedy wrap. For "ab cd" (points 3 and 5) with room for two characters, the first line takes
// point 3, "ab cd" does not fit, so the line is "ab" and the next starts at 3 with "cd". An empty
// paragraph adds no line here.
void WrapParagraph(std::string_view para, int avail, const TextWidthFn& width,
                   std::vector<std::string>& lines) {
    const std::vector<std::size_t> points = BreakPoints(para);
    std::size_t start = 0;
    std::size_t p = 0;
    while (start < para.size()) {
        // Skipping leading spaces may move start past several points, so all points at or before
        // it are passed over.
        while (points[p] <= start) {
            ++p;
        }
        // At least one segment per line, then more while the line without its trailing
        // spaces fits.
        std::size_t end = points[p++];
        while (p < points.size() &&
               width(TrimTrailingSpaces(para.substr(start, points[p] - start))) <= avail) {
            end = points[p++];
        }
        // Trailing spaces are trimmed from the stored line, as they were for the width test.
        lines.emplace_back(TrimTrailingSpaces(para.substr(start, end - start)));
        start = end;
        // Spaces after a break never start a line.
        while (start < para.size() && para[start] == ' ') {
            ++start;
        }
    }
}

// Binary search over code-point boundaries, so the cut never splits a UTF-8 sequence. If even
// "..." alone is too wide, lo stays 0 and the result is the ellipsis by itself.
std::string Ellipsize(const std::string& line, int avail, const TextWidthFn& width) {
    std::vector<std::size_t> bounds{0};
    for (std::size_t i = 0; i < line.size();) {
        DecodeUtf8(line, i);
        bounds.push_back(i);
    }
    // The longest prefix that still fits with the ellipsis after it.
    std::size_t lo = 0;
    std::size_t hi = bounds.size() - 1;
    while (lo < hi) {
        // Rounding mid up lets lo = mid always make progress when hi is lo + 1.
        std::size_t mid = (lo + hi + 1) / 2;
        std::string candidate = line.substr(0, bounds[mid]);
        candidate += kEllipsis;
        if (width(candidate) <= avail) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    std::string out = line.substr(0, bounds[lo]);
    out += kEllipsis;
    return out;
}

} // namespace

TextBlock LayoutText(std::string_view text, const Rect& rect, unsigned format, int lineHeight,
                     const TextWidthFn& width) {
    std::string stripped;
    // stripped owns the bytes text then views, so it must live as long as text is used; with no
    // '&' no copy is made.
    if ((format & DT_NOPREFIX) == 0 && text.find('&') != std::string_view::npos) {
        stripped = StripPrefix(text);
        text = stripped;
    }
    const int avail = rect.Width();
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        // In single-line mode line breaks are removed, not honoured: "a\r\nb" becomes "ab".
        if (text.find_first_of("\r\n") == std::string_view::npos) {
            lines.emplace_back(text);
        } else {
            std::string one;
            for (char c : text) {
                if (c != '\r' && c != '\n') {
                    one += c;
                }
            }
            lines.push_back(std::move(one));
        }
    } else {
        for (std::string_view para : SplitParagraphs(text)) {
            if (format & DT_WORDBREAK) {
                WrapParagraph(para, avail, width, lines);
                // WrapParagraph adds nothing for an empty paragraph, so a blank line is added here
                // to keep the gap between paragraphs.
                if (para.empty()) {
                    lines.emplace_back();
                }
            } else {
                lines.emplace_back(para);
            }
        }
    }

    TextBlock block;
    block.lineHeight = lineHeight;
    int top = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            top = rect.top + (rect.Height() - lineHeight) / 2;
        } else if (format & DT_BOTTOM) {
            top = rect.bottom - lineHeight;
        }
    }
    int maxWidth = 0;
    block.lines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LaidLine line;
        line.text = std::move(lines[i]);
        line.width = width(line.text);
        if ((format & DT_END_ELLIPSIS) && line.width > avail) {
            line.text = Ellipsize(line.text, avail, width);
            line.width = width(line.text);
        }
        if (format & DT_CENTER) {
            // Centred within avail; a line wider than the rectangle starts left of it: avail 100
            // and width 120 give rect.left - 10.
            line.x = rect.left + (avail - line.width) / 2;
        } else if (format & DT_RIGHT) {
            line.x = rect.right - line.width;
        } else {
            line.x = rect.left;
        }
        line.top = top + static_cast<int>(i) * lineHeight;
        maxWidth = std::max(maxWidth, line.width);
        block.lines.push_back(std::move(line));
    }

    const int textHeight = static_cast<int>(block.lines.size()) * lineHeight;
    // Only the widest line and the line count matter here; the result keeps left and top and skips
    // the clip test.
    if (format & DT_CALCRECT) {
        block.extent = {rect.left, rect.top, rect.left + maxWidth, rect.top + textHeight};
        return block;
    }
    // lines always has at least one entry: a single line always adds one, and every paragraph (at
    // least one) adds one or more.
    Rect ext{block.lines.front().x, top, block.lines.front().x, top + textHeight};
    for (const LaidLine& line : block.lines) {
        ext.left = std::min(ext.left, line.x);
        ext.right = std::max(ext.right, line.x + line.width);
    }
    block.extent = ext;
    // The vertical bounds count too, so text taller than the rectangle also needs a clip.
    block.needsClip =
        (format & DT_NOCLIP) == 0 && (ext.left < rect.left || ext.right > rect.right ||
                                      ext.top < rect.top || ext.bottom > rect.bottom);
    return block;
}

} // namespace kpx
