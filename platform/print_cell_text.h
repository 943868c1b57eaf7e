// Texts of the printed tables, kept inside their cells: the columns of a page are as wide as
// the paper allows, not as wide as the texts, so a text that does not fit is fitted here
// rather than left to overprint the frame lines and its neighbours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"

namespace kpx {

// How a text goes into its cell: the text (blanks that only pad it may be dropped, breaks
// put in) and the font to draw it in, none for the font selected.
struct CellTextFit {
    std::string text;
    std::optional<LogFont> font;
    bool lines = false; // broken into lines, drawn as a block in the middle of the cell
};

// A text that fits the cell (its width less a frame line's width on either side, and its
// height, by the format's layout) keeps its text and font. One that does not loses first the
// blanks on its free side (both sides when centred, the right side when left-aligned, the left
// when right-aligned), then takes the largest smaller font of the same face in which it fits
// with a small gap to the frame lines, down to a third of the size. Below that it takes further
// lines, broken at blanks and between ideographs but never inside a number or word, in the
// largest size in which they fit the cell; only a text that fits in no size at all keeps the
// third and is clipped. DT_NOCLIP is ignored.
CellTextFit FitCellText(Dc& dc, std::string_view text, const Rect& cell, unsigned format);

// The same fit with the selected font taken no larger than atMost (0: as selected): a text
// that fits is drawn in that size all the same, so that a column's texts share it.
CellTextFit FitCellText(Dc& dc, std::string_view text, const Rect& cell, unsigned format,
                        int atMost);

// The font height the fit gives a text.
int FittedTextSize(Dc& dc, std::string_view text, const Rect& cell, unsigned format);

// DrawText of a fitted text, clipped to the cell (whatever the format says), in at most the
// given size.
void PrintCellText(Dc* dc, std::string_view text, const Rect& cell, unsigned format,
                   int atMost = 0);

// A text of a printed column.
struct PrintedCellText {
    int column = 0;
    std::string text;
    Rect cell;
};

// The texts in their order, each column's in one size: the smallest any of its texts needs,
// so a column never mixes sizes because one cell holds a longer number.
void PrintCellTexts(Dc* dc, const std::vector<PrintedCellText>& texts, unsigned format);

// Lines (broken at "\n" and, with DT_WORDBREAK, at the cell's width) fitted as above and
// placed in the middle of the cell's height, whichever way y runs: DT_VCENTER centres
// single lines only, so the block is measured first.
void PrintCentredLines(Dc* dc, std::string_view text, const Rect& cell, unsigned format);

} // namespace kpx
