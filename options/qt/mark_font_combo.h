// CMarkFontCombo: the seven mark symbols, each a letter with its subscript.
#pragma once

#include <QComboBox>

namespace kpx {

class CMarkFontCombo : public QComboBox {
    Q_OBJECT

public:
    explicit CMarkFontCombo(QWidget* parent = nullptr);

    // Adds the seven items (24 pixels high, the selection field too) once.
    void AddItems();
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool m_added = false;
    bool m_delegate = false;
};

} // namespace kpx
