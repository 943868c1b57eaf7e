// The line-style list.
#include "options/qt/line_style_combo.h"

#include "options/owner_draw.h"
#include "options/qt/owner_draw_delegate.h"

namespace kpx {

namespace {

// Row height in pixels given to the drop-down's owner-draw delegate.
constexpr int kLineItemHeight = 16;

} // namespace

CLineStyleCombo::CLineStyleCombo(QWidget* parent) : QComboBox(parent) {
    AddItems();
    setCurrentIndex(0);
}

void CLineStyleCombo::AddItems() {
    if (m_added) {
        return;
    }
    // Each item's text is empty; its data is the pen style, which both painters read back to draw
    // the line.
    for (int style : kLineStyleData) {
        addItem(QString(), style);
    }
    m_added = true;
}

int CLineStyleCombo::GetLineStyle() const {
    const int index = currentIndex();
    // Gives the stored style, not the index; an empty list leaves currentIndex at -1.
    return index < 0 ? -1 : itemData(index).toInt();
}

void CLineStyleCombo::SetLineStyle(int style) {
    // Only the first five items' styles are copied and unfilled slots stay 0; a negative result
    // from LineStyleItem leaves the selection as it is.
    std::array<int, 5> data{};
    for (int i = 0; i < 5 && i < count(); ++i) {
        data[i] = itemData(i).toInt();
    }
    const int index = LineStyleItem(data, style);
    if (index >= 0) {
        setCurrentIndex(index);
    }
}

void CLineStyleCombo::showPopup() {
    // The list is made only when it first drops: the pages open with many of these boxes.
    if (!m_delegate) {
        // Set before the delegate is made, so later drops reuse the same delegate.
        m_delegate = true;
        setItemDelegate(new OwnerDrawDelegate(
            kLineItemHeight,
            [this](Dc& dc, const DrawItemInfo& item) {
                DrawLineStyleItem(dc, item, itemData(item.index).toInt());
            },
            this));
    }
    QComboBox::showPopup();
}

void CLineStyleCombo::paintEvent(QPaintEvent*) {
    PaintOwnerDrawnCombo(*this, [this](Dc& dc, const DrawItemInfo& item) {
        // With nothing selected the closed box draws style 0 rather than reading item data at
        // index -1.
        DrawLineStyleItem(dc, item, item.index < 0 ? 0 : itemData(item.index).toInt());
    });
}

} // namespace kpx
