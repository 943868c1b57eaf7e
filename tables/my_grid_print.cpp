// Paged printing of the tables: page count, the page layout and the default steps, in 0.1 mm
// with y upward (each band runs from y = 0 at its top to a negative bottom).
#include <algorithm>
#include <cstdio>
#include <string>

#include "grid/grid_print_scale.h"
#include "platform/fixed_field.h"
#include "platform/gbk_text.h"
#include "platform/local_time.h"
#include "platform/print_cell_text.h"
#include "platform/string_format.h"
#include "record/reading_average.h"
#include "record/settings_records.h"
#include "record/tarn_doc.h"
#include "tables/my_grid.h"

namespace kpx {

namespace {

// Cell texts are centred both ways on one line; header-block and footer texts are left-aligned.
constexpr unsigned kCellText = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kLeftText = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

void Text(Dc* dc, std::string_view text, const Rect& rect, unsigned format) {
    PrintCellText(dc, text, rect, format);
}

void Line(Dc* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// The project's fixed 64-byte fields are read by FieldText and converted from GBK to UTF-8 for
// printing.
std::string ProjectText(const char (&field)[64]) {
    return GbkToUtf8(FieldText(field));
}

} // namespace

int CMyGrid::GetPrintChannel(int k) const {
    // An index out of range gives the last channel, the value every unfilled slot holds.
    return k >= 0 && k < kChannelCount ? m_nPrintChannelOrder[k] : kChannelCount - 1;
}

int CMyGrid::GetPrintableWidth() const {
    if (m_pPageSetup == nullptr) {
        return 0;
    }
    // Example: paper 2100 with margins of 250 and 200 leaves 1650 tenths of a millimetre.
    return m_pPageSetup->paperWidth - m_pPageSetup->marginLeft - m_pPageSetup->marginRight;
}

int CMyGrid::PrintedHeadingHeight() const {
    const int h = m_pPageSetup != nullptr ? m_pPageSetup->rowHeight : 0;
    // The screen header height is scaled in the proportion of the printed row height to the first
    // data row's screen height: a header of 40 over a row of 20, printed with rows of 50, comes to
    // about 100.
    return ScaleToPaper(GetFixedRowHeight(), h, GetRowHeight(GetFixedRowCount()));
}

int CMyGrid::GetPrintRowCount() {
    // The rows below the fixed ones, never negative.
    return std::max(0, GetRowCount() - GetFixedRowCount());
}

int CMyGrid::GetPageCount() {
    // The table is filled first so the row count follows the document.
    FillTable();
    CTarnDoc& doc = m_context.doc;
    // The setup and options are taken from the document on each count; the later print steps read
    // them through these pointers.
    m_pPageSetup = &doc.GetPageSetup();
    m_pPrintOptions = &doc.GetPrintOptions();
    // Reset first, so a count that returns 0 leaves PrintPage and PrintRows with nothing to print.
    m_nRowsPerPage = 0;
    m_nRowsAreaHeight = 0;
    if (GetRowCount() <= GetFixedRowCount()) {
        return 0;
    }
    PAGE_SETUP& ps = *m_pPageSetup;
    const int h = ps.rowHeight;
    // A zero row height, first data row or screen width leaves nothing to scale by.
    if (h <= 0 || GetRowHeight(GetFixedRowCount()) <= 0 || GetVirtualWidth() <= 0 ||
        GetPrintableWidth() <= 0) {
        return 0;
    }
    const int heading = PrintedHeadingHeight();
    ps.headingHeight = heading;
    // The rows area is the paper height less three row heights, the headings, title, title spacing
    // and both margins, in long long. Example: paper 2970, rows 50, one heading of 100, spacing
    // 50, title 80 and margins of 200 each leave 2190.
    const long long area = static_cast<long long>(ps.paperHeight) - 3LL * h -
                           static_cast<long long>(heading) * GetFixedRowCount() - ps.titleSpacing -
                           ps.titleHeight - ps.marginBottom - ps.marginTop;
    if (area <= 0) {
        return 0;
    }
    // Clamped to int range before the rows per page and the pages are derived from it.
    m_nRowsAreaHeight = static_cast<int>(std::min<long long>(area, 0x7FFFFFFF));
    m_nRowsPerPage = CountThatFits(m_nRowsAreaHeight, h);
    return PagesFor(GetPrintRowCount(), m_nRowsPerPage);
}

LogFont CMyGrid::PrintPageFont(int rowHeight) {
    LogFont font;
    // Example: a row height of 50 gives a font 35 high; the division rounds down.
    font.height = 7 * rowHeight / 10;
    font.weight = FW_NORMAL;
    font.charSet = DEFAULT_CHARSET;
    font.outPrecision = OUT_CHARACTER_PRECIS;
    font.clipPrecision = CLIP_CHARACTER_PRECIS;
    font.quality = PROOF_QUALITY;
    font.pitchAndFamily = FF_ROMAN;
    font.faceName = std::string(kPrintFontFace);
    return font;
}

void CMyGrid::PrintPage(Dc* dc, CPrintInfo* info) {
    if (dc == nullptr || info == nullptr) {
        return;
    }
    if (m_pPageSetup == nullptr || m_pPrintOptions == nullptr) {
        // Printing without an earlier page count takes the setup now.
        GetPageCount();
    }
    if (m_nRowsPerPage < 1 || info->m_nCurPage < 1) {
        return;
    }
    // Page n starts at data row (n - 1) times the rows per page, counted in long long; page 3 at
    // 40 rows a page starts at row 80. A page past the last row prints nothing.
    const long long first = static_cast<long long>(info->m_nCurPage - 1) * m_nRowsPerPage;
    if (first >= GetPrintRowCount()) {
        return;
    }
    const int h = m_pPageSetup->rowHeight;
    // Default pages have a header block two rows high and put the footer the whole rows area below
    // the column headers.
    PrintPageSteps(dc, info, static_cast<int>(first), 2 * h, m_nRowsAreaHeight);
}

void CMyGrid::PrintPageSteps(Dc* dc, CPrintInfo* info, int first, int headerBlockHeight,
                             int footerOffset) {
    PAGE_SETUP& ps = *m_pPageSetup;
    const LogFont font = PrintPageFont(ps.rowHeight);

    const int saved = dc->SaveDC();
    const Point origin = dc->GetWindowOrg();
    const COLORREF textColour = dc->GetTextColor();
    // The origin moves by the margins; each later offset moves it below the band just printed, so
    // every step draws from y = 0.
    dc->OffsetWindowOrg(-ps.marginLeft, ps.marginTop);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SelectObject(font);
    dc->SelectObject(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});

    // Channel columns are arranged and the print width taken from the grid before any step scales
    // by them.
    ArrangeChannelColumns();
    m_nPrintWidth = GetVirtualWidth();
    PrintTitle(dc, info);
    dc->OffsetWindowOrg(0, ps.titleHeight + ps.titleSpacing);
    if (headerBlockHeight > 0) {
        PrintHeaderBlock(dc, info);
        dc->OffsetWindowOrg(0, headerBlockHeight);
    }
    // The heading height is recomputed for each page and written to the page setup, where
    // PrintColumnHeaders reads it.
    ps.headingHeight = PrintedHeadingHeight();
    PrintColumnHeaders(dc, info);
    dc->OffsetWindowOrg(0, ps.headingHeight);
    PrintRows(dc, info, first);
    // The footer stands at the bottom of the page area however many rows were printed.
    dc->OffsetWindowOrg(0, footerOffset);
    PrintFooter(dc, info);

    // The text colour and window origin are put back explicitly as well as through RestoreDC.
    dc->SetTextColor(textColour);
    dc->SetWindowOrg(origin);
    dc->RestoreDC(saved);
}

void CMyGrid::PrintTitle(Dc* /*dc*/, CPrintInfo* /*info*/) {}

void CMyGrid::PrintTableTitle(Dc* dc, std::string_view suffix) {
    if (dc == nullptr || m_pPageSetup == nullptr || m_pPrintOptions == nullptr) {
        return;
    }
    // The title uses the page font in bold at the title height, with width 0 so the face keeps its
    // own proportions.
    LogFont font = dc->GetCurrentFont();
    font.weight = FW_BOLD;
    font.height = m_pPageSetup->titleHeight;
    font.width = 0;
    const LogFont previous = dc->SelectObject(font);
    // An index outside the list names the first title.
    std::string text(ReportTitle(m_pPrintOptions->titleIndex));
    text += suffix;
    // Centred across the printable width in a band titleHeight deep below y = 0.
    Text(dc, text, Rect{0, 0, GetPrintableWidth(), -m_pPageSetup->titleHeight}, kCellText);
    dc->SelectObject(previous);
}

void CMyGrid::PrintHeaderBlock(Dc* dc, CPrintInfo* /*info*/) {
    if (dc == nullptr || m_pPageSetup == nullptr) {
        return;
    }
    CTarnDoc& doc = m_context.doc;
    const PROJECT_INFO& p = doc.GetProjectInfo();
    const int h = m_pPageSetup->rowHeight;
    // The header block is two lines of three equal columns, each line one row high.
    const int third = GetPrintableWidth() / 3;
    // A text may run on over the columns after it up to the next text of its line.
    auto cell = [&](int line, int column, const std::string& text, int columns = 1) {
        Text(dc, text, Rect{column * third, -line * h, (column + columns) * third, -(line + 1) * h},
             kLeftText);
    };

    // The first line leaves its second column free for the site.
    cell(0, 0, StringPrintf("工程名称： %s", ProjectText(p.siteName).c_str()), 2);
    // A non-zero foundation flag switches the number label and the second line to the plate area
    // and replacement ratio instead of pile length and diameter.
    const bool foundation = p.foundation != 0;
    cell(0, 2,
         StringPrintf(foundation ? "试验点号： %s" : "试验桩号： %s",
                      ProjectText(p.pileNo).c_str()));

    std::string date;
    // A test date that does not convert to local time prints an empty date.
    if (const std::optional<LocalDateTime> t = ToLocal(p.testDate)) {
        date = StringPrintf("%04d-%02d-%02d", t->year, t->month, t->day);
    }
    cell(1, 0, StringPrintf("测试日期： %s", date.c_str()));
    if (foundation) {
        // Values of 0.01 or less count as not entered and print the label alone.
        cell(1, 1,
             p.plateArea > 0.01 ? StringPrintf("压板面积： %4.2f ㎡", p.plateArea) : "压板面积：");
        cell(1, 2,
             p.replacementRatio > 0.01 ? StringPrintf("置换率： %5.3f", p.replacementRatio)
                                       : "置换率：");
    } else {
        cell(1, 1, p.pileLength > 0.01 ? StringPrintf("桩长： %5.1f m", p.pileLength) : "桩长：");
        std::string diameter = "桩径：";
        // A diameter below 1 prints the label alone; shape 1 prints it as side × side, any other
        // shape with the diameter sign.
        if (p.pileDiameter >= 1) {
            diameter = doc.GetPileShape() == 1
                           ? StringPrintf("桩径： %d×%d mm", p.pileDiameter, p.pileDiameter)
                           : StringPrintf("桩径： Φ%d mm", p.pileDiameter);
        }
        cell(1, 2, diameter);
    }
}

std::vector<int> CMyGrid::ScaledColumnRights() const {
    // Widths are summed in long long and clamped to int before scaling. Example: screen widths 60,
    // 80 and 100, a print width of 240 and a printable width of 1200 give rights of 300, 700 and
    // 1200.
    std::vector<int> rights(static_cast<std::size_t>(std::max(0, GetColumnCount())));
    long long sum = 0;
    for (std::size_t c = 0; c < rights.size(); ++c) {
        sum += GetColumnWidth(static_cast<int>(c));
        const int clamped = static_cast<int>(std::min<long long>(sum, 0x7FFFFFFF));
        rights[c] = ScaleToPaper(clamped, GetPrintableWidth(), m_nPrintWidth);
    }
    return rights;
}

void CMyGrid::PrintColumnHeaders(Dc* dc, CPrintInfo* /*info*/) {
    if (dc == nullptr || m_pPageSetup == nullptr) {
        return;
    }
    const int heading = m_pPageSetup->headingHeight;
    const LogBrush brush = dc->SelectObject(NullBrush());
    // The outer frame of the heading band, drawn unfilled through the null brush.
    dc->Rectangle(0, 0, GetPrintableWidth(), -heading);
    dc->SelectObject(brush);
    const std::vector<int> rights = ScaledColumnRights();
    for (std::size_t k = 0; k + 1 < rights.size(); ++k) {
        const int left = k == 0 ? 0 : rights[k - 1] + 1;
        const int right = rights[k];
        Text(dc, GetItemText(0, static_cast<int>(k)), Rect{left, 0, right, -heading}, DT_CENTER);
        Line(dc, right, 0, right, -heading);
    }
}

void CMyGrid::PrintRows(Dc* dc, CPrintInfo* /*info*/, int firstRow) {
    if (dc == nullptr || m_pPageSetup == nullptr || m_nRowsPerPage < 1 || firstRow < 0) {
        return;
    }
    const int h = m_pPageSetup->rowHeight;
    const int dataRows = GetRowCount() - GetFixedRowCount();
    // A page holds at most the rows per page, fewer on the last. Example: 95 data rows at 40 a
    // page from row 80 give 15 rows.
    const int rows = static_cast<int>(
        std::min<long long>(m_nRowsPerPage, std::max<long long>(0, dataRows - 1LL * firstRow)));
    const std::vector<int> rights = ScaledColumnRights();
    if (rows <= 0 || rights.empty()) {
        return;
    }
    // Each column's texts in one size.
    std::vector<PrintedCellText> texts;
    for (int j = 0; j < rows; ++j) {
        const int top = -(j * h);
        const int bottom = -((j + 1) * h);
        const int row = firstRow + j + GetFixedRowCount();
        for (std::size_t k = 0; k < rights.size(); ++k) {
            const int left = k == 0 ? 0 : rights[k - 1] + 1;
            texts.push_back({static_cast<int>(k), GetItemText(row, static_cast<int>(k)),
                             Rect{left, top, rights[k], bottom}});
        }
    }
    // All the page's cells go to PrintCellTexts in one call, after every row is collected.
    PrintCellTexts(dc, texts, kCellText);
    // The frame a line round every cell would draw, in one stroke a row and a column
    // boundary: the first column's left edge always, the rest by the grid-line mode.
    const int mode = GetGridLines();
    if (mode == GVL_BOTH || mode == GVL_HORZ) {
        for (int j = 0; j < rows; ++j) {
            const int bottom = -((j + 1) * h);
            // Each row's bottom line runs from x = 0 to the last column's right edge.
            Line(dc, 0, bottom, rights.back(), bottom);
        }
    }
    const int bottom = -(rows * h);
    Line(dc, 0, 0, 0, bottom);
    if (mode == GVL_BOTH || mode == GVL_VERT) {
        for (const int right : rights) {
            Line(dc, right, 0, right, bottom);
        }
    }
}

void CMyGrid::PrintFooter(Dc* dc, CPrintInfo* info) {
    if (dc == nullptr || info == nullptr || m_pPageSetup == nullptr || m_pPrintOptions == nullptr) {
        return;
    }
    const int mode = m_pPrintOptions->annotation;
    // Annotation mode 1 prints no footer and mode 2 prints it on the first page only; any other
    // value prints it on every page.
    if (mode == 1 || (mode == 2 && info->m_nCurPage != 1)) {
        return;
    }
    const int h = m_pPageSetup->rowHeight;
    const int width = GetPrintableWidth();
    // The checker's label starts three quarters of the way across.
    const int checker = 3 * width / 4;
    Text(dc, "试验：", Rect{0, 0, checker, -h}, kLeftText);
    Text(dc, "校核：", Rect{checker, 0, width, -h}, kLeftText);
}

void CMyGrid::ArrangeChannelColumns() {
    const PROJECT_INFO& p = m_context.doc.GetProjectInfo();
    const ChannelSet averaged = AveragedChannels(p);
    // Reset on every call, so the order depends only on the current project.
    std::fill(std::begin(m_nPrintChannelOrder), std::end(m_nPrintChannelOrder), kChannelCount - 1);
    bool listed[kChannelCount] = {};
    int taken = 0;
    auto take = [&](int c) {
        m_nPrintChannelOrder[taken++] = c;
        listed[c] = true;
    };
    for (int c = 0; c < kChannelCount; ++c) {
        // The averaged channels in use are listed first.
        if (p.channelUse[c] != kChannelUnused && averaged.Has(c)) {
            take(c);
        }
    }
    // At least four channels are printed, more when more averaged channels are in use. Example:
    // averaged channels 1 and 3 in use, with 0 and 2 not averaged, give 0 and 2 as the other two,
    // sorted to 0, 1, 2, 3.
    const int count = std::max(taken, 4);
    // One pass over the channels that are not averaged, then whatever is left, in order: a
    // test with few channels still gets four distinct gauge columns.
    for (int c = 0; c < kChannelCount && taken < count; ++c) {
        if (!listed[c] && !averaged.Has(c)) {
            take(c);
        }
    }
    for (int c = 0; c < kChannelCount && taken < count; ++c) {
        if (!listed[c]) {
            take(c);
        }
    }
    m_nPrintChannelCount = count;
    // Only the first count slots are sorted, so the printed columns follow channel order; the rest
    // keep the last channel.
    std::sort(m_nPrintChannelOrder, m_nPrintChannelOrder + count);
}

} // namespace kpx
