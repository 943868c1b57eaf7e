// Fitting printed texts into their cells: measured through the context's own font metric, so
// the paper, the preview and the recording context each fit by what they draw.
#include "platform/print_cell_text.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace kpx {

namespace {

// A text fits when it keeps this far (a frame line's width) off both sides of its cell, so
// that its ink never meets the lines.
constexpr int kLineClearance = 1;

struct Extent {
    int width = 0;
    int height = 0;
};

// A text DrawText lays out as one line of its plain width: no breaks, no prefix characters,
// no ellipsis, no external leading.
bool OneLineOfPlainWidth(std::string_view text, unsigned format) {
    if ((format & (DT_WORDBREAK | DT_END_ELLIPSIS | DT_EXTERNALLEADING)) != 0 ||
        text.find_first_of("\r\n") != std::string_view::npos) {
        return false;
    }
    return (format & DT_NOPREFIX) != 0 || text.find('&') == std::string_view::npos;
}

Extent Measure(Dc& dc, std::string_view text, const Rect& cell, unsigned format) {
    // The same width and height as the layout's, without laying the text out.
    if (OneLineOfPlainWidth(text, format)) {
        const Size size = dc.GetTextExtent(text);
        return {std::abs(size.cx), std::abs(size.cy)};
    }
    Rect r{std::min(cell.left, cell.right), cell.top, std::max(cell.left, cell.right), cell.top};
    dc.DrawText(text, &r, (format & ~DT_NOCLIP) | DT_CALCRECT);
    return {std::abs(r.right - r.left), std::abs(r.bottom - r.top)};
}

bool Fits(const Extent& e, int width, int height) {
    return e.width <= width && e.height <= height;
}

// Blanks that only pad the text on the side its alignment leaves free.
std::string_view Unpadded(std::string_view text, unsigned format) {
    const bool centred = (format & DT_CENTER) != 0;
    const bool right = !centred && (format & DT_RIGHT) != 0;
    if (centred || !right) {
        while (!text.empty() && text.back() == ' ') {
            text.remove_suffix(1);
        }
    }
    if (centred || right) {
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
    }
    return text;
}

LogFont Resized(const LogFont& font, int size, int from) {
    LogFont f = font;
    f.height = font.height < 0 ? -size : size;
    if (font.width != 0) {
        const int w = std::max(1, std::abs(font.width) * size / from);
        f.width = font.width < 0 ? -w : w;
    }
    return f;
}

// Ideographs and their punctuation break anywhere; runs of anything else (numbers, units,
// Latin words, "Φ800", "12.50 ㎡" up to its blank) are never broken.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x32FF) ||
           (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60);
}

// Marks that close what stands before them and never begin a line.
bool IsClosingMark(char32_t c) {
    return c == 0xFF1A || c == 0xFF0C || c == 0x3002 || c == 0xFF1B || c == 0x3001 || c == 0xFF09 ||
           c == 0xFF01 || c == 0xFF1F || c == ')' || c == ']' || c == 0x3011 || c == 0x300B;
}

// Marks that open what follows them and never end a line.
bool IsOpeningMark(char32_t c) {
    return c == '(' || c == '[' || c == 0xFF08 || c == 0x3010 || c == 0x300A;
}

// One UTF-8 character at text[at], its length in bytes; a stray byte counts alone.
char32_t CharAt(std::string_view text, std::size_t at, std::size_t* length) {
    const auto b = static_cast<unsigned char>(text[at]);
    const std::size_t n = b < 0x80         ? 1
                          : (b >> 5) == 6  ? 2
                          : (b >> 4) == 14 ? 3
                          : (b >> 3) == 30 ? 4
                                           : 1;
    if (at + n > text.size() || n == 1) {
        *length = 1;
        return b;
    }
    char32_t c = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    *length = n;
    return c;
}

char32_t LastChar(std::string_view text) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    std::size_t n = 0;
    return CharAt(text, at, &n);
}

// The pieces a line may break between: blank runs, single ideographs (with the marks that
// close them) and unbroken runs of everything else.
struct Piece {
    std::string_view text;
    bool blank = false;
};

std::vector<Piece> Pieces(std::string_view line) {
    std::vector<Piece> pieces;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t n = 0;
        const char32_t c = CharAt(line, at, &n);
        const std::size_t start = at;
        if (c == ' ') {
            while (at < line.size() && line[at] == ' ') {
                ++at;
            }
            pieces.push_back({line.substr(start, at - start), true});
            continue;
        }
        at += n;
        if (!IsIdeographic(c)) {
            while (at < line.size()) {
                const char32_t next = CharAt(line, at, &n);
                if (next == ' ' || IsIdeographic(next)) {
                    break;
                }
                at += n;
            }
        }
        // With the marks that close it.
        while (at < line.size()) {
            const char32_t next = CharAt(line, at, &n);
            if (!IsClosingMark(next)) {
                break;
            }
            at += n;
        }
        // A closing mark stays with what it closes, an opening one with what it opens.
        const bool afterOpening =
            !pieces.empty() && !pieces.back().blank && IsOpeningMark(LastChar(pieces.back().text));
        if (!pieces.empty() && !pieces.back().blank && (IsClosingMark(c) || afterOpening)) {
            const char* begin = pieces.back().text.data();
            pieces.back().text = std::string_view(begin, line.data() + at - begin);
            continue;
        }
        pieces.push_back({line.substr(start, at - start), false});
    }
    return pieces;
}

// The text broken into lines no wider than width in the font selected, at the blanks and
// between ideographs, the blanks at a break dropped; none when a piece alone is too wide.
std::optional<std::string> Wrapped(Dc& dc, std::string_view text, int width) {
    auto wide = [&](std::string_view t) { return std::abs(dc.GetTextExtent(t).cx) > width; };
    std::string out;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string line;
        std::string blanks; // kept only when something follows them on the same line
        for (const Piece& piece : Pieces(text.substr(begin, end - begin))) {
            if (piece.blank) {
                blanks += piece.text;
                continue;
            }
            const std::string longer = line + blanks + std::string(piece.text);
            blanks.clear();
            if (!wide(longer)) {
                line = longer;
                continue;
            }
            if (wide(piece.text)) {
                return std::nullopt;
            }
            if (!line.empty()) {
                out += line + '\n';
            }
            line = std::string(piece.text);
        }
        out += line;
        if (end == text.size()) {
            return out;
        }
        out += '\n';
        begin = end + 1;
    }
}

// Lines of text are laid out as lines, whatever the format asked for one.
unsigned LinesFormat(unsigned format) {
    return format & ~(DT_NOCLIP | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE | DT_WORDBREAK);
}

} // namespace

int FittedTextSize(Dc& dc, std::string_view text, const Rect& cell, unsigned format) {
    const CellTextFit fit = FitCellText(dc, text, cell, format);
    return std::abs(fit.font ? fit.font->height : dc.GetCurrentFont().height);
}

CellTextFit FitCellText(Dc& dc, std::string_view text, const Rect& cell, unsigned format,
                        int atMost) {
    const LogFont page = dc.GetCurrentFont();
    const int pageSize = std::abs(page.height);
    if (atMost <= 0 || atMost >= pageSize || pageSize == 0) {
        return FitCellText(dc, text, cell, format);
    }
    // Fitted as if the page's font were the column's size, and drawn in it even where the
    // text alone would take the larger one.
    const LogFont column = Resized(page, atMost, pageSize);
    dc.SelectObject(column);
    CellTextFit fit = FitCellText(dc, text, cell, format);
    dc.SelectObject(page);
    if (!fit.font) {
        fit.font = column;
    }
    return fit;
}

CellTextFit FitCellText(Dc& dc, std::string_view text, const Rect& cell, unsigned format) {
    CellTextFit fit{std::string(text), std::nullopt};
    const int width = std::abs(cell.right - cell.left);
    const int height = std::abs(cell.bottom - cell.top);
    const int room = width - 2 * kLineClearance;
    if (Fits(Measure(dc, text, cell, format), room, height)) {
        return fit;
    }
    const std::string_view unpadded = Unpadded(text, format);
    fit.text = std::string(unpadded);
    if (unpadded.size() != text.size() && Fits(Measure(dc, fit.text, cell, format), room, height)) {
        return fit;
    }

    const LogFont base = dc.GetCurrentFont();
    int size = std::abs(base.height);
    if (size == 0) {
        TextMetric tm;
        dc.GetTextMetrics(&tm);
        size = tm.height;
    }
    if (size < 2) {
        return fit;
    }
    // A shrunk text keeps well clear of the frame lines.
    const int gap = std::max(kLineClearance, size / 10);
    int lo = std::max(1, (size + 2) / 3);
    int hi = size - 1;
    int best = lo;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        dc.SelectObject(Resized(base, mid, size));
        if (Fits(Measure(dc, fit.text, cell, format), width - 2 * gap, height)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    dc.SelectObject(Resized(base, best, size));
    const bool fitsAtTheFloor = Fits(Measure(dc, fit.text, cell, format), width - 2 * gap, height);
    dc.SelectObject(base);
    fit.font = Resized(base, best, size);
    if (fitsAtTheFloor) {
        return fit;
    }

    // Below the floor the text takes further lines, in the largest size in which its lines
    // fit (smaller than the floor only where nothing else shows every character), so that
    // no number is ever cut. Only where not even that fits is it clipped at the floor.
    std::string flat;
    for (const char c : fit.text) {
        if ((c != '\n' && c != '\r') || (format & DT_SINGLELINE) == 0) {
            flat += c == '\r' ? ' ' : c;
        }
    }
    const unsigned lines = LinesFormat(format);
    std::optional<std::string> wrapped;
    lo = 1;
    hi = size;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        dc.SelectObject(Resized(base, mid, size));
        const int room = width - 2 * std::max(kLineClearance, mid / 10);
        std::optional<std::string> candidate = Wrapped(dc, flat, room);
        if (candidate && Fits(Measure(dc, *candidate, cell, lines), room, height)) {
            wrapped = std::move(candidate);
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    dc.SelectObject(base);
    if (wrapped) {
        fit.text = std::move(*wrapped);
        fit.font = Resized(base, best, size);
        fit.lines = true;
    }
    return fit;
}

namespace {

// Lines stand as a block in the middle of the cell's height, whichever way y runs:
// DT_VCENTER centres single lines only, so the block is measured first.
void DrawLinesCentred(Dc& dc, std::string_view text, const Rect& cell, unsigned format) {
    const int height = Measure(dc, text, cell, format).height;
    const int span = std::abs(cell.bottom - cell.top);
    const int down = cell.bottom < cell.top ? -1 : 1;
    Rect place = cell;
    place.top = cell.top + down * std::max(0, (span - height) / 2);
    place.bottom = place.top + down * std::min(height, span);
    dc.DrawText(text, &place, format);
}

void DrawFitted(Dc& dc, const CellTextFit& fit, const Rect& cell, unsigned format) {
    std::optional<LogFont> previous;
    if (fit.font) {
        previous = dc.SelectObject(*fit.font);
    }
    if (fit.lines) {
        DrawLinesCentred(dc, fit.text, cell, LinesFormat(format));
    } else {
        Rect rect = cell;
        dc.DrawText(fit.text, &rect, format);
    }
    if (previous) {
        dc.SelectObject(*previous);
    }
}

} // namespace

void PrintCellText(Dc* dc, std::string_view text, const Rect& cell, unsigned format, int atMost) {
    if (dc == nullptr) {
        return;
    }
    format &= ~DT_NOCLIP;
    DrawFitted(*dc, FitCellText(*dc, text, cell, format, atMost), cell, format);
}

void PrintCellTexts(Dc* dc, const std::vector<PrintedCellText>& texts, unsigned format) {
    if (dc == nullptr) {
        return;
    }
    format &= ~DT_NOCLIP;
    std::map<int, int> sizes;
    for (const PrintedCellText& t : texts) {
        const int size = FittedTextSize(*dc, t.text, t.cell, format);
        const auto [at, added] = sizes.emplace(t.column, size);
        if (!added) {
            at->second = std::min(at->second, size);
        }
    }
    for (const PrintedCellText& t : texts) {
        DrawFitted(*dc, FitCellText(*dc, t.text, t.cell, format, sizes[t.column]), t.cell, format);
    }
}

void PrintCentredLines(Dc* dc, std::string_view text, const Rect& cell, unsigned format) {
    if (dc == nullptr) {
        return;
    }
    format &= ~(DT_NOCLIP | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE);
    const CellTextFit fit = FitCellText(*dc, text, cell, format);
    std::optional<LogFont> previous;
    if (fit.font) {
        previous = dc->SelectObject(*fit.font);
    }
    DrawLinesCentred(*dc, fit.text, cell, fit.lines ? LinesFormat(format) : format);
    if (previous) {
        dc->SelectObject(*previous);
    }
}

} // namespace kpx
