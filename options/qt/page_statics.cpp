// The pages' static texts and group frames.
#include "options/qt/page_statics.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace kpx {

namespace {

// A group box's own option at its own origin, as QGroupBox gives it to the style.
void PaintGroup(const QWidget& page, QPainter& painter, const PageStatics::Item& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&page);
    // Focus and hover are cleared, so a frame never looks focused or hovered.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    // The option sits at its own origin and the painter is moved to the group's corner, as when
    // QGroupBox paints in its own coordinates.
    option.rect = QRect(QPoint(0, 0), group.rect.size());
    option.text = group.text;
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.activeSubControls = QStyle::SC_None;
    option.subControls = QStyle::SC_GroupBoxFrame;
    // An untitled group gets no label subcontrol and draws only its frame.
    if (!group.text.isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    QStyle* style = page.style();
    // The title colour comes from the style's hint, as QGroupBox takes it.
    option.textColor = QColor::fromRgba(
        static_cast<QRgb>(style->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, &page)));
    painter.save();
    painter.translate(group.rect.topLeft());
    style->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, &page);
    painter.restore();
}

// As a plain-text QLabel without frame, margin or indent draws itself.
void PaintText(const QWidget& page, QPainter& painter, const PageStatics::Item& text) {
    painter.save();
    // Intersecting with the current clip cuts text that is longer than its rectangle.
    painter.setClipRect(text.rect, Qt::IntersectClip);
    page.style()->drawItemText(&painter, text.rect,
                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight,
                               page.palette(), page.isEnabled(), text.text, QPalette::WindowText);
    painter.restore();
}

} // namespace

// Two passes paint every group before any text, so a text inside a frame lands on top of it
// whatever order the items were added in. Items that miss dirty are skipped.
void PageStatics::Paint(const QWidget& page, QPainter& painter, const QRect& dirty) const {
    for (const Item& item : m_items)
        if (item.group && item.rect.intersects(dirty))
            PaintGroup(page, painter, item);
    for (const Item& item : m_items)
        if (!item.group && item.rect.intersects(dirty))
            PaintText(page, painter, item);
}

} // namespace kpx
