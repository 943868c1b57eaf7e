// The preview panels' border and client painting through QtDc, at the widget's device-pixel
// ratio (QtDc takes it from the painter; the panels draw in logical pixels).
#include "record/qt/panel_frame.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/dc.h"
#include "platform/qt/qt_dc.h"
#include "platform/sys_colors.h"

namespace kpx {

// The frame is drawn on the outer pixel ring; the sunken edge is drawn one pixel further in, and
// BF_ADJUST shrinks edge to the area inside it, which becomes the client.
Rect DrawPanelBorder(Dc& dc, const Rect& whole) {
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    dc.Draw3dRect(whole, frame, frame);
    Rect edge = whole;
    edge.DeflateRect(1, 1);
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    return edge;
}

void DrawCross(Dc& dc, const Rect& client) {
    dc.MoveTo(client.left, client.top);
    dc.LineTo(client.right, client.bottom);
    dc.MoveTo(client.right, client.top);
    dc.LineTo(client.left, client.bottom);
}

void PaintPanel(QWidget& widget, QPaintEvent* event,
                const std::function<void(Dc&, const Rect&)>& paintClient) {
    QPainter painter(&widget);
    // A null event gives an empty QRect as the area to update.
    QtDc dc(painter, event ? event->rect() : QRect());
    const Rect client = DrawPanelBorder(dc, {0, 0, widget.width(), widget.height()});
    // A widget too small for its border gets the border only, and paintClient is not called.
    if (client.IsRectEmpty())
        return;
    // The origin moves to the client's corner and the clip is cut to it, so paintClient draws from
    // (0, 0) and cannot reach the border.
    dc.SetViewportOrg(client.left, client.top);
    dc.IntersectClipRect(0, 0, client.Width(), client.Height());
    paintClient(dc, {0, 0, client.Width(), client.Height()});
}

PreviewPanel::PreviewPanel(const PreviewState& state) : m_state(state) {
    // Qt does not erase the background first; the border and each panel's own fill of its client
    // cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Reparents, places and shows the panel, keeping id for GetDlgCtrlID; it always returns true.
bool PreviewPanel::Create(QWidget* parent, const QRect& rect, int id) {
    setParent(parent);
    setGeometry(rect);
    m_id = id;
    show();
    return true;
}

void PreviewPanel::paintEvent(QPaintEvent* event) {
    PaintPanel(*this, event, [this](Dc& dc, const Rect& client) { PaintClient(dc, client); });
}

} // namespace kpx
