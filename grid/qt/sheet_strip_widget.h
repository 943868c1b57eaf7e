// The Qt window of a sheet-tab strip: events in, paint through QtDc, panes shown and hidden.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "grid/qt/sheet_panes.h"
#include "grid/sheets_wnd.h"

class QScrollBar;

namespace kpx {

class ScrollBarMirror;

// Docks at the bottom (or where the strip's GetBarRect says) of its parent and lays out the
// parent's other child widgets, the panes, intercepting the parent's resizes. The strip's
// logic decides everything; this class only routes events and mirrors the scroll bar of a
// CMySheet onto a QScrollBar.
class SheetStripWidget : public QWidget,
                         public StripWindow,
                         public SheetsListener,
                         public ScrollBarObserver {
    Q_OBJECT
public:
    // strip: CSheetsWnd or a subclass (CMySheet, CTableSheet, ...), created on parent.
    SheetStripWidget(QWidget* parent, std::unique_ptr<CSheetsWnd> strip, COLORREF tabColour);
    ~SheetStripWidget() override;

    CSheetsWnd& Strip() { return *m_strip; }
    template <class T> T* StripAs() { return dynamic_cast<T*>(m_strip.get()); }
    void SetExtendedDisplay(std::function<bool()> isOn);

    // Pane terms for the owners.
    void ActivateSheet(QWidget* pane);
    QWidget* ActiveSheet() const;
    SheetWindow* SheetOf(QWidget* pane) const { return m_panes.SheetFor(pane); }
    static QWidget* WidgetOf(const SheetWindow* sheet) { return QtSheetsParent::WidgetOf(sheet); }
    QtSheetsParent& Panes() { return m_panes; }
    // The QScrollBar that shows a CMySheet's bar; null for a plain strip.
    QScrollBar* ScrollBarWidget() const { return m_bar; }

    // By parent window, as the program finds its strips.
    static SheetStripWidget* GetSheetsWndOf(QWidget* parent);
    static void RelayoutSheetsOf(QWidget* parent);
    // Stops intercepting the parent's resizes.
    static void RestoreParentWndProc(QWidget* parent);

    // StripWindow
    void MoveWindow(const Rect& rect) override;
    Rect GetWindowRect() const override;
    Rect GetClientRect() const override;
    void Invalidate() override;
    void SetFocus() override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool IsCaptureHeld() const override;
    std::unique_ptr<Dc> GetDC() override;
    int GetScrollThumbHeight() const override;
    bool IsWindowVisible() const override { return isVisible(); }

signals:
    // Before and after the visible pane changes; oldSheet is null when none was shown.
    void sheetChanging(QWidget* oldSheet, QWidget* newSheet);
    void sheetChanged(QWidget* newSheet);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // SheetsListener
    void OnSheetChanging(SheetWindow* oldSheet, SheetWindow* newSheet) override;
    void OnSheetChanged(SheetWindow* newSheet) override;
    // ScrollBarObserver: the mirror follows the logic's bar.
    void OnScrollBarChanged(const SheetScrollBar& bar) override;

    void CreateScrollBarMirror(SheetScrollBar& bar);
    // A scroll code of the shared bar goes to the strip, and from there to the active sheet.
    void OnScrollCode(int code);
    void UpdateCursor(Point p);
    void ScheduleRelayout();

    std::unique_ptr<CSheetsWnd> m_strip;
    QtSheetsParent m_panes;
    QScrollBar* m_bar = nullptr;
    SheetScrollBar* m_logicBar = nullptr;
    ScrollBarMirror* m_mirror = nullptr; // a child of m_bar
    QTimer m_arrowRepeat;
    Point m_lastMouse;
    bool m_relayoutPending = false;
};

} // namespace kpx
