// The report's title block and the raw-record section's parameter block.
#include <cmath>
#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

#include "office/docx/word_document.h"
#include "office/word_office.h"
#include "office/word_report_format.h"
#include "office/word_report_layout.h"
#include "office/word_report_texts.h"

namespace kpx {

namespace {

constexpr double kTitleSize = 18.0;
constexpr double kTextSize = 10.5;
constexpr int kParameterRows = 10;
constexpr double kParameterSmallestSize = 9.0;
constexpr double kParameterFloorSize = kTextSize / 3;
constexpr double kDefaultPadding = 2 * kDefaultCellMarginTwips / 20.0;
constexpr double kNarrowPadding = 2 * kWideTableCellPadding;

// Blanks at a line's end hang past the cell's edge, so they never break it.
double LineEms(const std::string& text) {
    return TextEms(text.substr(0, text.find_last_not_of(' ') + 1));
}

// One row of the block at a text size: its cells' widths and whether it needs narrow margins.
struct ParameterRow {
    std::vector<double> widths;
    bool narrow = false;
    bool fits = false;
};

// A row's texts `ems` across `total` points, in the cells' widths as split (`split`) when they
// hold them, else in cells as wide as their texts with the rest spread, the margins narrowed
// when even that is too little.
ParameterRow FitParameterRow(const std::vector<double>& ems, const std::vector<double>& split,
                             double total, double size) {
    ParameterRow row;
    bool inSplit = true;
    for (std::size_t k = 0; k < ems.size(); ++k) {
        inSplit = inSplit && ems[k] * size + kDefaultPadding <= split[k];
    }
    if (inSplit) {
        row.widths = split;
        row.fits = true;
        return row;
    }
    row.narrow = std::accumulate(ems.begin(), ems.end(), 0.0) * size +
                     kDefaultPadding * static_cast<double>(ems.size()) >
                 total;
    const ColumnFit fit =
        FitColumns(ems, total, row.narrow ? kNarrowPadding : kDefaultPadding, size, size);
    row.widths = fit.widths;
    row.fits = fit.fits;
    return row;
}

} // namespace

void CWordOffice::WriteTitleParagraphs(std::string_view title) {
    word::Selection& s = *m_pSelection;
    s.Font().SetSize(kTitleSize);
    s.Font().SetBold(word::kToggle);
    s.ParagraphFormat().SetAlignment(word::kAlignCenter);
    s.TypeText(title);
    s.TypeParagraph();
    s.Font().SetBold(word::kToggle);
    s.ParagraphFormat().SetAlignment(word::kAlignJustify);
    s.Font().SetSize(kTextSize);
    s.TypeParagraph();
}

void CWordOffice::WriteTitleBlock(std::string_view title) {
    const CNumericScope c;
    WriteTitleParagraphs(title);
    const std::array<std::string, 2> lines = TitleBlockLines(m_doc);
    word::Selection& s = *m_pSelection;
    s.TypeText(lines[0]);
    s.TypeParagraph();
    s.TypeText(lines[1]);
    s.TypeParagraph();
    s.ParagraphFormat().SetAlignment(word::kAlignCenter);
}

void CWordOffice::WriteParameterBlock(std::string_view title) {
    const CNumericScope c;
    WriteTitleParagraphs(title);
    word::Table& t = AddTable(kParameterRows, 1);
    // Row 1: a wide and a narrow cell; the others in equal parts.
    t.Cell(1, 1).Split(1, 3);
    MergeAcross(t, 1, 1, 2);
    for (const int row : {2, 5}) {
        t.Cell(row, 1).Split(1, 3);
    }
    for (const int row : {3, 4, 6, 8}) {
        t.Cell(row, 1).Split(1, 2);
    }
    const std::vector<std::vector<std::string>> cells = ParameterBlockCells(m_doc);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t k = 0; k < cells[r].size(); ++k) {
            t.Cell(static_cast<int>(r) + 1, static_cast<int>(k) + 1)
                .Range()
                .InsertAfter(cells[r][k]);
        }
    }
    // In the raw-record table's section, on its page.
    FitParameterRows(t, cells, m_rawPrepared.table != nullptr && m_rawPrepared.landscape);
    LeaveTable(t, kParameterRows, 1);
    m_pSelection->TypeParagraph();
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignCenter);
}

void CWordOffice::FitParameterRows(word::Table& table,
                                   const std::vector<std::vector<std::string>>& cells,
                                   bool landscape) {
    const double total = PageTextWidthPt(landscape);
    std::vector<std::vector<double>> ems;
    std::vector<std::vector<double>> splits;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        ems.emplace_back();
        for (const std::string& text : cells[r]) {
            ems.back().push_back(LineEms(text));
        }
        // Row 1 a wide and a narrow cell, the others equal parts.
        const double n = static_cast<double>(cells[r].size());
        splits.push_back(r == 0 && cells[r].size() == 2
                             ? std::vector<double>{total * 2 / 3, total / 3}
                             : std::vector<double>(cells[r].size(), total / n));
    }
    // One size for the block: the largest at which every row is one line. A row too long
    // even at the smallest (sixteen long gauge numbers) takes a smaller size of its own, as
    // the printed block's texts do, down to a third of the text size; below that it wraps.
    auto fitAt = [&](std::size_t r, double size) {
        return FitParameterRow(ems[r], splits[r], total, size);
    };
    std::vector<bool> own(cells.size());
    for (std::size_t r = 0; r < cells.size(); ++r) {
        own[r] = !fitAt(r, kParameterSmallestSize).fits;
    }
    double size = kTextSize;
    for (; size > kParameterSmallestSize; size -= 0.5) {
        bool all = true;
        for (std::size_t r = 0; r < cells.size() && all; ++r) {
            all = own[r] || fitAt(r, size).fits;
        }
        if (all) {
            break;
        }
    }
    std::vector<ParameterRow> rows;
    std::vector<double> sizes;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        double rowSize = own[r] ? kParameterSmallestSize : size;
        ParameterRow row = fitAt(r, rowSize);
        while (!row.fits && rowSize - 0.5 >= kParameterFloorSize) {
            rowSize -= 0.5;
            row = fitAt(r, rowSize);
        }
        rows.push_back(std::move(row));
        sizes.push_back(rowSize);
    }
    const int totalTwips = PageTextWidthTwips(landscape);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        const int count = static_cast<int>(rows[r].widths.size());
        if (rows[r].widths != splits[r]) {
            // Whole twips, the last cell to the block's right edge.
            int used = 0;
            for (int k = 1; k <= count; ++k) {
                const int twips = k < count
                                      ? static_cast<int>(std::floor(
                                            rows[r].widths[static_cast<std::size_t>(k - 1)] * 20))
                                      : totalTwips - used;
                used += twips;
                word::Cell& cell = table.Cell(row, k);
                cell.Select();
                m_pSelection->Cells().SetWidth(twips / 20.0, word::kAdjustNone);
                if (rows[r].narrow) {
                    cell.SetLeftPadding(kWideTableCellPadding);
                    cell.SetRightPadding(kWideTableCellPadding);
                }
            }
        }
        if (sizes[r] != kTextSize) {
            SelectBlock(table, row, 1, count, 1);
            m_pSelection->Font().SetSize(sizes[r]);
        }
    }
}

} // namespace kpx
