// The owner-drawn option controls drawn through Dc: the colour button, the line-style and
// mark-symbol lists and the font list's items, and the images of bitmap 153.
#pragma once

#include <array>
#include <string_view>

#include "platform/gdi_types.h"

namespace kpx {

class Dc;

// One item to draw, as the owner-draw call gives it. index -1 is the selection field of a
// list with nothing selected.
struct DrawItemInfo {
    Rect rect;
    int index = -1;
    bool selected = false;
    bool focus = false;
    bool disabled = false;
    bool pressed = false;
};

// --- CColorButton ---
struct ColorButtonLook {
    COLORREF swatch = 0;
    COLORREF text = 0;         // the system's button text, taken at construction
    COLORREF disabledText = 0; // the system's grey text, taken at construction
};
void DrawColorButton(Dc& dc, const DrawItemInfo& item, const ColorButtonLook& look,
                     std::string_view caption);
// |depth| rings inward; positive raised, negative sunken.
void DrawColorButtonFrame(Dc& dc, const Rect& rect, int depth);
void DrawFocusRect(Dc& dc, const Rect& rect);

// --- CLineStyleCombo: the pen styles 0 solid .. 4 dash-dot-dot as the items' data ---
inline constexpr std::array<int, 5> kLineStyleData = {0, 1, 2, 3, 4};
// The first item whose data equals style, or -1 (the selection then stays as it was).
int LineStyleItem(const std::array<int, 5>& itemData, int style);
void DrawLineStyleItem(Dc& dc, const DrawItemInfo& item, int penStyle);

// --- CMarkFontCombo: seven items, data 0 to 6, 24 pixels high ---
inline constexpr int kMarkSymbolCount = 7;
inline constexpr int kMarkItemHeight = 24;
struct MarkSymbol {
    std::string_view symbol;
    std::string_view subscript;
};
inline constexpr std::array<MarkSymbol, kMarkSymbolCount> kMarkSymbols = {{
    {" 无", ""},
    {" Q", "uk"},
    {" f", "sp, k"},
    {" f", "k"},
    {" R", ""},
    {" U", "k"},
    {" R", "h"},
}};
void DrawMarkFontItem(Dc& dc, const DrawItemInfo& item, int symbol);

// --- CFontCombo's items: the type mark (image 1 TrueType, 0 printer, -1 none), the name ---
inline constexpr int kFontMarkWidth = 15;
// The width an entry takes: the type mark and the face's name.
int FontItemWidth(Dc& dc, std::string_view face);
void DrawFontItem(Dc& dc, const DrawItemInfo& item, std::string_view face, int markImage,
                  COLORREF background);
// The images of bitmap 153 (our own drawing), 15 x 15 at (x, y): 0 a printer, 1 a "T" mark.
void DrawFontTypeMark(Dc& dc, int x, int y, int image);

// --- bitmaps 183 and 185 of the paper page: a sheet upright or on its side ---
void DrawOrientationPicture(Dc& dc, const Rect& rect, bool landscape);

} // namespace kpx
