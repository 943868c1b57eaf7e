// The options dialog's caption bar: a shadow-to-face gradient of 128 strips with the selected
// item's name, and the separator above the buttons.
#pragma once

#include <string_view>

#include "platform/dc_types.h"
#include "platform/gdi_types.h"

namespace kpx {

class Dc;

inline constexpr int kCaptionStrips = 128;

// The bar over the page area: its left and right, the tree's top, 5 pixels above the page area.
Rect CaptionBarRect(const Rect& tree, const Rect& pageArea);
// Strip j (0..127) of a bar width wide: [MulDiv(j, width, 128), MulDiv(j + 1, width, 128)).
Rect CaptionStripRect(int j, int width, int height);
// Each of red, green, blue: shadow + (face - shadow) x j / 128.
COLORREF CaptionStripColor(int j, COLORREF shadow, COLORREF face);
// The dialog's font with height and width x 3 / 2 and weight 700.
LogFont CaptionFont(const LogFont& dialogFont);

// Draws the bar off screen and copies it in one block (straight onto dc when it has no
// off-screen surface). An empty text draws the gradient alone.
void DrawCaptionBar(Dc& dc, const Rect& bar, std::string_view text, const LogFont& dialogFont);

// The 2-pixel 3-D separator from the tree's left edge to the page area's right edge, 5 pixels
// below the tree.
void DrawDialogSeparator(Dc& dc, const Rect& tree, const Rect& pageArea);

} // namespace kpx
