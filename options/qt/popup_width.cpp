// A list box's dropped list wide enough for its longest entry.
#include "options/qt/popup_width.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>

#include <algorithm>

namespace kpx {

void FitPopupToEntries(QComboBox* box, const std::function<int(const QString&)>& itemWidth) {
    QAbstractItemView* list = box->view();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        widest = std::max(widest, itemWidth ? itemWidth(text)
                                            : list->fontMetrics().horizontalAdvance(text));
    }
    // The item's own padding and the list's frame, as the styles draw them.
    constexpr int kItemPadding = 12;
    const int scroll = box->count() > box->maxVisibleItems()
                           ? box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box)
                           : 0;
    const int frame = 2 * list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list);
    list->setMinimumWidth(std::max(box->width(), widest + kItemPadding + scroll + frame));
}

} // namespace kpx
