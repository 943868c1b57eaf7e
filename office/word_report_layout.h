// How wide the report's texts come out in the office program, and the column widths and text
// size that keep every number of a wide table on one line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kpx {

// The widest line of a text ("\n" between lines) at 1 point: Latin letters and figures by
// Times New Roman's advance widths, anything else a full em as in 宋体.
double TextEms(std::string_view utf8);

// A text across `count` columns from column `first` (0-based), `ems` wide (TextEms).
struct ColumnSpan {
    std::size_t first = 0;
    std::size_t count = 1;
    double ems = 0;
};

struct ColumnFit {
    double fontSize = 0;        // points
    std::vector<double> widths; // points, together `total` when the texts fit
    bool fits = false;          // at fontSize every column holds its widest text
};

// Columns whose widest texts are `ems` wide (TextEms), with `padding` points of cell margins
// each, and texts across several of them (`spans`, widening their columns evenly where they
// are wider): the largest text size from `largest` down to `smallest` (half points) at which
// all of them fit into `total` points; the width left over goes to the columns in proportion.
// When none fits, the smallest size with the columns shrunk in proportion.
ColumnFit FitColumns(const std::vector<double>& ems, double total, double padding, double largest,
                     double smallest, const std::vector<ColumnSpan>& spans = {});

// The wide tables (detailed and raw-record): narrow cell margins (points, each side) and the
// smallest text before they take the wider page.
inline constexpr double kWideTableCellPadding = 1.0;
inline constexpr double kWideTableSmallestFontSize = 9.0;

// The height of one line of text at `fontSize` points in either office program, whose CJK
// faces take up to about 1.45 times their size.
double LineHeight(double fontSize);

// The text width of a portrait or a landscape page, in twips and in points.
int PageTextWidthTwips(bool landscape);
double PageTextWidthPt(bool landscape);

// The columns of a wide table across the page, at 10.5 points down to the smallest size.
ColumnFit FitWideTable(const std::vector<double>& ems, const std::vector<ColumnSpan>& spans,
                       bool landscape);

// The largest size, at most `largest` and in half points (not below 1), at which a text `ems`
// wide fits into `width` points.
double FitTextSize(double ems, double width, double largest);

} // namespace kpx
