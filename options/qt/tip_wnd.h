// CTipWnd: the font list's preview tip, a borderless popup that shows a face name in itself.
#pragma once

#include <string>
#include <string_view>

#include <QWidget>

#include "platform/dc_types.h"

namespace kpx {

class CTipWnd : public QWidget {
    Q_OBJECT

public:
    CTipWnd();

    // Hidden, of zero size, with no owner; the combo box is not used.
    void Create(QWidget* comboBox);
    // Shows name in its own face near (x, y); the same name again does nothing, so a hidden
    // tip stays hidden until another name comes.
    void ShowTip(int x, int y, std::string_view name);
    const std::string& Text() const { return m_text; }
    const LogFont& TipFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LogFont m_font;
    std::string m_text;
};

} // namespace kpx
