// The in-place editor on Qt: a thin QLineEdit whose filter, widening and end keys come from
// CInPlaceEdit.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <memory>

#include "grid/grid_window.h"
#include "grid/inplace_edit.h"

class QMenu;

namespace kpx {

struct QtFontEntry;

class InPlaceEditWidget : public QLineEdit, public EditControl {
    Q_OBJECT
public:
    // parent: the grid's client widget; focusTarget: the grid window that takes the focus back.
    InPlaceEditWidget(QWidget* parent, QWidget* focusTarget, EditNoticeSink& owner,
                      const EditorRequest& request);
    ~InPlaceEditWidget() override;

    CInPlaceEdit& Logic() { return m_logic; }
    // The grid has gone: close without a notice.
    void Abandon() { m_logic.Abandon(); }
    // Hides the control and deletes it, at once or, when one of its own event handlers is
    // still running, as soon as the outermost returns.
    void Dispose();
    // The control's own menu, whose Paste goes through the character filter; the caller
    // owns it.
    QMenu* CreateContextMenu();

    // EditControl
    std::string GetWindowText() const override;
    void SetWindowText(std::string_view text) override;
    void SetSel(int start, int end) override;
    void ScrollCaret() override {}
    void DefaultChar(unsigned ch) override;
    void InsertText(std::string_view text) override;
    int TextWidth(std::string_view text) const override;
    Rect GetWindowRect() const override;
    void MoveWindow(const Rect& rect) override;
    int ParentClientRight() const override;
    void TakeFocus() override;
    void FocusParent() override;
    void PostClose() override;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void PasteFrom(QClipboard::Mode mode);

    QWidget* m_focusTarget;
    std::shared_ptr<const QtFontEntry> m_font;
    CInPlaceEdit m_logic;
    bool m_closing = false;
    // Event handlers of this control now running (a modal loop may run inside one).
    int m_depth = 0;
    bool m_disposeWhenDone = false;
};

} // namespace kpx
