// Owner-drawn lists on Qt: a delegate that draws each item of a list through Dc, at a fixed
// height, and the selection field of a closed list drawn the same way.
#pragma once

#include <functional>

#include <QStyledItemDelegate>

#include "options/owner_draw.h"

class QComboBox;
class QPainter;

namespace kpx {

using DrawItemFunction = std::function<void(Dc& dc, const DrawItemInfo& item)>;

class OwnerDrawDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    OwnerDrawDelegate(int itemHeight, DrawItemFunction draw, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_itemHeight;
    DrawItemFunction m_draw;
};

// Paints a non-editable list's frame and button, then its selected item in the selection
// field (index -1 when none), selected and focused while the list has the focus.
void PaintOwnerDrawnCombo(QComboBox& combo, const DrawItemFunction& draw);

} // namespace kpx
