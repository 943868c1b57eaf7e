// Fitting printed texts into their cells: measured through the context's own font metric, so
// the paper, the preview and the recording context each fit by what they draw.
#include "platform/print_cell_text.h"

#include <algorithm>
#include <cstdlib>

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

} // namespace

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
    dc.SelectObject(base);
    fit.font = Resized(base, best, size);
    return fit;
}

void PrintCellText(Dc* dc, std::string_view text, const Rect& cell, unsigned format) {
    if (dc == nullptr) {
        return;
    }
    format &= ~DT_NOCLIP;
    const CellTextFit fit = FitCellText(*dc, text, cell, format);
    Rect rect = cell;
    if (!fit.font) {
        dc->DrawText(fit.text, &rect, format);
        return;
    }
    const LogFont previous = dc->SelectObject(*fit.font);
    dc->DrawText(fit.text, &rect, format);
    dc->SelectObject(previous);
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
    const int height = Measure(*dc, fit.text, cell, format).height;
    const int span = std::abs(cell.bottom - cell.top);
    const int down = cell.bottom < cell.top ? -1 : 1;
    Rect place = cell;
    place.top = cell.top + down * std::max(0, (span - height) / 2);
    place.bottom = place.top + down * std::min(height, span);
    dc->DrawText(fit.text, &place, format);
    if (previous) {
        dc->SelectObject(*previous);
    }
}

} // namespace kpx
