// Drawing of the owner-drawn option controls.
#include "options/owner_draw.h"

#include <cstdlib>

#include "platform/dc.h"
#include "platform/dc_types.h"
#include "platform/sys_colors.h"

namespace kpx {

namespace {

// Selects a one-pixel solid pen, draws, then selects the previous pen back so the caller's pen is
// unchanged.
void DrawLine(Dc& dc, int x1, int y1, int x2, int y2, COLORREF color) {
    const LogPen old = dc.SelectObject(LogPen{PS_SOLID, 1, color});
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectObject(old);
}

// The same level goes into all three channels; v is expected to be in 0..255.
COLORREF Grey(int v) {
    return RGB(v, v, v);
}

void DrawCaption(Dc& dc, const Rect& rect, std::string_view caption, COLORREF color) {
    // An empty caption draws nothing and leaves the text mode and colour untouched.
    if (caption.empty()) {
        return;
    }
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF old = dc.SetTextColor(color);
    // DrawText takes a pointer to the rectangle, so a copy is passed rather than the caller's
    // rect.
    Rect r = rect;
    dc.DrawText(caption, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(old);
    dc.SetBkMode(mode);
}

// Highlight and text colours of a list item: the inverse of the window text when selected.
COLORREF ListItemBackground(Dc& dc, const DrawItemInfo& item, Rect r) {
    // Fills r with the highlight or window colour and returns the colour to draw the item with.
    const COLORREF back = item.selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
    dc.FillRect(r, SolidBrush(back));
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    // Example: window text RGB(0,0,0) on a selected item gives RGB(255,255,255).
    return item.selected ? RGB(255 - GetRValue(text), 255 - GetGValue(text), 255 - GetBValue(text))
                         : text;
}

} // namespace

void DrawFocusRect(Dc& dc, const Rect& rect) {
    // A dotted black pen with a null brush draws only the outline, leaving the interior as it was.
    const LogPen old = dc.SelectObject(LogPen{PS_DOT, 1, RGB(0, 0, 0)});
    const LogBrush brush = dc.SelectObject(NullBrush());
    dc.Rectangle(rect);
    dc.SelectObject(brush);
    dc.SelectObject(old);
}

void DrawColorButtonFrame(Dc& dc, const Rect& rect, int depth) {
    // The magnitude of depth is the number of rings and its sign chooses raised or sunken; a depth
    // of 0 draws nothing. Example: depth 3 gives light/dark pairs of 255/127, 223/85 and 213/63
    // for rings 0, 1 and 2.
    const int rings = std::abs(depth);
    const bool sunken = depth < 0;
    for (int i = 0; i < rings; ++i) {
        COLORREF light = rings == 1 ? Grey(255) : Grey(192 + 63 / (i + 1));
        COLORREF dark = rings == 1 ? Grey(128) : Grey(255 / (i + 2));
        COLORREF topLeft = sunken ? dark : light;
        COLORREF bottomRight = sunken ? light : dark;
        // In a sunken frame of more than one ring, the innermost ring's bottom and right edges use
        // RGB(1,1,1).
        if (sunken && rings > 1 && i == rings - 1) {
            bottomRight = RGB(1, 1, 1);
        }
        // Ring i is inset by i on every side; right and bottom are reduced by one because the
        // rect's right and bottom lie outside it.
        const int l = rect.left + i;
        const int t = rect.top + i;
        const int r = rect.right - 1 - i;
        const int b = rect.bottom - 1 - i;
        DrawLine(dc, l, t, r, t, topLeft);
        DrawLine(dc, l, t, l, b, topLeft);
        // The bottom line runs one pixel past r so that it reaches the column of the right edge.
        DrawLine(dc, l, b, r + 1, b, bottomRight);
        DrawLine(dc, r, t, r, b, bottomRight);
    }
}

void DrawColorButton(Dc& dc, const DrawItemInfo& item, const ColorButtonLook& look,
                     std::string_view caption) {
    Rect swatch = item.rect;
    // Example: an item rect of (0,0,60,24) gives a swatch of (6,4,54,20).
    swatch.DeflateRect(6, 4);
    dc.FillRect(swatch, SolidBrush(look.swatch));
    DrawColorButtonFrame(dc, item.rect, 1);
    DrawCaption(dc, item.rect, caption, look.text);
    // A focused button gets a focus rectangle on the swatch. When it is also pressed, the swatch,
    // a sunken frame, the caption and the focus rectangle are all drawn again over the raised
    // look.
    if (item.focus) {
        DrawFocusRect(dc, swatch);
        if (item.pressed) {
            dc.FillRect(swatch, SolidBrush(look.swatch));
            DrawColorButtonFrame(dc, item.rect, -1);
            DrawCaption(dc, item.rect, caption, look.text);
            DrawFocusRect(dc, swatch);
        }
    } else if (item.disabled) {
        DrawCaption(dc, item.rect, caption, look.disabledText);
    }
}

// Returns the index of the first entry equal to style, so duplicates resolve to the lowest index.
// A style not in the table gives -1.
int LineStyleItem(const std::array<int, 5>& itemData, int style) {
    for (int i = 0; i < static_cast<int>(itemData.size()); ++i) {
        if (itemData[i] == style) {
            return i;
        }
    }
    return -1;
}

void DrawLineStyleItem(Dc& dc, const DrawItemInfo& item, int penStyle) {
    Rect r = item.rect;
    r.DeflateRect(1, 0);
    const COLORREF color = ListItemBackground(dc, item, r);
    // An index of -1 gets only the background and, when focused, the focus rectangle.
    if (item.index != -1) {
        const LogPen old = dc.SelectObject(LogPen{penStyle, 1, color});
        // The line sits at the vertical middle: top 0 and bottom 15 give y 7.
        const int y = (r.top + r.bottom) / 2;
        dc.MoveTo(r.left, y);
        dc.LineTo(r.right, y);
        dc.SelectObject(old);
    }
    if (item.focus) {
        DrawFocusRect(dc, r);
    }
}

void DrawMarkFontItem(Dc& dc, const DrawItemInfo& item, int symbol) {
    Rect r = item.rect;
    r.DeflateRect(1, 0);
    const COLORREF color = ListItemBackground(dc, item, r);
    // A symbol outside 0..kMarkSymbolCount-1 draws no mark, only the background and the focus
    // rectangle.
    if (item.index != -1 && symbol >= 0 && symbol < kMarkSymbolCount) {
        const MarkSymbol& mark = kMarkSymbols[symbol];
        const int mode = dc.SetBkMode(TRANSPARENT);
        const COLORREF oldColor = dc.SetTextColor(color);
        const LogFont oldFont = dc.SelectObject(MakeFont(23, 500, "Times New Roman"));
        Rect text = r;
        dc.DrawText(mark.symbol, &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
        // The width is measured while the large font is still selected. The subscript then starts
        // 2 pixels past the symbol and 11 pixels lower.
        const int width = dc.GetTextExtent(mark.symbol).cx;
        if (!mark.subscript.empty()) {
            dc.SelectObject(MakeFont(14, 500, "Times New Roman"));
            Rect sub = r;
            sub.OffsetRect(width + 2, 11);
            dc.DrawText(mark.subscript, &sub, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
        }
        // Restoring the font selected before the large one also undoes the subscript font
        // selection.
        dc.SelectObject(oldFont);
        dc.SetTextColor(oldColor);
        dc.SetBkMode(mode);
    }
    if (item.focus) {
        DrawFocusRect(dc, r);
    }
}

namespace {

// The face name starts 19 pixels in, past the type mark, which DrawFontTypeMark draws up to x+14.
constexpr int kFontNameX = 19; // right of the type mark

LogFont FontItemFont() {
    LogFont font = MakeFont(12, FW_NORMAL, "宋体");
    // The family set by MakeFont is overwritten with FF_SWISS.
    font.pitchAndFamily = FF_SWISS;
    return font;
}

} // namespace

int FontItemWidth(Dc& dc, std::string_view face) {
    const LogFont oldFont = dc.SelectObject(FontItemFont());
    // The width is the name offset, plus the face's extent in the item font, plus 2. Example: an
    // extent of 50 gives 71.
    const int width = kFontNameX + dc.GetTextExtent(face).cx + 2;
    dc.SelectObject(oldFont);
    return width;
}

void DrawFontItem(Dc& dc, const DrawItemInfo& item, std::string_view face, int markImage,
                  COLORREF background) {
    const LogFont oldFont = dc.SelectObject(FontItemFont());
    // The caller's background is used only for unselected items.
    const COLORREF back = item.selected ? GetSysColor(COLOR_HIGHLIGHT) : background;
    const COLORREF text =
        item.selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    dc.FillRect(item.rect, SolidBrush(back));
    // Any markImage other than 0 or 1 leaves the mark area blank.
    if (markImage == 0 || markImage == 1) {
        DrawFontTypeMark(dc, item.rect.left, item.rect.top, markImage);
    }
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(text);
    // The name is drawn 2 pixels below the item's top.
    dc.TextOut(item.rect.left + kFontNameX, item.rect.top + 2, face);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(mode);
    dc.SelectObject(oldFont);
}

void DrawFontTypeMark(Dc& dc, int x, int y, int image) {
    const LogPen oldPen = dc.SelectObject(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
    // The null brush keeps image 1's Rectangle-free drawing and image 0's first outline unfilled
    // until a solid brush replaces it. The old brush is restored at the end either way.
    const LogBrush oldBrush = dc.SelectObject(NullBrush());
    // Any image other than 0 or 1 only selects and restores the pen and brush.
    if (image == 1) {
        // Two overlapping "T"s, the second in grey, as a scalable face's mark.
        const COLORREF blue = RGB(0, 0, 128);
        const COLORREF grey = RGB(128, 128, 128);
        dc.FillRect({x + 1, y + 2, x + 9, y + 4}, SolidBrush(grey));
        dc.FillRect({x + 4, y + 4, x + 6, y + 11}, SolidBrush(grey));
        dc.FillRect({x + 5, y + 4, x + 14, y + 6}, SolidBrush(blue));
        dc.FillRect({x + 8, y + 6, x + 11, y + 14}, SolidBrush(blue));
        dc.FillRect({x + 7, y + 13, x + 12, y + 14}, SolidBrush(blue));
    } else if (image == 0) {
        // A printer: paper on top, the body, and a slot.
        dc.SelectObject(SolidBrush(RGB(255, 255, 255)));
        dc.Rectangle(x + 4, y + 2, x + 11, y + 7);
        dc.SelectObject(SolidBrush(RGB(192, 192, 192)));
        dc.Rectangle(x + 1, y + 6, x + 14, y + 12);
        dc.FillRect({x + 10, y + 8, x + 12, y + 10}, SolidBrush(RGB(0, 128, 0)));
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void DrawOrientationPicture(Dc& dc, const Rect& rect, bool landscape) {
    // A sheet with a folded corner and lines of text, upright (183) or on its side (185).
    const int w = landscape ? 36 : 26;
    const int h = landscape ? 26 : 36;
    // The sheet is centred: a rect 40 wide with a portrait sheet gives a left edge 7 pixels in.
    const int left = rect.left + (rect.Width() - w) / 2;
    const int top = rect.top + (rect.Height() - h) / 2;
    const Rect sheet{left, top, left + w, top + h};
    // A grey shadow offset by 2 pixels down and right is painted first, so the sheet drawn next
    // covers all of it but its lower-right edge.
    dc.FillRect({sheet.left + 2, sheet.top + 2, sheet.right + 2, sheet.bottom + 2},
                SolidBrush(RGB(128, 128, 128)));
    const LogPen oldPen = dc.SelectObject(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
    const LogBrush oldBrush = dc.SelectObject(SolidBrush(RGB(255, 255, 255)));
    // The outline cuts the top-right corner diagonally, from right-7 on the top edge to top+6 on
    // the right edge.
    const Point outline[] = {{sheet.left, sheet.top},          {sheet.right - 7, sheet.top},
                             {sheet.right - 1, sheet.top + 6}, {sheet.right - 1, sheet.bottom - 1},
                             {sheet.left, sheet.bottom - 1},   {sheet.left, sheet.top}};
    dc.Polygon(outline, 6);
    // These two lines draw the folded flap inside the cut corner.
    dc.MoveTo(sheet.right - 7, sheet.top);
    dc.LineTo(sheet.right - 7, sheet.top + 6);
    dc.LineTo(sheet.right, sheet.top + 6);
    dc.SelectObject(LogPen{PS_SOLID, 1, RGB(0, 0, 160)});
    // Text lines are 4 pixels apart, starting at top+10 and continuing while y stays below
    // bottom-4. A portrait sheet (h 36) gets six lines and a landscape sheet (h 26) gets three.
    for (int y = sheet.top + 10; y < sheet.bottom - 4; y += 4) {
        dc.MoveTo(sheet.left + 4, y);
        dc.LineTo(sheet.right - 4, y);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

} // namespace kpx
