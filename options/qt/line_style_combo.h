// CLineStyleCombo: the five pen styles, each drawn as a line through Dc's dash patterns.
#pragma once

#include <QComboBox>

namespace kpx {

class CLineStyleCombo : public QComboBox {
    Q_OBJECT

public:
    explicit CLineStyleCombo(QWidget* parent = nullptr);

    // The selected item's pen style; -1 when nothing is selected.
    int GetLineStyle() const;
    // Selects the first item whose style is style; any other value keeps the selection.
    void SetLineStyle(int style);
    // Adds the five items once.
    void AddItems();
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_added = false;
    bool m_delegate = false;
};

} // namespace kpx
