// The colour swatch button.
#include "options/qt/color_button.h"

#include <QPaintEvent>
#include <QPainter>

#include "options/owner_draw.h"
#include "platform/qt/qt_dc.h"
#include "platform/sys_colors.h"

namespace kpx {

// Paints a swatch button by filling its whole rect with the system button-face colour, then
// handing its focus, pressed and disabled state and its three colours to the shared owner-draw
// routine through a QtDc. The text colours stay the system colours read at construction. SetColor
// changes only the swatch and asks for a repaint.
CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent), m_color(GetSysColor(COLOR_BTNFACE)),
      m_disabledText(GetSysColor(COLOR_GRAYTEXT)), m_text(GetSysColor(COLOR_BTNTEXT)) {
    setAutoDefault(false);
}

void CColorButton::SetColor(COLORREF color) {
    m_color = color;
    update();
}

void CColorButton::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QtDc dc(painter, event->rect());
    DrawItemInfo item;
    item.rect = {0, 0, width(), height()};
    item.focus = hasFocus();
    item.pressed = isDown();
    item.disabled = !isEnabled();
    dc.FillSolidRect(item.rect, GetSysColor(COLOR_BTNFACE));
    DrawColorButton(dc, item, {m_color, m_text, m_disabledText}, text().toStdString());
}

} // namespace kpx
