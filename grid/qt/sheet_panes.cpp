// Pane and parent adapters: window text, visibility, geometry and child order from Qt.
#include "grid/qt/sheet_panes.h"

#include <QAbstractScrollArea>
#include <algorithm>

namespace kpx {

// Converts to right and bottom edges one past the last pixel, not QRect's inclusive right() and
// bottom(): QRect(10, 20, 30, 40) becomes {10, 20, 40, 60}.
Rect SheetRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QRect SheetQRect(const Rect& r) {
    // Inverse of SheetRect; a rect whose right lies left of its left gets width 0 instead of a
    // negative width.
    return QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

// --- QtSheetWindow ---

SheetPane* QtSheetWindow::Pane() const {
    // Null when the widget is gone, because QPointer then yields null, or when the widget does not
    // implement SheetPane.
    return dynamic_cast<SheetPane*>(m_pane.data());
}

std::string QtSheetWindow::GetWindowText() const {
    return m_pane ? m_pane->windowTitle().toStdString() : std::string();
}

bool QtSheetWindow::IsWindowVisible() const {
    // Shown in its own right: the parent may not be on screen yet.
    return m_pane && !m_pane->isHidden();
}

void QtSheetWindow::ShowWindow(bool show) {
    if (m_pane) {
        m_pane->setVisible(show);
    }
}

void QtSheetWindow::MoveWindow(const Rect& rect) {
    if (m_pane) {
        m_pane->setGeometry(SheetQRect(rect));
    }
}

// The pane's client area is in its own coordinates and is shifted by the pane's position into the
// parent's coordinates. For example, a plain pane at (5, 30) sized 200 by 100 gives {5, 30, 205,
// 130}.
Rect QtSheetWindow::GetClientRectInParent() const {
    if (!m_pane) {
        return {};
    }
    const QRect g = m_pane->geometry();
    Rect client{0, 0, g.width(), g.height()};
    if (SheetPane* pane = Pane()) {
        // An empty optional keeps the whole pane as the client area.
        if (const auto r = pane->GetSheetClientRect()) {
            client = *r;
        }
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(m_pane.data())) {
        // The viewport's geometry is relative to the scroll area, so the shift below still
        // applies.
        client = SheetRect(area->viewport()->geometry());
    }
    client.OffsetRect(g.x(), g.y());
    return client;
}

void QtSheetWindow::UpdateScrollBars() {
    if (SheetPane* pane = Pane()) {
        pane->UpdateScrollBars();
    }
}

void QtSheetWindow::OnHScroll(int code, int pos, SheetScrollBar* bar) {
    if (SheetPane* pane = Pane()) {
        pane->OnHScroll(code, pos, bar);
    }
}

// --- QtSheetsParent ---

Rect QtSheetsParent::GetClientRect() const {
    return m_parent ? Rect{0, 0, m_parent->width(), m_parent->height()} : Rect{};
}

void QtSheetsParent::Refresh() const {
    // The order is rebuilt on every call, while the adapters persist; GetSheet reads the order
    // left by the last Refresh.
    m_order.clear();
    // Only destroyed panes lose their adapters, so a sheet pointer stays good while its
    // widget lives.
    std::erase_if(m_adapters, [](const auto& entry) { return entry.second->Widget() == nullptr; });
    if (!m_parent) {
        return;
    }
    for (QObject* child : m_parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child order may include non-widget objects, the strip itself and owned top-level
        // windows; none of these is a sheet.
        if (w == nullptr || w == m_strip || w->isWindow()) {
            continue;
        }
        // operator[] inserts an empty slot for a widget seen for the first time. A widget seen
        // before keeps its adapter, so SheetWindow pointers stay stable across refreshes.
        auto& adapter = m_adapters[w];
        if (!adapter) {
            adapter = std::make_unique<QtSheetWindow>(w);
        }
        m_order.push_back(adapter.get());
    }
}

int QtSheetsParent::GetSheetCount() const {
    Refresh();
    return static_cast<int>(m_order.size());
}

SheetWindow* QtSheetsParent::GetSheet(int index) const {
    // GetSheet does not refresh by itself; call GetSheetCount first so the index matches the
    // current children.
    if (index < 0 || index >= static_cast<int>(m_order.size())) {
        return nullptr;
    }
    return m_order[static_cast<std::size_t>(index)];
}

QtSheetWindow* QtSheetsParent::SheetFor(QWidget* pane) const {
    // Filtering before Refresh keeps widgets of other parents from ever getting an adapter.
    if (pane == nullptr || pane->parentWidget() != m_parent.data() || pane == m_strip) {
        return nullptr;
    }
    Refresh();
    const auto it = m_adapters.find(pane);
    return it != m_adapters.end() ? it->second.get() : nullptr;
}

QWidget* QtSheetsParent::WidgetOf(const SheetWindow* sheet) {
    // Null for a null sheet or one that is not a Qt adapter.
    const auto* qt = dynamic_cast<const QtSheetWindow*>(sheet);
    return qt != nullptr ? qt->Widget() : nullptr;
}

} // namespace kpx
