// The report's title block and the raw-record section's parameter block.
#include <cstddef>

#include "exchange/word_office.h"
#include "exchange/word_report_format.h"
#include "exchange/word_report_texts.h"

namespace kpx {

namespace {

constexpr double kTitleSize = 18.0;
constexpr double kTextSize = 10.5;
constexpr int kParameterRows = 10;

} // namespace

// The title is centred, at 18 points and with bold toggled on. The second toggle undoes the first,
// so the text after the title has the bold state it had before. The empty paragraph, typed after
// switching to justified 10.5-point text, separates the title from the block that follows.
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

// Puts the two lines from TitleBlockLines under the title, one paragraph each. Centring is set
// last, so it applies to whatever the caller writes next rather than to these lines.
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
    // Starts as ten one-cell rows; the splits below give each row its own cell count. Rows 7, 9
    // and 10 stay a single cell.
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
    // Row r of cells goes into table row r + 1, cell k + 1, so each inner vector is expected to
    // fit the cell count its row was split into.
    const std::vector<std::vector<std::string>> cells = ParameterBlockCells(m_doc);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t k = 0; k < cells[r].size(); ++k) {
            t.Cell(static_cast<int>(r) + 1, static_cast<int>(k) + 1)
                .Range()
                .InsertAfter(cells[r][k]);
        }
    }
    // Leaves from the last row, so the paragraph typed next comes after the table.
    LeaveTable(t, kParameterRows, 1);
    m_pSelection->TypeParagraph();
    m_pSelection->ParagraphFormat().SetAlignment(word::kAlignCenter);
}

} // namespace kpx
