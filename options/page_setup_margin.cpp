// The margin page's handlers.
#include "options/page_setup_margin.h"

#include <algorithm>

namespace kpx {

int CMarginPage::FieldOfId(int boxOrSpinId) {
    for (int f = 0; f < kFieldCount; ++f)
        if (kBoxes[f] == boxOrSpinId || kSpins[f] == boxOrSpinId)
            return f;
    return -1;
}

int& CMarginPage::RecordField(PAGE_SETUP& p, int f) {
    switch (f) {
    case kTop:
        return p.marginTop;
    case kBottom:
        return p.marginBottom;
    case kLeft:
        return p.marginLeft;
    case kRight:
        return p.marginRight;
    default:
        return p.rowHeight;
    }
}

void CMarginPage::OnInitDialog() {
    PAGE_SETUP& p = Host().GetPageSetup();
    for (int f = 0; f < kFieldCount; ++f) {
        m_members[f] = RecordField(p, f) / 10;
        m_positions[f] = std::clamp(m_members[f], Min(f), Max(f));
        m_boxes.Write(Window(), kBoxes[f], FormatIntField(m_members[f]));
    }
    ApplyAll();
}

void CMarginPage::ApplyField(int f) {
    RecordField(Host().GetPageSetup(), f) = m_members[f] * 10;
}

void CMarginPage::ApplyAll() {
    for (int f = 0; f < kFieldCount; ++f)
        ApplyField(f);
    if (Window())
        Window()->RedrawPreview();
}

BoxLeave CMarginPage::OnLeaveBox(int id, std::string_view text) {
    m_boxes.Typed(id, text);
    const int left = FieldOfId(id);
    if (left < 0)
        return BoxLeave::Accepted();
    Prompt& prompt = Host().GetPrompt();
    if (left == kRow) {
        const std::optional<int> row = CheckedIntBox(prompt, text, kRowMin, kRowMax);
        if (!row)
            return BoxLeave::Refused(id);
        m_members[kRow] = m_positions[kRow] = *row;
        ApplyAll();
        return BoxLeave::Accepted();
    }
    std::array<int, 4> margins{};
    for (int f = kTop; f <= kRight; ++f) {
        const std::optional<int> v =
            CheckedIntBox(prompt, m_boxes.Text(kBoxes[f]), kMarginMin, kMarginMax);
        if (!v)
            return BoxLeave::Refused(kBoxes[f]);
        margins[f] = *v;
    }
    for (int f = kTop; f <= kRight; ++f)
        m_members[f] = m_positions[f] = margins[f];
    ApplyAll();
    return BoxLeave::Accepted();
}

void CMarginPage::OnSpin(int spinId, int step) {
    const int f = FieldOfId(spinId);
    if (f < 0)
        return;
    // The box's own value, where it holds a number; its last accepted one otherwise.
    const FieldResult<int> typed = ParseIntField(m_boxes.Text(kBoxes[f]));
    const long long base = typed.ok() ? *typed.value : m_members[f];
    m_members[f] = m_positions[f] =
        static_cast<int>(std::clamp<long long>(base + step, Min(f), Max(f)));
    ApplyField(f);
    m_boxes.Write(Window(), kBoxes[f], FormatIntField(m_members[f]));
    if (Window())
        Window()->RedrawPreview();
}

} // namespace kpx
