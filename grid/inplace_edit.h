// The in-place editor's logic: the first-key plan, the character filter, the widening, the end
// keys and the end-of-edit notice; the platform edit control sits behind EditControl.
#pragma once

#include <string>
#include <string_view>

#include "grid/grid_item.h"
#include "platform/gdi_types.h"

namespace kpx {

// The single-line edit control the editor drives. Positions count characters.
class EditControl {
public:
    virtual ~EditControl() = default;
    virtual std::string GetWindowText() const = 0;
    virtual void SetWindowText(std::string_view text) = 0;
    // -1 stands for the end of the text: (0, -1) selects all, (-1, -1) puts the caret last.
    virtual void SetSel(int start, int end) = 0;
    virtual void ScrollCaret() = 0;
    // The control's own handling of a character that passed the filter: insert it over the
    // selection, or for Backspace delete before the caret.
    virtual void DefaultChar(unsigned ch) = 0;
    // Characters that passed the filter, as DefaultChar of each in turn would insert them; a
    // control may do it in one step.
    virtual void InsertText(std::string_view text);
    // Width of a text in the control's font, pixels.
    virtual int TextWidth(std::string_view text) const = 0;
    // In the grid's client coordinates.
    virtual Rect GetWindowRect() const = 0;
    virtual void MoveWindow(const Rect& rect) = 0;
    virtual int ParentClientRight() const = 0;
    virtual void TakeFocus() = 0;
    virtual void FocusParent() = 0;
    // Closes the control after the current input has been handled.
    virtual void PostClose() = 0;
};

// Who receives the end-of-edit notice: the grid.
class EditNoticeSink {
public:
    virtual ~EditNoticeSink() = default;
    virtual void OnEndInPlaceEdit(const GRID_DISPINFO& info) = 0;
};

class CInPlaceEdit {
public:
    // How the editor starts, by the key that opened it.
    enum class FirstKeyPlan {
        CaretAtEnd,      // mouse click, Enter
        BackspaceAtEnd,  // Backspace: caret at the end, then the last character goes
        SelectAll,       // space, page, home, end and arrow keys
        ReplaceWithChar, // any other character: all selected, then the character typed
    };
    static FirstKeyPlan PlanFor(unsigned firstKey);

    // Digits, '-', '.' and Backspace reach the control; everything else is dropped.
    static bool AcceptsChar(unsigned ch);
    // What a Chinese input method gives for digits, point and minus (the full-width forms, and
    // the minus sign) stands for the ASCII character; any other character is itself.
    static unsigned AsciiForm(unsigned ch);

    // The right edge after a character: text width + 5 beyond the width widens the editor
    // from its left, never past the client edge and never narrower than it is.
    static int WidenedRight(const Rect& editor, int textWidth, int clientRight);

    CInPlaceEdit(EditControl& control, EditNoticeSink& owner, int row, int col,
                 std::string initialText, unsigned firstKey, unsigned id);

    // Sets the text, takes the focus and applies the first-key plan; the control exists.
    void Start();

    // Key handlers; true when the key was used and the control's default handling is skipped.
    bool OnKeyDown(unsigned key, bool ctrlHeld);
    bool OnKeyUp(unsigned key);
    // Every typed character passes here, in its ASCII form.
    void OnChar(unsigned ch);
    // Pasted UTF-8 text: each character as if typed, so that the same filter applies; the
    // text's control characters are not keys and are dropped.
    void Paste(std::string_view text);
    // Loss of the focus ends the edit once.
    void OnKillFocus();
    // The grid has gone: the edit ends without a notice.
    void Abandon() { m_ended = true; }

    int Row() const { return m_row; }
    int Col() const { return m_col; }
    unsigned EndKey() const { return m_endKey; }
    bool LeavesOnArrows() const { return m_exitOnArrows; }
    const std::string& InitialText() const { return m_initialText; }
    bool HasEnded() const { return m_ended; }

private:
    void EndEdit();
    void Widen();

    EditControl& m_control;
    EditNoticeSink& m_owner;
    int m_row;
    int m_col;
    std::string m_initialText;
    unsigned m_firstKey;
    unsigned m_id;
    unsigned m_endKey = 0;
    bool m_exitOnArrows;
    bool m_ended = false;
};

} // namespace kpx
