// The caption bar and separator of the options dialog.
#include "options/caption_bar.h"

#include <memory>

#include "platform/dc.h"
#include "platform/sys_colors.h"

namespace kpx {

// As wide as the page area, from the tree's top to 5 units above the page area.
Rect CaptionBarRect(const Rect& tree, const Rect& pageArea) {
    return {pageArea.left, tree.top, pageArea.right, pageArea.top - 5};
}

// Neighbouring strips share their edges, so together they cover the width without gaps.
Rect CaptionStripRect(int j, int width, int height) {
    return {MulDiv(j, width, kCaptionStrips), 0, MulDiv(j + 1, width, kCaptionStrips), height};
}

// Blends each colour channel linearly from shadow at j = 0 towards face. A red of 128 towards 240,
// at j half of kCaptionStrips, gives 184. The last strip is j = kCaptionStrips − 1, so it stops
// short of face.
COLORREF CaptionStripColor(int j, COLORREF shadow, COLORREF face) {
    auto mix = [j](int s, int f) { return s + (f - s) * j / kCaptionStrips; };
    return RGB(mix(GetRValue(shadow), GetRValue(face)), mix(GetGValue(shadow), GetGValue(face)),
               mix(GetBValue(shadow), GetBValue(face)));
}

// One and a half times the dialog font's height and width, in bold.
LogFont CaptionFont(const LogFont& dialogFont) {
    LogFont font = dialogFont;
    font.height = dialogFont.height * 3 / 2;
    font.width = dialogFont.width * 3 / 2;
    font.weight = FW_BOLD;
    return font;
}

namespace {

void DrawBarContent(Dc& dc, int width, int height, std::string_view text,
                    const LogFont& dialogFont) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int j = 0; j < kCaptionStrips; ++j) {
        dc.FillRect(CaptionStripRect(j, width, height),
                    SolidBrush(CaptionStripColor(j, shadow, face)));
    }
    if (text.empty()) {
        return;
    }
    // Font, text colour and background mode are put back afterwards, in reverse order, leaving the
    // dc as it was found.
    const LogFont oldFont = dc.SelectObject(CaptionFont(dialogFont));
    const COLORREF oldColor = dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    Rect textRect{10, 4, width, height};
    dc.DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectObject(oldFont);
}

} // namespace

// An empty bar draws nothing. The bar is drawn into a memory dc and copied in one blit.
void DrawCaptionBar(Dc& dc, const Rect& bar, std::string_view text, const LogFont& dialogFont) {
    const int width = bar.Width();
    const int height = bar.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    if (std::unique_ptr<Dc> memory = dc.CreateCompatibleDc(width, height)) {
        DrawBarContent(*memory, width, height, text, dialogFont);
        dc.BitBlt(bar.left, bar.top, width, height, *memory, 0, 0);
        return;
    }
    // When no memory dc can be made, the bar is drawn in place, with the origin moved to the bar
    // and clipping to it; RestoreDC undoes both.
    const int saved = dc.SaveDC();
    dc.OffsetViewportOrg(bar.left, bar.top);
    dc.IntersectClipRect(0, 0, width, height);
    DrawBarContent(dc, width, height, text, dialogFont);
    dc.RestoreDC(saved);
}

void DrawDialogSeparator(Dc& dc, const Rect& tree, const Rect& pageArea) {
    // An etched line two units high, 5 below the tree, shadow on its top and left and highlight on
    // its bottom and right.
    const int y = tree.bottom + 5;
    dc.Draw3dRect({tree.left, y, pageArea.right, y + 2}, GetSysColor(COLOR_BTNSHADOW),
                  GetSysColor(COLOR_BTNHIGHLIGHT));
}

} // namespace kpx
