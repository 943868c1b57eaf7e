// The margin page's handlers.
#include "options/page_setup_margin.h"

#include <algorithm>

namespace kpx {

// Boxes and spins share the field index: id 1088 is kSpins[2], so kLeft, and 1142 is kBoxes[2],
// also kLeft; an id in neither array gives -1.
int CMarginPage::FieldOfId(int boxOrSpinId) {
    for (int f = 0; f < kFieldCount; ++f)
        if (kBoxes[f] == boxOrSpinId || kSpins[f] == boxOrSpinId)
            return f;
    return -1;
}

// Any index other than the four margins, kRow included, maps to rowHeight.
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

// The record holds ten times the millimetre value, so 125 becomes member 12 and ApplyAll stores
// 120. Only the spin position is clamped into the field's range; the member and box keep the
// stored value even when it lies outside it.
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

// Writes every field back, then redraws the preview once.
void CMarginPage::ApplyAll() {
    for (int f = 0; f < kFieldCount; ++f)
        ApplyField(f);
    if (Window())
        Window()->RedrawPreview();
}

// The text is recorded first so the checks below read it. The row box is checked alone. A margin
// box rechecks all four margin texts in order, so a bad text in another margin box refuses with
// that box focused, and only the first failure's message shows.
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
    // Members, spin positions and record change only after all four margins parse and leave room.
    if (const std::optional<int> box = RoomRefusal(left, margins))
        return BoxLeave::Refused(*box);
    for (int f = kTop; f <= kRight; ++f)
        m_members[f] = m_positions[f] = margins[f];
    ApplyAll();
    return BoxLeave::Accepted();
}

// Only the first pair that reaches its paper size is reported, the left box's pair tried first.
// E.g. paper 55 mm wide, left 50, right 50, left box left: most = 55-50-1 = 4 < 8, so blame moves
// to right; 55-50-1 is still 4, so most = 55-8-1 = 46, the message offers 8..46 and focus goes to
// the right box.
std::optional<int> CMarginPage::RoomRefusal(int leftField, const std::array<int, 4>& margins) {
    const PAGE_SETUP& p = Host().GetPageSetup();
    struct Pair {
        int first, second, paper;
    };
    std::array<Pair, 2> pairs = {Pair{kLeft, kRight, p.paperWidth / 10},
                                 Pair{kTop, kBottom, p.paperHeight / 10}};
    // The pair of the box left is told first.
    if (leftField == kTop || leftField == kBottom)
        std::swap(pairs[0], pairs[1]);
    for (const Pair& pair : pairs) {
        if (margins[pair.first] + margins[pair.second] < pair.paper)
            continue;
        // The box left is the one to mend, unless no margin of its own would do; then the
        // other one of the pair.
        int blame = leftField == pair.first ? pair.first : pair.second;
        int other = blame == pair.first ? pair.second : pair.first;
        int most = std::min(kMarginMax, pair.paper - margins[other] - 1);
        if (most < kMarginMin) {
            std::swap(blame, other);
            most = std::min(kMarginMax, pair.paper - std::max(margins[other], kMarginMin) - 1);
            if (most < kMarginMin)
                most = std::min(kMarginMax, pair.paper - kMarginMin - 1);
        }
        Host().GetPrompt().MessageBox(IntRangeMessage(kMarginMin, std::max(most, kMarginMin)), {},
                                      MB_OK | MB_ICONEXCLAMATION);
        return kBoxes[blame];
    }
    return std::nullopt;
}

// Steps from the box's own parsed text rather than the member, so a typed but unaccepted number is
// the base. Adding in long long keeps base+step from overflowing before the clamp. E.g. box "abc",
// member 12, step 1 gives 13. Only this field's record value is written.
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
