// Line breaking, ellipsis and placement of DrawText, in device pixels, for any text measure.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi_types.h"

namespace kpx {

// Advance width of UTF-8 text in device pixels.
using TextWidthFn = std::function<int(std::string_view)>;

struct LaidLine {
    std::string text; // prefix characters removed, ellipsis applied
    int x = 0;        // left edge of the line's box
    int top = 0;
    int width = 0;
};

struct TextBlock {
    std::vector<LaidLine> lines;
    int lineHeight = 0;
    Rect extent;            // union of the line boxes; for DT_CALCRECT the adjusted rectangle
    bool needsClip = false; // some line leaves the rectangle and DT_NOCLIP is not set
};

// format: the DT_ flags. DT_VCENTER and DT_BOTTOM apply to single lines only; with
// DT_WORDBREAK lines break after spaces and around CJK characters, and a word wider than the
// rectangle stays whole; DT_END_ELLIPSIS shortens each line that is too wide. Unless
// DT_NOPREFIX is set, '&' is removed and "&&" becomes '&'. DT_CALCRECT keeps left and top,
// and extent's right and bottom bound the text.
TextBlock LayoutText(std::string_view text, const Rect& rect, unsigned format, int lineHeight,
                     const TextWidthFn& width);

// East Asian wide and full-width characters: CJK ideographs, kana, hangul, full-width forms.
bool IsWideCodePoint(char32_t c);

} // namespace kpx
