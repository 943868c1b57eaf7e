// A curve view's window on Qt: a scroll area whose viewport the view paints through QtDc and
// whose mouse events feed the view's pointer phases.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "curves/curve_window.h"

class QMenu;

namespace kpx {

class CImage;
class CommandRouter;

class CurveWidget : public QAbstractScrollArea, public CurveWindow {
    Q_OBJECT
public:
    CurveWidget(CImage& view, QWidget* parent = nullptr);
    ~CurveWidget() override;

    CImage& View() const { return m_view; }
    // The main frame's chain, for the menu items the view does not serve and the commands
    // chosen for them; without one they are offered enabled and reported by commandForwarded.
    void SetRouter(CommandRouter* router) { m_router = router; }
    // Runs the context menu and returns the command chosen (0 none); exec() unless replaced,
    // as tests do.
    using MenuRunner = std::function<int(QMenu&, const QPoint&)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
    // The scroll range last set, in pixels.
    QSize TotalSize() const { return m_total; }

    // CurveWindow
    Rect GetClientRect() const override;
    void Invalidate(const Rect* rect, bool erase) override;
    void SetScrollSizes(Size total) override;
    Point GetScrollPosition() const override;
    void SetCursor(CurveCursor cursor) override;
    Point ClientToScreen(Point p) const override;
    int TrackPopupMenu(const MenuData& menu, Point screen) override;
    void ForwardCommand(int id) override;

signals:
    void commandForwarded(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ApplyScrollRange();

    CImage& m_view;
    CommandRouter* m_router = nullptr;
    MenuRunner m_menuRunner;
    QSize m_total;
};

} // namespace kpx
