// The table pane prints the report: the page count of its nine sections, the start of a run,
// and each page's body, number, header and footer on the device the platform gives.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/prompt.h"
#include "record/globals.h"
#include "record/settings_records.h"
#include "record/tarn_doc.h"
#include "tables/change_table.h"
#include "tables/gather_table.h"
#include "tables/left_view.h"
#include "tables/load_table.h"
#include "tables/mz_table.h"
#include "tables/source_table.h"
#include "tables/unload_table.h"

namespace kpx {

CMyGrid* CLeftView::SectionTable(int section) const {
    const PRINT_OPTIONS& o = m_context.doc.GetPrintOptions();
    // A table comes back only for sections 0-5 that are switched on in the print options. Section
    // 5 also needs the extended display. Curve sections always give null.
    if (section < 0 || section >= kFirstCurveSection ||
        o.print[static_cast<std::size_t>(section)] == 0) {
        return nullptr;
    }
    switch (section) {
    case 0:
        return m_pGatherTable.get();
    case 1:
        return m_pLoadTable.get();
    case 2:
        return m_pUnloadTable.get();
    case 3:
        return m_pMZTable.get();
    case 4:
        return m_pSourceTable.get();
    case 5:
        return g_bExtendedDisplay != 0 ? m_pChangeTable.get() : nullptr;
    default:
        return nullptr;
    }
}

int CLeftView::CountPrintPages() {
    // The counts are rebuilt from scratch on every call. OnPrint and GetSectionCount read them, so
    // this must run before any page prints.
    m_nSectionPages.fill(0);
    for (int s = 0; s < kFirstCurveSection; ++s) {
        if (CMyGrid* table = SectionTable(s)) {
            // A negative page count from a table is held at 0.
            m_nSectionPages[static_cast<std::size_t>(s)] = std::max(0, table->GetPageCount());
        }
    }
    const std::array<int, 3> curves = CurveSectionPages(m_context.doc.GetPrintOptions());
    for (int k = 0; k < 3; ++k) {
        m_nSectionPages[static_cast<std::size_t>(kFirstCurveSection + k)] =
            curves[static_cast<std::size_t>(k)];
    }
    return PagesBefore(m_nSectionPages, kReportSections);
}

int CLeftView::GetSectionCount(int section) const {
    return section >= 0 && section < kReportSections
               ? m_nSectionPages[static_cast<std::size_t>(section)]
               : 0;
}

int CLeftView::GetPaperSizeCode() const {
    return kpx::GetPaperSizeCode(m_context.doc.GetPageSetup());
}

bool CLeftView::OnPreparePrinting(CPrintInfo* info) {
    // Room is checked before pages are counted. Each failure beeps, shows its box and returns
    // false, so the print run does not start.
    if (!PageHasRoom(m_context.doc.GetPageSetup())) {
        // Tables would have no rows and curves and texts would print over each other.
        Prompt& prompt =
            m_context.prompt != nullptr ? *m_context.prompt : m_context.doc.GetPrompt();
        prompt.Beep(0);
        prompt.MessageBox(kMsgNoRoomOnPage, kCaptionPrintError, MB_OK | MB_ICONSTOP);
        return false;
    }
    const int total = CountPrintPages();
    if (total <= 0) {
        Prompt& prompt =
            m_context.prompt != nullptr ? *m_context.prompt : m_context.doc.GetPrompt();
        prompt.Beep(0);
        prompt.MessageBox(kMsgNothingToPrint, kCaptionPrintError, MB_OK | MB_ICONSTOP);
        return false;
    }
    // On success pages 1 to total become the run's range, when an info is given.
    if (info != nullptr) {
        info->SetMinPage(1);
        info->SetMaxPage(total);
    }
    return true;
}

void CLeftView::OnPrint(Dc* dc, CPrintInfo* info) {
    if (dc == nullptr || info == nullptr) {
        return;
    }
    const int page = info->m_nCurPage;
    const int section = SectionOfPage(m_nSectionPages, page);
    if (section < 0) {
        // Clearing the index keeps PrintPageNumber and the bands from drawing for a page past the
        // report.
        m_nPageNumberIndex = -1;
        return; // beyond the report
    }
    const PAGE_SETUP& ps = m_context.doc.GetPageSetup();
    // The index is taken while m_nCurPage still holds the report-wide page.
    m_nPageNumberIndex = PageNumberIndex(ps.pageNumberMode, section, m_nSectionPages, page);

    // The table or curve sees its page within its own section, counted from 1. Example: section 0
    // has 3 pages, so report page 5 is page 2 of section 1. The report-wide page is put back
    // before the number, header and footer.
    info->m_nCurPage = page - PagesBefore(m_nSectionPages, section);
    const int saved = dc->SaveDC();
    // MM_LOMETRIC works in 0.1 mm with y upward, which is why the band arithmetic uses negative y.
    dc->SetMapMode(MM_LOMETRIC);
    dc->SetBkMode(TRANSPARENT);
    const COLORREF textColour = dc->SetTextColor(RGB(0, 0, 0));
    const Point origin = dc->GetWindowOrg();
    // Logical (0, 0) is the paper's corner, wherever the printable area starts.
    const Point offset = PrintableOffset(*dc);
    // y is negated because logical y grows upward while the device offset grows downward.
    dc->OffsetWindowOrg(offset.x, -offset.y);

    if (section < kFirstCurveSection) {
        if (CMyGrid* table = SectionTable(section)) {
            table->PrintPage(dc, info);
        }
    } else if (m_pCurves != nullptr) {
        const int layout = m_context.doc.GetPrintOptions().curveLayout;
        for (const ReportCurve view : CurveViewsOfSection(section, layout)) {
            m_pCurves->PrintCurve(view, layout, dc, info);
        }
    }

    info->m_nCurPage = page;
    PrintPageNumber(dc, info);
    PrintHeader(dc, info);
    PrintFooter(dc, info);
    // The text colour and the window origin are restored explicitly, then the rest of the saved
    // state.
    dc->SetTextColor(textColour);
    dc->SetWindowOrg(origin);
    dc->RestoreDC(saved);
}

void CLeftView::PrintPageNumber(Dc* dc, CPrintInfo* /*info*/) {
    // This reads the index OnPrint set, so it draws only within OnPrint. The shown number is the
    // index plus the setup's first page.
    if (dc == nullptr || m_nPageNumberIndex < 0) {
        return;
    }
    const PAGE_SETUP& ps = m_context.doc.GetPageSetup();
    const std::optional<std::string> text =
        PageNumberText(ps.pageNumberFormat, m_nPageNumberIndex + ps.firstPage, ps.totalPages);
    const std::optional<Rect> band = PageNumberBand(ps, ps.pageNumberPosition);
    if (!text || !band) {
        return;
    }
    const LogFont previous = dc->SelectObject(PageBandFont());
    Rect rect = *band;
    dc->DrawText(*text, &rect, PageNumberAlignment(ps.pageNumberPosition));
    dc->SelectObject(previous);
}

namespace {

// What the page's number covers of the header's (top) or the footer's (bottom) band; none
// when the page has no number there.
std::optional<Rect> NumberInBand(Dc& dc, const PAGE_SETUP& ps, int index, bool top) {
    const int position = ps.pageNumberPosition;
    // Positions 3-5 lie in the header band and 0-2 in the footer band. A number in the other band,
    // or no number at all, gives none, and the text stays centred.
    if (index < 0 || (position >= 3) != top) {
        return std::nullopt;
    }
    const std::optional<std::string> text =
        PageNumberText(ps.pageNumberFormat, index + ps.firstPage, ps.totalPages);
    const std::optional<Rect> band = PageNumberBand(ps, position);
    if (!text || !band) {
        return std::nullopt;
    }
    const LogFont previous = dc.SelectObject(PageBandFont());
    // The number is measured in the band font it is drawn in, so its extent matches what
    // PrintPageNumber draws.
    const int width = dc.GetTextExtent(*text).cx;
    dc.SelectObject(previous);
    return PageNumberExtent(*band, position, width);
}

void DrawBand(Dc& dc, const std::string& text, const Rect& band, int ruleY,
              const std::optional<Rect>& number) {
    const LogFont previous = dc.SelectObject(PageBandFont());
    BandTextPlace place = PlaceBandText(band, dc.GetTextExtent(text).cx, number);
    dc.DrawText(text, &place.rect, place.format);
    dc.SelectObject(previous);
    // The rule is a 1-unit (0.1 mm) solid black line across the band's width at ruleY.
    const LogPen pen = dc.SelectObject(LogPen{PS_SOLID, 1, RGB(0, 0, 0)});
    dc.MoveTo(band.left, ruleY);
    dc.LineTo(band.right, ruleY);
    dc.SelectObject(pen);
}

} // namespace

void CLeftView::PrintHeader(Dc* dc, CPrintInfo* /*info*/) {
    const PAGE_SETUP& ps = m_context.doc.GetPageSetup();
    // With the header off, neither its text nor its rule is drawn. The same holds for the footer
    // below.
    if (dc != nullptr && ps.printHeader != 0) {
        DrawBand(*dc, ps.headerText, HeaderBand(ps), HeaderRuleY(ps),
                 NumberInBand(*dc, ps, m_nPageNumberIndex, true));
    }
}

void CLeftView::PrintFooter(Dc* dc, CPrintInfo* /*info*/) {
    const PAGE_SETUP& ps = m_context.doc.GetPageSetup();
    if (dc != nullptr && ps.printFooter != 0) {
        DrawBand(*dc, ps.footerText, FooterBand(ps), FooterRuleY(ps),
                 NumberInBand(*dc, ps, m_nPageNumberIndex, false));
    }
}

} // namespace kpx
