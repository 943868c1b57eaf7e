// Dialog units of the options dialog and its pages: the template's font, 9-point "宋体".
#pragma once

#include "platform/gdi_types.h"

namespace kpx {

// 9-point "宋体" at 96 dpi: a 12-pixel cell whose Latin letters are 6 pixels wide, so one
// horizontal unit is 6 / 4 and one vertical unit 12 / 8 pixels. The dialog and every page
// use this one mapping, so that the pages' controls and the thumbnail line up with the
// dialog's page area (1072) and preview area (1073).
inline constexpr int kDluBaseX = 6;
inline constexpr int kDluBaseY = 12;

constexpr int DluX(int units) {
    return MulDiv(units, kDluBaseX, 4);
}
constexpr int DluY(int units) {
    return MulDiv(units, kDluBaseY, 8);
}
// A template rectangle (x, y, width, height in dialog units) in pixels.
constexpr Rect DluRect(int x, int y, int width, int height) {
    return {DluX(x), DluY(y), DluX(x + width), DluY(y + height)};
}

// The dialog's template (resource 143): client size and the rectangles its pages rely on.
inline constexpr int kOptionDialogWidthDlu = 399;
inline constexpr int kOptionDialogHeightDlu = 245;
inline constexpr Rect kTreeRect = DluRect(7, 4, 79, 202);             // 1069
inline constexpr Rect kPageAreaRect = DluRect(95, 24, 297, 182);      // 1072
inline constexpr Rect kPreviewAreaRect = DluRect(259, 24, 133, 182);  // 1073
inline constexpr Rect kOkButtonRect = DluRect(89, 221, 41, 14);       // 1
inline constexpr Rect kPreviewButtonRect = DluRect(178, 221, 41, 14); // 1070
inline constexpr Rect kCancelButtonRect = DluRect(268, 221, 41, 14);  // 2

// The preview area in a page's client coordinates (a page covers the page area).
constexpr Rect PreviewAreaInPage() {
    Rect r = kPreviewAreaRect;
    r.OffsetRect(-kPageAreaRect.left, -kPageAreaRect.top);
    return r;
}

} // namespace kpx
