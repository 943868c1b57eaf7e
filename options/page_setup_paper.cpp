// The paper page's handlers.
#include "options/page_setup_paper.h"

#include <algorithm>
#include <utility>

#include "options/paper_table.h"

namespace kpx {

void CPaperPage::OnInitDialog() {
    const PAGE_SETUP& p = Host().GetPageSetup();
    m_width = p.paperWidth / 10;
    m_height = p.paperHeight / 10;
    m_orientation = p.orientation;
    m_entry = FindPaperEntry(m_width, m_height, m_orientation);
    WriteBoxes();
    // A stored size that is no whole number of millimetres is cut down to one.
    Apply();
}

void CPaperPage::WriteBoxes() {
    m_boxes.Write(Window(), kWidthBox, FormatIntField(m_width));
    m_boxes.Write(Window(), kHeightBox, FormatIntField(m_height));
}

void CPaperPage::Apply() {
    PAGE_SETUP& p = Host().GetPageSetup();
    p.orientation = m_orientation;
    p.paperWidth = m_width * 10;
    p.paperHeight = m_height * 10;
    if (Window())
        Window()->RedrawPreview();
}

BoxLeave CPaperPage::OnLeaveBox(int id, std::string_view text) {
    m_boxes.Typed(id, text);
    Prompt& prompt = Host().GetPrompt();
    const std::optional<int> width = CheckedIntBox(prompt, m_boxes.Text(kWidthBox), kMinMm, kMaxMm);
    // The box whose text is at fault gets the focus, whichever was left.
    if (!width)
        return BoxLeave::Refused(kWidthBox);
    const std::optional<int> height =
        CheckedIntBox(prompt, m_boxes.Text(kHeightBox), kMinMm, kMaxMm);
    if (!height)
        return BoxLeave::Refused(kHeightBox);
    // The paper must be wider and taller than its margins.
    const PAGE_SETUP& p = Host().GetPageSetup();
    const int across = p.marginLeft / 10 + p.marginRight / 10;
    const int down = p.marginTop / 10 + p.marginBottom / 10;
    if (*width <= across) {
        prompt.MessageBox(IntRangeMessage(std::max(kMinMm, across + 1), kMaxMm), {},
                          MB_OK | MB_ICONEXCLAMATION);
        return BoxLeave::Refused(kWidthBox);
    }
    if (*height <= down) {
        prompt.MessageBox(IntRangeMessage(std::max(kMinMm, down + 1), kMaxMm), {},
                          MB_OK | MB_ICONEXCLAMATION);
        return BoxLeave::Refused(kHeightBox);
    }
    m_width = *width;
    m_height = *height;
    // Even a size that equals a listed paper counts as typed in.
    m_entry = kCustomPaperEntry;
    Apply();
    return BoxLeave::Accepted();
}

void CPaperPage::OnSizeChosen(int entry) {
    m_entry = entry;
    PaperMm size{};
    if (!PaperEntrySize(entry, m_orientation, size))
        return;
    m_width = size.width;
    m_height = size.height;
    WriteBoxes();
    Apply();
}

void CPaperPage::OnOrientation(int index) {
    if (index == m_orientation)
        return;
    // A stored value outside 0 and 1 counts as portrait.
    if ((index == 1) != (m_orientation == 1))
        std::swap(m_width, m_height);
    m_orientation = index;
    WriteBoxes();
    Apply();
}

} // namespace kpx
