// The sheets and their parent as the strip sees them: adapters over the parent's child widgets.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <unordered_map>
#include <vector>

#include "grid/sheet_window.h"

namespace kpx {

Rect SheetRect(const QRect& r);
QRect SheetQRect(const Rect& r); // a negative extent becomes empty

// A pane widget as a sheet. Panes that implement SheetPane add their scroll-bar hooks and
// client area; a QAbstractScrollArea's client area is its viewport.
class QtSheetWindow : public SheetWindow {
public:
    explicit QtSheetWindow(QWidget* pane) : m_pane(pane) {}
    QWidget* Widget() const { return m_pane.data(); }

    std::string GetWindowText() const override;
    bool IsWindowVisible() const override;
    void ShowWindow(bool show) override;
    void MoveWindow(const Rect& rect) override;
    Rect GetClientRectInParent() const override;
    void UpdateScrollBars() override;
    void OnHScroll(int code, int pos, SheetScrollBar* bar) override;

private:
    SheetPane* Pane() const;
    QPointer<QWidget> m_pane;
};

// The parent widget: its sheets are its child widgets other than the strip and other than
// top-level windows it owns, in child order, which is their creation order.
class QtSheetsParent : public SheetsParent {
public:
    QtSheetsParent(QWidget* parent, const QWidget* strip) : m_parent(parent), m_strip(strip) {}

    Rect GetClientRect() const override;
    int GetSheetCount() const override;
    SheetWindow* GetSheet(int index) const override;

    // The adapter of a pane of this parent; null for anything else.
    QtSheetWindow* SheetFor(QWidget* pane) const;
    static QWidget* WidgetOf(const SheetWindow* sheet);

private:
    // The sheets now, in order; adapters live as long as their widgets.
    void Refresh() const;

    QPointer<QWidget> m_parent;
    const QWidget* m_strip;
    mutable std::unordered_map<const QWidget*, std::unique_ptr<QtSheetWindow>> m_adapters;
    mutable std::vector<QtSheetWindow*> m_order;
};

} // namespace kpx
