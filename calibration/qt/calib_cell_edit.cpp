// The cell editor's keys and its loss of focus.
#include "calibration/qt/calib_cell_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace kpx {

CalibCellEdit::CalibCellEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
}

void CalibCellEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit commitRequested();
        return;
    case Qt::Key_Escape:
        event->accept();
        emit cancelRequested();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CalibCellEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu or another window taking the focus for a moment is no end of the edit.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit commitRequested();
}

} // namespace kpx
