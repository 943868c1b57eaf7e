// The calibration list's cell editor (control 1304): a line edit that says how an edit ends.
#pragma once

#include <QLineEdit>

namespace kpx {

// Enter commits, Esc cancels, and losing the focus (Tab, a click elsewhere) commits; the keys
// that end an edit go no further, so they neither close the dialog nor press its OK.
class CalibCellEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CalibCellEdit(QWidget* parent = nullptr);

signals:
    void commitRequested();
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace kpx
