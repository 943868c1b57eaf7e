// The focused field finished through its own loss of the focus.
#include "shell/qt/focused_editor.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "grid/qt/grid_widget.h"
#include "grid/qt/inplace_edit_widget.h"

namespace kpx {

void FinishFocusedEditor(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    if (window == nullptr || focus == nullptr ||
        (focus != window && !window->isAncestorOf(focus))) {
        return;
    }
    const bool closes = qobject_cast<InPlaceEditWidget*>(focus) != nullptr;
    QPointer<GridWidget> grid;
    for (QWidget* w = focus; closes && w != nullptr && grid == nullptr; w = w->parentWidget()) {
        grid = qobject_cast<GridWidget*>(w);
    }
    QPointer<QWidget> back = focus;
    if (closes) {
        back = focus->parentWidget();
        while (back != nullptr && back->focusPolicy() == Qt::NoFocus && back != window) {
            back = back->parentWidget();
        }
    }
    // The widget's own focus-out handling does the finishing, as a click elsewhere would.
    focus->clearFocus();
    if (back != nullptr && back->isVisible()) {
        back->setFocus(Qt::OtherFocusReason);
    }
    // The grid takes an ended edit only later; the command needs it now.
    if (grid != nullptr) {
        grid->FinishPendingEdit();
    }
}

} // namespace kpx
