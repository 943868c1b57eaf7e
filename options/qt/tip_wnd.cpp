// The preview tip.
#include "options/qt/tip_wnd.h"

#include <QPaintEvent>
#include <QPainter>

#include "options/font_list.h"
#include "platform/qt/qt_dc.h"
#include "platform/sys_colors.h"

namespace kpx {

// A frameless tool-tip window that shows without taking activation from the font list, and paints
// every pixel itself, so Qt does not clear the background first.
CTipWnd::CTipWnd() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTipWnd::Create(QWidget*) {
    hide();
    setGeometry(0, 0, 0, 0);
}

// A call with the name already shown returns at once, so moving over the same item neither
// re-measures nor re-shows the tip.
void CTipWnd::ShowTip(int x, int y, std::string_view name) {
    if (name == m_text) {
        return;
    }
    m_text = std::string(name);
    m_font = MakeFont(26, 500, TipFaceName(name));
    Size extent;
    {
        // A 1x1 image context serves only to measure the name in the tip font, and it is freed
        // before the window is placed.
        std::unique_ptr<QtDc> measure = QtDc::CreateImageDc(1, 1);
        measure->SelectObject(m_font);
        extent = measure->GetTextExtent(m_text);
    }
    const Rect r = TipWindowRect(x, y, extent);
    setGeometry(r.left, r.top, r.Width(), r.Height());
    show();
    raise();
    // repaint paints at once rather than queueing, so the new name appears together with the new
    // size.
    repaint();
}

void CTipWnd::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QtDc dc(painter, event->rect());
    const Rect client{0, 0, width(), height()};
    dc.FillSolidRect(client, GetSysColor(COLOR_INFOBK));
    // The thin border.
    dc.Draw3dRect(client, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    dc.SelectObject(m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    Rect r = client;
    dc.DrawText(m_text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace kpx
