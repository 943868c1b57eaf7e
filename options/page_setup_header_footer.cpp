// The header and footer page's handlers.
#include "options/page_setup_header_footer.h"

namespace kpx {

// Copies both print flags into the members and writes both texts through m_boxes, so that
// OnLeaveBox can read either box's text before the user has typed in it.
void CHeaderFooterPage::OnInitDialog() {
    const PAGE_SETUP& p = Host().GetPageSetup();
    m_header = p.printHeader;
    m_footer = p.printFooter;
    m_boxes.Write(Window(), kHeaderBox, p.headerText);
    m_boxes.Write(Window(), kFooterBox, p.footerText);
}

// Whichever box is left, both record texts are taken from m_boxes, so the other box keeps what was
// last typed or written there; nothing is ever refused.
BoxLeave CHeaderFooterPage::OnLeaveBox(int id, std::string_view text) {
    m_boxes.Typed(id, text);
    PAGE_SETUP& p = Host().GetPageSetup();
    p.headerText = m_boxes.Text(kHeaderBox);
    p.footerText = m_boxes.Text(kFooterBox);
    return BoxLeave::Accepted();
}

void CHeaderFooterPage::OnCheck(int id, bool checked) {
    if (id == kHeaderCheck)
        m_header = checked ? 1 : 0;
    else if (id == kFooterCheck)
        m_footer = checked ? 1 : 0;
    else
        return;
    // Only the two known checks get here; both flags are written back, and the preview is redrawn
    // only when the page has a window.
    PAGE_SETUP& p = Host().GetPageSetup();
    p.printFooter = m_footer;
    p.printHeader = m_header;
    if (Window())
        Window()->RedrawPreview();
}

} // namespace kpx
