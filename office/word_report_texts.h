// The report's texts made from the document: the project lines of the title block and the
// curve header, the parameter block's cells, the summary's closing row and the curve
// header's load and settlement rows. Call them inside a CNumericScope.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kpx {

class CTarnDoc;

// The title block's two lines under the title.
std::array<std::string, 2> TitleBlockLines(const CTarnDoc& doc);

// The curve header's two rows of cells: site and pile; date, area or length, ratio or
// diameter (with a blank after each colon).
std::array<std::vector<std::string>, 2> CurveHeaderProjectCells(const CTarnDoc& doc);

// The parameter block's ten rows, cell by cell.
std::vector<std::vector<std::string>> ParameterBlockCells(const CTarnDoc& doc);

// The summary's closing row: maximum settlement, rebound and rebound ratio, padded into one
// text.
std::string SummaryClosingText(const CTarnDoc& doc);

} // namespace kpx
