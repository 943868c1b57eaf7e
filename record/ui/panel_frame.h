// What both preview panels share: their border, the cross of an empty preview, painting via Dc.
#pragma once

#include <functional>

#include "platform/gdi_types.h"

class QPaintEvent;
class QWidget;

namespace kpx {

class Dc;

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
