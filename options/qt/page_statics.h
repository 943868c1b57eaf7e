// The static texts and group frames of a page, painted by the page beneath its controls
// instead of being windows of their own: a page has dozens of them and none ever changes, and
// each window costs its making, polishing and ending when the dialog opens and closes.
//
// They look as a QLabel (left, vertically centred, clipped to its rectangle) and a QGroupBox
// (frame and title) at the same rectangle would, through the page's style, font and palette.
#pragma once

#include <vector>

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace kpx {

class PageStatics {
public:
    struct Item {
        QString text;
        QRect rect; // in the page's coordinates
        bool group; // a group frame with its title, else a text
    };

    void AddText(const QString& text, const QRect& rect) { m_items.push_back({text, rect, false}); }
    void AddGroup(const QString& title, const QRect& rect) {
        m_items.push_back({title, rect, true});
    }
    const std::vector<Item>& Items() const { return m_items; }

    // Paints the groups, then the texts, that meet dirty.
    void Paint(const QWidget& page, QPainter& painter, const QRect& dirty) const;

private:
    std::vector<Item> m_items;
};

} // namespace kpx
