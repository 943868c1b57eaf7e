// The in-place editor's rules.
#include "grid/inplace_edit.h"

#include <algorithm>
#include <utility>

#include "grid/grid_codes.h"
#include "platform/utf8_text.h"

namespace kpx {

CInPlaceEdit::FirstKeyPlan CInPlaceEdit::PlanFor(unsigned firstKey) {
    if (firstKey == VK_LBUTTON || firstKey == VK_RETURN) {
        return FirstKeyPlan::CaretAtEnd;
    }
    if (firstKey == VK_BACK) {
        return FirstKeyPlan::BackspaceAtEnd;
    }
    if (firstKey >= VK_SPACE && firstKey <= VK_DOWN) {
        return FirstKeyPlan::SelectAll;
    }
    return FirstKeyPlan::ReplaceWithChar;
}

void EditControl::InsertText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        DefaultChar(DecodeUtf8(text, i));
    }
}

bool CInPlaceEdit::AcceptsChar(unsigned ch) {
    return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == VK_BACK;
}

unsigned CInPlaceEdit::AsciiForm(unsigned ch) {
    if (ch >= 0xFF10 && ch <= 0xFF19) { // full-width digits
        return '0' + (ch - 0xFF10);
    }
    switch (ch) {
    case 0xFF0E: // full-width full stop
        return '.';
    case 0xFF0D: // full-width hyphen-minus
    case 0x2212: // minus sign
        return '-';
    default:
        return ch;
    }
}

int CInPlaceEdit::WidenedRight(const Rect& editor, int textWidth, int clientRight) {
    const int wanted = textWidth + 5;
    if (wanted <= editor.Width()) {
        return editor.right;
    }
    return std::max(editor.right, std::min(editor.left + wanted, clientRight));
}

CInPlaceEdit::CInPlaceEdit(EditControl& control, EditNoticeSink& owner, int row, int col,
                           std::string initialText, unsigned firstKey, unsigned id)
    : m_control(control), m_owner(owner), m_row(row), m_col(col),
      m_initialText(std::move(initialText)), m_firstKey(firstKey), m_id(id),
      m_exitOnArrows(firstKey != VK_LBUTTON) {}

void CInPlaceEdit::Start() {
    m_control.SetWindowText(m_initialText);
    m_control.TakeFocus();
    switch (PlanFor(m_firstKey)) {
    case FirstKeyPlan::CaretAtEnd:
        m_control.SetSel(-1, -1);
        m_control.ScrollCaret();
        break;
    case FirstKeyPlan::BackspaceAtEnd:
        m_control.SetSel(-1, -1);
        m_control.ScrollCaret();
        OnChar(VK_BACK);
        break;
    case FirstKeyPlan::SelectAll:
        m_control.SetSel(0, -1);
        break;
    case FirstKeyPlan::ReplaceWithChar:
        m_control.SetSel(0, -1);
        OnChar(m_firstKey);
        break;
    }
}

bool CInPlaceEdit::OnKeyDown(unsigned key, bool ctrlHeld) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (m_exitOnArrows || ctrlHeld) {
            m_endKey = key;
            m_control.FocusParent();
            return true;
        }
        return false;
    case VK_ESCAPE:
        m_control.SetWindowText(m_initialText);
        m_endKey = key;
        m_control.FocusParent();
        return true;
    default:
        return false;
    }
}

bool CInPlaceEdit::OnKeyUp(unsigned key) {
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
        m_endKey = key;
        m_control.FocusParent();
        return true;
    }
    return false;
}

void CInPlaceEdit::OnChar(unsigned ch) {
    ch = AsciiForm(ch);
    if (AcceptsChar(ch)) {
        m_control.DefaultChar(ch);
    }
    Widen();
}

void CInPlaceEdit::Paste(std::string_view text) {
    // The kept characters go in at once: one at a time would lay the text out again for
    // each. The editor only ever widens, so measuring the final text is measuring the widest.
    std::string kept;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned ch = AsciiForm(DecodeUtf8(text, i));
        if (ch >= 0x20 && AcceptsChar(ch)) {
            kept.push_back(static_cast<char>(ch));
        }
    }
    if (!kept.empty()) {
        m_control.InsertText(kept);
    }
    Widen();
}

void CInPlaceEdit::Widen() {
    const Rect r = m_control.GetWindowRect();
    const int right = WidenedRight(r, m_control.TextWidth(m_control.GetWindowText()),
                                   m_control.ParentClientRight());
    if (right != r.right) {
        m_control.MoveWindow(Rect{r.left, r.top, right, r.bottom});
    }
}

void CInPlaceEdit::OnKillFocus() {
    EndEdit();
}

void CInPlaceEdit::EndEdit() {
    // A second loss of the focus while the close is pending must not report twice.
    if (m_ended) {
        return;
    }
    m_ended = true;
    GRID_DISPINFO info;
    info.hdr.hwndFrom = this;
    info.hdr.idFrom = m_id;
    info.hdr.code = LVN_ENDLABELEDITA;
    info.item.row = m_row;
    info.item.col = m_col;
    info.item.mask = GIF_TEXT | GIF_PARAM;
    info.item.text = m_control.GetWindowText();
    info.item.param = m_endKey;
    // The close is queued before the grid hears of it, so a grid that goes away while it
    // handles the notice leaves nothing to touch here.
    m_control.PostClose();
    m_owner.OnEndInPlaceEdit(info);
}

} // namespace kpx
