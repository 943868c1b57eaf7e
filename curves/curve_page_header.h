// The header a printed curve page carries: the margin frame, project rows and the optional
// load and displacement table.
#pragma once

#include <string>
#include <vector>

namespace kpx {

class CTarnDoc;
class Dc;

// The texts of the two project rows, row 1 in two cells and row 2 in three.
struct PageHeaderTexts {
    std::vector<std::string> row1;
    std::vector<std::string> row2;
};
PageHeaderTexts CurvePageHeaderTexts(const CTarnDoc& doc);

// Draws the header in page coordinates (0.1 mm from the paper's corner, y up). Without a
// loading grade the summary table has no columns.
void DrawCurvePageHeader(Dc& dc, const CTarnDoc& doc);

} // namespace kpx
