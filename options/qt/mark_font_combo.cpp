// The mark-symbol list.
#include "options/qt/mark_font_combo.h"

#include "options/owner_draw.h"
#include "options/qt/owner_draw_delegate.h"

namespace kpx {

CMarkFontCombo::CMarkFontCombo(QWidget* parent) : QComboBox(parent) {
    AddItems();
    setCurrentIndex(0);
}

void CMarkFontCombo::AddItems() {
    if (m_added) {
        return;
    }
    // Item data is the symbol index, 0 to kMarkSymbolCount - 1, which both painters read back.
    for (int i = 0; i < kMarkSymbolCount; ++i) {
        addItem(QString(), i);
    }
    m_added = true;
    // Makes layouts read sizeHint again now that the items are in.
    updateGeometry();
}

QSize CMarkFontCombo::sizeHint() const {
    QSize size = QComboBox::sizeHint();
    // The closed box is at least 6 pixels taller than an item row, however small the font's own
    // hint is.
    size.setHeight(std::max(size.height(), kMarkItemHeight + 6));
    return size;
}

QSize CMarkFontCombo::minimumSizeHint() const {
    // Equal to sizeHint, so a layout cannot squeeze the box below the symbol height.
    return sizeHint();
}

void CMarkFontCombo::showPopup() {
    // The list is made only when it first drops.
    if (!m_delegate) {
        // Set first, so the delegate is made on the first drop only.
        m_delegate = true;
        setItemDelegate(new OwnerDrawDelegate(
            kMarkItemHeight,
            [this](Dc& dc, const DrawItemInfo& item) {
                DrawMarkFontItem(dc, item, itemData(item.index).toInt());
            },
            this));
    }
    QComboBox::showPopup();
}

void CMarkFontCombo::paintEvent(QPaintEvent*) {
    PaintOwnerDrawnCombo(*this, [this](Dc& dc, const DrawItemInfo& item) {
        // The index is -1 when nothing is selected; symbol 0 is drawn then.
        DrawMarkFontItem(dc, item, item.index < 0 ? 0 : itemData(item.index).toInt());
    });
}

} // namespace kpx
