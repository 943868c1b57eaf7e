// The owner-draw delegate and selection field.
#include "options/qt/owner_draw_delegate.h"

#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "platform/qt/qt_dc.h"

namespace kpx {

// Every item is given itemHeight, whatever its content.
OwnerDrawDelegate::OwnerDrawDelegate(int itemHeight, DrawItemFunction draw, QObject* parent)
    : QStyledItemDelegate(parent), m_itemHeight(itemHeight), m_draw(std::move(draw)) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QRect r = option.rect;
    DrawItemInfo item;
    // DrawItemInfo's rect takes right and bottom one past the last pixel, while QRect's are
    // inclusive. For example, an item 100 pixels wide at x 0 has right() 99 and item right 100.
    item.rect = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    item.index = index.row();
    item.selected = (option.state & QStyle::State_Selected) != 0;
    item.focus = (option.state & QStyle::State_HasFocus) != 0;
    item.disabled = (option.state & QStyle::State_Enabled) == 0;
    // save and restore keep pen, brush and clip changes made through the Dc out of later items.
    // The inner scope ends the QtDc before the restore.
    painter->save();
    {
        QtDc dc(*painter);
        m_draw(dc, item);
    }
    painter->restore();
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The width comes from the base class; only the height is replaced.
    size.setHeight(m_itemHeight);
    return size;
}

void PaintOwnerDrawnCombo(QComboBox& combo, const DrawItemFunction& draw) {
    QStylePainter painter(&combo);
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // Painted as non-editable with empty text, so the style draws only the frame and button, and
    // draw fills the edit-field rectangle.
    option.editable = false;
    option.currentText.clear();
    option.subControls = QStyle::SC_All;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    DrawItemInfo item;
    item.rect = {field.left(), field.top(), field.right() + 1, field.bottom() + 1};
    item.index = combo.currentIndex();
    // Both selected and focused follow the combo's focus.
    item.selected = combo.hasFocus();
    item.focus = combo.hasFocus();
    item.disabled = !combo.isEnabled();
    QtDc dc(painter);
    draw(dc, item);
}

} // namespace kpx
