// The page-number page's handlers.
#include "options/page_setup_page_no.h"

#include <algorithm>

namespace kpx {

// Members copy the record as stored; only the spin positions are clamped to 1..200, so a stored
// first page of 0 shows 0 in its box while its spin sits at 1. Apply then writes the record back
// and redraws.
void CPageNoPage::OnInitDialog() {
    const PAGE_SETUP& p = Host().GetPageSetup();
    m_mode = p.pageNumberMode;
    m_format = p.pageNumberFormat;
    m_first = p.firstPage;
    m_position = p.pageNumberPosition;
    m_total = p.totalPages;
    m_firstPos = std::clamp(m_first, kMin, kMax);
    m_totalPos = std::clamp(m_total, kMin, kMax);
    m_boxes.Write(Window(), kFirstBox, FormatIntField(m_first));
    m_boxes.Write(Window(), kTotalBox, FormatIntField(m_total));
    Apply();
}

// All five settings are written, so every caller also pushes the values it did not change.
void CPageNoPage::Apply() {
    PAGE_SETUP& p = Host().GetPageSetup();
    p.pageNumberMode = m_mode;
    p.pageNumberFormat = m_format;
    p.firstPage = m_first;
    p.totalPages = m_total;
    p.pageNumberPosition = m_position;
    if (Window())
        Window()->RedrawPreview();
}

// Non-numeric or out-of-range text leaves the spin where it was.
void CPageNoPage::OnBoxTyped(int id, std::string_view text) {
    m_boxes.Typed(id, text);
    const FieldResult<int> v = ParseIntField(text, kMin, kMax);
    if (!v.ok())
        return;
    if (id == kFirstBox)
        m_firstPos = *v.value;
    else if (id == kTotalBox)
        m_totalPos = *v.value;
}

// Only the two number boxes are checked; an accepted value goes to member, spin position and
// record at once, with no preview redraw.
BoxLeave CPageNoPage::OnLeaveBox(int id, std::string_view text) {
    m_boxes.Typed(id, text);
    if (id != kFirstBox && id != kTotalBox)
        return BoxLeave::Accepted();
    const std::optional<int> v = CheckedIntBox(Host().GetPrompt(), text, kMin, kMax);
    if (!v)
        return BoxLeave::Refused(id);
    PAGE_SETUP& p = Host().GetPageSetup();
    if (id == kFirstBox) {
        m_first = m_firstPos = *v;
        p.firstPage = *v;
    } else {
        m_total = m_totalPos = *v;
        p.totalPages = *v;
    }
    return BoxLeave::Accepted();
}

void CPageNoPage::OnFormatChosen(int index) {
    m_format = index;
    Host().GetPageSetup().pageNumberFormat = index;
    // The thumbnail does not show the format.
}

void CPageNoPage::OnPositionChosen(int index) {
    m_position = index;
    Apply();
}

void CPageNoPage::OnModeChosen(int index) {
    m_mode = index;
    Apply();
}

// The spin position is stepped, not the member, and clamped in long long: position 200 with step 5
// stays 200. The result then goes to member, record and box text alike.
void CPageNoPage::OnSpin(int spinId, int step) {
    const bool first = spinId == kFirstSpin;
    if (!first && spinId != kTotalSpin)
        return;
    int& pos = first ? m_firstPos : m_totalPos;
    pos = static_cast<int>(std::clamp<long long>(static_cast<long long>(pos) + step, kMin, kMax));
    PAGE_SETUP& p = Host().GetPageSetup();
    if (first)
        m_first = p.firstPage = pos;
    else
        m_total = p.totalPages = pos;
    m_boxes.Write(Window(), first ? kFirstBox : kTotalBox, FormatIntField(pos));
}

} // namespace kpx
