// QColorDialog as the standard colour dialog.
#include "options/qt/qt_color_chooser.h"

#include <QApplication>
#include <QColorDialog>

namespace kpx {

std::optional<COLORREF> QtColorChooser::ChooseColor(COLORREF initial) {
    // When no owner was set, or it has been destroyed, the active window parents the dialog.
    QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    const QColor start(GetRValue(initial), GetGValue(initial), GetBValue(initial));
    const QColor chosen =
        QColorDialog::getColor(start, owner, QString(), QColorDialog::DontUseNativeDialog);
    // An invalid colour means the dialog was cancelled. Only red, green and blue carry over; alpha
    // is dropped.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return RGB(chosen.red(), chosen.green(), chosen.blue());
}

} // namespace kpx
