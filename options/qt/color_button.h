// CColorButton: a push button that shows a colour swatch, drawn through Dc.
#pragma once

#include <QPushButton>

#include "platform/gdi_types.h"

namespace kpx {

class CColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit CColorButton(QWidget* parent = nullptr);

    // Stores the colour and repaints the button.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_color;
    COLORREF m_disabledText;
    COLORREF m_text;
};

} // namespace kpx
