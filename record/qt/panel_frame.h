// What both preview panels share: their border, the cross of an empty preview, painting via Dc.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/gdi_types.h"

class QPaintEvent;

namespace kpx {

class Dc;
struct PreviewState;

// A panel of the open dialog showing the dialog's preview state: created over a rectangle of
// its parent with a control id, and painted through Dc inside its border.
class PreviewPanel : public QWidget {
    Q_OBJECT

public:
    // Shows state, which the dialog owns and keeps alive.
    explicit PreviewPanel(const PreviewState& state);

    // Creation over a rectangle of the parent, visible, with the control id.
    virtual bool Create(QWidget* parent, const QRect& rect, int id);
    int GetDlgCtrlID() const { return m_id; }

protected:
    // The client's drawing, the client at (0, 0).
    virtual void PaintClient(Dc& dc, const Rect& client) const = 0;
    void paintEvent(QPaintEvent* event) override;

    const PreviewState& m_state;

private:
    int m_id = 0;
};

// A one-pixel window frame and a sunken client edge inside it.
inline constexpr int kPanelBorder = 3;

// Draws the border on the whole widget rectangle and returns the client rectangle inside it.
Rect DrawPanelBorder(Dc& dc, const Rect& whole);
// The two diagonals of the rectangle.
void DrawCross(Dc& dc, const Rect& client);
// Paints widget: its border, then paintClient with the client at logical (0, 0) and clipped
// to it.
void PaintPanel(QWidget& widget, QPaintEvent* event,
                const std::function<void(Dc&, const Rect&)>& paintClient);

} // namespace kpx
